#include "controls/textmodel/HeldForm.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "controls/textmodel/CommandScope.h"
#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/TextLines.h"
#include "framework/core/DeclaredCharset.h"

namespace {
int32_t Len(std::string_view s) {
    return int32_t(s.size());
}
bool IsContinuation(char c) {
    return (uint8_t(c) & 0xC0) == 0x80;
}
} // namespace

// ---------------------------------------------------------------- characters of held text

int32_t HeldChars::LengthAt(std::string_view held, bool utf8, int32_t index) {
    if (!utf8 || index < 0 || index >= Len(held))
        return 1;
    return std::max<int32_t>(int32_t(TextCodePage::Utf8Length(held, size_t(index))), 1);
}

int32_t HeldChars::StartOf(std::string_view held, bool utf8, int32_t index) {
    if (!utf8 || index <= 0 || index >= Len(held) || !IsContinuation(held[size_t(index)]))
        return index;
    // A continuation byte belongs to the nearest byte before it that is none, when the bytes from
    // there are one UTF-8 character; otherwise it stands alone.
    for (int32_t lead = index - 1; lead >= std::max(index - 3, 0); --lead) {
        if (IsContinuation(held[size_t(lead)]))
            continue;
        return LengthAt(held, true, lead) > index - lead ? lead : index;
    }
    return index;
}

namespace {
// The lead bytes of a double-byte code page, and the widest span of bytes that are all lead
// bytes (Low to High, from 0x80 on; Low 0 when there is none).
struct TLeadTable {
    uint32_t codePage;
    std::array<bool, 256> lead;
    uint8_t low, high;
};

// The table of a double-byte code page; none for another page.
const TLeadTable* LeadTable(uint32_t codePage) {
    // The tables of the few double-byte code pages, read once from the platform: asking it for
    // every byte would cost a call into the platform for each column the view maps.
    static const std::array<TLeadTable, 6> tables = [] {
        std::array<TLeadTable, 6> t{{{932, {}, 0, 0},
                                     {936, {}, 0, 0},
                                     {949, {}, 0, 0},
                                     {950, {}, 0, 0},
                                     {20932, {}, 0, 0},
                                     {HeldChars::kGb18030Page, {}, 0, 0}}};
        for (TLeadTable& table : t) {
            int first = 0, best = 0;
            for (int b = 0x80; b < 0x100; ++b) {
                // GB18030 is no double-byte code page to the platform, but its characters of more
                // than one byte begin with the lead bytes of GBK, 0x81 to 0xFE.
                table.lead[size_t(b)] = table.codePage == HeldChars::kGb18030Page
                                            ? b >= 0x81 && b <= 0xFE
                                            : IsDBCSLeadByteEx(table.codePage, BYTE(b)) != 0;
                if (!table.lead[size_t(b)])
                    first = b + 1;
                else if (b - first + 1 > best) {
                    best = b - first + 1;
                    table.low = uint8_t(first);
                    table.high = uint8_t(b);
                }
            }
        }
        return t;
    }();
    for (const TLeadTable& table : tables)
        if (table.codePage == codePage)
            return &table;
    return nullptr;
}

const std::array<bool, 256>* LeadBytes(uint32_t codePage) {
    const TLeadTable* table = LeadTable(codePage);
    return table ? &table->lead : nullptr;
}

// Where the run of lead bytes that ends before `end` begins, not before `known`. Text of a
// double-byte page is mostly such runs: eight bytes at a time are taken while all of them lie in
// the table's widest span of lead bytes (all from 0x80 on, so each byte's top bit is set and its
// other seven bits are compared with the span's ends without a carry into the next byte).
int32_t LeadRunStart(const uint8_t* bytes, int32_t end, int32_t known, const TLeadTable& table) {
    int32_t run = end;
    if (table.low >= 0x80) {
        constexpr uint64_t ones = 0x0101010101010101ull, top = ones * 0x80;
        const uint64_t toLow = ones * uint64_t(0x100 - table.low),
                       toHigh = ones * uint64_t(0xFF - table.high);
        while (run - 8 >= known) {
            uint64_t word;
            std::memcpy(&word, bytes + run - 8, 8);
            const uint64_t low7 = word & ~top;
            if ((word & top) != top || ((low7 + toLow) & top) != top || ((low7 + toHigh) & top) != 0)
                break;
            run -= 8;
        }
    }
    while (run > known && table.lead[bytes[run - 1]])
        --run;
    return run;
}
} // namespace

