/*
 * Maps Qt widgets to 32-bit window handles and carries out the window system's style-word,
 * parenting and placement calls on those widgets. A single table, built on first use, gives each
 * widget one handle and keeps, for each handle, a guarded pointer to the widget, the kept style
 * bits and the handle of the parent a host set; destroying a widget removes both of its entries.
 * Every public call first resolves its handle through the table and does nothing when the handle
 * names no live window. Setting the style word and setting the host parent both end in the same
 * placement step, which reparents or reflags the widget to match.
 */
#include "platform/forms/WindowHandles.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace platform::forms {

namespace {

// Bits that read the window's own state instead of the kept word.
constexpr quint32 kLiveBits = WindowStyle::Visible | WindowStyle::Disabled;

// The table's record of one window; Visible and Disabled bits stored in style are dropped on
// reading and taken from the widget instead.
struct WindowEntry {
    QPointer<QWidget> window;
    quint32 style = 0;
    WindowHandle hostParent = 0;
};

// Handles count up in steps of 4 from an arbitrary base, as the window
// system's do; a number is never reused within the process.
class HandleTable {
public:
    static HandleTable& instance()
    {
        static HandleTable table;
        return table;
    }

    // A widget already entered gets its old handle back; a new one takes the next number, so the
    // first two widgets entered get 0x00010010 and 0x00010014.
    WindowHandle enter(QWidget* window)
    {
        if (!window)
            return 0;
        if (const auto it = m_handles.constFind(window); it != m_handles.constEnd())
            return it.value();
        const WindowHandle handle = m_next;
        m_next += 4;
        WindowEntry entry;
        entry.window = window;
        entry.style = initialStyle(*window);
        m_entries.insert(handle, entry);
        m_handles.insert(window, handle);
        // The pointer is only a key here: it is never followed once the
        // window is gone.
        QObject::connect(window, &QObject::destroyed, [this, handle, window] {
            m_entries.remove(handle);
            m_handles.remove(window);
        });
        return handle;
    }

    // Null both for a number never handed out and for an entry whose widget pointer has already
    // become null.
    WindowEntry* find(WindowHandle handle)
    {
        const auto it = m_entries.find(handle);
        if (it == m_entries.end() || !it->window)
            return nullptr;
        return &it.value();
    }

private:
    static quint32 initialStyle(const QWidget& window)
    {
        if (!window.isWindow())
            return WindowStyle::Child;
        return window.windowFlags().testFlag(Qt::FramelessWindowHint) ? WindowStyle::Popup
                                                                      : WindowStyle::OverlappedWindow;
    }

    QHash<WindowHandle, WindowEntry> m_entries;
    QHash<const QObject*, WindowHandle> m_handles;
    WindowHandle m_next = 0x00010010;
};

// Caption is two bits, so any one of Border, DialogFrame or ThickFrame counts: a style with only
// Border set still gets a frame.
bool hasFrame(quint32 style)
{
    return (style & (WindowStyle::Caption | WindowStyle::ThickFrame)) != 0;
}

QWidget* hostParentOf(const WindowEntry& entry)
{
    WindowEntry* parent = HandleTable::instance().find(entry.hostParent);
    return parent ? parent->window.data() : nullptr;
}

// Puts the window where its kept style and its host's parent say: inside the
// parent as a child (a child without such a parent stays where it is), or a
// top-level window, owned by the parent when there is one, with or without
// a frame. Reparenting hides a window, so its visibility is put back.
void applyPlacement(WindowEntry& entry)
{
    QWidget* window = entry.window;
    QWidget* parent = hostParentOf(entry);
    // Visibility and position are read before any reparenting, since setParent hides the widget.
    const bool visible = window->isVisible();
    const QPoint position = window->pos();
    const bool frameless = !hasFrame(entry.style);
    if (entry.style & WindowStyle::Child) {
        // A child already inside its host parent is left alone, and so is a child with no live
        // host parent.
        if (!parent || (window->parentWidget() == parent && !window->isWindow()))
            return;
        window->setParent(parent, Qt::Widget);
    } else if (!window->isWindow() || window->parentWidget() != parent) {
        // A child that is becoming top-level, or a top-level window changing owner, is made a
        // window owned by the parent, or by nothing when the parent is null.
        window->setParent(parent, frameless ? Qt::Window | Qt::FramelessWindowHint : Qt::Window);
    } else if (window->windowFlags().testFlag(Qt::FramelessWindowHint) != frameless) {
        // Same owner, and only the frame differs: just that flag is flipped.
        window->setWindowFlag(Qt::FramelessWindowHint, frameless);
    } else {
        // Nothing changed, so position and visibility need no restoring.
        return;
    }
    window->move(position);
    window->setVisible(visible);
}

} // namespace

