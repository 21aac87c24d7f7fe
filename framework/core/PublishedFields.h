#pragma once
// Builders for published-property tables over plain data members, for classes whose published
// values need no setter's effects (the builders of Properties.h take getter and setter functions).

#include <cstdint>
#include <string>
#include <type_traits>

#include "framework/core/Object.h"
#include "framework/core/Properties.h"

namespace PropField {

template <class C> TPropInfo Str(const char* name, std::string C::*field) {
    TPropInfo p;
    p.Name = name;
    p.Kind = tkString;
    p.GetStr = [field](TObject* o) { return static_cast<C*>(o)->*field; };
    p.SetStr = [field](TObject* o, const std::string& v) { static_cast<C*>(o)->*field = v; };
    return p;
}

template <class C, class M>
TPropInfo Ord(const char* name, TTypeKind kind, M C::*field, const TEnumInfo* info = nullptr) {
    TPropInfo p;
    p.Name = name;
    p.Kind = kind;
    p.EnumType = info;
    p.GetOrd = [field](TObject* o) { return Prop::ToOrd(static_cast<C*>(o)->*field); };
    p.SetOrd = [field](TObject* o, int64_t v) {
        if constexpr (std::is_enum_v<M>)
            static_cast<C*>(o)->*field = static_cast<M>(static_cast<std::underlying_type_t<M>>(v));
        else
            static_cast<C*>(o)->*field = static_cast<M>(v);
    };
    return p;
}

template <class C> TPropInfo Bool(const char* name, bool C::*field) {
    return Ord(name, tkBool, field);
}
template <class C, class M> TPropInfo Int(const char* name, M C::*field) {
    return Ord(name, tkInteger, field);
}
template <class C, class M> TPropInfo Enum(const char* name, const TEnumInfo* info, M C::*field) {
    return Ord(name, tkEnumeration, field, info);
}

template <class C> TPropInfo Float(const char* name, double C::*field) {
    TPropInfo p;
    p.Name = name;
    p.Kind = tkFloat;
    p.GetFloat = [field](TObject* o) { return static_cast<C*>(o)->*field; };
    p.SetFloat = [field](TObject* o, double v) { static_cast<C*>(o)->*field = v; };
    return p;
}

// The value is a bit mask: bit n for element n of the enumerated type.
template <class C, class M> TPropInfo SetOf(const char* name, const TEnumInfo* info, M C::*field) {
    return Ord(name, tkSet, field, info);
}

// An object the instance owns, reached through a member function answering a reference: streamed
// as the object's own properties (and the values it defines), never replaced.
template <class C, class V> TPropInfo Owned(const char* name, V& (C::*get)()) {
    TPropInfo p;
    p.Name = name;
    p.Kind = tkClass;
    p.PropClass = &V::StaticClass;
    p.GetObj = [get](TObject* o) -> TObject* { return &(static_cast<C*>(o)->*get)(); };
    return p;
}

} // namespace PropField
