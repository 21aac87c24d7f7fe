// Feeds mutated text files to the reader of text files and reports crashes, exceptions, and wrong
// results: the same bytes read from a file, from memory and by the preloader give the same lines
// and encoding; the lines written back in the encoding they were read in give the file's bytes
// again (the reader promises that of every file: what it cannot decode it holds as it is); the
// lines are the line ends of the file plus a last line without one; and the views of a page of
// one- and two-byte characters agree with the held text.
//
//   fuzz_textfile <case folder> [seconds] [seed]
//   fuzz_textfile --replay <case file>...
//
// The seeds are real pages (UTF-8, a Japanese and a French page, a Korean page in EUC-KR) and small
// files with each byte-order mark, each named double-byte character set, each line end and NULs.
// Every failure is cut down and written into the case folder; --replay runs kept cases again.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "bench/FuzzFiles.h"
#include "bench/FuzzMutate.h"
#include "controls/textmodel/TextLoading.h"
#include "framework/core/Exceptions.h"

namespace {

using namespace std::string_literals;

constexpr size_t kStep = size_t(4) << 20; // the loader gives bytes back in steps of this size

const char* const kMarks[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "\xFF\xFE\0\0", "\0\0\xFE\xFF"};
const size_t kMarkSizes[] = {3, 2, 2, 4, 4};
const char* const kCharsets[] = {"shift_jis", "euc-kr", "gbk", "big5", "euc-jp", "utf-8", "iso-8859-1"};

std::string wide(const std::u16string& s, bool little) {
    std::string out;
    for (char16_t c : s) {
        const char lo = char(c & 0xFF), hi = char(c >> 8);
        out += little ? lo : hi;
        out += little ? hi : lo;
    }
    return out;
}

std::vector<std::string> seeds() {
    std::vector<std::string> out;
    for (const char* page : {"Z:\\usr\\share\\doc\\sqlite3\\index.html",
                             "Z:\\usr\\share\\doc\\maint-guide-ja\\html\\first.ja.html",
                             "Z:\\usr\\share\\doc\\debian\\FAQ\\fr\\basic-defs.fr.html",
                             "Z:\\usr\\share\\doc\\apache2-doc\\manual\\ko\\bind.html"})
        if (std::string bytes = readFile(page); !bytes.empty())
            out.push_back(bytes);
    out.push_back("\xEF\xBB\xBF"
                  "caf\xC3\xA9\r\n\xE6\x97\xA5\xE6\x9C\xAC\r\nlast");
    out.push_back("\xFF\xFE" + wide(u"caf\u00E9\r\n\u65E5\u672C\n\U0001F600\r", true));
    out.push_back("\xFE\xFF" + wide(u"a\tb \r\nc\u20AC\n", false));
    out.push_back("\xFF\xFE\0\0A\0\0\0\n\0\0\0"s);
    out.push_back("<meta charset=\"shift_jis\">\r\n\x93\xFA\x96\x7B\x8C\xEA\r\n\x83\x5C\\\r\n");
    out.push_back(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\">\n\xC7\xD1\xB1\xDB\n");
    out.push_back("<meta charset=gbk>\n\xD6\xD0\xCE\xC4\n\x81\x40x\n");
    out.push_back("<meta charset='big5'>\r\xA4\xA4\xA4\xE5\r\xA5\x5C\r");
    out.push_back("<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n\xC6\xFC\xCB\xDC\n\x8F\xB0\xA1\n\x8E\xB1\n");
    out.push_back("nul\0in\0line\r\n\0\r\r\n\n\ncaf\xE9 1252\r\n"s);
    out.push_back("mixed\rends\nand\r\nmore\n\r");
    return out;
}

// Changes every line end of one kind into another kind.
void changeLineEnds(std::string& s, std::mt19937& rng) {
    static const char* const ends[] = {"\r\n", "\n", "\r"};
    const std::string from = ends[rng() % 3], to = ends[rng() % 3];
    std::string out;
    for (size_t i = 0; i < s.size();)
        if (s.compare(i, from.size(), from) == 0) {
            out += to;
            i += from.size();
        } else {
            out += s[i++];
        }
    s = std::move(out);
}

std::string mutate(std::string s, std::mt19937& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    const int rounds = 1 + int(rng() % 4);
    for (int r = 0; r < rounds; ++r) {
        const unsigned op = rng() % 7;
        if (op != 1 && op != 6) {
            mutateBytes(s, op, rng);
            continue;
        }
        switch (rng() % 4) {
        case 0: { // a byte-order mark spliced in at the start
            const size_t k = pick(5);
            s.insert(0, std::string(kMarks[k], kMarkSizes[k]));
            break;
        }
        case 1: // a character set named near the top
            s.insert(pick(std::min<size_t>(s.size(), 900) + 1),
                     std::string("<meta charset=\"") + kCharsets[pick(std::size(kCharsets))] + "\">");
            break;
        case 2:
            changeLineEnds(s, rng);
            break;
        default: // a line end or a NUL
            s.insert(pick(s.size() + 1), "\r\n\0"s.substr(pick(3), 1 + pick(2)));
        }
    }
    // Now and then a file beyond the loader's step, with a CR LF across the step.
    if (rng() % 400 == 0 && !s.empty()) {
        const std::string unit = s;
        while (s.size() < kStep + 4096)
            s += unit;
        s.replace(kStep - 1, 2, "\r\n");
    }
    return s;
}

std::string endBytes(uint8_t end) {
    return end == leCRLF ? "\r\n" : end == leLF ? "\n" : end == leCR ? "\r" : "";
}

// The file's line ends counted in its units (after a mark), apart from the loader: [1] CR LF, [2]
// LF, [3] CR, [0] 1 when the file ends with a line that has no end.
std::vector<int32_t> countEnds(const std::string& bytes, const TFileEncoding& e) {
    size_t unit = 1, from = 0;
    bool little = true;
    if (e.Encoding == teUtf16LE || e.Encoding == teUtf16BE)
        unit = 2, from = e.Bom ? 2 : 0, little = e.Encoding == teUtf16LE;
    else if (e.Encoding == teUtf32LE || e.Encoding == teUtf32BE)
        unit = 4, from = e.Bom ? 4 : 0, little = e.Encoding == teUtf32LE;
    else if (e.Encoding == teUtf8 && e.Bom)
        from = 3;
    std::vector<uint32_t> units;
    for (size_t at = from; at + unit <= bytes.size(); at += unit) {
        uint32_t v = 0;
        for (size_t k = 0; k < unit; ++k)
            v |= uint32_t(uint8_t(bytes[at + k])) << (8 * (little ? k : unit - 1 - k));
        units.push_back(v);
    }
    std::vector<int32_t> n(4, 0);
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i] == '\r' && i + 1 < units.size() && units[i + 1] == '\n')
            ++n[leCRLF], ++i;
        else if (units[i] == '\r')
            ++n[leCR];
        else if (units[i] == '\n')
            ++n[leLF];
    n[0] = !units.empty() && units.back() != '\r' && units.back() != '\n';
    return n;
}

