#pragma once
// Code designers keep event-handler routines in a source text in step with the components
// being designed: they find, create, rename and delete routines, remove empty ones, keep the
// list of used units and fill a new text with a language's template. Here: the designer over a
// list of lines that every language shares, and the designers of texts without routines (HTML
// pages, SQL); the script languages' and the Object Pascal units' stand beside it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/textmodel/LanguageParsers.h"
#include "framework/core/Component.h"

// Event types (TMethodTypeData) are the framework's.

struct TCodePoint {
    int32_t X = 0; // character, from 1
    int32_t Y = 0; // line, from 0
};

// Where a routine lies in the text.
struct TCodeRoutine {
    std::string Name;
    TCodePoint Head;      // the routine's first token
    TCodePoint NamePos;   // its name
    int32_t EndLine = -1; // line of its closing token; -1 when the routine never ends
    int32_t EndAfter = 0; // column just past its closing token on that line (0-based)
    bool Empty = false;
    std::string ClassName; // the class before the dot of a qualified name
    std::string ParamForm; // the parameter list with every name as '#', without blanks
};

class TCodeDesigner : public TComponent {
    ZEL_DECLARE_CLASS(TCodeDesigner)
public:
    using TComponent::TComponent;
    virtual void SetStrings(const std::vector<std::string>& lines) = 0;
    virtual const std::vector<std::string>& GetStrings() const = 0;
    virtual void ShowSource(const TCodePoint&) {}
    // The tokenizer class the designer reads its text with.
    virtual TClass GetSyntaxParserClass() const = 0;
    virtual bool CreateMethod(const std::string& name, const TMethodTypeData& typeData) = 0;
    virtual bool ShowMethod(const std::string& name) = 0;
    virtual bool RenameMethod(const std::string& oldName, const std::string& newName) = 0;
    virtual bool DeleteMethod(const std::string& name) = 0;
    virtual void DeleteEmptyMethods() = 0;
    virtual void GetMethods(const TMethodTypeData* typeData, std::vector<std::string>& list) = 0;
    virtual bool MethodExists(const std::string& name) = 0;
    virtual void InsertComponent(TComponent*, const std::string&) {}
    virtual void DeleteComponent(TComponent*) {}
    virtual void RenameComponent(TComponent*, const std::string&) {}
    virtual bool ValidIdentifier(const std::string& name) = 0;
    virtual int32_t GetMethodState(const std::string& name) = 0;
    virtual void GetUsedUnits(std::vector<std::string>& list) = 0;
    virtual void UseUnits(const std::vector<std::string>& list) = 0;
    // Whether the designer keeps a clause of used units that its host fills with the units of
    // the components it inserts.
    virtual bool AutoFillUses() const { return false; }
    // Renames the module wherever the text names it; false when it names it nowhere.
    virtual bool RenameModule(const std::string& oldName, const std::string& newName) = 0;
    virtual void FillWithTemplate(const std::string& name, bool force) = 0;
    virtual std::string TypeToString(const std::string& typeName) { return typeName; }
    // Characters that end a word of the language.
    virtual TCharSet GetDelimiters() const;
};

class TStringsCodeDesigner : public TCodeDesigner {
    ZEL_DECLARE_CLASS(TStringsCodeDesigner)
public:
    explicit TStringsCodeDesigner(TComponent* owner = nullptr);
    ~TStringsCodeDesigner() override;

    // Also written to the linked property, as every other change of the text.
    void SetStrings(const std::vector<std::string>& lines) override;
    const std::vector<std::string>& GetStrings() const override { return FLines; }
    bool CreateMethod(const std::string& name, const TMethodTypeData& typeData) override;
    bool ShowMethod(const std::string& name) override;
    bool RenameMethod(const std::string& oldName, const std::string& newName) override;
    bool DeleteMethod(const std::string& name) override;
    void DeleteEmptyMethods() override;
    void GetMethods(const TMethodTypeData* typeData, std::vector<std::string>& list) override;
    bool MethodExists(const std::string& name) override;
    bool ValidIdentifier(const std::string& name) override;
    // 1 the routine does not exist, 0 it is empty, 2 it has a body.
    int32_t GetMethodState(const std::string& name) override;
    void GetUsedUnits(std::vector<std::string>& list) override;
    void UseUnits(const std::vector<std::string>& list) override;
    bool RenameModule(const std::string& oldName, const std::string& newName) override;
    void FillWithTemplate(const std::string& name, bool force) override;

