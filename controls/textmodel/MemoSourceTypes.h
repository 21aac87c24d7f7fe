#pragma once
// The small value types of the text model: option and state bits, positions and points.

#include <cstdint>

enum TStringsOption : uint32_t {
    soBackUnindents = 1u << 0,
    soGroupUndo = 1u << 1,
    soBeyondFileEnd = 1u << 2,
    soForceCutCopy = 1u << 3,
    soAutoIndent = 1u << 4,
    soSmartTab = 1u << 5,
    soFindTextAtCursor = 1u << 6,
    soCreateBackups = 1u << 7,
    soPersistentBlocks = 1u << 8,
    soOverwriteBlocks = 1u << 9,
    soLimitEOL = 1u << 10,
    soUseTabCharacter = 1u << 11,
    soCursorOnTabs = 1u << 12,
    soOptimalFill = 1u << 13,
    soSelectFoundText = 1u << 14,
    soExcludeReadOnlyLines = 1u << 15,
    soCursorAlwaysOnTabs = 1u << 16,
    soUsePrevIndent = 1u << 17,
    soRetainColumn = 1u << 18,
};
using TStringsOptions = uint32_t;
constexpr TStringsOptions kDefaultStringsOptions = 635;

enum TMemoStateBit : uint16_t {
    msPositionChanged = 1u << 0,
    msEdited = 1u << 1,
    msUndo = 1u << 2,
    msBlockChanged = 1u << 3,
    msInsState = 1u << 4,
    msCountChanged = 1u << 5,
    msModifiedChanged = 1u << 6,
    msFoundRectChanged = 1u << 7,
    msObjNameChanged = 1u << 8,
    msNeedInvalidate = 1u << 9,
    msParserChanged = 1u << 10,
    msReadOnlyChanged = 1u << 11,
};
constexpr uint16_t kFullUpdateState = 1405;

enum TSelectionType : uint8_t { stNotSelected, stStreamSel, stBlockSel };
enum TBlockOption : uint8_t { bkStreamSel, bkBlockSel, bkNone, bkBoth };
enum TOutFormatType : uint8_t { ofWindows, ofMac, ofUnix };
enum TCollapseState : uint8_t { csCollapsed, csExpanded, csNone };

struct TPosition {
    int32_t Char = 0;
    int32_t Line = 0;
    // Positions with a change handler follow edits (block ends and tracked copies).
    bool Tracked = false;
    void SetPosition(int32_t c, int32_t l) {
        Char = c;
        Line = l;
    }
    bool SameAs(const TPosition& o) const { return Char == o.Char && Line == o.Line; }
};

// A text point: X the character, Y the line, both from 0.
struct TMemoPoint {
    int32_t X = 0, Y = 0;
};

struct TMemoRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TMemoRect& o) const {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
};
