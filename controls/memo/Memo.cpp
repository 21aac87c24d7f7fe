// The memo itself: its published properties, the unit's list of memos and its start-up, making and
// destroying a memo, binding it to a source, its text and selection as the source holds them, and focus.
#include "controls/memo/Memo.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "controls/foundation/FreeNotifications.h"
#include "controls/foundation/PropertyUtils.h"
#include "controls/foundation/RegistryStorage.h"
#include "controls/memo/KeyMapTables.h"
#include "controls/memo/MemoAttributes.h"
#include "controls/memo/MemoPopupList.h"
#include "controls/memo/MemoScopes.h"
#include "controls/textmodel/CodeTemplates.h"
#include "controls/textmodel/MemoOptionNames.h"
#include "controls/textmodel/SchemeParser.h"
#include "controls/textmodel/SourceCommands.h"
#include "controls/textmodel/dialogs/SourceDialogs.h"
#include "framework/core/Properties.h"
#include "framework/ui/Clipbrd.h"

const TEnumInfo& MemoOptionInfo();

namespace {
std::vector<TCustomHSMemo*>& Memos() {
    static std::vector<TCustomHSMemo*> List;
    return List;
}
TCustomMemoSource* GLastFocusedSource = nullptr;

void LastFocusedSourceFreed(TObject*) {
    GLastFocusedSource = nullptr;
}

// The text last worked in is forgotten when it goes, whichever memo showed it and whenever.
void SetLastFocusedSource(TCustomMemoSource* Source) {
    if (Source == GLastFocusedSource)
        return;
    const TFreeNotifyProc Forget(&LastFocusedSourceFreed);
    if (GLastFocusedSource)
        dcRemoveFreeNotification(GLastFocusedSource, Forget);
    GLastFocusedSource = Source;
    if (Source)
        dcAddFreeNotification(Source, Forget);
}

template <class V>
TPropInfo MemoObject(const char* Name, V* (*Get)(TCustomHSMemo*), void (*Set)(TCustomHSMemo*, V*)) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = tkClass;
    P.PropClass = &V::StaticClass;
    P.GetObj = [Get](TObject* O) -> TObject* { return Get(static_cast<TCustomHSMemo*>(O)); };
    P.SetObj = [Set](TObject* O, TObject* Value) {
        if (auto* X = dynamic_cast<V*>(Value))
            Set(static_cast<TCustomHSMemo*>(O), X);
    };
    return P;
}

TCustomHSMemo* M(TObject* O) {
    return static_cast<TCustomHSMemo*>(O);
}

const TEnumInfo kWordSelectionTypeInfo{{"wsWordOnly", "wsWordWithSpace", "wsUntilNextWord"}};
const TEnumInfo kGutterImgsAlignInfo{{"iaLeft", "iaRight"}};
const TEnumInfo kPrintOptionInfo{{"poWrapLines", "poInColor", "poPrintSel", "poPrintHeader", "poLineNumbers",
                                  "poPrintSyntax", "poShowProgress"}};
const TEnumInfo kClipboardTypeInfo{{"cbNormal", "cbRtf"}};
const TEnumInfo kBkgndOptionInfo{
    {"boNone", "boStretch", "boCenter", "boTile", "boHorzGradient", "boVertGradient"}};

// A property of the memo's source, stored with the memo only while it shows its own source.
TPropInfo SourceOrd(const char* Name, TTypeKind Kind, const TEnumInfo* Info,
                    std::function<int64_t(TCustomMemoSource*)> Get,
                    std::function<void(TCustomMemoSource*, int64_t)> Set) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = Kind;
    P.EnumType = Info;
    P.GetOrd = [Get](TObject* O) { return Get(static_cast<TCustomHSMemo*>(O)->GetSource()); };
    P.SetOrd = [Set](TObject* O, int64_t V) { Set(static_cast<TCustomHSMemo*>(O)->GetSource(), V); };
    P.Stored = [](TObject* O) { return static_cast<TCustomHSMemo*>(O)->MemoSource() == nullptr; };
    return P;
}

TPropInfo SourceStr(const char* Name, std::function<std::string(TCustomMemoSource*)> Get,
                    std::function<void(TCustomMemoSource*, const std::string&)> Set) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = tkString;
    P.GetStr = [Get](TObject* O) { return Get(static_cast<TCustomHSMemo*>(O)->GetSource()); };
    P.SetStr = [Set](TObject* O, const std::string& V) {
        Set(static_cast<TCustomHSMemo*>(O)->GetSource(), V);
    };
    P.Stored = [](TObject* O) { return static_cast<TCustomHSMemo*>(O)->MemoSource() == nullptr; };
    return P;
}

