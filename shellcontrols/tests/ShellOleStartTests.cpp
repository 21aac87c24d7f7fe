// The shell unit started with OLE left for later, as the editor starts it: a program of its own,
// since OLE, once initialised for a thread, stays so until its last end.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "framework/core/Win.h"
#include "shellcontrols/ShellList.h"
#include "shellcontrols/ShellTree.h"
#include "shellcontrols/ShellUtils.h"

namespace {

// A drop target that takes nothing: enough to ask whether the platform registers one.
class TNoDrop : public IDropTarget {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Out) override {
        if (Iid == IID_IUnknown || Iid == IID_IDropTarget) {
            *Out = this;
            return S_OK;
        }
        *Out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* Effect) override {
        *Effect = DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* Effect) override {
        *Effect = DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD* Effect) override {
        *Effect = DROPEFFECT_NONE;
        return S_OK;
    }
};

// Whether the calling thread has COM: a first initialisation answers S_OK, a repeated one S_FALSE
// (each is undone at once).
bool ThreadHasCom() {
    const HRESULT R = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(R))
        CoUninitialize();
    return R == S_FALSE;
}

class ShellOleStart : public UiTest {};

TEST_F(ShellOleStart, ShellViewsMadeBeforeOleStillTakeDrops) {
    NVShellUtilsStart(TNVOleStart::nvosWhenNeeded);
    TNoDrop Target;
    auto* Form = new TForm(Application);
    Form->SetBounds(40, 40, 640, 400);
    Form->Show();
    // The start left OLE alone.
    EXPECT_FALSE(ThreadHasCom());

    auto* Tree = new TNVShellTree(Form);
    Tree->SetOptions(Tree->Options() & ~nvstoDynamicRefresh);
    Tree->SetParent(Form);
    Tree->SetAlign(TAlign::alLeft);
    auto* List = new TNVShellList(Form);
    List->SetOptions(List->Options() & ~nvsloDynamicRefresh);
    List->SetParent(Form);
    List->SetAlign(TAlign::alClient);
    Application->ProcessMessages();
    ASSERT_TRUE(Tree->HandleAllocated() && List->HandleAllocated());
    // Each view brought OLE with its window and took drops from the start.
    ASSERT_NE(Tree->DropTarget(), nullptr);
    ASSERT_NE(List->DropTarget(), nullptr);
    EXPECT_EQ(RegisterDragDrop(Tree->Handle(), &Target), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(RegisterDragDrop(List->Handle(), &Target), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_TRUE(ThreadHasCom());
    EXPECT_TRUE(NVOleNeeded());
    // And OLE serves other windows of the thread now.
    EXPECT_EQ(RegisterDragDrop(Form->Handle(), &Target), S_OK);
    EXPECT_EQ(RevokeDragDrop(Form->Handle()), S_OK);
    delete Form;
    NVShellUtilsEnd();
}

TEST_F(ShellOleStart, OleAskedForBeforeAnyViewIsThereAtOnce) {
    NVShellUtilsStart(TNVOleStart::nvosWhenNeeded);
    EXPECT_FALSE(ThreadHasCom());
    EXPECT_TRUE(NVOleNeeded());
    EXPECT_TRUE(ThreadHasCom());
    TNoDrop Target;
    auto* Form = new TForm(Application);
    Form->Show();
    EXPECT_EQ(RegisterDragDrop(Form->Handle(), &Target), S_OK);
    EXPECT_EQ(RevokeDragDrop(Form->Handle()), S_OK);
    delete Form;
    NVShellUtilsEnd();
    // The unit's end ends what it began.
    EXPECT_FALSE(ThreadHasCom());
}

} // namespace
