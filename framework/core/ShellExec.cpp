#include "framework/core/ShellExec.h"

#include <shellapi.h>

#include <utility>

#include "framework/core/ProcessWatch.h"

namespace {
TShellExecuteFunc& Current() {
    static TShellExecuteFunc Func;
    return Func;
}
} // namespace

TShellExecuteFunc SetShellExecuteFunc(TShellExecuteFunc Func) {
    TShellExecuteFunc Old = std::move(Current());
    Current() = std::move(Func);
    return Old;
}

bool ShellExecuteSeam(const std::string& Verb, const std::string& File, const std::string& Parameters,
                      const std::string& Directory, int ShowCmd) {
    if (Current())
        return Current()(Verb, File, Parameters, Directory, ShowCmd);
    HINSTANCE R = ShellExecuteA(nullptr, Verb.empty() ? nullptr : Verb.c_str(), File.c_str(),
                                Parameters.empty() ? nullptr : Parameters.c_str(),
                                Directory.empty() ? nullptr : Directory.c_str(), ShowCmd);
    return reinterpret_cast<intptr_t>(R) > 32;
}

bool ShellOpenDocument(const std::string& File, std::function<void()> OnGaveUp) {
    if (Current())
        return Current()("open", File, "", "", SW_SHOWNORMAL);
    SHELLEXECUTEINFOA Info{};
    Info.cbSize = sizeof Info;
    Info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    Info.lpVerb = "open";
    Info.lpFile = File.c_str();
    Info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&Info))
        return false;
    WatchProcessFailure(Info.hProcess, ViewerWatchMilliseconds, [Done = std::move(OnGaveUp)](DWORD) {
        if (Done)
            Done();
    });
    return true;
}
