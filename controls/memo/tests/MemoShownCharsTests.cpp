// The memo paints each page in its own characters: pages in one- and two-byte sets, UTF-8 and
// UTF-16, read back from what the painter drew on a metafile (the platform's own record of every
// text call) and from the recording sink.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "MemoTestSupport.h"
#include "UiTestSupport.h"
#include "controls/memo/MemoDrawSink.h"
#include "framework/core/Streams.h"
#include "framework/ui/PngWriter.h"

namespace {

const std::string kData = ZEL_MEMO_TEST_DATA;
const std::string kManual = "Z:\\usr\\share\\doc\\apache2-doc\\manual\\";

std::string FileBytes(const std::string& Path) {
    std::ifstream F(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(F), {});
}

// A character as the page holds it: the column its bytes begin at, and its UTF-16.
struct TGlyph {
    int Column;
    std::wstring Text;
    bool operator==(const TGlyph&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TGlyph& G) {
    Out << G.Column << ":";
    for (wchar_t C : G.Text)
        Out << "U+" << std::hex << int(C) << std::dec << " ";
    return Out;
}

std::wstring Decode(UINT CodePage, const std::string& Bytes) {
    std::wstring Wide(Bytes.size() + 1, L'\0');
    Wide.resize(size_t(std::max(0, MultiByteToWideChar(CodePage, 0, Bytes.data(), int(Bytes.size()),
                                                       Wide.data(), int(Wide.size())))));
    return Wide;
}

// The page's lines as their characters, each at the column of its first byte in the held text:
// the file read whole by the platform in its set, each character's bytes counted by making them
// again (in UTF-8 for a UTF-16 page, which the view holds as UTF-8).
// A page in GB18030 is read from its twin in UTF-8 where the platform has no GB18030: its
// characters are GBK's two bytes where GBK has them, else four.
std::vector<std::vector<TGlyph>> ExpectedLines(const std::string& File, UINT CodePage, bool Utf16,
                                               const std::string& Twin) {
    const bool Gb18030 = CodePage == 54936 && !IsValidCodePage(CodePage);
    const std::wstring Wide =
        Utf16     ? std::wstring(reinterpret_cast<const wchar_t*>(File.data() + 2), (File.size() - 2) / 2)
        : Gb18030 ? Decode(CP_UTF8, Twin)
                  : Decode(CodePage, File);
    const UINT Held = Utf16 ? CP_UTF8 : CodePage;
    std::vector<std::vector<TGlyph>> Lines(1);
    int Column = 0;
    for (size_t I = 0; I < Wide.size();) {
        const size_t N = Wide[I] >= 0xD800 && Wide[I] < 0xDC00 ? 2 : 1;
        if (Wide[I] == L'\n') {
            Lines.emplace_back();
            Column = 0;
            ++I;
            continue;
        }
        char Bytes[8];
        int Size = 0;
        if (Gb18030) {
            BOOL Lacked = FALSE;
            Size = Wide[I] < 0x80 ? 1
                   : WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, Wide.data() + I, int(N), Bytes, 8,
                                         nullptr, &Lacked) == 2 &&
                           !Lacked
                       ? 2
                       : 4;
        } else {
            Size = WideCharToMultiByte(Held, 0, Wide.data() + I, int(N), Bytes, 8, nullptr, nullptr);
        }
        // Without the platform's tables a character of four bytes in the first plane cannot be
        // read (copy gives U+FFFD too): it is shown as the mark over its four columns.
        Lines.back().push_back(
            {Column, Gb18030 && Size == 4 && N == 1 ? std::wstring(1, L'\xFFFD') : Wide.substr(I, N)});
        Column += std::max(Size, 1);
        I += N;
    }
    return Lines;
}

// The text calls the painter made, as the metafile records them: each glyph at its place, and
// how many characters its call drew.
struct TDrawnGlyph {
    int X, Y;
    std::wstring Text;
    int CallChars;
};

int CALLBACK NoteGlyphs(HDC, HANDLETABLE*, const ENHMETARECORD* R, int, LPARAM Data) {
    if (R->iType != EMR_EXTTEXTOUTW)
        return 1;
    const auto* T = reinterpret_cast<const EMREXTTEXTOUTW*>(R);
    const auto* Base = reinterpret_cast<const BYTE*>(R);
    const auto* Chars = reinterpret_cast<const wchar_t*>(Base + T->emrtext.offString);
    const auto* Dx = T->emrtext.offDx ? reinterpret_cast<const INT*>(Base + T->emrtext.offDx) : nullptr;
    const int N = int(T->emrtext.nChars);
    int X = T->emrtext.ptlReference.x;
    for (int I = 0; I < N;) {
        const int Units = I + 1 < N && Chars[I] >= 0xD800 && Chars[I] < 0xDC00 ? 2 : 1;
        reinterpret_cast<std::vector<TDrawnGlyph>*>(Data)->push_back(
            {X, int(T->emrtext.ptlReference.y), std::wstring(Chars + I, size_t(Units)), N});
        for (int K = 0; K < Units; ++K)
            X += Dx ? Dx[I + K] : 0;
        I += Units;
    }
    return 1;
}

class MemoShownChars : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(20, 20, 760, 200);
        Memo = new THSMemo(Form.get());
        Memo->SetParent(Form.get());
        Memo->SetAlign(TAlign::alClient);
        Memo->SetBorderStyle(TBorderStyle::bsNone);
        Memo->SetFixedMetrics(CW, LH);
        Memo->SetOptions(0);
        // A face of the system with Arabic letters and combining marks, for the pictures.
        Memo->Font().SetName("DejaVu Sans Mono");
    }
    void TearDown() override {
        Form.reset();
        UiTest::TearDown();
    }
    void Load(const std::string& Bytes) {
        TMemoryStream Stream;
        Stream.WriteString(Bytes);
        Stream.SetPosition(0);
        Memo->GetSource()->LoadFromStream(Stream);
    }
    // What the painter draws on the platform's own canvas, glyph by glyph.
    std::vector<TDrawnGlyph> DrawnGlyphs() {
        const int W = Memo->ClientWidth(), H = Memo->ClientHeight();
        TMetafile Picture;
        {
            TMetafileCanvas Canvas(Picture, nullptr, W, H);
            TCanvasDrawSink Sink(Canvas);
            Memo->PaintTo(Sink, RECT{0, 0, W, H});
        }
        std::vector<TDrawnGlyph> Glyphs;
        EnumEnhMetaFile(nullptr, Picture.Handle(), NoteGlyphs, &Glyphs, nullptr);
        return Glyphs;
    }
    std::unique_ptr<TForm> Form;
    THSMemo* Memo = nullptr;
};

