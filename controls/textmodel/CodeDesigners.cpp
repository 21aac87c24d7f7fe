#include "controls/textmodel/CodeDesigners.h"

#include <algorithm>
#include <cctype>

#include "controls/textmodel/TextLines.h"
#include "framework/core/CharClass.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Properties.h"
#include "framework/core/Strings.h"
#include "framework/core/SysUtils.h"
#include "framework/core/WatchedReference.h"

ZEL_DEFINE_CLASS(TCodeDesigner, TComponent, {})
ZEL_DEFINE_CLASS(TStringsCodeDesigner, TCodeDesigner, {})
ZEL_DEFINE_CLASS(THTMLCodeDesigner, TStringsCodeDesigner, {})
ZEL_DEFINE_CLASS(TSqlCodeDesigner, TStringsCodeDesigner, {})

namespace {
bool IsBlank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}
} // namespace

// ---------------------------------------------------------------- TStringsCodeDesigner

TStringsCodeDesigner::TStringsCodeDesigner(TComponent* owner) : TCodeDesigner(owner) {}
TStringsCodeDesigner::~TStringsCodeDesigner() = default;

TStringsParser& TStringsCodeDesigner::Parser() {
    if (!FParser) {
        const TClass cls = GetSyntaxParserClass();
        TObject* made = cls ? cls->Create() : nullptr;
        auto* parser = dynamic_cast<TStringsParser*>(made);
        if (!parser) {
            delete made;
            throw Exception(ClassName() + " has no tokenizer for its text");
        }
        FParser.reset(parser);
    }
    return *FParser;
}

TCharSet TCodeDesigner::GetDelimiters() const {
    TCharSet set;
    for (int c = 0; c < 256; ++c)
        if (!IsIdentChar(char(c)))
            set.set(size_t(c));
    return set;
}

bool TStringsCodeDesigner::IdentsEqual(const std::string& a, const std::string& b) const {
    return SameText(a, b);
}

void TStringsCodeDesigner::SetLink(TComponent* link) {
    if (link == FLink)
        return;
    ReplaceWatched(this, FLink, link);
    RefreshStrings();
}

void TStringsCodeDesigner::SetPropName(const std::string& name) {
    FPropName = name;
    RefreshStrings();
}

void TStringsCodeDesigner::Notification(TComponent* component, TOperation operation) {
    TCodeDesigner::Notification(component, operation);
    if (operation == opRemove && component == FLink)
        FLink = nullptr;
}

namespace {
TStrings* LinkedStrings(TComponent* link, const std::string& propName) {
    if (!link || propName.empty())
        return nullptr;
    const TPropInfo* info = GetPropInfo(link, propName);
    if (!info || info->Kind != tkClass)
        return nullptr;
    return dynamic_cast<TStrings*>(GetObjectProp(link, info));
}
} // namespace

bool TStringsCodeDesigner::RefreshStrings() {
    TStrings* strings = LinkedStrings(FLink, FPropName);
    if (!strings)
        return false;
    FLines.clear();
    for (int i = 0; i < strings->Count(); ++i)
        FLines.push_back(strings->Get(i));
    return true;
}

void TStringsCodeDesigner::SetStrings(const std::vector<std::string>& lines) {
    FLines = lines;
    StringsChanged();
}

void TStringsCodeDesigner::StringsChanged() {
    TStrings* strings = LinkedStrings(FLink, FPropName);
    if (!strings)
        return;
    strings->BeginUpdate();
    strings->Clear();
    for (const auto& line : FLines)
        strings->Add(line);
    strings->EndUpdate();
}

bool TStringsCodeDesigner::BeginScan() {
    if (FLines.empty())
        return false;
    TStringsParser& p = Parser();
    p.SetStrings(&FLines);
    p.ResetParser();
    return ScanStart();
}

bool TStringsCodeDesigner::NextMethodStart(std::string& previous) {
    TStringsParser& p = Parser();
    int32_t kind;
    while ((kind = p.NextValidToken()) != tokEof) {
        const std::string word = p.TokenString();
        if (IsWordToken(kind) && IsMethodStart(word, previous))
            return true;
        previous = word;
    }
    return false;
}

std::vector<TCodeRoutine> TStringsCodeDesigner::ScanRoutines() {
    std::vector<TCodeRoutine> routines;
    if (!BeginScan())
        return routines;
    TStringsParser& p = Parser();
    std::string previous;
    while (NextMethodStart(previous)) {
        TCodeRoutine r;
        r.Head = {p.GetTokenCharPos() + 1, p.LineNo()};
        if (!ScanMethodName(r)) {
            previous = p.TokenString(); // an unnamed routine is no event handler
            continue;
        }
        TCodePoint end;
        r.Empty = GetMethodEnd(end);
        r.EndLine = end.Y;
        // The parser stands on the last token of the closing (the second word of a word pair).
        if (end.Y >= 0 && p.LineNo() == end.Y)
            r.EndAfter = p.GetTokenCharPos() + int32_t(p.TokenString().size());
        routines.push_back(r);
        previous.clear();
    }
    return routines;
}

