// The standard configuration of the editor's views: message line styles, memo roles, trees,
// editor colours and the spell checker's word parsing.
#include "CoreTestSupport.h"

#include "controls/memo/Memo.h"
#include "controls/memo/MemoDrawSink.h"
#include "controls/textmodel/SchemeParser.h"
#include "controls/textmodel/SyntaxScheme.h"
#include "controls/tree/HSTree.h"
#include "editor/core/ViewSetup.h"
#include "framework/ui/ComCtrls.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Graphics.h"

#include <commctrl.h>

#include <memory>

namespace {

class ViewSetupTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        p = new prgclass;
    }
    void TearDown() override {
        ViewSetupHooks() = TViewSetupHooks();
        ConfigureSpellChecker("", 16);
        CoreTest::TearDown();
    }
    // The memo's styles after its own first ones: "name text/back".
    static std::vector<std::string> addedStyles(THSMemo& memo, int from) {
        std::vector<std::string> r;
        char buf[64];
        for (int i = from; i < memo.TextStyles().Count(); ++i) {
            TTextStyle* s = memo.TextStyles().GetItem(i);
            std::snprintf(buf, sizeof buf, " %06X/%06X", static_cast<unsigned>(s->Font().Color()),
                          static_cast<unsigned>(s->Color()));
            r.push_back(s->Name() + buf);
        }
        return r;
    }
};

TEST_F(ViewSetupTest, MessageLineStylesAreAddedInOrderAndOnlyOnce) {
    THSMemo memo(nullptr);
    const int own = memo.TextStyles().Count();
    EXPECT_EQ(AddMessageLineStyles(&memo, 2), 0);
    EXPECT_EQ(addedStyles(memo, own), std::vector<std::string>{"ZELStruct line FFFFFF/008000"});
    EXPECT_EQ(AddMessageLineStyles(&memo, 1), 0);
    EXPECT_EQ(addedStyles(memo, own),
              (std::vector<std::string>{"ZELStruct line FFFFFF/008000", "ZELWarning line 000000/00FFFF",
                                        "ZELError line FFFFFF/000080", "ZELMessage line FFFFFF/800000"}));
    // The numbers marked lines use stay put when the styles are asked for again.
    const int error = FindTextStyle(&memo, ErrorLineStyleName);
    AddMessageLineStyles(&memo, 1);
    EXPECT_EQ(memo.TextStyles().Count(), own + 4);
    EXPECT_EQ(FindTextStyle(&memo, "zelerror LINE"), error);
    EXPECT_EQ(AddMessageLineStyles(nullptr, 1), -1);
}

TEST_F(ViewSetupTest, MemoRolesDecideReadOnlyWrapGutterAndStyles) {
    struct Case {
        int32_t role;
        bool readOnly, wordWrap;
        TScrollStyle bars;
        int gutter;
        bool lineStyles;
    };
    const Case cases[] = {
        {0, false, false, TScrollStyle::ssBoth, 22, true},
        {MemoResultsText, true, false, TScrollStyle::ssBoth, 0, false},
        {MemoBrowserSource, true, true, TScrollStyle::ssVertical, 0, false},
        {MemoScratchPad1, false, true, TScrollStyle::ssVertical, 0, false},
        {MemoScratchPad2, false, true, TScrollStyle::ssVertical, 0, false},
        {MemoMessageText, true, true, TScrollStyle::ssBoth, 0, true},
    };
    p->config->rightMargin = 72;
    for (const Case& c : cases) {
        THSMemo memo(nullptr);
        InitEditorMemo(&memo, c.role);
        EXPECT_EQ(memo.ReadOnly(), c.readOnly) << c.role;
        EXPECT_EQ(memo.WordWrap(), c.wordWrap) << c.role;
        EXPECT_EQ(memo.ScrollBars(), c.bars) << c.role;
        EXPECT_EQ(memo.GutterWidth(), c.gutter) << c.role;
        EXPECT_EQ(FindTextStyle(&memo, ErrorLineStyleName) >= 0, c.lineStyles) << c.role;
        EXPECT_EQ(FindTextStyle(&memo, StructLineStyleName) >= 0, c.lineStyles || c.role == MemoResultsText)
            << c.role;
        EXPECT_EQ(memo.Font().Pitch(), TFontPitch::fpFixed) << c.role;
        EXPECT_EQ(memo.LeftIndent(), 6);
        EXPECT_EQ(memo.SpecialSymbols().EOFString(), "-End of file-");
        EXPECT_EQ(static_cast<unsigned char>(memo.SpecialSymbols().TabChar()), 187);
        if (c.role == 0) {
            EXPECT_EQ(memo.MarginPos(), 72);
        }
    }
}

