#pragma once
// Root of the object model: TObject with a run-time class (TClass), the class registry,
// TPersistent and event helpers.
//
// Every class that takes part in reflection declares ZEL_DECLARE_CLASS(Name) in its body and
// ZEL_DEFINE_CLASS(Name, Base, { published properties }) in one source file.

#include "framework/core/Win.h"

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/core/Properties.h"

class TObject;
class TComponent;
class TCollection;
class TFiler;
class TMetaClass;
using TClass = const TMetaClass*;

// A routine a class publishes by name: a handler of the notify type, called with the instance it
// belongs to and the event's sender. Forms publish the handlers their tables bind, so that a
// designer can find, name and bind them by name.
using TMethodCode = void (*)(TObject* Self, TObject* Sender);
// A handler of another event type (a key press, a mouse button, a resize to check) keeps its thunk
// as this, to be called only as the type TypedType names (TTypedMethodCode of its arguments).
using TAnyMethodCode = void (*)();
struct TMethodEntry {
    std::string Name;
    TMethodCode Code = nullptr;
    TAnyMethodCode TypedCode = nullptr;
    const std::type_info* TypedType = nullptr;
};
using TMethodTable = std::vector<TMethodEntry>;

// A routine bound to an object: what an event holds. Empty when Code is nil.
struct TMethod {
    TMethodCode Code = nullptr;
    TObject* Data = nullptr;
    explicit operator bool() const { return Code != nullptr; }
    bool operator==(const TMethod&) const = default;
    void operator()(TObject* Sender) const {
        if (Code)
            Code(Data, Sender);
    }
};

// Handler may be a member of C or of an ancestor of C.
template <class C, auto Handler> void PublishedMethodThunk(TObject* Self, TObject* Sender) {
    (static_cast<C*>(Self)->*Handler)(Sender);
}
// One entry of a method table: ZEL_METHOD(TMainForm, SaveClick).
#define ZEL_METHOD(Cls, Name)                                                                                \
    TMethodEntry {                                                                                           \
#Name, &PublishedMethodThunk < Cls, &Cls::Name>                                                      \
    }

// A published handler of an event whose arguments after the sender are A (TKeyPressEvent: char&),
// bound to an object; what an event of that type holds when it is bound by name.
template <class... A> using TTypedMethodCode = void (*)(TObject* Self, TObject* Sender, A... Args);
template <class... A> struct TTypedMethod {
    TTypedMethodCode<A...> Code = nullptr;
    TObject* Data = nullptr;
    explicit operator bool() const { return Code != nullptr; }
    bool operator==(const TTypedMethod&) const = default;
    void operator()(TObject* Sender, A... Args) const {
        if (Code)
            Code(Data, Sender, std::forward<A>(Args)...);
    }
};

template <class C, auto Handler> struct TTypedMethodThunk;
template <class C, class B, class... A, void (B::*Handler)(TObject*, A...)>
struct TTypedMethodThunk<C, Handler> {
    static void Call(TObject* Self, TObject* Sender, A... Args) {
        (static_cast<C*>(Self)->*Handler)(Sender, std::forward<A>(Args)...);
    }
    static TMethodEntry Entry(const char* Name) {
        TTypedMethodCode<A...> Code = &Call;
        return TMethodEntry{Name, nullptr, reinterpret_cast<TAnyMethodCode>(Code),
                            &typeid(TTypedMethodCode<A...>)};
    }
};
// One entry of a method table for a handler that is not of the notify type:
// ZEL_TYPED_METHOD(TMainForm, FormCanResize).
#define ZEL_TYPED_METHOD(Cls, Name) TTypedMethodThunk<Cls, &Cls::Name>::Entry(#Name)

// The run-time class: name, parent, a factory (the "virtual constructor") and the published
// properties this class adds to its parent's.
class TMetaClass {
public:
    using Factory = TObject* (*)(TComponent* owner);
    using ItemFactory = TObject* (*)(TCollection* collection);

    // unitFile: the source file that defines the class (its __FILE__); methods: the routines the
    // class itself publishes.
    TMetaClass(const char* name, TClass parent, Factory factory, std::vector<TPropInfo> props,
               ItemFactory itemFactory = nullptr, const char* unitFile = nullptr, TMethodTable methods = {});
    TMetaClass(const TMetaClass&) = delete;
    TMetaClass& operator=(const TMetaClass&) = delete;