bool HeldChars::IsLeadByte(uint32_t codePage, uint8_t byte) {
    const std::array<bool, 256>* lead = LeadBytes(codePage);
    return lead && (*lead)[byte];
}

bool HeldChars::IsThreeByteStart(uint32_t codePage, std::string_view held, size_t index) {
    const auto high = [&](size_t i) {
        return i < held.size() && uint8_t(held[i]) >= 0xA1 && uint8_t(held[i]) != 0xFF;
    };
    return codePage == 20932 && index < held.size() && uint8_t(held[index]) == 0x8F && high(index + 1) &&
           high(index + 2);
}

bool HeldChars::IsFourByteStart(uint32_t codePage, std::string_view held, size_t index) {
    const auto lead = [&](size_t i) { return uint8_t(held[i]) >= 0x81 && uint8_t(held[i]) <= 0xFE; };
    const auto digit = [&](size_t i) { return held[i] >= '0' && held[i] <= '9'; };
    return codePage == kGb18030Page && index + 3 < held.size() && lead(index) && digit(index + 1) &&
           lead(index + 2) && digit(index + 3);
}

int32_t HeldChars::LengthAt(std::string_view held, const TFileEncoding& form, int32_t index) {
    if (form.HeldAsUtf8 || !form.LeadBytePage)
        return LengthAt(held, form.HeldAsUtf8, index);
    if (index < 0 || index + 1 >= Len(held))
        return 1;
    if (IsThreeByteStart(form.LeadBytePage, held, size_t(index)))
        return 3;
    if (IsFourByteStart(form.LeadBytePage, held, size_t(index)))
        return 4;
    if (!IsLeadByte(form.LeadBytePage, uint8_t(held[size_t(index)])))
        return 1;
    // Every double-byte code page ends its characters in a byte from 0x40 on, but 0x7F: a
    // blank, a tab, a digit or a mark of the markup after a lead byte is a character of its own.
    const uint8_t trail = uint8_t(held[size_t(index) + 1]);
    return trail >= 0x40 && trail != 0x7F ? 2 : 1;
}

int32_t HeldChars::StartOf(std::string_view held, const TFileEncoding& form, int32_t index, int32_t from) {
    if (form.HeldAsUtf8 || !form.LeadBytePage)
        return StartOf(held, form.HeldAsUtf8, index);
    if (index <= 0 || index >= Len(held))
        return index;
    // A trail byte may be any byte a lead byte can be, so only a known character start tells
    // the one from the other: the caller's `from`, or the byte after one that is no lead byte (a
    // character of one byte, or the trail of one of two, ends there). From such a start on, lead
    // bytes pair up, since every lead byte is a trail byte too (0x81 and above): so only the
    // run of lead bytes before `index` is counted, not walked character by character.
    const std::array<bool, 256>* lead = LeadBytes(form.LeadBytePage);
    if (!lead)
        return index;
    const auto* bytes = reinterpret_cast<const uint8_t*>(held.data());
    const int32_t known = std::clamp(from, 0, index);
    const auto trail = [](uint8_t b) { return b >= 0x40 && b != 0x7F; };
    // EUC-JP has characters of three bytes, whose first byte (0x8F) is no lead byte and yet begins
    // no character of one byte, so lead bytes pair up only between two such. Their other two bytes
    // are from 0xA1 to 0xFE, so any byte that is neither a lead byte nor 0x8F nor such a byte ends a
    // character. A 0x8F with two lead bytes after it ends a character two bytes later whatever it
    // is: the trail of a lead byte before it, a character of its own, or the first of three; either
    // way the two lead bytes after it pair up or end its character. So the place to read forwards
    // from is found by going back from `index` over lead bytes to the nearest such byte, which in
    // text of these characters lies a few characters back; only then is the text read forwards, a
    // run of lead bytes at a time: the run that reaches `index` is counted as in the other pages.
    // In GB18030 a digit is the second or fourth byte of a character of four, or a character of
    // its own, so the runs of lead bytes do not pair up across it: the text is read forwards
    // character by character, from the nearest byte before `index` that is part of no character
    // of more bytes (a blank, a mark of the markup below 0x40 but a digit, 0x7F, 0xFF).
    if (form.LeadBytePage == kGb18030Page) {
        int32_t at = known;
        for (int32_t q = index - 1; q >= known; --q) {
            const uint8_t b = bytes[q];
            if (b < 0x30 || (b > 0x39 && b < 0x40) || b == 0x7F || b == 0xFF) {
                at = q + 1;
                break;
            }
        }
        for (;;) {
            const int32_t next = at + LengthAt(held, form, at);
            if (next > index)
                return at;
            at = next;
        }
    }
    if (form.LeadBytePage == 20932) {
        const auto high = [](uint8_t b) { return b >= 0xA1 && b != 0xFF; };
        int32_t at = known;
        for (int32_t q = index - 1; q >= known; --q) {
            if ((*lead)[bytes[q]])
                continue;
            if (bytes[q] == 0x8F && q + 2 < index && (*lead)[bytes[q + 1]] && (*lead)[bytes[q + 2]]) {
                at = q + 3;
                break;
            }
            if (bytes[q] != 0x8F && !high(bytes[q])) {
                at = q + 1;
                break;
            }
        }
        for (;;) {
            if ((*lead)[bytes[at]]) {
                int32_t end = at + 1;
                while (end < index && (*lead)[bytes[end]])
                    ++end;
                if (end >= index)
                    return (index - at) % 2 == 1 && trail(bytes[index]) ? index - 1 : index;
                at = (end - at) % 2 == 1 && trail(bytes[end]) ? end + 1 : end;
            } else {
                const int32_t next = at + (bytes[at] == 0x8F && at + 2 < Len(held) && high(bytes[at + 1]) &&
                                                   high(bytes[at + 2])
                                               ? 3
                                               : 1);
                if (next > index)
                    return at;
                at = next;
            }
        }
    }
    const int32_t run = LeadRunStart(bytes, index, known, *LeadTable(form.LeadBytePage));
    return (index - run) % 2 == 1 && trail(bytes[index]) ? index - 1 : index;
}

