// The family's own resource writer on small program modules made here: one whose resources end
// the file takes new data for a resource it has, readable by the platform's loader afterwards with
// every other resource as it was; every other module, and every resource it lacks, is refused
// with the step that failed, and the file stays as it was.
#include "controls/foundation/ResourceWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "TestFolder.h"
#include "controls/foundation/FoundationErrors.h"
#include "controls/foundation/ModuleResources.h"
#include "controls/foundation/ResFileSystem.h"
#include "framework/core/CodePage.h"

namespace {

struct TResource {
    std::string Name; // empty: numbered
    uint16_t Id = 0;
    std::string Bytes;
};

constexpr uint32_t kFileAlign = 0x200, kSectionAlign = 0x1000;

uint32_t Align(uint32_t V, uint32_t A) {
    return (V + A - 1) / A * A;
}

template <class T> void Put(std::string& B, size_t At, const T& V) {
    if (B.size() < At + sizeof V)
        B.resize(At + sizeof V);
    std::memcpy(&B[At], &V, sizeof V);
}

// A resource tree of raw-data resources (type 10), named ones first in name order, each with one
// language; addresses as the section at Rva holds them.
std::string ResourceSection(const std::vector<TResource>& Resources, uint32_t Rva) {
    std::string S;
    const uint32_t N = static_cast<uint32_t>(Resources.size());
    const uint32_t NamesDir = 24, LangDirs = NamesDir + 16 + 8 * N, DataEntries = LangDirs + 24 * N;
    uint32_t Strings = DataEntries + 16 * N;
    IMAGE_RESOURCE_DIRECTORY Root{};
    Root.NumberOfIdEntries = 1;
    Put(S, 0, Root);
    Put(S, 16, uint32_t(10));
    Put(S, 20, uint32_t(0x80000000u | NamesDir));
    IMAGE_RESOURCE_DIRECTORY Names{};
    for (const TResource& R : Resources)
        ++(R.Name.empty() ? Names.NumberOfIdEntries : Names.NumberOfNamedEntries);
    Put(S, NamesDir, Names);
    uint32_t Data = Strings;
    for (const TResource& R : Resources)
        Data += R.Name.empty() ? 0 : 2 + 2 * static_cast<uint32_t>(R.Name.size());
    for (uint32_t I = 0; I < N; ++I) {
        const TResource& R = Resources[I];
        uint32_t NameField = R.Id;
        if (!R.Name.empty()) {
            NameField = 0x80000000u | Strings;
            Put(S, Strings, uint16_t(R.Name.size()));
            for (size_t C = 0; C < R.Name.size(); ++C)
                Put(S, Strings + 2 + 2 * C, uint16_t(static_cast<unsigned char>(R.Name[C])));
            Strings += 2 + 2 * static_cast<uint32_t>(R.Name.size());
        }
        Put(S, NamesDir + 16 + 8 * I, NameField);
        Put(S, NamesDir + 20 + 8 * I, uint32_t(0x80000000u | (LangDirs + 24 * I)));
        IMAGE_RESOURCE_DIRECTORY Lang{};
        Lang.NumberOfIdEntries = 1;
        Put(S, LangDirs + 24 * I, Lang);
        Put(S, LangDirs + 24 * I + 16, uint32_t(0x409));
        Put(S, LangDirs + 24 * I + 20, uint32_t(DataEntries + 16 * I));
        Data = Align(Data, 8);
        IMAGE_RESOURCE_DATA_ENTRY Entry{Rva + Data, static_cast<DWORD>(R.Bytes.size()), 0, 0};
        Put(S, DataEntries + 16 * I, Entry);
        if (S.size() < Data + R.Bytes.size())
            S.resize(Data + R.Bytes.size());
        std::memcpy(&S[Data], R.Bytes.data(), R.Bytes.size());
        Data += static_cast<uint32_t>(R.Bytes.size());
    }
    return S;
}

// A 64-bit program module without code: a data section, then the resources, and, when asked,
// one more section after them.
std::string Module(const std::vector<TResource>& Resources, bool SectionAfterResources = false) {
    struct TSection {
        const char* Name;
        std::string Bytes;
        DWORD Flags;
    };
    std::vector<TSection> Sections{
        {".data", "some data", IMAGE_SCN_CNT_INITIALIZED_DATA | IMAGE_SCN_MEM_READ},
        {".rsrc", "", IMAGE_SCN_CNT_INITIALIZED_DATA | IMAGE_SCN_MEM_READ}};
    if (SectionAfterResources)
        Sections.push_back({".extra", "after", IMAGE_SCN_CNT_INITIALIZED_DATA | IMAGE_SCN_MEM_READ});
    std::string B(kFileAlign, '\0');
    IMAGE_DOS_HEADER Dos{};
    Dos.e_magic = IMAGE_DOS_SIGNATURE;
    Dos.e_lfanew = sizeof Dos;
    Put(B, 0, Dos);
    IMAGE_NT_HEADERS64 Nt{};
    Nt.Signature = IMAGE_NT_SIGNATURE;
    Nt.FileHeader.Machine = IMAGE_FILE_MACHINE_AMD64;
    Nt.FileHeader.NumberOfSections = static_cast<WORD>(Sections.size());
    Nt.FileHeader.SizeOfOptionalHeader = sizeof Nt.OptionalHeader;
    Nt.FileHeader.Characteristics =
        IMAGE_FILE_EXECUTABLE_IMAGE | IMAGE_FILE_DLL | IMAGE_FILE_LARGE_ADDRESS_AWARE;
    IMAGE_OPTIONAL_HEADER64& O = Nt.OptionalHeader;
    O.Magic = IMAGE_NT_OPTIONAL_HDR64_MAGIC;
    O.ImageBase = 0x10000000;
    O.SectionAlignment = kSectionAlign;
    O.FileAlignment = kFileAlign;
    O.MajorOperatingSystemVersion = O.MajorSubsystemVersion = 6;
    O.SizeOfHeaders = kFileAlign;
    O.Subsystem = IMAGE_SUBSYSTEM_WINDOWS_GUI;
    O.SizeOfStackReserve = O.SizeOfHeapReserve = 0x100000;
    O.SizeOfStackCommit = O.SizeOfHeapCommit = 0x1000;
    O.NumberOfRvaAndSizes = IMAGE_NUMBEROF_DIRECTORY_ENTRIES;
    uint32_t Rva = kSectionAlign;
    const size_t Table = Dos.e_lfanew + sizeof Nt;
    for (size_t I = 0; I < Sections.size(); ++I) {
        TSection& S = Sections[I];
        if (std::string(S.Name) == ".rsrc") {
            S.Bytes = ResourceSection(Resources, Rva);
            O.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE] = {Rva, static_cast<DWORD>(S.Bytes.size())};
        }
        IMAGE_SECTION_HEADER H{};
        std::memcpy(H.Name, S.Name, std::strlen(S.Name));
        H.Misc.VirtualSize = static_cast<DWORD>(S.Bytes.size());
        H.VirtualAddress = Rva;
        H.SizeOfRawData = Align(static_cast<uint32_t>(S.Bytes.size()), kFileAlign);
        H.PointerToRawData = static_cast<DWORD>(B.size());
        H.Characteristics = S.Flags;
        Put(B, Table + I * sizeof H, H);
        B += S.Bytes;
        B.resize(H.PointerToRawData + H.SizeOfRawData, '\0');
        O.SizeOfInitializedData += H.SizeOfRawData;
        Rva += Align(H.Misc.VirtualSize, kSectionAlign);
    }
    O.SizeOfImage = Rva;
    Put(B, Dos.e_lfanew, Nt);
    return B;
}

