#include <algorithm>
#include <cctype>

#include "controls/foundation/HotStrings.h"
#include "controls/textmodel/HSParser.h"
#include "controls/textmodel/MemoSource.h"
#include "framework/core/CharClass.h"

namespace {
constexpr uint8_t kUrlStyle = 12;
constexpr int32_t kLookAhead = 100;
// The most line states parsed from the top for one paint or one edited line: a view far down a
// large text is coloured from a guessed state meanwhile.
constexpr int32_t kStatesAtOnce = 20000;

bool IsUrlChar(char c) {
    return IsIdentChar(c) || c == '-' || c == '.' || c == '/' || c == ':' || c == '=' || c == '?' ||
           c == '@' || c == '~';
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(uint8_t(s[i])) != prefix[i])
            return false;
    return true;
}

// A run counts as hot by the family's own rule (web prefixes, mail addresses, words the program
// adds), so that the view's click opens what is marked; secure web addresses, which that rule
// leaves out, are marked too, as the view opens them like plain ones.
bool IsHotRun(const std::string& candidate, size_t runLength) {
    static const char kSecure[] = "https://";
    return IsStringHot(candidate) || (StartsWithNoCase(candidate, kSecure) && runLength > sizeof kSecure - 1);
}
} // namespace

void TCustomMemoSource::AfterParse(int32_t line, const std::string& text, std::string& colorData) {
    if (AfterParseHandler)
        AfterParseHandler(line, text, colorData);
}

void TCustomMemoSource::SetSyntaxParser(TSimpleParser* parser) {
    if (parser == FParser)
        return;
    const THSNotifyEvent method(this, &TCustomMemoSource::ParserOnChange);
    if (FParser) {
        FParser->UnRegisterNotifier(method);
        FParser->RemoveFreeNotification(this);
    }
    FParser = parser;
    // Registering also asks for the parser's free notification, which detaches it (Notification).
    if (FParser)
        FParser->RegisterNotifier(method);
    ParserChanged();
}

void TCustomMemoSource::ParserOnChange(TObject* sender, int32_t, int32_t) {
    if (sender == FParser)
        ParserChanged();
}

void TCustomMemoSource::SetHighlightUrls(bool value) {
    if (value == FHighlightUrls)
        return;
    FHighlightUrls = value;
    ParserChanged();
}

void TCustomMemoSource::ParserChanged() {
    if (FDestroying)
        return;
    BeginUpdate(57);
    MemoState |= msParserChanged;
    const bool store = StoreColorData();
    for (int32_t i = 0; i < GetStrCount(); ++i) {
        TStringItem* item = FStrings.Item(i);
        item->Set(isWasParsed, false);
        if (!store)
            item->ColorData.clear();
        item->Measure[0] = item->Measure[1] = item->Measure[2] = 0;
    }
    FFirstUnparsed = 0;
    ReCalculateMaxLine();
    EndUpdate();
}

void TCustomMemoSource::ColorDataChanged(const std::string& old, int32_t line, int32_t pos) {
    if (!FAllowUndo)
        return;
    if (TUndoRecord* rec = CreateNewUndoRecord(soUpdateColorData)) {
        rec->Value1 = line;
        rec->Value2 = pos;
        rec->Text = old;
    }
}

void TCustomMemoSource::MoveColorData(const std::string& src, std::string& dest, int32_t pos, int32_t line) {
    const size_t at = size_t(std::max(pos - 1, 0));
    if (dest.size() < at + src.size())
        dest.resize(at + src.size(), '\0');
    std::string old = dest.substr(at, src.size());
    if (old == src)
        return;
    dest.replace(at, src.size(), src);
    ColorDataChanged(old, line, pos);
}

void TCustomMemoSource::ReplaceColorData(int32_t line, int32_t pos, const std::string& bytes) {
    TStringItem* item = GetStringItem(line);
    if (!item || pos < 1 || bytes.empty())
        return;
    MoveColorData(bytes, item->ColorData.Mutable(), pos, line);
    UpdateChangedLines(line, line);
}

void TCustomMemoSource::MarkUrls(int32_t line, const std::string& text, std::string& colorData) {
    if (FNoStore)
        return;
    const bool store = StoreColorData();
    size_t i = 0, n = text.size();
    while (i < n) {
        if (!IsIdentChar(text[i])) {
            ++i;
            continue;
        }
        size_t b = i;
        while (i < n && IsUrlChar(text[i]))
            ++i;
        std::string candidate = text.substr(b, i - b + (i < n ? 1 : 0));
        if (!IsHotRun(candidate, i - b))
            continue;
        const std::string url(i - b, char(kUrlStyle));
        if (store) {
            MoveColorData(url, colorData, int32_t(b) + 1, line);
        } else {
            if (colorData.size() < i)
                colorData.resize(i, '\0');
            colorData.replace(b, i - b, url);
        }
    }
}

