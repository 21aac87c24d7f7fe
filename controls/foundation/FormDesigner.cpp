#include "controls/foundation/FormDesigner.h"

#include "controls/foundation/Broadcasts.h"
#include "controls/foundation/FormServices.h"
#include "controls/foundation/FreeNotifications.h"
#include "controls/foundation/ProgramInfo.h"
#include "controls/foundation/PropertyStreams.h"
#include "controls/foundation/PropertyUtils.h"
#include "controls/foundation/StringUtils.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/ComCtrls.h"
#include "framework/ui/ExtCtrls.h"
#include "framework/ui/Forms.h"
#include "framework/ui/StdCtrls.h"

namespace {

TDesignerList* GDesigners = nullptr;
TDataModuleWrappers* GWrappers = nullptr;

// The controls a form is built of that hold other controls.
bool AcceptsControls(TWinControl* Control) {
    return Is<TCustomForm>(Control) || Is<TPanel>(Control) || Is<TGroupBox>(Control) ||
           Is<TTabSheet>(Control);
}

// Keeps the free notifications of a set of objects in step with the set wanted.
void SyncWatches(std::set<TObject*>& Watched, std::set<TObject*> Wanted, const TFreeNotifyProc& Proc) {
    Wanted.erase(nullptr);
    for (TObject* Obj : Watched)
        if (!Wanted.count(Obj))
            dcRemoveFreeNotification(Obj, Proc);
    for (TObject* Obj : Wanted)
        if (!Watched.count(Obj))
            dcAddFreeNotification(Obj, Proc);
    Watched = std::move(Wanted);
}

} // namespace

// ---- TDesignerSelectionList ----

int32_t TDesignerSelectionList::Add(TPersistent* Item) {
    FItems.push_back(Item);
    return static_cast<int32_t>(FItems.size()) - 1;
}

bool TDesignerSelectionList::Equals(IDesignerSelections* List) {
    if (!List || List->Count() != Count())
        return false;
    for (int32_t I = 0; I < Count(); ++I)
        if (List->Get(I) != Get(I))
            return false;
    return true;
}

// ---- TFDesigner ----

TFDesigner::TFDesigner() {
    DesignerList()->Add(this);
}

TFDesigner::~TFDesigner() {
    SyncWatches(FWatched, {}, TFreeNotifyProc(this, &TFDesigner::Freed));
    if (GDesigners)
        GDesigners->Remove(this);
}

void TFDesigner::Rewatch() {
    std::set<TObject*> Wanted{FOwnerControl, FCustomForm, FLimitControl};
    for (int I = 0; I < FSelection.Count(); ++I)
        Wanted.insert(static_cast<TPersistent*>(FSelection.Get(I)));
    SyncWatches(FWatched, std::move(Wanted), TFreeNotifyProc(this, &TFDesigner::Freed));
}

void TFDesigner::Freed(TObject* Obj) {
    FWatched.erase(Obj);
    if (FOwnerControl == Obj)
        FOwnerControl = nullptr;
    if (FCustomForm == Obj)
        FCustomForm = nullptr;
    if (FLimitControl == Obj)
        FLimitControl = nullptr;
    while (FSelection.Remove(static_cast<void*>(Obj)) >= 0) {
    }
}

void TFDesigner::ReplaceSelection(const std::vector<TPersistent*>& Items) {
    FSelection.Clear();
    for (TPersistent* P : Items)
        FSelection.Add(P);
    Rewatch();
}

TComponent* TFDesigner::GetOwnerControl() {
    return FOwnerControl ? FOwnerControl : FCustomForm;
}

void TFDesigner::SetOwnerControl(TComponent* Value) {
    FOwnerControl = Value;
    Rewatch();
}

void TFDesigner::SetCustomForm(TCustomForm* Value) {
    FCustomForm = Value;
    Rewatch();
}

