#pragma once
// Start-up and shut-down of the design kit's run-time part, and the registry of property-change
// notifiers that the kit answers the designers' "modified" broadcast with.

#include <cstdint>
#include <functional>
#include <string>

#include "controls/foundation/Broadcasts.h"
#include "controls/foundation/ComponentPopup.h"
#include "controls/foundation/FormDesigner.h"
#include "controls/foundation/PropEditorRegistry.h"
#include "controls/foundation/SortedLists.h"
#include "framework/core/Component.h"

// Groups of design-time editors: a group is opened before registrations and freed at shutdown.
// The current group number starts at -2 (none open yet).
int NewEditorGroup();
int CurrentEditorGroup();
// What freeing one group does besides the registry's (the editors of that group go); set by
// whoever keeps editors of their own.
extern std::function<void(int Group)> FreeEditorGroupProc;
// Frees every group from -1 up to the current one (the registry's editors and FreeEditorGroupProc).
void FreePropEditors();

// Broadcast when a module is unloaded (UnloadModule); its first parameter is the module's handle.
inline constexpr uint32_t HS_MODULEUNLOADED = 2058;

// A component, a property editor and a component editor that add nothing to their bases; the kit
// registers the two editors for the component at start-up.
class TFakeComponent : public TComponent {
    ZEL_DECLARE_CLASS(TFakeComponent)
public:
    using TComponent::TComponent;
};
class TFakePropertyEditor : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
};
class TFakeComponentEditor : public TDefaultEditor {
public:
    using TDefaultEditor::TDefaultEditor;
};

// Whether the standard editors are registered already, by a development environment the program
// runs in: the editor of a colour property is the colour editor.
bool IsUnderIDE();

// Counted: the work is done by the first start-up and undone by the matching last shut-down.
// Start-up, in this order: opens an editor group when none is open; chains the kit in front of
// the module-unload procedure (FreeCustomModulesProc: a module's class-registry entries go with
// it, then HS_MODULEUNLOADED is broadcast); registers TFakePropertyEditor and
// TFakeComponentEditor; sets UnderIDE (IsUnderIDE); makes the kit's application object App,
// which registers the standard property editors and the font-size editor unless UnderIDE;
// registers the family's file systems for streaming; registers the file-name editor for string
// properties named FileName and the computer-name editor for ComputerName unless UnderIDE; the
// family's version editor for Version and the verb dispatcher's editors; starts the
// property-change notifiers and their answer to HS_DESIGNERMODIFIED; installs the hooks
// BuildCompNameFunc (the kit's component caption), GetDesignerProc (GetDesigner),
// CallPropEditProc (CallPropertyEditor) and DesignerModifiedProc (DesignerModified).
// Shut-down puts back what the hooks and the module-unload procedure were, frees the kit's
// editor group, App, the designer list, the data-module wrappers, the tree-source notifiers and
// the property-change notifiers.
void InitDesignKit();
void DoneDesignKit();
bool DesignKitStarted();

// Called once per broadcast with the entry's data and the whole list of changed objects.
using TPropChangesProc = std::function<void(void* Data, const TList& Objects)>;

struct TPCNotifierInfo {
    TObject* Instance;
    TPropChangesProc Proc;
    void* Data;
};

// The property-change notifiers, ordered by the instance's address; owns its entries.
class TPCNotifiers : public TCustomSortedList {
public:
    TPCNotifiers() { SetDuplicates(sdAccept); }
    ~TPCNotifiers() override;
    int32_t Compare(void* Item1, void* Item2) override;
    int32_t CompareWithKey(void* Item, void* Key) override;
    void Delete(int32_t Index) override;
    bool OwnsItems() const override { return true; }
    TPCNotifierInfo* Info(int32_t Index) const { return static_cast<TPCNotifierInfo*>(Get(Index)); }
};

// Answers HS_DESIGNERMODIFIED: each entry registered for one of the changed objects has its
// procedure called once, with the whole list.
class TPCMessageAnswer : public TMessageAnswer {
public:
    TPCMessageAnswer();
};

// Nothing before the kit has started or for nil.
void RegisterPropChangesNotifier(TObject* Instance, TPropChangesProc Proc, void* Data = nullptr);
// Removes the first entry of that instance.
void UnRegisterPropChangesNotifier(TObject* Instance);
