// Saves a page through the text model, as the editor does, and waits at a chosen point of the
// save to be killed: the save tests kill it there from outside, as a crash or a power cut stops
// the program. A program that never reaches the point ends with code 3.
//
//   zel_save_kill_child PAGE NEW-TEXT-FILE POINT EVENT [backup] [nolinks] [held]
//
// POINT is a step's name (SaveStepName) or "byte:N", the Nth byte the save writes. EVENT is set
// when the point is reached. "held" keeps the page open as a viewer would, so that it may be
// written but not replaced.
#include <windows.h>

#include <cstring>
#include <string>

#include "controls/textmodel/MemoSource.h"
#include "framework/core/SafeSave.h"

int main(int argc, char** argv) {
    if (argc < 5)
        return 2;
    const std::string page = argv[1], text = argv[2], point = argv[3];
    bool backup = false, noLinks = false, held = false;
    for (int i = 5; i < argc; ++i) {
        backup |= std::strcmp(argv[i], "backup") == 0;
        noLinks |= std::strcmp(argv[i], "nolinks") == 0;
        held |= std::strcmp(argv[i], "held") == 0;
    }
    HANDLE reached = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[4]);
    if (!reached)
        return 2;
    auto pause = [&] {
        SetEvent(reached);
        Sleep(INFINITE);
    };
    TSaveSeam seam;
    seam.NoLinks = noLinks;
    if (point.rfind("byte:", 0) == 0) {
        seam.BytesLeft = std::stoll(point.substr(5));
        seam.AtLimit = pause;
    } else {
        seam.OnStep = [&](TSaveStep step) {
            if (point == SaveStepName(step))
                pause();
            return true;
        };
    }
    HANDLE viewer = INVALID_HANDLE_VALUE;
    if (held)
        viewer = CreateFileA(page.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    TMemoSource source;
    source.KeepTrailingBlanks = true;
    source.SetOptions(source.Options() | soUseTabCharacter |
                      (backup ? TStringsOptions(soCreateBackups) : TStringsOptions(0)));
    source.LoadFromFile(text);
    SetSaveSeam(&seam);
    try {
        source.SaveToFile(page);
    } catch (const std::exception&) {
        return 4;
    }
    if (viewer != INVALID_HANDLE_VALUE)
        CloseHandle(viewer);
    return 3;
}
