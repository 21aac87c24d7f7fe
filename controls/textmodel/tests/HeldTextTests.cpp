// Text that crosses into a page and out of it (the clipboard, case changes) as characters, in the
// form the page holds its text: UTF-8 bytes in a page held as UTF-8, code-page bytes elsewhere.
#include <gtest/gtest.h>

#include "SourceTestUtil.h"
#include "framework/ui/Clipbrd.h"

namespace {

const std::string kMeta = "<meta charset=\"utf-8\">\r\n";

// The clipboard as another program leaves it: characters only.
void PutCharacters(const std::wstring& text) {
    Clipboard().Clear();
    Clipboard().SetBuffer(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

std::wstring ClipboardCharacters() {
    const std::vector<uint8_t> bytes = Clipboard().GetBuffer(CF_UNICODETEXT);
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::copy(bytes.begin(), bytes.begin() + long(text.size() * sizeof(wchar_t)),
              reinterpret_cast<uint8_t*>(text.data()));
    return text.substr(0, text.find(L'\0'));
}

std::string ClipboardCodePage() {
    const std::vector<uint8_t> bytes = Clipboard().GetBuffer(CF_TEXT);
    const std::string text(bytes.begin(), bytes.end());
    return text.substr(0, text.find('\0'));
}

struct TMemoryClipboardInPlace {
    std::unique_ptr<TClipboard> old = SetClipboard(std::make_unique<TMemoryClipboard>());
    ~TMemoryClipboardInPlace() { SetClipboard(std::move(old)); }
};

} // namespace

// Another program's text pasted at the start of a page, then the whole page copied: the file gets
// the characters in its own form, and what other programs read back are the same characters. A
// page in the code page takes no character it cannot hold: nothing of such a text goes in.
TEST(HeldText, PastedAndCopiedTextKeepsItsCharacters) {
    TMemoryClipboardInPlace clipboard;
    struct Case {
        const char* name;
        std::string page;
        std::wstring pasted;
        std::string saved;
        bool heldAsUtf8;
        UINT file = CP_UTF8; // the form of the file's bytes
    } cases[] = {
        {"a page held as UTF-8", kMeta + "\xE4\xB8\xAD", L"\u00E9\u2192\U0001F600",
         "\xC3\xA9\xE2\x86\x92\xF0\x9F\x98\x80" + kMeta + "\xE4\xB8\xAD", true},
        {"lines into a page held as UTF-8", kMeta + "\xE4\xB8\xAD", L"\u00E9\r\n\u00E8\r\n",
         "\xC3\xA9\r\n\xC3\xA8\r\n" + kMeta + "\xE4\xB8\xAD", true},
        {"a UTF-8 page held in the code page", kMeta + "caf\xC3\xA9", L"\u00F1\u20AC",
         "\xC3\xB1\xE2\x82\xAC" + kMeta + "caf\xC3\xA9", false},
        {"a UTF-8 page going over to UTF-8", kMeta + "caf\xC3\xA9", L"\u00F1\u2192",
         "\xC3\xB1\xE2\x86\x92" + kMeta + "caf\xC3\xA9", true},
        {"a code-page page", "caf\xE9", L"\u00F1\u20AC",
         "\xF1\x80"
         "caf\xE9",
         false, 1252},
        {"a code-page page and a character it lacks", "caf\xE9", L"a\u2192", "caf\xE9", false, 1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource s;
        LoadFileBytes(s, c.page);
        PutCharacters(c.pasted);
        s.PasteBlock();
        EXPECT_EQ(s.SaveToFileData(), c.saved);
        EXPECT_EQ(s.FileEncoding().HeldAsUtf8, c.heldAsUtf8);
        s.SelectAll();
        s.CopyBlock();
        const std::wstring characters = Wide(c.saved, c.file);
        EXPECT_TRUE(ClipboardCharacters() == characters);
        // A character beyond 16 bits is one "?" too.
        std::wstring units = characters;
        for (size_t i = units.find(L'\xD83D'); i != std::wstring::npos; i = units.find(L'\xD83D'))
            units.replace(i, 2, L"?");
        EXPECT_EQ(ClipboardCodePage(), CodePageOf(units));
    }
}

// A character the code page lacks makes a UTF-8 page held in the code page go over to UTF-8, and
// one undo takes the paste and the change of form back together; a code-page page refuses the paste
// and keeps its selection. Either way the page's owner is told which character it was.
TEST(HeldText, APasteThatNeedsUtf8IsOneStepOrRefusedWhole) {
    TMemoryClipboardInPlace clipboard;
    using TTold = std::vector<std::pair<uint32_t, bool>>;
    TTold told;
    auto listen = [&](TMemoSource& s) {
        s.OnOutsideCodePage = [&](TCustomMemoSource&, uint32_t c, bool taken,
                                  TCustomMemoSource::TTextArrival a) {
            told.emplace_back(c, taken);
            EXPECT_EQ(a, TCustomMemoSource::taPasted);
        };
    };
    TMemoSource utf8;
    const std::string page = kMeta + "caf\xC3\xA9";
    LoadFileBytes(utf8, page);
    listen(utf8);
    utf8.JumpTo(3, 1);
    PutCharacters(L"\u00E9\u2192");
    utf8.PasteBlock();
    EXPECT_EQ(utf8.SaveToFileData(), kMeta + "caf\xC3\xA9\xE2\x86\x92\xC3\xA9");
    EXPECT_EQ(told, (TTold{{0x2192, true}}));
    utf8.Undo();
    EXPECT_EQ(utf8.SaveToFileData(), page);
    EXPECT_FALSE(utf8.FileEncoding().HeldAsUtf8);
    EXPECT_FALSE(utf8.Modified());
    EXPECT_EQ(CaretText(utf8), "3,1");

    told.clear();
    TMemoSource codePage;
    LoadFileBytes(codePage, "caf\xE9");
    listen(codePage);
    codePage.SetOptions(codePage.Options() | soOverwriteBlocks);
    codePage.SetSelection(stStreamSel, 1, 0, 3, 0);
    PutCharacters(L"x\u0142y");
    codePage.PasteBlock();
    EXPECT_EQ(Text(codePage), "caf\xE9");
    EXPECT_EQ(codePage.SelectionType(), stStreamSel);
    EXPECT_FALSE(codePage.Modified());
    EXPECT_EQ(told, (TTold{{0x142, false}}));
}

// Case changes in a page held as UTF-8 change characters of the code page, never single bytes of
// a character, and leave characters outside it as they are.
TEST(HeldText, CaseChangesWorkOnCharacters) {
    TMemoSource s;
    LoadFileBytes(s, kMeta + "CAF\xC3\x89 \xC5\x81\xC3\x93"
                             "D\xC5\xB9");
    ASSERT_TRUE(s.FileEncoding().HeldAsUtf8);
    s.JumpTo(0, 1);
    s.LowerCaseLine();
    EXPECT_EQ(s.SaveToFileData(), kMeta + "caf\xC3\xA9 \xC5\x81\xC3\xB3"
                                          "d\xC5\xB9");
    s.UpperCaseLine();
    EXPECT_EQ(s.SaveToFileData(), kMeta + "CAF\xC3\x89 \xC5\x81\xC3\x93"
                                          "D\xC5\xB9");
    s.ToggleLineCase();
    s.CapitalizeWord();
    EXPECT_EQ(s.SaveToFileData(), kMeta + "Caf\xC3\xA9 \xC5\x81\xC3\xB3"
                                          "d\xC5\xB9");
}

// A block copied from a page held as UTF-8 may begin or end inside a character (columns count
// bytes there): pasted into a page held so too it gives back the very bytes, as a block move does.
TEST(HeldText, ABlockCutInsideACharacterPastesBackItsBytes) {
    TMemoryClipboardInPlace clipboard;
    TMemoSource s;
    LoadFileBytes(s, kMeta + "\xE4\xB8\xAD\xC3\xA9");
    s.SetSelection(stStreamSel, 1, 1, 4, 1);
    s.CopyBlock();
    EXPECT_EQ(ClipboardCharacters(), L"\u00B8\u00AD\u00C3");
    s.JumpTo(5, 1);
    s.PasteBlock();
    EXPECT_EQ(s.SaveToFileData(), kMeta + "\xE4\xB8\xAD\xC3\xA9\xB8\xAD\xC3");
}
