// Designers of Object Pascal units: the plain unit with its "uses" clause, and the form unit whose
// class holds the event handlers and the fields of the components.
#include "controls/textmodel/UnitCodeDesigners.h"

#include <algorithm>

#include "controls/textmodel/TextLines.h"
#include "framework/core/CharClass.h"
#include "framework/core/SysUtils.h"

ZEL_DEFINE_CLASS(TUnitCodeDesigner, TStringsCodeDesigner, {})
ZEL_DEFINE_CLASS(TDelphiCodeDesigner, TUnitCodeDesigner, {})

TClass TUnitCodeDesigner::GetSyntaxParserClass() const {
    return TDelphiParser::StaticClass();
}

std::string TUnitCodeDesigner::FileTemplate(const std::string& name) const {
    return Format("unit %s;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n", name.c_str());
}

void TUnitCodeDesigner::GetUsedUnits(std::vector<std::string>& list) {
    if (FLines.empty())
        return;
    TStringsParser& p = Parser();
    p.SetStrings(&FLines);
    p.ResetParser();
    while (p.NextValidToken() != tokEof) {
        if (!SameText(p.TokenString(), "uses"))
            continue;
        int32_t k;
        while ((k = p.NextValidToken()) != tokEof && !p.IsTokenChar(';'))
            if (IsWordToken(k) && !SameText(p.TokenString(), "in"))
                list.push_back(p.TokenString());
        return;
    }
}

void TUnitCodeDesigner::UseUnits(const std::vector<std::string>& list) {
    std::vector<std::string> used;
    GetUsedUnits(used);
    std::string added;
    for (const auto& unit : list) {
        if (!ValidIdentifier(unit) ||
            std::any_of(used.begin(), used.end(), [&](const std::string& u) { return SameText(u, unit); }))
            continue;
        used.push_back(unit);
        added += (added.empty() ? "" : ", ") + unit;
    }
    if (added.empty())
        return;
    TStringsParser& p = Parser();
    p.SetStrings(&FLines);
    p.ResetParser();
    int32_t interfaceLine = -1;
    while (p.NextValidToken() != tokEof) {
        if (SameText(p.TokenString(), "implementation"))
            break;
        if (SameText(p.TokenString(), "interface") && interfaceLine < 0)
            interfaceLine = p.LineNo();
        if (!SameText(p.TokenString(), "uses"))
            continue;
        if (!p.SkipToChar(';'))
            return;
        FLines[size_t(p.LineNo())].insert(size_t(p.GetTokenCharPos()), ", " + added);
        StringsChanged();
        return;
    }
    if (interfaceLine < 0)
        return;
    FLines.insert(FLines.begin() + interfaceLine + 1, {std::string(), "uses " + added + ";"});
    StringsChanged();
}

bool TUnitCodeDesigner::RenameModule(const std::string& oldName, const std::string& newName) {
    if (FLines.empty() || !ValidIdentifier(newName))
        return false;
    TStringsParser& p = Parser();
    p.SetStrings(&FLines);
    p.ResetParser();
    // Positions first: renaming changes the lines under the parser.
    std::vector<TCodePoint> at;
    bool inUses = false;
    int32_t k;
    std::string previous;
    while ((k = p.NextValidToken()) != tokEof) {
        const std::string w = p.TokenString();
        if (inUses && p.IsTokenChar(';'))
            inUses = false;
        const bool heading =
            (SameText(previous, "unit") || SameText(previous, "program") || SameText(previous, "library")) &&
            at.empty();
        if (IsWordToken(k) && SameText(w, oldName) && (heading || (inUses && !SameText(previous, "in"))))
            at.push_back({p.GetTokenCharPos(), p.LineNo()});
        if (k == tokResWord && SameText(w, "uses"))
            inUses = true;
        previous = w;
    }
    for (auto it = at.rbegin(); it != at.rend(); ++it)
        FLines[size_t(it->Y)].replace(size_t(it->X), oldName.size(), newName);
    if (at.empty())
        return false;
    StringsChanged();
    return true;
}

