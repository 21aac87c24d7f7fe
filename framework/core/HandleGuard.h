#pragma once
// A platform handle closed when the guard goes. Empty is INVALID_HANDLE_VALUE, what CreateFile
// answers on failure; a null handle counts as empty too.

#include "framework/core/Win.h"

class THandleGuard {
public:
    explicit THandleGuard(HANDLE Handle = INVALID_HANDLE_VALUE) : FHandle(Handle) {}
    THandleGuard(const THandleGuard&) = delete;
    THandleGuard& operator=(const THandleGuard&) = delete;
    ~THandleGuard() { Close(); }

    HANDLE Get() const { return FHandle; }
    bool Valid() const { return FHandle != INVALID_HANDLE_VALUE && FHandle != nullptr; }
    // Takes another handle, closing the one held.
    void Reset(HANDLE Handle) {
        Close();
        FHandle = Handle;
    }
    // Closes the handle now; the guard is then empty.
    void Close() {
        if (Valid())
            CloseHandle(FHandle);
        FHandle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE FHandle;
};