TPropInfo MemoColor(const char* Name, TColor (TCustomHSMemo::*Get)() const,
                    void (TCustomHSMemo::*Set)(TColor), TColor Default) {
    return Prop::Int<TCustomHSMemo>(Name, Get, Set, &ColorIdents()).WithDefault(Default);
}

using TMemoBoolGet = bool (TCustomHSMemo::*)() const;
using TMemoBoolSet = void (TCustomHSMemo::*)(bool);
} // namespace

ZEL_DEFINE_CLASS(
    TCustomHSMemo, THSCustomControl,
    {[] {
         TPropInfo P;
         P.Name = "KeyMapping";
         P.Kind = tkString;
         P.GetStr = [](TObject* O) { return M(O)->KeyMapping(); };
         P.SetStr = [](TObject* O, const std::string& V) { M(O)->SetKeyMapping(V); };
         return P;
     }(),
     Prop::Set<TCustomHSMemo>("Options", &MemoOptionInfo(), &TCustomHSMemo::Options,
                              &TCustomHSMemo::SetOptions)
         .WithDefault(kDefaultMemoOptions),
     Prop::Int<TCustomHSMemo>("MarginPos", &TCustomHSMemo::MarginPos, &TCustomHSMemo::SetMarginPos)
         .WithDefault(80),
     Prop::Int<TCustomHSMemo>("GutterWidth", &TCustomHSMemo::GutterWidth, &TCustomHSMemo::SetGutterWidth)
         .WithDefault(32),
     MemoObject<TBrush>(
         "GutterBrush", [](TCustomHSMemo* Mm) { return &Mm->GutterBrush(); },
         [](TCustomHSMemo* Mm, TBrush* V) { Mm->SetGutterBrush(*V); }),
     MemoObject<TPen>(
         "MarginPen", [](TCustomHSMemo* Mm) { return &Mm->MarginPen(); },
         [](TCustomHSMemo* Mm, TPen* V) { Mm->SetMarginPen(*V); }),
     MemoObject<TLineSeparator>(
         "LineSeparator", [](TCustomHSMemo* Mm) { return &Mm->LineSeparator(); },
         [](TCustomHSMemo* Mm, TLineSeparator* V) { Mm->SetLineSeparator(V); }),
     MemoObject<TLineHighlight>(
         "LineHighlight", [](TCustomHSMemo* Mm) { return &Mm->LineHighlight(); },
         [](TCustomHSMemo* Mm, TLineHighlight* V) { Mm->SetLineHighlight(V); }),
     Prop::Object<TCustomHSMemo>("MemoSource", &TCustomHSMemo::MemoSource, &TCustomHSMemo::SetMemoSource),
     MemoObject<THSGutterImages>(
         "GutterImgs", [](TCustomHSMemo* Mm) { return &Mm->GutterImgs(); },
         [](TCustomHSMemo* Mm, THSGutterImages* V) { Mm->GutterImgs().Assign(V); }),
     MemoObject<TFont>(
         "Font", [](TCustomHSMemo* Mm) { return &Mm->Font(); },
         [](TCustomHSMemo* Mm, TFont* V) { Mm->Font().Assign(*V); }),
     [] {
         TPropInfo P;
         P.Name = "Color";
         P.Kind = tkInteger;
         P.Idents = &ColorIdents();
         P.GetOrd = [](TObject* O) { return int64_t(M(O)->Color()); };
         P.SetOrd = [](TObject* O, int64_t V) { M(O)->SetColor(TColor(V)); };
         return P;
     }(),
     MemoObject<TTextStyles>(
         "TextStyles", [](TCustomHSMemo* Mm) { return &Mm->TextStyles(); },
         [](TCustomHSMemo* Mm, TTextStyles* V) { Mm->SetTextStyles(V); }),
     Prop::Bool<TCustomHSMemo>("UseMonoFont", &TCustomHSMemo::UseMonoFont, &TCustomHSMemo::SetUseMonoFont)
         .WithDefault(1),
     Prop::Int<TCustomHSMemo>("ReadOnlyColor", &TCustomHSMemo::ReadOnlyColor,
                              &TCustomHSMemo::SetReadOnlyColor, &ColorIdents()),
     MemoObject<TSpecialSymbols>(
         "SpecialSymbols", [](TCustomHSMemo* Mm) { return &Mm->SpecialSymbols(); },
         [](TCustomHSMemo* Mm, TSpecialSymbols* V) { Mm->SetSpecialSymbols(V); }),
     Prop::Bool<TCustomHSMemo>("WordWrap", &TCustomHSMemo::WordWrap, &TCustomHSMemo::SetWordWrap)
         .WithDefault(0),
     Prop::Bool<TCustomHSMemo>("UseGlobalOptions", &TCustomHSMemo::UseGlobalOptions,
                               &TCustomHSMemo::SetUseGlobalOptions)
         .WithDefault(0),
     Prop::Enum<TCustomHSMemo>("ScrollBars", &ScrollStyleInfo(), &TCustomHSMemo::ScrollBars,
                               &TCustomHSMemo::SetScrollBars)
         .WithDefault(0),
     Prop::Enum<TCustomHSMemo>("BorderStyle", &BorderStyleInfo(), &TCustomHSMemo::BorderStyle,
                               &TCustomHSMemo::SetBorderStyle)
         .WithDefault(1),
     Prop::Enum<TCustomHSMemo>("LineNumAlign", &AlignmentInfo(), &TCustomHSMemo::LineNumAlign,
                               &TCustomHSMemo::SetLineNumAlign)
         .WithDefault(1),
     MemoColor("DisabledColor", &TCustomHSMemo::DisabledColor, &TCustomHSMemo::SetDisabledColor, clGrayText),
     MemoColor("SelColor", &TCustomHSMemo::SelColor, &TCustomHSMemo::SetSelColor, clHighlightText),
     MemoColor("SelBackColor", &TCustomHSMemo::SelBackColor, &TCustomHSMemo::SetSelBackColor, clHighlight),
     MemoColor("MatchColor", &TCustomHSMemo::MatchColor, &TCustomHSMemo::SetMatchColor, clLime),
     MemoColor("MatchBackColor", &TCustomHSMemo::MatchBackColor, &TCustomHSMemo::SetMatchBackColor,
               clWindowText),
     MemoColor("LineNumColor", &TCustomHSMemo::LineNumColor, &TCustomHSMemo::SetLineNumColor, clWindowText),
     MemoColor("LineNumBackColor", &TCustomHSMemo::LineNumBackColor, &TCustomHSMemo::SetLineNumBackColor,
               clWindow),
     MemoColor("GutterBackColor", &TCustomHSMemo::GutterBackColor, &TCustomHSMemo::SetGutterBackColor,
               clWindow),
     MemoColor("GutterLineColor", &TCustomHSMemo::GutterLineColor, &TCustomHSMemo::SetGutterLineColor,
               clGray),
     MemoColor("LineBookmarkColor", &TCustomHSMemo::LineBookmarkColor, &TCustomHSMemo::SetLineBookmarkColor,
               clRed),
     Prop::Int<TCustomHSMemo>("GutterLineIndent", &TCustomHSMemo::GutterLineIndent,
                              &TCustomHSMemo::SetGutterLineIndent)
         .WithDefault(0),
     Prop::Int<TCustomHSMemo>("LeftIndent", &TCustomHSMemo::LeftIndent, &TCustomHSMemo::SetLeftIndent)
         .WithDefault(0),
     Prop::Int<TCustomHSMemo>("HorzMaxPos", &TCustomHSMemo::HorzMaxPos, &TCustomHSMemo::SetHorzMaxPos)
         .WithDefault(512),
     Prop::Bool<TCustomHSMemo>("HideCaret", &TCustomHSMemo::HideCaret, &TCustomHSMemo::SetHideCaret)
         .WithDefault(0),
     Prop::Bool<TCustomHSMemo>("HideSelection", &TCustomHSMemo::HideSelection,
                               &TCustomHSMemo::SetHideSelection)
         .WithDefault(0),
     Prop::Bool<TCustomHSMemo>("HideScrollBars", &TCustomHSMemo::HideScrollBars,
                               &TCustomHSMemo::SetHideScrollBars)
         .WithDefault(0),
     Prop::Bool<TCustomHSMemo>("WantTabs", TMemoBoolGet(&TCustomHSMemo::WantTabs),
                               TMemoBoolSet(&TCustomHSMemo::SetWantTabs))
         .WithDefault(0),
     Prop::Bool<TCustomHSMemo>("WantReturns", TMemoBoolGet(&TCustomHSMemo::WantReturns),
                               TMemoBoolSet(&TCustomHSMemo::SetWantReturns))
         .WithDefault(1),
     SourceOrd(
         "StringsOptions", tkSet, &kStringsOptionInfo,
         [](TCustomMemoSource* S) { return int64_t(S->Options()); },
         [](TCustomMemoSource* S, int64_t V) { S->SetOptions(TStringsOptions(V)); }),
     [] {
         // The source's parser; a form names it, stored only while the memo shows its own source.
         TPropInfo P;
         P.Name = "SyntaxParser";
         P.Kind = tkClass;
         P.PropClass = &TSimpleParser::StaticClass;
         P.GetObj = [](TObject* O) -> TObject* { return M(O)->GetSource()->SyntaxParser(); };
         P.SetObj = [](TObject* O, TObject* V) { M(O)->GetSource()->SetSyntaxParser(As<TSimpleParser>(V)); };
         P.Stored = [](TObject* O) { return M(O)->MemoSource() == nullptr; };
         return P;
     }(),
     [] {
         // The source's text, line by line, read and written through the list the source keeps.
         TPropInfo P;
         P.Name = "Lines";
         P.Kind = tkClass;
         P.PropClass = &TStrings::StaticClass;
         P.GetObj = [](TObject* O) -> TObject* { return M(O)->GetSource()->GetLinesProp(); };
         P.Stored = [](TObject* O) { return M(O)->MemoSource() == nullptr; };
         return P;
     }(),
     [] {
         TPropInfo P;
         P.Name = "Version";
         P.Kind = tkString;
         P.GetStr = [](TObject*) { return std::string(HSFamilyVersion); };
         return P.OfType("THSVersion").NotStored();
     }(),
     SourceStr(
         "TabStops", [](TCustomMemoSource* S) { return S->TabStops(); },
         [](TCustomMemoSource* S, const std::string& V) { S->SetTabStops(V); }),
     SourceStr(
         "Delimeters", [](TCustomMemoSource* S) { return S->Delimeters(); },
         [](TCustomMemoSource* S, const std::string& V) { S->SetDelimeters(V); }),
     SourceOrd(
         "ReadOnly", tkBool, nullptr, [](TCustomMemoSource* S) { return int64_t(S->ReadOnly()); },
         [](TCustomMemoSource* S, int64_t V) { S->SetROnly(V != 0); }),
     SourceOrd(
         "BlockIndent", tkInteger, nullptr, [](TCustomMemoSource* S) { return int64_t(S->BlockIndent()); },
         [](TCustomMemoSource* S, int64_t V) { S->SetBlockIndent(int32_t(V)); }),
     SourceOrd(
         "SpacesInTab", tkInteger, nullptr, [](TCustomMemoSource* S) { return int64_t(S->SpacesInTab()); },
         [](TCustomMemoSource* S, int64_t V) { S->SetSpacesInTab(int32_t(V)); }),
     SourceOrd(
         "BlockOption", tkEnumeration, &BlockOptionInfo(),
         [](TCustomMemoSource* S) { return int64_t(S->BlockOption()); },
         [](TCustomMemoSource* S, int64_t V) { S->SetBlockOption(TBlockOption(V)); }),
     SourceOrd(
         "OutFormat", tkEnumeration, &OutFormatInfo(),
         [](TCustomMemoSource* S) { return int64_t(S->OutFormat()); },
         [](TCustomMemoSource* S, int64_t V) { S->SetOutFormat(TOutFormatType(V)); }),
     SourceOrd(
         "AllowUndo", tkBool, nullptr, [](TCustomMemoSource* S) { return int64_t(S->AllowUndo()); },
         [](TCustomMemoSource* S, int64_t V) { S->SetAllowUndo(V != 0); }),
     SourceOrd(
         "UndoLimit", tkInteger, nullptr, [](TCustomMemoSource* S) { return int64_t(S->UndoLimit()); },
         [](TCustomMemoSource* S, int64_t V) { S->SetUndoLimit(int32_t(V)); }),
     SourceOrd(
         "HighlightUrls", tkBool, nullptr, [](TCustomMemoSource* S) { return int64_t(S->HighlightUrls()); },
         [](TCustomMemoSource* S, int64_t V) { S->SetHighlightUrls(V != 0); }),
     Prop::Enum<TCustomHSMemo>("WordSelectionType", &kWordSelectionTypeInfo,
                               &TCustomHSMemo::WordSelectionType, &TCustomHSMemo::SetWordSelectionType)
         .WithDefault(0),
     Prop::Enum<TCustomHSMemo>("GutterImgsAlign", &kGutterImgsAlignInfo, &TCustomHSMemo::GutterImgsAlign,
                               &TCustomHSMemo::SetGutterImgsAlign)
         .WithDefault(0),
     Prop::Enum<TCustomHSMemo>("ClipboardType", &kClipboardTypeInfo, &TCustomHSMemo::ClipboardType,
                               &TCustomHSMemo::SetClipboardType)
         .WithDefault(0),
     Prop::Bool<TCustomHSMemo>("PlainText", &TCustomHSMemo::PlainText, &TCustomHSMemo::SetPlainText)
         .NotStored(),
     [] {
         // A form holds the picture as the bytes of a bitmap file; an empty picture is not stored.
         TPropInfo P;
         P.Name = "Background";
         P.Kind = tkBinary;
         P.TypeName = "TBitmap";
         P.GetStr = [](TObject* O) { return M(O)->Background().ImageBytes(); };
         P.SetStr = [](TObject* O, const std::string& V) {
             TBitmap Picture;
             Picture.LoadFromBytes(V);
             M(O)->SetBackground(Picture);
         };
         P.Stored = [](TObject* O) { return !M(O)->Background().Empty(); };
         return P;
     }(),
     Prop::Enum<TCustomHSMemo>("BkgndOption", &kBkgndOptionInfo, &TCustomHSMemo::BkgndOption,
                               &TCustomHSMemo::SetBkgndOption)
         .WithDefault(0),
     Prop::Bool<TCustomHSMemo>("UseDefaultMenu", &TCustomHSMemo::UseDefaultMenu,
                               &TCustomHSMemo::SetUseDefaultMenu)
         .WithDefault(1),
     // The text model keeps it; a form stores it with the text model.
     Prop::String<TCustomHSMemo>("TemplatesType", &TCustomHSMemo::GetTemplatesType,
                                 &TCustomHSMemo::SetTemplatesType)
         .NotStored(),
     Prop::Set<TCustomHSMemo>("PrintOptions", &kPrintOptionInfo, &TCustomHSMemo::PrintOptions,
                              &TCustomHSMemo::SetPrintOptions)
         .WithDefault(kDefaultPrintOptions),
     Prop::Int<TCustomHSMemo>("PrintIndent", &TCustomHSMemo::PrintIndent, &TCustomHSMemo::SetPrintIndent)
         .WithDefault(0),
     MemoObject<TFont>(
         "PrinterFont", [](TCustomHSMemo* Mm) { return &Mm->PrinterFont(); },
         [](TCustomHSMemo* Mm, TFont* V) { Mm->SetPrinterFont(V); }),
     Prop::Bool<TCustomHSMemo>("UsePrinterFont", &TCustomHSMemo::UsePrinterFont,
                               &TCustomHSMemo::SetUsePrinterFont)
         .WithDefault(0),
     // Like the templates type, the templates live with the text model and are stored there.
     MemoObject<TMemoCodeTemplates>(
         "CodeTemplates", [](TCustomHSMemo* Mm) { return &Mm->CodeTemplates(); },
         [](TCustomHSMemo* Mm, TMemoCodeTemplates* V) { Mm->SetCodeTemplates(V); })
         .NotStored(),
     MemoObject<TFont>(
         "TemplateFont", [](TCustomHSMemo* Mm) { return &Mm->TemplateFont(); },
         [](TCustomHSMemo* Mm, TFont* V) { Mm->TemplateFont().Assign(*V); }),
     MemoObject<TControlBackground>(
         "MemoBackground", [](TCustomHSMemo* Mm) { return &Mm->MemoBackground(); },
         [](TCustomHSMemo* Mm, TControlBackground* V) { Mm->SetMemoBackground(V); }),
     MemoObject<TControlBackground>(
         "GutterBackground", [](TCustomHSMemo* Mm) -> TControlBackground* { return &Mm->GutterBackground(); },
         [](TCustomHSMemo* Mm, TControlBackground* V) { Mm->SetGutterBackground(V); }),
     Prop::Method("OnChange"), Prop::Method("OnStateChange"), Prop::Method("OnSelectionChange"),
     Prop::Method("OnClickGutter"), Prop::Method("OnMemoScroll"), Prop::Method("OnVerticalScroll"),
     Prop::Method("OnCollapseStateChanging"), Prop::Method("OnCollapseStateChanged"),
     Prop::Method("OnHintPopup"), Prop::Method("OnHintInsert"), Prop::Method("OnFindStringInPopup"),
     Prop::Method("OnTemplateInsert"), Prop::Method("OnGetLineNumber"), Prop::Method("OnGetColorStyle"),
     Prop::Method("OnExportString"), Prop::Method("OnJumpToUrl"), Prop::Method("OnCreateDialog"),
     Prop::Method("OnCustomString"), Prop::Method("OnCustomDraw"), Prop::Method("OnDrawGutter"),
     Prop::Method("OnBeforePrint")})
