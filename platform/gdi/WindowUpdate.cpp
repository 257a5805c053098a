/*
 * One process-wide Lock records the locked window and its earlier updatesEnabled setting.
 * lockWindowUpdate fills in and releases that record, and lockedWindow reads it. QPointer makes a
 * destroyed window read as null, so deleting the locked window frees the lock.
 */
#include "platform/gdi/WindowUpdate.h"

#include <QPointer>
#include <QWidget>

namespace platform::gdi {

namespace {

struct Lock {
    QPointer<QWidget> window;
    // The window's own setting before the lock, put back on release.
    bool updatesWereEnabled = true;
};

Lock& theLock()
{
    static Lock lock;
    return lock;
}

} // namespace

bool lockWindowUpdate(QWidget* window)
{
    Lock& lock = theLock();
    if (!window) {
        // A window destroyed while locked reads as null here and is skipped.
        if (QWidget* held = lock.window) {
            held->setUpdatesEnabled(lock.updatesWereEnabled);
            held->update();
        }
        lock.window = nullptr;
        return true;
    }
    // Locking the window that already holds the lock also fails.
    if (lock.window)
        return false;
    lock.window = window;
    lock.updatesWereEnabled = window->updatesEnabled();
    window->setUpdatesEnabled(false);
    return true;
}

QWidget* lockedWindow()
{
    return theLock().window;
}

std::optional<Rect> clientRect(const QWidget* window)
{
    if (!window)
        return std::nullopt;
    return Rect{0, 0, window->width(), window->height()};
}

} // namespace platform::gdi