// ---------------------------------------------------------------- characters at columns

void TCustomMemoSource::CharBounds(int32_t line, int32_t col, int32_t& begin, int32_t& end,
                                   int32_t known) const {
    begin = col;
    end = col + 1;
    if (!FFileEncoding.HasMultiByteChars() || line < 0 || line >= GetStrCount() || col < 0)
        return;
    std::string_view s = FStrings.GetRaw(line);
    // Columns count bytes up to the first tab; only a line with a tab before the column needs the
    // walk through its expansions.
    const size_t upTo = std::min(size_t(col), s.size());
    size_t tab = upTo;
    if (FStrings.LineHasTab(line)) {
        tab = TextRoutines::FindLowByte(s.data(), 0, upTo);
        while (tab < upTo && s[tab] != '\t')
            tab = TextRoutines::FindLowByte(s.data(), tab + 1, upTo);
    }
    const int32_t index = tab >= upTo ? col : FTabs.RealIndex(s, col);
    if (index >= Len(s) || s[size_t(index)] == '\t')
        return;
    // No character holds a tab, so its bytes stand in consecutive columns.
    // Without a tab before it a known column is the byte it stands on.
    const int32_t start =
        HeldChars::StartOf(s, FFileEncoding, index, tab >= upTo ? std::min(known, index) : 0);
    begin = col - (index - start);
    end = begin + HeldChars::LengthAt(s, FFileEncoding, start);
}

int32_t TCustomMemoSource::CharEdge(int32_t line, int32_t col, bool forward, int32_t known) const {
    int32_t begin = 0, end = 0;
    CharBounds(line, col, begin, end, known);
    if (begin == col)
        return col;
    return forward ? end : begin;
}

bool TCustomMemoSource::InsideCharacter(std::string_view s, int32_t index) const {
    if (!FFileEncoding.HasMultiByteChars() || index <= 0 || index >= Len(s))
        return false;
    // Only a byte after a lead byte can be a trail byte: the walk is left for those.
    // (In GB18030 a digit may be the second byte of a character of four, too.)
    const char before = s[size_t(index) - 1];
    if (!FFileEncoding.HeldAsUtf8 && !HeldChars::IsLeadByte(FFileEncoding.LeadBytePage, uint8_t(before)) &&
        !(FFileEncoding.LeadBytePage == HeldChars::kGb18030Page && before >= '0' && before <= '9'))
        return false;
    return HeldChars::StartOf(s, FFileEncoding, index) != index;
}

