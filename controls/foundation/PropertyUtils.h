#pragma once
// Small helpers of the family: raising errors, freeing and copying lists, counted string
// lists, run-time property access, substring search from a position, and writing and reading
// persistent objects through the framework's component streams.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "controls/foundation/FoundationErrors.h"
#include "controls/foundation/HSVariant.h"
#include "framework/core/Component.h"
#include "framework/core/List.h"
#include "framework/core/Properties.h"
#include "framework/core/SysUtils.h"

class TStrings;
class TStream;
class TPersistent;

[[noreturn]] void Error(const std::string& Msg);
template <class... A> [[noreturn]] void ErrorFmt(const char* Fmt, A... Args) {
    Error(Format(Fmt, Args...));
}

template <class T> void FreeObject(T*& Obj) {
    T* P = Obj;
    Obj = nullptr;
    delete P;
}

// Memory blocks of GetMem0 go back through FreePointer, which also clears the variable so that a
// second call does nothing; nil is accepted.
template <class T> void FreePointer(T*& P) {
    void* Block = const_cast<void*>(static_cast<const void*>(P));
    P = nullptr;
    std::free(Block);
}
// Size bytes filled with zero (none for Size 0: P becomes nil); EOutOfMemory when they cannot be
// had, with P unchanged.
template <class T> void GetMem0(T*& P, size_t Size) {
    if (Size == 0) {
        P = nullptr;
        return;
    }
    void* Block = std::calloc(1, Size);
    if (!Block)
        throw EOutOfMemory("Out of memory: " + std::to_string(Size) + " bytes could not be allocated.");
    P = static_cast<T*>(Block);
}

// Removes entry 0 and frees it as an object until the list is empty; nil is accepted.
void ClearList(TList* List);
void FreeList(TList*& List);
// Frees a list whose items are records allocated with new T (not objects), then the list, and
// clears the variable; nil is accepted.
template <class T> void DisposeList(TList*& List) {
    if (!List)
        return;
    for (int32_t I = List->Count() - 1; I >= 0; --I)
        delete static_cast<T*>(List->Get(I));
    List->Clear();
    FreeObject(List);
}
// Dest gets Source's count and all its pointers.
void CopyList(const TList* Source, TList* Dest);
int32_t ListIndexOf(const TList* List, const void* P);

void RemoveFromStrings(TStrings* Strings, const std::string& S);
// A use count per string, kept in the entry's object slot.
void AddToCountedStrings(TStrings* Strings, const std::string& S);
void RemoveFromCountedStrings(TStrings* Strings, const std::string& S);
int32_t CountedStringsCount(const TStrings* Strings, int Index);

inline int32_t Min(int32_t A, int32_t B) {
    return A < B ? A : B;
}
inline int32_t Max(int32_t A, int32_t B) {
    return A > B ? A : B;
}
inline void SwapInt(int32_t& A, int32_t& B) {
    const int32_t T = A;
    A = B;
    B = T;
}
// Afterwards A <= B.
inline void SwapMaxInt(int32_t& A, int32_t& B) {
    if (B < A)
        SwapInt(A, B);
}

// True exactly when S equals "True" ignoring case.
bool StrToBool(const std::string& S);
std::string BoolToStr(bool B);
std::string ChangeCharTo(char Old, char New, const std::string& S);
// Splits S at Delim (and at line breaks) and appends the parts; a final empty part is dropped.
void ParseString(const std::string& S, char Delim, TStrings* Strings);
// As ParseString, then trims the appended entries and deletes those left empty.
void ParseAndCompactString(const std::string& S, char Delim, TStrings* Strings);
inline int32_t GetDWordSize(int32_t N) {
    return (N + 3) / 4;
}
// Every resource string of the family passes through here before use.
inline const std::string& ResStr(const std::string& S) {
    return S;
}

// The object's class; nil for nil.
inline TClass GetVMT(const TObject* Obj) {
    return Obj ? Obj->ClassType() : nullptr;
}
// Both references name the same routine of the same object (two empty ones are equal too).
inline bool isMethodsEqual(const TMethod& A, const TMethod& B) {
    return A == B;
}
inline bool AreObjNotEqualNotNil(const TObject* A, const TObject* B) {
    return A && B && A != B;
}
// True when the class of Obj or an ancestor has that name (ignoring case); false for nil.
bool InheritsFromClassName(const TObject* Obj, const std::string& Name);

