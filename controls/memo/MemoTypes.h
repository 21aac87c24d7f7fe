#pragma once
// The code-editor view's option bits, print and clipboard kinds, constants and event types.

#include <cstdint>
#include <functional>
#include <string>

#include "controls/memo/MemoDrawSink.h"
#include "framework/core/Exceptions.h"
#include "framework/ui/StdCtrls.h"

enum TMemoOption : uint32_t {
    moDrawMargin = 1u << 0,
    moDrawGutter = 1u << 1,
    moThumbTracking = 1u << 2,
    moDblClickLine = 1u << 3,
    moColorSyntax = 1u << 4,
    moLineNumbers = 1u << 5,
    moOverwriteCaret = 1u << 6,
    moLeftIndent = 1u << 7,
    moDisableDrag = 1u << 8,
    moSelectOnlyText = 1u << 9,
    moLineNumbersOnGutter = 1u << 10,
    moNotePadCursorStyle = 1u << 11,
    moBreakWordAtMargin = 1u << 12,
    moDrawSpecialSymbols = 1u << 13,
    moDisableRightClickMove = 1u << 14,
    moColoredLineStyle = 1u << 15,
    moDisableInvertedSel = 1u << 16,
    moHideInvisibleLines = 1u << 17,
    moDrawLineBookmarks = 1u << 18,
    moShowScrollHint = 1u << 19,
    moUseReadOnlyColor = 1u << 20,
    moExtendedSel = 1u << 21,
    moCenterOnBookmark = 1u << 22,
    moTripleClick = 1u << 23,
    moLimitLineNumbers = 1u << 24,
};
using TMemoOptions = uint32_t;
constexpr TMemoOptions kDefaultMemoOptions = moThumbTracking | moColorSyntax;

// The view's pictures as files and on the clipboard (TCustomHSMemo::DrawToFile, CopyGraphicToClipboard).
enum THSGraphicsFormat : uint8_t { gfBitmap, gfMetafile, gfEnhancedMetafile };
// A print that cannot be laid out (a page that holds no whole line) or a picture that cannot be made
// or written.
ZEL_DECLARE_EXCEPTION(EMemoPrintError, Exception)

// The print options' set (the bits of THSPrintOption, controls/memo/MemoPrint.h); the tree's
// printing has an enumeration of that name of its own, so this header names only the set.
using THSPrintOptions = uint8_t;
constexpr THSPrintOptions kDefaultPrintOptions = 1u << 6; // poShowProgress
enum TPrintType : uint8_t { ptHeader, ptFooter };
using TBeforePrintEvent = std::function<void(TObject* Sender, std::string& Text, TPrintType Kind)>;

enum TGutterImgsAlign : uint8_t { iaLeft, iaRight };
enum TClipboardType : uint8_t { cbNormal, cbRtf };
// The update reason of a paste of imported RTF or HTML text.
constexpr uint8_t kImportReason = 72;

// The options message every registered object receives when the global editor options change.
constexpr UINT CM_MEMOOPTIONSUPDATE = 0x81F;

class TCustomHSMemo;
class TMemoPostionStore;

using TMemoStates = uint16_t; // bits of TMemoStateBit (controls/textmodel/MemoSource.h)
using TMemoChangeEvent = std::function<void(TObject* Sender, TMemoStates State)>;
using TClickGutterEvent =
    std::function<void(TObject* Sender, int32_t LinePos, int32_t ImageIndex, TShiftState Shift)>;
using TMemoScrollEvent = std::function<void(TObject* Sender, TScrollStyle ScrollStyle, int32_t Delta)>;
using TVertScrollEvent = std::function<void(TObject* Sender, int32_t TopLine, bool EndScroll,
                                            bool& ShowScrollHint, std::string& ScrollHint)>;
using TGetLineNumberEvent = std::function<void(TObject* Sender, std::string& Text, int32_t& Line)>;
using TGetColorStyleEvent = std::function<void(TObject* Sender, POINT APoint, int32_t& AStyle)>;
using TCustomStringEvent = std::function<void(TObject* Sender, std::string& S, std::string& ColorS)>;
// Asked after every look-up of a style's font (Font given, Color its colour) and of its
// background colour (Font null, Color the background); the handler may change Color.
using TGetFontFromStyleEvent =
    std::function<void(TObject* Sender, int32_t Style, TFont* Font, TColor& Color)>;
using TCustomDrawEvent =
    std::function<void(TObject* Sender, TMemoDrawSink& Sink, const RECT& Rect, int32_t LinePos,
                       int32_t CharPos, const std::string& S, TDrawStates DrawState, bool& Handled)>;
using TDrawGutterEvent = std::function<void(TObject* Sender, TMemoDrawSink& Sink, bool& Handled,
                                            TDrawStates DrawState, const RECT& Rect)>;
using TJumpToUrlEvent = std::function<void(TObject* Sender, const std::string& S, bool& Handled)>;
// Handled starts true; a handler that sets it false keeps the block as it is.
using TCollapseStateChanging =
    std::function<void(TObject* Sender, int32_t LinePos, bool ACollapsed, bool& Handled)>;
using TCollapseStateChanged = std::function<void(TObject* Sender, int32_t LinePos, bool ACollapsed)>;
// Fills Items for a popup at the caret and sets Show; Kind 1 asks for the list box, any other
// kind for a one-line hint (the first item).
using THintPopupEvent = std::function<void(TObject* Sender, TStrings* Items, int32_t& Kind, bool& Show)>;
using THintInsertEvent = std::function<void(TObject* Sender, std::string& S)>;
using TFindStringInPopupEvent = std::function<void(TObject* Sender, TStrings* Items, const std::string& Text,
                                                   bool& Found, int32_t& Index)>;
using TStringsEvent = std::function<void(TObject* Sender, TStrings* Strings)>;

// The memo's own cursor over hot strings (the module cursor "MEMOHANDPT").
constexpr TCursor crMemoHandPoint = 104;
// Window timers of the memo: selection auto-scroll and the hint popup.
constexpr UINT_PTR kMemoSelTimer = 1;
constexpr UINT_PTR kMemoHintTimer = 2;
// Mouse states of the memo.
enum TMemoMouseState : uint8_t { msmIdle, msmSelecting, msmDragging, msmMultiClick };
