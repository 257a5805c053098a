#include "platform/controls/CheckBox.h"
#include "platform/core/OleColor.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QColor pixel(platform::CheckBox& box, QPoint at)
{
    return box.grab().toImage().pixelColor(at);
}

// The graphical style: a button that a click presses in and the next click
// lets out; ticked it shows a sunken edge, unticked a raised one.
TEST(CheckBox, AClickTicksItAndItStaysPressedIn)
{
    platform::CheckBox box(QStringLiteral("Echo"));
    box.resize(100, 25);
    box.show();
    const QColor highlight =
        platform::toQColor(platform::systemOleColor(platform::SystemColor::ButtonHighlight));
    const QColor darkShadow =
        platform::toQColor(platform::systemOleColor(platform::SystemColor::DarkShadow3D));
    const QPoint topLeft(0, 0);
    const QPoint bottomRight(99, 24);

    EXPECT_FALSE(box.ticked());
    EXPECT_EQ(pixel(box, topLeft), highlight);
    EXPECT_EQ(pixel(box, bottomRight), darkShadow);

    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_TRUE(box.ticked());
    EXPECT_EQ(pixel(box, topLeft), darkShadow);
    EXPECT_EQ(pixel(box, bottomRight), highlight);

    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_FALSE(box.ticked());
    EXPECT_EQ(pixel(box, topLeft), highlight);
}

} // namespace
