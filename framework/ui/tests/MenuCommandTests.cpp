#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyInput.h"
#include "UiTestSupport.h"
#include "framework/ui/Menus.h"

namespace {

class MenuCommandTest : public UiTest {};

void CALLBACK EndMenuTimer(HWND, UINT, UINT_PTR, DWORD) {
    EndMenu();
}

// The platform hands the chosen item back in 16 bits. An item made after tens of thousands of
// others have come and gone (menus rebuilt at every opening: recent files, suggestions, inserters)
// must still run itself when chosen, not the living item whose number it shares in those bits.
TEST_F(MenuCommandTest, AnItemMadeAfterManyOthersWentRunsItselfWhenChosen) {
    TForm Form(nullptr);
    auto* Menu = new TMainMenu(&Form);
    auto* File = new TMenuItem(&Form);
    File->SetCaption("&File");
    auto* Save = new TMenuItem(&Form);
    Save->SetCaption("&Save");
    std::vector<std::string> Ran;
    Save->OnClick = [&](TObject*) { Ran.push_back("Save"); };
    File->Add(Save);
    Menu->Items()->Add(File);
    Form.SetMenu(Menu);

    // Items come and go until one would share the saved item's number in the platform's 16 bits;
    // none may. The one that does (or a fresh one) goes into the menu.
    TMenuItem* Later = nullptr;
    for (int I = 0; I < 0x20000 && !Later; ++I) {
        auto* Item = new TMenuItem(nullptr);
        if (LOWORD(Item->Command()) == LOWORD(Save->Command()))
            Later = Item;
        else
            delete Item;
    }
    EXPECT_EQ(Later, nullptr) << "command " << Later->Command() << " reads as " << Save->Command();
    if (Later)
        Form.InsertComponent(Later);
    else
        Later = new TMenuItem(&Form);
    Later->SetCaption("&Later");
    Later->OnClick = [&](TObject*) { Ran.push_back("Later"); };
    File->Add(Later);
    EXPECT_LE(Later->Command(), 0xFFFFu);

    Form.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form.Handle()) != 0; }));
    SetForegroundWindow(Form.Handle());
    // Alt+F opens the File menu, L chooses its item: the platform posts the command.
    ASSERT_TRUE(SendChord({VK_MENU, 'F'}));
    ASSERT_TRUE(SendKeys({{'L'}}));
    UINT_PTR Guard = SetTimer(nullptr, 0, 5000, &EndMenuTimer);
    PumpUntil([&] { return !Ran.empty(); }, 5000);
    KillTimer(nullptr, Guard);
    EXPECT_EQ(Ran, (std::vector<std::string>{"Later"}));
    Form.Hide();
}

} // namespace