void TFDesigner::Modified() {
    // The selection itself, which drops a component freed meanwhile; with nothing selected the
    // root stands for it in a list of its own, so that a notifier may select while it hears.
    TList StandIn;
    TList* Changed = &FSelection;
    if (FSelection.Count() == 0)
        if (TComponent* Root = GetRoot()) {
            StandIn.Add(static_cast<TPersistent*>(Root));
            Changed = &StandIn;
        }
    BroadCastToNotifiers(this, HS_DESIGNERMODIFIED, reinterpret_cast<intptr_t>(Changed), 0);
}

void TFDesigner::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent* Root = GetRoot();
    if (Operation != opRemove || !AComponent || !Root || GetTopOwner(AComponent) != Root)
        return;
    BroadCastToNotifiers(this, HS_DESIGNERCOMPONENTREMOVED, reinterpret_cast<intptr_t>(AComponent), 0);
}

void TFDesigner::ValidateRename(TComponent* AComponent, const std::string&, const std::string& NewName) {
    TComponent* Subject = AComponent ? AComponent : GetOwnerControl();
    BroadCastToNotifiers(this, HS_DESIGNERVALIDATERENAME, reinterpret_cast<intptr_t>(Subject),
                         reinterpret_cast<intptr_t>(NewName.c_str()));
}

TMethod TFDesigner::CreateMethod(const std::string& Name, const TMethodTypeData* TypeData) {
    TComponent* Root = GetRoot();
    // The published routines are handlers of the notify type; no other type can be bound to one.
    if (!Root || (TypeData && !EqualMethodTypeData(TypeData, &NotifyEventType())))
        return TMethod{};
    return Root->MethodAddress(Name);
}

std::string TFDesigner::GetMethodName(const TMethod& Method) {
    TComponent* Root = GetRoot();
    if (!Root || !Method.Code || Method.Data != Root)
        return std::string();
    return Root->ClassType()->MethodName(Method.Code);
}

bool TFDesigner::MethodExists(const std::string& Name) {
    TComponent* Root = GetRoot();
    return Root && Root->ClassType()->MethodAddress(Name) != nullptr;
}

TPopupMenu* TFDesigner::BuildLocalMenu(TPopupMenu* Base, int32_t) {
    return Base;
}

std::string TFDesigner::GetPrivateDirectory() {
    return AppFolder();
}

void TFDesigner::GetSelections(IDesignerSelections* List) {
    if (!List)
        return;
    for (int I = 0; I < FSelection.Count(); ++I)
        List->Add(static_cast<TPersistent*>(FSelection.Get(I)));
}

// SelectComponent and SetSelections only put the items in: SelectionChanged validates them and
// replaces the selection, watches included, once.
void TFDesigner::SelectComponent(TPersistent* Instance) {
    FSelection.Clear();
    FSelection.Add(Instance);
    SelectionChanged();
}

void TFDesigner::DeselectComponent(TPersistent* Instance) {
    if (FSelection.Remove(Instance) < 0)
        return;
    Rewatch();
    SelectionChanged();
}

bool TFDesigner::IsSelected(TPersistent* Instance) {
    return Instance && FSelection.IndexOf(Instance) >= 0;
}

void TFDesigner::SetSelections(IDesignerSelections* List) {
    FSelection.Clear();
    if (List)
        for (int32_t I = 0; I < List->Count(); ++I)
            FSelection.Add(List->Get(I));
    SelectionChanged();
}

void TFDesigner::SelectionChanged() {
    ValidateSelection();
    BroadCastToNotifiers(this, HS_DESIGNERSELECTIONCHANGED, reinterpret_cast<intptr_t>(&FSelection),
                         reinterpret_cast<intptr_t>(static_cast<IFormDesigner*>(this)));
}

