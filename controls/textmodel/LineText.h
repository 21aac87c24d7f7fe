#pragma once
// The text of one line of a source. Most lines of a page are short, and a line's record is what a
// large text costs: a text of up to 31 bytes (23 on 32-bit systems) is held inside the object, in
// the room a string object takes anyway, where a string would take a heap block for anything over
// 15 bytes. A longer text has a block of its own. The bytes are always followed by a zero byte, so
// the parsers may scan a line to its end as they would a string's.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TLineText {
public:
    static constexpr size_t npos = std::string::npos;
    using const_iterator = const char*;

    TLineText() noexcept { SetShortSize(0); }
    explicit TLineText(std::string_view s) : TLineText() { Assign(s.data(), s.size()); }
    TLineText(const TLineText& other) : TLineText(other.view()) {}
    TLineText(TLineText&& other) noexcept;
    ~TLineText() { Free(); }

    TLineText& operator=(const TLineText& other) {
        if (this != &other)
            Assign(other.data(), other.size());
        return *this;
    }
    TLineText& operator=(TLineText&& other) noexcept;
    TLineText& operator=(std::string_view s) { return Assign(s.data(), s.size()); }

    size_t size() const { return IsLong() ? FLong.Size : kInline - uint8_t(FShort[kInline]); }
    bool empty() const { return size() == 0; }
    const char* data() const { return IsLong() ? FLong.Text : FShort; }
    // Whoever may write through the text makes what is known of its tabs unknown again.
    char* data() {
        if (!IsLong())
            return FShort;
        TabState() = kTabsUnknown;
        return FLong.Text;
    }
    const char* c_str() const { return data(); }
    char operator[](size_t i) const { return data()[i]; }
    char& operator[](size_t i) { return data()[i]; }
    // Whether the text holds a tab. A long text looks once and keeps the answer through the changes
    // that cannot alter it: a key typed into a line of megabytes does not look through it again at
    // each of the steps that ask (the insertion, the layout of its rows, its paint).
    bool HasTab() const;
    char back() const { return data()[size() - 1]; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }

    std::string_view view() const { return std::string_view(data(), size()); }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(data(), size()); }
    std::string substr(size_t pos = 0, size_t n = npos) const { return std::string(view().substr(pos, n)); }

    size_t find(char c, size_t pos = 0) const { return view().find(c, pos); }
    size_t find(std::string_view s, size_t pos = 0) const { return view().find(s, pos); }
    size_t find_first_not_of(std::string_view s, size_t pos = 0) const {
        return view().find_first_not_of(s, pos);
    }
    size_t find_first_not_of(char c, size_t pos = 0) const { return view().find_first_not_of(c, pos); }
    size_t find_last_not_of(std::string_view s, size_t pos = npos) const {
        return view().find_last_not_of(s, pos);
    }

    // Every change keeps the zero byte after the text; a position past the end throws
    // std::out_of_range, as a string's members do.
    TLineText& replace(size_t pos, size_t n, std::string_view s) {
        return Replace(pos, n, s.data(), s.size());
    }
    TLineText& assign(std::string_view s) { return Assign(s.data(), s.size()); }
    TLineText& erase(size_t pos = 0, size_t n = npos) { return Replace(pos, n, nullptr, 0); }
    TLineText& insert(size_t pos, std::string_view s) { return Replace(pos, 0, s.data(), s.size()); }
    TLineText& insert(size_t pos, size_t n, char c);
    TLineText& append(std::string_view s) { return Replace(size(), 0, s.data(), s.size()); }
    TLineText& append(std::string_view s, size_t pos, size_t n = npos) { return append(s.substr(pos, n)); }
    TLineText& append(size_t n, char c) { return insert(size(), n, c); }
    TLineText& operator+=(std::string_view s) { return append(s); }
    void clear() { Assign("", 0); }
    void resize(size_t n, char c = '\0');

    friend bool operator==(const TLineText& a, std::string_view b) { return a.view() == b; }

private:
    struct TLong {
        char* Text;
        size_t Size;
        size_t Capacity;
    };
    static constexpr size_t kBytes = sizeof(std::string);
    // The last byte holds how far a short text is from the most the object holds, so that it is
    // the zero byte after a text of that most; a long text marks it with kLongMark.
    static constexpr size_t kInline = kBytes - 1;
    static constexpr uint8_t kLongMark = 0xFF;
    static_assert(sizeof(TLong) < kBytes && kInline < kLongMark);
    // A long text keeps what is known of its tabs in the byte before the mark, which its record
    // leaves free.
    static constexpr uint8_t kTabsUnknown = 0, kNoTabs = 1, kHasTabs = 2;
    static_assert(sizeof(TLong) < kInline - 1);
    // What is known of the tabs once `n` bytes of `text` at `pos` give way to `len` bytes of `s`.
    static uint8_t TabsAfter(uint8_t before, const char* text, size_t pos, size_t n, const char* s,
                             size_t len);
    uint8_t& TabState() const { return reinterpret_cast<uint8_t&>(const_cast<char&>(FShort[kInline - 1])); }

    bool IsLong() const { return uint8_t(FShort[kInline]) == kLongMark; }
    size_t capacity() const { return IsLong() ? FLong.Capacity : kInline; }
    void SetShortSize(size_t n) {
        FShort[n] = '\0';
        FShort[kInline] = char(kInline - n);
    }
    void SetSize(size_t n);
    void Free() noexcept;
    TLineText& Assign(const char* s, size_t n);
    TLineText& Replace(size_t pos, size_t n, const char* s, size_t len);
    // Room for at least `n` bytes, the text and its size kept; grows by half again at least, so
    // that typing at a line's end copies it only now and then.
    void Grow(size_t n);

    union {
        TLong FLong;
        char FShort[kBytes];
    };
};
