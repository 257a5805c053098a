/*
 * beginDrag stores the source and installs an application-wide event filter and a drag cursor.
 * While a source is set, mouse moves go to pointerMoved, which tracks the target under the pointer
 * in m_over and reports Leave, Enter or Over. A release of the last button, or endDrag, goes to
 * finish, which clears the drag, removes the filter and cursor, and then calls dragDrop and
 * onDragEnded. m_filtering pairs each installed filter and override cursor with exactly one
 * removal.
 */
#include "platform/controls/DragController.h"

#include "platform/services/Services.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace platform {

DragController::DragController(QObject* parent) : QObject(parent) {}

DragController::~DragController()
{
    // Undoes the filter and cursor here too, so the application's override-cursor stack stays
    // balanced.
    if (m_filtering) {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

void DragController::addTarget(QWidget* widget, Target handlers)
{
    m_targets.push_back({widget, std::move(handlers)});
}

const DragController::Entry* DragController::entryFor(const QWidget* widget) const
{
    // When a widget is added twice, the first entry's handlers answer.
    for (const Entry& entry : m_targets)
        if (entry.widget == widget)
            return &entry;
    return nullptr;
}

QWidget* DragController::targetAt(QPoint globalPos) const
{
    // Searched from the end, so the target added last wins where targets overlap.
    for (auto it = m_targets.rbegin(); it != m_targets.rend(); ++it) {
        QWidget* widget = it->widget;
        if (!widget || !widget->isVisible())
            continue;
        // A widget reaches beyond its parent's edges only where nobody sees it.
        bool inside = true;
        // Walks up through the parents: a target pushed partly past its parent's edge is skipped
        // at a point inside the target but outside the parent.
        for (QWidget* w = widget; w && inside; w = w->parentWidget())
            inside = w->rect().contains(w->mapFromGlobal(globalPos));
        if (inside)
            return widget;
    }
    return nullptr;
}

void DragController::beginDrag(QWidget* source)
{
    if (!source || source == m_source)
        return;
    // A different source ends the running drag without a drop, so onDragEnded runs for the old
    // source before the new drag begins.
    if (m_source)
        finish(false, {});
    m_source = source;
    m_over = nullptr;
    // The filter and cursor are installed once; switching to another source keeps them.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
        m_filtering = true;
    }
}

void DragController::endDrag()
{
    if (m_source)
        finish(true, platform::cursorPos());
}

void DragController::pointerMoved(QPoint globalPos)
{
    if (!m_source)
        return;
    // Kept in a local because a handler may end or restart the drag and clear m_source.
    QWidget* source = m_source;
    QWidget* target = targetAt(globalPos);
    if (target != m_over) {
        if (QWidget* left = m_over) {
            // Cleared before the Leave handler runs, so a handler that reads or restarts the drag
            // sees no stale target.
            m_over = nullptr;
            if (const Entry* entry = entryFor(left); entry && entry->handlers.dragOver)
                entry->handlers.dragOver(source, left->mapFromGlobal(globalPos), DragState::Leave);
        }
        m_over = target;
        if (target) {
            if (const Entry* entry = entryFor(target); entry->handlers.dragOver)
                entry->handlers.dragOver(source, target->mapFromGlobal(globalPos), DragState::Enter);
        }
        // A move that changes target reports only Leave and Enter, no Over.
        return;
    }
    if (target) {
        if (const Entry* entry = entryFor(target); entry->handlers.dragOver)
            entry->handlers.dragOver(source, target->mapFromGlobal(globalPos), DragState::Over);
    }
}

void DragController::pointerReleased(QPoint globalPos)
{
    if (m_source)
        finish(true, globalPos);
}

void DragController::finish(bool drop, QPoint globalPos)
{
    QWidget* source = m_source;
    // The drag is over before any handler runs, so that a handler may begin
    // the next one.
    m_source = nullptr;
    m_over = nullptr;
    if (m_filtering) {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
        m_filtering = false;
    }
    if (drop) {
        // The target is looked up again at the drop point, since m_over has already been cleared.
        if (QWidget* target = targetAt(globalPos)) {
            if (const Entry* entry = entryFor(target); entry->handlers.dragDrop)
                entry->handlers.dragDrop(source, target->mapFromGlobal(globalPos));
        }
    }
    if (onDragEnded)
        onDragEnded(source);
}

bool DragController::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is inert unless a drag runs, and it only looks at widgets.
    if (!m_source || !watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        // While dragging, the pointer's moves are drag-overs, not mouse moves.
        pointerMoved(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        // Swallowed, so no widget sees the move as a mouse move.
        return true;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // buttons() holds the buttons still down after this release, so only the last button
        // drops. False lets the release reach the widget as its mouse-up.
        if (mouse->buttons() == Qt::NoButton)
            pointerReleased(mouse->globalPosition().toPoint());
        return false;
    }
    default:
        return false;
    }
}

} // namespace platform
