#include "framework/core/CharsetLabels.h"

#include <unordered_map>

namespace {

struct TCharsetLabels {
    TCharsetOfLabel set;
    // The labels browsers read as the set, in lower case, blanks between them; besides them a few
    // names the platform and older pages use for the same set.
    const char* labels;
};

const TCharsetLabels kSets[] = {
    {{"UTF-8", 65001}, "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8"},
    {{"IBM866", 866}, "866 cp866 csibm866 ibm866"},
    {{"ISO-8859-2", 28592},
     "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2"},
    {{"ISO-8859-3", 28593},
     "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3"},
    {{"ISO-8859-4", 28594},
     "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4"},
    {{"ISO-8859-5", 28595},
     "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 iso_8859-5:1988"},
    {{"ISO-8859-6", 28596},
     "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
     "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987"},
    {{"ISO-8859-7", 28597},
     "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 "
     "iso_8859-7 iso_8859-7:1987 sun_eu_greek"},
    {{"ISO-8859-8", 28598},
     "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
     "iso_8859-8 iso_8859-8:1988 visual"},
    // The same letters as ISO-8859-8, in the order they are read rather than the order they are
    // shown: the bytes and their characters are those of 28598.
    {{"ISO-8859-8-I", 28598}, "csiso88598i iso-8859-8-i logical"},
    {{"ISO-8859-10", 28600}, "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6"},
    {{"ISO-8859-13", 28603}, "iso-8859-13 iso8859-13 iso885913"},
    {{"ISO-8859-14", 28604}, "iso-8859-14 iso8859-14 iso885914"},
    {{"ISO-8859-15", 28605}, "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9 latin9"},
    {{"ISO-8859-16", 28606}, "iso-8859-16"},
    {{"KOI8-R", 20866}, "cskoi8r koi koi8 koi8-r koi8_r"},
    {{"KOI8-U", 21866}, "koi8-ru koi8-u"},
    {{"macintosh", 10000}, "csmacintosh mac macintosh x-mac-roman"},
    {{"windows-874", 874}, "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874"},
    {{"windows-1250", 1250}, "cp1250 windows-1250 x-cp1250"},
    {{"windows-1251", 1251}, "cp1251 windows-1251 x-cp1251"},
    {{"windows-1252", 1252},
     "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 iso88591 "
     "iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252"},
    {{"windows-1253", 1253}, "cp1253 windows-1253 x-cp1253"},
    {{"windows-1254", 1254},
     "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 latin5 "
     "windows-1254 x-cp1254"},
    {{"windows-1255", 1255}, "cp1255 windows-1255 x-cp1255"},
    {{"windows-1256", 1256}, "cp1256 windows-1256 x-cp1256"},
    {{"windows-1257", 1257}, "cp1257 windows-1257 x-cp1257"},
    {{"windows-1258", 1258}, "cp1258 windows-1258 x-cp1258"},
    {{"x-mac-cyrillic", 10007}, "x-mac-cyrillic x-mac-ukrainian"},
    // The platform's other Mac sets of one byte a character, under the names it gives them.
    {{"x-mac-arabic", 10004}, "x-mac-arabic"},
    {{"x-mac-hebrew", 10005}, "x-mac-hebrew"},
    {{"x-mac-greek", 10006}, "x-mac-greek"},
    {{"x-mac-romanian", 10010}, "x-mac-romanian"},
    {{"x-mac-thai", 10021}, "x-mac-thai"},
    {{"x-mac-ce", 10029}, "x-mac-ce x-mac-centraleurroman"},
    {{"x-mac-icelandic", 10079}, "x-mac-icelandic"},
    {{"x-mac-turkish", 10081}, "x-mac-turkish"},
    {{"x-mac-croatian", 10082}, "x-mac-croatian"},
    {{"GBK", 936},
     "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk cp936 windows-936 "
     "euc-cn x-euc-cn"},
    {{"gb18030", 54936}, "gb18030"},
    {{"Big5", 950}, "big5 big5-hkscs cn-big5 csbig5 x-x-big5 cp950"},
    {{"EUC-JP", 20932}, "cseucpkdfmtjapanese euc-jp x-euc-jp"},
    {{"ISO-2022-JP", 0}, "csiso2022jp iso-2022-jp"},
    {{"Shift_JIS", 932}, "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis cp932"},
    {{"EUC-KR", 949},
     "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 ksc_5601 "
     "windows-949 cp949 uhc"},
    {{"replacement", 0}, "csiso2022kr hz-gb-2312 iso-2022-cn iso-2022-cn-ext iso-2022-kr"},
    {{"UTF-16BE", 1201}, "unicodefffe utf-16be"},
    {{"UTF-16LE", 1200}, "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le"},
    {{"x-user-defined", 0}, "x-user-defined"},
};

const std::unordered_map<std::string, const TCharsetOfLabel*>& Labels() {
    static const auto labels = [] {
        std::unordered_map<std::string, const TCharsetOfLabel*> map;
        for (const TCharsetLabels& set : kSets) {
            const std::string_view all(set.labels);
            for (size_t at = 0; at < all.size();) {
                size_t end = all.find(' ', at);
                if (end == std::string_view::npos)
                    end = all.size();
                map.emplace(std::string(all.substr(at, end - at)), &set.set);
                at = end + 1;
            }
        }
        return map;
    }();
    return labels;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

} // namespace

const TCharsetOfLabel* CharsetOfLabel(std::string_view label) {
    while (!label.empty() && IsBlank(label.front()))
        label.remove_prefix(1);
    while (!label.empty() && IsBlank(label.back()))
        label.remove_suffix(1);
    std::string lower(label);
    for (char& c : lower)
        c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    const auto& labels = Labels();
    const auto at = labels.find(lower);
    return at == labels.end() ? nullptr : at->second;
}

std::string CharsetNameOfPage(uint32_t codePage) {
    for (const TCharsetLabels& set : kSets)
        if (codePage != 0 && set.set.codePage == codePage)
            return set.set.name;
    return "code page " + std::to_string(codePage);
}
