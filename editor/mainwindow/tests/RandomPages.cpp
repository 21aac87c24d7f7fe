#include "RandomPages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "controls/textmodel/tests/UntoldCharsetPages.h"

namespace fs = std::filesystem;

namespace {

struct TLetterByte {
    uint8_t Byte;
    uint32_t Code;
};

// Letters of the one-byte sets a system may have no code page for, by their published tables: the
// pages of such a set are made with them, and the test knows what the bytes stand for where the
// editor cannot.
const std::vector<TLetterByte>& LackedSetLetters(UINT CodePage) {
    static const std::vector<TLetterByte> Latin6 = {
        {0xC1, 0xC1},  {0xC4, 0xC4},  {0xC5, 0xC5},  {0xC6, 0xC6},  {0xC9, 0xC9},  {0xD3, 0xD3},
        {0xD6, 0xD6},  {0xD8, 0xD8},  {0xDA, 0xDA},  {0xDC, 0xDC},  {0xE1, 0xE1},  {0xE4, 0xE4},
        {0xE5, 0xE5},  {0xE6, 0xE6},  {0xE9, 0xE9},  {0xF3, 0xF3},  {0xF6, 0xF6},  {0xF8, 0xF8},
        {0xFA, 0xFA},  {0xFC, 0xFC},  {0xC8, 0x10C}, {0xE8, 0x10D}, {0xAA, 0x160}, {0xBA, 0x161},
        {0xAC, 0x17D}, {0xBC, 0x17E}, {0xD0, 0xD0},  {0xF0, 0xF0},  {0xDE, 0xDE},  {0xFE, 0xFE},
        {0xDF, 0xDF}};
    static const std::vector<TLetterByte> Latin8 = {
        {0xC1, 0xC1},  {0xC4, 0xC4},  {0xC7, 0xC7},  {0xC9, 0xC9},  {0xD6, 0xD6}, {0xDC, 0xDC},
        {0xE1, 0xE1},  {0xE4, 0xE4},  {0xE7, 0xE7},  {0xE9, 0xE9},  {0xF6, 0xF6}, {0xFC, 0xFC},
        {0xD0, 0x174}, {0xF0, 0x175}, {0xDE, 0x176}, {0xFE, 0x177}, {0xFF, 0xFF}};
    static const std::vector<TLetterByte> Latin10 = {
        {0xC0, 0xC0}, {0xC1, 0xC1},  {0xC2, 0xC2},  {0xC3, 0x102}, {0xC4, 0xC4},  {0xC6, 0xC6},
        {0xC7, 0xC7}, {0xC8, 0xC8},  {0xC9, 0xC9},  {0xCE, 0xCE},  {0xE0, 0xE0},  {0xE1, 0xE1},
        {0xE2, 0xE2}, {0xE3, 0x103}, {0xE4, 0xE4},  {0xE6, 0xE6},  {0xE7, 0xE7},  {0xE8, 0xE8},
        {0xE9, 0xE9}, {0xEE, 0xEE},  {0xDE, 0x21A}, {0xFE, 0x21B}, {0xAA, 0x218}, {0xBA, 0x219}};
    static const std::vector<TLetterByte> None;
    return CodePage == 28600 ? Latin6 : CodePage == 28604 ? Latin8 : CodePage == 28606 ? Latin10 : None;
}

// A character of a set the system lacks, as the page's byte; false where the table above has none.
bool LackedSetByte(const TPageKind& Kind, uint32_t Code, std::string& Bytes) {
    for (const TLetterByte& L : LackedSetLetters(Kind.CodePage))
        if (L.Code == Code) {
            Bytes.assign(1, char(L.Byte));
            return true;
        }
    return false;
}

} // namespace

