#pragma once
// The line store of a text source: one record per line with the line's text and everything
// computed or marked for it (colour data, parser states, flags, measures).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/textmodel/LineText.h"
#include "framework/core/Strings.h"

enum TStringItemState : uint8_t {
    isWasParsed = 0x01,
    isReadOnly = 0x02,
    isHidden = 0x04,
    isExpanded = 0x08,
    isCollapsed = 0x10,
};

// Line end a line had in the file it was loaded from, kept so that a file with mixed line ends
// is written back byte for byte. leDefault means "whatever the source's OutFormat says".
enum TLineEnd : uint8_t { leDefault = 0, leCRLF = 1, leLF = 2, leCR = 3 };

// What most lines never have: stored colours, a string of the line's own and an object (not
// owned). They share one block, so a line without any of them pays one pointer.
struct TLineRarities {
    std::string Colors;
    std::string Data;
    TObject* Object = nullptr;
};

// A line's stored colours, a string most lines never hold, and the owner of the line's other
// rarities (TLineMarks reaches them through it). Reading never allocates; what changes it takes a
// block of its own. A copy's rarities are its own.
class TLazyString {
public:
    TLazyString() = default;
    TLazyString(const TLazyString& other)
        : FRare(other.FRare ? std::make_unique<TLineRarities>(*other.FRare) : nullptr) {}
    TLazyString(TLazyString&&) noexcept = default;
    TLazyString& operator=(const TLazyString& other) {
        if (this != &other)
            FRare = other.FRare ? std::make_unique<TLineRarities>(*other.FRare) : nullptr;
        return *this;
    }
    TLazyString& operator=(TLazyString&&) noexcept = default;
    TLazyString& operator=(std::string s) {
        if (!s.empty())
            Rare().Colors = std::move(s);
        else
            clear();
        return *this;
    }

    const std::string& Get() const { return FRare ? FRare->Colors : Empty(); }
    operator const std::string&() const { return Get(); }
    std::string& Mutable() { return Rare().Colors; }

    bool empty() const { return !FRare || FRare->Colors.empty(); }
    size_t size() const { return FRare ? FRare->Colors.size() : 0; }
    char operator[](size_t i) const { return Get()[i]; }
    char& operator[](size_t i) { return Mutable()[i]; }
    char at(size_t i) const { return Get().at(i); }
    char back() const { return Get().back(); }
    std::string substr(size_t pos, size_t n = std::string::npos) const { return Get().substr(pos, n); }
    std::string::const_iterator begin() const { return Get().begin(); }
    std::string::const_iterator end() const { return Get().end(); }
    void clear() {
        if (!FRare)
            return;
        std::string().swap(FRare->Colors);
        if (FRare->Data.empty() && !FRare->Object)
            FRare.reset();
    }
    template <class... A> TLazyString& assign(A&&... a) {
        Mutable().assign(std::forward<A>(a)...);
        return *this;
    }
    template <class... A> void resize(A&&... a) { Mutable().resize(std::forward<A>(a)...); }
    template <class... A> TLazyString& insert(A&&... a) {
        Mutable().insert(std::forward<A>(a)...);
        return *this;
    }
    template <class... A> TLazyString& append(A&&... a) {
        Mutable().append(std::forward<A>(a)...);
        return *this;
    }
    TLazyString& operator+=(std::string_view s) {
        Mutable() += s;
        return *this;
    }
    TLazyString& erase(size_t pos = 0, size_t n = std::string::npos) {
        if (FRare)
            FRare->Colors.erase(pos, n);
        else if (pos > 0)
            std::string().erase(pos, n); // out of range, as for any string
        return *this;
    }
    friend bool operator==(const TLazyString& a, std::string_view b) {
        return std::string_view(a.Get()) == b;
    }

private:
    friend class TLineMarks;
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    TLineRarities& Rare() {
        if (!FRare)
            FRare = std::make_unique<TLineRarities>();
        return *FRare;
    }
    std::unique_ptr<TLineRarities> FRare;
};

// What marks a few lines: a string of the line's own and an object (not owned), kept in the
// block of the line's rarities. Reading never allocates. Marks taken away leave the block to the
// colours' next clearing, which gives it back: a caller may hold the colours' string meanwhile.
class TLineMarks {
public:
    explicit TLineMarks(TLazyString& owner) : FOwner(owner) {}

    const std::string& Data() const { return FOwner.FRare ? FOwner.FRare->Data : TLazyString::Empty(); }
    void SetData(std::string data) {
        if (!data.empty() || FOwner.FRare)
            FOwner.Rare().Data = std::move(data);
    }
    // The data, the line keeping none.
    std::string TakeData() {
        std::string data = FOwner.FRare ? std::move(FOwner.FRare->Data) : std::string();
        SetData(std::string());
        return data;
    }
    TObject* Object() const { return FOwner.FRare ? FOwner.FRare->Object : nullptr; }
    void SetObject(TObject* object) {
        if (object || FOwner.FRare)
            FOwner.Rare().Object = object;
    }

private:
    TLazyString& FOwner;
};

