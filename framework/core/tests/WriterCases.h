#pragma once
// What every writer of a person's file must hold, whatever it writes (a list, a configuration, a
// picture): it writes through the program's one file writer, so that
//  - files of the person's beside the file, under names other programs use for their scratch
//    copies (".tmp", ".new", ".~tmp"), stay whole where they are;
//  - a second name (hard link) of the file still names it, and shows the new text;
//  - a write that fails leaves the file as it was, and raises;
//  - the sentences naming what the save kept beside the file reach the caller.
// A test hands a table of writers, each writing its own text as a file and answering the note.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/SafeSave.h"
#include "framework/core/Win.h"
#include "framework/core/tests/UnvouchedCopy.h"

struct TWriterUnderTest {
    const char* Name;
    // Writes the writer's text as File and answers what the save kept beside it; raises where it
    // cannot write. Its text must differ from the few bytes the cases put in the file before.
    std::function<std::string(const std::string& File)> Write;
};

inline std::string WriterCaseBytes(const std::string& File) {
    std::ifstream In(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

inline void WriterCasePut(const std::string& File, const std::string& Bytes) {
    std::ofstream(File, std::ios::binary | std::ios::trunc) << Bytes;
}

// The names in Folder, sorted.
inline std::vector<std::string> WriterCaseNames(const std::string& Folder) {
    std::vector<std::string> Names;
    WIN32_FIND_DATAA Found;
    HANDLE Find = FindFirstFileA((Folder + "\\*").c_str(), &Found);
    if (Find == INVALID_HANDLE_VALUE)
        return Names;
    do {
        const std::string Name = Found.cFileName;
        if (Name != "." && Name != "..")
            Names.push_back(Name);
    } while (FindNextFileA(Find, &Found));
    FindClose(Find);
    std::sort(Names.begin(), Names.end());
    return Names;
}

// Each case in a folder of its own under Folder (which must exist), named after the writer and the
// case; File is the writer's target's name in it.
inline void CheckWriterCases(const TWriterUnderTest& W, std::string Folder,
                             const std::string& File = "target.cfg") {
    while (!Folder.empty() && (Folder.back() == '\\' || Folder.back() == '/'))
        Folder.pop_back();
    int Made = 0;
    auto CaseFolder = [&](const char* Case) {
        const std::string Dir = Folder + "\\" + std::to_string(++Made) + "-" + Case;
        CreateDirectoryA(Dir.c_str(), nullptr);
        return Dir;
    };
    const std::string Before = "old\r\n";

    for (const bool Existed : {true, false}) {
        SCOPED_TRACE(std::string(W.Name) + ": files of the person's beside " +
                     (Existed ? "the file" : "a new file"));
        const std::string Dir = CaseFolder("beside"), Target = Dir + "\\" + File;
        if (Existed)
            WriterCasePut(Target, Before);
        const std::vector<std::string> Sides = {Target + ".tmp", Target + ".new", Target + ".~tmp"};
        for (const std::string& Side : Sides)
            WriterCasePut(Side, "the person's own " + Side);
        EXPECT_EQ(W.Write(Target), "");
        EXPECT_NE(WriterCaseBytes(Target), Existed ? Before : "") << "not written";
        for (const std::string& Side : Sides)
            EXPECT_EQ(WriterCaseBytes(Side), "the person's own " + Side) << "not kept whole";
    }

    {
        SCOPED_TRACE(std::string(W.Name) + ": a second name of the file");
        const std::string Dir = CaseFolder("link"), Target = Dir + "\\" + File;
        const std::string Second = Dir + "\\second name";
        WriterCasePut(Target, Before);
        ASSERT_TRUE(CreateHardLinkA(Second.c_str(), Target.c_str(), nullptr));
        EXPECT_EQ(W.Write(Target), "");
        EXPECT_NE(WriterCaseBytes(Target), Before) << "not written";
        EXPECT_EQ(SameFile(Target, Second), std::optional<bool>(true))
            << "the file under its name was replaced";
        EXPECT_EQ(WriterCaseBytes(Second), WriterCaseBytes(Target));
    }

    {
        SCOPED_TRACE(std::string(W.Name) + ": a write that fails");
        const std::string Dir = CaseFolder("fails"), Target = Dir + "\\" + File;
        WriterCasePut(Target, Before);
        const std::vector<std::string> Names = WriterCaseNames(Dir);
        TSaveSeam Seam;
        // The disk fills up a few bytes into the new text.
        Seam.BytesLeft = static_cast<int64_t>(Before.size()) + 3;
        bool Raised = false;
        {
            TSaveSeamScope UseSeam(Seam);
            try {
                (void)W.Write(Target);
            } catch (...) {
                Raised = true;
            }
        }
        EXPECT_TRUE(Raised) << "a failed write answered as written";
        EXPECT_EQ(WriterCaseBytes(Target), Before) << "the file was not left whole";
        EXPECT_EQ(WriterCaseNames(Dir), Names) << "files left beside the file";
    }

    {
        SCOPED_TRACE(std::string(W.Name) + ": what the save kept beside the file");
        const std::string Dir = CaseFolder("kept"), Target = Dir + "\\" + File;
        WriterCasePut(Target, Before);
        const TUnvouchedCopy Copy = PlantUnvouchedCopy(Target, "an earlier save's text\r\n");
        ASSERT_FALSE(Copy.Side.empty());
        EXPECT_EQ(W.Write(Target), UnvouchedCopyNote(Target, Copy));
        EXPECT_EQ(WriterCaseBytes(Copy.Kept), Copy.Text) << "not where the words say";
    }
}
