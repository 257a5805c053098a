#pragma once

#include <QString>

namespace ostrel {

// What the compiler, the loader and the project files change on the main
// window: its caption, the status line `txtMsg`, the progress bar `PRg1`,
// the Program button (toolbar button 2 of `kpRecOpt`) and the connection
// picture `imgUSBCon`. The main window implements it with its widgets;
// tests use FakeMainSurface (tests/support).
class MainSurface {
public:
    virtual ~MainSurface() = default;

    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;

    // The one-line status line `txtMsg`.
    virtual QString statusText() const = 0;
    virtual void setStatusText(const QString& text) = 0;

    // The progress bar `PRg1`; single-precision numbers as the bar keeps them.
    virtual float progressMin() const = 0;
    virtual float progressMax() const = 0;
    virtual float progressValue() const = 0;
    virtual void setProgressMin(float value) = 0;
    virtual void setProgressMax(float value) = 0;
    virtual void setProgressValue(float value) = 0;

    // `Enabled` of the Program button.
    virtual bool programButtonEnabled() const = 0;
    virtual void setProgramButtonEnabled(bool enabled) = 0;

    // `Visible` of the connection picture `imgUSBCon`.
    virtual bool connectionIconVisible() const = 0;
    virtual void setConnectionIconVisible(bool visible) = 0;

    // A compile refused the program: `message` in its box
    // (showCompileRefusal), then the code-flow tree's node of block `block`
    // becomes the highlighted node, in sight, its attributes in the attribute
    // view, as a click on it shows it, so that the user finds the block
    // (none when `block` is -1). The box would take the keys of a value the
    // user is typing: the window holds both back until that edit has ended,
    // a later refusal replacing the one held.
    virtual void showRefusal(const QString& message, qint16 block) = 0;
    // A refusal is held back, its message not shown yet or still being read.
    virtual bool refusalWaiting() const = 0;
};

} // namespace ostrel
