#pragma once
// What the sources of SaveFiles share among themselves; no one else includes it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/SaveFiles.h"
#include "framework/core/Win.h"

namespace SaveFiles {

// The seam a test installed with SetSaveSeam, or nullptr (never the stop a program's environment
// asks for: that one counts no bytes and refuses nothing).
TSaveSeam* TestSeam();

// Tells the test's seam of a file call about to be made; the platform's last error is the call's.
void AtCall(TFileCall Call, const std::string& Name);
void AtCall(TFileCall Call, HANDLE H);
// A call that would change a file, refused as a test's disk refuses it (TSaveSeam::RefusesChanges),
// with the error set as the platform sets it.
bool Refused();
// The name as the platform's wide calls take it, in its long form past the code-page calls' limit.
std::wstring WideName(const std::string& Name);
// Opens an existing file, waiting a second for a program that holds it for a moment.
HANDLE OpenExisting(const std::string& Name, DWORD Access, DWORD Share);

// Momentary holders: an indexer, a virus checker, a viewer reading the file, and one that still
// holds a file removed under it (its name pending deletion, refused as access denied, until it
// lets go).
inline bool Momentary(DWORD Error) {
    return Error == ERROR_SHARING_VIOLATION || Error == ERROR_ACCESS_DENIED || Error == ERROR_LOCK_VIOLATION;
}

// Runs Call on the file Name until it succeeds, or for a second while it fails for a momentary
// holder. Access denied is waited for only where it may pass: where the disk is read-only or the
// folder of Name refuses every change (DiskIsReadOnly), the refusal lasts, and the first one fails
// at once, so that each refused call there costs no second of the user's.
template <class F> bool Retrying(const std::string& Name, F Call) {
    for (int Try = 0;; ++Try) {
        if (Call())
            return true;
        const DWORD Error = GetLastError();
        if (Try == 20 || !Momentary(Error))
            return false;
        if (Try == 0 && Error == ERROR_ACCESS_DENIED && !Name.empty() && DiskIsReadOnly(Name, Error)) {
            SetLastError(Error);
            return false;
        }
        Sleep(50);
        SetLastError(Error);
    }
}

// The checksum of a text's mark, and a number as the record writes it (16 hex digits).
uint64_t Checksum(const char* Data, size_t Size);
std::string Hex(uint64_t V);
// An identity as the record writes it.
std::string IdText(const TFileId& Id);

// What the look for a cut save's leftovers (SaveRecovery.cpp) and their settling (SaveSettling.cpp)
// share.
// The record's side file of the suffix, where it stands (TSaveLeftovers::Sides).
std::string SideOf(const TSaveLeftovers& Left, const char* Suffix);
bool Listed(const std::vector<std::string>& Files, const std::string& Name);
// Whether the record names every file its save made (a file under a side name it names not is
// then someone's own, whatever it holds).
bool NamesItsFiles(const TSaveRecord& R);
// Whether the file held through H holds the bytes of a record, or of one cut short as it was made.
bool RecordShapedFile(HANDLE H);

} // namespace SaveFiles
