// Values of the one-character kinds: a character is one of the page's own code page, however many
// bytes it takes there, and the code page is the one the page's text is in.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "engine/ConfigClass.h"
#include "engine/EngineContext.h"
#include "engine/OptionBits.h"
#include "engine/ResultClass.h"
#include "engine/checks/ValueKinds.h"
#include "engine/checks/tests/CheckFixture.h"
#include "engine/include/ZelValidator.h"
#include "engine/utils/FileStore.h"

using namespace zel::run;
using namespace zel::checks;

namespace {

TEST(CharacterKinds, OneCharacterOfTheCodePage) {
    struct Case {
        uint32_t page;
        const char* value;
        bool single;       // code 18
        bool alphanumeric; // code 19
    } cases[] = {
        {CP_UTF8, "a", true, true},
        {CP_UTF8, "-", true, true},
        {CP_UTF8, "#", true, false},
        {CP_UTF8, "\xC2\xB7", true, false},          // middle dot
        {CP_UTF8, "\xC3\xA9", true, false},          // e acute
        {CP_UTF8, "\xE2\x82\xAC", true, false},      // euro sign
        {CP_UTF8, "\xF0\x9F\x98\x80", true, false},  // beyond the first plane
        {CP_UTF8, "\xC3", false, false},             // cut off
        {CP_UTF8, "\xE2\x82", false, false},         // cut off
        {CP_UTF8, "\xB7", false, false},             // a trail byte alone
        {CP_UTF8, "\xE9", false, false},             // a code-page byte, no UTF-8
        {CP_UTF8, "\xC0\xAF", false, false},         // overlong
        {CP_UTF8, "\xED\xA0\x80", false, false},     // a surrogate
        {CP_UTF8, "\xF4\x90\x80\x80", false, false}, // past U+10FFFF
        {CP_UTF8, "ab", false, false},
        {CP_UTF8, "a\xC2\xB7", false, false},
        {CP_UTF8, "\xC3\xA9\xC3\xA9", false, false},
        {CP_UTF8, "", false, false},
        {932, "a", true, true},
        {932, "\x82\xA0", true, false}, // a hiragana letter: lead and trail byte
        {932, "\x88\x9F", true, false}, // a kanji
        {932, "\xB1", true, false},     // a katakana letter of one byte
        {932, "\x82", false, false},    // a lead byte without its trail byte
        {932,
         "\x82\xA0"
         "a",
         false, false},
        {932, "\x82\xA0\x82\xA0", false, false},
        {932, "\xB1\xB1", false, false},
        {932, "ab", false, false},
        {1252, "a", true, true},
        {1252, "\xE9", true, false}, // e acute: one byte, and no letter of code 11
        {1252, "\xB7", true, false},
        {1252, "\xC3\xA9", false, false}, // two characters here, though UTF-8 for one
        {1252, "ab", false, false},
    };
    for (const Case& c : cases) {
        KindOptions o;
        o.codePage = c.page;
        int32_t message = 0;
        bool known = false;
        const std::string value = c.value;
        std::string bytes;
        for (unsigned char b : value) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X ", b);
            bytes += hex;
        }
        EXPECT_EQ(kindAccepts(18, value, true, o, message, known), c.single) << c.page << ": " << bytes;
        EXPECT_EQ(kindAccepts(19, value, true, o, message, known), c.alphanumeric) << c.page << ": " << bytes;
    }
}

const char* const kConfiguration = R"CFG(
category "Main" active
value "(one character)" kind 18
value "(one alphanumeric character)" kind 19
attribute char values "(one character)"
attribute key values "(one alphanumeric character)"
element html close optional in "(first tag)"
element body close optional in html
element table close required in body
element tr close optional in table
element td close optional in tr attrs char key
)CFG";

class CharacterValues : public CheckTest {
protected:
    void SetUp() override {
        CheckTest::SetUp();
        configure(kConfiguration);
    }
    // The messages of the cells of a table (the cells on line 2).
    std::string cells(const std::string& cellTags, const std::string& before = "") {
        run(before + "<html><body><table><tr>\n" + cellTags + "\n</table>");
        return messages();
    }
};

TEST_F(CharacterValues, AUtf8PageCountsCharacters) {
    // A middle dot, a euro sign and a character beyond the first plane are one character each.
    EXPECT_EQ(cells("<td char=\"\xC2\xB7\"><td char=\"\xE2\x82\xAC\"><td char=\"\xF0\x9F\x98\x80\">"), "");
    EXPECT_EQ(cells("<td char=\"ab\">"), "86@2:10");
    EXPECT_EQ(cells("<td char=\"\xC2\xB7\xC2\xB7\">"), "86@2:10");
    // Code 19 takes one letter, digit, "-" or ".", as code 11 does: no letter beyond ASCII.
    EXPECT_EQ(cells("<td key=\"x\"><td key=\"\xC3\xA9\">"), "86@2:21");
    // A byte-order mark says UTF-8 on a page whose other characters are all ASCII.
    EXPECT_EQ(cells("<td char=\"\xC2\xB7\">", "\xEF\xBB\xBF"), "");
}