std::string TDelphiCodeDesigner::OwnerClassName() const {
    return Owner() && !Owner()->Name().empty() ? "T" + Owner()->Name() : std::string();
}

bool TDelphiCodeDesigner::IsOwnRoutine(const TCodeRoutine& routine) const {
    const std::string cls = OwnerClassName();
    return cls.empty() || SameText(routine.ClassName, cls);
}

std::string TDelphiCodeDesigner::ParamGroups(const TMethodTypeData& t, bool names) const {
    std::string out;
    for (size_t i = 0; i < t.Params.size();) {
        const TMethodParam& first = t.Params[i];
        std::string group = (first.Flags & pfVar)     ? "var "
                            : (first.Flags & pfConst) ? "const "
                            : (first.Flags & pfOut)   ? "out "
                                                      : "";
        group += names ? first.Name : "#";
        size_t j = i + 1;
        for (; j < t.Params.size() && t.Params[j].Flags == first.Flags &&
               SameText(t.Params[j].TypeName, first.TypeName);
             ++j)
            group += ", " + (names ? t.Params[j].Name : std::string("#"));
        group += ": " + std::string((first.Flags & pfArray) ? "Array of " : "") + first.TypeName;
        out += (out.empty() ? "" : "; ") + group;
        i = j;
    }
    return out;
}

std::string TDelphiCodeDesigner::DeclarationForm(const TMethodTypeData& t) {
    TDelphiCodeDesigner d;
    std::string s = d.ParamGroups(t, false), out;
    for (char c : s)
        if (c != ' ')
            out += c;
    return out;
}

std::string TDelphiCodeDesigner::CreateEventName(const std::string& name, const TMethodTypeData& t,
                                                 bool qualified) const {
    std::string head = t.HasResult() ? "function " : "procedure ";
    if (qualified && !OwnerClassName().empty())
        head += OwnerClassName() + ".";
    head += name;
    if (!t.Params.empty())
        head += "(" + ParamGroups(t, true) + ")";
    if (t.HasResult())
        head += ": " + t.ResultType;
    return head + ";";
}

bool TDelphiCodeDesigner::IsEqualDeclaration(const TCodeRoutine& r, const TMethodTypeData& t) const {
    return SameText(r.ParamForm, DeclarationForm(t));
}

void TDelphiCodeDesigner::GetMethodTemplate(const std::string& name, const TMethodTypeData& t,
                                            std::vector<std::string>& list) {
    list = {CreateEventName(name, t, true), "begin", std::string(), "end;"};
}

bool TDelphiCodeDesigner::ScanStart() {
    TStringsParser& p = Parser();
    while (p.NextValidToken() != tokEof)
        if (p.TokenKind() == tokResWord && SameText(p.TokenString(), "implementation"))
            return true;
    return false;
}

bool TDelphiCodeDesigner::IsMethodStart(const std::string& word, const std::string& previous) const {
    static const char* kStarts[] = {"procedure", "function", "constructor", "destructor"};
    if (std::none_of(std::begin(kStarts), std::end(kStarts),
                     [&](const char* s) { return SameText(word, s); }))
        return false;
    // "TEvent = procedure of object" and "X: function: Integer" are types, not routines.
    return previous != "=" && previous != ":" && !SameText(previous, "of");
}

bool TDelphiCodeDesigner::ScanMethodName(TCodeRoutine& r) {
    TStringsParser& p = Parser();
    if (!TStringsCodeDesigner::ScanMethodName(r))
        return false;
    p.PushState();
    const bool dotted = p.NextValidToken() != tokEof && p.IsTokenChar('.');
    p.PopState();
    if (dotted) {
        p.NextValidToken();
        if (!IsWordToken(p.NextValidToken()))
            return false;
        r.ClassName = r.Name;
        r.Name = p.TokenString();
        r.NamePos = {p.GetTokenCharPos() + 1, p.LineNo()};
    }
    r.ParamForm.clear();
    p.PushState();
    int32_t k = p.NextValidToken();
    if (p.IsTokenChar('(')) {
        bool afterColon = false;
        for (int32_t depth = 1; (k = p.NextValidToken()) != tokEof;) {
            if (p.IsTokenChar('('))
                ++depth;
            if (p.IsTokenChar(')') && --depth == 0)
                break;
            const std::string w = p.TokenString();
            const bool separator = p.IsTokenChar(':') || p.IsTokenChar(',') || p.IsTokenChar(';');
            r.ParamForm += (k == tokIdentifier && !afterColon && !separator) ? std::string("#") : w;
            if (p.IsTokenChar(':'))
                afterColon = true;
            if (p.IsTokenChar(';'))
                afterColon = false;
        }
    }
    p.PopState();
    return true;
}