// Copies every published property of Source that Dest has too, except those named in Exclude.
void AssignAllPropsExclude(TObject* Source, TObject* Dest, const TStrings* Exclude);
void AssignAllProps(TObject* Source, TObject* Dest);
void AssignProp(TObject* Source, TObject* Dest, const std::string& Name);
void AssignPropInfo(TObject* Source, TObject* Dest, const TPropInfo* SourceInfo, const TPropInfo* DestInfo);
// Ordinals as integers (booleans as booleans), floats as reals, strings as strings; no info: empty.
THSVariant GetPropValueByPropInfo(TObject* Obj, const TPropInfo* Info);
// A string given to an ordinal is converted to an integer (EConvertError when it is none).
void SetPropValueByPropInfo(TObject* Obj, const TPropInfo* Info, const THSVariant& Value);
// Bytes the property's value takes: an ordinal in the smallest of 1, 2 or 4 bytes that holds every
// value of its type (a 64-bit integer 8, an object reference a pointer's size), a real 8, a string
// its current length; 0 for an event, an unknown kind or no info.
int32_t GetPropValueSize(TObject* Obj, const TPropInfo* Info);
// The object held in the published property Name; nil when Obj is nil or has none.
TObject* GetClassProperty(TObject* Obj, const std::string& Name);

using TPropProc = std::function<void(TObject* Obj, const TPropInfo* Info, void* Data)>;
inline constexpr uint32_t tkAny = 0xFFFFFFFFu;
inline constexpr uint32_t KindBit(TTypeKind K) {
    return 1u << K;
}
// Published properties of the kinds in Kinds (a set of KindBit), in order of their names;
// with OnlyStored, properties whose stored rule answers false are left out.
void IterateProps(TObject* Obj, uint32_t Kinds, const TPropProc& Proc, void* Data, bool OnlyStored);
void ForEachProp(TObject* Obj, const TPropProc& Proc, void* Data, bool OnlyStored);

// Positions count from 1; 0 means not found.
int32_t PosEx(const std::string& SubStr, const std::string& S, int32_t Start);
int32_t BackPosEx(const std::string& SubStr, const std::string& S, int32_t Start);

// Lets an object that is not a component (a collection among them) pass through the streaming
// of components: its published properties are written as those of the holder's P.
class TPersHolder : public TComponent {
    ZEL_DECLARE_CLASS(TPersHolder)
public:
    explicit TPersHolder(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    TPersistent* P() const { return FP; }
    void SetP(TPersistent* Value) { FP = Value; }

private:
    TPersistent* FP = nullptr;
};

// Persistent objects through the framework's streaming of published properties; components
// directly, any other object inside a TPersHolder. The plain functions write the binary form
// ("TPF0"), the Text ones the text form; every reader takes either form.
void WriteObjToStream(TStream& Stream, TPersistent* Obj);
void ReadObjFromStream(TStream& Stream, TPersistent* Obj);
void WriteObjToTextStream(TStream& Stream, TPersistent* Obj);
void ReadObjFromTextStream(TStream& Stream, TPersistent* Obj);
// Each answers what the write kept beside the file (SaveStringToFile), empty when nothing.
std::string WriteObjToFile(TPersistent* Obj, const std::string& FileName);
std::string WriteObjToTextFile(TPersistent* Obj, const std::string& FileName);
void ReadObjFromFile(TPersistent* Obj, const std::string& FileName);
void ReadObjFromTextFile(TPersistent* Obj, const std::string& FileName);

// Copies the published properties named in Names (comma-separated) from Source to Dest; a name
// that either side does not publish is skipped. Nothing happens for one object or a nil one.
void AssignPropsEx(TObject* Source, TObject* Dest, const std::string& Names);
// Registers the class by name unless a class of that name is registered already; nil does nothing.
void SafeRegisterClass(TClass Class);
// Opens the editor of one property of an object; the design kit installs CallPropertyEditor at
// start-up. Unset, CallPropertyEdit does nothing.
using TCallPropEditProc = void (*)(TObject* Instance, const std::string& PropertyName);
extern TCallPropEditProc CallPropEditProc;
void CallPropertyEdit(TObject* Instance, const std::string& PropertyName);
// Tells the designer of the form that holds Instance that the form was modified; the design kit
// installs DesignerModified at start-up. Unset, NotifyDesignerModified does nothing.
using TDesignerModifiedProc = void (*)(TObject* Instance);
extern TDesignerModifiedProc DesignerModifiedProc;
void NotifyDesignerModified(TObject* Instance);
