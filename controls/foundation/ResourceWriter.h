#pragma once
// The family's own resource writer, for a platform without resource update calls. It can only
// replace the data of a resource the module already has: the new bytes go to the end of the file,
// which the resource section is made to cover, and the resource's data entry is pointed at them;
// the old bytes stay where they were. Only a module whose resource section is the last thing in
// the file can grow so; any other is refused, since growing it would overwrite what follows.

#include <windows.h>

#include <cstdint>
#include <string>

class TResourceWriter {
public:
    // Opens the module for reading and writing and checks its headers; raises EHSError with the
    // step that failed and the platform's error code.
    explicit TResourceWriter(const std::string& FileName);
    ~TResourceWriter();
    TResourceWriter(const TResourceWriter&) = delete;
    TResourceWriter& operator=(const TResourceWriter&) = delete;

    // Replaces the data of the resource named Name ("#7" for a number; letter case counts) among
    // the resources of Type ("#10", a type name, or empty for any type) in Language (negative: the
    // resource's first language), as the platform's update replaces the one of that language.
    // Raises "Resource not found" and changes nothing when the module has no such resource.
    void ReplaceResource(const std::string& Type, const std::string& Name, const void* Data, uint32_t Size,
                         int32_t Language = -1);

private:
    void Map(uint64_t Size);
    void Unmap();
    // A little-endian value of the module; a place outside it raises the format error.
    template <class T> T Read(uint64_t At) const;
    uint16_t U16(uint64_t At) const;
    uint32_t U32(uint64_t At) const;
    void Put32(uint64_t At, uint32_t Value);
    // The file offset of the directory entry, within the resources, that the walk takes, or 0.
    uint64_t FindEntry(uint32_t Directory, const std::string& Wanted) const;
    std::string EntryName(uint32_t NameField) const;

    HANDLE FFile = INVALID_HANDLE_VALUE;
    HANDLE FMapping = nullptr;
    uint8_t* FView = nullptr;
    uint64_t FFileSize = 0;
    // Offsets in the file: the optional header, the resource section's header and the data
    // directory entry of the resources.
    uint64_t FOptional = 0, FSection = 0, FResourceDirectory = 0;
    uint32_t FSectionAlignment = 0, FFileAlignment = 0;
    // The resource section: where its data starts in the file, its size there, its address.
    uint32_t FRawStart = 0, FRawSize = 0, FVirtualAddress = 0;
};