void TCustomMemoSource::WholeChars(int32_t line, int32_t& from, int32_t& to) const {
    from = CharEdge(line, from, false);
    if (to > from)
        to = CharEdge(line, to, true);
}

void TCustomMemoSource::KeepBlockOnCharacters() {
    // A column block's corners are columns of every line it spans; each line takes whole
    // characters where it is cut (WholeChars), so only a stream block's ends are moved here.
    if (!FFileEncoding.HasMultiByteChars() || FSelectionType != stStreamSel || (MemoState & msUndo))
        return;
    FBlockBegin.Char = CharEdge(FBlockBegin.Line, FBlockBegin.Char, false);
    FBlockEnd.Char = CharEdge(FBlockEnd.Line, FBlockEnd.Char, true);
}

// ---------------------------------------------------------------- the form the text is held in

bool TCustomMemoSource::HoldTextAsUtf8() {
    if (!FFileEncoding.CanHoldAsUtf8() || GetReadOnly())
        return false;
    ChangeHeldForm(true);
    return FFileEncoding.HeldAsUtf8;
}

void TCustomMemoSource::ChangeFileForm(TFileEncoding form) {
    FFormsBefore.push_back(FFileEncoding);
    if (TUndoRecord* rec = CreateNewUndoRecord(soFileForm))
        rec->Value1 = int32_t(FFormsBefore.size() - 1);
    FFileEncoding = form;
}

void TCustomMemoSource::TakeFormDeclaredBy(std::wstring_view text) {
    if (!FFormFollowsText || !(FFileEncoding == TFileEncoding()) || GetReadOnly() || GetStrCount() > 1 ||
        (GetStrCount() == 1 && !FStrings.GetRaw(0).empty()))
        return;
    // A declaration is ASCII: the head's other characters only stand in its place.
    std::string head;
    for (const wchar_t c : text.substr(0, 1024))
        head += uint16_t(c) < 0x80 ? char(c) : '?';
    TFileEncoding form;
    if (!FormOfCharset(DeclaredCharset(head), form) || form == FFileEncoding)
        return;
    // A set of one- and two-byte characters that lacks one of the text's leaves the text to be
    // refused as it would be, in the form the new text had.
    if (form.LeadBytePage) {
        std::string held;
        uint32_t missing = 0;
        if (!form.FromWideText(text, held, missing))
            return;
    }
    ChangeFileForm(std::move(form));
}

bool TCustomMemoSource::HeldFormOf(const std::wstring& text, std::string& held, TTextArrival arrival) {
    if (arrival == taPasted || arrival == taDropped)
        TakeFormDeclaredBy(text);
    uint32_t missing = 0;
    if (FFileEncoding.FromWideText(text, held, missing)) {
        // Each such character typed is told, also into text that holds them already, so that the
        // owner can say how it is kept where the typist looks.
        if (arrival == taTyped && OnOutsideCodePage && FFileEncoding.HeldAsUtf8)
            for (uint32_t c : FFileEncoding.Characters(held))
                if (char byte; !TextCodePage::FromUnicode(c, byte)) {
                    OnOutsideCodePage(*this, c, true, arrival);
                    break;
                }
        return true;
    }
    return HoldOtherwise(missing, arrival, [&] {
        uint32_t lacking = 0;
        return FFileEncoding.FromWideText(text, held, lacking);
    });
}

bool TCustomMemoSource::HoldOtherwise(uint32_t missing, TTextArrival arrival,
                                      const std::function<bool()>& take) {
    const bool taken = HoldTextAsUtf8() && take();
    if (!taken)
        MessageBeep(MB_ICONWARNING);
    if (OnOutsideCodePage)
        OnOutsideCodePage(*this, missing, taken, arrival);
    return taken;
}

bool TCustomMemoSource::HeldFormOfProgramText(const std::string& codePageText, std::string& held,
                                              TTextArrival arrival) {
    uint32_t missing = 0;
    if (FFileEncoding.HeldText(codePageText, held, missing))
        return true;
    MessageBeep(MB_ICONWARNING);
    if (OnOutsideCodePage)
        OnOutsideCodePage(*this, missing, false, arrival);
    return false;
}

