// Validation speed through the engine library's exports, exactly as the editor drives it: the
// library loaded by name, the document handed over line by line, one validation job per document,
// with the shipped configuration. Every document is read whole, as a checker beside it reads it:
// the limits of errors and warnings are lifted, except where the program's own validation of a
// file is shown. A page's time runs from reading its file to the freed results, as another
// checker's time includes its reads; the engine's start (library and configuration) is given
// apart. Built natively (ZEL_NATIVE_BENCH, by
// bench/run-validate-native) the same program calls the engine linked into it, behind the native
// platform layer, to show what the engine's own code costs without the emulator's.
//
//   validate_bench <configuration file> <file listing the pages, one path a line> <folder> [page]
//
// A line "# name" in the list starts a group of pages (a package); each group gets a line of its
// own and all pages a line together. Validates every listed page, then the pages joined into
// single lines of several sizes (as minified sites serve them; written into the folder so that
// another checker reads the same input), and a large page read by the engine from its file (as it
// checks it, and as the program validates a file, writing the output file beside it over an
// earlier one), and prints one line per measurement. ZEL_BENCH_DETAIL=1 also prints
// the cost of handing the lines over. ZEL_BENCH_DUMP=<file> writes all that every results object holds (a
// change meant to be faster must leave it the same but for the clock's lines); ZEL_BENCH_PAGES=<n>
// validates only the pages, n times over, for a profiler. ZEL_BENCH_READ=1 reads every result of
// each page inside its time, as a caller that shows the report reads them (what the engine makes
// only when first read is then counted). ZEL_BENCH_START_ONLY=1 validates one empty document right
// after the start and ends: the engine's whole process timed from outside, as another checker's
// process on an empty page.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/validate/EngineBinding.h"
#include "engine/OptionBits.h"
#include "engine/include/ZelValidator.h"

using zel::bench::Engine;
using zel::bench::kPathSeparator;
using zel::bench::peakWorkingSet;
using zel::bench::workingSet;

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// ZEL_BENCH_DUMP=<file>: everything a results object holds, appended to the file, so that two
// builds of the engine can be compared byte for byte on the same pages.
FILE* dumpFile() {
    static FILE* f = [] {
        const char* path = std::getenv("ZEL_BENCH_DUMP");
        return path ? std::fopen(path, "wb") : nullptr;
    }();
    return f;
}

