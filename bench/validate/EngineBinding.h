#pragma once
// What the validation benchmarks share: the engine bound as the editor binds it (or, built natively
// with ZEL_NATIVE_BENCH, linked in behind the native platform layer), the installation's registry
// value it looks for, and the process's working set.
#include <windows.h>
#ifndef ZEL_NATIVE_BENCH
#include <psapi.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include "engine/OptionBits.h"
#include "engine/include/ZelValidator.h"
#ifdef ZEL_NATIVE_BENCH
#include "engine/EngineContext.h"
#include "engine/EngineLifetime.h"
#include "engine/EngineMessageBox.h"
#endif

namespace zel::bench {

// The job flags of the program's validation of a file: the input names a file, the output goes
// beside it as its name and ".val", with no completion box or question and no viewer.
constexpr int32_t kFileValidationFlags = static_cast<int32_t>(
    bits::job::InputIsFile | bits::job::NoCompletionQuestion | bits::job::NoCompletionQuestion2 |
    bits::job::NeverViewSet | bits::job::NeverView | bits::job::ValChoiceSet | bits::job::ValChoice);

struct Engine {
    HMODULE module = nullptr;
    decltype(&ZELGetNewHandle) getNewHandle = nullptr;
    decltype(&ZELFreeHandle) freeHandle = nullptr;
    decltype(&ZELSetInteger) setInteger = nullptr;
    decltype(&ZELSetString) setString = nullptr;
    decltype(&ZELSetFlag) setFlag = nullptr;
    decltype(&ZELRunJob) runJob = nullptr;
    decltype(&ZELGetIntegerEZ) getIntegerEZ = nullptr;
    decltype(&ZELHTMLConfiguration) htmlConfiguration = nullptr;
    decltype(&ZELGetString2) getString2 = nullptr;
    decltype(&ZELGetFlag) getFlag = nullptr;
    decltype(&ZELGetInteger2EZ) getInteger2EZ = nullptr;
    decltype(&ZELGetFlag) getResultFlag = nullptr;

#ifdef ZEL_NATIVE_BENCH
    // The engine is linked in: started as the library's load would start it, its boxes answered
    // at once (there is no registry here to find the installation in).
    bool load() {
        setEngineMessageBox(
            [](HWND, const char*, const char*, UINT style) { return defaultBoxAnswer(style); });
        setStartProgram([](const char*, int) { return true; });
        engineLoad(nullptr);
        reportDeferredFault();
        getNewHandle = ZELGetNewHandle;
        freeHandle = ZELFreeHandle;
        setInteger = ZELSetInteger;
        setString = ZELSetString;
        setFlag = ZELSetFlag;
        runJob = ZELRunJob;
        getIntegerEZ = ZELGetIntegerEZ;
        htmlConfiguration = ZELHTMLConfiguration;
        getString2 = ZELGetString2;
        getFlag = ZELGetFlag;
        getInteger2EZ = ZELGetInteger2EZ;
        getResultFlag = ZELGetFlag;
        return true;
    }
#else
    template <typename Fn> bool bind(Fn& fn, const char* name) {
        fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
        return fn != nullptr;
    }
    bool load() {
        module = LoadLibraryA("zelvalidatorliteV30.dll");
        return module && bind(getNewHandle, "ZELGetNewHandle") && bind(freeHandle, "ZELFreeHandle") &&
               bind(setInteger, "ZELSetInteger") && bind(setString, "ZELSetString") &&
               bind(setFlag, "ZELSetFlag") && bind(runJob, "ZELRunJob") &&
               bind(getIntegerEZ, "ZELGetIntegerEZ") && bind(htmlConfiguration, "ZELHTMLConfiguration") &&
               bind(getString2, "ZELGetString2") && bind(getFlag, "ZELGetFlag") &&
               bind(getInteger2EZ, "ZELGetInteger2EZ") && bind(getResultFlag, "ZELGetFlag");
    }
#endif
};

#ifdef ZEL_NATIVE_BENCH
constexpr char kPathSeparator = '/';

// The process's resident memory (field "VmRSS:") or its peak ("VmHWM:"), in bytes.
inline size_t residentMemory(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0)
            return std::strtoull(line.c_str() + n, nullptr, 10) * 1024;
    return 0;
}