bool TStringsCodeDesigner::ScanMethodName(TCodeRoutine& r) {
    TStringsParser& p = Parser();
    if (!IsWordToken(p.NextValidToken()))
        return false;
    r.Name = p.TokenString();
    r.NamePos = {p.GetTokenCharPos() + 1, p.LineNo()};
    return true;
}

bool TStringsCodeDesigner::GetMethodEnd(TCodePoint& point) {
    TStringsParser& p = Parser();
    point = {0, -1};
    int32_t t = p.NextToken();
    if (p.IsTokenChar('(')) {
        for (int32_t depth = 1; depth > 0 && (t = p.NextToken()) != tokEof;) {
            if (p.IsTokenChar('('))
                ++depth;
            if (p.IsTokenChar(')'))
                --depth;
        }
        t = p.NextToken();
    }
    if (!BeginsAtHead()) {
        while (t != tokEof && !(t != tokComment && IsBlockBegin()))
            t = p.NextToken();
        if (t != tokEof)
            t = p.NextToken();
    }
    bool empty = true;
    for (int32_t level = 1; t != tokEof; t = p.NextToken()) {
        // Before IsBlockEnd, which may read on over a closing word pair.
        const TCodePoint at = {p.GetTokenCharPos() + 1, p.LineNo()};
        const int32_t end = IsBlockEnd();
        if (end == 2 || (end == 1 && --level == 0)) {
            point = at;
            return empty;
        }
        if (end == 0 && t != tokComment && IsBlockBegin())
            ++level;
        empty = false;
    }
    return false;
}

bool TStringsCodeDesigner::FindMethodStart(const std::string& name, TCodePoint& point) {
    if (!BeginScan())
        return false;
    TStringsParser& p = Parser();
    std::string previous;
    while (NextMethodStart(previous)) {
        const TCodePoint head = {p.GetTokenCharPos() + 1, p.LineNo()};
        TCodeRoutine r;
        p.PushState();
        const bool named = ScanMethodName(r);
        p.PopState();
        if (named && IsOwnRoutine(r) && IdentsEqual(r.Name, name)) {
            point = head;
            return true;
        }
        // Past the routine, so that routines nested in it are not taken for handlers.
        if (!ScanMethodName(r)) {
            previous = p.TokenString();
            continue;
        }
        TCodePoint end;
        GetMethodEnd(end);
        previous.clear();
    }
    return false;
}

bool TStringsCodeDesigner::FindMethod(const std::string& name, TCodePoint& point) {
    if (!FindMethodStart(name, point))
        return false;
    TCodeRoutine r;
    return ScanMethodName(r);
}

bool TStringsCodeDesigner::MethodExists(const std::string& name) {
    TCodePoint p;
    return FindMethodStart(name, p);
}

int32_t TStringsCodeDesigner::GetMethodState(const std::string& name) {
    TCodePoint point;
    if (!FindMethod(name, point))
        return 1;
    return GetMethodEnd(point) ? 0 : 2;
}

void TStringsCodeDesigner::GetMethods(const TMethodTypeData* typeData, std::vector<std::string>& list) {
    for (const auto& r : ScanRoutines())
        if (IsOwnRoutine(r) && (!typeData || IsEqualDeclaration(r, *typeData)))
            list.push_back(r.Name);
}

bool TStringsCodeDesigner::ShowMethod(const std::string& name) {
    for (const auto& r : ScanRoutines())
        if (IsOwnRoutine(r) && IdentsEqual(r.Name, name)) {
            ShowSource({1, GetMethodStart(r)});
            return true;
        }
    return false;
}

bool TStringsCodeDesigner::CreateMethod(const std::string& name, const TMethodTypeData& typeData) {
    if (!ValidIdentifier(name) || MethodExists(name))
        return false;
    std::vector<std::string> lines;
    GetMethodTemplate(name, typeData, lines);
    if (lines.empty())
        return false;
    if (!FLines.empty() && !FLines.back().empty())
        FLines.push_back(std::string());
    FLines.insert(FLines.end(), lines.begin(), lines.end());
    StringsChanged();
    return true;
}

bool TStringsCodeDesigner::RenameMethod(const std::string& oldName, const std::string& newName) {
    if (!ValidIdentifier(newName))
        return false;
    // Onto another handler's name would leave two routines that every later lookup takes for one.
    if (!IdentsEqual(oldName, newName) && MethodExists(newName))
        return false;
    for (const auto& r : ScanRoutines()) {
        if (!IsOwnRoutine(r) || !IdentsEqual(r.Name, oldName))
            continue;
        std::string& line = FLines[size_t(r.NamePos.Y)];
        line.replace(size_t(r.NamePos.X - 1), r.Name.size(), newName);
        StringsChanged();
        return true;
    }
    return false;
}

