#include <gtest/gtest.h>

#include "SourceTestUtil.h"
#include "controls/textmodel/CodeTemplates.h"
#include "controls/textmodel/MemoOptions.h"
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
    source.SetTemplatesType("Delphi");
    EXPECT_EQ("Delphi", source.TemplatesType());
    const TMemoCodeTemplates& t = *source.CodeTemplates();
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
    EXPECT_EQ("None", source.TemplatesType());
    source.SetTemplatesType("C++");
    EXPECT_EQ(17, source.CodeTemplates()->Count());
    const TMemoCodeTemplate* sw = source.CodeTemplates()->GetItem(11);
    EXPECT_EQ("switche", sw->Name());
    EXPECT_EQ(8, sw->Code()->Count());
    EXPECT_EQ("switch (|)", sw->Code()->Get(0));
    // Unknown names and the sets without a fill routine leave the collection alone.
    source.SetTemplatesType("Cobol");
    EXPECT_EQ("C++", source.TemplatesType());
    source.SetTemplatesType("Custom");
    EXPECT_EQ("Custom", source.TemplatesType());
    EXPECT_EQ(17, source.CodeTemplates()->Count());
    source.SetTemplatesType("Clipper");
    EXPECT_EQ(16, source.CodeTemplates()->Count());
}

TEST(MemoSourcePublished, EveryRowInStreamingOrderReachesTheSourcesState) {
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
    EXPECT_EQ("C++", source.TemplatesType());
    EXPECT_EQ("C++", GetStrProp(&source, type));
    EXPECT_EQ(17, source.CodeTemplates()->Count());

    SetStrProp(&source, type, "Custom"); // a set with no fill routine keeps the collection
    EXPECT_EQ(17, source.CodeTemplates()->Count());
    const TPropInfo* templates = GetPropInfo(&source, "CodeTemplates");
    EXPECT_EQ(TMemoCodeTemplates::StaticClass(), static_cast<const TMetaClass*>(templates->PropClass));
    EXPECT_EQ(source.CodeTemplates(), GetObjectProp(&source, templates));
    TMemoCodeTemplates mine;
    mine.AddTemplate("hi", "greeting", "hello");
    SetObjectProp(&source, templates, &mine);
    ASSERT_EQ(1, source.CodeTemplates()->Count());
    EXPECT_EQ("hi", source.CodeTemplates()->GetItem(0)->Name());
    TStringList notTemplates;
    EXPECT_THROW(SetObjectProp(&source, templates, &notTemplates), EPropertyError);
    EXPECT_EQ(1, source.CodeTemplates()->Count());

    const TPropInfo* global = GetPropInfo(&source, "UseGlobalOptions");
    EXPECT_EQ(0, GetOrdProp(&source, global));
    SetOrdProp(&source, global, 1);
    EXPECT_TRUE(source.GetUseGlobalOptions());
    EXPECT_EQ(1, GetOrdProp(&source, global));

    EXPECT_THROW(source.SetCodeTemplates(&notTemplates), EPropertyError);

    const TPropInfo* version = GetPropInfo(&source, "Version");
    EXPECT_EQ("4.01", GetStrProp(&source, version));
    EXPECT_TRUE(version->IsReadOnly());
    EXPECT_FALSE(IsStoredProp(&source, version));

    // The text form carries the templates and the switch, and reading it back restores them.
    const std::string text = ObjectToText(&source);
    EXPECT_NE(text.find("TemplatesType = 'Custom'"), std::string::npos) << text;
    EXPECT_NE(text.find("UseGlobalOptions = True"), std::string::npos) << text;
    EXPECT_EQ(text.find("Version"), std::string::npos) << text;
    TMemoSource copy;
    ObjectFromText(text, &copy);
    EXPECT_EQ("Custom", copy.TemplatesType());
    EXPECT_TRUE(copy.GetUseGlobalOptions());
    ASSERT_EQ(1, copy.CodeTemplates()->Count());
    EXPECT_EQ("hi", copy.CodeTemplates()->GetItem(0)->Name());
}

// A source class that watches the switch sees every write, by name included.
TEST(MemoSourcePublished, WritesOfTheGlobalOptionsSwitchGoThroughTheVirtualSetter) {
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
    EXPECT_FALSE(source.GetUseGlobalOptions());
}

// The source's members reach the shared options.
TEST(SearchOptions, TheSourcesOptionsAreTheSharedOnes) {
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
    follows.SetUseGlobalOptions(true);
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

TEST(SearchOptions, DisplayTextIsTheTextAsEntered) {
    TSearchOptions& o = *GetSearchOptions();
    o.TextToFind = "a&b&&c";
    EXPECT_EQ("a&b&&c", o.GetDisplayTextToFind());
    o.InitValues();
    EXPECT_EQ(soEntireScope, o.Origin);
    EXPECT_EQ(swDirectories, o.Where);
}

} // namespace
