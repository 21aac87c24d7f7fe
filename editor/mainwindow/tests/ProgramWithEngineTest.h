#pragma once
// A window test of the program with the real engine: made before each test and gone after it, with
// the clipboard swapped for one of the test's own, so that no other program's copy reaches a test
// and no copy of a test reaches another program.
#include <memory>

#include "ProgramWithEngine.h"
#include "UiTestSupport.h"
#include "framework/ui/Clipbrd.h"

class TProgramWithEngineTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Program = std::make_unique<TProgramWithEngine>();
        ASSERT_TRUE(Program->EngineBound());
        Form = Program->Form;
        FSavedClipboard = SetClipboard(std::make_unique<TMemoryClipboard>());
    }
    void TearDown() override {
        if (FSavedClipboard)
            SetClipboard(std::move(FSavedClipboard));
        Program.reset();
        UiTest::TearDown();
    }

    std::unique_ptr<TProgramWithEngine> Program;
    TZELQEForm* Form = nullptr;

private:
    std::unique_ptr<TClipboard> FSavedClipboard;
};
