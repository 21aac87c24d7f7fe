#pragma once
// The design-time registry of property and component editors: which editor edits which property,
// by the property's type, component class and name; which component editor serves a class; and
// the editors of a selection of objects, as an object inspector asks for them. Registrations are
// grouped, so that a group's registrations go together.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "controls/foundation/ComponentPopup.h"
#include "controls/foundation/PropertyEditors.h"
#include "controls/foundation/PropertyUtils.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Object.h"

class IFormDesigner;
class TComponent;

// One object's property that an editor edits.
struct TPropTarget {
    TPersistent* Instance = nullptr;
    const TPropInfo* Info = nullptr;
};

class TPropertyEditor;
using TGetPropEditProc = std::function<void(std::unique_ptr<TPropertyEditor> Editor)>;

// The editor of one property of a selection of objects (the same property of each): its value as
// text, the values it offers, its dialog and its sub-properties. Values are read from the first
// object and written to all; a change is told to the designer (Modified).
class TPropertyEditor {
public:
    TPropertyEditor(IFormDesigner* Designer, std::vector<TPropTarget> Targets);
    virtual ~TPropertyEditor();
    TPropertyEditor(const TPropertyEditor&) = delete;
    TPropertyEditor& operator=(const TPropertyEditor&) = delete;

    // The editor class it was made as ("TColorProperty").
    const std::string& EditorName() const { return FEditorName; }
    void SetEditorName(std::string Name) { FEditorName = std::move(Name); }
    // The property's name.
    virtual std::string GetName() const;
    IFormDesigner* Designer() const { return FDesigner; }
    int32_t PropCount() const { return static_cast<int32_t>(FTargets.size()); }
    TPersistent* GetComponent(int32_t Index = 0) const {
        return FTargets[static_cast<size_t>(Index)].Instance;
    }
    const TPropInfo* GetPropInfo(int32_t Index = 0) const {
        return FTargets[static_cast<size_t>(Index)].Info;
    }

    // paMultiSelect in the base.
    virtual uint32_t GetAttributes() const;
    // "(unknown)" in the base.
    virtual std::string GetValue() const;
    // The base takes no text: EPropertyError ("Property is read-only").
    virtual void SetValue(const std::string& Value);
    virtual std::vector<std::string> GetValues() const { return {}; }
    // The button of the property: with a value list the next value is taken (the first after the
    // last, or when the value is none of them); otherwise nothing.
    virtual void Edit();
    // Sub-property editors; none in the base.
    virtual void GetProperties(const TGetPropEditProc&) {}

    // Keeps an object the editor depends on (a designer made for it) alive as long as the editor.
    void KeepAlive(std::unique_ptr<TObject> Object) { FKept.push_back(std::move(Object)); }

protected:
    int64_t GetOrdValue() const;
    void SetOrdValue(int64_t Value);
    double GetFloatValue() const;
    void SetFloatValue(double Value);
    std::string GetStrValue() const;
    void SetStrValue(const std::string& Value);
    TObject* GetObjectValue(int32_t Index = 0) const;
    void SetObjectValue(TObject* Value);
    // Any kind in the text form of simple values (GetPropValueText).
    std::string GetTextValue() const;
    void SetTextValue(const std::string& Value);
    // Tells the designer that the objects changed.
    void Modified();
    // A read-only property raises EPropertyError before anything is written.
    void CheckWritable() const;

private:
    IFormDesigner* FDesigner;
    std::vector<TPropTarget> FTargets;
    std::string FEditorName;
    std::vector<std::unique_ptr<TObject>> FKept;
};

using TPropEditorFactory = std::function<std::unique_ptr<TPropertyEditor>(
    IFormDesigner* Designer, const std::vector<TPropTarget>& Targets)>;

template <class E> TPropEditorFactory EditorOf() {
    static_assert(std::is_base_of_v<TPropertyEditor, E>);
    return [](IFormDesigner* Designer,
              const std::vector<TPropTarget>& Targets) -> std::unique_ptr<TPropertyEditor> {
        return std::make_unique<E>(Designer, Targets);
    };
}

