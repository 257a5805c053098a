/*
 * Copies a window's own border and scroll bars around a client widget. WindowFrame takes over the
 * client, lays it out inside an optional sunken border, keeps scroll state for each bar and shows
 * a FrameScrollBar only on request. A user action on a bar does not move it: FrameScrollBar puts
 * the slider back and emits a scroll code, which the frame sends to itself as a horizontal or
 * vertical scroll message. The slider moves only when setScrollInfo stores a position, clamps it
 * and displays the bar again. nTrackPos follows the thumb during a drag and falls back to nPos
 * when the drag ends.
 */
#include "platform/forms/WindowFrame.h"

#include "platform/core/OleColor.h"
#include "platform/forms/WindowHook.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

namespace platform::forms {

FrameScrollBar::FrameScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, &FrameScrollBar::onAction);
}

void FrameScrollBar::display(const ScrollInfo& info)
{
    // Signals are blocked, so displaying the stored state emits nothing back into the frame.
    const QSignalBlocker block(this);
    // An unsigned page above the int range is clamped to the largest int before use.
    const int page = static_cast<int>(qMin<quint32>(info.nPage, 0x7FFFFFFF));
    // The slider's maximum is the last position at which a whole page still fits: range 0 to 99
    // with page 10 gives 90. Without a page it is nMax, and it never drops below nMin.
    const int highest = qMax(info.nMin, page > 0 ? info.nMax - page + 1 : info.nMax);
    setRange(info.nMin, highest);
    setPageStep(qMax(1, page));
    setSingleStep(1);
    setValue(info.nPos);
}

void FrameScrollBar::setFlatStyle(int style)
{
    m_flatStyle = style;
    applyLook();
}

void FrameScrollBar::setFlatBars(bool on)
{
    m_flatBars = on;
    applyLook();
}

// A flat bar is drawn as plain face-coloured areas without bevels; a regular
// one, or any bar while flat bars are off, in the application's style.
void FrameScrollBar::applyLook()
{
    if (!m_flatBars || m_flatStyle == FlatScrollStyle::Regular) {
        setStyleSheet(QString());
        return;
    }
    const QString face = toQColor(systemOleColor(SystemColor::ButtonFace)).name();
    const QString shadow = toQColor(systemOleColor(SystemColor::ButtonShadow)).name();
    const QString track = toQColor(systemOleColor(SystemColor::ScrollBar)).name();
    setStyleSheet(QStringLiteral("QScrollBar { background: %1; border: none; }"
                                 "QScrollBar::handle { background: %2; border: 1px solid %3; }"
                                 "QScrollBar::add-line, QScrollBar::sub-line { background: %2; border: 1px solid %3; }")
                      .arg(track, face, shadow));
}

// The action has already moved the slider; it is put back, and the action
// goes to the window as a scroll code, which moves the bar by setting a
// position, or not.
void FrameScrollBar::onAction(int action)
{
    // Read before the slider is put back; this is where the action would have moved the thumb, and
    // it goes out as the requested position.
    const int requested = sliderPosition();
    int code = -1;
    switch (action) {
    case SliderSingleStepAdd: code = ScrollCode::LineDown; break;
    case SliderSingleStepSub: code = ScrollCode::LineUp; break;
    case SliderPageStepAdd: code = ScrollCode::PageDown; break;
    case SliderPageStepSub: code = ScrollCode::PageUp; break;
    case SliderToMinimum: code = ScrollCode::Top; break;
    case SliderToMaximum: code = ScrollCode::Bottom; break;
    case SliderMove: code = ScrollCode::ThumbTrack; break;
    default: return;
    }
    // value() still holds the position from before the action, because the slider position has not
    // yet become the value.
    setSliderPosition(value());
    emit scrollAction(code, requested);
}

void FrameScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Both are read before the base release ends the drag.
    const bool thumb = isSliderDown();
    const int position = sliderPosition();
    QScrollBar::mouseReleaseEvent(event);
    if (thumb)
        emit scrollAction(ScrollCode::ThumbPosition, position);
    // Every release ends with EndScroll, coming after ThumbPosition when the thumb was dragged.
    emit scrollAction(ScrollCode::EndScroll, 0);
}

WindowFrame::WindowFrame(QWidget* client, QWidget* parent) : QWidget(parent), m_client(client)
{
    // The frame now owns the client, so deleting the frame deletes the client too.
    client->setParent(this);
    const Qt::Orientation orientations[2] = {Qt::Horizontal, Qt::Vertical};
    for (int bar = 0; bar < 2; ++bar) {
        m_bars[bar].widget = new FrameScrollBar(orientations[bar], this);
        // Bars stay hidden until showScrollBar asks for them.
        m_bars[bar].widget->hide();
        connect(m_bars[bar].widget, &FrameScrollBar::scrollAction, this,
                [this, bar](int code, int position) { onScrollAction(bar, code, position); });
    }
    arrange();
}

void WindowFrame::setBorderStyle(int style)
{
    // Any style other than FixedSingle becomes NoBorder.
    m_borderStyle = style == FixedSingle ? FixedSingle : NoBorder;
    arrange();
    update();
}

ScrollInfo WindowFrame::scrollInfo(int bar) const
{
    if (bar != ScrollBarId::Horizontal && bar != ScrollBarId::Vertical)
        return {};
    return m_bars[bar].info;
}

int WindowFrame::highestPosition(const ScrollInfo& info)
{
    // Computed in 64 bits, so nMax minus a large page cannot overflow. For example, min 0, max 99
    // and page 10 give 90; a result below nMin gives nMin.
    const qint64 highest = info.nPage > 0 ? qint64(info.nMax) - qint64(info.nPage) + 1 : info.nMax;
    return static_cast<int>(qMax<qint64>(info.nMin, highest));
}

int WindowFrame::setScrollInfo(int bar, const ScrollInfo& given)
{
    if (bar != ScrollBarId::Horizontal && bar != ScrollBarId::Vertical)
        return 0;
    ScrollInfo& info = m_bars[bar].info;
    // The mask picks which fields are taken; the others keep their stored values.
    if (given.fMask & ScrollInfoMask::Range) {
        info.nMin = given.nMin;
        info.nMax = given.nMax;
    }
    if (given.fMask & ScrollInfoMask::Page)
        info.nPage = given.nPage;
    if (given.fMask & ScrollInfoMask::Pos)
        info.nPos = given.nPos;
    // The page cannot exceed the range, and the position stays where the
    // range and page allow.
    const qint64 span = qint64(info.nMax) - info.nMin + 1;
    // An empty or inverted range gets no page, and a page larger than the span shrinks to it:
    // range 0 to 9 with page 20 gives page 10.
    if (span <= 0)
        info.nPage = 0;
    else if (qint64(info.nPage) > span)
        info.nPage = static_cast<quint32>(span);
    // For example, range 0 to 99, page 10 and a requested position of 95 store 90.
    info.nPos = qBound(info.nMin, info.nPos, highestPosition(info));
    // While the thumb is held, nTrackPos keeps the dragged position.
    if (!m_bars[bar].widget->isSliderDown())
        info.nTrackPos = info.nPos;
    m_bars[bar].widget->display(info);
    // The caller gets the clamped position, not the one it asked for.
    return info.nPos;
}

bool WindowFrame::isScrollBarShown(int bar) const
{
    if (bar != ScrollBarId::Horizontal && bar != ScrollBarId::Vertical)
        return false;
    return m_bars[bar].shown;
}

void WindowFrame::showScrollBar(int bar, bool show)
{
    bool changed = false;
    for (int b = 0; b < 2; ++b) {
        // ScrollBarId::Both changes both bars; arrange runs only when some bar's flag actually
        // changed.
        if ((bar == b || bar == ScrollBarId::Both) && m_bars[b].shown != show) {
            m_bars[b].shown = show;
            changed = true;
        }
    }
    if (changed)
        arrange();
}

