#include "controls/foundation/ResourceWriter.h"

#include <algorithm>
#include <cstring>

#include "controls/foundation/FoundationErrors.h"
#include "controls/foundation/HSResStrings.h"
#include "framework/core/CodePage.h"
#include "framework/core/SysUtils.h"

namespace {

constexpr char kOpenForWriting[] = "Can't open file for writing";
constexpr char kResourcesNotLast[] = "The resources are not at the end of the file";
constexpr uint32_t kSubdirectory = 0x80000000u;

// The step's text and the platform's error code of the moment it failed.
[[noreturn]] void Fail(const std::string& Step, DWORD Code) {
    throw EHSError(Format("%s\r\nError code : %d", Step.c_str(), static_cast<int>(Code)));
}
[[noreturn]] void FailNow(const char* Step) {
    const DWORD Code = GetLastError();
    Fail(Step, Code);
}
[[noreturn]] void FailNow(const TResStringRec& Step) {
    const DWORD Code = GetLastError();
    Fail(LoadResString(Step), Code);
}
// The headers or the resource tree say something the file does not hold.
[[noreturn]] void FailFormat() {
    Fail(LoadResString(SErrEXE), ERROR_BAD_EXE_FORMAT);
}

uint64_t AlignUp(uint64_t Value, uint32_t Alignment) {
    return Alignment ? (Value + Alignment - 1) / Alignment * Alignment : Value;
}

bool PowerOfTwo(uint32_t V) {
    return V && !(V & (V - 1));
}

} // namespace

