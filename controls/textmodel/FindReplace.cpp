#include "controls/textmodel/FindReplace.h"
#include "controls/foundation/HSResStrings.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "controls/textmodel/LeadBytePages.h"
#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/RegExpr.h"
#include "controls/textmodel/SourceExtras.h"
#include "framework/core/CodePage.h"
#include "framework/core/LetterCase.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/Forms.h"
#include "framework/ui/Screen.h"

namespace {

constexpr uint8_t kFindReason = 55;
constexpr uint8_t kReplaceReason = 54;

TReplacePromptFunc& PromptFunc() {
    static TReplacePromptFunc func;
    return func;
}

TReplaceAnswer AskReplace(const std::string& question) {
    if (PromptFunc())
        return PromptFunc()(question);
    switch (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel | mbAll)) {
    case mrYes:
        return raYes;
    case mrNo:
        return raNo;
    case mrAll:
        return raAll;
    default:
        return raCancel;
    }
}

void ShowInfo(const std::string& message) {
    MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}

// Raised (or shown) when a search cannot run; the command then fails.
class ESearchStopped {};

// Lowers on every way out what a command raised on entry.
struct TCounterScope {
    int32_t& counter;
    explicit TCounterScope(int32_t& c) : counter(c) { ++counter; }
    ~TCounterScope() { --counter; }
};

struct TBracketScope {
    TCustomMemoSource& source;
    TBracketScope(TCustomMemoSource& s, uint8_t reason) : source(s) { source.BeginUpdate(reason); }
    ~TBracketScope() { source.EndUpdate(); }
};

// Block coordinates of a source point, and back.
TStrPos PointToSelPoint(const TCustomMemoSource& s, int32_t col, int32_t line) {
    TStrPos p{col, line};
    if (s.SelectionType() == stNotSelected)
        return p;
    const TPosition& b = s.BlockBegin();
    p.Y = line - b.Line;
    if (s.SelectionType() == stBlockSel || line == b.Line)
        p.X = col - b.Char;
    return p;
}

void SelPointToPoint(const TCustomMemoSource& s, TStrPos& p) {
    if (s.SelectionType() == stNotSelected)
        return;
    const TPosition& b = s.BlockBegin();
    if (s.SelectionType() == stBlockSel || p.Y == 0)
        p.X += b.Char;
    p.Y += b.Line;
}

// The text to find, every character whole, in the terms of a page's code-page view (TCodePageLines).
// A character beyond the program's code page that the page holds stands in both for a byte that
// no other character of the view then takes: one of the control characters nobody searches for,
// which no change of case touches. Such a character is no delimiter, as a character the code page
// lacks is none.
struct TViewNeedle {
    std::string text;
    // The held bytes of each such character, and the byte standing for it.
    std::map<std::string, char, std::less<>> chars;
    std::bitset<256> standIns;
    // A search blind to case on a page whose characters are not all the program's: each of them
    // stands in by its capital as the page holds it (TFileEncoding::ChangeCase), so that a letter
    // of either case is found, and a capital the program's code page has is that byte of the view
    // (the Turkish ı is found as I). None: by their bytes.
    const TFileEncoding* fold = nullptr;
    // Blind to case on a page of characters (UTF), whatever form it is held in now.
    bool blindOnUnicode = false;
    std::string Key(std::string_view held) const {
        return fold ? fold->ChangeCase(std::string(held), TCaseChange::Upper, {}) : std::string(held);
    }
    bool ProgramByte(const std::string& key, char& byte) const {
        if (!fold)
            return false;
        const std::string view = fold->CodePageView(key, TextCodePage::kLacked);
        byte = view.empty() ? TextCodePage::kLacked : view[0];
        return view.size() == 1 && byte != TextCodePage::kLacked;
    }
};

constexpr uint8_t kStandIns[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0B, 0x0C,
                                 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F};

