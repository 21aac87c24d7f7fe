// The fields selection dialog, answered through the modal seam.
#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "controls/foundation/DialogPropEdits.h"
#include "controls/tree/FieldsSelectDialog.h"
#include "controls/tree/HSPopup.h"
#include "framework/core/tests/PublishedChecks.h"
#include "framework/ui/PngWriter.h"

namespace {

std::string Entries(TListBox& L) {
    std::string S;
    for (int I = 0; I < L.Items().Count(); ++I)
        S += (I ? "," : "") + L.Items()[I];
    return S;
}

class FieldsDialog : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        for (const char* N : {"c", "a", "b"})
            Available.Add(N);
    }
    TStringList Available;
};

TEST_F(FieldsDialog, NoAvailableFieldsWarnsAndKeepsTheChoice) {
    TStringList None;
    std::string Chosen = "a;b";
    EXPECT_FALSE(HSShowFieldsDialog("Fields", Chosen, None));
    EXPECT_EQ(Chosen, "a;b");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "No fields are available.");
}

TEST_F(FieldsDialog, ChosenNamesAreTrimmedCheckedAndReturnedInOrder) {
    std::string Seen;
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<THSFieldsSelection&>(F);
        Seen = Entries(*D.DstList) + "|" + Entries(*D.SrcList) + "|" + D.Caption();
        F.SetModalResult(mrOk);
    });
    std::string Chosen = "b; a ;x";
    EXPECT_TRUE(HSShowFieldsDialog("Columns", Chosen, Available));
    EXPECT_EQ(Seen, "b,a|c|Columns");
    EXPECT_EQ(Chosen, "b;a");

    SetModalHook([](TCustomForm& F) { F.SetModalResult(mrCancel); });
    EXPECT_FALSE(HSShowFieldsDialog("Columns", Chosen, Available));
    EXPECT_EQ(Chosen, "b;a");
}

TEST_F(FieldsDialog, ButtonsMoveEntriesBetweenAndWithinTheLists) {
    THSFieldsSelection F(nullptr);
    F.HandleNeeded();
    for (const char* N : {"d", "c", "a", "b"})
        F.SrcList->Items().Add(N);
    F.SetChosenFields("");
    EXPECT_EQ(Entries(*F.SrcList), "a,b,c,d") << "the source list is sorted";
    EXPECT_FALSE(F.ExcludeBtn->Enabled());
    F.SrcList->SetSelected(1, true);
    F.SrcList->SetSelected(3, true);
    F.IncludeBtnClick();
    EXPECT_EQ(Entries(*F.DstList), "b,d");
    EXPECT_EQ(Entries(*F.SrcList), "a,c");
    EXPECT_TRUE(F.SrcList->Selected(1)) << "the entry at the first removed index is selected";
    F.IncAllBtnClick();
    EXPECT_EQ(Entries(*F.DstList), "b,d,a,c");
    EXPECT_FALSE(F.IncludeBtn->Enabled());
    for (int I = 0; I < 4; ++I)
        F.DstList->SetSelected(I, I == 2);
    F.MoveUpBtnClick();
    F.MoveUpBtnClick();
    EXPECT_EQ(Entries(*F.DstList), "a,b,d,c");
    EXPECT_TRUE(F.DstList->Selected(0));
    EXPECT_FALSE(F.MoveUpBtn->Enabled());
    F.MoveDownBtnClick();
    EXPECT_EQ(Entries(*F.DstList), "b,a,d,c");
    EXPECT_EQ(F.GetChosenFields(), "b;a;d;c");
    F.ExAllBtnClick();
    EXPECT_EQ(F.GetChosenFields(), "");
    EXPECT_EQ(Entries(*F.SrcList), "a,b,c,d");
}