TResourceWriter::TResourceWriter(const std::string& FileName) {
    FFile = CreateFileA(FileName.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (FFile == INVALID_HANDLE_VALUE)
        FailNow(kOpenForWriting);
    try {
        LARGE_INTEGER Size{};
        if (!GetFileSizeEx(FFile, &Size))
            FailNow(kOpenForWriting);
        if (Size.QuadPart < 0x40 || Size.QuadPart >= 0x7FFFFFFF)
            FailFormat();
        FFileSize = static_cast<uint64_t>(Size.QuadPart);
        Map(FFileSize);

        if (std::memcmp(FView, "MZ", 2) != 0)
            FailFormat();
        const uint64_t Pe = U32(0x3C);
        if (U32(Pe) != IMAGE_NT_SIGNATURE)
            FailFormat();
        const uint16_t Sections = U16(Pe + 6);
        FOptional = Pe + 24;
        const uint64_t SectionTable = FOptional + U16(Pe + 20);
        const uint16_t Magic = U16(FOptional);
        if (Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC && Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
            FailFormat();
        const uint64_t Directories = FOptional + (Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC ? 112 : 96);
        if (U32(Directories - 4) <= IMAGE_DIRECTORY_ENTRY_RESOURCE ||
            Directories + (IMAGE_DIRECTORY_ENTRY_RESOURCE + 1) * 8 > SectionTable)
            FailFormat();
        FResourceDirectory = Directories + IMAGE_DIRECTORY_ENTRY_RESOURCE * 8;
        FSectionAlignment = U32(FOptional + 32);
        FFileAlignment = U32(FOptional + 36);
        if (!PowerOfTwo(FSectionAlignment) || !PowerOfTwo(FFileAlignment))
            FailFormat();
        if (SectionTable + uint64_t(Sections) * 40 > FFileSize)
            FailFormat();

        for (uint16_t I = 0; I < Sections && !FSection; ++I)
            if (std::memcmp(FView + SectionTable + I * 40u, ".rsrc\0\0\0", 8) == 0)
                FSection = SectionTable + I * 40u;
        if (!FSection)
            Fail(LoadResString(SErrNoResources), ERROR_RESOURCE_DATA_NOT_FOUND);
        FVirtualAddress = U32(FSection + 12);
        FRawSize = U32(FSection + 16);
        FRawStart = U32(FSection + 20);
        // Only the last part of the file can grow: the section's data must end the file, and
        // every other section lie before it, in the file and in memory.
        bool Last = FRawSize > 0 && uint64_t(FRawStart) + FRawSize == FFileSize &&
                    U32(FResourceDirectory) == FVirtualAddress;
        for (uint16_t I = 0; I < Sections && Last; ++I) {
            const uint64_t S = SectionTable + I * 40u;
            if (S == FSection)
                continue;
            const uint32_t Virtual = U32(S + 8), Va = U32(S + 12), Raw = U32(S + 16), Ptr = U32(S + 20);
            Last = (Raw == 0 || uint64_t(Ptr) + Raw <= FRawStart) &&
                   uint64_t(Va) + std::max(Virtual, Raw) <= FVirtualAddress;
        }
        if (!Last)
            Fail(kResourcesNotLast, ERROR_BAD_EXE_FORMAT);
    } catch (...) {
        Unmap();
        CloseHandle(FFile);
        FFile = INVALID_HANDLE_VALUE;
        throw;
    }
}

TResourceWriter::~TResourceWriter() {
    Unmap();
    if (FFile != INVALID_HANDLE_VALUE)
        CloseHandle(FFile);
}

void TResourceWriter::Map(uint64_t Size) {
    FMapping = CreateFileMappingA(FFile, nullptr, PAGE_READWRITE, static_cast<DWORD>(Size >> 32),
                                  static_cast<DWORD>(Size), nullptr);
    if (!FMapping)
        FailNow(SErrMap);
    FView = static_cast<uint8_t*>(MapViewOfFile(FMapping, FILE_MAP_WRITE, 0, 0, 0));
    if (!FView)
        FailNow(SErrMapView);
}

void TResourceWriter::Unmap() {
    if (FView) {
        FlushViewOfFile(FView, 0);
        UnmapViewOfFile(FView);
        FView = nullptr;
    }
    if (FMapping) {
        CloseHandle(FMapping);
        FMapping = nullptr;
    }
}

template <class T> T TResourceWriter::Read(uint64_t At) const {
    if (At > FFileSize || FFileSize - At < sizeof(T))
        FailFormat();
    T V;
    std::memcpy(&V, FView + At, sizeof(T));
    return V;
}

uint16_t TResourceWriter::U16(uint64_t At) const {
    return Read<uint16_t>(At);
}

uint32_t TResourceWriter::U32(uint64_t At) const {
    return Read<uint32_t>(At);
}

void TResourceWriter::Put32(uint64_t At, uint32_t Value) {
    U32(At);
    std::memcpy(FView + At, &Value, 4);
}

std::string TResourceWriter::EntryName(uint32_t NameField) const {
    if (!(NameField & kSubdirectory))
        return "#" + std::to_string(NameField & 0xFFFF);
    const uint32_t At = NameField & ~kSubdirectory;
    if (uint64_t(At) + 2 > FRawSize)
        FailFormat();
    const uint16_t Length = U16(FRawStart + uint64_t(At));
    if (uint64_t(At) + 2 + uint64_t(Length) * 2 > FRawSize)
        FailFormat();
    std::wstring Wide(Length, L'\0');
    for (uint16_t C = 0; C < Length; ++C)
        Wide[C] = static_cast<wchar_t>(U16(FRawStart + uint64_t(At) + 2 + 2u * C));
    return WideToCodePage(ProgramCodePage, Wide);
}

uint64_t TResourceWriter::FindEntry(uint32_t Directory, const std::string& Wanted) const {
    if (uint64_t(Directory) + 16 > FRawSize)
        FailFormat();
    const uint64_t At = FRawStart + uint64_t(Directory);
    const uint32_t Count = uint32_t(U16(At + 12)) + U16(At + 14);
    if (uint64_t(Directory) + 16 + uint64_t(Count) * 8 > FRawSize)
        FailFormat();
    // Named entries come first, then the numbered ones, in the order they are stored.
    for (uint32_t E = 0; E < Count; ++E) {
        const uint64_t Entry = At + 16 + uint64_t(E) * 8;
        if (Wanted.empty() || EntryName(U32(Entry)) == Wanted)
            return Entry;
    }
    return 0;
}

void TResourceWriter::ReplaceResource(const std::string& Type, const std::string& Name, const void* Data,
                                      uint32_t Size, int32_t Language) {
    // A resource of no bytes is one the platform's loader does not give back.
    if (!Data || Size == 0)
        throw EHSError(LoadResString(SErrUpdateRes));
    uint64_t DataEntry = 0;
    const uint64_t Root = FRawStart;
    const uint32_t Types = uint32_t(U16(Root + 12)) + U16(Root + 14);
    if (16 + uint64_t(Types) * 8 > FRawSize)
        FailFormat();
    for (uint32_t T = 0; T < Types && !DataEntry; ++T) {
        const uint64_t TypeEntry = Root + 16 + uint64_t(T) * 8;
        if (!Type.empty() && EntryName(U32(TypeEntry)) != Type)
            continue;
        const uint32_t Names = U32(TypeEntry + 4);
        if (!(Names & kSubdirectory))
            FailFormat();
        const uint64_t Named = FindEntry(Names & ~kSubdirectory, Name);
        if (!Named)
            continue;
        const uint32_t Languages = U32(Named + 4);
        if (!(Languages & kSubdirectory))
            FailFormat();
        const uint64_t InLanguage = FindEntry(Languages & ~kSubdirectory,
                                              Language < 0 ? std::string() : "#" + std::to_string(Language));
        if (!InLanguage && Language >= 0)
            continue;
        if (!InLanguage || (U32(InLanguage + 4) & kSubdirectory))
            FailFormat();
        const uint32_t Offset = U32(InLanguage + 4);
        if (uint64_t(Offset) + 16 > FRawSize)
            FailFormat();
        DataEntry = FRawStart + uint64_t(Offset);
    }
    if (!DataEntry)
        throw EHSError(LoadResString(SErrResNotFound));

    // The section grows by whole pages, at least one more than the data needs.
    const uint64_t Growth = AlignUp((uint64_t(Size) / 4096 + 1) * 4096, FFileAlignment);
    const uint64_t OldEnd = FFileSize;
    const uint64_t RawSize = uint64_t(FRawSize) + Growth;
    const uint64_t VirtualSize = std::max<uint64_t>(U32(FSection + 8), RawSize);
    const uint64_t ImageEnd = AlignUp(uint64_t(FVirtualAddress) + VirtualSize, FSectionAlignment);
    if (OldEnd + Growth >= 0x7FFFFFFF || ImageEnd >= 0x7FFFFFFF)
        FailFormat();
    Unmap();
    FFileSize = OldEnd + Growth;
    Map(FFileSize);

    std::memcpy(FView + OldEnd, Data, Size);
    Put32(DataEntry, FVirtualAddress + FRawSize);
    Put32(DataEntry + 4, Size);
    Put32(FOptional + 8, U32(FOptional + 8) + static_cast<uint32_t>(Growth));
    Put32(FOptional + 56, std::max<uint32_t>(U32(FOptional + 56), static_cast<uint32_t>(ImageEnd)));
    Put32(FResourceDirectory + 4, U32(FResourceDirectory + 4) + static_cast<uint32_t>(Growth));
    Put32(FSection + 8, static_cast<uint32_t>(VirtualSize));
    Put32(FSection + 16, static_cast<uint32_t>(RawSize));
    FRawSize = static_cast<uint32_t>(RawSize);
    if (!FlushViewOfFile(FView, 0))
        FailNow(SErrUpdateRes);
}
