#include "controls/foundation/DesignKit.h"

#include <memory>
#include <set>

#include "controls/foundation/ActiveXControls.h"
#include "controls/foundation/ClassRegistry.h"
#include "controls/foundation/DesignerServices.h"
#include "controls/foundation/DialogPropEdits.h"
#include "controls/foundation/HSApplication.h"
#include "controls/foundation/NotifierListEx.h"
#include "controls/foundation/PropFileSystem.h"
#include "controls/foundation/PropertyEditorCalls.h"
#include "controls/foundation/PropertyServices.h"
#include "controls/foundation/PropertyStreams.h"
#include "controls/foundation/PropertyUtils.h"
#include "controls/foundation/ResFileSystem.h"
#include "controls/foundation/StandardPropEditors.h"
#include "controls/foundation/VerbDispatcher.h"
#include "controls/foundation/VerbListEditor.h"
#include "framework/core/Modules.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Graphics.h"

ZEL_DEFINE_CLASS(TFakeComponent, TComponent, {})

namespace {

// A component with one colour property, to see which editor a colour gets.
class TColorProbe : public TComponent {
    ZEL_DECLARE_CLASS(TColorProbe)
public:
    using TComponent::TComponent;
    int32_t C() const { return FC; }
    void SetC(int32_t Value) { FC = Value; }

private:
    int32_t FC = 0;
};
ZEL_DEFINE_CLASS(TColorProbe, TComponent,
                 {Prop::Int<TColorProbe>("c", &TColorProbe::C, &TColorProbe::SetC, &ColorIdents())})

int gStarts = 0;
TPCNotifiers* gNotifiers = nullptr;
TPCMessageAnswer* gAnswer = nullptr;
TBuildCompNameFunc gSavedBuildCompName = nullptr;
TGetDesignerProc gSavedGetDesigner = nullptr;
TCallPropEditProc gSavedCallPropEdit = nullptr;
TDesignerModifiedProc gSavedDesignerModified = nullptr;

std::string KitCaption(TComponent* Component, const std::string& Name) {
    if (!Component)
        return std::string();
    const std::string N = Name.empty() ? GetCompName(Component) : Name;
    if (N.empty())
        return std::string();
    // A designed form is shown as the class its design would make of it.
    if (Is<TCustomForm>(Component) && GetDesigner(Component))
        return N + ": T" + N;
    // An ActiveX control is known by the class it hosts, not by the family's wrapper class.
    if (const auto* Ole = dynamic_cast<const THSOleClassText*>(Component))
        return N + ": " + Ole->GetOleName();
    return N + ": " + Component->ClassName();
}

void AnswerModified(THSMessage& Message) {
    if (Message.Msg != HS_DESIGNERMODIFIED || !gNotifiers || !Message.A)
        return;
    const auto& Changed = *reinterpret_cast<const TList*>(Message.A);
    // Each entry once, however many of its objects changed.
    std::set<int32_t> Entries;
    for (int I = 0; I < Changed.Count(); ++I) {
        void* Obj = Changed.Get(I);
        int32_t First = 0;
        if (!gNotifiers->FindByKey(Obj, First))
            continue;
        for (int32_t E = First; E < gNotifiers->Count() && gNotifiers->Info(E)->Instance == Obj; ++E)
            Entries.insert(E);
    }
    // A procedure may change the registry; work on a copy of the chosen entries.
    std::vector<TPCNotifierInfo> Calls;
    for (int32_t E : Entries)
        Calls.push_back(*gNotifiers->Info(E));
    for (const TPCNotifierInfo& E : Calls)
        if (E.Proc)
            E.Proc(E.Data, Changed);
}

int gEditorGroup = -2;
int gKitGroup = -2;
TFreeModulesProc gSavedFreeModules = nullptr;

// What an unloaded module registered goes with it, and whoever keeps its objects hears of it.
void KitFreeModules(HMODULE Module) {
    TObjectParamList& List = ObjectParamList();
    for (int32_t I = List.Count() - 1; I >= 0; --I)
        if (I < List.Count() && List.Item(I)->Module() == Module)
            List.Delete(I);
    BroadCastToNotifiers(nullptr, HS_MODULEUNLOADED, reinterpret_cast<intptr_t>(Module), 0);
    if (gSavedFreeModules)
        gSavedFreeModules(Module);
}

void RegisterRunTimeKitEditors() {
    RegisterPropertyEditor(tkString, TComponent::StaticClass(), "FileName", "TFileNameEdit",
                           TextPropEditor<TFileNameEdit>());
    RegisterPropertyEditor(tkString, TComponent::StaticClass(), "ComputerName", "TComputerNameProperty",
                           TextPropEditor<TComputerNameProperty>());
}

} // namespace

// ---- property-change notifiers ----

TPCNotifiers::~TPCNotifiers() {
    for (int32_t I = Count() - 1; I >= 0; --I)
        Delete(I);
}

int32_t TPCNotifiers::Compare(void* Item1, void* Item2) {
    return CompareKeys(static_cast<TPCNotifierInfo*>(Item1)->Instance,
                       static_cast<TPCNotifierInfo*>(Item2)->Instance);
}