void TCustomMemoSource::ParseStrings(int32_t first, int32_t last, bool force) {
    last = std::min(last, GetStrCount() - 1);
    first = std::max(first, 0);
    if (first > last)
        return;
    if (!FParser) {
        if (FHighlightUrls || force) {
            std::string text;
            for (int32_t i = first; i <= last; ++i) {
                TStringItem* item = FStrings.Item(i);
                if (item->Has(isWasParsed))
                    continue;
                std::string& colors = item->ColorData.Mutable();
                text.assign(item->Text.view());
                if (FHighlightUrls) {
                    colors.assign(text.size(), '\0');
                    MarkUrls(i, text, colors);
                } else {
                    colors.clear();
                }
                item->Set(isWasParsed, true);
                AfterParse(i, text, colors);
                if (colors.empty())
                    item->ColorData.clear();
                if (LineMeasureHandler)
                    LineMeasureHandler(i, *item);
            }
        }
        FFirstUnparsed = last + 1;
        return;
    }
    // Lines above the first unparsed one that are parsed again (their colours had gone) end as
    // they did before: the states below them stay known.
    const int32_t endBefore = FStrings.Item(last)->EndState;
    ParseRange(first, last, first == 0 ? InitialParserState : FStrings.Item(first - 1)->EndState);
    const bool sameEnd =
        first <= FFirstUnparsed && last < FFirstUnparsed && FStrings.Item(last)->EndState == endBefore;
    FFirstUnparsed = sameEnd ? FFirstUnparsed : last + 1;
}

namespace {
// The parser when a line's colouring can be taken up where it left off: nothing but the parser
// looks at the line's colours as they are made.
TCustomHSParser* ResumableParser(TSimpleParser* parser, bool urls, bool afterParse) {
    auto* p = dynamic_cast<TCustomHSParser*>(parser);
    return p && p->CanResumeColoring() && !urls && !afterParse ? p : nullptr;
}
} // namespace

void TCustomMemoSource::ParseRange(int32_t first, int32_t last, int32_t state) {
    // The parsers read a line as a string; one copy serves every line, its room kept.
    std::string text;
    TCustomHSParser* resumable = ResumableParser(FParser, FHighlightUrls, bool(AfterParseHandler));
    for (int32_t i = first; i <= last; ++i) {
        TStringItem* item = FStrings.Item(i);
        if (item->Has(isWasParsed) && item->StartState == state) {
            state = item->EndState;
            continue;
        }
        std::string& colors = item->ColorData.Mutable();
        int32_t next = state;
        if (resumable && !StoreColorData() && item->Text.size() >= TColorResume::kLongLine) {
            // A long line is read where it lies, and keeps the places its colouring can be taken
            // up at.
            FColorResume.Clear();
            colors.assign(item->Text.size(), '\0');
            item->StartState = state;
            FParser->UpdateLinePos(i);
            next = resumable->ColorStringFrom(item->Text.view(), 0, state, colors, &FColorResume.Marks,
                                              TColorResume::kStride);
            FColorResume.Item = item;
            FColorResume.Size = item->Text.size();
            FColorResume.StartState = state;
            item->Set(isWasParsed, true);
            LineColored(i, *item, next);
            state = next;
            continue;
        }
        if (FColorResume.Item == item)
            FColorResume.Clear();
        text.assign(item->Text.view());
        FParser->PrepareColorData(i, text, colors);
        item->StartState = state;
        FParser->UpdateLinePos(i);
        next = FParser->ColorString(text, state, colors);
        item->Set(isWasParsed, true);
        AfterParse(i, text, colors);
        if (FHighlightUrls)
            MarkUrls(i, text, colors);
        if (colors.empty())
            item->ColorData.clear();
        LineColored(i, *item, next);
        state = next;
    }
}

void TCustomMemoSource::LineColored(int32_t line, TStringItem& item, int32_t endState) {
    if (endState != item.EndState) {
        item.EndState = endState;
        FLastReparsed = std::max(FLastReparsed, line);
    }
    if (LineMeasureHandler)
        LineMeasureHandler(line, item);
}

