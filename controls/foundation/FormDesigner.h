#pragma once
// A small form designer: what property and component editors ask of the form they edit (its
// root, its components by name, its published routines, the selection, "something changed"),
// answered for any form or data module of the program without a development environment. Beside
// it: the list of open designers, the lookup of an object's designer, the wrapper forms that
// stand for data modules, and copies between selection lists.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/core/Component.h"
#include "framework/core/List.h"
#include "framework/core/Win.h"

class TControl;
class TWinControl;
class TCustomForm;
class TDataModule;
class TPopupMenu;
struct TMessage;

// Broadcasts of a designer to the family's notifiers.
// A component is being renamed: A the component, B a pointer to the new name's characters.
inline constexpr uint32_t HS_DESIGNERVALIDATERENAME = 2025;
// Objects were modified: A a TList* of the changed objects.
inline constexpr uint32_t HS_DESIGNERMODIFIED = 2026;
// A component of a designer's root is being removed: A the component.
inline constexpr uint32_t HS_DESIGNERCOMPONENTREMOVED = 2031;
// The selection changed: A the selection (a TList*), B the designer (an IFormDesigner*).
inline constexpr uint32_t HS_DESIGNERSELECTIONCHANGED = 2036;
// The component palette and the alignment palette are asked to show or hide.
inline constexpr uint32_t HS_SHOWCOMPONENTPALETTE = 2063;
inline constexpr uint32_t HS_HIDECOMPONENTPALETTE = 2064;
inline constexpr uint32_t HS_SHOWALIGNPALETTE = 2065;
inline constexpr uint32_t HS_HIDEALIGNPALETTE = 2066;

// A selection as the designer hands it out.
class IDesignerSelections {
public:
    virtual ~IDesignerSelections() = default;
    virtual int32_t Add(TPersistent* Item) = 0;
    virtual bool Equals(IDesignerSelections* List) = 0;
    virtual TPersistent* Get(int32_t Index) = 0;
    virtual int32_t Count() = 0;
};

// The list form of a selection.
class TDesignerSelectionList : public IDesignerSelections {
public:
    int32_t Add(TPersistent* Item) override;
    bool Equals(IDesignerSelections* List) override;
    TPersistent* Get(int32_t Index) override { return FItems.at(static_cast<size_t>(Index)); }
    int32_t Count() override { return static_cast<int32_t>(FItems.size()); }
    void Clear() { FItems.clear(); }
    const std::vector<TPersistent*>& Items() const { return FItems; }

private:
    std::vector<TPersistent*> FItems;
};

using TGetStrProc = std::function<void(const std::string& S)>;

// What any designer answers.
class IDesigner {
public:
    virtual ~IDesigner() = default;
    virtual void Modified() = 0;
    virtual void Notification(TComponent* AComponent, TOperation Operation) = 0;
    virtual TCustomForm* GetCustomForm() = 0;
    virtual void SetCustomForm(TCustomForm* Value) = 0;
    virtual bool GetIsControl() = 0;
    virtual void SetIsControl(bool Value) = 0;
    virtual bool IsDesignMsg(TControl* Sender, TMessage& Message) = 0;
    virtual void PaintGrid() = 0;
    virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) = 0;
};

