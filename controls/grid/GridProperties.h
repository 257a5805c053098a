#pragma once

#include "controls/grid/GridRecords.h"
#include "platform/core/Variant.h"

#include <QFont>
#include <QString>

namespace kpcontrols {

// The values of the grid's stored properties and settings, each initialised
// to its stored default, so a new grid is a default-constructed set (the
// font aside, which is the container's ambient font).
struct GridProperties {
    qint32 AllowUserResizing = fgResizeNone;
    platform::OleColor BackColor{0x80000005};
    platform::OleColor BackColorBkg{0x808080};
    platform::OleColor BackColorEdit{0xC0FFFF};
    platform::OleColor BackColorFixed{0x8000000F};
    platform::OleColor BackColorSel{0x8000000D};
    qint32 BorderStyle = fgSingle;
    bool CheckBoxes = false;
    bool ColumnSort = false;
    bool DisplayEllipsis = true;
    bool Editable = false;
    qint32 EditTrigger = fgEnterKey;
    platform::OleColor FocusRectColor{0xFFFF};
    qint32 FocusRectMode = fgRow;
    qint32 FocusRectStyle = fgFRHeavy;
    QFont Font;
    platform::OleColor ForeColor{0x80000008};
    platform::OleColor ForeColorEdit{0x80000008};
    platform::OleColor ForeColorFixed{0x80000012};
    platform::OleColor ForeColorSel{0x8000000E};
    platform::OleColor ForeColorTotals{0xFF};
    QString FormatString;
    bool FullRowSelect = true;
    platform::OleColor GridColor{0xC0C0C0};
    platform::OleColor ProgressBarColor{0x8080FF};
    bool GridLines = true;
    qint32 GridLineWidth = 1;
    bool HotHeaderTracking = true;
    bool MultiSelect = false;
    bool Redraw = true;
    qint32 RowHeightMin = 0;
    qint32 ScaleUnits = 3; // pixels
    bool ScrollTrack = true;
    qint32 SearchColumn = 0;
    qint32 ThemeColor = fgTCCustom;
    qint32 ThemeStyle = fgTSWindowsXP;
    bool IgnoreEmpty = false;
    bool Striped = false;
    platform::OleColor SBackColor1{0xFFFFFF};
    platform::OleColor SBackColor2{0xF5F5F5};
    // Settings without a property.
    bool ColumnHeaders = true;
    bool Enabled = true;
    bool Locked = false;
};

} // namespace kpcontrols
