#pragma once
// A memo as the editor shows a document: on a shown form, in a fixed-pitch font, with gutter, line
// numbers and colouring; the memo benchmarks open their pages in it.
#include "controls/memo/Memo.h"
#include "framework/ui/Forms.h"

inline THSMemo* ShowEditorMemo(TForm& Form, bool Wrap = false) {
    Form.SetBounds(0, 0, 900, 700);
    auto* Memo = new THSMemo(&Form);
    Memo->SetParent(&Form);
    Memo->SetAlign(TAlign::alClient);
    Memo->Font().SetName("Courier New");
    Memo->Font().SetSize(9);
    Memo->Font().SetPitch(TFontPitch::fpFixed);
    Memo->SetScrollBars(TScrollStyle::ssBoth);
    Memo->SetGutterWidth(22);
    Memo->SetOptions(Memo->Options() | moDrawGutter | moLineNumbers | moColorSyntax | moDrawMargin);
    Memo->SetWordWrap(Wrap);
    Form.Show();
    UpdateWindow(Memo->Handle());
    return Memo;
}