bool TStringsCodeDesigner::DeleteRoutine(const TCodeRoutine& r) {
    if (r.EndLine < 0 || !IsBlank(FLines[size_t(r.Head.Y)].substr(0, size_t(r.Head.X - 1))))
        return false;
    // Code after the closing token ("} next();") belongs to no routine and must stay; so must a
    // comment there, which only the user can tell apart from the routine's own. A statement's ";"
    // after the closing word is the routine's.
    const std::string& last = FLines[size_t(r.EndLine)];
    std::string after = size_t(r.EndAfter) < last.size() ? last.substr(size_t(r.EndAfter)) : std::string();
    after = TrimLeft(after);
    if (!after.empty() && after[0] == ';')
        after.erase(0, 1);
    if (!IsBlank(after))
        return false;
    size_t from = size_t(r.Head.Y), to = size_t(r.EndLine) + 1;
    if (from > 0 && FLines[from - 1].empty())
        --from; // the separator CreateMethod put in front
    FLines.erase(FLines.begin() + std::ptrdiff_t(from), FLines.begin() + std::ptrdiff_t(to));
    return true;
}

bool TStringsCodeDesigner::DeleteMethod(const std::string& name) {
    for (const auto& r : ScanRoutines())
        if (IsOwnRoutine(r) && IdentsEqual(r.Name, name)) {
            if (!DeleteRoutine(r))
                return false;
            StringsChanged();
            return true;
        }
    return false;
}

bool TStringsCodeDesigner::DoDeleteEmptyMethods() {
    // By position, not by name: another class's routine of the same name may have a body.
    for (const auto& r : ScanRoutines())
        if (r.Empty && DeleteRoutine(r))
            return true;
    return false;
}

void TStringsCodeDesigner::DeleteEmptyMethods() {
    bool deleted = false;
    while (DoDeleteEmptyMethods())
        deleted = true;
    if (deleted)
        StringsChanged();
}

bool TStringsCodeDesigner::ValidIdentifier(const std::string& name) {
    if (name.empty() || !(IsAsciiLetter(name[0]) || name[0] == '_'))
        return false;
    for (char c : name)
        if (!IsIdentChar(c))
            return false;
    const int32_t index = Parser().ResWordIndexOf(name);
    if (index < 0)
        return true;
    // A case-sensitive language reserves only the word as written.
    return Parser().CaseSensitive() && Parser().ResWords()[size_t(index)] != name;
}

void TStringsCodeDesigner::GetUsedUnits(std::vector<std::string>& list) {
    const std::string marker = GetUseUnitString();
    if (marker.empty())
        return;
    for (const auto& line : FLines) {
        const std::string t = Trim(line);
        if (t.size() > marker.size() && SameText(t.substr(0, marker.size()), marker))
            list.push_back(Trim(t.substr(marker.size())));
    }
}

void TStringsCodeDesigner::UseUnits(const std::vector<std::string>& list) {
    std::vector<std::string> used;
    GetUsedUnits(used);
    std::vector<std::string> added;
    for (const auto& unit : list) {
        auto same = [&](const std::string& u) { return SameText(u, unit); };
        if (Trim(unit).empty() || std::any_of(used.begin(), used.end(), same) ||
            std::any_of(added.begin(), added.end(), same))
            continue;
        added.push_back(unit);
    }
    std::vector<std::string> lines;
    for (const auto& unit : added)
        lines.push_back(GetUseUnitString() + unit);
    if (lines.empty())
        return;
    FLines.insert(FLines.begin(), lines.begin(), lines.end());
    StringsChanged();
}

bool TStringsCodeDesigner::RenameModule(const std::string& oldName, const std::string& newName) {
    const std::string marker = GetUseUnitString();
    if (marker.empty() || !ValidIdentifier(newName))
        return false;
    bool renamed = false;
    for (auto& line : FLines) {
        const size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || !SameText(line.substr(at, marker.size()), marker))
            continue;
        const size_t name = line.find_first_not_of(" \t", at + marker.size());
        if (name != std::string::npos && SameText(Trim(line.substr(name)), oldName)) {
            line.replace(name, Trim(line.substr(name)).size(), newName);
            renamed = true;
        }
    }
    if (renamed)
        StringsChanged();
    return renamed;
}

bool TStringsCodeDesigner::HasText() const {
    return std::any_of(FLines.begin(), FLines.end(), [](const std::string& l) { return !IsBlank(l); });
}

void TStringsCodeDesigner::FillWithTemplate(const std::string& name, bool force) {
    const std::string text = FileTemplate(name);
    if (text.empty())
        return;
    if (!force && HasText())
        return;
    FLines = SplitTextLines(text);
    StringsChanged();
}

// ---------------------------------------------------------------- texts without routines

TClass THTMLCodeDesigner::GetSyntaxParserClass() const {
    return THTMLParser::StaticClass();
}

std::string THTMLCodeDesigner::FileTemplate(const std::string& name) const {
    return Format("<html>\r\n\r\n<head>\r\n<title>%s</title>\r\n</head>\r\n\r\n<body>\r\n</body>\r\n</html>",
                  name.c_str());
}

TClass TSqlCodeDesigner::GetSyntaxParserClass() const {
    return TSqlParser::StaticClass();
}