bool sameLines(const TLoadedLines& a, const TLoadedLines& b) {
    if (a.Lines.GetCount() != b.Lines.GetCount() || !(a.Encoding == b.Encoding) || a.AnyTab != b.AnyTab ||
        a.AnyTrailingBlank != b.AnyTrailingBlank)
        return false;
    for (int i = 0; i < 4; ++i)
        if (a.EndCounts[i] != b.EndCounts[i])
            return false;
    for (int i = 0; i < a.Lines.GetCount(); ++i)
        if (a.Lines.GetRaw(i) != b.Lines.GetRaw(i) || a.Lines.Item(i)->LineEnd != b.Lines.Item(i)->LineEnd)
            return false;
    return true;
}

// The platform reads the bytes as characters of its code page and writes the same bytes back.
bool platformRoundTrip(uint32_t page, const std::string& s) {
    if (s.empty())
        return true;
    const int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, s.data(), int(s.size()), nullptr, 0);
    if (n <= 0)
        return false;
    std::wstring w(size_t(n), L'\0');
    MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, s.data(), int(s.size()), w.data(), n);
    std::string back(s.size() * 2 + 8, '\0');
    const int m = WideCharToMultiByte(page, 0, w.data(), n, back.data(), int(back.size()), nullptr, nullptr);
    return m >= 0 && back.substr(0, size_t(m)) == s;
}

