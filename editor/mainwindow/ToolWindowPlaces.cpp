// Where the tool windows (the two inserters and the drop window) stand before the user has put them
// anywhere, or when the place they had is on no monitor: beside the main window's menus and text,
// never over them, clear of one another, and inside the work area.
#include <windows.h>

#include <vector>

#include "framework/core/ScreenPlaces.h"

#include "editor/core/AppState.h"
#include "editor/core/FormHelpers.h"
#include "editor/mainwindow/DragDropForms.h"
#include "editor/mainwindow/MainCommands.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/mainwindow/TagInserterForm.h"

namespace {

// A window's frame as the screen has it: a window not made yet has only the form's own figures.
RECT Frame(TCustomForm* W) {
    RECT R{W->Left(), W->Top(), W->Left() + W->Width(), W->Top() + W->Height()};
    if (W->HandleAllocated())
        GetWindowRect(W->Handle(), &R);
    return R;
}

} // namespace

void TMainCommands::PlaceAtFirstPlace(TCustomForm* Window) {
    if (!Window)
        return;
    // The main window as it will stand: a window maximised at start may not be shown yet.
    RECT Main = Frame(Form);
    RECT Work{};
    NearestWorkArea(Main, Work);
    const bool Maximised = Form->HandleAllocated() && IsWindowVisible(Form->Handle())
                               ? IsZoomed(Form->Handle()) != 0
                               : p && p->iface && (p->iface->flags & IfMaximised);
    if (Maximised)
        Main = Work;
    const RECT Own = Frame(Window);
    const int32_t W = Own.right - Own.left, H = Own.bottom - Own.top;
    // Beside the main window, right of it or else left of it, from its caption down; where it
    // leaves no room, at the work area's right edge from its foot up, over the ends of the results
    // and the status line rather than over the menus or the first lines of the text.
    int32_t X, Y;
    bool Down = true;
    if (Main.right + W <= Work.right) {
        X = Main.right, Y = Main.top;
    } else if (Main.left - W >= Work.left) {
        X = Main.left - W, Y = Main.top;
    } else {
        X = Work.right - W, Y = Work.bottom - H;
        Down = false;
    }
    std::vector<RECT> Others;
    if (DropWindow && DropWindow != Window)
        Others.push_back(Frame(DropWindow));
    for (const auto& [Record, Other] : Inserters)
        if (Other && Other != Window)
            Others.push_back(Frame(Other));
    // Clear of the tool windows already standing, so that no row of another's menu is hidden.
    const RECT Place = PlaceClearOf(RECT{X, Y, X + W, Y + H}, Others, Work, Down);
    X = Place.left;
    Y = Place.top;
    Window->SetBounds(X, Y, Window->Width(), Window->Height());
}