ZEL_DEFINE_CLASS(THSMemo, TCustomHSMemo, {})

// --- unit-level lists -----------------------------------------------------------------------

const std::vector<TCustomHSMemo*>& MemoList() {
    return Memos();
}

TCustomHSMemo* GetConnectedMemo(TCustomMemoSource* Source) {
    for (TCustomHSMemo* Memo : Memos())
        if (Memo->GetSource() == Source)
            return Memo;
    return nullptr;
}

void GetConnectedMemos(TCustomMemoSource* Source, std::vector<TCustomHSMemo*>& List) {
    List.clear();
    for (TCustomHSMemo* Memo : Memos())
        if (Memo->GetSource() == Source)
            List.push_back(Memo);
}

int32_t GetConnectedMemoCount(TCustomMemoSource* Source) {
    int32_t N = 0;
    for (TCustomHSMemo* Memo : Memos())
        if (Memo->GetSource() == Source)
            ++N;
    return N;
}

TCustomMemoSource* LastFocusedMemoSource() {
    return GLastFocusedSource;
}

namespace {
UINT GRtfFormat = 0;
}

void InitMemoUnit() {
    SafeRegisterClass(THSMemo::StaticClass());
    RegisterMemoKeyMaps();
    // The key maps' find and replace commands open the sources' dialogs.
    RegisterSourceDialogs();
    GRtfFormat = RegisterClipboardFormatA("Rich Text Format");
}

