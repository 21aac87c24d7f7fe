// Memory of one validation in file mode, as a program that loads the engine pays it: the job names
// the document's path and the engine reads the file itself. Prints the peak working set above the
// working set just before the run, against the document's size, twice: when the run ends, and
// after every result has been read as a caller that shows the report reads it (every line of both
// result stores, every message's texts, the tag counts' names; bench/validate/EngineBinding.h),
// for what the engine makes when first read stays with the results until they are freed. One
// document per process, since the peak is the process's.
//
//   validate_memory <configuration file> <document> [error and warning limit] [output]
//
// A limit of "-" keeps the options' own (a run stops early at them). "output": the job is the
// program's validation of a file: it also writes its output file beside the document (its name
// and ".val", over an earlier one) and asks nothing.
//
// The working set is what the machine pays for the pages the process touches. Under Wine the
// platform answers it from the Linux process's resident memory (VmRSS and VmHWM), so it counts the
// emulator's own pages as well; built natively (ZEL_NATIVE_BENCH) the program reads those fields
// itself.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/validate/EngineBinding.h"
#include "engine/include/ZelValidator.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: validate_memory <configuration file> <document> [limit|-] [output]\n");
        return 2;
    }
    bool output = false;
    for (int i = 4; i < argc; ++i)
        output = output || std::strcmp(argv[i], "output") == 0;
    zel::bench::Engine e;
    const int32_t options = zel::bench::startEngine(e, argv[1]);
    if (options < 0)
        return 1;
    if (argc > 3 && std::strcmp(argv[3], "-") != 0) {
        const int32_t limit = std::atoi(argv[3]);
        e.setInteger(options, ZELID_OPT_MAXIMUMERRORS, limit);
        e.setInteger(options, ZELID_OPT_MAXIMUMWARNINGS, limit);
    }
    long size = 0;
    if (FILE* f = std::fopen(argv[2], "rb")) {
        if (std::fseek(f, 0, SEEK_END) == 0)
            size = std::ftell(f);
        std::fclose(f);
    }
    if (size <= 0) {
        std::fprintf(stderr, "cannot read the size of %s\n", argv[2]);
        return 1;
    }

    const int32_t job = e.getNewHandle(ZEL_HANDLE_JOB);
    e.setInteger(job, ZELID_JOB_TYPE, ZEL_JOBTYPE_VALIDATE);
    e.setFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_SHOWPROGRESS | ZEL_JOB_HIDEPROGRESSAFTER, 0);
    e.setString(job, ZELID_JOB_INPUT, argv[2]);
    e.setInteger(job, ZELID_JOB_INPUTMODE, 1);
    if (output)
        e.setFlag(job, ZELID_JOB_FLAGS, zel::bench::kFileValidationFlags, 1);

    const size_t before = zel::bench::workingSet();
    const auto start = std::chrono::steady_clock::now();
    const int32_t results = e.runJob(nullptr, options, job, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (results < 0) {
        std::fprintf(stderr, "the run failed with %d\n", results);
        return 1;
    }
    const size_t peak = zel::bench::peakWorkingSet();
    // What each part of the reading adds to the working set (not to the peak, which the run's own
    // passing memory may hold above it).
    struct Parts {
        size_t last;
        std::string text;
    } parts{zel::bench::workingSet(), {}};
    const auto reading = std::chrono::steady_clock::now();
    if (!zel::bench::readEveryResult(
            e, results,
            [](const char* part, void* context) {
                auto& p = *static_cast<Parts*>(context);
                const size_t now = zel::bench::workingSet();
                char line[96];
                std::snprintf(line, sizeof line, "%s%s %.1f MB", p.text.empty() ? "" : ", ", part,
                              (now > p.last ? static_cast<double>(now - p.last) : 0.0) / (1024.0 * 1024.0));
                p.text += line;
                p.last = now;
            },
            &parts))
        return 1;
    const double readSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - reading).count();
    const size_t peakRead = zel::bench::peakWorkingSet();
    const double mb = 1024.0 * 1024.0;
    auto above = [&](size_t p) { return p > before ? static_cast<double>(p - before) : 0.0; };
    std::printf("%.2f MB document: peak working set %.1f MB above %.1f MB before the run, %.2f times the "
                "document; with every result read %.1f MB, %.2f times (the reading added %s); %.2f s, "
                "reading %.2f s, errors %d, warnings %d\n",
                static_cast<double>(size) / mb, above(peak) / mb, static_cast<double>(before) / mb,
                above(peak) / static_cast<double>(size), above(peakRead) / mb,
                above(peakRead) / static_cast<double>(size), parts.text.c_str(), seconds, readSeconds,
                e.getIntegerEZ(results, ZELID_RESULT_ERRORS), e.getIntegerEZ(results, ZELID_RESULT_WARNINGS));
    e.freeHandle(results, 0);
    e.freeHandle(job, 0);
    e.freeHandle(options, 0);
    return 0;
}
