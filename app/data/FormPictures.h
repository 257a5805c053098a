#pragma once

#include <QImage>
#include <QString>

namespace ostrel {

// The pictures of the main window and the splash that are not block
// pictures, drawn at run time so that they need no resource files.
namespace FormPictures {

// The splash window's picture, 500 x 300 pixels.
QImage splash();
// The about box's picture: the splash picture with the web site's address at
// its lower right in place of "Loading...", 500 x 300 pixels.
QImage about(const QString& webSiteAddress);
// The left panel's picture below the attribute area, 306 x 144 pixels.
QImage image1();

enum class ToolIcon {
    New,
    Save,
    Program,
    Open,
    ZoomIn,
    ZoomOut,
    Collapse,
    Expand,
    // The serial terminal's buttons.
    Connect,
    Disconnect,
    ClearConsole,
    Exit,
    // The condition dialog's buttons.
    Done,
    Cancel,
    JoinOr,
    JoinAnd,
    DeleteLast,
};
// A toolbar, tree, terminal or condition dialog icon at `size` pixels; `disabled` gives the
// greyed picture a tool button shows while disabled.
QImage toolIcon(ToolIcon icon, int size, bool disabled = false);

// The connection indicator, 60 x 30 pixels: a plug crossed out, or plugged in.
QImage usbDisconnected();
QImage usbConnected();

} // namespace FormPictures

} // namespace ostrel
