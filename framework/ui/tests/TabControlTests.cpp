#include <gtest/gtest.h>

#include <new>

#include "UiTestSupport.h"
#include "framework/ui/ComCtrls.h"
#include "framework/ui/ImgList.h"

#include <commctrl.h>

namespace {

class TabControlTest : public UiTest {};

// The pictures of the tabs are another component's: when it goes, the tabs show none, and a list
// made later in its storage is not taken for it when the window is made again.
TEST_F(TabControlTest, TheTabsForgetTheirPicturesWhenTheListGoes) {
    TForm Form(nullptr);
    Form.SetBounds(40, 40, 300, 200);
    auto* Tabs = new TPageControl(&Form);
    Tabs->SetParent(&Form);
    Tabs->SetBounds(0, 0, 280, 160);
    alignas(TImageList) unsigned char Place[sizeof(TImageList)];
    auto* Gone = new (Place) TImageList(nullptr);
    Tabs->SetImages(Gone);
    Form.Show();
    ASSERT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(Tabs->Handle(), TCM_GETIMAGELIST, 0, 0)),
              Gone->Handle());
    Gone->~TImageList();
    EXPECT_EQ(Tabs->Images(), nullptr);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(Tabs->Handle(), TCM_GETIMAGELIST, 0, 0)), nullptr);

    auto* Later = new (Place) TImageList(nullptr);
    Tabs->RecreateWnd();
    Tabs->HandleNeeded();
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(Tabs->Handle(), TCM_GETIMAGELIST, 0, 0)), nullptr);
    EXPECT_EQ(Tabs->Images(), nullptr);
    Form.Hide();
    Later->~TImageList();
}

} // namespace