// The letter of the program's code page whose capital is that of c, where c has a capital of its own.
bool ProgramLetterOfCapital(uint32_t c, char& byte) {
    const uint32_t capital = UpperCaseOf(c);
    if (capital == c && LowerCaseOf(c) == c)
        return false;
    for (int b = 0x80; b < 0x100; ++b)
        if (const uint32_t own = TextCodePage::ToUnicode(uint8_t(b));
            own != c && UpperCaseOf(own) == capital) {
            byte = char(b);
            return true;
        }
    return false;
}

// nrAbsent: the page holds no such character now, though it could take one; nrNotInPage: it can
// hold none (`missing` is the first).
enum TNeedleResult { nrMade, nrAbsent, nrNotInPage, nrTooManyChars };

TNeedleResult MakeViewNeedle(const TFileEncoding& encoding, const std::wstring& wide, TViewNeedle& needle,
                             uint32_t& missing) {
    std::vector<std::variant<char, std::string>> parts;
    std::bitset<256> used;
    const auto addHeld = [&](const std::string& held) {
        std::string key = needle.Key(held);
        if (char b; needle.ProgramByte(key, b)) {
            parts.emplace_back(b);
            used.set(uint8_t(b));
        } else
            parts.emplace_back(std::move(key));
    };
    for (size_t i = 0; i < wide.size();) {
        const size_t from = i;
        uint32_t c = uint16_t(wide[i++]);
        if (c >= 0xD800 && c <= 0xDBFF && i < wide.size() && uint16_t(wide[i]) >= 0xDC00 &&
            uint16_t(wide[i]) <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (uint16_t(wide[i++]) - 0xDC00);
        // A page of one byte a character may hold a letter and the tone marks after it as other
        // bytes than each alone (windows-1258's "\u00E2" for "a" and U+0302): they go together.
        const bool oneByte = !encoding.HeldAsUtf8 && LeadBytePages::IsOneBytePage(encoding.LeadBytePage);
        const size_t base = i;
        while (oneByte && i < wide.size() && uint16_t(wide[i]) >= 0x0300 && uint16_t(wide[i]) <= 0x036F)
            ++i;
        // Blind to case, a letter of the code page whose capital lies beyond it (µ, ƒ) is sought by
        // that capital where the page holds other characters, as the page's case change makes it.
        if (char b, capital; i == base && TextCodePage::FromUnicode(c, b) &&
                             !(needle.fold && !TextCodePage::FromUnicode(UpperCaseOf(c), capital))) {
            parts.emplace_back(b);
            used.set(uint8_t(b));
            continue;
        }
        std::string held;
        if (!encoding.FromWideText(std::wstring_view(wide).substr(from, i - from), held, missing)) {
            // A page of characters held in the code page for now holds, of a letter it lacks, only
            // the letter of the code page with the same capital (Μ and μ are found as µ).
            if (char b; needle.blindOnUnicode && i == base && ProgramLetterOfCapital(c, b)) {
                parts.emplace_back(b);
                used.set(uint8_t(b));
                continue;
            }
            missing = c;
            return encoding.CanHoldAsUtf8() ? nrAbsent : nrNotInPage;
        }
        // A page of one byte a character may hold one character as several (windows-1258's letter
        // and its tone mark): each is a character of the page's view of its own, as the page's
        // lines are seen (a letter and a tone the set has whole are that letter).
        if (oneByte) {
            std::vector<int32_t> offsets;
            const std::string view = encoding.CodePageView(held, TextCodePage::kLacked, &offsets);
            for (size_t k = 0; k < view.size(); ++k) {
                const size_t from = size_t(offsets[k]), size = size_t(offsets[k + 1]) - from;
                const int16_t own =
                    size == 1
                        ? LeadBytePages::SingleBytesOf(encoding.LeadBytePage).toProgram[uint8_t(held[from])]
                        : int16_t(uint8_t(view[k]));
                if (own >= 0) {
                    parts.emplace_back(char(own));
                    used.set(uint8_t(own));
                } else {
                    addHeld(held.substr(from, size));
                }
            }
            continue;
        }
        addHeld(held);
    }
    const uint8_t* next = std::begin(kStandIns);
    for (auto& part : parts) {
        if (const char* b = std::get_if<char>(&part)) {
            needle.text += *b;
            continue;
        }
        const std::string& held = std::get<std::string>(part);
        auto at = needle.chars.find(held);
        if (at == needle.chars.end()) {
            while (next != std::end(kStandIns) && used.test(*next))
                ++next;
            if (next == std::end(kStandIns))
                return nrTooManyChars;
            at = needle.chars.emplace(held, char(*next)).first;
            needle.standIns.set(*next++);
        }
        needle.text += at->second;
    }
    return nrMade;
}

// The lines of a text whose characters may take several bytes (held UTF-8, a double-byte page)
// seen as code-page characters, one column a character, as the
// search options hold the text to find: case and whole words then work as in code-page text, and
// a match is never part of a character. A character the code page lacks is one no search text
// holds, and no delimiter, so that a word running through it stays one word; one that the text to
// find holds is its stand-in byte (TViewNeedle).
class TCodePageLines : public TStrings {
public:
    TCodePageLines(const TStrings& lines, const TFileEncoding& encoding, const TViewNeedle& needle)
        : FLines(lines), FEncoding(encoding), FNeedle(needle) {}
    std::string Get(int index) const override {
        const std::string held = FLines.Get(index);
        if (FNeedle.chars.empty() && !FNeedle.fold)
            return FEncoding.CodePageView(held, TextCodePage::kLacked);
        std::vector<int32_t> offsets;
        std::string view = FEncoding.CodePageView(held, TextCodePage::kLacked, &offsets);
        for (size_t k = 0; k < view.size(); ++k) {
            const bool lacked = view[k] == TextCodePage::kLacked;
            if (!lacked && FNeedle.chars.empty())
                continue;
            const std::string key =
                FNeedle.Key(std::string_view(held.data() + offsets[k], size_t(offsets[k + 1] - offsets[k])));
            if (auto at = FNeedle.chars.find(key); at != FNeedle.chars.end())
                view[k] = at->second;
            else if (FNeedle.standIns.test(uint8_t(view[k])))
                view[k] = TextCodePage::kLacked;
            else if (char b; lacked && FNeedle.ProgramByte(key, b))
                view[k] = b;
        }
        return view;
    }
    int GetCount() const override { return FLines.Count(); }
    void Insert(int, const std::string&) override {}
    void Delete(int) override {}
    void Clear() override {}
    // Places between characters of a line, counted from 0 (see TCodePageLine).
    int32_t ToView(int32_t column, int32_t line) const {
        return line >= 0 && line < GetCount() ? Line(line).ToView(column) : column;
    }
    int32_t FromView(int32_t column, int32_t line) const {
        return line >= 0 && line < GetCount() ? Line(line).ToHeld(column) : column;
    }

private:
    TCodePageLine Line(int index) const { return TCodePageLine(FEncoding, FLines.Get(index)); }
    const TStrings& FLines;
    const TFileEncoding& FEncoding;
    const TViewNeedle& FNeedle;
};

bool CaretInBlock(const TCustomMemoSource& s) {
    const TPosition& c = s.Caret();
    const TPosition& b = s.BlockBegin();
    const TPosition& e = s.BlockEnd();
    if (c.Line < b.Line || c.Line > e.Line)
        return false;
    if (s.SelectionType() == stBlockSel)
        return c.Char >= b.Char && c.Char <= e.Char;
    if (c.Line == b.Line && c.Char < b.Char)
        return false;
    if (c.Line == e.Line && c.Char > e.Char)
        return false;
    return true;
}

} // namespace

