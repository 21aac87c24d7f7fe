#include <gtest/gtest.h>

#include "ShellTestFolder.h"
#include "ShellTestItems.h"
#include "framework/ui/Dialogs.h"
#include "shellcontrols/ShellDragDrop.h"
#include "shellcontrols/ShellMenus.h"
#include "framework/core/SysUtils.h"
#include "shellcontrols/ShellUtils.h"

namespace {

// Records boxes instead of showing them.
class TBoxRecorder {
public:
    TBoxRecorder() {
        FSaved = SetMessageRequestFunc([this](const TMessageBoxRequest& R) {
            Texts.push_back(R.Text);
            return IDOK;
        });
    }
    ~TBoxRecorder() { SetMessageRequestFunc(FSaved); }
    std::vector<std::string> Texts;

private:
    TMessageRequestFunc FSaved;
};

} // namespace

TEST(ShellMenus, ShortcutTexts) {
    struct {
        TShortCut ShortCut;
        const char* Text;
    } Cases[] = {
        {113, "F2"},
        {46 | scCtrl | scShift, "Shift+Ctrl+Del"},
        {200, "#200"},
        {'C' | scCtrl, "Ctrl+C"},
        {8, "BkSp"},
        {33, "PgUp"},
        {40, "Down"},
        {135, "F24"},
        {13 | scAlt, "Alt+Enter"},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(NVShortCutToText(C.ShortCut), C.Text);
        EXPECT_EQ(NVTextToShortCut(C.Text), C.ShortCut) << C.Text;
    }
    EXPECT_EQ(NVShortCutToText(98), "2"); // the number pad's 2 reads back as the main row's
    EXPECT_EQ(NVTextToShortCut("2"), '2');
    EXPECT_EQ(NVTextToShortCut("ctrl+c"), 'C' | scCtrl);
    EXPECT_EQ(NVTextToShortCut("^C"), 'C' | scCtrl);
    EXPECT_EQ(NVTextToShortCut("alt+SHIFT+f5"), 116 | scAlt | scShift);
    EXPECT_EQ(NVTextToShortCut("Ctrl+Nothing"), 0);
}