// Colours one line with a list of style bytes, one a character, in the fonts of another parser (or,
// without one, in the memo's text styles, as the editor's language parsers are painted).
class TStyleListParser : public TSimpleParser {
public:
    TStyleListParser(TSimpleParser* Fonts, std::string Styles) : FFonts(Fonts), FStyles(std::move(Styles)) {}
    TFont* GetFont(int32_t Style) override { return FFonts ? FFonts->GetFont(Style) : nullptr; }
    bool GetBackColor(int32_t Style, uint32_t& Color) override {
        return FFonts && FFonts->GetBackColor(Style, Color);
    }
    int32_t ColorString(const std::string& Text, int32_t State, std::string& ColorData) override {
        ColorData = FStyles.substr(0, Text.size());
        return State;
    }
    bool StoreColorData() override { return true; }

private:
    TSimpleParser* FFonts;
    std::string FStyles;
};

// What the painter puts on the screen: text runs with their colours, and bookmark marks.
class TColourSink : public TMemoDrawSink {
public:
    struct TRun {
        int Left;
        TColor Text, Back;
    };
    void FillRect(const RECT&, TColor) override {}
    void TextOut(const RECT& Cell, int, int, const std::string&, TFont&, TColor FontColor, TColor BackColor,
                 bool, const int*) override {
        Runs.push_back({Cell.left, FontColor, BackColor});
    }
    void Line(int, int, int, int, TColor, int) override {}
    void Triangle(const POINT (&)[3], TColor Color) override { Marks.push_back(Color); }
    void DrawBitmap(TBitmap&, const RECT&, TColor) override {}
    void SetClip(const RECT*) override {}
    SIZE MeasureText(TFont&, const std::string& Text) override { return SIZE{LONG(Text.size() * 8), 16}; }
    void ExpandCollapseButton(int, int, int, int, bool) override {}
    std::vector<TRun> Runs;
    std::vector<TColor> Marks;
};