// A line's record. A large text has millions of them, so rarely used parts are kept small: its
// colours and the marks few lines have behind one pointer, and the line end in the state's byte.
struct TStringItem {
    TLineText Text;
    TLazyString ColorData;
    int32_t EndState = 0;
    int32_t StartState = 0;
    int32_t Measure[3] = {0, 0, 0};
    uint16_t ImageBits = 0;
    uint8_t TextStyle = 0;
    uint8_t State : 6 = 0;
    uint8_t LineEnd : 2 = leDefault;

    TLineMarks Marks() { return TLineMarks(ColorData); }
    const TLineMarks Marks() const { return TLineMarks(const_cast<TLazyString&>(ColorData)); }
    bool Has(uint8_t bit) const { return (State & bit) != 0; }
    void Set(uint8_t bit, bool on) { State = on ? uint8_t(State | bit) : uint8_t(State & ~bit); }
};

class TInternalStrings : public TStrings {
public:
    using TGetStringHandler = std::function<void(std::string&)>;

    TInternalStrings() = default;
    ~TInternalStrings() override { Clear(); }

    // Display form of a line (tabs expanded through the handler) unless Raw is set; empty outside the range.
    std::string Get(int index) const override;
    // Stored text of a line, tabs kept.
    std::string_view GetRaw(int32_t index) const;
    // Stores the text and clears the line's parsed flag; ignored outside the range.
    void Put(int index, const std::string& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* obj) override;
    int GetCount() const override { return int(FItems.size()); }
    int32_t GetCapacity() const { return FCapacity; }
    void SetCapacity(int32_t n);
    void Insert(int index, const std::string& s) override { InsertText(index, s); }
    // The same without copying the text.
    void InsertText(int32_t index, std::string_view s);
    int32_t AddText(std::string_view s) {
        const int32_t index = GetCount();
        InsertText(index, s);
        return index;
    }
    void Delete(int index) override;
    void Exchange(int, int) override {}
    // Exchanges the lines and their records with another store; the handler and Raw stay.
    void Swap(TInternalStrings& other) noexcept;
    // Moves every record of `other` in before `index` (0 to Count) without copying a line: the
    // records come with the blocks that hold them. `other` is left empty.
    void Splice(int32_t index, TInternalStrings& other);
    // Frees the records of lines [index, index + count).
    void DeleteRange(int32_t index, int32_t count);
    void Clear() override;
    // All lines joined by CR LF, without a line end after the last line.
    std::string GetText() const override;
    std::string GetTextStr() const { return GetText(); }

    TStringItem* Item(int32_t index) const {
        return index >= 0 && index < GetCount() ? FItems[size_t(index)] : nullptr;
    }
    // Whether the stored line holds a tab, known without reading a long line again.
    bool LineHasTab(int32_t index) const {
        const TStringItem* item = Item(index);
        return item && item->Text.HasTab();
    }

    TGetStringHandler OnGetString;
    bool Raw = false;

private:
    // Records come from blocks of a pool rather than one allocation each: a large document is
    // loaded and freed much faster.
    TStringItem* NewItem();
    void FreeItem(TStringItem* item);

    std::vector<TStringItem*> FItems;
    int32_t FCapacity = 0;
    std::vector<std::unique_ptr<TStringItem[]>> FBlocks;
    std::vector<TStringItem*> FFree;
};

// Small string routines shared by the text model. Positions given to them count from 1.
namespace TextRoutines {
// Index (from 0) of the first byte below 14 (tab, line feed, carriage return and the rarer control
// bytes among them) at or after `from`, `size` when there is none. Eight bytes are tested at once:
// loading and wrapping look through every byte of a large text for these.
size_t FindLowByte(const char* text, size_t from, size_t size);
// Index (from 0) of the first tab, the text's size when it has none.
size_t FindTab(std::string_view s);
inline bool HasTab(std::string_view s) {
    return FindTab(s) < s.size();
}
// 1-based position of the first `ch` at or after `from`, 0 when none.
int32_t FindChar(const std::string& s, char ch, int32_t from);
enum TTrimMode { tmLeft = 0, tmRight = 1, tmBoth = 2 };
std::string Trim(const std::string& s, TTrimMode mode, bool keepTrailingTabs = false);
std::string TrimRight(const std::string& s);
std::string TrimLeft(const std::string& s);
// Cuts `s` to `len` or pads it with byte 0.
std::string PadTo(const std::string& s, size_t len, char fill = '\0');
} // namespace TextRoutines