// The type an editor is registered for: every type of a kind, a named type of it ("TColor", as
// PropTypeName names a property's type), or for objects a class and its descendants.
struct TPropType {
    TTypeKind Kind = tkUnknown;
    std::string Name;
    TClass Class = nullptr;
    TPropType(TTypeKind AKind) : Kind(AKind) {}
    static TPropType Named(TTypeKind AKind, std::string AName);
    static TPropType OfClass(TClass AClass);
};

// An editor for the properties of Type that ComponentClass (nil: every class) and its descendants
// publish, named PropName (empty: any name). It belongs to the current editor group.
void RegisterPropertyEditor(const TPropType& Type, TClass ComponentClass, const std::string& PropName,
                            const std::string& EditorName, TPropEditorFactory Factory);
// The editor for the property of the targets (the first target decides): the best registration
// (a named property before any, a component class before none, the more derived class, the exact
// type before a kind or an ancestor class, the later on a tie), else the editor of the property's
// kind. Nil for a kind that has none.
std::unique_ptr<TPropertyEditor> MakePropertyEditor(IFormDesigner* Designer,
                                                    const std::vector<TPropTarget>& Targets);
// Calls Proc with an editor for each published property of the selection whose kind is in Kinds
// (a set of KindBit; tkAny for all), in declaration order. With more than one object only the
// properties every object publishes with the same type, whose editors allow several objects.
void GetComponentProperties(const std::vector<TPersistent*>& Selection, uint32_t Kinds,
                            IFormDesigner* Designer, const TGetPropEditProc& Proc);
int32_t PropertyEditorCount();

using TComponentEditorFactory =
    std::function<std::unique_ptr<TComponentEditor>(TComponent* Component, IFormDesigner* Designer)>;
template <class E> TComponentEditorFactory ComponentEditorOf() {
    return [](TComponent* Component, IFormDesigner* Designer) -> std::unique_ptr<TComponentEditor> {
        return std::make_unique<E>(Component, Designer);
    };
}
// The editor of ComponentClass and its descendants; in the current editor group.
void RegisterComponentEditor(TClass ComponentClass, TComponentEditorFactory Factory);
// The editor registered for the nearest class of the component (the later on a tie), else the
// default editor, which offers no verbs. Nil for nil.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, IFormDesigner* Designer);

// Frees the registrations of that group.
void FreeEditorGroup(int Group);

// The editor of an editor class whose value is the property's text: E is made over that text
// (E(std::string&)) when it can be, else used through its static members; every change is stored
// back into the properties.
template <class E> class TTextEditorLink : public TPropertyEditor {
public:
    TTextEditorLink(IFormDesigner* Designer, const std::vector<TPropTarget>& Targets)
        : TPropertyEditor(Designer, Targets), FText(GetTextValue()) {
        if constexpr (std::is_constructible_v<E, std::string&>)
            FEditor.emplace(FText);
    }
    uint32_t GetAttributes() const override { return E::GetAttributes(); }
    std::vector<std::string> GetValues() const override {
        if constexpr (std::is_constructible_v<E, std::string&> && requires(const E& e) { e.GetValues(); })
            return FEditor->GetValues();
        else if constexpr (requires { E::GetValues(); })
            return E::GetValues();
        else
            return {};
    }
    std::string GetValue() const override {
        if constexpr (requires { E::GetValue(); })
            return E::GetValue();
        else
            return FText;
    }
    // A read-only value raises EPropertyError and stays.
    void SetValue(const std::string& Value) override {
        if (GetAttributes() & paReadOnly)
            throw EPropertyError(SReadOnlyProperty);
        if constexpr (requires(E & e) { e.SetValue(Value); })
            FEditor->SetValue(Value);
        else
            FText = Value;
        SetTextValue(FText);
    }
    void Edit() override {
        if constexpr (requires { E::Edit(); }) {
            E::Edit();
        } else if constexpr (requires(E & e) { e.Edit(); }) {
            const std::string Before = FText;
            FEditor->Edit();
            if (FText != Before)
                SetTextValue(FText);
        }
    }

private:
    std::string FText;
    std::optional<E> FEditor;
};

template <class E> TPropEditorFactory TextPropEditor() {
    return [](IFormDesigner* Designer,
              const std::vector<TPropTarget>& Targets) -> std::unique_ptr<TPropertyEditor> {
        return std::make_unique<TTextEditorLink<E>>(Designer, Targets);
    };
}