// What the designer of a form answers besides.
class IFormDesigner : public IDesigner {
public:
    virtual TMethod CreateMethod(const std::string& Name, const TMethodTypeData* TypeData) = 0;
    virtual std::string GetMethodName(const TMethod& Method) = 0;
    virtual void GetMethods(const TMethodTypeData* TypeData, const TGetStrProc& Proc) = 0;
    virtual std::string GetPrivateDirectory() = 0;
    virtual void GetSelections(IDesignerSelections* List) = 0;
    virtual bool MethodExists(const std::string& Name) = 0;
    virtual void RenameMethod(const std::string& CurName, const std::string& NewName) = 0;
    virtual void SelectComponent(TPersistent* Instance) = 0;
    virtual void SetSelections(IDesignerSelections* List) = 0;
    virtual void ShowMethod(const std::string& Name) = 0;
    virtual std::string UniqueName(const std::string& BaseName) = 0;
    virtual void GetComponentNames(TClass Class, const TGetStrProc& Proc) = 0;
    virtual TComponent* GetComponent(const std::string& Name) = 0;
    virtual std::string GetComponentName(TComponent* Component) = 0;
    virtual TPersistent* GetObject(const std::string& Name) = 0;
    virtual std::string GetObjectName(TPersistent* Instance) = 0;
    virtual bool MethodFromAncestor(const TMethod& Method) = 0;
    virtual TComponent* CreateComponent(TClass ComponentClass, TComponent* Parent, int Left, int Top,
                                        int Width, int Height) = 0;
    virtual bool IsComponentLinkable(TComponent* Component) = 0;
    virtual void MakeComponentLinkable(TComponent* Component) = 0;
    virtual TComponent* GetRoot() = 0;
    virtual void Revert(TPersistent* Instance, const TPropInfo* Info) = 0;
    virtual bool GetIsDormant() = 0;
    virtual bool HasInterface() = 0;
    virtual bool HasInterfaceMember(const std::string& Name) = 0;
    virtual void AddToInterface(int32_t InvKind, const std::string& Name, uint16_t VarType,
                                const std::string& TypeInfo) = 0;
    virtual void GetProjectModules(const TGetStrProc& Proc) = 0;
    virtual IFormDesigner* GetAncestorDesigner() = 0;
    virtual bool IsSourceReadOnly() = 0;
    virtual TWinControl* GetContainerWindow() = 0;
    virtual void SetContainerWindow(TWinControl* NewContainer) = 0;
    virtual POINT GetScrollRanges(POINT ScrollPosition) = 0;
    virtual void Edit(TComponent* Component) = 0;
    virtual void ChainCall(const std::string& MethodName, const std::string& InstanceName,
                           const std::string& InstanceMethod, const TMethodTypeData* TypeData) = 0;
    virtual void CopySelection() = 0;
    virtual void CutSelection() = 0;
    virtual bool CanPaste() = 0;
    virtual void PasteSelection() = 0;
    virtual void DeleteSelection() = 0;
    virtual void ClearSelection() = 0;
    virtual void NoSelection() = 0;
    virtual void ModuleFileNames(std::string& ImplFileName, std::string& IntfFileName,
                                 std::string& FormFileName) = 0;
    virtual std::string GetRootClassName() = 0;
};

// The designer of one form or data module. Its root is the owner control, or the custom form
// when no owner control is set. It is on the designer list while it exists; the objects it points
// to may go first (it lets go of them).
class TFDesigner : public TObject, public IFormDesigner {
public:
    TFDesigner();
    ~TFDesigner() override;

    virtual TComponent* GetOwnerControl();
    // Every object may be selected, edited and shown.
    virtual bool CanBeSelected(TPersistent*) { return true; }
    virtual bool AllowEdit(TPersistent*) { return true; }
    virtual bool AllowPropShow(TPersistent*, const TPropInfo*) { return true; }
    // Creates nothing.
    TComponent* CreateComponent(TClass, TComponent*, int, int, int, int) override { return nullptr; }
    // The designer has no clipboard form of components: these do nothing.
    void CopySelection() override {}
    void CutSelection() override {}
    void PasteSelection() override {}
    void DeleteSelection() override {}
    void ClearSelection() override {}

    void SetOwnerControl(TComponent* Value);
    // The selected objects (TPersistent*).
    const TList& Selection() const { return FSelection; }