bool TDelphiCodeDesigner::ReadBlock(bool& empty) {
    static const char* kOpeners[] = {"begin", "case", "try", "asm", "record"};
    TStringsParser& p = Parser();
    int32_t depth = 1;
    int32_t k;
    while ((k = p.NextToken()) != tokEof) {
        const std::string w = p.TokenString();
        if (k == tokResWord && SameText(w, "end")) {
            if (--depth == 0)
                return true;
        } else if (k == tokResWord && std::any_of(std::begin(kOpeners), std::end(kOpeners),
                                                  [&](const char* o) { return SameText(w, o); })) {
            ++depth;
        }
        empty = false;
    }
    return false;
}

bool TDelphiCodeDesigner::SkipNestedRoutine() {
    TCodeRoutine nested;
    if (!ScanMethodName(nested))
        return Parser().TokenKind() != tokEof;
    TCodePoint end;
    GetMethodEnd(end);
    return end.Y >= 0;
}

bool TDelphiCodeDesigner::GetMethodEnd(TCodePoint& point) {
    TStringsParser& p = Parser();
    point = {0, -1};
    int32_t k = p.NextValidToken();
    if (p.IsTokenChar('(')) {
        for (int32_t depth = 1; (k = p.NextValidToken()) != tokEof;) {
            if (p.IsTokenChar('('))
                ++depth;
            if (p.IsTokenChar(')') && --depth == 0)
                break;
        }
        k = p.NextValidToken();
    }
    // Result type and directives up to the head's end.
    std::string previous;
    for (;; k = p.NextValidToken()) {
        if (k == tokEof)
            return false;
        const std::string w = p.TokenString();
        if (k == tokResWord && (SameText(w, "begin") || SameText(w, "asm")))
            break;
        if (k == tokResWord && (SameText(w, "procedure") || SameText(w, "function")) && previous != ":") {
            if (!SkipNestedRoutine())
                return false;
            previous.clear();
            continue;
        }
        // A forward or external declaration has no body of its own.
        if (k == tokResWord && (SameText(w, "forward") || SameText(w, "external")))
            return false;
        if (k == tokResWord && (SameText(w, "end") || SameText(w, "implementation")))
            return false;
        previous = w;
    }
    bool empty = true;
    if (!ReadBlock(empty))
        return false;
    point = {p.GetTokenCharPos() + 1, p.LineNo()};
    return empty;
}

