// The family's ActiveX control base as the design kit sees it, and the event interface of an
// automation object found through its class information.
#include "controls/foundation/OleControl.h"

#include <gtest/gtest.h>

#include <map>
#include <ocidl.h>

#include "UiTestSupport.h"
#include "controls/foundation/DesignKit.h"
#include "controls/foundation/FormServices.h"
#include "controls/foundation/PropertyServices.h"
#include "framework/core/ScopeGuard.h"

namespace {

class TCalendarHost : public TCustomHSOleControl {
public:
    using TCustomHSOleControl::TCustomHSOleControl;
    std::string GetOleName() const override { return "Calendar Control"; }
    IDispatch* GetOleObject() const override { return nullptr; }
    void SetEvent(int32_t Index, const std::string& Name) override { Events[Index] = Name; }
    std::string GetEvent(int32_t Index) const override {
        auto It = Events.find(Index);
        return It == Events.end() ? std::string() : It->second;
    }
    std::map<int32_t, std::string> Events;
};

class OleControl : public UiTest {};

TEST_F(OleControl, KitCaptionsAnActiveXControlByTheClassItHosts) {
    InitDesignKit();
    TScopeGuard Done([] { DoneDesignKit(); });
    TForm Form(nullptr);
    auto* Host = new TCalendarHost(&Form);
    Host->SetName("Calendar1");
    EXPECT_EQ(BuildCompName(Host, ""), "Calendar1: Calendar Control");
    EXPECT_EQ(BuildCompName(&Form, "Main"), "Main: TForm");
    Host->SetEvent(2, "Calendar1Click");
    EXPECT_EQ(Host->GetEvent(2), "Calendar1Click");
    EXPECT_EQ(Host->GetEvent(3), "");
}

// An object that tells the class information of a type library's class, as a control does.
class TClassInfoObject : public IProvideClassInfo {
public:
    explicit TClassInfoObject(ITypeInfo* Info) : FInfo(Info) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Riid, void** Out) override {
        if (IsEqualIID(Riid, IID_IUnknown) || IsEqualIID(Riid, IID_IProvideClassInfo)) {
            *Out = static_cast<IProvideClassInfo*>(this);
            return S_OK;
        }
        *Out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** Out) override {
        if (!FInfo)
            return E_FAIL;
        FInfo->AddRef();
        *Out = FInfo;
        return S_OK;
    }

private:
    ITypeInfo* FInfo;
};

std::string TypeName(ITypeInfo* Info) {
    BSTR Name = nullptr;
    if (!Info || FAILED(Info->GetDocumentation(MEMBERID_NIL, &Name, nullptr, nullptr, nullptr)))
        return std::string();
    const std::wstring W(Name, SysStringLen(Name));
    SysFreeString(Name);
    return std::string(W.begin(), W.end());
}

// The type library a platform component ships: its document class names its events as the default
// source interface.
TEST_F(OleControl, EventInterfaceIsTheDefaultSourceOfTheClass) {
    ITypeLib* Lib = nullptr;
    ASSERT_EQ(LoadTypeLib(L"msxml3.dll", &Lib), S_OK);
    TScopeGuard ReleaseLib([&] { Lib->Release(); });
    ITypeInfo* DocClass = nullptr;
    ITypeInfo* Interface = nullptr;
    for (UINT I = 0; I < Lib->GetTypeInfoCount(); ++I) {
        ITypeInfo* Info = nullptr;
        if (FAILED(Lib->GetTypeInfo(I, &Info)))
            continue;
        const std::string Name = TypeName(Info);
        if (Name == "DOMDocument60" && !DocClass)
            DocClass = Info;
        else if (Name == "IXMLDOMDocument" && !Interface)
            Interface = Info;
        else
            Info->Release();
    }
    ASSERT_NE(DocClass, nullptr);
    ASSERT_NE(Interface, nullptr);
    TScopeGuard ReleaseInfos([&] {
        DocClass->Release();
        Interface->Release();
    });

    TClassInfoObject Document(DocClass);
    ITypeInfo* Events = GetEventDispatchTypeInfo(&Document);
    ASSERT_NE(Events, nullptr);
    EXPECT_EQ(TypeName(Events), "XMLDOMDocumentEvents");
    Events->Release();

    // Not a class, no class information, nothing: none.
    TClassInfoObject NotAClass(Interface);
    EXPECT_EQ(GetEventDispatchTypeInfo(&NotAClass), nullptr);
    TClassInfoObject Silent(nullptr);
    EXPECT_EQ(GetEventDispatchTypeInfo(&Silent), nullptr);
    EXPECT_EQ(GetEventDispatchTypeInfo(nullptr), nullptr);
}

TEST_F(OleControl, EventTypesAgreeByKindFlagsAndTypeNames) {
    const TMethodTypeData Notify = NotifyEventType();
    TMethodTypeData Renamed = Notify;
    Renamed.Params[0].Name = "Obj";
    Renamed.Params[0].TypeName = "tobject";
    TMethodTypeData VarParam = Notify;
    VarParam.Params[0].Flags = pfVar;
    TMethodTypeData Function = Notify;
    Function.MethodKind = 1;
    TMethodTypeData OtherType = Notify;
    OtherType.Params[0].TypeName = "TComponent";
    TMethodTypeData Longer = Notify;
    Longer.Params.push_back({pfVar, "Handled", "Boolean"});
    struct Case {
        const char* What;
        const TMethodTypeData* A;
        const TMethodTypeData* B;
        bool Equal;
    } Cases[] = {
        {"itself", &Notify, &Notify, true},
        {"other parameter names, type name in other case", &Notify, &Renamed, true},
        {"a var parameter", &Notify, &VarParam, false},
        {"a function", &Notify, &Function, false},
        {"another type", &Notify, &OtherType, false},
        {"one parameter more", &Notify, &Longer, false},
        {"one missing", &Notify, nullptr, false},
        {"both missing", nullptr, nullptr, false},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(EqualMethodTypeData(C.A, C.B), C.Equal) << C.What;
}

TEST_F(OleControl, ActionsRegisterOnlyWhereTheEnvironmentOffersIt) {
    EXPECT_FALSE(SafeRegisterActions("Edit", {TCustomHSOleControl::StaticClass()}, nullptr));
    static std::string Seen;
    RegisterActionsProc = [](const std::string& Category, const std::vector<TClass>& Classes, TComponent*) {
        Seen = Category + ":" + std::to_string(Classes.size());
    };
    EXPECT_TRUE(SafeRegisterActions("Edit", {TCustomHSOleControl::StaticClass()}, nullptr));
    RegisterActionsProc = nullptr;
    EXPECT_EQ(Seen, "Edit:1");
}

} // namespace
