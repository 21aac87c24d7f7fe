// The framework's writers of whole files go through the program's one file writer.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "WriterCases.h"
#include "framework/core/Exceptions.h"
#include "framework/core/IniFiles.h"
#include "framework/core/Streams.h"
#include "framework/core/Strings.h"

namespace {

TEST(Writers, EachWritesThroughTheOneWriter) {
    const TWriterUnderTest Writers[] = {
        {"SaveBytesToFile", [](const std::string& F) { return SaveBytesToFile(F, "bytes of a file\r\n"); }},
        {"TStrings::SaveToFile",
         [](const std::string& F) {
             TStringList Lines;
             Lines.Add("first line");
             Lines.Add("second line");
             return Lines.SaveToFile(F);
         }},
        {"TCustomMemoryStream::SaveToFile",
         [](const std::string& F) {
             TMemoryStream Data;
             Data.WriteString(std::string("binary\0bytes of a stream", 24));
             return Data.SaveToFile(F);
         }},
        {"TMemIniFile::UpdateFile",
         [](const std::string& F) {
             TMemIniFile Ini(F);
             Ini.WriteString("Main", "Name", "a value");
             return Ini.UpdateFile();
         }},
    };
    TempFolder Folder;
    for (const TWriterUnderTest& W : Writers) {
        const std::string Dir = Folder.File(std::to_string(&W - Writers));
        CreateDirectoryA(Dir.c_str(), nullptr);
        CheckWriterCases(W, Dir);
    }
}

// A rewrite of the configuration keeps the person's comments where they stood.
TEST(Writers, TheMemoryIniFileKeepsThePersonsComments) {
    TempFolder Folder;
    const std::string Name = Folder.File("x.ini");
    WriterCasePut(Name, "; written by hand\r\n[S]\r\n; the old value\r\nK=old\r\n");
    TMemIniFile Ini(Name);
    TStringList Keys;
    Ini.ReadSection("S", &Keys);
    EXPECT_EQ(Keys.CommaText(), "K");
    Ini.WriteString("S", "K", "new");
    EXPECT_EQ(Ini.UpdateFile(), "");
    EXPECT_EQ(WriterCaseBytes(Name), "; written by hand\r\n[S]\r\n; the old value\r\nK=new\r\n");
}

// The configuration's failure names the file and says why.
TEST(Writers, TheMemoryIniFileSaysWhyItCouldNotWrite) {
    TempFolder Folder;
    const std::string Name = Folder.File("x.ini");
    WriterCasePut(Name, "[S]\r\nK=old\r\n");
    TMemIniFile Ini(Name);
    Ini.WriteString("S", "K", "a new value that does not fit");
    TSaveSeam Seam;
    Seam.BytesLeft = 14;
    TSaveSeamScope UseSeam(Seam);
    try {
        (void)Ini.UpdateFile();
        ADD_FAILURE() << "written";
    } catch (const EIniFileException& E) {
        EXPECT_EQ(E.Message().rfind("Unable to write to " + Name + ". ", 0), 0u) << E.Message();
        EXPECT_NE(E.Message().find("the disk is full"), std::string::npos) << E.Message();
    }
}

} // namespace