const std::vector<TPageKind>& PageKinds() {
    using F = TPageForm;
    using C = TCaseScope;
    static const std::vector<TPageKind> Kinds = {
        {"windows-1252", "windows-1252", 1252, F::Bytes, false, "tr", C::Set, false},
        {"windows-1250", "windows-1250", 1250, F::Bytes, false, "tr", C::Set, false},
        {"windows-1251", "windows-1251", 1251, F::Bytes, false, "ru", C::Set, false},
        {"KOI8-R", "koi8-r", 20866, F::Bytes, false, "ru", C::Set, false},
        {"ISO-8859-2", "iso-8859-2", 28592, F::Bytes, false, "tr", C::Set, false},
        {"ISO-8859-5", "iso-8859-5", 28595, F::Bytes, false, "ru", C::Set, false},
        {"ISO-8859-7", "iso-8859-7", 28597, F::Bytes, false, "es", C::Set, false},
        {"UTF-8 Russian", "utf-8", CP_UTF8, F::Utf8, false, "ru", C::Characters, false},
        {"UTF-8 Japanese", "utf-8", CP_UTF8, F::Utf8, false, "ja", C::Characters, false},
        {"UTF-8 Turkish", "utf-8", CP_UTF8, F::Utf8, false, "tr", C::Characters, false},
        {"UTF-8 Korean", "utf-8", CP_UTF8, F::Utf8, false, "ko", C::Characters, false},
        {"UTF-8 with a mark", "utf-8", CP_UTF8, F::Utf8, true, "fr", C::Characters, false},
        {"UTF-16LE with a mark", nullptr, 1200, F::Utf16LE, true, "tr", C::Characters, false},
        {"UTF-16LE without a mark", nullptr, 1200, F::Utf16LE, false, "ru", C::Characters, false},
        {"UTF-16BE with a mark", nullptr, 1201, F::Utf16BE, true, "ru", C::Characters, false},
        {"UTF-16BE without a mark", nullptr, 1201, F::Utf16BE, false, "ja", C::Characters, false},
        {"UTF-32LE with a mark", nullptr, 12000, F::Utf32LE, true, "tr", C::Characters, false},
        {"Shift_JIS", "shift_jis", 932, F::Bytes, false, "ja", C::Ascii, false},
        {"EUC-JP", "euc-jp", 20932, F::Bytes, false, "ja", C::Ascii, false},
        {"EUC-KR", "euc-kr", 949, F::Bytes, false, "ko", C::Ascii, false},
        {"Big5", "big5", 950, F::Bytes, false, "zh-cn", C::Ascii, false},
        {"GBK", "gbk", 936, F::Bytes, false, "zh-cn", C::Ascii, false},
        {"GB18030", "gb18030", 54936, F::Bytes, false, "zh-cn", C::Ascii, false},
        {"ISO-2022-JP", "iso-2022-jp", 50220, F::Bytes, false, "ja", C::None, true},
        {"HZ", "hz-gb-2312", 52936, F::Bytes, false, "zh-cn", C::None, true},
        {"UTF-7", "utf-7", 65000, F::Bytes, false, "ru", C::None, true},
        {"UTF-32LE without a mark", nullptr, 12000, F::Utf32LE, false, "ru", C::Characters, false},
        {"UTF-32BE with a mark", nullptr, 12001, F::Utf32BE, true, "ja", C::Characters, false},
        {"UTF-32BE without a mark", nullptr, 12001, F::Utf32BE, false, "tr", C::Characters, false},
    };
    static const std::vector<TPageKind> All = [] {
        std::vector<TPageKind> Out = Kinds;
        for (const TPageKind& K : OneByteSetsOfTheSystem())
            if (std::none_of(Out.begin(), Out.end(), [&](const TPageKind& Known) {
                    return Known.Form == TPageForm::Bytes && Known.CodePage == K.CodePage;
                }))
                Out.push_back(K);
        return Out;
    }();
    return All;
}

const std::vector<TPageKind>& OneByteSetsOfTheSystem() {
    // The names browsers give the one-byte sets they read (each the code page of its own bytes),
    // and the manual's language whose letters the set holds most of.
    static const struct {
        UINT CodePage;
        const char* Charset;
        const char* Language;
    } Named[] = {
        {866, "ibm866", "ru"},        {874, "windows-874", "en"},    {1250, "windows-1250", "de"},
        {1251, "windows-1251", "ru"}, {1252, "windows-1252", "fr"},  {1253, "windows-1253", "es"},
        {1254, "windows-1254", "tr"}, {1255, "windows-1255", "en"},  {1256, "windows-1256", "fr"},
        {1257, "windows-1257", "de"}, {1258, "windows-1258", "fr"},  {20866, "koi8-r", "ru"},
        {21866, "koi8-u", "ru"},      {28592, "iso-8859-2", "de"},   {28593, "iso-8859-3", "tr"},
        {28594, "iso-8859-4", "da"},  {28595, "iso-8859-5", "ru"},   {28596, "iso-8859-6", "en"},
        {28597, "iso-8859-7", "es"},  {28598, "iso-8859-8", "en"},   {28603, "iso-8859-13", "de"},
        {28605, "iso-8859-15", "fr"}, {10000, "macintosh", "pt-br"}, {10007, "x-mac-cyrillic", "ru"},
        {28600, "iso-8859-10", "da"}, {28604, "iso-8859-14", "fr"},  {28606, "iso-8859-16", "fr"},
    };
    static const std::vector<TPageKind> Sets = [] {
        std::vector<TPageKind> Out;
        for (const auto& N : Named) {
            CPINFO Info{};
            if (IsValidCodePage(N.CodePage)) {
                if (GetCPInfo(N.CodePage, &Info) && Info.MaxCharSize == 1)
                    Out.push_back({N.Charset, N.Charset, N.CodePage, TPageForm::Bytes, false, N.Language,
                                   TCaseScope::Set, false});
            } else if (!LackedSetLetters(N.CodePage).empty()) {
                Out.push_back({N.Charset, N.Charset, N.CodePage, TPageForm::Bytes, false, N.Language,
                               TCaseScope::Ascii, false, true});
            }
        }
        return Out;
    }();
    return Sets;
}