void TFDesigner::ValidateSelection() {
    std::vector<TPersistent*> Items;
    for (int I = 0; I < FSelection.Count(); ++I)
        if (auto* P = static_cast<TPersistent*>(FSelection.Get(I))) {
            // A data module is designed on a form that stands for it; the module is what is selected.
            if (auto* Form = dynamic_cast<TCustomForm*>(P))
                if (TDataModule* Module = DataModuleByWrapper(Form))
                    P = Module;
            Items.push_back(P);
        }
    if (Items.empty() && !FLimitControl)
        if (TComponent* Root = GetRoot())
            Items.push_back(Root);
    ReplaceSelection(Items);
}

std::string TFDesigner::UniqueName(const std::string& BaseName) {
    return ::UniqueName(GetRoot(), BaseName);
}

void TFDesigner::GetComponentNames(TClass Class, const TGetStrProc& Proc) {
    if (TComponent* Root = GetRoot())
        CompNamesToProc(Root, Root, Class, Proc);
}

TComponent* TFDesigner::GetComponent(const std::string& Name) {
    if (Name.find('.') != std::string::npos)
        return dynamic_cast<TComponent*>(GlobalFindObject(Name));
    TComponent* Root = GetRoot();
    if (!Root || Name.empty())
        return nullptr;
    if (SameText(Root->Name(), Name))
        return Root;
    return Root->FindComponent(Name);
}

std::string TFDesigner::GetComponentName(TComponent* Component) {
    if (!Component)
        return std::string();
    TComponent* Owner = Component->Owner();
    if (Owner && Owner != GetRoot() && Owner != Component)
        return Owner->Name() + "." + Component->Name();
    return Component->Name();
}

std::string TFDesigner::GetObjectName(TPersistent* Instance) {
    if (!Instance)
        return std::string();
    if (auto* Component = dynamic_cast<TComponent*>(Instance))
        return Component->Name();
    return Instance->GetNamePath();
}

TWinControl* TFDesigner::GetContainerWindow() {
    return FCustomForm;
}

void TFDesigner::Edit(TComponent* Component) {
    if (!Component && FCustomForm)
        FCustomForm->Show();
}

bool TFDesigner::CanPaste() {
    return DesignerCanPaste();
}

std::string TFDesigner::GetRootClassName() {
    TComponent* Root = GetRoot();
    return Root ? Root->ClassName() : std::string();
}

void TFDesigner::SetLimitControl(TWinControl* Value) {
    if (Value && !AcceptsControls(Value))
        throw EPropertyError(SInvalidPropertyValue);
    FLimitControl = Value;
    Rewatch();
}

// ---- the designer list and lookups ----

void TDesignerList::Remove(TFDesigner* Designer) {
    std::erase(FItems, Designer);
}

TDesignerList* DesignerList() {
    if (!GDesigners)
        GDesigners = new TDesignerList;
    return GDesigners;
}

void FreeDesignerList() {
    delete GDesigners;
    GDesigners = nullptr;
}

namespace {
IFormDesigner* DesignerOfForm(TCustomForm* Form) {
    if (!Form || !GDesigners)
        return nullptr;
    for (int32_t I = GDesigners->Count() - 1; I >= 0; --I)
        if (GDesigners->GetDesigner(I)->GetCustomForm() == Form)
            return GDesigners->GetDesigner(I);
    return nullptr;
}
} // namespace

IFormDesigner* GetDesigner(TObject* Instance) {
    if (!Instance)
        return nullptr;
    if (TCustomForm* Form = GetPForm(Instance))
        return DesignerOfForm(Form);
    if (auto* Component = dynamic_cast<TComponent*>(Instance))
        for (TComponent* C = Component; C; C = C->Owner())
            if (auto* Module = dynamic_cast<TDataModule*>(C))
                return DesignerOfForm(GetDataModuleWrapper(Module));
    return nullptr;
}

