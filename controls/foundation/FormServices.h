#pragma once
// Finding forms and objects by name or class, tidying menus, cycling and adding tabs, loaded
// modules and package files, and the registry of option-form classes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/foundation/SortedLists.h"
#include "framework/core/Object.h"
#include "framework/core/Strings.h"
#include "framework/core/Win.h"
#include "framework/ui/Buttons.h"
#include "framework/ui/ComCtrls.h"
#include "framework/ui/Graphics.h"

class TComponent;
class TControl;
class TCustomForm;
class TMenuItem;
class TCustomTabControl;
class TTabControl;
class TPageControl;
class TStrings;
class TBitmap;
class TImageList;
class TCanvas;
class TDataModule;
class TStream;

int32_t ScreenFormCount();
TCustomForm* ScreenForms(int32_t Index);
// The first screen form whose class derives from Class, or nil.
TCustomForm* FindFormWithClass(TClass Class);
// That form, or a new one of the class made with Owner.
TCustomForm* FindOrCreateFormWithClass(TClass Class, TComponent* Owner);
// "Form" or "Form.Component" (names ignoring case), the screen's forms first and then its data
// modules: one whose name is the whole text, else the component named after the first dot of the
// one named before it; nil when nothing matches.
TObject* GlobalFindObject(const std::string& Name);
// The first form among a control's parents, or else among an object's owners; nil when none.
TCustomForm* GetPForm(TObject* Obj);
// The first data module among the object's owners, else the form that holds it (GetPForm).
TComponent* GetTopOwner(TObject* Obj);
// A form or data module of that name (ignoring case) that is not being designed; nil when none.
TComponent* GlobalFindCompWithoutDesigned(const std::string& Name);
// Whether the component stream at the stream's position, text or binary, holds a data module
// (its root class is registered and derives from TDataModule). The position is kept.
bool StreamContainsDataModule(TStream& Stream);
// Whether the module that holds the class has a raw-data resource named like the class: the
// image of a form kept as a resource.
bool GetFormResourceHandler(TClass Class);
// A new instance of the class owned by the application. Forms here are data, so an image in the
// resources and none build the same way. Nil for a class of another kind.
TCustomForm* CreateFormWithClass(TClass Class);
TDataModule* CreateDataModuleWithClass(TClass Class);
// An empty data module without owner.
TDataModule* CreateDataModule();
// Switches the component's designing state.
void SetDesign(TComponent* Component, bool Value);
// A form designer would show the component as the one chosen; with no designer in the program there
// is nothing to tell, so it does nothing.
void DesignerSelectComponent(TComponent* Component);
// Sends HS_UPDATEEDITORS (both parameters 0) to every direct child control.
inline constexpr UINT HS_UPDATEEDITORS = 2035;
void UpdateEditors(TControl* Control);

// Frees separators at the start and end of Item's sub-items and every separator right after
// another.
void RemoveExtraMenuSeparators(TMenuItem* Item);
// Frees all sub-items; the item is then enabled unless Disable.
void ClearMenuSubItems(TMenuItem* Item, bool Disable);
// The next (or previous) tab, wrapping round; nothing without tabs or when the change is refused.
void ChangeTab(TCustomTabControl* TabControl, bool Forward);
// Selects the tab of that caption (ignoring case), else adds one and selects it.
void AddNewTab(TTabControl* TabControl, const std::string& Caption);
// Every page of Source goes to Dest, in order.
void MovePages(TPageControl* Source, TPageControl* Dest);

// A tab control on which Ctrl+Tab and Ctrl+Shift+Tab, while the focus lies inside it, move to the
// next and the previous tab (wrapping round) and announce the change.
class THSTabControl : public TTabControl {
    ZEL_DECLARE_CLASS(THSTabControl)
public:
    explicit THSTabControl(TComponent* AOwner) : TTabControl(AOwner) {}

protected:
    void WndProc(TMessage& Message) override;
};

// A speed button that lets go of its glyph's drawing context after every change of the glyph
// (the handler the glyph had runs first), so that a toolbar of many buttons holds no contexts.
class THSSpeedButton : public TSpeedButton {
    ZEL_DECLARE_CLASS(THSSpeedButton)
public:
    explicit THSSpeedButton(TComponent* AOwner);

private:
    std::function<void(TBitmap*)> FGlyphChanged;
};

// The file's extension equals Ext, ignoring case and dots.
bool CheckFileExt(const std::string& FileName, const std::string& Ext);
// A package file: extension "BPL" or "DPL".
bool FileIsPackage(const std::string& FileName);
// The handles of the modules loaded in the process; the program's own module first.
void ModulesToList(std::vector<HMODULE>& List);
// The full paths of the loaded modules that are package files.
void GetLoadedPackagesPaths(TStrings* Strings);
// The modules whose resources the program reads: its own module first, then the loaded packages.
void ResModulesToList(std::vector<HMODULE>& List);
// The first of those modules that holds the resource (names or MAKEINTRESOURCE numbers), or nil.
HMODULE FindResourceInstance(const char* Name, const char* Type);

