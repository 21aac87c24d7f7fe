#include "controls/textmodel/MemoOptions.h"

#include "controls/textmodel/CodeTemplates.h"
#include "controls/textmodel/MemoOptionNames.h"
#include "controls/textmodel/TabRack.h"
#include "controls/textmodel/TextEncoding.h"
#include "framework/core/CodePage.h"
#include "framework/core/SysUtils.h"

namespace {

const TEnumInfo kDirectionInfo{{"sdForward", "sdBackward"}};
const TEnumInfo kScopeInfo{{"ssGlobal", "ssSelectedText"}};
const TEnumInfo kOriginInfo{{"soFromCursor", "soEntireScope"}};
const TEnumInfo kWhereInfo{{"swProjectFiles", "swOpenFiles", "swDirectories", "swOther"}};

} // namespace

ZEL_DEFINE_CLASS(TMemoSourceOptions, TOptionExt,
                 {Prop::Bool<TMemoSourceOptions>("KeepTrailingBlanks",
                                                 &TMemoSourceOptions::KeepTrailingBlanks,
                                                 &TMemoSourceOptions::SetKeepTrailingBlanks),
                  Prop::Set<TMemoSourceOptions>("Options", &kStringsOptionInfo, &TMemoSourceOptions::Options,
                                                &TMemoSourceOptions::SetOptions),
                  Prop::String<TMemoSourceOptions>("TabStops", &TMemoSourceOptions::TabStops,
                                                   &TMemoSourceOptions::SetTabStops),
                  Prop::String<TMemoSourceOptions>("Delimeters", &TMemoSourceOptions::Delimeters,
                                                   &TMemoSourceOptions::SetDelimeters),
                  Prop::Int<TMemoSourceOptions>("BlockIndent", &TMemoSourceOptions::BlockIndent,
                                                &TMemoSourceOptions::SetBlockIndent)})

// The run state (ShowNotFound, ReplaceAll, InReplace, FirstSearch) is left out on purpose.
ZEL_DEFINE_CLASS(
    TSearchOptions, TOptionExt,
    {Prop::String<TSearchOptions>("TextToFind", &TSearchOptions::GetTextToFind,
                                  &TSearchOptions::SetTextToFind),
     Prop::String<TSearchOptions>("ReplaceWith", &TSearchOptions::GetReplaceWith,
                                  &TSearchOptions::SetReplaceWith),
     Prop::String<TSearchOptions>("FindCharsUtf8", &TSearchOptions::GetFindCharsUtf8,
                                  &TSearchOptions::SetFindCharsUtf8),
     Prop::String<TSearchOptions>("ReplaceCharsUtf8", &TSearchOptions::GetReplaceCharsUtf8,
                                  &TSearchOptions::SetReplaceCharsUtf8),
     Prop::Bool<TSearchOptions>("PromptOnReplace", &TSearchOptions::GetPromptOnReplace,
                                &TSearchOptions::SetPromptOnReplace),
     Prop::Bool<TSearchOptions>("CaseSensitive", &TSearchOptions::GetCaseSensitive,
                                &TSearchOptions::SetCaseSensitive),
     Prop::Bool<TSearchOptions>("WholeWordsOnly", &TSearchOptions::GetWholeWordsOnly,
                                &TSearchOptions::SetWholeWordsOnly),
     Prop::Bool<TSearchOptions>("RegularExpr", &TSearchOptions::GetRegularExpr,
                                &TSearchOptions::SetRegularExpr),
     Prop::Enum<TSearchOptions>("Direction", &kDirectionInfo, &TSearchOptions::GetDirection,
                                &TSearchOptions::SetDirection),
     Prop::Enum<TSearchOptions>("Scope", &kScopeInfo, &TSearchOptions::GetScope, &TSearchOptions::SetScope),
     Prop::Enum<TSearchOptions>("Origin", &kOriginInfo, &TSearchOptions::GetOrigin,
                                &TSearchOptions::SetOrigin),
     Prop::Enum<TSearchOptions>("Where", &kWhereInfo, &TSearchOptions::GetWhere, &TSearchOptions::SetWhere),
     Prop::String<TSearchOptions>("FileMask", &TSearchOptions::GetFileMask, &TSearchOptions::SetFileMask),
     Prop::Bool<TSearchOptions>("IncludeSubDirs", &TSearchOptions::GetIncludeSubDirs,
                                &TSearchOptions::SetIncludeSubDirs)})

void TMemoSourceOptions::InitValues() {
    FKeepTrailingBlanks = false;
    FOptions = kDefaultStringsOptions;
    FTabStops = "9,17";
    FDelimeters = "/{}+-*():=,;><$.#[]^@&~|%'";
    FBlockIndent = 1;
}

void TMemoSourceOptions::Changed() {
    if (!UpdateDisabled())
        Update();
}

void TMemoSourceOptions::SetKeepTrailingBlanks(bool v) {
    if (v == FKeepTrailingBlanks)
        return;
    FKeepTrailingBlanks = v;
    Changed();
}

void TMemoSourceOptions::SetOptions(TStringsOptions v) {
    if (v == FOptions)
        return;
    FOptions = v;
    Changed();
}

void TMemoSourceOptions::SetTabStops(const std::string& v) {
    if (v == FTabStops)
        return;
    // Checked here so that a bad stored list cannot reach every source.
    TTabRack probe;
    probe.SetTabStops(v);
    FTabStops = v;
    Changed();
}