// The resource as the platform's loader gives it, or "(none)". Name is text of the program's code
// page.
std::string Loaded(const std::string& File, const char* Name) {
    HMODULE M = LoadLibraryExA(File.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!M)
        return "(module not loaded)";
    uint32_t Size = 0;
    const std::wstring Wide = CodePageToWide(ProgramCodePage, Name);
    const void* Bytes = ResourceBytes(M, FindResourceW(M, Wide.c_str(), MAKEINTRESOURCEW(10)), Size);
    std::string R = Bytes ? std::string(static_cast<const char*>(Bytes), Size) : "(none)";
    FreeLibrary(M);
    return R;
}

const std::vector<TResource> kResources = {
    {"FIRST", 0, "first bytes"},
    {"SECOND", 0, "second bytes"},
    {"", 7, "numbered bytes"},
};

TEST(ResourceWriter, NewDataForAResourceIsWhatTheLoaderReadsAndTheOthersStay) {
    TTestFolder Folder;
    const std::string File = Folder / "module.dll";
    WriteWholeFile(File, Module(kResources));
    ASSERT_EQ(Loaded(File, "SECOND"), "second bytes") << "the loader reads the module made here";
    std::string Big(5000, '\0');
    for (size_t I = 0; I < Big.size(); ++I)
        Big[I] = static_cast<char>(I * 7);
    const size_t Before = ReadWholeFile(File).size();
    TResourceWriter(File).ReplaceResource("#10", "SECOND", Big.data(), static_cast<uint32_t>(Big.size()));
    // Whole pages, one more than the data needs.
    EXPECT_EQ(ReadWholeFile(File).size(), Before + 8192);
    EXPECT_TRUE(Loaded(File, "SECOND") == Big);
    EXPECT_EQ(Loaded(File, "FIRST"), "first bytes");
    EXPECT_EQ(Loaded(File, "#7"), "numbered bytes");
    // Again, on the grown module; a numbered resource, and one of any type.
    TResourceWriter(File).ReplaceResource("#10", "SECOND", "again", 5);
    TResourceWriter(File).ReplaceResource("", "#7", "seven", 5, 0x409);
    EXPECT_EQ(Loaded(File, "SECOND"), "again");
    EXPECT_EQ(Loaded(File, "#7"), "seven");
    EXPECT_EQ(Loaded(File, "FIRST"), "first bytes");
    // The grown module passes the checks the family's update makes of a module before and after
    // writing to it.
    EXPECT_TRUE(ResourceUpdate(File, "#10", "FIRST", 0, "through the update", 18));
    EXPECT_EQ(Loaded(File, "FIRST"), "through the update");
    EXPECT_EQ(Loaded(File, "SECOND"), "again");
}

