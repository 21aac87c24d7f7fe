#include <gtest/gtest.h>

#include "SourceTestUtil.h"
#include "controls/textmodel/CodeTemplates.h"
#include "controls/textmodel/MemoOptions.h"
#include "controls/textmodel/SourceExtras.h"
#include "framework/core/ObjectText.h"
#include "framework/core/Properties.h"
#include "framework/core/Strings.h"

namespace {

std::string Names(const std::vector<TMemoCodeTemplate*>& list) {
    std::string out;
    for (auto* t : list)
        out += (out.empty() ? "" : ",") + t->Name();
    return out;
}

TEST(CodeTemplates, FilterByPrefix) {
    TMemoSource source;
    SetTemplatesType(source, "Delphi");
    EXPECT_EQ("Delphi", GetTemplatesType(source));
    const TMemoCodeTemplates& t = GetCodeTemplates(source);
    EXPECT_EQ(22, t.Count());
    const struct {
        const char* prefix;
        const char* names;
        bool exact;
    } cases[] = {
        {"if", "ifb,ife,ifeb,ifs", false}, {"ifs", "ifs", true}, {"IFB", "ifb", true},
        {"try", "trycf,trye,tryf", false}, {"zz", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        std::vector<TMemoCodeTemplate*> list;
        bool exact = !c.exact;
        t.FilterNames(list, c.prefix, exact);
        EXPECT_EQ(c.names, Names(list));
        EXPECT_EQ(c.exact, exact);
    }
    std::vector<TMemoCodeTemplate*> all;
    bool exact = true;
    t.FilterNames(all, "", exact);
    EXPECT_EQ(22u, all.size());
    EXPECT_FALSE(exact);

    TStringList lines;
    EXPECT_EQ(0, t.ConvertCodeTemplates(&lines, "ifs"));
    ASSERT_EQ(1, lines.Count());
    EXPECT_EQ("~ifs~|if (no begin/end)", lines.Get(0));
    EXPECT_EQ(-1, t.ConvertCodeTemplates(&lines, "with"));
    EXPECT_EQ(2, lines.Count());
}

TEST(CodeTemplates, SetsAndTheirCode) {
    TMemoSource source;
    EXPECT_EQ("None", GetTemplatesType(source));
    SetTemplatesType(source, "C++");
    EXPECT_EQ(17, GetCodeTemplates(source).Count());
    const TMemoCodeTemplate* sw = GetCodeTemplates(source).GetItem(11);
    EXPECT_EQ("switche", sw->Name());
    EXPECT_EQ(8, sw->Code()->Count());
    EXPECT_EQ("switch (|)", sw->Code()->Get(0));
    // Unknown names and the sets without a fill routine leave the collection alone.
    SetTemplatesType(source, "Cobol");
    EXPECT_EQ("C++", GetTemplatesType(source));
    SetTemplatesType(source, "Custom");
    EXPECT_EQ("Custom", GetTemplatesType(source));
    EXPECT_EQ(17, GetCodeTemplates(source).Count());
    SetTemplatesType(source, "Clipper");
    EXPECT_EQ(16, GetCodeTemplates(source).Count());
}

TEST(MemoSourcePublished, EveryRowInStreamingOrderReachesTheStateTheCommandsUse) {
    RegisterMemoSourceCommands();
    TMemoSource source;
    std::string names;
    for (const TPropInfo* p : TMemoSource::StaticClass()->Properties())
        if (p->Name != "Name" && p->Name != "Tag")
            names += (names.empty() ? "" : ",") + p->Name;
    EXPECT_EQ("Options,SyntaxParser,TabStops,Delimeters,Lines,ReadOnly,BlockIndent,SpacesInTab,"
              "CodeTemplates,TemplatesType,HighlightUrls,BlockOption,OutFormat,AllowUndo,UndoLimit,"
              "OnGetBackupName,OnGetSelectionType,OnSearchException,OnPasteFromClipboard,OnCreateDialog,"
              "UseGlobalOptions,Version",
              names);
    for (const char* event : {"OnSearchException", "OnPasteFromClipboard", "OnCreateDialog"})
        EXPECT_EQ(tkMethod, GetPropInfo(&source, event)->Kind) << event;

    const TPropInfo* type = GetPropInfo(&source, "TemplatesType");
    EXPECT_EQ("None", GetStrProp(&source, type));
    SetStrProp(&source, type, "C++");
    EXPECT_EQ("C++", GetTemplatesType(source));
    EXPECT_EQ("C++", GetStrProp(&source, type));
    EXPECT_EQ(17, GetCodeTemplates(source).Count());

    SetStrProp(&source, type, "Custom"); // a set with no fill routine keeps the collection
    EXPECT_EQ(17, GetCodeTemplates(source).Count());
    const TPropInfo* templates = GetPropInfo(&source, "CodeTemplates");
    EXPECT_EQ(TMemoCodeTemplates::StaticClass(), static_cast<const TMetaClass*>(templates->PropClass));
    EXPECT_EQ(&GetCodeTemplates(source), GetObjectProp(&source, templates));
    TMemoCodeTemplates mine;
    mine.AddTemplate("hi", "greeting", "hello");
    SetObjectProp(&source, templates, &mine);
    ASSERT_EQ(1, GetCodeTemplates(source).Count());
    EXPECT_EQ("hi", GetCodeTemplates(source).GetItem(0)->Name());
    TStringList notTemplates;
    EXPECT_THROW(SetObjectProp(&source, templates, &notTemplates), EPropertyError);
    EXPECT_EQ(1, GetCodeTemplates(source).Count());

    const TPropInfo* global = GetPropInfo(&source, "UseGlobalOptions");
    EXPECT_EQ(0, GetOrdProp(&source, global));
    SetOrdProp(&source, global, 1);
    EXPECT_TRUE(GetUseGlobalOptions(source));
    EXPECT_EQ(1, GetOrdProp(&source, global));

    // The source's members reach the same state.
    EXPECT_EQ("Custom", source.TemplatesType());
    source.SetTemplatesType("C++");
    EXPECT_EQ("C++", GetTemplatesType(source));
    EXPECT_EQ(&GetCodeTemplates(source), source.CodeTemplates());
    source.SetCodeTemplates(&mine);
    EXPECT_EQ(1, GetCodeTemplates(source).Count());
    EXPECT_THROW(source.SetCodeTemplates(&notTemplates), EPropertyError);
    source.SetUseGlobalOptions(false);
    EXPECT_FALSE(GetUseGlobalOptions(source));
    EXPECT_FALSE(source.GetUseGlobalOptions());
    source.SetTemplatesType("Custom");
    SetOrdProp(&source, global, 1);

    const TPropInfo* version = GetPropInfo(&source, "Version");
    EXPECT_EQ("4.01", GetStrProp(&source, version));
    EXPECT_TRUE(version->IsReadOnly());
    EXPECT_FALSE(IsStoredProp(&source, version));

    // The text form carries the rows the commands keep, and reading it back reaches their state.
    const std::string text = ObjectToText(&source);
    EXPECT_NE(text.find("TemplatesType = 'Custom'"), std::string::npos) << text;
    EXPECT_NE(text.find("UseGlobalOptions = True"), std::string::npos) << text;
    EXPECT_EQ(text.find("Version"), std::string::npos) << text;
    TMemoSource copy;
    ObjectFromText(text, &copy);
    EXPECT_EQ("Custom", GetTemplatesType(copy));
    EXPECT_TRUE(GetUseGlobalOptions(copy));
    ASSERT_EQ(1, GetCodeTemplates(copy).Count());
    EXPECT_EQ("hi", GetCodeTemplates(copy).GetItem(0)->Name());
}

// A source class that watches the switch sees every write, by name included.
TEST(MemoSourcePublished, WritesOfTheGlobalOptionsSwitchGoThroughTheVirtualSetter) {
    RegisterMemoSourceCommands();
    struct Watching : TMemoSource {
        int Calls = 0;
        void SetUseGlobalOptions(bool value) override {
            ++Calls;
            TMemoSource::SetUseGlobalOptions(value);
        }
    } source;
    SetOrdProp(&source, GetPropInfo(&source, "UseGlobalOptions"), 1);
    ObjectFromText("object S: TMemoSource\r\n  UseGlobalOptions = False\r\nend\r\n", &source);
    EXPECT_EQ(2, source.Calls);
    EXPECT_FALSE(GetUseGlobalOptions(source));
}

// Once the commands are registered, the core's members reach the shared options they keep.
TEST(SearchOptions, TheSourcesOptionsAreTheSharedOnes) {
    RegisterMemoSourceCommands();
    EXPECT_EQ(GetSearchOptions(), TCustomMemoSource::GetSearchOptions());
    const std::string before = GetSearchOptions()->TextToFind;
    TSearchOptions mine;
    mine.TextToFind = "needle";
    mine.CaseSensitive = true;
    mine.ReplaceAll = true;
    TCustomMemoSource::SetSearchOptions(&mine);
    EXPECT_EQ("needle", GetSearchOptions()->TextToFind);
    EXPECT_TRUE(GetSearchOptions()->CaseSensitive);
    EXPECT_TRUE(GetSearchOptions()->ReplaceAll);
    TCustomMemoSource::SetSearchOptions(nullptr); // nothing to copy: unchanged
    EXPECT_EQ("needle", GetSearchOptions()->TextToFind);
    mine.TextToFind = before;
    mine.CaseSensitive = mine.ReplaceAll = false;
    TCustomMemoSource::SetSearchOptions(&mine);

    TMemoSource source;
    source.SetTabStops("3");
    ASSERT_NE(GlobalMemoSourceOptions()->TabStops(), "3");
    source.LoadGlobalOptions();
    EXPECT_EQ(source.TabStops(), GlobalMemoSourceOptions()->TabStops());
}

// The texts to find and to replace with are stored whole, in UTF-8 beside their code-page form;
// options stored before, with the code-page form alone, are read as they were.
TEST(SearchOptions, StoredTextsKeepEveryCharacter) {
    TSearchOptions Mine;
    Mine.SetFindChars(L"\u8A2D\u5B9A caf\u00E9");
    Mine.SetReplaceChars(L"\uC2DC\uD5D8");
    const std::string Text = ObjectToText(&Mine);
    TSearchOptions Read;
    ObjectFromText(Text, &Read);
    EXPECT_EQ(Read.FindChars(), L"\u8A2D\u5B9A caf\u00E9") << Text;
    EXPECT_EQ(Read.TextToFind, "?? caf\xE9");
    EXPECT_EQ(Read.ReplaceChars(), L"\uC2DC\uD5D8") << Text;
    std::string Before;
    for (size_t At = 0, End; At < Text.size(); At = End + 1) {
        End = std::min(Text.find('\n', At), Text.size());
        if (Text.find("CharsUtf8", At) > End)
            Before += Text.substr(At, End + 1 - At);
    }
    TSearchOptions Old;
    ObjectFromText(Before, &Old);
    EXPECT_EQ(Old.FindChars(), L"?? caf\u00E9") << Before;
    EXPECT_EQ(Old.TextToFind, "?? caf\xE9");
}

TEST(MemoOptions, SharedTabStopsReachOnlySourcesThatUseThem) {
    TMemoSourceOptions* g = GlobalMemoSourceOptions();
    const std::string oldStops = g->TabStops();
    TMemoSource follows, own;
    SetUseGlobalOptions(follows, true);
    own.SetTabStops("5");
    g->SetTabStops("4,8");
    EXPECT_EQ("4,8", follows.TabStops());
    EXPECT_EQ("5", own.TabStops());
    EXPECT_THROW(g->SetTabStops("17,9"), Exception);
    EXPECT_EQ("4,8", g->TabStops());
    g->SetBlockIndent(3);
    EXPECT_EQ(3, follows.BlockIndent());
    EXPECT_EQ(1, own.BlockIndent());
    g->SetTabStops(oldStops);
    g->SetBlockIndent(1);
}

TEST(SearchOptions, DisplayTextDoublesAmpersands) {
    TSearchOptions& o = *GetSearchOptions();
    o.TextToFind = "a&b&&c";
    EXPECT_EQ("a&&b&&&&c", o.GetDisplayTextToFind());
    o.InitValues();
    EXPECT_EQ(soEntireScope, o.Origin);
    EXPECT_EQ(swDirectories, o.Where);
}

} // namespace
