// The options dialog driven as a person would: boxes ticked, fields typed, OK, Save or Cancel
// pressed, and what that leaves in the options object and the registry.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ConfigClass.h"
#include "engine/EngineContext.h"
#include "engine/EngineMessageBox.h"
#include "engine/OptionBits.h"
#include "engine/dialog/ValOptionsForm.h"
#include "engine/include/ZelValidator.h"
#include "engine/tests/EngineFixture.h"
#include "framework/core/ShellExec.h"

namespace {

namespace bits = zel::bits;

const char kTestKey[] = "Software\\Nortavia\\ZEL Dialog Tests";

class OptionsDialog : public EngineTest {
protected:
    int32_t handle = -1;
    ConfigClass* options = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
        handle = ZELGetNewHandle(ZEL_HANDLE_OPTIONS);
        options = optionsObject(handle);
        options->keyPath.assign(kTestKey);
    }
    void TearDown() override {
        TValOptionsForm::setModalHook(nullptr);
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
        EngineTest::TearDown();
    }
    // Opens the dialog and runs steps inside it; the result of ZELOpenValidatorOptions.
    int32_t withDialog(const std::function<void(TValOptionsForm&)>& steps, int32_t flags = 0) {
        TValOptionsForm::setModalHook(steps);
        const int32_t result = ZELOpenValidatorOptions(nullptr, handle, flags);
        TValOptionsForm::setModalHook(nullptr);
        return result;
    }
    static uint32_t registryWord(const char* section, const char* name) {
        HKEY key;
        const std::string path = std::string(kTestKey) + section;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return 0xDEADBEEF;
        DWORD value = 0, size = sizeof value, type = 0;
        const LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        return rc == ERROR_SUCCESS ? value : 0xDEADBEEF;
    }
};

// Adds the caption of a visible button, check box or label (but OK and Cancel) to the list Out points to.
BOOL CALLBACK AddKeyedCaption(HWND w, LPARAM out) {
    char cls[32] = {}, text[256] = {};
    GetClassNameA(w, cls, sizeof cls);
    GetWindowTextA(w, text, sizeof text);
    const LONG_PTR type = GetWindowLongPtrA(w, GWL_STYLE) & BS_TYPEMASK;
    const bool button = _stricmp(cls, "BUTTON") == 0 && type != BS_GROUPBOX;
    if (IsWindowVisible(w) && *text && (button || _stricmp(cls, "STATIC") == 0) && strcmp(text, "OK") != 0 &&
        strcmp(text, "Cancel") != 0)
        reinterpret_cast<std::vector<std::string>*>(out)->push_back(text);
    return TRUE;
}

// On every page each button, check box and field label has a key, and no two share one, so that
// Alt and a letter reach every control.
TEST_F(OptionsDialog, EveryControlOfAPageHasAKeyOfItsOwn) {
    withDialog([&](TValOptionsForm& form) {
        const int pages = static_cast<int>(
            SendMessageA(form.control("ValidatorOptionsPageControl"), TCM_GETITEMCOUNT, 0, 0));
        ASSERT_GT(pages, 5);
        for (int page = 0; page < pages; ++page) {
            form.selectPage(page);
            std::vector<std::string> captions;
            EnumChildWindows(form.handle(), AddKeyedCaption, reinterpret_cast<LPARAM>(&captions));
            std::map<char, std::string> keys;
            for (const std::string& caption : captions) {
                const size_t at = caption.find('&');
                ASSERT_TRUE(at != std::string::npos && at + 1 < caption.size()) << page << ": " << caption;
                const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(caption[at + 1])));
                const auto [was, added] = keys.emplace(key, caption);
                EXPECT_TRUE(added) << page << ": " << caption << " and " << was->second;
            }
        }
        form.click("CancelBtn");
    });
}

// The General page's boxes read as words a person would write; the one about the viewer is a
// sentence, not its name's words run together.
TEST_F(OptionsDialog, TheGeneralPagesBoxesReadAsWords) {
    withDialog([&](TValOptionsForm& form) {
        form.selectPage(0);
        std::vector<std::string> captions;
        EnumChildWindows(form.handle(), AddKeyedCaption, reinterpret_cast<LPARAM>(&captions));
        for (std::string& caption : captions)
            caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
        for (const char* wanted : {"Use VAL files", "Never open VAL files", "Always open viewer",
                                   "If no errors or warnings, don't view", "Open viewer maximized"})
            EXPECT_NE(std::find(captions.begin(), captions.end(), wanted), captions.end()) << wanted;
        form.click("CancelBtn");
    });
}