// The dialog's buttons and lists, and the popup's cancel button, run the routines their forms
// publish under those names; a name neither publishes is refused; bound by name, include works.
TEST_F(FieldsDialog, TheFormsBindTheirPartsByName) {
    THSFieldsSelection F(nullptr);
    THSPopupWindow Popup(nullptr);
    struct TCase {
        TCustomForm& Owner;
        const TNotifyEvent& Event;
        const char* Handler;
    } Cases[] = {
        {F, F.IncludeBtn->OnClick, "IncludeBtnClick"},
        {F, F.IncAllBtn->OnClick, "IncAllBtnClick"},
        {F, F.ExcludeBtn->OnClick, "ExcludeBtnClick"},
        {F, F.ExAllBtn->OnClick, "ExAllBtnClick"},
        {F, F.MoveUpBtn->OnClick, "MoveUpBtnClick"},
        {F, F.MoveDownBtn->OnClick, "MoveDownBtnClick"},
        {F, F.SrcList->OnDblClick, "IncludeBtnClick"},
        {F, F.DstList->OnDblClick, "ExcludeBtnClick"},
        {Popup, Popup.CancelButton()->OnClick, "CancelBtnClick"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Owner.ClassName() + "." + C.Handler);
        ExpectBoundByName(C.Owner, C.Event, C.Handler);
    }
    ExpectUnpublishedNameRefused(F);
    ExpectUnpublishedNameRefused(Popup);
    EXPECT_TRUE(Popup.MethodAddress("OKBtnClick"));

    F.HandleNeeded();
    for (const char* N : {"b", "a"})
        F.SrcList->Items().Add(N);
    F.SetChosenFields("");
    F.SrcList->SetSelected(1, true);
    F.MethodAddress("IncludeBtnClick")(F.IncludeBtn);
    EXPECT_EQ(Entries(*F.DstList), "b");
    EXPECT_EQ(Entries(*F.SrcList), "a");
}

// A real click on the rebound include button moves the selected field over, and one on the
// exclude-all button brings every field back.
TEST_F(FieldsDialog, RealClicksOnTheReboundButtonsMoveTheFields) {
    THSFieldsSelection F(nullptr);
    for (const char* N : {"Title", "Size", "Date", "Name"})
        F.SrcList->Items().Add(N);
    F.SetChosenFields("Name");
    F.Show();
    SetForegroundWindow(F.Handle());
    PumpUntil([] { return false; }, 60);
    ASSERT_EQ(Entries(*F.SrcList), "Date,Size,Title");
    F.SrcList->SetSelected(1, true);
    ASSERT_TRUE(ClickOn(F.IncludeBtn));
    PumpUntil([&] { return F.DstList->Items().Count() == 2; }, 2000);
    EXPECT_EQ(F.GetChosenFields(), "Name;Size");
    EXPECT_EQ(Entries(*F.SrcList), "Date,Title");

    F.Update();
    TBitmap Shot;
    CaptureClient(F, Shot);
    SavePng(Shot, TestOutputFolder("tree") + "\\fields-dialog-rebound-include.png");

    ASSERT_TRUE(ClickOn(F.ExAllBtn));
    PumpUntil([&] { return F.DstList->Items().Count() == 0; }, 2000);
    EXPECT_EQ(F.GetChosenFields(), "");
    EXPECT_EQ(Entries(*F.SrcList), "Date,Name,Size,Title");
}

// The family's multi-field property editor opens this dialog once it is installed: captioned with
// the component's class, the property's text chosen, the editor's fields offered.
TEST_F(FieldsDialog, MultiFieldsPropertyEditsThroughThisDialog) {
    class TColumnsProperty : public THSMultiFieldsProperty {
    public:
        using THSMultiFieldsProperty::THSMultiFieldsProperty;

    protected:
        void GetFieldsList(TStrings& Fields) override {
            for (const char* N : {"Name", "Size", "Date"})
                Fields.Add(N);
        }
    };
    InstallFieldsDialog();
    std::string Value = "Size", Seen;
    TColumnsProperty Prop(Value, "THSTreeView");
    SetModalHook([&](TCustomForm& F) {
        auto& D = static_cast<THSFieldsSelection&>(F);
        Seen = D.Caption() + "|" + Entries(*D.DstList) + "|" + Entries(*D.SrcList);
        D.IncAllBtnClick();
        F.SetModalResult(mrOk);
    });
    Prop.Edit();
    EXPECT_EQ(Seen, "THSTreeView|Size|Date,Name");
    EXPECT_EQ(Value, "Size;Date;Name");
    SetModalHook([](TCustomForm& F) { F.SetModalResult(mrCancel); });
    Prop.Edit();
    EXPECT_EQ(Value, "Size;Date;Name");
    ShowFieldsDialogProc = nullptr;
    EXPECT_THROW(Prop.Edit(), Exception);
    EXPECT_EQ(Value, "Size;Date;Name");
}

} // namespace