bool RightToLeftOrCombining(wchar_t C) {
    return (C >= 0x0590 && C < 0x0700) || (C >= 0x0300 && C < 0x0370);
}

// A real page of each set opened: every row shows the line's characters, each one glyph at the
// column of its first byte, in the page's order; right-to-left letters and combining marks are
// each drawn alone at their own column, never reordered or joined by the platform. The pages in
// one-byte sets and in Shift_JIS, EUC-JP, GBK, GB18030 and Big5 are real translations and pages of
// the system (its catalogue of apt, the server's manual, a manual page) made in that set.
TEST_F(MemoShownChars, EveryPageIsDrawnInItsOwnCharacters) {
    struct TCase {
        const char* Name;
        std::string Path;
        UINT CodePage; // of the file
        bool Utf16 = false;
        std::string Twin = {}; // the page in UTF-8
    } Cases[] = {
        {"Polish1250", kData + "\\polish-windows-1250.html", 1250},
        {"PolishLatin2", kData + "\\polish-iso-8859-2.html", 28592},
        {"Russian1251", kData + "\\russian-windows-1251.html", 1251},
        {"RussianKoi8", kData + "\\russian-koi8-r.html", 20866},
        {"Greek1253", kData + "\\greek-windows-1253.html", 1253},
        {"GreekLatin7", kData + "\\greek-iso-8859-7.html", 28597},
        {"Turkish1254", kData + "\\turkish-windows-1254.html", 1254},
        {"Arabic1256", kData + "\\arabic-windows-1256.html", 1256},
        {"Vietnamese1258", kData + "\\vietnamese-windows-1258.html", 1258},
        {"JapaneseShiftJis", kData + "\\japanese-shift_jis.html", 932},
        {"JapaneseEucJp", kData + "\\japanese-euc-jp.html", 20932},
        {"KoreanEucKr", kManual + "ko\\bind.html", 949},
        {"ChineseGbk", kData + "\\chinese-gbk.html", 936},
        {"ChineseGb18030", kData + "\\chinese-gb18030.html", 54936, false, "chinese-gb18030.utf-8.txt"},
        {"ChineseBig5", kData + "\\chinese-big5.html", 950},
        {"RussianUtf8", kManual + "ru\\getting-started.html", CP_UTF8},
        {"GreekUtf16", kData + "\\greek-utf-16.html", 1200, true},
    };
    Form->Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form->Handle()) != 0; }));
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string File = FileBytes(C.Path);
        if (File.empty()) {
            ADD_FAILURE() << C.Path << " is missing";
            continue;
        }
        Load(File);
        const TFileEncoding& Form_ = Memo->GetSource()->FileEncoding();
        ASSERT_TRUE(Form_.HeldAsUtf8 || Form_.LeadBytePage != 0) << "the page is held in its own set";
        // The real manual pages begin with lines of ASCII: their lines of other characters are shown.
        const int32_t Count = Memo->GetSource()->GetStrCount();
        const std::vector<std::vector<TGlyph>> Expected =
            ExpectedLines(File, C.CodePage, C.Utf16, C.Twin.empty() ? "" : FileBytes(kData + "\\" + C.Twin));
        int32_t Top = 0;
        while (Top < Count && Top < int32_t(Expected.size()) &&
               std::all_of(Expected[size_t(Top)].begin(), Expected[size_t(Top)].end(),
                           [](const TGlyph& G) { return G.Text[0] < 0x80; }))
            ++Top;
        Memo->SetWinLine(std::max(0, Top - 1));
        const int32_t First = Memo->WinLine();
        const std::vector<TDrawnGlyph> Drawn = DrawnGlyphs();
        const int Columns = Memo->ClientWidth() / CW;
        int Beyond = 0;
        for (int Row = 0; Row < Memo->ClientHeight() / LH; ++Row) {
            const int32_t Line = First + Row;
            if (Line >= Count || Line >= int32_t(Expected.size()))
                break;
            // The glyphs of the row by their place; one drawn by two runs (a character split by
            // a change of colour) is one glyph.
            std::map<int, std::wstring> AtX;
            for (const TDrawnGlyph& G : Drawn)
                if (G.Y == Row * LH && G.X >= 0) {
                    AtX[G.X] = G.Text;
                    if (RightToLeftOrCombining(G.Text[0])) {
                        EXPECT_EQ(G.CallChars, 1) << "line " << Line << " drawn with its neighbours";
                    }
                }
            std::vector<TGlyph> Shown, Wanted;
            for (const auto& [X, Text] : AtX)
                Shown.push_back({X / CW, Text});
            for (const TGlyph& G : Expected[size_t(Line)]) {
                if (G.Column >= Columns)
                    break;
                Wanted.push_back(G);
                Beyond += G.Text[0] >= 0x80;
            }
            Shown.resize(std::min(Shown.size(), Wanted.size()));
            EXPECT_EQ(Shown, Wanted) << "line " << Line;
        }
        EXPECT_GE(Beyond, 3) << "the rows shown hold the page's own characters";
        UpdateWindow(Memo->Handle());
        PumpUntil([] { return false; }, 50);
        TBitmap Shot;
        CaptureClient(*Form, Shot);
        SavePng(Shot, TestOutputFolder() + "\\MemoShown" + C.Name + ".png");
    }
}