IFormDesigner* DesignerOrStandIn(IFormDesigner* Designer, TObject* Instance,
                                 std::unique_ptr<TFDesigner>& StandIn) {
    if (Designer)
        return Designer;
    StandIn = std::make_unique<TFDesigner>();
    StandIn->SetOwnerControl(GetTopOwner(Instance));
    return StandIn.get();
}

bool IsFDesigner(IDesigner* Designer) {
    return dynamic_cast<IFormDesigner*>(Designer) != nullptr;
}

void DesignerModified(TObject* Instance) {
    if (IFormDesigner* Designer = GetDesigner(Instance))
        Designer->Modified();
}

TGetDesignerProc GetDesignerProc = nullptr;

// ---- data-module wrappers ----

TDataModuleWrappers::~TDataModuleWrappers() {
    FItems.clear();
    Rewatch();
}

void TDataModuleWrappers::Rewatch() {
    std::set<TObject*> Wanted;
    for (const TDataModuleWrapper& W : FItems) {
        Wanted.insert(W.DataModule);
        Wanted.insert(W.Wrapper);
    }
    SyncWatches(FWatched, std::move(Wanted), TFreeNotifyProc(this, &TDataModuleWrappers::Freed));
}

void TDataModuleWrappers::Add(TDataModule* DataModule, TCustomForm* Wrapper) {
    if (!DataModule || !Wrapper)
        return;
    Remove(DataModule);
    FItems.push_back({DataModule, Wrapper});
    Rewatch();
}

void TDataModuleWrappers::Remove(TDataModule* DataModule) {
    std::erase_if(FItems, [&](const TDataModuleWrapper& W) { return W.DataModule == DataModule; });
    Rewatch();
}

void TDataModuleWrappers::Freed(TObject* Obj) {
    FWatched.erase(Obj);
    std::erase_if(FItems, [&](const TDataModuleWrapper& W) {
        return static_cast<TObject*>(W.DataModule) == Obj || static_cast<TObject*>(W.Wrapper) == Obj;
    });
    Rewatch();
}

TDataModuleWrappers* DataModuleWrappers() {
    if (!GWrappers)
        GWrappers = new TDataModuleWrappers;
    return GWrappers;
}

void FreeDataModuleWrappers() {
    delete GWrappers;
    GWrappers = nullptr;
}

TCustomForm* GetDataModuleWrapper(TDataModule* DataModule) {
    if (!GWrappers || !DataModule)
        return nullptr;
    for (int32_t I = 0; I < GWrappers->Count(); ++I)
        if (GWrappers->Item(I).DataModule == DataModule)
            return GWrappers->Item(I).Wrapper;
    return nullptr;
}

TDataModule* DataModuleByWrapper(TCustomForm* Form) {
    if (!GWrappers || !Form)
        return nullptr;
    for (int32_t I = 0; I < GWrappers->Count(); ++I)
        if (GWrappers->Item(I).Wrapper == Form)
            return GWrappers->Item(I).DataModule;
    return nullptr;
}

// ---- selections ----

void IDesignerSelectionsToList(IDesignerSelections* Selections, TList* List) {
    if (!List)
        return;
    List->Clear();
    if (!Selections)
        return;
    List->SetCapacity(Selections->Count());
    for (int32_t I = 0; I < Selections->Count(); ++I)
        List->Add(Selections->Get(I));
}

void CompListToList(const TDesignerSelectionList* CompList, TList* List) {
    if (!List)
        return;
    List->Clear();
    if (!CompList)
        return;
    List->SetCapacity(static_cast<int>(CompList->Items().size()));
    for (TPersistent* P : CompList->Items())
        List->Add(P);
}

void ListToCompList(const TList* List, TDesignerSelectionList* CompList) {
    if (!CompList)
        return;
    CompList->Clear();
    if (!List)
        return;
    for (int I = 0; I < List->Count(); ++I)
        CompList->Add(static_cast<TPersistent*>(List->Get(I)));
}

bool DesignerCanPaste() {
    return Clipboard().HasText();
}