TReplacePromptFunc SetReplacePromptFunc(TReplacePromptFunc func) {
    TReplacePromptFunc old = std::move(PromptFunc());
    PromptFunc() = std::move(func);
    return old;
}

int32_t GetReplaceCount(const TCustomMemoSource& source) {
    const TMemoSourceExtras* e = FindSourceExtras(source);
    return e ? e->ReplaceCount : 0;
}

void SetOnSearchException(TCustomMemoSource& source, TSearchExceptionEvent handler) {
    source.OnSearchException = std::move(handler);
}

void SetOnBeforeFindReplace(TCustomMemoSource& source, TBeforeFindReplaceEvent handler) {
    source.OnBeforeFindReplace = std::move(handler);
}

namespace {

bool SearchinStrings(const TStrings* strings, TSearchOptions& o, const std::string& textToFind,
                     TStrPos& point, int32_t& len, const TCharSet& delimiters) {
    if (!strings || strings->Count() == 0)
        return false;
    const bool forward = o.Direction == sdForward;
    if (o.FirstSearch) {
        if (o.Origin == soEntireScope) {
            if (forward) {
                point = {1, 0};
            } else {
                point.Y = strings->Count() - 1;
                point.X = static_cast<int32_t>(strings->Get(point.Y).size());
            }
        }
        o.FirstSearch = false;
    }
    TStrSearchParams params = 0;
    if (o.CaseSensitive)
        params |= spCaseSens;
    if (o.WholeWordsOnly)
        params |= spWholeWords;
    if (!forward)
        params |= spBackSearch;
    if (!o.RegularExpr)
        return FindInStringsEx(textToFind, strings, params, delimiters, point, len);
    TRegExpr re(textToFind, o.CaseSensitive);
    return FindInStringsEx(textToFind, strings, params, delimiters, point, len,
                           [&re](const std::string& line, int32_t& pos, bool fwd, int32_t& l) {
                               return re.Find(line, pos, l, fwd);
                           });
}

} // namespace