void TCustomMemoSource::ParseStates(int32_t last) {
    last = std::min(last, GetStrCount() - 1);
    const int32_t first = FFirstUnparsed;
    if (!FParser || first > last)
        return;
    int32_t state = first == 0 ? InitialParserState : FStrings.Item(first - 1)->EndState;
    std::string scratch, text;
    for (int32_t i = first; i <= last; ++i) {
        TStringItem* item = FStrings.Item(i);
        if (!(item->Has(isWasParsed) && item->StartState == state)) {
            if (FColorResume.Item == item)
                FColorResume.Clear();
            // Only the states: the line gets its colours when it is shown.
            text.assign(item->Text.view());
            FParser->PrepareColorData(i, text, scratch);
            FParser->UpdateLinePos(i);
            item->Set(isWasParsed, false);
            item->StartState = state;
            item->EndState = FParser->ColorString(text, state, scratch);
        }
        state = item->EndState;
    }
    FFirstUnparsed = last + 1;
}

bool TCustomMemoSource::ParseForView(int32_t first, int32_t last) {
    constexpr int32_t kGuessedAbove = 200;
    last = std::min(last, GetStrCount() - 1);
    if (last < 0)
        return true;
    // Without a parser every line is coloured on its own.
    if (!FParser) {
        ParseStrings(std::max(first, 0), last, false);
        return true;
    }
    if (last >= FFirstUnparsed + kStatesAtOnce) {
        ParseStates(FFirstUnparsed + kStatesAtOnce - 1);
        if (last >= FFirstUnparsed + kStatesAtOnce) {
            // The view's lines from the first state, taken a little above them: most texts are
            // back in it within a few lines. The lines keep the state they were parsed from, so
            // the parse from the top, once it gets there, leaves alone the lines it agrees with.
            const int32_t from = std::max(FFirstUnparsed, first - kGuessedAbove);
            ParseRange(from, last,
                       from > FFirstUnparsed ? InitialParserState : FStrings.Item(from - 1)->EndState);
            return false;
        }
    }
    ParseToString(last, false);
    return true;
}

void TCustomMemoSource::ParseToString(int32_t line, bool force) {
    int32_t last = (line < FFirstUnparsed || line >= INT_MAX - kLookAhead) ? line : line + kLookAhead;
    ParseStrings(std::min(FFirstUnparsed, line), last, force);
}

const std::string& TCustomMemoSource::GetColorData(int32_t line) {
    static const std::string kNone;
    TStringItem* item = GetStringItem(line);
    if (!item)
        return kNone;
    // A line below the first unparsed one may still carry colours made from a stale start state.
    if (item->Has(isWasParsed) && !(FParser && line >= FFirstUnparsed))
        return item->ColorData;
    if (StoreColorData() && line >= FFirstUnparsed + kStatesAtOnce) {
        // Colours kept in the text are the same whatever state a line starts in: a line far below
        // the parse from the top (a key typed at the end of a large text) is parsed on its own.
        const TStringItem* above = FStrings.Item(line - 1);
        ParseRange(line, line, above->Has(isWasParsed) ? above->EndState : item->StartState);
    } else {
        ParseToString(line, false);
    }
    return item->ColorData;
}

std::string TCustomMemoSource::GetStoredColorData(int32_t line) {
    std::string cd = GetColorData(line);
    const TStringItem* item = GetStringItem(line);
    if (!item || cd.empty() || item->Text.find('\t') == std::string::npos)
        return cd;
    std::string aligned;
    const TLineText& text = item->Text;
    for (size_t i = 0; i < text.size(); ++i) {
        const char b = i < cd.size() ? cd[i] : '\0';
        const size_t w = text[i] == '\t' ? size_t(FTabs.TabWidthAt(int32_t(aligned.size()) + 1)) : 1;
        aligned.append(w, b);
    }
    return aligned;
}

bool TCustomMemoSource::ResumeColoring(int32_t line, int32_t state, int32_t keptBefore) {
    TCustomHSParser* parser = ResumableParser(FParser, FHighlightUrls, bool(AfterParseHandler));
    TStringItem* item = FStrings.Item(line);
    if (!parser || keptBefore <= 0 || StoreColorData() || FColorResume.Item != item ||
        FColorResume.StartState != state || item->ColorData.size() < size_t(keptBefore))
        return false;
    // The last place far enough before the change that no token before it looked at the change.
    auto& marks = FColorResume.Marks;
    auto at = std::upper_bound(marks.begin(), marks.end(), keptBefore - TCustomHSParser::kResumeLookAhead,
                               [](int32_t pos, const TColorResumePoint& mark) { return pos < mark.Pos; });
    if (at == marks.begin())
        return false;
    const TColorResumePoint from = *std::prev(at);
    marks.erase(at, marks.end());
    FParser->UpdateLinePos(line);
    const int32_t next = parser->ColorStringFrom(item->Text.view(), size_t(from.Pos), from.State,
                                                 item->ColorData.Mutable(), &marks, TColorResume::kStride);
    FColorResume.Size = item->Text.size();
    item->StartState = state;
    item->Set(isWasParsed, true);
    LineColored(line, *item, next);
    return true;
}

