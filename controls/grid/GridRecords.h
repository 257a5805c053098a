#pragma once

#include "platform/com/DispatchMap.h"
#include "platform/core/Variant.h"

#include <QString>

#include <vector>

namespace kpcontrols {

// The grid's published enumerations (type library kpControls4).
enum fgAllowUserResizingEnum : qint32 { fgResizeNone = 0, fgResizeCol = 1, fgResizeBoth = 4 };

// The values are the text-drawing bits themselves: left 0, centre 1,
// right 2, vertical centre 4, bottom 8.
enum fgAlignmentEnum : qint32 {
    fgAlignLeftTop = 0,
    fgAlignCenterTop = 1,
    fgAlignRightTop = 2,
    fgAlignLeftCenter = 4,
    fgAlignCenterCenter = 5,
    fgAlignRightCenter = 6,
    fgAlignLeftBottom = 8,
    fgAlignCenterBottom = 9,
    fgAlignRightBottom = 10,
};

enum fgBorderStyleEnum : qint32 { fgBorderNone = 0, fgSingle = 1 };
enum fgDataTypeEnum : qint32 {
    fgString = 0,
    fgNumeric = 1,
    fgDate = 2,
    fgBoolean = 3,
    fgProgressBar = 4,
    fgCustom = 5,
};
enum fgEditTriggerEnum : qint32 {
    fgNone = 0,
    fgEnterKey = 2,
    fgF2Key = 4,
    fgMouseClick = 8,
    fgMouseDblClick = 16,
};
enum fgFocusRectModeEnum : qint32 { fgFocusNone = 0, fgRow = 1, fgCol = 2 };
enum fgFocusRectStyleEnum : qint32 { fgFRLight = 0, fgFRHeavy = 1 };
enum fgMoveControlEnum : qint32 { fgBCNone = 0, fgBCHeight = 1, fgBCWidth = 2, fgBCLeft = 4, fgBCTop = 8 };
enum fgSearchModeEnum : qint32 {
    fgSMEqual = 0,
    fgSMGreaterEqual = 1,
    fgSMLike = 2,
    fgSMNavigate = 4,
    fgWith = 5,
};
// 0 sorts descending although it is named ascending: hosts pass the
// numbers, and the numbers are what the grid has always done.
enum fgSortTypeEnum : qint32 { fgSTAscending = 0, fgSTDescending = 1 };
enum fgThemeColorEnum : qint32 { fgTCCustom = 0, fgTCDefault = 1, fgTCBlue = 2, fgTCGreen = 3 };
enum fgThemeStyleEnum : qint32 {
    fgTSWindows3D = 0,
    fgTSWindowsFlat = 1,
    fgTSWindowsXP = 2,
    fgTSOfficeXP = 3,
};

// Row and cell flag values (nFlags). In a progress-bar column a cell's
// whole flag word holds the progress value instead.
inline constexpr qint16 kFlagChecked = 2;
inline constexpr qint16 kFlagSelected = 4;
inline constexpr qint16 kFlagBold = 8;
inline constexpr qint16 kFlagItalic = 16;
inline constexpr qint16 kFlagUnderline = 32;

// One column. A record made by resizing the column array is blank: all
// numbers 0, texts empty, hidden.
struct udtColumn {
    platform::com::ObjectRef EditCtrl;
    float dCustomWidth = 0;
    qint16 nAlignment = 0;
    qint32 nSortOrder = 0;
    qint16 nType = 0;
    qint32 lWidth = 0;
    qint32 lX = 0;
    qint16 MoveControl = 0;
    bool bVisible = false;
    QString sCaption;
    QString sFormat;
    QString sTag;
};

struct udtCell {
    qint16 nAlignment = 0;
    qint16 nColorIndex = 0;
    qint16 nFlags = 0;
    QString sText;
};

struct udtRow {
    qint32 lHeight = 0;
    qint32 lImage = 0;
    qint32 lItemData = 0;
    qint16 nFlags = 0;
    QString sTag;
    std::vector<udtCell> Cells;
};

struct udtColorPair {
    platform::OleColor lBackColor;
    platform::OleColor lForeColor;
    qint32 lRefCount = 0;
};

} // namespace kpcontrols