void DoneMemoUnit() {
    // Memos still alive leave their lists on their own; only references to them are dropped here.
    SetLastFocusedSource(nullptr);
}

UINT MemoRtfClipboardFormat() {
    return GRtfFormat;
}

const TSyntaxBlock* GetSyntaxBlockAtCursor(TCustomHSMemo& Memo) {
    auto* Parser = dynamic_cast<TSyntaxParser*>(Memo.GetSyntaxParser());
    TCustomMemoSource* S = Memo.GetSource();
    const int32_t Line = S->GetCurLine();
    if (!Parser || Line < 0 || Line >= S->GetStrCount())
        return nullptr;
    S->ParseToString(Line, false);
    const TStringItem* Item = S->GetStringItem(Line);
    return GetSyntaxBlockAt(*Parser, S->Strings().Get(Line), Item ? Item->StartState : 0, S->GetCurChar());
}

// --- construction ---------------------------------------------------------------------------

TCustomHSMemo::TCustomHSMemo(TComponent* AOwner) : THSCustomControl(AOwner) {
    // A memo's keys run its sources' editing commands (Enter, the clipboard, find next).
    RegisterSourceCommands();
    FDefaultSource = CreateDefaultMemoSource();
    SetColor(clWindow);
    SetParentColor(false);
    SetParentFont(false);
    SetTabStop(true);
    SetCursor(crIBeam);
    SetBounds(0, 0, 185, 89);
    Font().SetName("Courier New");
    Font().SetSize(10);
    Font().SetColor(clBlack);

    FTextStyles = std::make_unique<TTextStyles>(this, this);
    FTextStyles->SetDefaultStyles();
    FTextStyles->UpdateParams();
    FTextStyles->OnChange = [this](TObject*) {
        FAveLineHeight = 0;
        Invalidate();
    };
    FGutterImgs = std::make_unique<THSGutterImages>(this);
    FGutterImgs->AddFromResource("BreakPoint", "MEMO_BREAKPOINT", -1);
    for (int I = 0; I < 10; ++I)
        FGutterImgs->AddFromResource("Bookmark" + std::to_string(I), "BIGBOOKMARK" + std::to_string(I), I);
    FGutterImgs->OnChange = [this](TObject*) { Invalidate(); };
    FTemplateFont = std::make_unique<TFont>();
    FTemplateFont->SetName("MS Sans Serif");
    FTemplateFont->SetSize(8);
    FPrinterFont = std::make_unique<TFont>();
    FPrinterFont->SetName("Courier New");
    FPrinterFont->SetSize(10);
    FPrinterFont->SetColor(clBlack);
    FTemplateList = std::make_unique<TStringList>();
    FPopupItems = std::make_unique<TStringList>();

    FMarginPen = std::make_unique<TPen>();
    FMarginPen->SetColor(clGrayText);
    FMarginPen->OnChange = [this](TGraphicsObject*) {
        if (FMarginPen->Width() > 2)
            FMarginPen->SetWidth(2);
        Invalidate();
    };
    FLineSeparator = std::make_unique<TLineSeparator>();
    FLineSeparator->OnInvalidate = [this] { Invalidate(); };
    FLineHighlight = std::make_unique<TLineHighlight>();
    FLineHighlight->OnInvalidate = [this] { InvalidateLines(CaretLine(), CaretLine()); };
    FSpecialSymbols = std::make_unique<TSpecialSymbols>();
    FSpecialSymbols->OnUpdate = [this] {
        if (HasOption(moDrawSpecialSymbols))
            Invalidate();
    };
    FGutterBrush = std::make_unique<TBrush>();
    FGutterBrush->SetColor(clBtnFace);
    FGutterBrush->OnChange = [this](TGraphicsObject*) { Invalidate(); };
    FMemoBackground = std::make_unique<TControlBackground>(this);
    FGutterBackground = std::make_unique<TGutterBackground>(this);
    FPositionStore = std::make_unique<TMemoPostionStore>();
    FWordWrapList = std::make_unique<TWordWrapList>();
    FLineInfoList = std::make_unique<TLineInfoList>();
    FCaretWidth = 2 * GetSystemMetrics(SM_CXBORDER);

    Memos().push_back(this);
    RegisterMemoEnvOptObject(this);
    BindSource(FDefaultSource, false);
}