// EUC-JP in the platform's form (a character of JIS X 0212 as two bytes, the second below 0x80);
// false when the bytes are not EUC-JP, whose characters end in a byte from 0xA1 on.
bool platformEucJp(const std::string& s, std::string& out) {
    const auto high = [&](size_t i) {
        return i < s.size() && uint8_t(s[i]) >= 0xA1 && uint8_t(s[i]) != 0xFF;
    };
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const uint8_t b = uint8_t(s[i]);
        if (b < 0x80) {
            out += s[i++];
        } else if (b == 0x8F && high(i + 1) && high(i + 2)) {
            out += s[i + 1];
            out += char(uint8_t(s[i + 2]) & 0x7F);
            i += 3;
        } else if ((b == 0x8E || high(i)) && high(i + 1)) {
            out += s.substr(i, 2);
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// Empty when the views of one held line agree with it, else what is wrong.
std::string checkViews(const TFileEncoding& e, const std::string& held) {
    std::vector<int32_t> offsets;
    const std::string view = e.CodePageView(held, TextCodePage::kLacked, &offsets);
    if (offsets.size() != view.size() + 1 || offsets.front() != 0 || offsets.back() != int32_t(held.size()))
        return "the view's places do not span the line";
    const TCodePageLine line(e, held);
    // The checked build's lower_bound walks the whole line at every call: the places of a line
    // beyond 64 KB are not looked at.
    for (size_t k = 0; k < view.size() && held.size() <= 65536; ++k) {
        if (offsets[k] >= offsets[k + 1])
            return "the view's places go backwards";
        if (line.ToView(offsets[k]) != int32_t(k) || line.ToHeld(int32_t(k)) != offsets[k])
            return "a place does not come back through the view";
    }
    // A capital's capital is itself: a change of case changes nothing a second time.
    if (const std::string upper = e.ChangeCase(held, TCaseChange::Upper, {});
        e.ChangeCase(upper, TCaseChange::Upper, {}) != upper)
        return "a second change to capitals changes the line";
    std::string platform = held;
    if (e.LeadBytePage && (e.LeadBytePage != 20932 || platformEucJp(held, platform)) &&
        platformRoundTrip(e.LeadBytePage, platform)) {
        std::string back;
        uint32_t missing = 0;
        // Text from another program ends at its first NUL.
        if (!e.FromWideText(e.WideText(held), back, missing) || back != held.substr(0, held.find('\0')))
            return "a line of the page does not come back through its characters";
    }
    return "";
}

std::string tempName() {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + "zel-fuzz-textfile-" + std::to_string(GetCurrentProcessId()) + ".txt";
}

// Checks begun; a watch of its own ends the program when none begins for 30 s, keeping the case
// that hangs.
std::atomic<long> gChecks{0};

// Empty when the case passes, else what went wrong.
std::string check(const std::string& bytes, bool preload) {
    ++gChecks;
    try {
        TLoadedLines memory;
        SplitFileBytes(bytes, memory);
        const std::string file = tempName();
        writeFile(file, bytes);
        TLoadedLines read;
        std::string error;
        if (!LoadTextFile(file, read, error))
            return "a readable file is refused: " + error;
        if (!sameLines(memory, read))
            return "the file and memory give different lines";
        if (preload) {
            PreloadTextFiles({file});
            std::unique_ptr<TLoadedLines> early = TakePreloadedText(file);
            DropPreloadedText();
            if (!early || !sameLines(*early, read))
                return "the preloader gives different lines";
        }
        DeleteFileA(file.c_str());
        const TFileEncoding& e = read.Encoding;
        // Written back line by line, and whole, the text gives the file's bytes.
        std::string back = FileTextMark(e), text;
        for (int i = 0; i < read.Lines.GetCount(); ++i) {
            const std::string line =
                std::string(read.Lines.GetRaw(i)) + endBytes(read.Lines.Item(i)->LineEnd);
            AppendFileText(back, line, e);
            text += line;
        }
        if (back != bytes)
            return "the lines written back are not the file";
        if (EncodeFileText(text, e) != bytes)
            return "the text written back is not the file";
        // One line for each line end and one for a last line without one.
        const std::vector<int32_t> ends = countEnds(bytes, e);
        for (int k = 0; k < 4; ++k)
            if (read.EndCounts[k] != ends[size_t(k)])
                return "the line ends are miscounted";
        if (read.Lines.GetCount() != ends[0] + ends[1] + ends[2] + ends[3])
            return "the line count is not the line ends and a last line";
        for (int i = 0; i + 1 < read.Lines.GetCount(); ++i)
            if (read.Lines.Item(i)->LineEnd == leDefault)
                return "a line before the last has no end";
        for (int i = 0; i < read.Lines.GetCount() && i < 300; ++i)
            if (std::string wrong = checkViews(e, std::string(read.Lines.GetRaw(i))); !wrong.empty())
                return wrong + " (line " + std::to_string(i + 1) + ")";
        return "";
    } catch (const Exception& x) {
        return std::string("unexpected exception: ") + typeid(x).name() + ": " + x.Message();
    } catch (const std::exception& x) {
        return std::string("std exception: ") + x.what();
    } catch (...) {
        return "unknown exception";
    }
}

void watchForHangs() {
    std::thread([] {
        for (long seen = -1;; std::this_thread::sleep_for(std::chrono::seconds(30))) {
            if (gChecks == seen) {
                writeFile(crashCase().folder + "\\hang.bin", crashCase().current);
                std::fprintf(stderr, "hang: case written to %s\\hang.bin\n", crashCase().folder.c_str());
                ExitProcess(3);
            }
            seen = gChecks;
        }
    }).detach();
}

std::string kind(const std::string& failure) {
    return failure.substr(0, failure.find(" (line"));
}

} // namespace

int main(int argc, char** argv) {
    const FuzzArguments args(argc, argv, "fuzz_textfile", false, 60);
    if (args.usageError)
        return args.usageError;
    if (!args.mode.empty())
        return replayKeptCases(argc, argv, 2,
                               [](const std::string& name) { return check(readFile(name), true); });
    const std::string& folder = args.caseFolder;
    std::mt19937 rng(args.seed);
    keepCaseOnCrash(folder);
    std::string& current = crashCase().current;
    watchForHangs();
    const std::vector<std::string> corpus = seeds();
    if (!seedsPass(corpus.size(), [&](size_t i) { return check(corpus[i], true); }))
        return 1;
    const auto end = args.end();
    long runs = 0, found = 0, large = 0;
    while (std::chrono::steady_clock::now() < end) {
        current = mutate(corpus[rng() % corpus.size()], rng);
        const bool preload = current.size() > kStep || rng() % 16 == 0;
        large += current.size() > kStep;
        const std::string failure = check(current, preload);
        ++runs;
        if (failure.empty())
            continue;
        // A case is cut down for a minute at most (a page of 60 KB takes far longer byte by byte),
        // and one beyond the step not at all.
        const auto cutUntil = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const std::string small =
            current.size() > kStep ? current : shrinkWhile(current, [&](const std::string& smaller) {
                return std::chrono::steady_clock::now() < cutUntil &&
                       kind(check(smaller, preload)) == kind(failure);
            });
        const std::string name = folder + "\\case" + std::to_string(++found) + ".bin";
        writeFile(name, small);
        std::printf("%s (%zu bytes): %s\n", name.c_str(), small.size(), failure.c_str());
        std::fflush(stdout);
        if (found >= 20)
            break;
    }
    std::printf("%ld runs (%ld beyond 4 MB), %ld failures\n", runs, large, found);
    return found == 0 ? 0 : 1;
}