TEST(ShellMenus, DefaultKeys) {
    struct {
        WORD Key;
        TShiftState Shift;
        TNVShellKey Expected;
    } Cases[] = {
        {VK_DELETE, 0, TNVShellKey::Delete},
        {VK_DELETE, ssShift, TNVShellKey::Delete},
        {'A', ssCtrl, TNVShellKey::SelectAll},
        {'C', ssCtrl, TNVShellKey::Copy},
        {'X', ssCtrl, TNVShellKey::Cut},
        {'V', ssCtrl, TNVShellKey::Paste},
        {VK_F5, 0, TNVShellKey::Refresh},
        {VK_F2, 0, TNVShellKey::Edit},
        {VK_DOWN, 0, TNVShellKey::None},
        {'C', 0, TNVShellKey::None},
        {VK_F2, ssCtrl | ssLeft, TNVShellKey::None},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(NVMatchShellKey(C.Key, C.Shift), C.Expected) << C.Key << " " << int(C.Shift);
}

TEST(ShellMenus, ContextMenuKeys) {
    struct {
        WORD Key;
        TShiftState Shift;
        bool Opens;
    } Cases[] = {
        {VK_APPS, 0, true},      {VK_F10, ssShift, true},     {VK_APPS, ssShift, false},
        {VK_F10, ssCtrl, false}, {VK_F10, 0, false},          {VK_F10, ssShift | ssAlt, false},
        {VK_APPS, ssLeft, true}, {VK_RETURN, ssShift, false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(NVIsContextMenuKey(C.Key, C.Shift), C.Opens) << C.Key << " " << int(C.Shift);
}

TEST(ShellMenus, NewFoldersGetUniqueNames) {
    TShellTestFolder Dir({"New Folder\\", "New Folder (2)\\"});
    std::string Name;
    ASSERT_TRUE(NVShCreateNewFolder(Dir.Root(), Name));
    EXPECT_EQ(Name, "New Folder (3)");
    EXPECT_TRUE(DirectoryExists(Dir.Path("New Folder (3)")));

    // Under a folder that is not there both passes fail, each with its box, and a last box says so.
    TBoxRecorder Boxes;
    std::string None = "unchanged";
    EXPECT_FALSE(NVShCreateNewFolder(Dir.Path("missing\\deeper"), None));
    EXPECT_EQ(None, "unchanged");
    ASSERT_EQ(Boxes.Texts.size(), 3u);
    for (const auto& [Box, Named] :
         {std::pair{0, "New Folder"}, std::pair{1, "fldr"}, std::pair{2, "New Folder"}}) {
        const std::string Head = std::string("Unable to create the folder '") + Named + "'\n\n";
        EXPECT_EQ(Boxes.Texts[size_t(Box)].rfind(Head, 0), 0u) << Boxes.Texts[size_t(Box)];
        EXPECT_GT(Boxes.Texts[size_t(Box)].size(), Head.size());
    }
    EXPECT_NE(Boxes.Texts[2], Boxes.Texts[0]) << "the last box gives the name-taken reason";
}

// When the platform refuses the first name for a reason other than its being taken (here: the path
// is too long for it), the pass ends and the second one makes the short name.
TEST(ShellMenus, ANewFolderFallsBackToTheShortName) {
    TShellTestFolder Dir;
    // A folder under which "New Folder" no longer fits a path while "fldr" does.
    std::string Deep;
    for (size_t Length = 120; Length < 250 && Deep.empty(); ++Length) {
        const std::string Sub = Dir.Path(std::string(Length, 'x'));
        if (!CreateDirectoryA(Sub.c_str(), nullptr))
            break;
        const std::string Long = Sub + "\\New Folder", Short = Sub + "\\fldr";
        if (CreateDirectoryA(Long.c_str(), nullptr)) {
            RemoveDirectoryA(Long.c_str());
        } else if (GetLastError() != ERROR_ALREADY_EXISTS && CreateDirectoryA(Short.c_str(), nullptr)) {
            RemoveDirectoryA(Short.c_str());
            Deep = Sub;
            break;
        }
        RemoveDirectoryA(Sub.c_str());
    }
    if (Deep.empty())
        GTEST_SKIP() << "no path length here refuses the long name and takes the short one";
    TBoxRecorder Boxes;
    std::string Name;
    ASSERT_TRUE(NVShCreateNewFolder(Deep, Name));
    EXPECT_EQ(Name, "fldr");
    EXPECT_TRUE(DirectoryExists(Deep + "\\fldr"));
    ASSERT_EQ(Boxes.Texts.size(), 1u);
    EXPECT_EQ(Boxes.Texts[0].rfind("Unable to create the folder 'New Folder'\n\n", 0), 0u) << Boxes.Texts[0];
    RemoveDirectoryA((Deep + "\\fldr").c_str());
}

TEST(ShellMenus, VerbsAreFoundByTheirCanonicalNames) {
    TShellTestFolder Dir({"a.html", "b.html"});
    TShellTestItems Set(Dir.Root(), {"a.html", "b.html"});
    HMENU Menu = nullptr;
    TComPtr<IContextMenu> Context;
    ASSERT_EQ(
        GetShellContextMenu(nullptr, Set.Parent.Get(), Set.Items, Menu, Context, CMF_EXPLORE | CMF_CANRENAME),
        S_OK);
    ASSERT_NE(Menu, nullptr);
    EXPECT_GT(GetMenuItemCount(Menu), 0);
    int Copy = NVFindVerbOffset(Context.Get(), "COPY");
    ASSERT_GE(Copy, 0);
    EXPECT_FALSE(NVIsRenameCommand(Context.Get(), NVFirstShellCommand + static_cast<UINT>(Copy)));
    int Rename = NVFindVerbOffset(Context.Get(), "rename");
    if (Rename >= 0) {
        EXPECT_TRUE(NVIsRenameCommand(Context.Get(), NVFirstShellCommand + static_cast<UINT>(Rename)));
    }
    EXPECT_EQ(NVFindVerbOffset(Context.Get(), "no-such-verb"), -1);
    DestroyMenu(Menu);

    // This platform's shell reports no canonical rename verb and leaves the clipboard without a
    // file list after "copy", so only the result of the copy is checked.
    EXPECT_EQ(NVDoVerbOnItems(nullptr, Set.Parent.Get(), Set.Items, "copy"), S_OK);

    // A verb no item reports runs nothing in its place.
    EXPECT_TRUE(FAILED(NVDoVerbOnItems(nullptr, Set.Parent.Get(), Set.Items, "no-such-verb")));
    EXPECT_TRUE(FileExists(Dir.Path("a.html")));
    EXPECT_TRUE(FileExists(Dir.Path("b.html")));
}

namespace {
// A context menu that records what it is asked: how often it was filled, and the verbs run.
class TRecordingContextMenu : public IContextMenu {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Out) override {
        if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IContextMenu)) {
            *Out = static_cast<IContextMenu*>(this);
            return S_OK;
        }
        *Out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU, UINT, UINT, UINT, UINT) override {
        ++Fills;
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
    }
    HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO* Info) override {
        Invoked.push_back(IS_INTRESOURCE(Info->lpVerb) ? std::to_string(LOWORD(Info->lpVerb))
                                                       : std::string(Info->lpVerb));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR, UINT, UINT*, LPSTR, UINT) override { return E_FAIL; }
    int Fills = 0;
    std::vector<std::string> Invoked;
};
} // namespace

// A verb given by its offset is run at that offset, without the menu being filled to look it up.
TEST(ShellMenus, AVerbGivenByItsOffsetRunsAtThatOffset) {
    TRecordingContextMenu Menu;
    EXPECT_EQ(InvokeVerb(nullptr, &Menu, 18u), S_OK);
    EXPECT_EQ(Menu.Fills, 0);
    EXPECT_EQ(Menu.Invoked, (std::vector<std::string>{"18"}));
}

TEST(ShellMenus, SendToCaptionsDropTheExtension) {
    EXPECT_EQ(NVSendToCaption("Mail Recipient.MAPIMail"), "Mail Recipient");
    EXPECT_EQ(NVSendToCaption("Notes.lnk"), "Notes");
    EXPECT_EQ(NVSendToCaption("Plain"), "Plain");
    for (const TNVSendToEntry& E : NVSendToList())
        EXPECT_FALSE(E.FileName.empty());
}