TEST_F(CharacterValues, APageOfCodePageBytesCountsBytes) {
    // E9 is no UTF-8: the page is in the program's code page, where it is one character and the
    // two bytes of a UTF-8 e acute are two.
    if (GetACP() != 1252)
        GTEST_SKIP() << "the system's code page is not the program's";
    EXPECT_EQ(cells("<td char=\"\xE9\">"), "");
    EXPECT_EQ(cells("<td char=\"\xC3\xA9\"> \xE9"), "86@2:10");
}

TEST_F(CharacterValues, AUnicodeFileCountsInTheCodePageItWasHeldIn) {
    // A UTF-16 file whose characters all have a place in the program's code page is held in it:
    // "Ã©" is two characters there, though its bytes held would read as one UTF-8 character.
    const std::wstring page = L"<html><body><table><tr>\r\n<td char=\"\u00C3\u00A9\">\r\n</table>";
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : page) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    char folder[MAX_PATH], name[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
    ASSERT_NE(GetTempFileNameA(folder, "chr", 0, name), 0u);
    FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    FileStore file;
    ASSERT_GE(file.loadFile(name), 0);
    DeleteFileA(name);
    ASSERT_EQ(file.heldPage(), 1252u);

    args = std::make_unique<ValidateArgsClass>();
    store = std::make_unique<MsgStore>();
    out = LineBuffer();
    args->options = config.get();
    RunOptions o = options;
    o.loggingFlags &= ~lf::EnableLogging;
    ASSERT_EQ(args->initialize(1, store.get(), o), 0);
    args->input.lines.refer(file);
    args->input.inputName = "test.html";
    args->input.extension = "html";
    args->input.byteSize = documentByteSize(args->input.lines);
    args->output1 = &out;
    ASSERT_EQ(validate(*args), 0);
    EXPECT_EQ(messages(), "86@2:10");
}

// Validates the page through the engine's handles, as the editor does, telling the job the code
// page of its lines (0: telling none). The places of the messages, "line:character".
std::string messagesOfJob(const std::string& page, int32_t codePage) {
    const int32_t options = ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
    EXPECT_GE(options, 0);
    ConfigClass* o = optionsObject(options);
    o->log.Flags40 &= ~lf::EnableLogging;
    o->cfgStore = compileConfiguration(kConfiguration);
    const int32_t job = ZELGetNewHandle(ZEL_HANDLE_JOB);
    EXPECT_EQ(ZELSetInteger(job, ZELID_JOB_TYPE, ZEL_JOBTYPE_VALIDATE), 0);
    for (const std::string& line : documentLines(page))
        EXPECT_EQ(ZELSetString(job, ZELID_JOB_ADDPATH, line.c_str()), 0);
    ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_TEXTFROMEDITOR, 1);
    ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_SHOWPROGRESS, 0);
    ZELSetString(job, ZELID_JOB_INPUT, "page.html");
    if (codePage) {
        EXPECT_EQ(ZELSetInteger(job, ZELID_JOB_CODEPAGE, codePage), 0);
    }
    const int32_t results = ZELRunJob(nullptr, options, job, 0);
    std::string places;
    for (int32_t i = 1; results >= 0 && i <= ZELGetIntegerEZ(results, ZELID_RESULT_RECORDS); ++i)
        if (ZELGetInteger2EZ(results, ZELID_RESULT_MSGKIND, i) == 1)
            places += (places.empty() ? "" : " ") +
                      std::to_string(ZELGetInteger2EZ(results, ZELID_RESULT_MSGLINE, i)) + ":" +
                      std::to_string(ZELGetInteger2EZ(results, ZELID_RESULT_MSGCHARACTER, i));
    EXPECT_GE(results, 0);
    ZELFreeHandle(results, 0);
    ZELFreeHandle(job, 0);
    ZELFreeHandle(options, 0);
    return places;
}

TEST_F(CharacterValues, AJobCountsInTheSetItsCallerHoldsThePageIn) {
    // One character of each set, and two; the same bytes mean other characters in other sets, and
    // several of them are two characters of windows-1252 (or one and a half of another set).
    struct Case {
        int32_t page;
        const char* one;
        const char* two;
    } cases[] = {
        {932, "\x8A\xBF", "\x8A\xBF\x8E\x9A"},                 // Shift_JIS: kanji, kanji and ji
        {932, "\x83\x5C", "\x83\x5C\xB1"},                     // a trail byte that is a backslash
        {949, "\xC7\xD1", "\xC7\xD1\xB1\xB9"},                 // EUC-KR: han, hanguk
        {936, "\xBA\xBA", "\xBA\xBA\xD7\xD6"},                 // GBK: han, hanzi
        {950, "\xBA\x7E", "\xBA\x7E\xA6\x72"},                 // Big5: a trail byte that is "~"
        {1252, "\xE9", "\xC3\xA9"},                            // e acute; UTF-8's two bytes of it
        {1251, "\xE6", "\xE6\xE6"},                            // windows-1251: zhe
        {CP_UTF8, "\xE6\xBC\xA2", "\xE6\xBC\xA2\xE5\xAD\x97"}, // UTF-8: kanji, kanji and ji
    };
    for (const Case& c : cases) {
        const std::string page = "<html><body><table><tr>\n<td char=\"" + std::string(c.one) +
                                 "\">\n<td char=\"" + std::string(c.two) + "\">\n</table>";
        // Only the value of two characters is refused, at its place on the third line.
        EXPECT_EQ(messagesOfJob(page, c.page), "3:10") << c.page << ": " << c.one;
    }
}

} // namespace