TEST_F(OptionsDialog, TickingABoxChangesItsOneBitAndOKKeepsIt) {
    const uint32_t validator = options->validator.ValidatorFlags40;
    const uint32_t output = options->validator.OutputFlags40;
    const uint32_t general = options->general.Flags40;
    const uint32_t logging = options->log.Flags40;
    std::string caption, firstTab;
    EXPECT_EQ(withDialog([&](TValOptionsForm& form) {
                  char text[128] = {};
                  GetWindowTextA(form.handle(), text, sizeof text);
                  caption = text;
                  TCITEMA item{};
                  item.mask = TCIF_TEXT;
                  item.pszText = text;
                  item.cchTextMax = sizeof text;
                  SendMessageA(form.control("ValidatorOptionsPageControl"), TCM_GETITEMA, 4,
                               reinterpret_cast<LPARAM>(&item));
                  firstTab = text;
                  form.click("CheckNesting");         // on: off
                  form.click("RequireLowercaseTags"); // off: on
                  form.click("ShowLineNumbers");
                  form.click("OpenViewerMaximized");
                  form.click("EnableLogging");
                  form.click("OKBtn");
              }),
              0);
    EXPECT_EQ(caption, "Validator Engine Options (Validator/Logging/Tools/Network)");
    EXPECT_EQ(firstTab, "Styles");
    EXPECT_EQ(options->validator.ValidatorFlags40,
              (validator ^ bits::validator::CheckNesting) ^ bits::validator::RequireLowercaseTags);
    EXPECT_EQ(options->validator.OutputFlags40, output ^ bits::output::ShowLineNumbers);
    EXPECT_EQ(options->general.Flags40, general ^ bits::general::OpenViewerMaximized);
    EXPECT_EQ(options->log.Flags40, logging ^ bits::logging::EnableLogging);
    EXPECT_EQ(options->optionsDialog, nullptr);
    // OK alone writes nothing to the registry.
    EXPECT_EQ(registryWord("\\Validator", "ValidatorFlags40"), 0xDEADBEEFu);
}