// An 8 x 8 checkerboard: Fore where row plus column is even, Back elsewhere.
void CreateBrushPatternEx(TBitmap* Bitmap, TColor Back, TColor Fore);
// With the button-face and button-highlight colours.
void CreateBrushPattern(TBitmap* Bitmap);
// Draws the source part stretched onto the destination, leaving the destination's pixels where
// the source has TransparentColor.
void StretchBltTransparent(HDC Dest, int X, int Y, int W, int H, HDC Src, int SX, int SY, int SW, int SH,
                           TColor TransparentColor);
// Redraws the bitmap into a new one of the same size and takes that (the screen's format); nil is
// ignored.
void CorrectBitmap(TBitmap* Bitmap);

// Replaces image Index of the list with Bitmap, the pixels of TransparentColor left transparent.
// False for a missing list or bitmap, or an index the list does not have.
bool ChangeImageList(TImageList* ImageList, TBitmap* Bitmap, TColor TransparentColor, int Index);
// Fills Rect with BackColor and draws image Index of the list at its top left corner; nothing
// for a nil list.
void DrawImage(TCanvas& Canvas, TImageList* Image, TColor BackColor, const RECT& Rect, int Index);
// Fills Rect with BackColor and stretches the bitmap over it, its pixel at 0, 0 giving the
// transparent colour; an empty or nil bitmap leaves only the background.
void DrawImage(TCanvas& Canvas, TBitmap* Image, TColor BackColor, const RECT& Rect);

// Whether Form is the visible form nearest the top of the screen. The program's main form does
// not count as being in front of it, since tool windows of the main form live over it.
bool FormIsActive(TCustomForm* Form);
// Runs the creation event of a form or a data module with it as sender; other components have
// none.
void CallCompOnCreate(TComponent* Component);

// A design environment's registration of action classes under a category (with a component that
// holds the actions' defaults); unset where no environment offers it.
using TRegisterActionsProc = void (*)(const std::string& Category, const std::vector<TClass>& Classes,
                                      TComponent* Resource);
extern TRegisterActionsProc RegisterActionsProc;
// Registers the action classes when the environment offers it; false (nothing registered) when it
// does not.
bool SafeRegisterActions(const std::string& Category, const std::vector<TClass>& Classes,
                         TComponent* Resource);

// Whether two event types have the same kind, the same number of parameters and, parameter by
// parameter, the same flags and type names (ignoring case; the names of the parameters may
// differ). False when either is missing.
bool EqualMethodTypeData(const TMethodTypeData* A, const TMethodTypeData* B);

// Sets the flat style of every speed button Owner owns, or of each button given (nils skipped).
void SetFlatPropToAll(TComponent* Owner, bool Flat);
void SetFlatProp(const std::vector<TSpeedButton*>& Buttons, bool Flat);

// The registry of option-form classes: (order, form class) entries sorted by the order, equal
// orders in the order they were registered; the list owns its entries. Beside it a string list
// holds each registered class's caption, the class as the caption's object.
class TOptionFormClassList : public TSortedKeyList {
    ZEL_DECLARE_CLASS(TOptionFormClassList)
public:
    struct TEntry {
        int32_t Order;
        TClass Class;
    };
    TOptionFormClassList() { SetDuplicates(sdAccept); }
    ~TOptionFormClassList() override;
    // The entry's order.
    void* KeyByItem(void* Item) override;
    void Delete(int32_t Index) override;
    bool OwnsItems() const override { return true; }
    // Puts the class after every entry of the same order; answers where it went.
    int32_t AddEntry(int32_t Order, TClass Class);
    int32_t IndexOfClass(TClass Class) const;
    const TEntry& Entry(int32_t Index) const { return *static_cast<const TEntry*>(Get(Index)); }
};

class TOptionFormCaptions : public TStringList {
public:
    void AddCaption(const std::string& Caption, TClass Class);
    int IndexOfClass(TClass Class) const;
};

// Option forms, kept in order of their order numbers (equal orders in order of registration).
void RegisterOptionsFormOrder(TClass Class, int32_t Order, const std::string& Caption);
// With the order after the highest registered.
void RegisterOptionsForm(TClass Class, const std::string& Caption);
void UnregisterOptionsForm(TClass Class);
std::vector<TClass> OptionFormClasses();
int32_t OptionFormCount();
TClass OptionFormClass(int32_t Index);
std::vector<std::string> OptionFormCaptions();
// Empty for a class that is not registered.
std::string GetOptionsFormCaption(TClass Class);
// Program end.
void FreeOptionForms();