TCustomHSMemo::~TCustomHSMemo() {
    BeginDestroy();
    FPopupList.reset();
    if (FOwnAttributeParser) {
        for (TCustomMemoSource* S : {FMemoSource, FDefaultSource})
            if (S && S->SyntaxParser() == FOwnAttributeParser.get())
                S->SetSyntaxParser(nullptr);
    }
    if (HandleAllocated()) {
        ::KillTimer(Handle(), kMemoSelTimer);
        ::KillTimer(Handle(), kMemoHintTimer);
    }
    TCustomMemoSource* Source = GetSource();
    UnbindSource(Source);
    if (GLastFocusedSource == Source)
        SetLastFocusedSource(nullptr);
    UnRegisterMemoEnvOptObject(this);
    auto& List = Memos();
    List.erase(std::remove(List.begin(), List.end(), this), List.end());
    if (FMemoSource)
        FMemoSource->RemoveFreeNotification(this);
    FTextStyles->OnChange = nullptr;
    FGutterImgs->OnChange = nullptr;
    // The default source is ours and goes last, after the window and the owned parts.
    TCustomMemoSource* Default = FDefaultSource;
    FDefaultSource = nullptr;
    FMemoSource = nullptr;
    DestroyHandle();
    delete Default;
}

TCustomMemoSource* TCustomHSMemo::CreateDefaultMemoSource() {
    auto* Source = new TMemoSource(nullptr);
    return Source;
}