// Keys pressed in the dialog: Esc cancels, Enter accepts, as in every dialog.
TEST_F(OptionsDialog, EscCancelsAndEnterAccepts) {
    const uint32_t validator = options->validator.ValidatorFlags40;
    for (const WORD key : {VK_ESCAPE, VK_RETURN}) {
        withDialog([&](TValOptionsForm& form) {
            form.click("CheckNesting");
            SetFocus(form.control("CheckNesting"));
            PostMessageA(form.control("CheckNesting"), WM_KEYDOWN, key, 1);
            // Ends the dialog as cancelled should the key be lost, so that nothing waits for ever.
            PostMessageA(form.handle(), WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(options->validator.ValidatorFlags40,
                  key == VK_ESCAPE ? validator : validator ^ bits::validator::CheckNesting)
            << key;
    }
}

TEST_F(OptionsDialog, CancelKeepsEverythingAndLimitsAreClamped) {
    const uint32_t validator = options->validator.ValidatorFlags40;
    withDialog([](TValOptionsForm& form) {
        form.click("CheckNesting");
        form.setText("LineLength", "5");
        form.click("CancelBtn");
    });
    EXPECT_EQ(options->validator.ValidatorFlags40, validator);
    EXPECT_EQ(options->validator.LineLength, 60);

    struct Case {
        const char *lineLength, *errors, *warnings;
        int32_t l, e, w;
    } cases[] = {{"5", "0", "12000", 20, 1, 9999}, {"80", "50", "7", 80, 50, 7}, {"x", "-3", "", 20, 1, 1}};
    for (const Case& c : cases) {
        withDialog([&](TValOptionsForm& form) {
            form.setText("LineLength", c.lineLength);
            form.setText("MaximumErrors", c.errors);
            form.setText("MaximumWarnings", c.warnings);
            form.click("OKBtn");
        });
        EXPECT_EQ(options->validator.LineLength, c.l) << c.lineLength;
        EXPECT_EQ(options->validator.MaximumErrors, c.e) << c.errors;
        EXPECT_EQ(options->validator.MaximumWarnings, c.w) << c.warnings;
    }
}

TEST_F(OptionsDialog, SaveWritesTheRegistryAndASecondOpenAnswersOne) {
    int32_t second = -9;
    withDialog([&](TValOptionsForm& form) {
        second = ZELOpenValidatorOptions(nullptr, handle, 0);
        form.click("ToolsCreateBAKFiles");
        form.click("ConvertToToolRadioGroup2");
        form.click("IncludeUnicode");
        form.click("SaveBtn");
    });
    EXPECT_EQ(second, 1) << "no second dialog while one is open";
    const BoxRecord box = onlyBox();
    EXPECT_EQ(box.caption, "Orvalent: Success");
    EXPECT_EQ(options->tools.ConvertToolFileType, 3);
    EXPECT_EQ(registryWord("\\Validator", "EntityFlags40"), options->validator.EntityFlags40);
    EXPECT_EQ(registryWord("\\Validator", "EntityFlags40") & bits::entity::IncludeUnicode, 0u);
    EXPECT_EQ(registryWord("\\Tools", "Flags40"), options->tools.Flags40);
    EXPECT_EQ(registryWord("\\Tools", "ConvertToolFileType"), 3u);

    // Flag 1 writes the registry after OK, without the success box.
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
    withDialog([](TValOptionsForm& form) { form.click("OKBtn"); }, ZEL_OPTIONS_SAVEONOK);
    EXPECT_EQ(registryWord("\\Validator", "ValidatorFlags40"), options->validator.ValidatorFlags40);
}

int answerNo(HWND, const char* text, const char* caption, UINT style) {
    recordedBoxes().push_back({text, caption, style});
    return IDNO;
}

TEST_F(OptionsDialog, ANewDefaultConfigurationIsOfferedForLoading) {
    const std::string loaded = options->general.DefaultConfigurationFileNameV30.getString();
    const EngineMessageBoxFn saved = setEngineMessageBox(answerNo);
    withDialog([](TValOptionsForm& form) {
        form.setText("DefaultConfigurationFile", "C:\\elsewhere\\other.cfg");
        form.click("OKBtn");
    });
    setEngineMessageBox(saved);
    const BoxRecord box = onlyBox();
    EXPECT_EQ(box.text, "The default configuration file has changed. Do you want to load it now?");
    EXPECT_EQ(box.caption, "Orvalent: Load Configuration?");
    EXPECT_EQ(box.style, 0x10024u);
    EXPECT_STREQ(options->general.DefaultConfigurationFileNameV30.getString(), "C:\\elsewhere\\other.cfg");
    EXPECT_NE(loaded, "C:\\elsewhere\\other.cfg");
    // No: nothing was loaded, and the registry is untouched.
    EXPECT_EQ(registryWord("\\General", "Flags40"), 0xDEADBEEFu);
}

// The dialog opens over the middle of the window that opens it, inside the screen's work area;
// without an owner, in the middle of the work area.
TEST_F(OptionsDialog, OpensCentredOnItsOwnerAndInsideTheScreen) {
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    struct Case {
        const char* what;
        bool owned;
        RECT owner;
    } cases[] = {
        {"owner in the middle of the screen", true, {300, 200, 1000, 800}},
        {"owner in the top left corner", true, {0, 0, 400, 300}},
        {"no owner", false, {}},
    };
    for (const Case& c : cases) {
        HWND owner = c.owned
                         ? CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, c.owner.left,
                                           c.owner.top, c.owner.right - c.owner.left,
                                           c.owner.bottom - c.owner.top, nullptr, nullptr, nullptr, nullptr)
                         : nullptr;
        RECT shown{};
        TValOptionsForm::setModalHook([&](TValOptionsForm& form) {
            GetWindowRect(form.handle(), &shown);
            form.click("CancelBtn");
        });
        ZELOpenValidatorOptions(owner, handle, 0);
        TValOptionsForm::setModalHook(nullptr);
        if (owner)
            DestroyWindow(owner);
        const RECT around = c.owned ? c.owner : work;
        POINT want = centre(around);
        // Kept whole on the screen.
        want.x = std::clamp<LONG>(want.x, work.left + (shown.right - shown.left) / 2,
                                  work.right - (shown.right - shown.left + 1) / 2);
        want.y = std::clamp<LONG>(want.y, work.top + (shown.bottom - shown.top) / 2,
                                  work.bottom - (shown.bottom - shown.top + 1) / 2);
        const POINT got = centre(shown);
        EXPECT_LE(std::abs(got.x - want.x), 1) << c.what << ": left " << shown.left;
        EXPECT_LE(std::abs(got.y - want.y), 1) << c.what << ": top " << shown.top;
        EXPECT_GE(shown.left, work.left) << c.what;
        EXPECT_GE(shown.top, work.top) << c.what;
    }
}

HWND& boxOwner() {
    static HWND owner = nullptr;
    return owner;
}

int recordOwner(HWND owner, const char* text, const char* caption, UINT style) {
    boxOwner() = owner;
    recordedBoxes().push_back({text, caption, style});
    return IDOK;
}

// Each of the form's help buttons opens its page; a page that cannot be opened is told in a box
// that belongs to the form, not to the window under it that the form keeps disabled.
TEST_F(OptionsDialog, AHelpPageThatCannotOpenIsToldInABoxOfTheForm) {
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 100, 100, 600, 500, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    std::vector<std::string> asked;
    const TShellExecuteFunc savedShell = SetShellExecuteFunc(
        [&asked](const std::string&, const std::string& file, const std::string&, const std::string&, int) {
            asked.push_back(file.substr(file.find_last_of('\\') + 1));
            return false;
        });
    const EngineMessageBoxFn savedBox = setEngineMessageBox(recordOwner);
    for (const char* button : {"HelpBtn", "TagNameProgramFlagHelpBtn", "BitBtn1"}) {
        SCOPED_TRACE(button);
        boxOwner() = nullptr;
        HWND form = nullptr;
        bool ownerDisabled = false;
        TValOptionsForm::setModalHook([&](TValOptionsForm& f) {
            form = f.handle();
            f.selectPage(0);
            f.click(button);
            ownerDisabled = !IsWindowEnabled(owner);
            f.click("CancelBtn");
        });
        ZELOpenValidatorOptions(owner, handle, 0);
        TValOptionsForm::setModalHook(nullptr);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_EQ(boxOwner(), form);
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
    setEngineMessageBox(savedBox);
    SetShellExecuteFunc(savedShell);
    DestroyWindow(owner);
    EXPECT_EQ(asked, (std::vector<std::string>{"valenginegeneraltab.html", "valenginetagnameprogramtab.html",
                                               "configuration.html"}));
    ASSERT_EQ(recordedBoxes().size(), 3u);
    for (const BoxRecord& box : recordedBoxes())
        EXPECT_EQ(box.caption, "Orvalent: Could Not Open Document");
    recordedBoxes().clear();
}

// Holds Ctrl (and Shift) down in the thread's keyboard state while it lives.
class HeldKeys {
public:
    explicit HeldKeys(bool shift) {
        GetKeyboardState(saved_);
        BYTE keys[256];
        std::memcpy(keys, saved_, sizeof keys);
        keys[VK_CONTROL] = 0x80;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    ~HeldKeys() { SetKeyboardState(saved_); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE saved_[256];
};

// What the dialog shows once a key posted to it has been handled: read by a timer, which comes only
// when the loop has nothing else to do, and which then ends the dialog.
struct AfterKey {
    HWND form = nullptr, tabs = nullptr;
    int page = -9;
    bool focusShown = false;
};
AfterKey& afterKey() {
    static AfterKey state;
    return state;
}

void CALLBACK readAfterKey(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    AfterKey& state = afterKey();
    state.page = static_cast<int>(SendMessageA(state.tabs, TCM_GETCURSEL, 0, 0));
    state.focusShown = GetFocus() && IsWindowVisible(GetFocus());
    PostMessageA(state.form, WM_CLOSE, 0, 0);
}

// Ctrl+Tab and Ctrl+Shift+Tab step the pages, wrapping round, wherever the focus is in the form
// (the dialog manager would take them for Tab and move the focus), and a focus on the page that
// goes out of sight moves to the tabs, where the keys still reach.
TEST_F(OptionsDialog, CtrlTabStepsThePages) {
    struct Case {
        const char* what;
        int from;
        bool shift;
        const char* focus;
        int to; // -1: the last page
    } cases[] = {
        {"forward from a check box of the page", 0, false, "UseVALFiles", 1},
        {"back from the first page to the last", 0, true, "ValidatorOptionsPageControl", -1},
        {"forward from the last page to the first", -1, false, "ValidatorOptionsPageControl", 0},
        {"back from a field of the page", 2, true, "LineLength", 1},
        {"on the OK button", 2, false, "OKBtn", 3},
        {"on the form itself, as it opens", 4, false, "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        afterKey() = AfterKey{};
        int pages = 0;
        HeldKeys held(c.shift);
        withDialog([&](TValOptionsForm& form) {
            AfterKey& state = afterKey();
            state.form = form.handle();
            state.tabs = form.control("ValidatorOptionsPageControl");
            pages = static_cast<int>(SendMessageA(state.tabs, TCM_GETITEMCOUNT, 0, 0));
            HWND focus = *c.focus ? form.control(c.focus) : form.handle();
            form.selectPage(c.from < 0 ? pages - 1 : c.from);
            SetFocus(focus);
            PostMessageA(focus, WM_KEYDOWN, VK_TAB, 1);
            SetTimer(nullptr, 0, 1, readAfterKey);
        });
        ASSERT_GT(pages, 2);
        EXPECT_EQ(afterKey().page, c.to < 0 ? pages - 1 : c.to);
        EXPECT_TRUE(afterKey().focusShown);
    }
}

TEST_F(OptionsDialog, BadHandleIsRefused) {
    EXPECT_EQ(ZELOpenValidatorOptions(nullptr, 999, 0), -1);
    EXPECT_NE(onlyBox().text.find("bad handle"), std::string::npos);
}

} // namespace