bool TCustomMemoSource::UpdateString(int32_t line, int32_t keptBefore) {
    if (ImportFlag && line == GetStrCount() - 1) {
        UpdateChangedLines(line, line);
        return false;
    }
    TStringItem* item = GetStringItem(line);
    if (!item)
        return false;
    const int32_t oldMeasure = item->Measure[0];
    const int32_t oldEnd = item->EndState;
    UpdateChangedLines(line, line);
    item->Set(isWasParsed, false);
    // The lines above are brought up to date first, so the line is parsed from its true start
    // state and a changed end state is seen (and reported) now, not when a view happens to ask.
    // A line far below the parse from the top is parsed from the state it was shown with (or
    // the line above's), as the view guesses it: the parse from the top corrects it when it
    // comes down, and a key typed at the end of a large text does not wait for every line.
    // An edit that left the start of a long line as it was has its colouring taken up before it.
    if (FParser && line >= FFirstUnparsed + kStatesAtOnce) {
        const TStringItem* above = FStrings.Item(line - 1);
        const int32_t state = above->Has(isWasParsed) ? above->EndState : item->StartState;
        if (!ResumeColoring(line, state, keptBefore))
            ParseRange(line, line, state);
    } else {
        if (FParser && line > FFirstUnparsed)
            ParseStrings(FFirstUnparsed, line - 1, false);
        const int32_t keep = FFirstUnparsed;
        const int32_t state = line == 0 ? InitialParserState : FStrings.Item(line - 1)->EndState;
        if (!(FParser && ResumeColoring(line, state, keptBefore)))
            ParseStrings(line, line, true);
        FFirstUnparsed = keep;
    }
    const bool endChanged = item->EndState != oldEnd;
    if (endChanged || item->Measure[0] != oldMeasure)
        UpdateChangedLines(line, INT_MAX);
    return endChanged && !StoreColorData();
}

uint8_t TCustomMemoSource::GetAttr(int32_t chr, int32_t line) {
    TStringItem* item = GetStringItem(line);
    if (!item)
        return 0;
    if (CarriedStyle >= 0)
        return uint8_t(CarriedStyle);
    const std::string cd = GetStoredColorData(line);
    if (cd.empty())
        return 0;
    int32_t i = std::clamp(chr, 1, int32_t(cd.size())) - 1;
    if (uint8_t(cd[size_t(i)]) != kUrlStyle)
        return uint8_t(cd[size_t(i)]);
    while (i >= 0 && uint8_t(cd[size_t(i)]) == kUrlStyle)
        --i;
    return i >= 0 ? uint8_t(cd[size_t(i)]) : 0;
}

int32_t TCustomMemoSource::GetMaxLen(int32_t line) {
    TStringItem* item = GetStringItem(line);
    if (!item)
        return 0;
    if (LineMeasureHandler) {
        if (!item->Has(isWasParsed)) {
            if (FParser || FHighlightUrls) {
                const int32_t keep = FFirstUnparsed;
                ParseStrings(line, line, true);
                FFirstUnparsed = keep;
            } else {
                LineMeasureHandler(line, *item);
            }
        }
        if (item->Measure[1] != 0)
            return item->Measure[1];
    }
    return FTabs.RelativeIndex(item->Text, int32_t(item->Text.size()));
}

void TCustomMemoSource::ReCalculateMaxLine() {
    FMaxLineLength = 0;
    FMaxLineIndex = -1;
    if (!FMaxLineEnabled)
        return;
    // Without a view that measures lines, a line takes at least as many columns as it has
    // characters and at most that many widest tabs: a line that cannot reach the longest stored
    // line is not looked into for tabs (which took milliseconds on a large text, where nearly
    // every line is far shorter than the longest).
    const int32_t count = GetStrCount();
    int64_t reach = 0, widest = 0;
    if (!LineMeasureHandler) {
        widest = FTabs.WidestTab();
        for (int32_t i = 0; i < count; ++i)
            reach = std::max<int64_t>(reach, int64_t(FStrings.Item(i)->Text.size()));
    }
    for (int32_t i = 0; i < count; ++i) {
        if (int64_t(FStrings.Item(i)->Text.size()) * widest < reach)
            continue;
        int32_t len = GetMaxLen(i);
        if (len >= FMaxLineLength) {
            FMaxLineLength = len;
            FMaxLineIndex = i;
        }
    }
}

void TCustomMemoSource::UpdateMaxLine() {
    FMaxLineEnabled = true;
    ReCalculateMaxLine();
}
