#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

namespace platform {

// An up-down control: two arrow buttons that step a 32-bit value by 1
// within its range and stop at its ends. The program may put any value in;
// Change follows every change of the value, by the arrows or by the
// program. Attached to a buddy, it stands against the buddy's right edge
// with the buddy's height.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    qint32 value() const { return m_value; }
    void setValue(qint32 value);
    qint32 minimum() const { return m_min; }
    qint32 maximum() const { return m_max; }
    void setRange(qint32 min, qint32 max);

    void attachTo(QWidget* buddy);
    QWidget* buddy() const { return m_buddy; }

    // One step of the arrows: up goes towards the maximum.
    void stepUp();
    void stepDown();

    std::function<void()> Change;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutArrows();

    QToolButton* m_up;
    QToolButton* m_down;
    QWidget* m_buddy = nullptr;
    qint32 m_value = 0;
    qint32 m_min = 0;
    qint32 m_max = 10;
};

} // namespace platform
