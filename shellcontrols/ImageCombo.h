#pragma once
// TNVCustomCombobox: a combo box that tells when its list closes and when a choice in it is taken
// or dropped, and hands back the object of every entry that leaves it.
// TNVCustomImageCombo: an owner-drawn drop-down list whose items carry an image, an overlay image,
// an indentation level and a caption. The combo owns its items.
#include "framework/core/Win.h"

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/Controls.h"
#include "framework/ui/StdCtrls.h"

// Data: the object of the entry that leaves the combo.
using TNVDeleteComboItemEvent = std::function<void(TObject* Sender, TObject* Data)>;

class TNVCustomCombobox : public TComboBox {
    ZEL_DECLARE_CLASS(TNVCustomCombobox)
public:
    explicit TNVCustomCombobox(TComponent* AOwner);
    ~TNVCustomCombobox() override;
    void WndProc(TMessage& Message) override;

    // Told once for the object of every entry that is deleted or cleared, or that the combo still
    // holds when it is destroyed; the entry's owner may free it then.
    TNVDeleteComboItemEvent OnDeleteItem;
    TNotifyEvent OnSelEndOk;
    TNotifyEvent OnSelEndCancel;

protected:
    virtual void CloseUp() { DoEvent(OnCloseUp, this); }
    virtual void SelEndOk() { DoEvent(OnSelEndOk, this); }
    virtual void SelEndCancel() { DoEvent(OnSelEndCancel, this); }
    virtual void DeleteItem(TObject* Data) { DoEvent(OnDeleteItem, this, Data); }

private:
    void ItemsChanged();
    // The entries' objects as they stood after the last change.
    std::vector<TObject*> FData;
};

class TNVCombobox : public TNVCustomCombobox {
    ZEL_DECLARE_CLASS(TNVCombobox)
public:
    explicit TNVCombobox(TComponent* AOwner) : TNVCustomCombobox(AOwner) {}
};

class TNVCustomImageCombo;

class TNVImageComboItem : public TObject {
    ZEL_DECLARE_CLASS(TNVImageComboItem)
public:
    explicit TNVImageComboItem(TNVCustomImageCombo* Combo = nullptr) : FCombo(Combo) {}
    int Index() const { return FIndex; }
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int Value);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // Whatever the owner hangs on the item (owned by it).
    std::unique_ptr<TObject> Data;

private:
    friend class TNVCustomImageCombo;
    void Changed();
    TNVCustomImageCombo* FCombo;
    int FIndex = -1;
    int FIndent = 0;
    int FImageIndex = -1;
    int FOverlayIndex = -1;
    std::string FCaption;
};

using TNVImageComboItemEvent = std::function<void(TObject* Sender, TNVImageComboItem* Item)>;

class TNVCustomImageCombo : public TWinControl {
    ZEL_DECLARE_CLASS(TNVCustomImageCombo)
public:
    explicit TNVCustomImageCombo(TComponent* AOwner);
    ~TNVCustomImageCombo() override;

    TNVImageComboItem* AddItem(const std::string& Caption, int ImageIndex, int Indent);
    TNVImageComboItem* GetImageComboItem(int Index) const;
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    void DeleteItem(int Index);
    void Clear();
    int ItemIndex();
    void SetItemIndex(int Value);
    // A platform image list (not owned).
    HIMAGELIST ImageList() const { return FImageList; }
    void SetImageList(HIMAGELIST Value);
    int IndentPixels() const { return FIndentPixels; }
    void SetIndentPixels(int Value);
    bool AutoSizeHeight() const { return FAutoSizeHeight; }
    void SetAutoSizeHeight(bool Value) { FAutoSizeHeight = Value; }
    // The entries stay in the order of their captions, case ignored; an item added later takes its
    // place among them. Turning it off keeps the present order.
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    // Orders the entries by their captions as shown (asked of OnGetItemData first); the selected
    // entry stays selected.
    void Sort();
    int DropDownCount() const { return FDropDownCount; }
    // The number of rows the list shows when it opens; a live window takes it at once.
    void SetDropDownCount(int Value);
    // The height of the drop-down's items.
    int ItemHeight();
    void WndProc(TMessage& Message) override;

    TNVImageComboItemEvent OnDeleteItem;
    TNVImageComboItemEvent OnGetItemData;
    TNotifyEvent OnCloseUp;
    TNotifyEvent OnSelEndOk;
    TNotifyEvent OnSelEndCancel;
    TNotifyEvent OnDropDown;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateHandleDone() override;
    void FontChanged() override;
    virtual void GetItemData(TNVImageComboItem* Item) { DoEvent(OnGetItemData, this, Item); }
    virtual void SelEndOk() { DoEvent(OnSelEndOk, this); }
    virtual void CloseUp() { DoEvent(OnCloseUp, this); }
    virtual void SelEndCancel() { DoEvent(OnSelEndCancel, this); }
    virtual void DropDown() { DoEvent(OnDropDown, this); }
    virtual void DrawItem(int Index, const RECT& Rect, UINT State, HDC DC, bool InList);
    // While above 0, a sorted combo appends added items; a Sort afterwards puts them in place.
    int FSortHold = 0;

private:
    void AutoSize();
    void Renumber();
    std::vector<std::unique_ptr<TNVImageComboItem>> FItems;
    HIMAGELIST FImageList = nullptr;
    int FIndentPixels = 12;
    bool FAutoSizeHeight = true;
    bool FSorted = false;
    int FDropDownCount = 8;
};

// The published properties and events of the family's image combo boxes, followed by a subclass's
// own.
std::vector<TPropInfo> NVImageComboProperties(std::vector<TPropInfo> More = {});

class TNVImageCombo : public TNVCustomImageCombo {
    ZEL_DECLARE_CLASS(TNVImageCombo)
public:
    explicit TNVImageCombo(TComponent* AOwner) : TNVCustomImageCombo(AOwner) {}
};
