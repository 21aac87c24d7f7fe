#pragma once
// Designers of Object Pascal units.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/textmodel/CodeDesigners.h"

// An Object Pascal unit: its template and its "uses" clause.
class TUnitCodeDesigner : public TStringsCodeDesigner {
    ZEL_DECLARE_CLASS(TUnitCodeDesigner)
public:
    using TStringsCodeDesigner::TStringsCodeDesigner;
    TClass GetSyntaxParserClass() const override;
    void GetMethodTemplate(const std::string&, const TMethodTypeData&, std::vector<std::string>&) override {}
    void GetUsedUnits(std::vector<std::string>& list) override;
    void UseUnits(const std::vector<std::string>& list) override;
    bool AutoFillUses() const override { return true; }
    // The unit's heading and its entry in the "uses" clause.
    bool RenameModule(const std::string& oldName, const std::string& newName) override;

protected:
    bool IsMethodStart(const std::string&, const std::string&) const override { return false; }
    bool IsBlockBegin() override { return false; }
    int32_t IsBlockEnd() override { return 0; }
    std::string FileTemplate(const std::string& name) const override;
};

// Event handlers of a form unit: methods of the class named after the designer's owner.
class TDelphiCodeDesigner : public TUnitCodeDesigner {
    ZEL_DECLARE_CLASS(TDelphiCodeDesigner)
public:
    using TUnitCodeDesigner::TUnitCodeDesigner;
    // "procedure TOwner.Name(Sender: TObject);"; qualified only when asked and the owner has a name.
    std::string CreateEventName(const std::string& name, const TMethodTypeData& typeData,
                                bool qualified) const;
    // The parameter groups with every name as '#', without blanks.
    static std::string DeclarationForm(const TMethodTypeData& typeData);
    bool IsEqualDeclaration(const TCodeRoutine& routine, const TMethodTypeData& typeData) const override;
    std::string OwnerClassName() const;
    // With a named owner, only its class's routines: another class's routine of the same name
    // (a helper's Click) must not be renamed, deleted or shown in its place.
    bool IsOwnRoutine(const TCodeRoutine& routine) const override;

    void GetMethodTemplate(const std::string& name, const TMethodTypeData& typeData,
                           std::vector<std::string>& list) override;
    bool CreateMethod(const std::string& name, const TMethodTypeData& typeData) override;
    bool RenameMethod(const std::string& oldName, const std::string& newName) override;
    int32_t GetMethodStart(const TCodeRoutine& routine) const override { return routine.Head.Y + 2; }
    // A field line "    Name: TClass;" of the owner's class, kept with the component.
    void InsertComponent(TComponent* component, const std::string& name) override;
    void DeleteComponent(TComponent* component) override;
    // Called before the component takes the new name. Renaming the owner renames its class, its
    // variable and every routine head.
    void RenameComponent(TComponent* component, const std::string& name) override;
    // Names the unit that declares a class; empty when it is not known.
    using TUnitOfClass = std::function<std::string(TClass)>;
    // Replaces the text with the form unit of the owner and the named components it owns. Our
    // classes carry no unit of their own, so `unitOfClass` supplies them; false, with the text
    // unchanged, without an owner or when a component's unit is not known.
    bool GenerateCodeForComp(const std::string& unitName, const TUnitOfClass& unitOfClass);
    // The units of classes for the form unit that FillWithTemplate writes for an owner.
    TUnitOfClass OnGetUnitOfClass;
    // With an owner and OnGetUnitOfClass: the form unit of GenerateCodeForComp, the text left as
    // it was when that refuses. Otherwise the plain unit.
    void FillWithTemplate(const std::string& name, bool force) override;
    // Also reads the parameter list, with every name as '#', into ParamForm.
    bool ScanMethodName(TCodeRoutine& r) override;
    bool GetMethodEnd(TCodePoint& point) override;

protected:
    bool ScanStart() override;
    bool IsMethodStart(const std::string& word, const std::string& previous) const override;

private:
    std::string ParamGroups(const TMethodTypeData& typeData, bool names) const;
    // Skips a nested routine's head and body; false at the end of the text.
    bool SkipNestedRoutine();
    // From the token after a body's "begin" (or "asm"): true when it closed, `empty` when nothing was in it.
    bool ReadBlock(bool& empty);
    int32_t FindClassDeclaration() const;
    int32_t FindFieldLine(const std::string& name) const;
};