// Every colour a parser of the editor gives text (each text style of the code editor, which the
// language parsers write, and each font of the style-sheet scheme), and the bookmark marks drawn
// in the text, stand out from every mark the editor puts on message lines, as painted.
TEST_F(ViewSetupTest, TextAndBookmarksStandOutFromEveryMessageLineMark) {
    THSMemo memo(nullptr);
    InitEditorMemo(&memo, 0);
    ApplyEditorColors(&memo, 1);
    ASSERT_NE(memo.Options() & moColoredLineStyle, 0u) << "syntax colours stay on marked lines by default";
    ASSERT_NE(memo.Options() & moDrawLineBookmarks, 0u);
    memo.SetFixedMetrics(8, 16);
    memo.SetBounds(0, 0, 2400, 16); // one row
    TSyntaxParser styleSheets;
    TSyntaxScheme::FillStyleSheetScheme(styleSheets.SyntaxScheme());

    std::string textStyles, schemeFonts;
    for (int i = 0; i < memo.TextStyles().Count(); ++i)
        textStyles += static_cast<char>(i);
    const TFontList& fonts = styleSheets.SyntaxScheme().FontTable;
    for (int i = 0; i < fonts.Count(); ++i)
        schemeFonts += static_cast<char>(fonts.GetItem(i)->FontID);
    const struct {
        const char* Parser;
        TSimpleParser* Fonts;
        std::string Styles;
    } parsers[] = {{"language parsers", nullptr, textStyles}, {"style sheets", &styleSheets, schemeFonts}};

    for (const auto& parser : parsers) {
        TStyleListParser colours(parser.Fonts, parser.Styles);
        memo.GetSource()->SetSyntaxParser(&colours);
        memo.SetText(std::string(parser.Styles.size(), 'x'));
        memo.GetSource()->ToggleBookMarkForLine(1, 0);
        for (const char* markName :
             {WarningLineStyleName, ErrorLineStyleName, MessageLineStyleName, StructLineStyleName}) {
            const int mark = FindTextStyle(&memo, markName);
            ASSERT_GT(mark, 0) << markName;
            const TColor back = memo.TextStyles().GetItem(mark)->Color();
            memo.GetSource()->SetLineTextStyle(0, static_cast<uint8_t>(mark));
            TColourSink sink;
            memo.PaintTo(sink, RECT{0, 0, memo.Width(), memo.Height()});
            ASSERT_EQ(sink.Runs.size(), parser.Styles.size()) << parser.Parser;
            for (size_t i = 0; i < sink.Runs.size(); ++i) {
                const auto& run = sink.Runs[i];
                const int style = static_cast<uint8_t>(parser.Styles[i]);
                EXPECT_EQ(run.Back, back) << parser.Parser << ", style " << style << " on " << markName;
                EXPECT_GE(ContrastRatio(run.Text, run.Back), 4.5)
                    << parser.Parser << ", style " << style << " in " << std::hex << run.Text << " on "
                    << markName;
            }
            ASSERT_EQ(sink.Marks.size(), 1u);
            EXPECT_GE(ContrastRatio(sink.Marks[0], back), 4.5)
                << parser.Parser << ": the bookmark in " << std::hex << sink.Marks[0] << " on " << markName;
        }
        memo.GetSource()->SetSyntaxParser(nullptr);
    }
}

TEST_F(ViewSetupTest, TreesGetTheResultsHandlersByFlag) {
    int changes = 0, rightClicks = 0;
    ViewSetupHooks().ResultsTreeChange = [&](TObject*, THSTreeNode*) { ++changes; };
    ViewSetupHooks().ResultsTreeRightClick = [&](TObject*, THSTreeNode*, TRightClickAction&) {
        ++rightClicks;
    };
    struct Case {
        int32_t flags;
        bool change, rightClick, lines, root;
        int indent;
    };
    THSTree reference(nullptr);
    const Case cases[] = {
        {1, true, true, false, reference.ShowRoot(), reference.Indent()},
        {2, true, false, false, reference.ShowRoot(), reference.Indent()},
        {4, false, false, true, false, 19},
    };
    for (const Case& c : cases) {
        THSTree tree(nullptr);
        EXPECT_EQ(InitTreeView(&tree, c.flags), 0);
        EXPECT_TRUE(tree.RowSelect());
        EXPECT_FALSE(tree.HideSelection());
        EXPECT_TRUE(tree.ToolTips());
        EXPECT_EQ(static_cast<bool>(tree.OnChange), c.change) << c.flags;
        EXPECT_EQ(static_cast<bool>(tree.OnRightClickNode), c.rightClick) << c.flags;
        EXPECT_EQ(tree.ShowLines(), c.lines) << c.flags;
        EXPECT_EQ(tree.ShowRoot(), c.root) << c.flags;
        EXPECT_EQ(tree.Indent(), c.indent) << c.flags;
    }
    EXPECT_EQ(InitTreeView(nullptr, 1), -1);
    EXPECT_EQ(InitTabControl(nullptr, 1), -1);
    EXPECT_EQ(InitMemoSource(nullptr, 0), -1);
}