void TMemoSourceOptions::SetDelimeters(const std::string& v) {
    if (v == FDelimeters)
        return;
    FDelimeters = v;
    Changed();
}

void TMemoSourceOptions::SetBlockIndent(int32_t v) {
    if (v == FBlockIndent)
        return;
    FBlockIndent = v;
    Changed();
}

void TMemoSourceOptions::Update() {
    if (UpdateDisabled())
        return;
    for (TCustomMemoSource* s : TCustomMemoSource::MemoSources())
        if (s->GetUseGlobalOptions())
            s->LoadGlobalOptions();
}

void TSearchOptions::InitValues() {
    ShowNotFound = ReplaceAll = InReplace = FirstSearch = false;
    TextToFind.clear();
    ReplaceWith.clear();
    FFindChars.clear();
    FReplaceChars.clear();
    PromptOnReplace = CaseSensitive = WholeWordsOnly = RegularExpr = false;
    Direction = sdForward;
    Scope = ssGlobal;
    Origin = soEntireScope;
    Where = swDirectories;
    FileMask.clear();
    IncludeSubDirs = false;
}

void TSearchOptions::Assign(TPersistent* source) {
    TOptionExt::Assign(source);
    if (auto* o = dynamic_cast<TSearchOptions*>(source)) {
        ShowNotFound = o->ShowNotFound;
        ReplaceAll = o->ReplaceAll;
        InReplace = o->InReplace;
        FirstSearch = o->FirstSearch;
        FFindChars = o->FFindChars;
        FReplaceChars = o->FReplaceChars;
    }
}

namespace {

std::string ProgramCodePageForm(const std::wstring& chars) {
    std::string text;
    const std::wstring_view w(chars);
    for (size_t i = 0; i < w.size(); ++i) {
        uint32_t c = uint16_t(w[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < w.size() && uint16_t(w[i + 1]) >= 0xDC00 &&
            uint16_t(w[i + 1]) <= 0xDFFF)
            ++i;
        char b;
        text += TextCodePage::FromUnicode(c, b) ? b : '?';
    }
    return text;
}

// The characters when their code-page form is still `text`, else the code-page text's own.
std::wstring CharsOf(const std::wstring& chars, const std::string& text) {
    return ProgramCodePageForm(chars) == text ? chars : TFileEncoding().WideText(text);
}

} // namespace

std::wstring TSearchOptions::FindChars() const {
    return CharsOf(FFindChars, TextToFind);
}

void TSearchOptions::SetFindChars(const std::wstring& v) {
    FFindChars = v;
    TextToFind = ProgramCodePageForm(v);
}

std::wstring TSearchOptions::ReplaceChars() const {
    return CharsOf(FReplaceChars, ReplaceWith);
}

void TSearchOptions::SetReplaceChars(const std::wstring& v) {
    FReplaceChars = v;
    ReplaceWith = ProgramCodePageForm(v);
}

std::string TSearchOptions::GetFindCharsUtf8() const {
    return WideToCodePage(CP_UTF8, FindChars());
}

void TSearchOptions::SetFindCharsUtf8(const std::string& v) {
    SetFindChars(CodePageToWide(CP_UTF8, v));
}

std::string TSearchOptions::GetReplaceCharsUtf8() const {
    return WideToCodePage(CP_UTF8, ReplaceChars());
}

void TSearchOptions::SetReplaceCharsUtf8(const std::string& v) {
    SetReplaceChars(CodePageToWide(CP_UTF8, v));
}

std::string TSearchOptions::GetDisplayTextToFind() const {
    return EnteredText(GetFindCharsUtf8());
}

namespace {
void RegisterTextModelOptionClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterOptionExt(TMemoSourceOptions::StaticClass());
    RegisterOptionExt(TSearchOptions::StaticClass());
    RegisterBuiltinTemplateSets();
}
} // namespace

TMemoSourceOptions* GlobalMemoSourceOptions() {
    RegisterTextModelOptionClasses();
    return GetOptions<TMemoSourceOptions>();
}

TSearchOptions* GetSearchOptions() {
    RegisterTextModelOptionClasses();
    return GetOptions<TSearchOptions>();
}

void SetSearchOptions(TSearchOptions* options) {
    TSearchOptions* shared = GetSearchOptions();
    if (options && options != shared)
        shared->Assign(options);
}

TSearchOptions* TCustomMemoSource::GetSearchOptions() {
    return ::GetSearchOptions();
}

void TCustomMemoSource::SetSearchOptions(TSearchOptions* options) {
    ::SetSearchOptions(options);
}

void TCustomMemoSource::SetUseGlobalOptions(bool value) {
    if (FUseGlobalOptions == value)
        return;
    FUseGlobalOptions = value;
    if (value)
        LoadGlobalOptions();
}

// Options, tab stops, delimiters, block indent and the trailing-blanks flag.
void TCustomMemoSource::LoadGlobalOptions() {
    TMemoSourceOptions* g = GlobalMemoSourceOptions();
    SetOptions(g->Options());
    SetTabStops(g->TabStops());
    SetDelimeters(g->Delimeters());
    SetBlockIndent(g->BlockIndent());
    KeepTrailingBlanks = g->KeepTrailingBlanks();
}