    // The text follows a string-list property of another component: set both, and the text is
    // read from it; every change of the text is written back.
    void SetLink(TComponent* link);
    TComponent* Link() const { return FLink; }
    void SetPropName(const std::string& name);
    const std::string& PropName() const { return FPropName; }
    // Reads the text again from the linked property; false when there is no such property.
    bool RefreshStrings();

    // With the parser on the first token of the named routine, `point` there.
    virtual bool FindMethodStart(const std::string& name, TCodePoint& point);
    // As FindMethodStart, then steps past the routine's name, where GetMethodEnd reads on.
    virtual bool FindMethod(const std::string& name, TCodePoint& point);
    // With the parser on a routine's first token: reads its name, leaving the parser on it; false
    // for an unnamed routine.
    virtual bool ScanMethodName(TCodeRoutine& r);
    // From the routine's name on: `point` becomes the routine's closing token (line -1 when the
    // routine never ends). True when the routine ends and nothing lies in its body.
    virtual bool GetMethodEnd(TCodePoint& point);
    // Deletes the first empty routine that can be deleted; false when there is none.
    virtual bool DoDeleteEmptyMethods();
    std::vector<TCodeRoutine> ScanRoutines();
    virtual bool IdentsEqual(const std::string& a, const std::string& b) const;
    virtual std::string GetComment() const { return std::string(); }
    virtual std::string GetUseUnitString() const { return GetComment() + "USEUNIT "; }
    virtual void GetMethodTemplate(const std::string& name, const TMethodTypeData& typeData,
                                   std::vector<std::string>& list) = 0;
    // Whether the routine's parameters are those of the event type. A language whose routine heads
    // carry no types takes any routine for any event.
    virtual bool IsEqualDeclaration(const TCodeRoutine&, const TMethodTypeData&) const { return true; }
    // Whether a routine found by its name is one of this designer's own handlers.
    virtual bool IsOwnRoutine(const TCodeRoutine&) const { return true; }
    // Line shown for a routine whose head is on `head`.
    virtual int32_t GetMethodStart(const TCodeRoutine& routine) const { return routine.Head.Y; }
    TStringsParser& Parser();

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // Writes the text back to the linked property.
    void StringsChanged();
    // Moves the parser to where routines with bodies may start; false when there is no such part.
    virtual bool ScanStart() { return true; }
    // `word` is an identifier-class token, `previous` the valid token before it.
    virtual bool IsMethodStart(const std::string& word, const std::string& previous) const = 0;
    // True when the body follows the head directly, without an opening token.
    virtual bool BeginsAtHead() const { return false; }
    virtual bool IsBlockBegin() = 0;
    // 0 no end, 1 end of a nested block, 2 end of the routine.
    virtual int32_t IsBlockEnd() = 0;
    virtual std::string FileTemplate(const std::string&) const { return std::string(); }
    // Whether a line holds more than blanks: such a text takes a template only when forced.
    bool HasText() const;

    std::vector<std::string> FLines;

private:
    bool BeginScan();
    // Moves the parser to the next token that starts a routine; false at the end of the text.
    bool NextMethodStart(std::string& previous);
    // Whole lines only: false when text outside the routine shares its lines.
    bool DeleteRoutine(const TCodeRoutine& r);
    std::unique_ptr<TStringsParser> FParser;
    TComponent* FLink = nullptr;
    std::string FPropName;
};

// Only the file template: an HTML page has no routines of its own.
class THTMLCodeDesigner : public TStringsCodeDesigner {
    ZEL_DECLARE_CLASS(THTMLCodeDesigner)
public:
    using TStringsCodeDesigner::TStringsCodeDesigner;
    TClass GetSyntaxParserClass() const override;
    void GetMethodTemplate(const std::string&, const TMethodTypeData&, std::vector<std::string>&) override {}

protected:
    bool IsMethodStart(const std::string&, const std::string&) const override { return false; }
    bool IsBlockBegin() override { return false; }
    int32_t IsBlockEnd() override { return 0; }
    std::string FileTemplate(const std::string& name) const override;
};

class TSqlCodeDesigner : public TStringsCodeDesigner {
    ZEL_DECLARE_CLASS(TSqlCodeDesigner)
public:
    using TStringsCodeDesigner::TStringsCodeDesigner;
    TClass GetSyntaxParserClass() const override;
    void GetMethodTemplate(const std::string&, const TMethodTypeData&, std::vector<std::string>&) override {}

protected:
    bool IsMethodStart(const std::string&, const std::string&) const override { return false; }
    bool IsBlockBegin() override { return false; }
    int32_t IsBlockEnd() override { return 0; }
};