void TCustomHSMemo::Loaded() {
    THSCustomControl::Loaded();
    TCustomMemoSource* S = GetSource();
    {
        TSourceUpdate Update(*S, 2);
        S->JumpTo(0, 0);
    }
    S->ClearUndoBuffer();
    S->SetModified(false);
    UpdateAveSize();
    UpdateMaxLine(true);
    WordWrapLines(0, INT_MAX, false);
}

// --- source binding -------------------------------------------------------------------------

void TCustomHSMemo::InstallViewHandlers(TCustomMemoSource* Source) {
    Source->ActiveView = this;
    Source->NavigateHandler = [this](int32_t& Lines, int32_t& Chars) { GetNavigation(Lines, Chars); };
    // With a proportional font the source keeps every line's pixel size: it then tells when an
    // edit makes a line taller or lower (the rows below move) and measures the longest line in
    // pixels.
    Source->LineMeasureHandler = nullptr;
    if (!FUseMonoFont)
        Source->LineMeasureHandler = [this](int32_t Line, TStringItem& Item) { GetLineHeight(Line, Item); };
}

void TCustomHSMemo::UnbindSource(TCustomMemoSource* Source) {
    if (!Source)
        return;
    Source->UnregisterNotifier(THSNotifyEvent(this, &TCustomHSMemo::SourceNotify));
    if (Source->ActiveView == this) {
        Source->ActiveView = nullptr;
        Source->NavigateHandler = nullptr;
        Source->LineMeasureHandler = nullptr;
    }
}

