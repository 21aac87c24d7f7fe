#pragma once
// A file command of the main window runs for the scope's life: the changed-on-disk check asks
// nothing meanwhile (TZELQEForm::FileCommandsRunning).
#include "editor/mainwindow/MainForm.h"

class TFileCommandScope {
public:
    explicit TFileCommandScope(TZELQEForm& Form) : FForm(Form) { ++FForm.FileCommandsRunning; }
    ~TFileCommandScope() { --FForm.FileCommandsRunning; }
    TFileCommandScope(const TFileCommandScope&) = delete;
    TFileCommandScope& operator=(const TFileCommandScope&) = delete;

private:
    TZELQEForm& FForm;
};