inline size_t peakWorkingSet() {
    return residentMemory("VmHWM:");
}

inline size_t workingSet() {
    return residentMemory("VmRSS:");
}
#else
constexpr char kPathSeparator = '\\';

inline size_t peakWorkingSet() {
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof c;
    GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
    return c.PeakWorkingSetSize;
}

inline size_t workingSet() {
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof c;
    GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
    return c.WorkingSetSize;
}
#endif

// Reads every result a caller that shows the report reads, as the editor does after a run: each
// line of both result stores (store 1, the report: header, messages, listings, statistics; store 2,
// what the options put apart, such as the structure listing), each message's text and group
// text, and each row's name of the tag counts. Strings the engine makes when first read stay with
// the results until they are freed, so this is what showing the report costs. partRead, when
// given, is called after each of those four parts with its name. False, after saying which, when
// one of them could not be read.
inline bool readEveryResult(Engine& e, int32_t results, void (*partRead)(const char*, void*) = nullptr,
                            void* context = nullptr) {
    auto done = [&](const char* part) {
        if (partRead)
            partRead(part, context);
    };
    for (const auto& [count, line] : {std::pair{ZELID_RESULT_LINES1, ZELID_RESULT_LINE1},
                                      std::pair{ZELID_RESULT_LINES2, ZELID_RESULT_LINE2}}) {
        const int32_t n = e.getIntegerEZ(results, count);
        for (int32_t i = 0; i < n; ++i)
            if (!e.getString2(results, line, i)) {
                std::fprintf(stderr, "line %d of result store %d could not be read\n", i, count);
                return false;
            }
        done(count == ZELID_RESULT_LINES1 ? "store 1" : "store 2");
    }
    const int32_t messages = e.getIntegerEZ(results, ZELID_RESULT_RECORDS);
    for (int32_t i = 1; i <= messages; ++i) {
        if (!e.getString2(results, ZELID_RESULT_MSGTEXT, i)) {
            std::fprintf(stderr, "the text of message %d could not be read\n", i);
            return false;
        }
        e.getString2(results, ZELID_RESULT_MSGTEXT2, i); // none where the message is in no group
    }
    done("messages");
    const int32_t rows = e.getIntegerEZ(results, ZELID_RESULT_TAGCOUNTROWS);
    for (int32_t i = 1; i <= rows; ++i)
        if (!e.getString2(results, ZELID_RESULTTAGCOUNTTAGNAME, i)) {
            std::fprintf(stderr, "the name of tag count row %d could not be read\n", i);
            return false;
        }
    done("tag counts");
    return true;
}

inline void registerInstallFolder() {
    // The engine finds its folder through the installation's registry value; without it, it
    // would stop on a box. The benchmark's Wine prefix is its own.
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    if (char* slash = std::strrchr(exe, '\\'))
        *slash = 0;
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Nortavia\\ZEL Orvalent Lite v2", 0, nullptr, 0,
                        KEY_WRITE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(key, "InstallDirV30", 0, REG_SZ, reinterpret_cast<const BYTE*>(exe),
                       static_cast<DWORD>(std::strlen(exe) + 1));
        RegCloseKey(key);
    }
}

// Loads the engine as an installation finds it and makes an options handle with the configuration
// and the default options; the handle, or -1 after saying why.
inline int32_t startEngine(Engine& e, const char* configuration) {
    registerInstallFolder();
    if (!e.load()) {
        std::fprintf(stderr, "cannot load zelvalidatorliteV30.dll\n");
        return -1;
    }
    const int32_t options = e.getNewHandle(ZEL_HANDLE_OPTIONS);
    e.setString(options, ZELID_OPT_CONFIGFILE, configuration);
    if (e.htmlConfiguration(nullptr, options, ZEL_CFG_LOADDEFAULT | ZEL_CFG_SILENT) < 0) {
        std::fprintf(stderr, "cannot load the configuration %s\n", configuration);
        return -1;
    }
    return options;
}

} // namespace zel::bench