void TCustomHSMemo::BindSource(TCustomMemoSource* Source, bool Initial) {
    TWinControl* Active = dynamic_cast<TWinControl*>(Source->ActiveView);
    if (!Active || !Active->HandleAllocated() || GetFocus() != Active->Handle())
        InstallViewHandlers(Source);
    Source->RegisterNotifier(THSNotifyEvent(this, &TCustomHSMemo::SourceNotify), Initial);
}

void TCustomHSMemo::SetSource(TCustomMemoSource* Value) {
    if (Value == FMemoSource)
        return;
    TCustomMemoSource* Old = GetSource();
    UnbindSource(Old);
    // The memo stays told of the source it leaves: its stored position must go with it.
    FPositionStore->SavePosition(*this);
    FMemoSource = Value;
    if (FMemoSource)
        FMemoSource->FreeNotification(this);
    FWinLine = FWinChar = 0;
    UpdateKeyMapping();
    const int32_t Wrapped = FFullWrapCount;
    BindSource(GetSource(), true);
    FPositionStore->RestorePosition(*this);
    // Binding has wrapped the new text from the top, when its line numbers changed width or for
    // its colouring when they did not; it is wrapped again only if that wrap kept a count of cells
    // that is no longer right (a large text was wrapped twice when its numbers kept their width).
    bool Rewrap = FFullWrapCount == Wrapped;
    if (!Rewrap) {
        const int32_t Cells = FWBCount;
        CheckWBCount(true);
        Rewrap = FWBCount != Cells;
    }
    if (Rewrap)
        WordWrapLines(0, INT_MAX, true);
    else
        WordWrapUpdated();
    UpdateMaxLine(false);
    Invalidate();
}

void TCustomHSMemo::Notification(TComponent* AComponent, TOperation Operation) {
    THSCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    FPositionStore->Forget(AComponent);
    if (AComponent == FMemoSource) {
        // The source is going: its notifier list goes with it, so only our references are dropped.
        FMemoSource = nullptr;
        FWinLine = FWinChar = 0;
        BindSource(FDefaultSource, false);
        WordWrapLines(0, INT_MAX, true);
        Invalidate();
    }
}