int32_t TPCNotifiers::CompareWithKey(void* Item, void* Key) {
    return CompareKeys(static_cast<TPCNotifierInfo*>(Item)->Instance, Key);
}

void TPCNotifiers::Delete(int32_t Index) {
    delete Info(Index);
    TCustomSortedList::Delete(Index);
}

TPCMessageAnswer::TPCMessageAnswer() {
    OnMessage = &AnswerModified;
}

void RegisterPropChangesNotifier(TObject* Instance, TPropChangesProc Proc, void* Data) {
    if (!gNotifiers || !Instance)
        return;
    gNotifiers->Add(new TPCNotifierInfo{Instance, std::move(Proc), Data});
}

void UnRegisterPropChangesNotifier(TObject* Instance) {
    int32_t Index = 0;
    if (gNotifiers && gNotifiers->FindByKey(Instance, Index))
        gNotifiers->Delete(Index);
}

// ---- editor groups ----

std::function<void(int Group)> FreeEditorGroupProc;

int NewEditorGroup() {
    return ++gEditorGroup;
}
int CurrentEditorGroup() {
    return gEditorGroup;
}

void FreePropEditors() {
    for (int Group = -1; Group <= gEditorGroup; ++Group) {
        FreeEditorGroup(Group);
        if (FreeEditorGroupProc)
            FreeEditorGroupProc(Group);
    }
}

// ---- start-up and shut-down ----

bool IsUnderIDE() {
    TColorProbe Probe(nullptr);
    bool Found = false;
    GetComponentProperties({&Probe}, tkAny, nullptr, [&](std::unique_ptr<TPropertyEditor> Editor) {
        if (SameText(Editor->GetName(), "c"))
            Found = dynamic_cast<TColorProperty*>(Editor.get()) != nullptr;
    });
    return Found;
}

void InitDesignKit() {
    if (gStarts++ > 0)
        return;
    // What the kit registers lands in a group of its own.
    if (CurrentEditorGroup() < 0)
        NewEditorGroup();
    gKitGroup = CurrentEditorGroup();
    gSavedFreeModules = FreeCustomModulesProc;
    FreeCustomModulesProc = &KitFreeModules;
    RegisterPropertyEditor(tkString, TFakeComponent::StaticClass(), "NN", "TFakePropertyEditor",
                           EditorOf<TFakePropertyEditor>());
    RegisterComponentEditor(TFakeComponent::StaticClass(), ComponentEditorOf<TFakeComponentEditor>());
    UnderIDE = IsUnderIDE();
    new THSApplication; // sets App and registers the standard editors
    SafeRegisterClasses(
        {TWin32FileSystem::StaticClass(), TResFileSystem::StaticClass(), TPropFileSystem::StaticClass()});
    RegisterDesignTimeEditors([] {});
    RegisterRunTimeEditors(&RegisterRunTimeKitEditors);
    RegisterPropertyEditor(tkString, TComponent::StaticClass(), "Version", "THSVersionEditor",
                           TextPropEditor<THSVersionEditor>());
    RegisterPropertyEditor(TPropType::OfClass(TVerbList::StaticClass()), TVerbDispatcher::StaticClass(),
                           "VerbList", "TVerbListProperty", EditorOf<TVerbListProperty>());
    RegisterComponentEditor(TVerbDispatcher::StaticClass(), ComponentEditorOf<TDispatchCompEditor>());
    gNotifiers = new TPCNotifiers;
    gAnswer = new TPCMessageAnswer;
    gSavedBuildCompName = BuildCompNameFunc;
    BuildCompNameFunc = &KitCaption;
    gSavedGetDesigner = GetDesignerProc;
    GetDesignerProc = &GetDesigner;
    gSavedCallPropEdit = CallPropEditProc;
    CallPropEditProc = &CallPropertyEditor;
    gSavedDesignerModified = DesignerModifiedProc;
    DesignerModifiedProc = &DesignerModified;
}

void DoneDesignKit() {
    if (gStarts == 0 || --gStarts > 0)
        return;
    if (BuildCompNameFunc == &KitCaption)
        BuildCompNameFunc = gSavedBuildCompName;
    if (GetDesignerProc == &GetDesigner)
        GetDesignerProc = gSavedGetDesigner;
    if (CallPropEditProc == &CallPropertyEditor)
        CallPropEditProc = gSavedCallPropEdit;
    if (DesignerModifiedProc == &DesignerModified)
        DesignerModifiedProc = gSavedDesignerModified;
    if (FreeCustomModulesProc == &KitFreeModules)
        FreeCustomModulesProc = gSavedFreeModules;
    FreeEditorGroup(gKitGroup);
    delete App;
    FreeDesignerList();
    FreeDataModuleWrappers();
    FreeTreeNotifiers();
    delete gAnswer;
    gAnswer = nullptr;
    delete gNotifiers;
    gNotifiers = nullptr;
    UnderIDE = false;
}

bool DesignKitStarted() {
    return gStarts > 0;
}