    // Broadcasts HS_DESIGNERMODIFIED with a copy of the selection, or of the root when nothing
    // is selected.
    void Modified() override;
    // On the removal of a component whose top owner is the root, HS_DESIGNERCOMPONENTREMOVED.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TCustomForm* GetCustomForm() override { return FCustomForm; }
    void SetCustomForm(TCustomForm* Value) override;
    // The root is never designed as a control.
    bool GetIsControl() override { return false; }
    // Does nothing.
    void SetIsControl(bool) override {}
    // Takes no message: the controls of the form are not designed on the screen.
    bool IsDesignMsg(TControl*, TMessage&) override { return false; }
    // Paints nothing: there is no design surface.
    void PaintGrid() override {}
    // HS_DESIGNERVALIDATERENAME with the component (nil: the root) and the new name.
    void ValidateRename(TComponent* AComponent, const std::string& CurName,
                        const std::string& NewName) override;

    // The root's published routine of that name, bound to the root; empty when it has none. It
    // makes no routine: the program's handlers are its code.
    TMethod CreateMethod(const std::string& Name, const TMethodTypeData* TypeData) override;
    // The published name of a routine bound to the root; empty otherwise.
    std::string GetMethodName(const TMethod& Method) override;
    // Lists nothing.
    void GetMethods(const TMethodTypeData*, const TGetStrProc&) override {}
    // The program's folder.
    std::string GetPrivateDirectory() override;
    void GetSelections(IDesignerSelections* List) override;
    bool MethodExists(const std::string& Name) override;
    // Renames nothing: the program's handlers are its code.
    void RenameMethod(const std::string&, const std::string&) override {}
    void SelectComponent(TPersistent* Instance) override;
    void DeselectComponent(TPersistent* Instance);
    bool IsSelected(TPersistent* Instance);
    void SetSelections(IDesignerSelections* List) override;
    // Validates the selection, then HS_DESIGNERSELECTIONCHANGED.
    void SelectionChanged();
    // Drops nil entries; an empty selection without a limit control becomes the root; wrapper
    // forms give way to their data modules.
    void ValidateSelection();
    // Shows nothing: there is no source to show.
    void ShowMethod(const std::string&) override {}
    // BaseName followed by 1, 2, ... that no component of the root has.
    std::string UniqueName(const std::string& BaseName) override;
    void GetComponentNames(TClass Class, const TGetStrProc& Proc) override;
    // "Form.Component" is looked up among all forms and data modules; a plain name is the root
    // (ignoring case) or a component the root owns.
    TComponent* GetComponent(const std::string& Name) override;
    // The name, after its owner's name and "." when the owner is another than the root.
    std::string GetComponentName(TComponent* Component) override;
    // Finds nothing.
    TPersistent* GetObject(const std::string&) override { return nullptr; }
    std::string GetObjectName(TPersistent* Instance) override;
    // No routine comes from an ancestor form.
    bool MethodFromAncestor(const TMethod&) override { return false; }
    // No component is linkable.
    bool IsComponentLinkable(TComponent*) override { return false; }
    // Does nothing.
    void MakeComponentLinkable(TComponent*) override {}
    TComponent* GetRoot() override { return GetOwnerControl(); }
    // Reverts nothing: there is no ancestor to revert to.
    void Revert(TPersistent*, const TPropInfo*) override {}
    // Never dormant.
    bool GetIsDormant() override { return false; }
    // The root has no interface of its own, and no member in one.
    bool HasInterface() override { return false; }
    bool HasInterfaceMember(const std::string&) override { return false; }
    // Adds nothing.
    void AddToInterface(int32_t, const std::string&, uint16_t, const std::string&) override {}
    // Lists nothing: there is no project.
    void GetProjectModules(const TGetStrProc&) override {}
    // There is none.
    IFormDesigner* GetAncestorDesigner() override { return nullptr; }
    // There is no source to protect.
    bool IsSourceReadOnly() override { return false; }
    TWinControl* GetContainerWindow() override;
    // Does nothing: the container is the custom form.
    void SetContainerWindow(TWinControl*) override {}
    // Scrolls nothing: the ranges are the point given.
    POINT GetScrollRanges(POINT ScrollPosition) override { return ScrollPosition; }
    // With nil, shows the custom form.
    void Edit(TComponent* Component) override;
    // Chains nothing.
    void ChainCall(const std::string&, const std::string&, const std::string&,
                   const TMethodTypeData*) override {}
    bool CanPaste() override;
    // Does nothing; the selection stays.
    void NoSelection() override {}
    // Names no files: a form of the program has none.
    void ModuleFileNames(std::string&, std::string&, std::string&) override {}
    // Adds nothing to the designer's pop-up: Base comes back as it was.
    TPopupMenu* BuildLocalMenu(TPopupMenu* Base, int32_t Filter);
    std::string GetRootClassName() override;