// A resource's name is text of the program's code page, whatever the system's code page is.
TEST(ResourceWriter, NamesAreTextOfTheProgramsCodePage) {
    TTestFolder Folder;
    const std::string File = Folder / "module.dll";
    WriteWholeFile(File, Module({{"CAF\xC9", 0, "old bytes"}, {"FIRST", 0, "first bytes"}}));
    TResourceWriter(File).ReplaceResource("#10", "CAF\xC9", "new bytes", 9);
    EXPECT_EQ(Loaded(File, "CAF\xC9"), "new bytes");
    EXPECT_EQ(Loaded(File, "FIRST"), "first bytes");
}

TEST(ResourceWriter, AResourceTheModuleLacksIsRefusedAndNothingChanges) {
    TTestFolder Folder;
    const std::string File = Folder / "module.dll";
    WriteWholeFile(File, Module(kResources));
    const std::string Bytes = ReadWholeFile(File);
    struct Case {
        const char* Why;
        const char* Type;
        const char* Name;
        uint32_t Size;
        const char* Message;
        int32_t Language = -1;
    } Cases[] = {
        {"a name the module lacks", "#10", "THIRD", 3, "Resource not found"},
        {"a name in another letter case", "#10", "first", 3, "Resource not found"},
        {"a type the module lacks", "#2", "FIRST", 3, "Resource not found"},
        {"a number the module lacks", "#10", "#8", 3, "Resource not found"},
        {"a language the resource lacks", "#10", "FIRST", 3, "Resource not found", 0x407},
        {"no bytes at all", "#10", "FIRST", 0, "Error updating resource"},
    };
    for (const Case& C : Cases) {
        try {
            TResourceWriter(File).ReplaceResource(C.Type, C.Name, "abc", C.Size, C.Language);
            ADD_FAILURE() << C.Why << ": accepted";
        } catch (const EHSError& E) {
            EXPECT_EQ(E.Message(), C.Message) << C.Why;
        }
        EXPECT_TRUE(ReadWholeFile(File) == Bytes) << C.Why << ": the file changed";
    }
}