bool TCustomMemoSource::HeldFormOf(const TFileEncoding& from, std::vector<std::string>& lines,
                                   TTextArrival arrival) {
    // Bytes of one double-byte page are other characters in another page or in the program's
    // code page.
    const auto page = [](const TFileEncoding& e) { return e.HeldAsUtf8 ? 0 : e.LeadBytePage; };
    if (from.HeldAsUtf8 == FFileEncoding.HeldAsUtf8 && page(from) == page(FFileEncoding))
        return true;
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? L"\n" : L"") + from.WideText(lines[i]);
    std::string held;
    if (!HeldFormOf(text, held, arrival))
        return false;
    lines = SplitTextLines(held);
    return true;
}

bool TCustomMemoSource::ChangeHeldForm(bool toUtf8) {
    if (FFileEncoding.HeldAsUtf8 == toUtf8)
        return true;
    const int32_t count = GetStrCount();
    std::vector<std::string> old(static_cast<size_t>(count));
    std::vector<std::string> converted(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        std::string_view text = FStrings.GetRaw(i);
        if (std::none_of(text.begin(), text.end(), [](char c) { return uint8_t(c) >= 0x80; }))
            continue;
        if (toUtf8)
            converted[size_t(i)] = TextCodePage::ToUtf8(text);
        // Only text this source itself took over goes back, and that is all code-page characters.
        // Anything else means the text is not what it was when it went over: it stays as it is,
        // and the caller learns that the records made before cannot be replayed on it.
        else if (!TextCodePage::FromUtf8(text, converted[size_t(i)]))
            return false;
    }
    TUpdateScope scope(*this, 5);
    if (TUndoRecord* rec = CreateNewUndoRecord(soHeldForm))
        rec->Value1 = toUtf8 ? 1 : 0;
    int32_t first = INT_MAX;
    for (int32_t i = 0; i < count; ++i) {
        if (converted[size_t(i)].empty())
            continue;
        TStringItem* item = FStrings.Item(i);
        // Each byte of a character takes the character's colour until the line is parsed again.
        std::string colors;
        if (!item->ColorData.empty()) {
            size_t at = 0;
            for (char c : toUtf8 ? item->Text.view() : std::string_view(converted[size_t(i)])) {
                std::string bytes;
                TextCodePage::AppendUtf8(bytes, TextCodePage::ToUnicode(uint8_t(c)));
                const char color = at < item->ColorData.size() ? item->ColorData[at] : '\0';
                if (toUtf8)
                    colors.append(bytes.size(), color), ++at;
                else
                    colors += color, at += bytes.size();
            }
        }
        old[size_t(i)] = item->Text.str();
        item->Text = converted[size_t(i)];
        item->ColorData = std::move(colors);
        CheckStringItem(*item);
        item->Set(isWasParsed, false);
        first = std::min(first, i);
    }
    FFileEncoding.HeldAsUtf8 = toUtf8;
    if (first == INT_MAX)
        return true;
    // A position keeps to the character it stood at (or past the end, to the same distance). The
    // caret stands between characters, so it comes back exactly; a position inside a character
    // (a bookmark, a block end set by a caller) comes to that character's end.
    const TFileEncoding utf8Form{teUtf8, false, true, false};
    const auto map = [&](int32_t line, int32_t col) {
        if (line < 0 || line >= count || old[size_t(line)].empty())
            return col;
        const std::string& before = old[size_t(line)];
        std::string_view after = FStrings.GetRaw(line);
        const int32_t index = FTabs.RealIndex(before, col);
        const int32_t within = col - FTabs.RelativeIndex(before, index);
        const int32_t kept = std::min(index, Len(before));
        const int32_t mapped = toUtf8 ? Len(TextCodePage::ToUtf8(before.substr(0, size_t(kept))))
                                      : TCodePageLine(utf8Form, before).ToView(kept);
        return FTabs.RelativeIndex(after, mapped + index - kept) + within;
    };
    for (TPosition* p : {&FCaret, &FBlockBegin, &FBlockEnd, &FSafeCaret, &FSafeBlockBegin, &FSafeBlockEnd})
        p->Char = map(p->Line, p->Char);
    for (auto& copy : FCopies)
        copy->Char = map(copy->Line, copy->Char);
    FBookMarks.MapChars(map);
    FFoundRect = TMemoRect{};
    UpdateChanged(first, INT_MAX);
    ReCalculateMaxLine();
    return true;
}
