/*
 * Fills the strip with one colour and outlines it with another at a fixed pixel height, letting
 * every mouse press fall through to the widget beneath.
 */
#include "app/editor/kpTitleBar2.h"

#include "platform/core/OleColor.h"
#include "platform/core/Units.h"

#include <QPainter>

namespace ostrel {

namespace {
constexpr std::uint32_t kBackColor = 0x808080;
constexpr std::uint32_t kBorderColor = 0xC0C0C0;
} // namespace

kpTitleBar2::kpTitleBar2(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(platform::twipsToPixelsY(kHeightTwips));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void kpTitleBar2::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), platform::toQColor(platform::OleColor(kBackColor)));
    p.setPen(platform::toQColor(platform::OleColor(kBorderColor)));
    // Shrunk by one pixel, since drawRect on rect() would put the right and bottom edges just
    // outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace ostrel