// A byte that is no character of the page's set is drawn as a mark over its own column, and the
// characters beside it as themselves: a byte UTF-8 never begins with, a byte windows-1253 leaves
// undefined, and a lead byte of Shift_JIS at a line's end.
TEST_F(MemoShownChars, AByteThatIsNoCharacterOfTheSetIsAMark) {
    struct TCase {
        const char* Charset;
        std::string Line;
        std::wstring Shown;
    } Cases[] = {
        {"utf-8", "\xCE\xB1\xFF\xCE\xB2", L"\u03B1\uFFFD\u03B2"},
        {"windows-1253", "\xE1\xAA\xE2", L"\u03B1\uFFFD\u03B2"},
        {"shift_jis", "\x93\xFA\x82", L"\u65E5\uFFFD"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Charset);
        Load(std::string("<meta charset=\"") + C.Charset + "\">\n" + C.Line + "\n");
        TRecordingSink Sink;
        Memo->PaintTo(Sink, RECT{0, 0, Memo->ClientWidth(), Memo->ClientHeight()});
        std::wstring Shown;
        std::vector<int> Advances;
        for (const TRecordedOp& Op : Sink.Ops)
            if (Op.Kind == TRecordedOp::opText && Op.R.top == LH) {
                Shown += Op.Shown;
                Advances.insert(Advances.end(), Op.Advances.begin(), Op.Advances.end());
            }
        EXPECT_EQ(Shown, C.Shown);
        // Each glyph over its bytes' columns.
        int Room = 0;
        for (int A : Advances)
            Room += A;
        EXPECT_EQ(Room, int(C.Line.size()) * CW);
    }
}