    TWinControl* GetLimitControl() const { return FLimitControl; }
    // A control that cannot hold controls raises EPropertyError ("Invalid property value") and
    // the limit stays; nil is taken.
    void SetLimitControl(TWinControl* Value);

private:
    // Keeps a free notification on every object the designer points to.
    void Rewatch();
    void Freed(TObject* Obj);
    void ReplaceSelection(const std::vector<TPersistent*>& Items);

    TComponent* FOwnerControl = nullptr;
    TWinControl* FLimitControl = nullptr;
    TCustomForm* FCustomForm = nullptr;
    TList FSelection;
    std::set<TObject*> FWatched;
};

// The open designers, in the order they were made (not owned).
class TDesignerList {
public:
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    TFDesigner* GetDesigner(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)); }
    void Add(TFDesigner* Designer) { FItems.push_back(Designer); }
    void Remove(TFDesigner* Designer);

private:
    std::vector<TFDesigner*> FItems;
};
// Made on first use; freed by the design kit's shut-down.
TDesignerList* DesignerList();
void FreeDesignerList();

// The designer of the form that holds Instance, else of the wrapper form of the nearest data
// module among its owners; nil when neither has one.
IFormDesigner* GetDesigner(TObject* Instance);
// Designer itself, or when it is nil a designer made into StandIn over the form or data module
// that holds Instance; StandIn must live as long as the result is used.
IFormDesigner* DesignerOrStandIn(IFormDesigner* Designer, TObject* Instance,
                                 std::unique_ptr<TFDesigner>& StandIn);
// Whether the designer is a form designer.
bool IsFDesigner(IDesigner* Designer);
// Tells Instance's designer that its form was modified; nothing when it has none.
void DesignerModified(TObject* Instance);
// The hook through which the family asks for an object's designer; the design kit installs
// GetDesigner.
using TGetDesignerProc = IFormDesigner* (*)(TObject* Instance);
extern TGetDesignerProc GetDesignerProc;

// A form that stands for a data module while it is designed.
struct TDataModuleWrapper {
    TDataModule* DataModule = nullptr;
    TCustomForm* Wrapper = nullptr;
};
// The wrappers; an entry goes when its data module or its form is freed.
class TDataModuleWrappers {
public:
    TDataModuleWrappers() = default;
    ~TDataModuleWrappers();
    TDataModuleWrappers(const TDataModuleWrappers&) = delete;
    TDataModuleWrappers& operator=(const TDataModuleWrappers&) = delete;
    void Add(TDataModule* DataModule, TCustomForm* Wrapper);
    void Remove(TDataModule* DataModule);
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    const TDataModuleWrapper& Item(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)); }

private:
    void Freed(TObject* Obj);
    void Rewatch();
    std::vector<TDataModuleWrapper> FItems;
    std::set<TObject*> FWatched;
};
// Made on first use; freed by the design kit's shut-down.
TDataModuleWrappers* DataModuleWrappers();
void FreeDataModuleWrappers();
TCustomForm* GetDataModuleWrapper(TDataModule* DataModule);
TDataModule* DataModuleByWrapper(TCustomForm* Form);

// Copies between the forms of a selection; the destination is cleared first and keeps the order.
void IDesignerSelectionsToList(IDesignerSelections* Selections, TList* List);
void CompListToList(const TDesignerSelectionList* CompList, TList* List);
void ListToCompList(const TList* List, TDesignerSelectionList* CompList);

// Whether the clipboard holds text (the form a designer pastes components from).
bool DesignerCanPaste();
