/*
 * A pair of auto-repeating arrow buttons that step a 32-bit value within a range and run the
 * Change handler through the forms event dispatch whenever the value changes. The arrows fill the
 * widget's upper and lower halves, laid out again on each resize, and attachTo sets the widget
 * just right of a buddy with the buddy's height.
 */
#include "platform/controls/UpDown.h"

#include "platform/forms/EventDispatch.h"

#include <QToolButton>

namespace platform {

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {m_up, m_down}) {
        arrow->setAutoRepeat(true);
        // The arrows take no focus, so clicking them leaves the focus where it was.
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::stepDown);
    layOutArrows();
}

void UpDown::setValue(qint32 value)
{
    // An equal value runs no handler.
    if (value == m_value)
        return;
    m_value = value;
    if (Change)
        forms::runEventHandler(this, Change);
}

void UpDown::setRange(qint32 min, qint32 max)
{
    m_min = min;
    m_max = max;
}

void UpDown::stepUp()
{
    if (m_value < m_max)
        setValue(std::max(m_value + 1, m_min));
}

void UpDown::stepDown()
{
    if (m_value > m_min)
        setValue(std::min(m_value - 1, m_max));
}

void UpDown::attachTo(QWidget* buddy)
{
    m_buddy = buddy;
    if (buddy)
        setGeometry(buddy->geometry().right() + 1, buddy->y(), width(), buddy->height());
}

void UpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutArrows();
}

void UpDown::layOutArrows()
{
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

} // namespace platform