TEST_F(ViewSetupTest, TabControlsTrackTheMouseOnceParented) {
    TForm form(nullptr);
    auto* tabs = new TTabControl(&form);
    tabs->SetParent(&form);
    EXPECT_EQ(InitTabControl(tabs, 1), 0);
    // Set before the window exists, the style reaches the window when it is made.
    EXPECT_FALSE(tabs->HandleAllocated());
    EXPECT_NE(GetWindowLongPtrA(tabs->Handle(), GWL_STYLE) & TCS_HOTTRACK, 0);
    tabs->SetHotTrack(false);
    EXPECT_EQ(GetWindowLongPtrA(tabs->Handle(), GWL_STYLE) & TCS_HOTTRACK, 0);
    auto* plain = new TTabControl(&form);
    plain->SetParent(&form);
    EXPECT_EQ(InitTabControl(plain, 0), 0);
    if (plain->HandleAllocated()) {
        EXPECT_EQ(GetWindowLongPtrA(plain->Handle(), GWL_STYLE) & TCS_HOTTRACK, 0);
    }
}

TEST_F(ViewSetupTest, EditorColorsComeFromTheSettingsAndWideFacesLoseTheirStyle) {
    THSMemo memo(nullptr);
    InitEditorMemo(&memo, 0);
    // In a proportional face bold is wider; an underline changes no width.
    p->config->editorFont->SetName("Arial");
    p->config->editorFont->SetSize(12);
    TTextStyle* bold = memo.TextStyles().AddStyle("wide", 0, 0xFFFFFF);
    bold->Font().Assign(*p->config->editorFont);
    bold->Font().SetStyle(fsBold);
    TTextStyle* plain = memo.TextStyles().AddStyle("plain", 0, 0xFFFFFF);
    plain->Font().Assign(*p->config->editorFont);
    plain->Font().SetStyle(fsUnderline);
    p->config->editorFontColor = 0x112233;
    p->config->editorBackgroundColor = 0xEEFFEE;
    p->config->editorLineNumberColor = 0x0000FF;
    ApplyEditorColors(&memo, 0);
    EXPECT_NE(memo.Color(), static_cast<TColor>(0xEEFFEE)) << "without flag 1 nothing changes";
    ApplyEditorColors(&memo, 1);
    EXPECT_EQ(memo.Font().Color(), static_cast<TColor>(0x112233));
    EXPECT_EQ(memo.Color(), static_cast<TColor>(0xEEFFEE));
    EXPECT_EQ(memo.LineNumBackColor(), static_cast<TColor>(0xEEFFEE));
    EXPECT_EQ(memo.LineNumColor(), static_cast<TColor>(0x0000FF));
    EXPECT_EQ(memo.Font().Name(), "Arial");
    EXPECT_EQ(bold->Font().Style(), 0);
    EXPECT_EQ(plain->Font().Style(), fsUnderline) << "an underline does not change the width";
}

TEST_F(ViewSetupTest, SpellParsingKeepsOneEngineWithTheAmpersandAsMidWord) {
    const std::pair<std::string, std::string> cases[] = {{"'", "'&"}, {"&-", "&-"}, {"", "&"}};
    TMainParsingEngine* first = nullptr;
    for (const auto& [configured, used] : cases) {
        EXPECT_EQ(ConfigureSpellChecker(configured, 0), used);
        ASSERT_NE(SpellParsingEngine(), nullptr);
        if (!first)
            first = SpellParsingEngine();
        EXPECT_EQ(SpellParsingEngine(), first) << "one engine for the whole program";
        EXPECT_NE(SpellStringParser(), nullptr);
    }
    int setups = 0;
    ViewSetupHooks().SpellCheckerSetup = [&] { ++setups; };
    ConfigureSpellChecker("'", 2);
    EXPECT_EQ(setups, 1);
    ConfigureSpellChecker("'", 16);
    EXPECT_EQ(SpellParsingEngine(), nullptr);
    EXPECT_EQ(SpellStringParser(), nullptr);
}

} // namespace