bool TDelphiCodeDesigner::GenerateCodeForComp(const std::string& unitName, const TUnitOfClass& unitOfClass) {
    TComponent* owner = Owner();
    if (!owner || owner->Name().empty() || !ValidIdentifier(unitName))
        return false;
    std::vector<std::string> units = {"Windows",  "Messages", "SysUtils", "Classes",
                                      "Graphics", "Controls", "Forms",    "Dialogs"};
    std::string fields;
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* c = owner->Components(i);
        if (c->Name().empty())
            continue; // no field for an unnamed component
        const std::string unit = unitOfClass ? unitOfClass(c->ClassType()) : std::string();
        if (unit.empty())
            return false;
        if (std::none_of(units.begin(), units.end(), [&](const std::string& u) { return SameText(u, unit); }))
            units.push_back(unit);
        fields += "    " + c->Name() + ": " + c->ClassName() + ";\r\n";
    }
    std::string uses, line;
    for (const auto& unit : units) {
        if (line.empty()) {
            line = unit;
            continue;
        }
        if (line.size() > 60) {
            uses += line + ",\r\n";
            line = "     " + unit;
        } else {
            line += ", " + unit;
        }
    }
    uses += line;
    const std::string cls = OwnerClassName(), ownerClass = owner->ClassName();
    const std::string text = Format(
        "unit %s;\r\n\r\ninterface\r\n\r\nuses %s;\r\n\r\ntype\r\n  %s = class(%s)\r\n%s  private\r\n    "
        "{private declarations}\r\n  protected\r\n    {protected declarations}\r\n  public\r\n    {public "
        "declarations}\r\n  end;\r\n\r\nvar\r\n  %s: %s;\r\n\r\nimplementation\r\n\r\n{$R *.DFM}\r\n\r\nend.",
        unitName.c_str(), uses.c_str(), cls.c_str(), ownerClass.c_str(), fields.c_str(),
        owner->Name().c_str(), cls.c_str());
    FLines = SplitTextLines(text);
    StringsChanged();
    return true;
}

void TDelphiCodeDesigner::FillWithTemplate(const std::string& name, bool force) {
    // The form unit names the unit of every owned component's class, which our classes do not
    // record: without a source for those units only the plain unit can be written.
    if (!Owner() || !OnGetUnitOfClass) {
        TUnitCodeDesigner::FillWithTemplate(name, force);
        return;
    }
    if (!force && HasText())
        return;
    GenerateCodeForComp(name, OnGetUnitOfClass);
}

int32_t TDelphiCodeDesigner::FindClassDeclaration() const {
    const std::string cls = OwnerClassName();
    if (cls.empty())
        return -1;
    for (size_t i = 0; i < FLines.size(); ++i) {
        std::string t = UpperCase(FLines[i]);
        t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
        if (t.rfind(UpperCase(cls) + "=CLASS", 0) == 0)
            return int32_t(i);
    }
    return -1;
}

bool TDelphiCodeDesigner::CreateMethod(const std::string& name, const TMethodTypeData& t) {
    if (!ValidIdentifier(name) || MethodExists(name))
        return false;
    std::vector<std::string> body;
    GetMethodTemplate(name, t, body);
    // The body goes in front of the unit's closing "end.".
    size_t at = FLines.size();
    for (size_t i = FLines.size(); i-- > 0;)
        if (SameText(Trim(FLines[i]), "end.")) {
            at = i;
            break;
        }
    body.push_back(std::string());
    if (at > 0 && !Trim(FLines[at - 1]).empty())
        body.insert(body.begin(), std::string());
    FLines.insert(FLines.begin() + std::ptrdiff_t(at), body.begin(), body.end());
    // The declaration goes in front of the class's private section.
    const int32_t decl = FindClassDeclaration();
    if (decl >= 0)
        for (size_t i = size_t(decl) + 1; i < FLines.size(); ++i) {
            const std::string w = Trim(FLines[i]);
            if (SameText(w, "private") || SameText(w, "end;")) {
                FLines.insert(FLines.begin() + std::ptrdiff_t(i), "    " + CreateEventName(name, t, false));
                break;
            }
        }
    StringsChanged();
    return true;
}

bool TDelphiCodeDesigner::RenameMethod(const std::string& oldName, const std::string& newName) {
    if (!TStringsCodeDesigner::RenameMethod(oldName, newName))
        return false;
    const int32_t decl = FindClassDeclaration();
    if (decl < 0)
        return true;
    for (size_t i = size_t(decl) + 1; i < FLines.size(); ++i) {
        std::string& line = FLines[i];
        if (SameText(Trim(line), "end;"))
            break;
        const std::string t = TrimLeft(line);
        for (const char* kw : {"procedure ", "function "}) {
            const size_t n = std::char_traits<char>::length(kw);
            if (t.size() > n && SameText(t.substr(0, n), kw) &&
                SameText(TrimLeft(t.substr(n)).substr(0, oldName.size()), oldName)) {
                const size_t at =
                    line.size() - t.size() + n + (t.substr(n).size() - TrimLeft(t.substr(n)).size());
                const char after = at + oldName.size() < line.size() ? line[at + oldName.size()] : ';';
                if (IsIdentChar(after))
                    continue;
                line.replace(at, oldName.size(), newName);
                StringsChanged();
                return true;
            }
        }
    }
    return true;
}