namespace {

std::wstring WideOf(uint32_t Code) {
    std::wstring W;
    if (Code >= 0x10000) {
        Code -= 0x10000;
        W += wchar_t(0xD800 + (Code >> 10));
        W += wchar_t(0xDC00 + (Code & 0x3FF));
    } else {
        W += wchar_t(Code);
    }
    return W;
}

std::u32string CodesOf(const std::wstring& W) {
    std::u32string Out;
    for (size_t i = 0; i < W.size(); ++i) {
        uint32_t C = W[i];
        if (C >= 0xD800 && C < 0xDC00 && i + 1 < W.size() && W[i + 1] >= 0xDC00 && W[i + 1] < 0xE000)
            C = 0x10000 + ((C - 0xD800) << 10) + (W[++i] - 0xDC00);
        Out += char32_t(C);
    }
    return Out;
}

// A manual page's characters, read in the character set its head declares (the Korean pages are
// EUC-KR, the others UTF-8).
std::wstring PageText(const std::string& S) {
    std::string Head = S.substr(0, 1024);
    for (char& C : Head)
        C = char(tolower(uint8_t(C)));
    const UINT CodePage = Head.find("charset=euc-kr") != std::string::npos ? 949 : CP_UTF8;
    const int N = MultiByteToWideChar(CodePage, 0, S.data(), int(S.size()), nullptr, 0);
    std::wstring W(size_t(std::max(N, 0)), L'\0');
    if (N > 0)
        MultiByteToWideChar(CodePage, 0, S.data(), int(S.size()), W.data(), N);
    return W;
}

// The platform's bytes of wide text in a code page, and whether they read back as the same text.
bool PlatformBytes(UINT CodePage, const std::wstring& W, std::string& Bytes) {
    const int N = WideCharToMultiByte(CodePage, 0, W.data(), int(W.size()), nullptr, 0, nullptr, nullptr);
    if (N <= 0)
        return false;
    Bytes.assign(size_t(N), '\0');
    WideCharToMultiByte(CodePage, 0, W.data(), int(W.size()), Bytes.data(), N, nullptr, nullptr);
    const int Back = MultiByteToWideChar(CodePage, 0, Bytes.data(), N, nullptr, 0);
    if (Back <= 0)
        return false;
    std::wstring Again(size_t(Back), L'\0');
    MultiByteToWideChar(CodePage, 0, Bytes.data(), N, Again.data(), Back);
    return Again == W;
}

bool Letter(uint32_t C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}
uint32_t LowerAscii(uint32_t C) {
    return C >= 'A' && C <= 'Z' ? C + 32 : C;
}
bool Blank(uint32_t C) {
    return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f';
}
bool At(const TUnits& U, size_t i, const char* S) {
    for (size_t k = 0; S[k]; ++k)
        if (i + k >= U.size() || U[i + k].Code != uint8_t(S[k]))
            return false;
    return true;
}
size_t Find(const TUnits& U, size_t From, const char* S) {
    for (size_t i = From; i < U.size(); ++i)
        if (At(U, i, S))
            return i;
    return std::string::npos;
}

bool IsRawTextElement(const std::string& Name) {
    for (const char* E :
         {"script", "style", "title", "textarea", "xmp", "iframe", "noembed", "noframes", "plaintext"})
        if (Name == E)
            return true;
    return false;
}

// Where the end tag of a raw-text element begins, from `From` on; npos when none follows.
size_t RawTextEnd(const TUnits& U, size_t From, const std::string& Name) {
    if (Name == "plaintext")
        return std::string::npos;
    for (size_t i = From; i + 1 < U.size(); ++i) {
        if (U[i].Code != '<' || U[i + 1].Code != '/')
            continue;
        size_t k = 0;
        while (k < Name.size() && i + 2 + k < U.size() && LowerAscii(U[i + 2 + k].Code) == uint8_t(Name[k]))
            ++k;
        if (k < Name.size())
            continue;
        const size_t After = i + 2 + k;
        if (After == U.size() || Blank(U[After].Code) || U[After].Code == '>' || U[After].Code == '/')
            return i;
    }
    return std::string::npos;
}

struct TScan {
    TTagReading Reading;
    bool EndsInText = true;
};

TScan ScanTags(const TUnits& U) {
    TScan S;
    const size_t n = U.size();
    std::vector<TTagRole>& Roles = S.Reading.Roles;
    Roles.assign(n, TTagRole::Kept);
    S.Reading.Unclear = n;
    auto mark = [&](size_t From, size_t To, TTagRole Role) {
        for (size_t k = From; k < To && k < n; ++k)
            Roles[k] = Role;
    };
    // A markup never closed: from its "<" on everything is text.
    auto open = [&](size_t From) {
        mark(From, n, TTagRole::Kept);
        S.EndsInText = false;
    };
    size_t i = 0;
    while (i < n) {
        if (U[i].Code != '<') {
            ++i;
            continue;
        }
        static const struct {
            const char *Opener, *Closer;
            bool InnerKept;
        } Blocks[] = {{"<!--", "-->", false},
                      {"<![CDATA[", "]]>", true},
                      {"<!", ">", false},
                      {"<?", "?>", false},
                      {"<%", "%>", false}};
        bool Done = false;
        for (const auto& B : Blocks) {
            if (!At(U, i, B.Opener))
                continue;
            const size_t OpenLen = strlen(B.Opener), CloseLen = strlen(B.Closer);
            const size_t End = Find(U, i + OpenLen, B.Closer);
            if (End == std::string::npos) {
                open(i);
                return S;
            }
            mark(i, End + CloseLen, TTagRole::Markup);
            if (B.InnerKept)
                mark(i + OpenLen, End, TTagRole::Kept);
            i = End + CloseLen;
            Done = true;
            break;
        }
        if (Done)
            continue;
        const bool EndTag = i + 2 < n && U[i + 1].Code == '/' && Letter(U[i + 2].Code);
        if (!EndTag && !(i + 1 < n && Letter(U[i + 1].Code))) {
            ++i;
            continue;
        }
        const size_t Start = i;
        size_t j = i + 1 + (EndTag ? 1 : 0);
        mark(i, j, TTagRole::Markup);
        std::string Name;
        bool AsciiName = true;
        const size_t NameFrom = j;
        for (; j < n; ++j) {
            const uint32_t C = U[j].Code;
            if (Blank(C) || C == '>' || C == '/' || C == '=' || C == '"' || C == '\'')
                break;
            AsciiName = AsciiName && C < 0x80;
            Name += char(C < 0x80 ? LowerAscii(C) : '?');
        }
        for (size_t k = NameFrom; k < j; ++k)
            Roles[k] = AsciiName && Letter(U[k].Code) ? TTagRole::Name : TTagRole::Markup;
        bool Closed = false;
        while (j < n && !Closed) {
            const uint32_t C = U[j].Code;
            if (C == '>') {
                Roles[j++] = TTagRole::Markup;
                Closed = true;
                break;
            }
            const char* Closer = At(U, j, "<?")     ? "?>"
                                 : At(U, j, "<%")   ? "%>"
                                 : At(U, j, "<!--") ? "-->"
                                                    : nullptr;
            if (Closer) {
                const size_t End = Find(U, j + 2, Closer);
                if (End == std::string::npos)
                    break;
                mark(j, End + strlen(Closer), TTagRole::Markup);
                j = End + strlen(Closer);
                continue;
            }
            if (C != '=') {
                Roles[j++] = Letter(C) ? TTagRole::Loose : TTagRole::Markup;
                continue;
            }
            Roles[j++] = TTagRole::Markup;
            while (j < n && Blank(U[j].Code))
                Roles[j++] = TTagRole::Markup;
            if (j < n && (U[j].Code == '"' || U[j].Code == '\'')) {
                const uint32_t Quote = U[j].Code;
                size_t k = j + 1;
                bool Crossed = false;
                for (; k < n && U[k].Code != Quote; ++k)
                    Crossed = Crossed || IsLineEnd(U[k].Code);
                if (k >= n)
                    break;
                if (Crossed)
                    S.Reading.Unclear = std::min(S.Reading.Unclear, Start);
                mark(j, k + 1, TTagRole::Markup);
                j = k + 1;
                continue;
            }
            // An unquoted value keeps its case and runs to a blank or the tag's end.
            while (j < n && !Blank(U[j].Code) && U[j].Code != '>' && !At(U, j, "<%") && !At(U, j, "<?"))
                Roles[j++] = TTagRole::Markup;
        }
        if (!Closed) {
            open(Start);
            return S;
        }
        i = j;
        if (!EndTag && IsRawTextElement(Name)) {
            const size_t End = RawTextEnd(U, i, Name);
            if (End == std::string::npos) {
                S.EndsInText = false;
                return S;
            }
            i = End;
        }
    }
    return S;
}

// The manual's pages in a language; the folder's links to the English pages are left out by the
// language their head names.
std::vector<std::string> ManualPages(const std::string& Language) {
    std::vector<std::string> Pages;
    std::error_code Ec;
    const fs::path Folder = fs::path("/usr/share/doc/apache2-doc/manual") / Language;
    for (const auto& E : fs::directory_iterator(Folder, Ec)) {
        if (!E.is_regular_file(Ec) || E.path().extension() != ".html")
            continue;
        std::ifstream In(E.path(), std::ios::binary);
        std::string Head(1024, '\0');
        In.read(Head.data(), std::streamsize(Head.size()));
        if (Head.find("lang=\"" + Language + "\"") != std::string::npos)
            Pages.push_back(E.path().string());
    }
    std::sort(Pages.begin(), Pages.end());
    return Pages;
}

std::string ReadAll(const std::string& Name) {
    std::ifstream In(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// Lines of a manual page's body whose markup each ends on the line itself, as code points.
std::vector<std::u32string> BodyLines(const std::string& Bytes) {
    std::vector<std::u32string> Lines;
    const std::u32string All = CodesOf(PageText(Bytes));
    bool InBody = false;
    std::u32string Line;
    auto take = [&] {
        std::string Lower;
        for (char32_t C : Line)
            Lower += C < 0x80 ? char(LowerAscii(C)) : '?';
        if (!InBody) {
            InBody = Lower.find("<body") != std::string::npos;
            return;
        }
        if (Lower.find("charset") != std::string::npos || Lower.find("</body") != std::string::npos)
            return;
        TUnits U;
        for (char32_t C : Line)
            U.push_back({std::string(), uint32_t(C)});
        const TScan S = ScanTags(U);
        if (S.EndsInText && S.Reading.Unclear == U.size() && U.size() < 400)
            Lines.push_back(Line);
    };
    for (char32_t C : All) {
        if (C == '\n') {
            take();
            Line.clear();
        } else if (C != '\r') {
            Line += C;
        }
    }
    return Lines;
}

// Markup that commands have been known to break, each a line of its own.
const char* const Fixtures[] = {
    "<INPUT TYPE=\"checkbox\" <?php if ($isChecked) echo 'Checked'; ?>>",
    "<A HREF=<%= myUrl %>>Link</A>",
    "<TD <% If IsRed Then %>CLASS=\"Red\"<% End If %>>Cell</TD>",
    "<DIV <!-- Keep Me --> CLASS=Box>Boxed</DIV>",
    "<SCRIPT>if (a<B) { X = \"<P>\"; }</SCRIPT>",
    "<STYLE>P { COLOR: Red }</STYLE>",
    "<TEXTAREA><B>Keep</B> This</TEXTAREA>",
    "<TITLE>A <B> Title</TITLE>",
    "<![CDATA[ <B>Raw</B> Text ]]>",
    "<?php echo \"<B>Hi</B>\"; ?>",
    "<%= Server.MapPath(\"X\") %> and <!-- A Comment <B> -->",
    "<P CLASS=\"x>Stray Quote</P>",
    "<Em>Mixed</eM> Case <bR/>",
};

// Tags that run over line ends, each a run of lines: every page has one.
const std::vector<std::vector<const char*>> SpanningTags = {
    {"<A HREF=\"guide.html\"", "   CLASS=Wide", "   TITLE='Over Lines'>Spanning</A>"},
    {"<IMG SRC=\"logo.png\"", "ALT=\"Logo\">"},
    {"<P>Ends Here</P", ">"},
    {"<TABLE", "  BORDER=1 <?php echo $Width; ?>", "  <!-- Wide --> >Cells</TABLE>"},
    {"<Div", "id=Main", "", "Class=\"Box\"/>"},
};

std::string LineEndOf(int Choice) {
    return Choice == 0 ? "\r\n" : Choice == 1 ? "\n" : "\r";
}

} // namespace

const char* const TemplateFileName = "part.tpl";

const std::vector<std::string>& TemplateFileLines() {
    static const std::vector<std::string> Lines = {"<P>Part One</P>", "<UL><LI>Part Two</UL>"};
    return Lines;
}

bool IsLineEnd(uint32_t Code) {
    return Code == '\r' || Code == '\n';
}

bool EncodeUnit(const TPageKind& Kind, uint32_t Code, std::string& Bytes) {
    Bytes.clear();
    switch (Kind.Form) {
    case TPageForm::Utf8:
        return PlatformBytes(CP_UTF8, WideOf(Code), Bytes);
    case TPageForm::Utf16LE:
    case TPageForm::Utf16BE:
        for (wchar_t W : WideOf(Code)) {
            const char Lo = char(W & 0xFF), Hi = char(W >> 8);
            Bytes += Kind.Form == TPageForm::Utf16LE ? std::string{Lo, Hi} : std::string{Hi, Lo};
        }
        return true;
    case TPageForm::Utf32LE:
    case TPageForm::Utf32BE:
        for (int k = 0; k < 4; ++k)
            Bytes += char((Code >> (8 * (Kind.Form == TPageForm::Utf32LE ? k : 3 - k))) & 0xFF);
        return true;
    case TPageForm::Bytes:
        // Every set here that is not read-only keeps ASCII as it is.
        if (Code < 0x80) {
            Bytes.assign(1, char(Code));
            return true;
        }
        if (Kind.AsciiOnly)
            return false;
        if (PlatformBytes(Kind.CodePage, WideOf(Code), Bytes)) {
            // The platform's code page for EUC-JP writes a JIS X 0212 character as two bytes, the
            // second below 0x80; in EUC-JP it is 0x8F and both bytes with their top bit set.
            if (Kind.CodePage == 20932 && Bytes.size() == 2 && uint8_t(Bytes[1]) < 0x80)
                Bytes = std::string{char(0x8F), Bytes[0], char(Bytes[1] | 0x80)};
            return true;
        }
        // A system without the GB18030 table: its two-byte characters are those of GBK, byte for byte.
        return Kind.CodePage == 54936 && !IsValidCodePage(54936) && PlatformBytes(936, WideOf(Code), Bytes);
    }
    return false;
}

std::string TPage::BytesOf(const TUnits& List) const {
    std::string Out = Bom;
    for (const TUnit& U : List)
        Out += U.Bytes;
    return Out;
}

std::string TPage::Bytes() const {
    return BytesOf(Units);
}

bool MakePage(const TPageKind& Kind, std::mt19937& Random, TPage& Page, std::string& Why) {
    auto pick = [&](size_t Count) {
        return size_t(std::uniform_int_distribution<size_t>(0, Count - 1)(Random));
    };
    const std::vector<std::string> Pages = ManualPages(Kind.Language);
    if (Pages.empty()) {
        Why = std::string("no manual pages in ") + Kind.Language + " (apache2-doc)";
        return false;
    }
    Page = TPage{};
    Page.Kind = &Kind;
    Page.Material = Pages[pick(Pages.size())];
    const std::vector<std::u32string> Body = BodyLines(ReadAll(Page.Material));
    if (Body.size() < 4) {
        Why = "too few lines in " + Page.Material;
        return false;
    }
    std::vector<std::u32string> Lines;
    auto ascii = [](const char* S) {
        std::u32string Out;
        for (; *S; ++S)
            Out += char32_t(uint8_t(*S));
        return Out;
    };
    Lines.push_back(ascii("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
                    ascii(Kind.Charset ? Kind.Charset : "utf-16") + ascii("\">"));
    if (!Kind.Charset)
        Lines.back() = ascii("<html><head>");
    Lines.push_back(ascii("<title>A Page</title></head><body>"));
    const size_t Count = std::min<size_t>(Body.size(), 6 + pick(20));
    const size_t From = pick(Body.size() - Count + 1);
    std::vector<std::u32string> Middle(Body.begin() + std::ptrdiff_t(From),
                                       Body.begin() + std::ptrdiff_t(From + Count));
    const size_t FixtureCount = 2 + pick(4);
    for (size_t k = 0; k < FixtureCount; ++k)
        Middle.insert(Middle.begin() + std::ptrdiff_t(pick(Middle.size() + 1)),
                      ascii(Fixtures[pick(std::size(Fixtures))]));
    const std::vector<const char*>& Span = SpanningTags[pick(SpanningTags.size())];
    const size_t SpanAt = pick(Middle.size() + 1);
    for (size_t k = 0; k < Span.size(); ++k)
        Middle.insert(Middle.begin() + std::ptrdiff_t(SpanAt + k), ascii(Span[k]));
    if (pick(3) == 0) {
        std::u32string Nul = ascii("<p>antes");
        Nul += char32_t(0);
        Nul += ascii("despues</p>");
        Middle.insert(Middle.begin() + std::ptrdiff_t(pick(Middle.size() + 1)), Nul);
        Page.HasNul = true;
    }
    // A word no dictionary holds, so that a spell check always has one to stop at.
    Middle.insert(Middle.begin() + std::ptrdiff_t(pick(Middle.size() + 1)), ascii("<p>We recieve it.</p>"));
    if (Kind.AsciiOnly) {
        // Letters of the set beyond ASCII, which the editor can only keep.
        const std::vector<TLetterByte>& Letters = LackedSetLetters(Kind.CodePage);
        std::u32string Own = ascii("<p>");
        for (size_t k = 0; k < 12; ++k)
            Own += char32_t(Letters[pick(Letters.size())].Code);
        Middle.insert(Middle.begin() + std::ptrdiff_t(pick(Middle.size() + 1)), Own + ascii("</p>"));
    } else if (Kind.Form == TPageForm::Bytes && Kind.Case == TCaseScope::Set) {
        // The set's own letters beyond ASCII, read by the platform: a manual in the set's language
        // is not there for every set.
        std::u32string Own = ascii("<p>");
        for (size_t k = 0; k < 12; ++k) {
            const char Byte = char(0x80 + pick(0x80));
            wchar_t W = 0;
            if (MultiByteToWideChar(Kind.CodePage, MB_ERR_INVALID_CHARS, &Byte, 1, &W, 1) == 1 &&
                IsCharAlphaW(W))
                Own += char32_t(W);
        }
        Middle.insert(Middle.begin() + std::ptrdiff_t(pick(Middle.size() + 1)), Own + ascii("</p>"));
    }
    if (Kind.ReadOnly) {
        // Characters of the set written with its escapes, beside the text of the manual.
        for (const TUntoldCharsetPage& U : UntoldCharsetPages)
            if (Kind.Charset && std::string(U.Charset) == Kind.Charset)
                Middle.insert(Middle.begin() + std::ptrdiff_t(pick(Middle.size() + 1)),
                              ascii(("<p>" + U.Characters + "</p>").c_str()));
    }
    // A template, whose lines the template tool replaces with as many or more or fewer: the ends of
    // the lines around them stay.
    if (pick(3) == 0) {
        std::vector<std::u32string> Block = {ascii("<!-- TEMPLATESTART"),
                                             ascii((std::string("TEMPLATE=") + TemplateFileName).c_str()),
                                             ascii("-->")};
        for (size_t k = pick(4); k > 0; --k)
            Block.push_back(ascii(("<p>Old part " + std::to_string(k) + "</p>").c_str()));
        Block.push_back(ascii("<!-- TEMPLATEEND -->"));
        Middle.insert(Middle.begin() + std::ptrdiff_t(pick(Middle.size() + 1)), Block.begin(), Block.end());
        Page.HasTemplate = true;
    }
    Lines.insert(Lines.end(), Middle.begin(), Middle.end());
    Lines.push_back(ascii("</body></html>"));

    bool LastWasCr = false;
    for (const std::u32string& L : Lines) {
        std::u32string Text;
        if (Kind.ReadOnly) {
            // ASCII as it is, and each run of other characters in the set's own escapes where the
            // platform writes them and reads them back (else the run is left out).
            std::string Bytes;
            for (size_t k = 0; k < L.size();) {
                if (L[k] < 0x80) {
                    Bytes += char(L[k++]);
                    continue;
                }
                std::wstring Run;
                for (; k < L.size() && L[k] >= 0x80; ++k)
                    Run += WideOf(L[k]);
                std::string RunBytes;
                if (PlatformBytes(Kind.CodePage, Run, RunBytes))
                    Bytes += RunBytes;
            }
            for (char B : Bytes)
                Page.Units.push_back({std::string(1, B), uint8_t(B)});
        } else {
            for (char32_t C : L) {
                TUnit U{std::string(), uint32_t(C)};
                if (EncodeUnit(Kind, U.Code, U.Bytes) ||
                    (Kind.AsciiOnly && LackedSetByte(Kind, U.Code, U.Bytes)))
                    Page.Units.push_back(U);
            }
        }
        // Mixed line ends; an empty line after a lone CR never ends in LF, which would make them one.
        const bool Empty = Page.Units.empty() || IsLineEnd(Page.Units.back().Code);
        int Choice = int(pick(10));
        Choice = Choice < 5 ? 0 : Choice < 8 ? 1 : 2;
        if (LastWasCr && Empty && Choice == 1)
            Choice = 0;
        for (char C : LineEndOf(Choice)) {
            TUnit U{std::string(), uint32_t(uint8_t(C))};
            EncodeUnit(Kind, U.Code, U.Bytes);
            Page.Units.push_back(U);
        }
        LastWasCr = Choice == 2;
    }
    if (Kind.Bom)
        EncodeUnit(Kind, 0xFEFF, Page.Bom);
    return true;
}

std::vector<size_t> LineStarts(const TUnits& U) {
    std::vector<size_t> Starts{0};
    for (size_t i = 0; i < U.size(); ++i) {
        if (U[i].Code == '\r' && i + 1 < U.size() && U[i + 1].Code == '\n')
            ++i;
        if (IsLineEnd(U[i].Code) && i + 1 < U.size())
            Starts.push_back(i + 1);
    }
    Starts.push_back(U.size());
    return Starts;
}

size_t LineContentEnd(const TUnits& U, size_t Begin, size_t End) {
    while (End > Begin && IsLineEnd(U[End - 1].Code))
        --End;
    return End;
}

namespace {

// The platform's mapping of one character to one other (the invariant locale's, with its linguistic
// rules, which give ı, ς and µ their capitals). A small letter counts only where its capital is the
// character itself again: İ and the Kelvin sign keep their bytes.
uint32_t OtherCase(uint32_t Code, bool Upper) {
    if (Code == 0 || Code >= 0x10000 || (Code >= 0xD800 && Code <= 0xDFFF))
        return Code;
    auto map = [](wchar_t C, bool Up) {
        wchar_t Out = C;
        const DWORD Flags = (Up ? LCMAP_UPPERCASE : LCMAP_LOWERCASE) | LCMAP_LINGUISTIC_CASING;
        return LCMapStringEx(LOCALE_NAME_INVARIANT, Flags, &C, 1, &Out, 1, nullptr, nullptr, 0) == 1 ? Out
                                                                                                     : C;
    };
    const wchar_t W = map(wchar_t(Code), Upper);
    if ((W >= 0xD800 && W <= 0xDFFF) || (!Upper && map(W, true) != wchar_t(Code)))
        return Code;
    return uint32_t(W);
}

} // namespace

uint32_t CaseOf(const TPageKind& Kind, uint32_t Code, bool Upper) {
    switch (Kind.Case) {
    case TCaseScope::None:
        return Code;
    case TCaseScope::Ascii:
        if (!Letter(Code))
            return Code;
        return Upper ? (Code >= 'a' ? Code - 32 : Code) : LowerAscii(Code);
    case TCaseScope::Characters:
        return Code == 0 || Code >= 0x10000 ? Code : OtherCase(Code, Upper);
    case TCaseScope::Set: {
        if (Code == 0 || Code >= 0x10000)
            return Code;
        const uint32_t To = OtherCase(Code, Upper);
        std::string Ignored;
        if (To == Code || !PlatformBytes(Kind.CodePage, WideOf(Code), Ignored) ||
            !PlatformBytes(Kind.CodePage, WideOf(To), Ignored))
            return Code;
        return To;
    }
    }
    return Code;
}

TTagReading ReadTags(const TUnits& Units) {
    return ScanTags(Units).Reading;
}

std::string DescribeDifference(const std::string& Expected, const std::string& Actual) {
    size_t At = 0;
    while (At < Expected.size() && At < Actual.size() && Expected[At] == Actual[At])
        ++At;
    if (At == Expected.size() && At == Actual.size())
        return "the same bytes";
    auto hex = [&](const std::string& S) {
        std::string Out;
        const size_t From = At > 12 ? At - 12 : 0;
        for (size_t k = From; k < S.size() && k < At + 20; ++k) {
            char B[8];
            snprintf(B, sizeof B, k == At ? "[%02X]" : "%02X ", unsigned(uint8_t(S[k])));
            Out += B;
        }
        return Out;
    };
    return "first difference at byte " + std::to_string(At) + " of " + std::to_string(Expected.size()) +
           " expected / " + std::to_string(Actual.size()) + " saved\n  expected: " + hex(Expected) +
           "\n  saved:    " + hex(Actual);
}
