#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace platform {

// Where the pointer is relative to a drop target, as a drag-over reports it.
enum class DragState {
    Enter = 0, // the pointer has just come over the target
    Leave = 1, // the pointer has just left it
    Over = 2,  // the pointer moved within it
};

// The forms runtime's manual drag of a control. A handler begins the drag
// with the dragged control (the source); from then on the pointer's moves
// are drag-over events on the drop target under the pointer instead of
// mouse moves, and releasing the last mouse button drops the source on the
// target under the pointer and ends the drag. The release itself still
// reaches the control that holds the mouse, as its mouse-up.
//
// Pointer input reaches the controller through an application-wide event
// filter while a drag runs, so the real mouse and events sent by a test
// drive it alike; pointerMoved and pointerReleased take the same input
// directly.
class DragController : public QObject {
    Q_OBJECT
public:
    struct Target {
        // Positions are in the target widget's pixels.
        std::function<void(QWidget* source, QPoint pos, DragState state)> dragOver;
        std::function<void(QWidget* source, QPoint pos)> dragDrop;
    };

    explicit DragController(QObject* parent = nullptr);
    ~DragController() override;

    // Makes `widget` a drop target. Where targets overlap, the one added
    // last wins.
    void addTarget(QWidget* widget, Target handlers);

    // Begins dragging `source`. Beginning the drag that already runs does
    // nothing; another source ends the running drag without a drop first.
    void beginDrag(QWidget* source);
    // Ends the drag, dropping the source on the target under the cursor, as
    // a release there would; nothing when no drag runs.
    void endDrag();

    bool dragging() const { return m_source != nullptr; }
    QWidget* source() const { return m_source; }

    // Called after every drag has ended, however it ended, with its source.
    std::function<void(QWidget* source)> onDragEnded;

    // The pointer at a screen position while a drag runs.
    void pointerMoved(QPoint globalPos);
    void pointerReleased(QPoint globalPos);

    // The drop target under a screen position, or null: a visible target
    // whose own rectangle and every enclosing widget's hold the point.
    QWidget* targetAt(QPoint globalPos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> widget;
        Target handlers;
    };
    const Entry* entryFor(const QWidget* widget) const;
    void finish(bool drop, QPoint globalPos);

    std::vector<Entry> m_targets;
    QPointer<QWidget> m_source;
    QPointer<QWidget> m_over; // the target the pointer was last over
    bool m_filtering = false;
};

} // namespace platform
