#pragma once
// Whole files as byte strings, and the seed files of a folder: what every fuzzer reads and keeps.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The replay of kept cases: Check (case file name to failure, empty when fine) runs on every file
// named from argv[First] on; each result and the count of failures are printed. The exit code: 1
// when any case fails.
template <typename Check> int replayKeptCases(int argc, char** argv, int first, Check&& check) {
    int failed = 0;
    for (int i = first; i < argc; ++i) {
        const std::string failure = check(std::string(argv[i]));
        std::printf("%s: %s\n", argv[i], failure.empty() ? "fine" : failure.c_str());
        failed += !failure.empty();
    }
    std::printf("%d of %d kept cases fail\n", failed, argc - first);
    return failed ? 1 : 0;
}

// How every fuzzer is started: "<program> [<seed folder>] <case folder> [seconds] [random seed]"
// for a run, or one of its modes ("--replay", ...) followed by the kept case files from argv[2].
// Wrong arguments print the usage; the program then returns usageError.
struct FuzzArguments {
    std::string mode; // empty for a run
    std::string seedFolder;
    std::string caseFolder;
    double seconds = 60;
    uint32_t seed = 1;
    int usageError = 0; // 2 when the arguments were wrong

    FuzzArguments(int argc, char** argv, const char* program, bool withSeedFolder, double defaultSeconds,
                  std::initializer_list<const char*> modes = {"--replay"})
        : seconds(defaultSeconds) {
        if (argc >= 2)
            for (const char* m : modes)
                if (std::string(argv[1]) == m) {
                    mode = m;
                    return;
                }
        const int folders = withSeedFolder ? 2 : 1;
        if (argc < 1 + folders) {
            std::fprintf(stderr, "usage: %s %s<case folder> [seconds] [seed]\n", program,
                         withSeedFolder ? "<seed folder> " : "");
            usageError = 2;
            return;
        }
        if (withSeedFolder)
            seedFolder = argv[1];
        caseFolder = argv[folders];
        if (argc > folders + 1)
            seconds = std::atof(argv[folders + 1]);
        if (argc > folders + 2)
            seed = static_cast<uint32_t>(std::strtoul(argv[folders + 2], nullptr, 10));
    }
    // The run's end by the clock.
    std::chrono::steady_clock::time_point end() const {
        return std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(seconds));
    }
};

// The seeds are checked before any mutation: a seed that fails is a fault found without the
// fuzzer, or an oracle that is wrong, and the run would only find it again. Check (seed index to
// failure, empty when fine) runs on each; Name gives a seed's name for the report. True when all pass.
template <typename Check, typename Name> bool seedsPass(size_t count, Check&& check, Name&& name) {
    bool pass = true;
    for (size_t i = 0; i < count; ++i)
        if (const std::string failure = check(i); !failure.empty()) {
            std::printf("seed %s fails: %s\n", std::string(name(i)).c_str(), failure.c_str());
            pass = false;
        }
    return pass;
}
template <typename Check> bool seedsPass(size_t count, Check&& check) {
    return seedsPass(count, check, [](size_t i) { return std::to_string(i); });
}

struct SeedFile {
    std::string name;
    std::string bytes;
};

// The files directly in Folder, in name order, so that a seed's number names the same file in every
// run and a run given the same random seed repeats itself.
inline std::vector<SeedFile> seedFilesIn(const std::string& folder) {
    std::vector<SeedFile> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error))
            files.push_back({entry.path().filename().string(), readFile(entry.path().string())});
    std::sort(files.begin(), files.end(),
              [](const SeedFile& a, const SeedFile& b) { return a.name < b.name; });
    return files;
}

#ifdef _WIN32
#include <windows.h>

// The case under test, written into the case folder as crash.bin when the fuzzer crashes (a crash
// ends the program before it can cut the case down).
struct CrashCase {
    std::string folder;
    std::string current;
};
inline CrashCase& crashCase() {
    static CrashCase c;
    return c;
}
inline LONG WINAPI keepCrashCase(EXCEPTION_POINTERS*) {
    writeFile(crashCase().folder + "\\crash.bin", crashCase().current);
    std::fprintf(stderr, "crash: case written to %s\\crash.bin\n", crashCase().folder.c_str());
    return EXCEPTION_EXECUTE_HANDLER;
}
inline void keepCaseOnCrash(const std::string& folder) {
    crashCase().folder = folder;
    SetUnhandledExceptionFilter(keepCrashCase);
}
#endif