    const std::string& ClassName() const { return *FNamePtr; }
    // The name the record keeps; SetClassNamePtr renames the class in place (the class registry
    // then finds it by the new name only). The text must outlive the renaming; nil puts the
    // class's own name back. Raises EFilerError when another registered class has the name.
    const std::string* ClassNamePtr() const { return FNamePtr; }
    void SetClassNamePtr(const std::string* name) const;

    // The routines this class publishes (not its ancestors'); nil when it publishes none.
    const TMethodTable* MethodTable() const { return FMethodTable; }
    // Replaces that table; the table must outlive the class's use of it; nil: none.
    void SetMethodTable(const TMethodTable* table) const { FMethodTable = table; }
    // By name (ignoring case), this class's table first, then its ancestors'; nil when none.
    TMethodCode MethodAddress(const std::string& name) const;
    // The published name of the routine, looked up the same way; empty when none.
    std::string MethodName(TMethodCode code) const;
    std::string TypedMethodName(TAnyMethodCode code) const;
    // The entry of a published routine of any type, looked up as MethodAddress; nil when none.
    const TMethodEntry* FindMethod(const std::string& name) const;
    // The unit that defines the class: its source file's name without folders and extension.
    std::string UnitName() const;
    TClass ClassParent() const { return FParent; }
    bool InheritsFrom(TClass other) const;
    // Creates an instance through the class's constructor taking an owner (components) or its
    // default constructor; nullptr for abstract classes.
    TObject* Create(TComponent* owner = nullptr) const;
    // For collection items: through the constructor taking the collection when the class has
    // one (the item is then in the collection from the start), else as Create.
    TObject* CreateItem(TCollection* collection) const;
    bool CanCreate() const { return FFactory != nullptr || FItemFactory != nullptr; }

    // Properties declared by this class only, in declaration order.
    const std::vector<TPropInfo>& OwnProperties() const { return FProps; }
    // Ancestors' properties first, each class in declaration order.
    std::vector<const TPropInfo*> Properties() const;
    // Case-insensitive; the most derived declaration wins.
    const TPropInfo* FindProperty(const std::string& name) const;

private:
    std::string FName;
    // Replaceable after construction, also in the constant record every class keeps.
    mutable const std::string* FNamePtr;
    TMethodTable FOwnMethods;
    mutable const TMethodTable* FMethodTable;
    TClass FParent;
    Factory FFactory;
    std::vector<TPropInfo> FProps;
    ItemFactory FItemFactory;
    const char* FUnitFile;
};

template <class T> TObject* ConstructInstance(TComponent* owner) {
    if constexpr (std::is_abstract_v<T>) {
        (void)owner;
        return nullptr;
    } else if constexpr (std::is_constructible_v<T, TComponent*>) {
        return new T(owner);
    } else if constexpr (std::is_default_constructible_v<T>) {
        (void)owner;
        return new T();
    } else {
        (void)owner;
        return nullptr;
    }
}

template <class T> TObject* ConstructItem(TCollection* collection) {
    if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TCollection*> &&
                  !std::is_constructible_v<T, TComponent*>) {
        return new T(collection);
    } else {
        (void)collection;
        return nullptr;
    }
}

#define ZEL_DECLARE_CLASS(Cls)                                                                               \
public:                                                                                                      \
    static TClass StaticClass();                                                                             \
    TClass ClassType() const override {                                                                      \
        return StaticClass();                                                                                \
    }

// Third argument: a braced list of TPropInfo (may be empty: {}).
#define ZEL_DEFINE_CLASS(Cls, Base, ...)                                                                     \
    TClass Cls::StaticClass() {                                                                              \
        static const TMetaClass meta(#Cls, Base::StaticClass(), &ConstructInstance<Cls>,                     \
                                     std::vector<TPropInfo> __VA_ARGS__, &ConstructItem<Cls>, __FILE__);     \
        return &meta;                                                                                        \
    }