WindowHandle handleOf(QWidget* window)
{
    return HandleTable::instance().enter(window);
}

QWidget* windowOf(WindowHandle handle)
{
    WindowEntry* entry = HandleTable::instance().find(handle);
    return entry ? entry->window.data() : nullptr;
}

qint32 getWindowLong(WindowHandle handle, int index)
{
    WindowEntry* entry = HandleTable::instance().find(handle);
    if (!entry || index != kStyleIndex)
        return 0;
    // Example: a kept style of Child|Visible on a hidden, enabled widget reads back as Child
    // alone.
    quint32 style = entry->style & ~kLiveBits;
    if (entry->window->isVisible())
        style |= WindowStyle::Visible;
    if (!entry->window->isEnabled())
        style |= WindowStyle::Disabled;
    return static_cast<qint32>(style);
}

qint32 setWindowLong(WindowHandle handle, int index, qint32 value)
{
    WindowEntry* entry = HandleTable::instance().find(handle);
    if (!entry || index != kStyleIndex)
        return 0;
    // Read before the store, so the caller gets the old word with the live Visible and Disabled
    // bits.
    const qint32 previous = getWindowLong(handle, index);
    const quint32 style = static_cast<quint32>(value);
    entry->style = style;
    // Placement runs first because reparenting hides the window; the Visible bit then sets the
    // final visibility, overriding what placement put back.
    applyPlacement(*entry);
    entry->window->setVisible((style & WindowStyle::Visible) != 0);
    entry->window->setEnabled((style & WindowStyle::Disabled) == 0);
    return previous;
}

WindowHandle setParentWindow(WindowHandle handle, WindowHandle parent)
{
    WindowEntry* entry = HandleTable::instance().find(handle);
    // A window cannot be its own parent; that request returns 0 and changes nothing.
    if (!entry || parent == handle)
        return 0;
    const WindowHandle previous = entry->hostParent;
    // A parent handle that names no live window is stored as 0, so passing 0 clears the host
    // parent: a top-level window loses its owner, while a Child window stays where it is.
    entry->hostParent = HandleTable::instance().find(parent) ? parent : 0;
    applyPlacement(*entry);
    return previous;
}

WindowHandle parentWindow(WindowHandle handle)
{
    WindowEntry* entry = HandleTable::instance().find(handle);
    // Also 0 when the recorded parent has since been destroyed.
    return entry && HandleTable::instance().find(entry->hostParent) ? entry->hostParent : 0;
}

bool setWindowPos(WindowHandle handle, WindowHandle insertAfter, int x, int y, int width, int height,
                  quint32 flags)
{
    WindowEntry* entry = HandleTable::instance().find(handle);
    if (!entry)
        return false;
    QWidget* window = entry->window;
    if (!(flags & WindowPosFlag::NoMove))
        window->move(x, y);
    if (!(flags & WindowPosFlag::NoSize))
        window->resize(qMax(0, width), qMax(0, height));
    if (!(flags & WindowPosFlag::NoZOrder)) {
        if (insertAfter == kTopOfStack) {
            window->raise();
        } else if (insertAfter == kBottomOfStack) {
            window->lower();
        } else if (QWidget* sibling = windowOf(insertAfter);
                   sibling && sibling->parentWidget() == window->parentWidget()) {
            // A sibling under another parent, or a handle naming nothing, leaves the stacking
            // order unchanged.
            window->stackUnder(sibling);
        }
    }
    // The steps run in this fixed order, so with both ShowWindow and HideWindow set the window
    // ends up hidden.
    if (flags & WindowPosFlag::ShowWindow)
        window->show();
    if (flags & WindowPosFlag::HideWindow)
        window->hide();
    if (!(flags & WindowPosFlag::NoActivate))
        window->window()->activateWindow();
    return true;
}

} // namespace platform::forms