// A style drawn in capitals shows each letter's capital as the page's own set holds it: the
// Turkish dotless ı as I, the Greek final ς as Σ, Cyrillic and Polish letters as theirs, never the
// letter the program's code page has at the same byte; the text keeps its letters.
TEST_F(MemoShownChars, AStyleInCapitalsShowsThePagesOwnCapitals) {
    TDigitParser Digits;
    Memo->SetOptions(moColorSyntax);
    Memo->TextStyles().GetItem(0)->SetUpperCase(true);
    Memo->TextStyles().GetItem(6)->SetUpperCase(true);
    struct TCase {
        const char* Charset;
        std::string Line;
        std::wstring Shown;
    } Cases[] = {
        {"windows-1254", "\xFDl\xFDk \xFEi\xFE", L"ILIK \u015EI\u015E"},
        {"windows-1253", "\xEB\xE1\xF2", L"\u039B\u0391\u03A3"},
        {"windows-1251", "\xEF\xF0\xE8\xE2\xE5\xF2", L"\u041F\u0420\u0418\u0412\u0415\u0422"},
        {"iso-8859-2", "b\xEA\x64\xB1", L"B\u0118D\u0104"},
        {"utf-8", "b\xC4\x99\x64\xC4\x85 \xC3\xBF", L"B\u0118D\u0104 \u0178"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Charset);
        Load(std::string("<meta charset=\"") + C.Charset + "\">\n" + C.Line + "\n");
        Memo->GetSource()->SetSyntaxParser(&Digits);
        TRecordingSink Sink;
        Memo->PaintTo(Sink, RECT{0, 0, Memo->ClientWidth(), Memo->ClientHeight()});
        std::wstring Shown;
        for (const TRecordedOp& Op : Sink.Ops)
            if (Op.Kind == TRecordedOp::opText && Op.R.top == LH)
                Shown += Op.Shown;
        EXPECT_EQ(Shown, C.Shown);
        EXPECT_EQ(Memo->GetSource()->Lines().Get(1), C.Line);
        Memo->GetSource()->SetSyntaxParser(nullptr);
    }
}

// The exports write the characters the view shows: RTF each beyond the code page as its escape of
// its number, HTML as a character reference, for a page in windows-1251 and one in UTF-8.
TEST_F(MemoShownChars, ExportsWriteThePagesCharacters) {
    for (const std::string& Path :
         {kData + "\\russian-windows-1251.html", kManual + "ru\\getting-started.html"}) {
        SCOPED_TRACE(Path);
        const std::string File = FileBytes(Path);
        ASSERT_FALSE(File.empty()) << Path << " is missing";
        Load(File);
        TMemoryStream Rtf, Html;
        Memo->ExportToRtfStream(Rtf);
        Memo->ExportToHtmlStream(Html);
        Rtf.SetPosition(0);
        Html.SetPosition(0);
        const std::string R = Rtf.ReadRemaining(), H = Html.ReadRemaining();
        // Every Cyrillic letter of the page is written as itself.
        std::wstring Page = ShownCharacters::Wide(Memo->GetSource()->FileEncoding(), Memo->GetText());
        int Letters = 0;
        for (size_t I = 0; I < Page.size(); ++I) {
            const wchar_t C = Page[I];
            if (C < 0x0410 || C > 0x044F)
                continue;
            ++Letters;
            EXPECT_NE(R.find("\\u" + std::to_string(int(C)) + "?"), std::string::npos) << int(C);
            EXPECT_NE(H.find("&#" + std::to_string(int(C)) + ";"), std::string::npos) << int(C);
            if (HasFailure())
                break;
        }
        EXPECT_GE(Letters, 20);
        // No byte of the page is written as the program's letter of the same byte.
        EXPECT_EQ(H.find("\xCE"), std::string::npos);
    }
}

} // namespace
