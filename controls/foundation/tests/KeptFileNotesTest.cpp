// Every writer of the family that saves through the safe writer hands its caller the words naming
// a file the save kept beside the file, so that the person learns where it went.
#include <gtest/gtest.h>

#include <functional>

#include "TestFolder.h"
#include "controls/foundation/CompFiler.h"
#include "controls/foundation/FileParams.h"
#include "controls/foundation/FileSearch.h"
#include "controls/foundation/NamedItems.h"
#include "controls/foundation/PropertyUtils.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "framework/core/SysUtils.h"
#include "framework/core/tests/UnvouchedCopy.h"

namespace {

// A person's copy of the file under a side name no record names: each writer keeps it whole under a
// name of its own, saves, and answers the sentence that says where it went; with no such copy, it
// answers nothing.
TEST(KeptFileNotes, EveryWriterAnswersWhatItKeptBesideTheFile) {
    TStringList Params;
    Params.Add("name=World");
    THSNamedItems Items(nullptr, THSNamedItem::StaticClass());
    Items.Add()->SetDisplayName("Keyword");
    TComponent Form(nullptr);
    Form.SetName("Form1");
    const struct {
        const char* Name;
        std::function<std::string(const TTestFolder& Folder, const std::string& File)> Write;
    } Writers[] = {
        {"SaveStringToFile",
         [](const TTestFolder&, const std::string& F) { return SaveStringToFile("new", F); }},
        {"ChangeParamsInFile",
         [&](const TTestFolder&, const std::string& F) { return ChangeParamsInFile(F, &Params); }},
        {"ChangeParamsInFiles",
         [&](const TTestFolder& Folder, const std::string&) {
             return ChangeParamsInFiles(Folder.Path(), "*.ini", faAnyPlainFile, &Params, false);
         }},
        {"WriteObjToFile",
         [&](const TTestFolder&, const std::string& F) { return WriteObjToFile(&Items, F); }},
        {"WriteObjToTextFile",
         [&](const TTestFolder&, const std::string& F) { return WriteObjToTextFile(&Items, F); }},
        {"THSNamedItems::SaveToFile",
         [&](const TTestFolder&, const std::string& F) { return Items.SaveToFile(F); }},
        {"TCompFiler::SaveToFile",
         [&](const TTestFolder&, const std::string& F) {
             TCompFiler Filer;
             return Filer.SaveToFile(F, &Form, cfText);
         }},
    };
    for (const auto& W : Writers)
        for (const bool Planted : {true, false}) {
            SCOPED_TRACE(std::string(W.Name) +
                         (Planted ? ", a copy beside the file" : ", nothing beside it"));
            TTestFolder Folder;
            const std::string File = Folder / "page.ini";
            WriteWholeFile(File, "a=%name%\r\n");
            TUnvouchedCopy Copy;
            if (Planted) {
                Copy = PlantUnvouchedCopy(File, "a=%name%\r\nb=%name%\r\n");
                ASSERT_FALSE(Copy.Side.empty());
            }
            const std::string Before = ReadWholeFile(File);
            const std::string Note = W.Write(Folder, File);
            EXPECT_NE(ReadWholeFile(File), Before) << "not saved";
            if (!Planted) {
                EXPECT_EQ(Note, "");
                continue;
            }
            // The folder search hands the file's name as the file system compares it.
            EXPECT_EQ(AnsiUpperCase(Note), AnsiUpperCase(UnvouchedCopyNote(File, Copy)));
            EXPECT_EQ(ReadWholeFile(Copy.Kept), Copy.Text) << "not where the words say";
            EXPECT_FALSE(FileExists(Copy.Side));
        }
}

// Changing the parameters of a folder's files tells what was kept beside each; where a file cannot
// be written, the error carries what the files written before it kept.
TEST(KeptFileNotes, ChangingAFoldersFilesTellsEveryFileKept) {
    TStringList Params;
    Params.Add("name=World");
    TTestFolder Folder;
    std::vector<std::pair<std::string, TUnvouchedCopy>> Files;
    for (const char* Name : {"a.ini", "b.ini"}) {
        WriteWholeFile(Folder / Name, "a=%name%\r\nb=before\r\n");
        Files.emplace_back(Folder / Name, PlantUnvouchedCopy(Folder / Name, "a=%name%\r\n"));
        ASSERT_FALSE(Files.back().second.Side.empty());
    }
    const std::string Note =
        AnsiUpperCase(ChangeParamsInFiles(Folder.Path(), "*.ini", faAnyPlainFile, &Params, false));
    for (const auto& [File, Copy] : Files) {
        EXPECT_NE(Note.find(AnsiUpperCase(UnvouchedCopyNote(File, Copy))), std::string::npos) << Note;
        EXPECT_EQ(ReadWholeFile(File), "a=World\r\n");
    }

    // A file the save refuses (read-only) stops the run wherever the search lists it.
    TTestFolder Other;
    const std::string Written = Other / "a.ini", Refused = Other / "z.ini";
    WriteWholeFile(Written, "a=%name%\r\nb=before\r\n");
    WriteWholeFile(Refused, "a=%name%\r\n");
    const TUnvouchedCopy Copy = PlantUnvouchedCopy(Written, "a=%name%\r\n");
    ASSERT_FALSE(Copy.Side.empty());
    ASSERT_TRUE(SetFileAttributesA(Refused.c_str(), FILE_ATTRIBUTE_READONLY));
    std::string Error;
    try {
        (void)ChangeParamsInFiles(Other.Path(), "*.ini", faAnyPlainFile, &Params, false);
    } catch (const EWriteError& E) {
        Error = AnsiUpperCase(E.Message());
    }
    SetFileAttributesA(Refused.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_NE(Error, "") << "the refusal was not told";
    // Either the writable file came first, was kept beside and saved, and its note is in the
    // error, or it was not reached and stands as it stood.
    if (FileExists(Copy.Kept)) {
        EXPECT_NE(Error.find(AnsiUpperCase(UnvouchedCopyNote(Written, Copy))), std::string::npos) << Error;
    } else {
        EXPECT_EQ(ReadWholeFile(Written), "a=%name%\r\n");
        EXPECT_TRUE(FileExists(Copy.Side));
    }
}

} // namespace