bool TCustomHSMemo::NotifySource(UINT Message) {
    return GetSource()->MemoNotify(this, Message);
}

// --- text -----------------------------------------------------------------------------------

std::string TCustomHSMemo::GetText() const {
    return GetSource()->Lines().GetText();
}

void TCustomHSMemo::SetText(const std::string& Value) {
    GetSource()->Lines().SetText(Value);
}

std::string TCustomHSMemo::GetSelText() const {
    TCustomMemoSource* S = GetSource();
    if (!S->CanCopy())
        return std::string();
    std::string Result;
    const std::vector<std::string> Lines = S->BlockLines();
    for (size_t I = 0; I < Lines.size(); ++I) {
        if (I)
            Result += "\r\n";
        Result += Lines[I];
    }
    return Result;
}

void TCustomHSMemo::SetSelText(const std::string& Value) {
    TCustomMemoSource* S = GetSource();
    TSourceUpdate Update(*S, 38);
    if (S->SelectionType() != stNotSelected && !S->IsBlockEmpty()) {
        const TPosition Begin = S->BlockBegin();
        S->DeleteBlock();
        S->JumpTo(Begin.Char, Begin.Line);
    }
    if (!Value.empty())
        S->InsertText(Value);
}

int32_t TCustomHSMemo::SelLength() const {
    return int32_t(GetSelText().size());
}

void TCustomHSMemo::SelectAll() {
    GetSource()->SelectAll();
}

void TCustomHSMemo::ClearSelection() {
    TCustomMemoSource* S = GetSource();
    TSourceUpdate Update(*S, 2);
    S->ClearSelection();
}

void TCustomHSMemo::SetSelection(TSelectionType Type, int32_t StartChar, int32_t StartLine, int32_t EndChar,
                                 int32_t EndLine) {
    TCustomMemoSource* S = GetSource();
    TSourceUpdate Update(*S, 2);
    if (Type == stNotSelected)
        S->ClearSelection();
    else
        S->SetSelection(Type, StartChar, StartLine, EndChar, EndLine);
}

TSelectionType TCustomHSMemo::GetSelection(int32_t& StartChar, int32_t& StartLine, int32_t& EndChar,
                                           int32_t& EndLine) const {
    TCustomMemoSource* S = GetSource();
    StartChar = S->BlockBegin().Char;
    StartLine = S->BlockBegin().Line;
    EndChar = S->BlockEnd().Char;
    EndLine = S->BlockEnd().Line;
    return S->SelectionType();
}

POINT TCustomHSMemo::GetCaretPoint() const {
    TCustomMemoSource* S = GetSource();
    return POINT{S->GetCurChar(), S->GetCurLine()};
}

void TCustomHSMemo::SetCaretPoint(POINT P) {
    TCustomMemoSource* S = GetSource();
    TSourceUpdate Update(*S, 2);
    S->JumpTo(P.x, P.y);
}

std::string TCustomHSMemo::GetCurPosText() const {
    return std::to_string(CaretLine() + 1) + ": " + std::to_string(CaretChar() + 1);
}

// --- focus ----------------------------------------------------------------------------------

bool TCustomHSMemo::HasFocus() {
    return HandleAllocated() && GetFocus() == Handle();
}

void TCustomHSMemo::DoSetFocus() {
    TCustomMemoSource* S = GetSource();
    InstallViewHandlers(S);
    SetLastFocusedSource(S);
    // The shared find and replace window acts on the text the user works in.
    SetCurrentFindSource(S);
    if (FHideSelection && S->SelectionType() != stNotSelected)
        Invalidate();
    if (HasFocus())
        CreateCaretNow();
    // The highlighted line is the one to clear when the caret leaves it.
    FLastCaretLine = CaretLine();
    FLastCaretChar = CaretChar();
    if (FLineHighlight->Visible())
        InvalidateLines(CaretLine(), CaretLine());
    StateChanged(msPositionChanged | msInsState | msCountChanged | msModifiedChanged | msObjNameChanged);
}

void TCustomHSMemo::DoKillFocus() {
    if (FPopupHint)
        FPopupHint->CancelHint();
    CancelDragging();
    KillHintTimer();
    if (FHideSelection && GetSource()->SelectionType() != stNotSelected)
        Invalidate();
    if (FCaretCreated) {
        ::HideCaret(Handle());
        ::DestroyCaret();
        FCaretCreated = false;
    }
    if (FLineHighlight->Visible())
        InvalidateLines(CaretLine(), CaretLine());
    GetSource()->NavigateHandler = [this](int32_t& Lines, int32_t& Chars) { GetNavigation(Lines, Chars); };
}
