// Designers of script languages: VBScript and Basic, JavaScript and Perl, Python.
#include "controls/textmodel/ScriptCodeDesigners.h"

#include "framework/core/SysUtils.h"

ZEL_DEFINE_CLASS(TScriptCodeDesigner, TStringsCodeDesigner, {})
ZEL_DEFINE_CLASS(TVbsCodeDesigner, TScriptCodeDesigner, {})
ZEL_DEFINE_CLASS(TBasicCodeDesigner, TVbsCodeDesigner, {})
ZEL_DEFINE_CLASS(TJsCodeDesigner, TScriptCodeDesigner, {})
ZEL_DEFINE_CLASS(TPerlCodeDesigner, TJsCodeDesigner, {})
ZEL_DEFINE_CLASS(TPythonCodeDesigner, TScriptCodeDesigner, {})

namespace {
std::string JoinParams(TScriptCodeDesigner& d, const TMethodTypeData& t, const char* sep) {
    std::string s;
    for (size_t i = 0; i < t.Params.size(); ++i) {
        if (i)
            s += sep;
        s += d.ParamText(t.Params[i]);
    }
    return s;
}
} // namespace

std::string TScriptCodeDesigner::GetFuncName(const std::string& name, const TMethodTypeData& typeData) {
    if (typeData.Params.empty())
        return AlwaysUseBrackets() ? name + "()" : name;
    return name + "(" + JoinParams(*this, typeData, ", ") + ")";
}

TClass TVbsCodeDesigner::GetSyntaxParserClass() const {
    return TVBScriptParser::StaticClass();
}

bool TVbsCodeDesigner::IsMethodStart(const std::string& word, const std::string& previous) const {
    if (!SameText(word, "sub") && !SameText(word, "function"))
        return false;
    return !SameText(previous, "end") && !SameText(previous, "exit") && !SameText(previous, "declare");
}

int32_t TVbsCodeDesigner::IsBlockEnd() {
    TStringsParser& p = Parser();
    if (p.TokenKind() == tokComment || !SameText(p.TokenString(), "end"))
        return 0;
    std::string next;
    p.PeekValidTokenStr(next);
    if (!SameText(next, "sub") && !SameText(next, "function"))
        return 0;
    p.NextValidToken();
    return 2;
}

void TVbsCodeDesigner::GetMethodTemplate(const std::string& name, const TMethodTypeData& typeData,
                                         std::vector<std::string>& list) {
    const char* kind = typeData.HasResult() ? "Function" : "Sub";
    list.push_back(std::string(kind) + " " + GetFuncName(name, typeData));
    list.push_back(std::string());
    list.push_back(std::string("End ") + kind);
}

std::string TVbsCodeDesigner::TypeToString(const std::string& typeName) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {"TObject", "Object"},     {"Shortint", "Byte"},  {"Smallint", "Integer"}, {"Longint", "Longint"},
        {"Byte", "Byte"},          {"Word", "Integer"},   {"Cardinal", "Long"},    {"Integer", "Long"},
        {"Boolean", "Boolean"},    {"String", "String"},  {"Char", "Integer"},     {"AnsiChar", "String"},
        {"WideChar", "String"},    {"PChar", "String"},   {"Single", "Single"},    {"Double", "Double"},
        {"TDate", "Date"},         {"TDateTime", "Date"}, {"TTime", "Time"},       {"Currency", "Currency"},
        {"TShiftState", "Integer"}};
    for (const auto& t : kTypes)
        if (SameText(typeName, t.first))
            return t.second;
    return GetClass(typeName) ? "Object" : "Variant";
}

std::string TBasicCodeDesigner::ParamText(const TMethodParam& p) {
    const bool byRef = (p.Flags & (pfVar | pfOut)) != 0;
    return std::string(byRef ? "" : "ByVal ") + p.Name + " As " + TypeToString(p.TypeName);
}

TClass TJsCodeDesigner::GetSyntaxParserClass() const {
    return TJavaScriptParser::StaticClass();
}

bool TJsCodeDesigner::IsMethodStart(const std::string& word, const std::string&) const {
    return word == Keyword();
}

bool TJsCodeDesigner::IsBlockBegin() {
    return Parser().IsTokenChar('{');
}

int32_t TJsCodeDesigner::IsBlockEnd() {
    return Parser().IsTokenChar('}') ? 1 : 0;
}

void TJsCodeDesigner::GetMethodTemplate(const std::string& name, const TMethodTypeData& typeData,
                                        std::vector<std::string>& list) {
    list.push_back(Keyword() + " " + GetFuncName(name, typeData));
    list.push_back("{");
    list.push_back(std::string());
    list.push_back("}");
}

TClass TPerlCodeDesigner::GetSyntaxParserClass() const {
    return TPerlParser::StaticClass();
}

std::string TPerlCodeDesigner::GetFuncName(const std::string& name, const TMethodTypeData& typeData) {
    if (typeData.Params.empty())
        return name;
    return name + " # " + JoinParams(*this, typeData, ", ");
}

TClass TPythonCodeDesigner::GetSyntaxParserClass() const {
    return TPythonParser::StaticClass();
}

bool TPythonCodeDesigner::IsMethodStart(const std::string& word, const std::string&) const {
    return SameText(word, "def");
}

bool TPythonCodeDesigner::IsBlockBegin() {
    return Parser().IsTokenChar(':');
}

int32_t TPythonCodeDesigner::IsBlockEnd() {
    TStringsParser& p = Parser();
    return p.TokenKind() == tokComment && SameText(Trim(p.TokenString()), "#def") ? 2 : 0;
}

void TPythonCodeDesigner::GetMethodTemplate(const std::string& name, const TMethodTypeData& typeData,
                                            std::vector<std::string>& list) {
    list.push_back("def " + GetFuncName(name, typeData) + ":");
    list.push_back(std::string());
    list.push_back("#def");
}
