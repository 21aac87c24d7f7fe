#include "controls/textmodel/LineText.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "controls/textmodel/LineStore.h"

TLineText::TLineText(TLineText&& other) noexcept {
    std::memcpy(static_cast<void*>(this), &other, sizeof(*this));
    other.SetShortSize(0);
}

TLineText& TLineText::operator=(TLineText&& other) noexcept {
    if (this != &other) {
        Free();
        std::memcpy(static_cast<void*>(this), &other, sizeof(*this));
        other.SetShortSize(0);
    }
    return *this;
}

void TLineText::Free() noexcept {
    if (IsLong())
        delete[] FLong.Text;
}

void TLineText::SetSize(size_t n) {
    if (IsLong()) {
        FLong.Size = n;
        FLong.Text[n] = '\0';
    } else {
        SetShortSize(n);
    }
}

TLineText& TLineText::Assign(const char* s, size_t n) {
    if (n <= kInline) {
        // A text that fits goes inside again, its block given back; `s` may lie in the block.
        char held[kInline];
        if (n)
            std::memcpy(held, s, n);
        Free();
        if (n)
            std::memcpy(FShort, held, n);
        SetShortSize(n);
        return *this;
    }
    if (IsLong() && n <= FLong.Capacity) {
        std::memmove(FLong.Text, s, n);
        SetSize(n);
        TabState() = kTabsUnknown;
        return *this;
    }
    char* text = new char[n + 1];
    std::memcpy(text, s, n);
    Free();
    FLong = TLong{text, n, n};
    FShort[kInline] = char(kLongMark);
    TabState() = kTabsUnknown;
    text[n] = '\0';
    return *this;
}

void TLineText::Grow(size_t n) {
    const size_t cap = capacity();
    if (n <= cap)
        return;
    const size_t size = this->size();
    const size_t newCap = std::max(n, cap + cap / 2);
    char* text = new char[newCap + 1];
    const uint8_t tabs = IsLong() ? TabState() : kTabsUnknown;
    std::memcpy(text, static_cast<const TLineText*>(this)->data(), size);
    Free();
    FLong = TLong{text, size, newCap};
    FShort[kInline] = char(kLongMark);
    TabState() = tabs;
    text[size] = '\0';
}

namespace {
bool HoldsTab(const char* s, size_t n) {
    return n && TextRoutines::HasTab(std::string_view(s, n));
}
} // namespace

bool TLineText::HasTab() const {
    if (!IsLong())
        return HoldsTab(FShort, size());
    uint8_t& tabs = TabState();
    if (tabs == kTabsUnknown)
        tabs = HoldsTab(FLong.Text, FLong.Size) ? kHasTabs : kNoTabs;
    return tabs == kHasTabs;
}

uint8_t TLineText::TabsAfter(uint8_t before, const char* text, size_t pos, size_t n, const char* s,
                             size_t len) {
    if (HoldsTab(s, len))
        return kHasTabs;
    if (before == kHasTabs && HoldsTab(text + pos, n))
        return kTabsUnknown;
    return before;
}

TLineText& TLineText::Replace(size_t pos, size_t n, const char* s, size_t len) {
    const size_t size = this->size();
    if (pos > size)
        throw std::out_of_range("TLineText: position past the end");
    n = std::min(n, size - pos);
    const char* own = static_cast<const TLineText*>(this)->data();
    if (len && s >= own && s < own + size + 1) {
        // Text of this line put into it again: taken aside first, the block may move.
        const std::string held(s, len);
        return Replace(pos, n, held.data(), held.size());
    }
    const size_t newSize = size - n + len;
    const uint8_t tabs = TabsAfter(IsLong() ? TabState() : kTabsUnknown, own, pos, n, s, len);
    Grow(newSize);
    char* text = data();
    std::memmove(text + pos + len, text + pos + n, size - pos - n);
    if (len)
        std::memcpy(text + pos, s, len);
    SetSize(newSize);
    if (IsLong())
        TabState() = tabs;
    return *this;
}

TLineText& TLineText::insert(size_t pos, size_t n, char c) {
    const size_t size = this->size();
    if (pos > size)
        throw std::out_of_range("TLineText: position past the end");
    const uint8_t tabs = n && c == '\t' ? kHasTabs : IsLong() ? TabState() : kTabsUnknown;
    Grow(size + n);
    char* text = data();
    std::memmove(text + pos + n, text + pos, size - pos);
    std::memset(text + pos, c, n);
    SetSize(size + n);
    if (IsLong())
        TabState() = tabs;
    return *this;
}

void TLineText::resize(size_t n, char c) {
    const size_t size = this->size();
    if (n > size) {
        insert(size, n - size, c);
    } else if (IsLong()) {
        const uint8_t tabs = TabsAfter(TabState(), FLong.Text, n, size - n, nullptr, 0);
        SetSize(n);
        TabState() = tabs;
    } else {
        SetSize(n);
    }
}