bool SearchinStrings(const TStrings* strings, TSearchOptions& o, TStrPos& point, int32_t& len,
                     const TCharSet& delimiters) {
    return SearchinStrings(strings, o, o.TextToFind, point, len, delimiters);
}

bool TCustomMemoSource::DoFind() {
    TSearchOptions* o = ::GetSearchOptions();
    o->FirstSearch = true;
    o->InReplace = false;
    o->ShowNotFound = true;
    int32_t len = 0;
    return InternalFind(len);
}

bool TCustomMemoSource::DoReplace() {
    TSearchOptions* o = ::GetSearchOptions();
    o->FirstSearch = true;
    o->InReplace = true;
    o->ShowNotFound = true;
    return InternalReplace();
}

bool TCustomMemoSource::DoFindNext() {
    TSearchOptions* o = ::GetSearchOptions();
    o->ShowNotFound = true;
    if (Selection().Count() == 0)
        o->Scope = ssGlobal;
    if (o->FirstSearch)
        return false;
    if (o->InReplace)
        return InternalReplace();
    int32_t len = 0;
    return InternalFind(len);
}

void TCustomMemoSource::ToggleCaseSensitiveSearch() {
    TSearchOptions* o = ::GetSearchOptions();
    o->CaseSensitive = !o->CaseSensitive;
}

void TCustomMemoSource::ToggleRegularExprSearch() {
    TSearchOptions* o = ::GetSearchOptions();
    o->RegularExpr = !o->RegularExpr;
}

