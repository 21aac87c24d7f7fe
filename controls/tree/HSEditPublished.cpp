// What the published edit control adds to its class's table: the border, the text and the
// read-only state routed to the inner editor, and the events a form binds.
#include "controls/tree/EditButtons.h"

namespace {
const TEnumInfo kEditBorderStyleInfo{{"bsNone", "bsSingle"}};
} // namespace

ZEL_DEFINE_CLASS(THSEdit, TCustomHSEdit,
                 {Prop::Enum<TCustomHSEdit>("BorderStyle", &kEditBorderStyleInfo, &TCustomHSEdit::BorderStyle,
                                            &TCustomHSEdit::SetBorderStyle)
                      .WithDefault(static_cast<int64_t>(TBorderStyle::bsSingle)),
                  Prop::String<TCustomHSEdit>("Text", &TCustomHSEdit::EditText, &TCustomHSEdit::SetEditText),
                  Prop::Bool<TCustomHSEdit>("ReadOnly", &TCustomHSEdit::ReadOnly, &TCustomHSEdit::SetReadOnly)
                      .WithDefault(0),
                  Prop::Method("OnChange"), Prop::Method("OnDropDown")})

void TCustomHSEdit::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    if (HandleAllocated())
        RecreateWnd();
}