FrameScrollBar* WindowFrame::scrollBar(int bar) const
{
    if (bar != ScrollBarId::Horizontal && bar != ScrollBarId::Vertical)
        return nullptr;
    return m_bars[bar].widget;
}

void WindowFrame::setFlatScrollBars(bool flat)
{
    m_flat = flat;
    for (Bar& b : m_bars)
        b.widget->setFlatBars(flat);
}

void WindowFrame::setFlatStyle(int bar, int style)
{
    if (FrameScrollBar* widget = scrollBar(bar))
        widget->setFlatStyle(style);
}

QRect WindowFrame::clientRect() const
{
    const int border = m_borderStyle == FixedSingle ? kBorderWidth : 0;
    const int right = m_bars[ScrollBarId::Vertical].shown ? kScrollBarExtent : 0;
    const int bottom = m_bars[ScrollBarId::Horizontal].shown ? kScrollBarExtent : 0;
    // The bars take their width from the right and bottom, inside the border, and the client size
    // never goes below 0.
    return QRect(border, border, qMax(0, width() - 2 * border - right), qMax(0, height() - 2 * border - bottom));
}

void WindowFrame::arrange()
{
    const QRect client = clientRect();
    m_client->setGeometry(client);
    auto& horizontal = m_bars[ScrollBarId::Horizontal];
    auto& vertical = m_bars[ScrollBarId::Vertical];
    // Each bar is positioned whether shown or not, just below or right of the client rectangle.
    horizontal.widget->setGeometry(client.left(), client.bottom() + 1, client.width(), kScrollBarExtent);
    vertical.widget->setGeometry(client.right() + 1, client.top(), kScrollBarExtent, client.height());
    horizontal.widget->setVisible(horizontal.shown);
    vertical.widget->setVisible(vertical.shown);
    update();
}

void WindowFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void WindowFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor face = toQColor(systemOleColor(SystemColor::ButtonFace));
    // The square between two shown bars.
    if (m_bars[0].shown && m_bars[1].shown) {
        const QRect client = clientRect();
        p.fillRect(QRect(client.right() + 1, client.bottom() + 1, kScrollBarExtent, kScrollBarExtent), face);
    }
    if (m_borderStyle != FixedSingle)
        return;
    // A sunken edge: shadow and dark shadow on the top and left, highlight
    // and light on the bottom and right.
    auto bevel = [&](QRect r, SystemColor topLeft, SystemColor bottomRight) {
        const QColor tl = toQColor(systemOleColor(topLeft));
        const QColor br = toQColor(systemOleColor(bottomRight));
        // The top row stops one pixel short of the right edge and the left column one short of the
        // bottom, so the bottom-right colour owns those corners.
        p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), tl);
        p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), tl);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height() - 1), br);
    };
    bevel(rect(), SystemColor::ButtonShadow, SystemColor::ButtonHighlight);
    // The second ring lies one pixel inside the first.
    bevel(rect().adjusted(1, 1, -1, -1), SystemColor::DarkShadow3D, SystemColor::Light3D);
}

void WindowFrame::onScrollAction(int bar, int code, int position)
{
    if (code == ScrollCode::ThumbTrack)
        m_bars[bar].info.nTrackPos = position;
    const quint32 id = bar == ScrollBarId::Horizontal ? WindowMessageId::HScroll : WindowMessageId::VScroll;
    const bool carriesPosition = code == ScrollCode::ThumbTrack || code == ScrollCode::ThumbPosition;
    // The message is sent to the frame itself; only ThumbTrack and ThumbPosition pack a position
    // alongside the code.
    sendWindowMessage(this, {id, makeLong(code, carriesPosition ? position : 0), 0});
    // The reset comes after the message, so the handler still reads the dragged position.
    if (code == ScrollCode::ThumbPosition || code == ScrollCode::EndScroll)
        m_bars[bar].info.nTrackPos = m_bars[bar].info.nPos;
}

} // namespace platform::forms