bool TCustomMemoSource::InternalFind(int32_t& len) {
    len = 0;
    TSearchOptions& o = *::GetSearchOptions();
    TCounterScope keep(KeepSelection);
    BeforeFindReplace(false);
    // A message that is not handled stops the command as an error.
    auto stop = [this](const std::string& message) {
        if (!HandleSearchException(message))
            throw EMemoSourceError(message);
        throw ESearchStopped();
    };
    const bool inBlock = o.Scope == ssSelectedText;
    try {
        if (inBlock && FSelection.Count() == 0) {
            if (!o.FirstSearch)
                return false;
            stop(LoadResString(SErrEmptySel));
        }
        if (!o.CaseSensitive)
            if (const std::string refusal =
                    UntoldCharactersRefusal(FFileEncoding, "search without regard to case in");
                !refusal.empty())
                stop(refusal);
        // The text to find as the user gave it, every character whole, in the page's own terms.
        TViewNeedle needle;
        if (!o.CaseSensitive && FFileEncoding.HasMultiByteChars())
            needle.fold = &FFileEncoding;
        needle.blindOnUnicode = !o.CaseSensitive && FFileEncoding.CanHoldAsUtf8();
        uint32_t missing = 0;
        const TNeedleResult made = MakeViewNeedle(FFileEncoding, o.FindChars(), needle, missing);
        switch (made) {
        case nrMade:
            break;
        case nrNotInPage:
            MessageBeep(MB_ICONWARNING);
            if (OnOutsideCodePage)
                OnOutsideCodePage(*this, missing, false, taSought);
            return false;
        case nrTooManyChars:
            stop(Format("The text to find holds more than %d different characters beyond code page 1252.",
                        int(std::size(kStandIns))));
            break;
        case nrAbsent:
            break;
        }
        // A page that could take the character but holds none has nothing to find.
        const bool absent = made == nrAbsent;
        TCharSet delimiters = FDelimSet;
        delimiters &= ~needle.standIns;
        TBracketScope bracket(*this, kFindReason);
        if (o.WholeWordsOnly && !o.RegularExpr) {
            // A text holding delimiters is never a whole word: search it as plain text.
            if (std::any_of(needle.text.begin(), needle.text.end(),
                            [&](char c) { return delimiters.test(static_cast<unsigned char>(c)); }))
                o.WholeWordsOnly = false;
        }
        const bool forward = o.Direction == sdForward;
        TStrPos point{FCaret.Char, FCaret.Line};
        const TStrings* strings = &FLines;
        if (inBlock) {
            if (o.FirstSearch && o.Origin == soFromCursor && !CaretInBlock(*this))
                stop(LoadResString(SErrOutsideSel));
            point = PointToSelPoint(*this, FCaret.Char, FCaret.Line);
            strings = &FSelection;
        }
        std::optional<TCodePageLines> view;
        if (FFileEncoding.HasMultiByteChars()) {
            view.emplace(*strings, FFileEncoding, needle);
            strings = &*view;
            point.X = view->ToView(point.X, point.Y);
        }
        // Forward the character under the caret comes first; backward the one before it.
        if (forward) {
            point.X += 1;
            // An empty match found here last time: begin one column on, or the search would stay put.
            TMemoSourceExtras& extras = SourceExtras(*this);
            if (extras.EmptyMatchLine == FCaret.Line && extras.EmptyMatchChar == FCaret.Char)
                point.X += 1;
            extras.EmptyMatchLine = extras.EmptyMatchChar = -1;
        }
        bool found = false;
        try {
            THourGlassCursor hourGlass;
            found = !absent && SearchinStrings(strings, o, needle.text, point, len, delimiters);
            if (found && view) {
                const int32_t start = view->FromView(point.X - 1, point.Y);
                len = view->FromView(point.X - 1 + len, point.Y) - start;
                point.X = start + 1;
            }
        } catch (const Exception& e) {
            if (!HandleSearchException(e.Message()))
                ShowInfo(e.Message());
            return false;
        }
        if (!found) {
            if (o.ShowNotFound) {
                const std::string message =
                    Format(LoadResString(SErrNotFound).c_str(), o.GetDisplayTextToFind().c_str());
                if (!HandleSearchException(message))
                    ShowInfo(message);
            }
            return false;
        }
        if (inBlock)
            SelPointToPoint(*this, point);
        const int32_t col = point.X - 1;
        FFoundRect = TMemoRect{col, point.Y, col + len, point.Y + 1};
        if (HasOption(soSelectFoundText) && (FSelectionType == stNotSelected || !inBlock)) {
            SetSelectionRect(TMemoRect{col, point.Y, col + len, point.Y});
            SetSelectionType(stStreamSel);
        }
        JumpTo(forward ? col + len : col, point.Y);
        if (forward && len == 0) {
            TMemoSourceExtras& extras = SourceExtras(*this);
            extras.EmptyMatchLine = point.Y;
            extras.EmptyMatchChar = col;
        }
        return true;
    } catch (const ESearchStopped&) {
        return false;
    }
}

