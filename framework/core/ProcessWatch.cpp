#include "framework/core/ProcessWatch.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

struct TWatch {
    HANDLE Process;
    DWORD Started;
    DWORD Limit;
    std::function<void(DWORD)> OnFailed;
};

class TWatches {
public:
    ~TWatches() {
        if (FTimer)
            KillTimer(nullptr, FTimer);
        for (TWatch& W : FList)
            CloseHandle(W.Process);
    }
    void Add(TWatch W) {
        FList.push_back(std::move(W));
        if (!FTimer)
            FTimer = SetTimer(nullptr, 0, 100, Tick);
    }
    static TWatches& Instance() {
        static TWatches Watches;
        return Watches;
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        // Nothing may leave through the platform's call.
        try {
            Instance().Check();
        } catch (...) {
        }
    }

    void Check() {
        // Taken out of the list first: a callback's box runs a message loop that ticks again.
        std::vector<std::pair<std::function<void(DWORD)>, DWORD>> Failed;
        for (size_t I = 0; I < FList.size();) {
            TWatch& W = FList[I];
            DWORD Code = 0;
            const bool Ended = WaitForSingleObject(W.Process, 0) == WAIT_OBJECT_0;
            if (!Ended && GetTickCount() - W.Started < W.Limit) {
                ++I;
                continue;
            }
            if (Ended && GetExitCodeProcess(W.Process, &Code) && Code != 0 && W.OnFailed)
                Failed.emplace_back(std::move(W.OnFailed), Code);
            CloseHandle(W.Process);
            FList.erase(FList.begin() + static_cast<std::ptrdiff_t>(I));
        }
        if (FList.empty() && FTimer) {
            KillTimer(nullptr, FTimer);
            FTimer = 0;
        }
        for (auto& [OnFailed, Code] : Failed)
            OnFailed(Code);
    }

    std::vector<TWatch> FList;
    UINT_PTR FTimer = 0;
};

} // namespace

void WatchProcessFailure(HANDLE Process, DWORD Milliseconds, std::function<void(DWORD Code)> OnFailed) {
    if (!Process)
        return;
    TWatches::Instance().Add({Process, GetTickCount(), Milliseconds, std::move(OnFailed)});
}