void dumpResults(Engine& e, int32_t results, const char* name) {
    FILE* f = dumpFile();
    if (!f)
        return;
    auto str = [](const char* s) { return s ? s : "(null)"; };
    std::fprintf(f, "== %s\n", name);
    const int32_t ids[] = {ZELID_RESULT_ERRORS,   ZELID_RESULT_WARNINGS, ZELID_RESULT_LINES1,
                           ZELID_RESULT_RECORDS,  ZELID_RESULT_LINES2,   ZELID_RESULT_TAGCOUNTROWS,
                           ZELID_RESULT_MESSAGES, ZELID_RESULT_COMMENTS};
    for (const int32_t id : ids)
        std::fprintf(f, "%d=%d\n", id, e.getIntegerEZ(results, id));
    uint32_t flags = 0;
    for (int bit = 0; bit < 32; ++bit)
        if (e.getResultFlag(results, ZELID_RESULT_FLAGS, static_cast<int32_t>(1u << bit)) == 1)
            flags |= 1u << bit;
    std::fprintf(f, "flags=%u status=%d %d\n", flags, e.getResultFlag(results, ZELID_RESULT_STATUS, 1),
                 e.getResultFlag(results, ZELID_RESULT_STATUS, 2));
    const int32_t lines1 = e.getIntegerEZ(results, ZELID_RESULT_LINES1);
    for (int32_t i = 0; i < lines1; ++i)
        std::fprintf(f, "L1 %s\n", str(e.getString2(results, ZELID_RESULT_LINE1, i)));
    const int32_t lines2 = e.getIntegerEZ(results, ZELID_RESULT_LINES2);
    for (int32_t i = 0; i < lines2; ++i)
        std::fprintf(f, "L2 %s\n", str(e.getString2(results, ZELID_RESULT_LINE2, i)));
    const int32_t n = e.getIntegerEZ(results, ZELID_RESULT_RECORDS);
    for (int32_t i = 1; i <= n; ++i) {
        std::fprintf(f, "M %d %d %d %d %d %d %d %d", e.getInteger2EZ(results, ZELID_RESULT_MSGKIND, i),
                     e.getInteger2EZ(results, ZELID_RESULT_MSGLINE, i),
                     e.getInteger2EZ(results, ZELID_RESULT_MSGCHARACTER, i),
                     e.getInteger2EZ(results, ZELID_RESULT_MSGLENGTH, i),
                     e.getInteger2EZ(results, ZELID_RESULT_MSGNUMBER, i),
                     e.getInteger2EZ(results, ZELID_RESULT_MSGLEADING1, i),
                     e.getInteger2EZ(results, ZELID_RESULT_MSGLEADING2, i),
                     e.getInteger2EZ(results, ZELID_RESULT_MSGSTYLEFLAGS, i));
        std::fprintf(f, " %s", str(e.getString2(results, ZELID_RESULT_MSGTEXT, i)));
        std::fprintf(f, " | %s\n", str(e.getString2(results, ZELID_RESULT_MSGTEXT2, i)));
    }
    const int32_t rows = e.getIntegerEZ(results, ZELID_RESULT_TAGCOUNTROWS);
    for (int32_t i = 1; i <= rows; ++i)
        std::fprintf(f, "T %s %d %d %d %d %d %d\n",
                     str(e.getString2(results, ZELID_RESULTTAGCOUNTTAGNAME, i)),
                     e.getInteger2EZ(results, ZELID_RESULTTAGCOUNTOPEN, i),
                     e.getInteger2EZ(results, ZELID_RESULTTAGCOUNTCLOSE, i),
                     e.getInteger2EZ(results, ZELID_RESULTTAGCOUNTTHIRD, i),
                     e.getInteger2EZ(results, ZELID_RESULT_TAGCOUNTFLAG1, i),
                     e.getInteger2EZ(results, ZELID_RESULT_TAGCOUNTFLAG2, i),
                     e.getInteger2EZ(results, ZELID_RESULT_TAGCOUNTFLAG4, i));
}

// A debug string that a trace of the platform's calls shows (none natively: there is no such trace).
void mark(const std::string& text) {
#ifdef ZEL_NATIVE_BENCH
    (void)text;
#else
    OutputDebugStringA((text + "\n").c_str());
#endif
}

struct RunResult {
    double seconds = 0;
    int32_t errors = -1;
    int32_t warnings = -1;
};

// One validation job over the lines, as the editor hands over an open document; with fromFile,
// the job names the file and the engine reads it.
const char* lineText(const std::string& line) {
    return line.c_str();
}
const char* lineText(const char* line) {
    return line;
}

// Every result read inside the page's time (ZEL_BENCH_READ=1 for every run, else only where asked).
bool readingEveryResult() {
    static const bool readAll = std::getenv("ZEL_BENCH_READ") != nullptr;
    return readAll;
}