namespace {

// One replace command: the brackets it opened (closed again at its end, and no others).
struct TReplaceRun {
    TCustomMemoSource& source;
    TSearchOptions& options;
    // In the form the source holds its text.
    std::string replacement;
    int32_t opened = 0;
    bool promptSwitchedOff = false;

    void Open() {
        source.BeginUpdate(kReplaceReason);
        ++opened;
    }
    void CloseAll() {
        for (; opened > 0; --opened)
            source.EndUpdate();
    }

    bool ReplaceOnce() {
        if (source.GetReadOnly())
            return false;
        int32_t len = 0;
        if (!source.InternalFind(len))
            return false;
        TReplaceAnswer answer = raYes;
        if (options.PromptOnReplace)
            answer = AskReplace(
                Format(LoadResString(SAskReplace).c_str(), options.GetDisplayTextToFind().c_str()));
        switch (answer) {
        case raCancel:
            return false;
        case raNo:
            return true;
        case raAll:
            options.PromptOnReplace = false;
            promptSwitchedOff = true;
            options.ReplaceAll = true;
            Open();
            break;
        case raYes:
            break;
        }
        source.Reveal = true;
        struct TRevealReset {
            TCustomMemoSource& s;
            ~TRevealReset() { s.Reveal = false; }
        } revealReset{source};
        TBracketScope bracket(source, kReplaceReason);
        const bool forward = options.Direction == sdForward;
        if (forward)
            source.JumpTo(source.GetCurChar() - len, source.GetCurLine());
        if (source.StoreColorData()) {
            source.CarriedStyle = -1;
            const int32_t c = source.GetCurChar(), l = source.GetCurLine();
            source.CarriedStyle = source.GetAttr(len > 0 ? c : std::max(c - 1, 0), l);
        }
        const int32_t col = source.GetCurChar(), line = source.GetCurLine();
        if (len > 0)
            source.DeleteRight(len);
        if (!replacement.empty()) {
            source.Insert(replacement);
            if (forward)
                source.JumpTo(col + static_cast<int32_t>(replacement.size()), line);
            else
                source.JumpTo(col, line);
        }
        ++SourceExtras(source).ReplaceCount;
        return true;
    }

    bool ReplaceAllLoop() {
        const bool prompting = options.PromptOnReplace;
        if (!prompting)
            Open();
        bool result = false;
        do {
            result = ReplaceOnce();
            options.ShowNotFound = false;
        } while (result);
        if (!options.PromptOnReplace)
            source.FoundRect() = TMemoRect();
        return result;
    }
};

} // namespace

bool TCustomMemoSource::InternalReplace() {
    TMemoSourceExtras& extras = SourceExtras(*this);
    extras.ReplaceCount = 0;
    if (GetReadOnly())
        return false;
    TSearchOptions& o = *::GetSearchOptions();
    const bool storesColors = StoreColorData();
    TCounterScope keep(KeepSelection);
    BeforeFindReplace(true);
    TReplaceRun run{*this, o, {}};
    // A replacement the page cannot hold is refused before anything is found or replaced.
    if (!HeldFormOf(o.ReplaceChars(), run.replacement, taReplaced))
        return false;
    bool result = false;
    {
        TScopeGuard finish([&] {
            run.CloseAll();
            // "Replace all" and the "All" answer hold for this command only.
            o.ReplaceAll = false;
            if (run.promptSwitchedOff)
                o.PromptOnReplace = true;
            if (storesColors)
                CarriedStyle = -1;
        });
        if (o.ReplaceAll) {
            result = run.ReplaceAllLoop();
        } else {
            result = run.ReplaceOnce();
            o.ShowNotFound = false;
            if (result && o.ReplaceAll)
                result = run.ReplaceAllLoop();
        }
    }
    return result;
}