// The same for a class that publishes routines: Methods names a function that answers its method
// table ({ZEL_METHOD(Cls, SaveClick), ...}).
#define ZEL_DEFINE_CLASS_WITH_METHODS(Cls, Base, Methods, ...)                                               \
    TClass Cls::StaticClass() {                                                                              \
        static const TMetaClass meta(#Cls, Base::StaticClass(), &ConstructInstance<Cls>,                     \
                                     std::vector<TPropInfo> __VA_ARGS__, &ConstructItem<Cls>, __FILE__,      \
                                     Methods());                                                             \
        return &meta;                                                                                        \
    }

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    // Announces the end through the freed-object hook when one is set.
    virtual ~TObject();

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    std::string ClassName() const;
    bool InheritsFrom(TClass cls) const;
    bool InheritsFromName(const std::string& className) const; // case-insensitive
    // A published routine of the object's class by name, bound to the object; empty when none.
    TMethod MethodAddress(const std::string& name);
    // The same for a routine the class must publish, as a form binding its handlers by name:
    // raises EComponentError when it publishes none of that name.
    TMethod PublishedMethod(const std::string& name);
    // The same for handlers of another event type (arguments A after the sender): empty, or
    // EComponentError from the Published form, when the class publishes no routine of that name
    // and type.
    template <class... A> TTypedMethod<A...> TypedMethodAddress(const std::string& name) {
        const TMethodEntry* entry = ClassType()->FindMethod(name);
        if (!entry || !entry->TypedType || *entry->TypedType != typeid(TTypedMethodCode<A...>))
            return {};
        return {reinterpret_cast<TTypedMethodCode<A...>>(entry->TypedCode), this};
    }
    template <class... A> TTypedMethod<A...> PublishedTypedMethod(const std::string& name) {
        TTypedMethod<A...> method = TypedMethodAddress<A...>(name);
        if (!method)
            RaiseNoPublishedMethod(name);
        return method;
    }

private:
    [[noreturn]] void RaiseNoPublishedMethod(const std::string& name) const;
};

// Called by every TObject's destructor while set, so a service can learn of any object's end.
// By then the object's derived parts are gone: it may be used only as an identity. Must not
// throw. Set by the service at start-up; nothing is called (and nothing costs) while unset.
using TObjectFreedHook = void (*)(TObject* Obj) noexcept;
// Returns the hook it replaces.
TObjectFreedHook SetObjectFreedHook(TObjectFreedHook Hook);

// Checked downcast in the style of "obj as TClass": raises EInvalidCast when obj is not a T.
template <class T> T* As(TObject* obj) {
    if (!obj)
        return nullptr;
    if (!obj->InheritsFrom(T::StaticClass()))
        throw EInvalidCast(SInvalidCast);
    return static_cast<T*>(obj);
}

// "obj is TClass"
template <class T> bool Is(const TObject* obj) {
    return obj && obj->InheritsFrom(T::StaticClass());
}

// Class registry used by the object text reader and by anyone who makes objects by class name.
void RegisterClass(TClass cls); // registering the same class twice is harmless
void UnRegisterClass(TClass cls);
TClass GetClass(const std::string& name);  // nullptr when unknown
TClass FindClass(const std::string& name); // raises EClassNotFound "Class %s not found"

// Events are std::function members named OnX; this calls one when it is set.
template <class F, class... A> void DoEvent(const F& event, A&&... args) {
    if (event)
        event(std::forward<A>(args)...);
}

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TPersistent : public TObject {
    ZEL_DECLARE_CLASS(TPersistent)
public:
    // Copies Source into this object; the base asks Source->AssignTo and finally raises
    // EConvertError "Cannot assign a %s to a %s".
    virtual void Assign(TPersistent* Source);
    virtual std::string GetNamePath() const;
    virtual TPersistent* GetOwner() const { return nullptr; }
    // Names to the filer each value the object stores besides its published properties (data
    // that no property shows); the filer writes those that have data and reads the one it meets.
    virtual void DefineProperties(TFiler&) {}

protected:
    virtual void AssignTo(TPersistent* Dest);
};

// Copies every published property that Source and Dest both have (looked up by name),
// in Source's declaration order. Object properties copy the reference unless the
// destination's setter does otherwise.
void AssignPublishedProperties(TObject* Source, TObject* Dest);