int32_t TDelphiCodeDesigner::FindFieldLine(const std::string& name) const {
    const int32_t decl = FindClassDeclaration();
    if (decl < 0)
        return -1;
    for (size_t i = size_t(decl) + 1; i < FLines.size(); ++i) {
        const std::string t = Trim(FLines[i]);
        if (SameText(t, "end;"))
            break;
        const size_t colon = t.find(':');
        if (colon != std::string::npos && SameText(Trim(t.substr(0, colon)), name))
            return int32_t(i);
    }
    return -1;
}

void TDelphiCodeDesigner::InsertComponent(TComponent* component, const std::string& name) {
    if (!component || !ValidIdentifier(name) || FindFieldLine(name) >= 0)
        return;
    const int32_t decl = FindClassDeclaration();
    if (decl < 0)
        return;
    for (size_t i = size_t(decl) + 1; i < FLines.size(); ++i) {
        const std::string w = UpperCase(Trim(FLines[i]));
        if (w == "PRIVATE" || w.rfind("FUNCTION", 0) == 0 || w.rfind("PROCEDURE", 0) == 0 || w == "END;") {
            FLines.insert(FLines.begin() + std::ptrdiff_t(i),
                          "    " + name + ": " + component->ClassType()->ClassName() + ";");
            StringsChanged();
            return;
        }
    }
}

void TDelphiCodeDesigner::DeleteComponent(TComponent* component) {
    if (!component)
        return;
    const int32_t line = FindFieldLine(component->Name());
    if (line < 0)
        return;
    FLines.erase(FLines.begin() + line);
    StringsChanged();
}

void TDelphiCodeDesigner::RenameComponent(TComponent* component, const std::string& name) {
    if (!component || !ValidIdentifier(name))
        return;
    if (component != Owner()) {
        const int32_t line = FindFieldLine(component->Name());
        if (line < 0)
            return;
        std::string& text = FLines[size_t(line)];
        const size_t at = text.find_first_not_of(" \t");
        text.replace(at, component->Name().size(), name);
        StringsChanged();
        return;
    }
    // Whole words only: TForm1 must not touch TForm10.
    const std::string oldClass = OwnerClassName(), newClass = "T" + name;
    auto replaceWord = [](std::string& line, const std::string& from, const std::string& to) {
        for (size_t at = 0; (at = UpperCase(line).find(UpperCase(from), at)) != std::string::npos;) {
            const bool startOk = at == 0 || !IsIdentChar(line[at - 1]);
            const size_t end = at + from.size();
            const bool endOk = from.back() == '.' || end >= line.size() || !IsIdentChar(line[end]);
            if (startOk && endOk) {
                line.replace(at, from.size(), to);
                at += to.size();
            } else {
                at = end;
            }
        }
    };
    const int32_t decl = FindClassDeclaration();
    if (decl >= 0)
        replaceWord(FLines[size_t(decl)], oldClass, newClass);
    for (auto& line : FLines) {
        const std::string t = Trim(line);
        const size_t colon = t.find(':');
        // The form's variable, "Form1: TForm1;".
        if (colon != std::string::npos && SameText(Trim(t.substr(0, colon)), component->Name()) &&
            SameText(Trim(t.substr(colon + 1)), oldClass + ";")) {
            replaceWord(line, oldClass, newClass);
            replaceWord(line, component->Name(), name);
        }
    }
    for (const auto& r : ScanRoutines())
        if (SameText(r.ClassName, oldClass))
            replaceWord(FLines[size_t(r.Head.Y)], oldClass + ".", newClass + ".");
    StringsChanged();
}