uint32_t Get32(const std::string& B, size_t At) {
    uint32_t V = 0;
    std::memcpy(&V, B.data() + At, 4);
    return V;
}

// The resource section's header in a module made by Module().
size_t ResourceHeader(const std::string& B) {
    const size_t Table = Get32(B, 0x3C) + sizeof(IMAGE_NT_HEADERS64);
    return Table + sizeof(IMAGE_SECTION_HEADER);
}

TEST(ResourceWriter, ModulesThatCannotGrowOrBeReadAreRefusedAsTheyStand) {
    TTestFolder Folder;
    const std::string File = Folder / "module.dll";
    struct Case {
        const char* Why;
        std::function<std::string()> Make;
        const char* Message;
    } Cases[] = {
        {"a section after the resources", [] { return Module(kResources, true); },
         "The resources are not at the end of the file"},
        {"bytes after the resources", [] { return Module(kResources) + std::string(kFileAlign, 'x'); },
         "The resources are not at the end of the file"},
        {"no program header",
         [] {
             std::string B = Module(kResources);
             B[0] = 'X';
             return B;
         },
         "Invalid file format"},
        {"a header that points past the file",
         [] {
             std::string B = Module(kResources);
             Put(B, 0x3C, uint32_t(0x7FFFFFF0));
             return B;
         },
         "Invalid file format"},
        {"no resource section",
         [] {
             std::string B = Module(kResources);
             B[ResourceHeader(B) + 4] = 'x';
             return B;
         },
         "This file doesn't contain resources"},
        {"a directory of names far outside the section",
         [] {
             std::string B = Module(kResources);
             Put(B, Get32(B, ResourceHeader(B) + 20) + 20, uint32_t(0x80000000u | 0x7FFFFF00u));
             return B;
         },
         "Invalid file format"},
        {"a directory claiming more entries than the section holds",
         [] {
             std::string B = Module(kResources);
             Put(B, Get32(B, ResourceHeader(B) + 20) + 24 + 14, uint16_t(0xFFFF));
             return B;
         },
         "Invalid file format"},
        {"a name whose characters run past the section",
         [] {
             std::string B = Module(kResources);
             const size_t Raw = Get32(B, ResourceHeader(B) + 20);
             const uint32_t Name = Get32(B, Raw + 24 + 16) & 0x7FFFFFFFu;
             Put(B, Raw + Name, uint16_t(0xFFFF));
             return B;
         },
         "Invalid file format"},
    };
    for (const Case& C : Cases) {
        const std::string Bytes = C.Make();
        WriteWholeFile(File, Bytes);
        try {
            TResourceWriter(File).ReplaceResource("#10", "SECOND", "abc", 3);
            ADD_FAILURE() << C.Why << ": accepted";
        } catch (const EHSError& E) {
            EXPECT_EQ(E.Message().substr(0, E.Message().find('\r')), C.Message) << C.Why;
            EXPECT_NE(E.Message().find("\r\nError code : "), std::string::npos) << C.Why;
        }
        EXPECT_TRUE(ReadWholeFile(File) == Bytes) << C.Why << ": the file changed";
    }
}

TEST(ResourceWriter, AFileThatCannotBeWrittenSaysSo) {
    TTestFolder Folder;
    const std::string File = Folder / "module.dll";
    WriteWholeFile(File, Module(kResources));
    HANDLE Holder = CreateFileA(File.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Holder, INVALID_HANDLE_VALUE);
    for (const std::string& Target : {File, Folder / "missing.dll"}) {
        try {
            TResourceWriter Writer(Target);
            ADD_FAILURE() << Target << ": opened";
        } catch (const EHSError& E) {
            EXPECT_EQ(E.Message().rfind("Can't open file for writing\r\nError code : ", 0), 0u)
                << E.Message();
            EXPECT_NE(E.Message(), "Can't open file for writing\r\nError code : 0");
        }
    }
    CloseHandle(Holder);
    EXPECT_EQ(Loaded(File, "FIRST"), "first bytes");
}

} // namespace