template <class Line>
RunResult validate(Engine& e, int32_t options, const std::vector<Line>& lines, const char* name,
                   bool fromFile = false, int32_t jobFlags = 0, bool readResults = readingEveryResult()) {
    RunResult r;
    // ZEL_BENCH_MARKS=1: a debug string before the job's first call and after its last, for
    // bench/trace-server-calls --between.
    static int jobNumber = 0;
    const bool marks = std::getenv("ZEL_BENCH_MARKS") != nullptr;
    ++jobNumber;
    if (marks)
        mark("zel-bench: job " + std::to_string(jobNumber));
    const auto start = std::chrono::steady_clock::now();
    const int32_t job = e.getNewHandle(ZEL_HANDLE_JOB);
    e.setInteger(job, ZELID_JOB_TYPE, ZEL_JOBTYPE_VALIDATE);
    // No progress window: the time measured is the validation's, not the window's.
    e.setFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_SHOWPROGRESS | ZEL_JOB_HIDEPROGRESSAFTER, 0);
    if (jobFlags)
        e.setFlag(job, ZELID_JOB_FLAGS, jobFlags, 1);
    if (fromFile)
        e.setInteger(job, ZELID_JOB_INPUTMODE, 1);
    else
        for (const Line& l : lines)
            e.setString(job, ZELID_JOB_ADDPATH, lineText(l));
    e.setString(job, ZELID_JOB_INPUT, name);
    if (std::getenv("ZEL_BENCH_DETAIL"))
        std::printf("  lines handed over: %.3f s, working set %.1f MB\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    workingSet() / 1048576.0);
    const int32_t results = e.runJob(nullptr, options, job, 0);
    if (results >= 0) {
        r.errors = e.getIntegerEZ(results, ZELID_RESULT_ERRORS);
        r.warnings = e.getIntegerEZ(results, ZELID_RESULT_WARNINGS);
        if (readResults && !zel::bench::readEveryResult(e, results))
            r.errors = -1;
    }
    // The page's time runs to its counts read and its results and job freed, as Tidy's runs to its
    // freed document. What the options below print is outside it: the results are freed after.
    const bool more = results >= 0 && (std::getenv("ZEL_BENCH_DETAIL") || std::getenv("ZEL_BENCH_MESSAGES") ||
                                       dumpFile() != nullptr);
    if (!more) {
        if (results >= 0)
            e.freeHandle(results, 0);
        e.freeHandle(job, 0);
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (more) {
        if (std::getenv("ZEL_BENCH_DETAIL"))
            std::printf("  output lines %d, listing lines %d\n", e.getIntegerEZ(results, ZELID_RESULT_LINES1),
                        e.getIntegerEZ(results, ZELID_RESULT_LINES2));
        // ZEL_BENCH_MESSAGES=1: every error and warning, to judge what the engine says of real pages.
        if (std::getenv("ZEL_BENCH_MESSAGES") && e.getString2) {
            const int32_t n = e.getIntegerEZ(results, ZELID_RESULT_RECORDS);
            for (int32_t i = 1; i <= n; ++i) {
                const int32_t kind = e.getInteger2EZ(results, ZELID_RESULT_MSGKIND, i);
                if (kind == ZEL_MSG_ERROR || kind == ZEL_MSG_WARNING)
                    std::printf("  %s %d:%d %s\n", name, e.getInteger2EZ(results, ZELID_RESULT_MSGLINE, i),
                                e.getInteger2EZ(results, ZELID_RESULT_MSGNUMBER, i),
                                e.getString2(results, ZELID_RESULT_MSGTEXT, i));
            }
        }
        dumpResults(e, results, name);
        e.freeHandle(results, 0);
        e.freeHandle(job, 0);
    }
    if (marks)
        mark("zel-bench: freed " + std::to_string(jobNumber));
    return r;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The file read once into a buffer of its size and a terminator (not cleared first: no stream
// buffer copied into a second string either); nullptr when it cannot be read.
std::unique_ptr<char[]> readWhole(const std::string& path, size_t& size) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr;
    const std::streamoff length = in.tellg();
    if (length < 0)
        return nullptr;
    size = size_t(length);
    std::unique_ptr<char[]> text(new char[size + 1]);
    in.seekg(0);
    if (size > 0 && !in.read(text.get(), length))
        return nullptr;
    text[size] = '\0';
    return text;
}

bool readFile(const std::string& path, std::string& text) {
    size_t size = 0;
    const std::unique_ptr<char[]> whole = readWhole(path, size);
    if (whole)
        text.assign(whole.get(), size);
    return whole != nullptr;
}

// A page read once and cut into lines where it stands, as an editor hands them over: each line's
// end becomes its terminator, so no line is copied.
struct PageLines {
    std::unique_ptr<char[]> text;
    std::vector<const char*> lines;
};
bool readLines(const std::string& path, PageLines& page) {
    size_t size = 0;
    page.text = readWhole(path, size);
    if (!page.text)
        return false;
    char* const text = page.text.get();
    page.lines.clear();
    char* const end = text + size;
    for (char* start = text; start < end;) {
        char* stop = static_cast<char*>(std::memchr(start, '\n', size_t(end - start)));
        if (!stop)
            stop = end;
        *stop = '\0';
        if (stop > start && stop[-1] == '\r')
            stop[-1] = '\0';
        page.lines.push_back(start);
        start = stop + 1;
    }
    return true;
}

// The lines of a file as an editor hands them over: without their line ends.
std::vector<std::string> fileLines(const std::string& text) {
    std::vector<std::string> lines = splitLines(text);
    for (std::string& l : lines)
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
    return lines;
}

// What one hold of a named semaphore costs here (a wait that finds it free, and its release), in
// seconds: every job pays three, for its handle, its results' handle and its run. None natively,
// where the platform layer has no semaphores of other processes to wait on.
// With holds = 1 it is one hold as a page pays it, right after the page's work: a server that went
// idle during the page wakes up for it. A tight loop of many holds finds it awake every time, and
// prints less than a page pays.
double semaphoreHold(int holds = 2000) {
#ifdef ZEL_NATIVE_BENCH
    (void)holds;
    return 0.0;
#else
    static HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 1, "ZELBenchSemaphore");
    if (!semaphore)
        return 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < holds; ++i) {
        WaitForSingleObject(semaphore, INFINITE);
        ReleaseSemaphore(semaphore, 1, nullptr);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds / holds;
#endif
}

} // namespace

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
    if (argc < 4) {
        std::fprintf(stderr, "usage: validate_bench <configuration file> <list of pages> <folder for "
                             "one-line pages> [page]\n");
        return 2;
    }
    const std::string listFile = argv[2];
    const std::string folder = argv[3];
    Engine e;
    // The shipped configuration and the default options: messages formatted as users see them.
    const int32_t options = zel::bench::startEngine(e, argv[1]);
    if (options < 0)
        return 1;
    std::printf("start: %.3f s (the library loaded and its configuration read, once)\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count());
    if (std::getenv("ZEL_BENCH_START_ONLY")) {
        const RunResult r = validate(e, options, std::vector<const char*>{}, "empty.html");
        e.freeHandle(options, 0);
        return r.errors < 0 ? 1 : 0;
    }
    // Every document is read whole, as the checker it is compared with reads it.
    const int32_t maxErrors = e.getIntegerEZ(options, ZELID_OPT_MAXIMUMERRORS);
    const int32_t maxWarnings = e.getIntegerEZ(options, ZELID_OPT_MAXIMUMWARNINGS);
    e.setInteger(options, ZELID_OPT_MAXIMUMERRORS, 9999);
    e.setInteger(options, ZELID_OPT_MAXIMUMWARNINGS, 9999);

    // ZEL_BENCH_OUTPUT_OFF=<mask>: output option bits (1001) off, to see what the listings cost.
    if (const char* off = std::getenv("ZEL_BENCH_OUTPUT_OFF"))
        e.setFlag(options, ZELID_OPT_OUTPUTFLAGS, static_cast<int32_t>(std::strtoul(off, nullptr, 0)), 0);
    // The pages and the group each belongs to ("# name" lines of the list start a group).
    std::vector<std::string> paths;
    std::vector<std::string> texts;
    std::vector<size_t> groupOf;
    std::vector<std::string> groups;
    {
        std::string list;
        if (!readFile(listFile, list)) {
            std::fprintf(stderr, "cannot read %s\n", listFile.c_str());
            return 1;
        }
        for (const std::string& p : fileLines(list)) {
            if (p.empty())
                continue;
            if (p[0] == '#') {
                groups.push_back(p.substr(std::min(p.size(), p.find_first_not_of("# "))));
                continue;
            }
            std::string t;
            if (!readFile(p, t))
                continue;
            if (groups.empty())
                groups.emplace_back("pages");
            paths.push_back(p);
            texts.push_back(std::move(t));
            groupOf.push_back(groups.size() - 1);
        }
    }
    if (texts.empty()) {
        std::fprintf(stderr, "no pages could be read\n");
        return 1;
    }
    const double mb = 1024.0 * 1024.0;
    const char* largePage = argc > 4 ? argv[4] : nullptr;
    size_t largePageSize = 0;
    if (largePage) {
        std::string text;
        if (!readFile(largePage, text)) {
            std::fprintf(stderr, "cannot read %s\n", largePage);
            return 1;
        }
        largePageSize = text.size();
    }
    auto printFileRun = [&](const char* what, const RunResult& r) {
        std::printf("%s %.2f MB: %.4f s, %.2f MB/s, errors %d, warnings %d\n", what, largePageSize / mb,
                    r.seconds, largePageSize / mb / r.seconds, r.errors, r.warnings);
    };

    // The pages joined into one line, as minified sites serve them.
    std::string joined;
    for (const std::string& t : texts) {
        for (const std::string& l : fileLines(t)) {
            joined += l;
            joined += ' ';
        }
        if (joined.size() > 4 * 1024 * 1024)
            break;
    }
    validate(e, options, fileLines(texts[0]), "warm-up.html");
    // ZEL_BENCH_PAGES=<n>: only the real pages, n times over (for a profiler).
    const char* pagesOnly = std::getenv("ZEL_BENCH_PAGES");
    // ZEL_BENCH_FILES=1: the real pages are read by the engine from their files (file mode).
    const bool fromFiles = std::getenv("ZEL_BENCH_FILES") != nullptr;
    const int rounds = pagesOnly ? std::max(1, std::atoi(pagesOnly)) : 1;
    if (!pagesOnly) {
        // The document listing is off for the large documents (it repeats a message's line before
        // every message, which on one long line is the line again and again).
        const int32_t listing = e.getFlag(options, ZELID_OPT_OUTPUTFLAGS, zel::bits::output::IncludeHTML);
        e.setFlag(options, ZELID_OPT_OUTPUTFLAGS, zel::bits::output::IncludeHTML, 0);
        // The pages one after another as one large document: memory against the document's size
        // (measured first, before anything larger has raised the process's peak).
        {
            std::vector<std::string> lines;
            size_t size = 0;
            for (size_t i = 0; i < texts.size() && size < 8u * 1024 * 1024; ++i)
                for (std::string& l : fileLines(texts[i])) {
                    size += l.size() + 1;
                    lines.push_back(std::move(l));
                }
            const size_t before = workingSet();
            const RunResult r = validate(e, options, lines, "joined.html");
            const size_t peak = peakWorkingSet();
            std::printf("joined %.2f MB: %.3f s, %.2f MB/s, errors %d, memory %.2f times the document\n",
                        size / mb, r.seconds, size / mb / r.seconds, r.errors,
                        (peak > before ? peak - before : 0) / static_cast<double>(size));
        }
        for (const size_t kb : {64u, 256u, 1024u, 2048u}) {
            const std::vector<std::string> doc = {joined.substr(0, std::min(joined.size(), kb * 1024))};
            const std::string path = folder + kPathSeparator + "oneline-" + std::to_string(kb) + "k.html";
            if (!writeFile(path, doc[0] + "\n"))
                return 1;
            const RunResult r = validate(e, options, doc, path.c_str());
            std::printf("oneline %zu KB: %.4f s, %.2f MB/s, %.3f s per MB, errors %d, warnings %d\n", kb,
                        r.seconds, doc[0].size() / mb / r.seconds, r.seconds / (doc[0].size() / mb), r.errors,
                        r.warnings);
        }

        // A large page that the engine reads from its file.
        if (largePage)
            printFileRun("file", validate(e, options, std::vector<const char*>{}, largePage, true));

        e.setFlag(options, ZELID_OPT_OUTPUTFLAGS, zel::bits::output::IncludeHTML, listing);

        // The same page as the program validates a file, with the default options: its output file
        // is written beside it, over the one an earlier validation wrote.
        if (largePage) {
            e.setInteger(options, ZELID_OPT_MAXIMUMERRORS, maxErrors);
            e.setInteger(options, ZELID_OPT_MAXIMUMWARNINGS, maxWarnings);
            const std::vector<const char*> none;
            validate(e, options, none, largePage, true, zel::bench::kFileValidationFlags);
            printFileRun("file with output",
                         validate(e, options, none, largePage, true, zel::bench::kFileValidationFlags));
            std::remove((std::string(largePage) + ".val").c_str());
            e.setInteger(options, ZELID_OPT_MAXIMUMERRORS, 9999);
            e.setInteger(options, ZELID_OPT_MAXIMUMWARNINGS, 9999);
        }
    }

    // The real pages, each as its own job, read from its file and cut into lines inside its time (the
    // engine reads the file itself with ZEL_BENCH_FILES): a line for each group, then one for all
    // pages.
    struct Totals {
        double seconds = 0;
        size_t bytes = 0;
        size_t pages = 0;
        int32_t errors = 0, warnings = 0, clean = 0;
        void add(const RunResult& r, size_t size) {
            seconds += r.seconds;
            bytes += size;
            ++pages;
            errors += r.errors > 0 ? r.errors : 0;
            warnings += r.warnings > 0 ? r.warnings : 0;
            clean += r.errors == 0 && r.warnings == 0;
        }
        void print(const char* label) const {
            std::printf("%s %zu (%.2f MB): %.3f s, %.2f MB/s, errors %d, warnings %d, clean pages %d\n",
                        label, pages, bytes / 1048576.0, seconds, bytes / 1048576.0 / seconds, errors,
                        warnings, clean);
        }
    };
    // The pages twice: with their counts read, then with every result read as the editor reads
    // them at F6, for the headline beside the first; once where every run reads them, and once,
    // as asked, for a profiler (ZEL_BENCH_PAGES).
    double pageHolds = 0; // one hold timed after each page, as the page's own holds find the server
    Totals all;
    PageLines pageLines;
    const std::vector<bool> passes = readingEveryResult() ? std::vector<bool>{true}
                                     : pagesOnly          ? std::vector<bool>{false}
                                                          : std::vector<bool>{false, true};
    for (const bool read : passes) {
        // The first pass is the one the other figures of the pages come from.
        const bool first = read == passes.front();
        std::vector<Totals> perGroup(groups.size());
        Totals pass;
        for (size_t i = 0; i < texts.size() * static_cast<size_t>(rounds); ++i) {
            const size_t page = i % texts.size();
            const auto start = std::chrono::steady_clock::now();
            if (!fromFiles && !readLines(paths[page], pageLines)) {
                std::fprintf(stderr, "cannot read %s\n", paths[page].c_str());
                return 1;
            }
            const double reading =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // In file mode the lines stay empty: the engine reads the page itself.
            RunResult r = validate(e, options, pageLines.lines, paths[page].c_str(), fromFiles, 0, read);
            r.seconds += reading;
            if (first)
                pageHolds += semaphoreHold(1);
            perGroup[groupOf[page]].add(r, texts[page].size());
            pass.add(r, texts[page].size());
        }
        // Lines read by bench/validate/compare.sh: "group <name> pages" and "pages", each with
        // ", results read" after "pages" for the second pass.
        const std::string what = first ? "pages" : "pages, results read";
        for (size_t g = 0; g < groups.size(); ++g)
            if (perGroup[g].pages > 0)
                perGroup[g].print(("group " + groups[g] + " " + what).c_str());
        pass.print(what.c_str());
        if (first)
            all = pass;
    }
    if (const double hold = semaphoreHold(); hold > 0 && all.pages > 0) {
        // Estimated, not taken off the pages: a hold of the benchmark's own semaphore timed alone
        // after each page (the server as the page's next request finds it), three a job.
        const double paid = pageHolds / double(all.pages);
        std::printf("semaphores (estimated: one hold timed after each page, three a job): %.1f us a hold: "
                    "%.3f s of the pages' %.3f s (%.0f%%); in a tight loop %.1f us a hold (%.0f%%)\n",
                    paid * 1e6, 3 * paid * all.pages, all.seconds, 100.0 * 3 * paid * all.pages / all.seconds,
                    hold * 1e6, 100.0 * 3 * hold * all.pages / all.seconds);
    }
    e.freeHandle(options, 0);
    return 0;
}
