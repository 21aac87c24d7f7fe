#pragma once
// Designers of script languages: VBScript and Basic, JavaScript and Perl, Python.

#include <string>
#include <vector>

#include "controls/textmodel/CodeDesigners.h"

class TScriptCodeDesigner : public TStringsCodeDesigner {
    ZEL_DECLARE_CLASS(TScriptCodeDesigner)
public:
    using TStringsCodeDesigner::TStringsCodeDesigner;
    virtual bool AlwaysUseBrackets() const { return false; }
    virtual std::string GetFuncName(const std::string& name, const TMethodTypeData& typeData);
    virtual std::string ParamText(const TMethodParam& p) { return p.Name; }
};

class TVbsCodeDesigner : public TScriptCodeDesigner {
    ZEL_DECLARE_CLASS(TVbsCodeDesigner)
public:
    using TScriptCodeDesigner::TScriptCodeDesigner;
    TClass GetSyntaxParserClass() const override;
    std::string GetComment() const override { return "'"; }
    void GetMethodTemplate(const std::string& name, const TMethodTypeData& typeData,
                           std::vector<std::string>& list) override;
    int32_t GetMethodStart(const TCodeRoutine& routine) const override { return routine.Head.Y + 1; }
    std::string TypeToString(const std::string& typeName) override;

protected:
    bool IsMethodStart(const std::string& word, const std::string& previous) const override;
    bool BeginsAtHead() const override { return true; }
    bool IsBlockBegin() override { return false; }
    int32_t IsBlockEnd() override;
};

class TBasicCodeDesigner : public TVbsCodeDesigner {
    ZEL_DECLARE_CLASS(TBasicCodeDesigner)
public:
    using TVbsCodeDesigner::TVbsCodeDesigner;
    std::string ParamText(const TMethodParam& p) override;
};

class TJsCodeDesigner : public TScriptCodeDesigner {
    ZEL_DECLARE_CLASS(TJsCodeDesigner)
public:
    using TScriptCodeDesigner::TScriptCodeDesigner;
    TClass GetSyntaxParserClass() const override;
    bool AlwaysUseBrackets() const override { return true; }
    std::string GetComment() const override { return "//"; }
    bool IdentsEqual(const std::string& a, const std::string& b) const override { return a == b; }
    void GetMethodTemplate(const std::string& name, const TMethodTypeData& typeData,
                           std::vector<std::string>& list) override;
    int32_t GetMethodStart(const TCodeRoutine& routine) const override { return routine.Head.Y + 2; }

protected:
    virtual std::string Keyword() const { return "function"; }
    bool IsMethodStart(const std::string& word, const std::string& previous) const override;
    bool IsBlockBegin() override;
    int32_t IsBlockEnd() override;
};

class TPerlCodeDesigner : public TJsCodeDesigner {
    ZEL_DECLARE_CLASS(TPerlCodeDesigner)
public:
    using TJsCodeDesigner::TJsCodeDesigner;
    TClass GetSyntaxParserClass() const override;
    bool AlwaysUseBrackets() const override { return false; }
    std::string GetComment() const override { return "#"; }
    std::string GetFuncName(const std::string& name, const TMethodTypeData& typeData) override;

protected:
    std::string Keyword() const override { return "sub"; }
};

class TPythonCodeDesigner : public TScriptCodeDesigner {
    ZEL_DECLARE_CLASS(TPythonCodeDesigner)
public:
    using TScriptCodeDesigner::TScriptCodeDesigner;
    TClass GetSyntaxParserClass() const override;
    std::string GetComment() const override { return "#"; }
    void GetMethodTemplate(const std::string& name, const TMethodTypeData& typeData,
                           std::vector<std::string>& list) override;
    int32_t GetMethodStart(const TCodeRoutine& routine) const override { return routine.Head.Y + 1; }

protected:
    bool IsMethodStart(const std::string& word, const std::string& previous) const override;
    bool IsBlockBegin() override;
    int32_t IsBlockEnd() override;
};
