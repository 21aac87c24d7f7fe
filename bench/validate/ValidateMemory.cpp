// Memory of one validation in file mode, as a program that loads the engine pays it: the job names
// the document's path and the engine reads the file itself. Prints the peak working set above the
// working set just before the run, against the document's size. One document per process, since
// the peak is the process's.
//
//   validate_memory <configuration file> <document> [error and warning limit] [output] [read]
//
// A limit of "-" keeps the options' own (a run stops early at them). "output": the job is the
// program's validation of a file: it also writes its output file beside the document (its name
// and ".val", over an earlier one) and asks nothing. "read": every line of both result stores is
// read after the run, as the editor reads them, and the peak counts what that keeps.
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

#include "bench/validate/EngineBinding.h"
#include "engine/include/ZelValidator.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: validate_memory <configuration file> <document> [limit|-] [output] [read]\n");
        return 2;
    }
    bool output = false, read = false;
    for (int i = 4; i < argc; ++i) {
        output = output || std::strcmp(argv[i], "output") == 0;
        read = read || std::strcmp(argv[i], "read") == 0;
    }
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
    if (read)
        for (const auto& [count, line] : {std::pair{ZELID_RESULT_LINES1, ZELID_RESULT_LINE1},
                                          std::pair{ZELID_RESULT_LINES2, ZELID_RESULT_LINE2}}) {
            const int32_t n = e.getIntegerEZ(results, count);
            for (int32_t i = 0; i < n; ++i)
                if (!e.getString2(results, line, i)) {
                    std::fprintf(stderr, "line %d of %d could not be read\n", i, count);
                    return 1;
                }
        }
    const size_t peak = zel::bench::peakWorkingSet();
    const double mb = 1024.0 * 1024.0;
    const double above = peak > before ? static_cast<double>(peak - before) : 0.0;
    std::printf("%.2f MB document: peak working set %.1f MB above %.1f MB before the run, %.2f times the "
                "document; %.2f s, errors %d, warnings %d\n",
                static_cast<double>(size) / mb, above / mb, static_cast<double>(before) / mb,
                above / static_cast<double>(size), seconds, e.getIntegerEZ(results, ZELID_RESULT_ERRORS),
                e.getIntegerEZ(results, ZELID_RESULT_WARNINGS));
    e.freeHandle(results, 0);
    e.freeHandle(job, 0);
    e.freeHandle(options, 0);
    return 0;
}
