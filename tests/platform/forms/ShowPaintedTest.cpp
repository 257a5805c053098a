#include "platform/forms/ShowPainted.h"

#include <QApplication>
#include <QPaintEvent>
#include <QWidget>
#include <gtest/gtest.h>

using platform::forms::showPainted;

namespace {

// A part of a window that counts the paints reaching it.
class CountingPart : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A window with a part that fills it, as a splash window holds its picture.
struct Window {
    QWidget frame;
    CountingPart* part = new CountingPart(&frame);

    Window()
    {
        frame.setGeometry(100, 100, 300, 200);
        part->setGeometry(frame.rect());
    }
};

} // namespace

TEST(ShowPainted, ReturnsOnceTheWindowAndItsPartsHavePainted)
{
    Window window;
    // The bound is far beyond any paint, so only the paint ends the wait.
    EXPECT_TRUE(showPainted(window.frame, 60'000));
    EXPECT_TRUE(window.frame.isVisible());
    EXPECT_GE(window.part->paints, 1);
}

TEST(ShowPainted, GivesUpWhenTheWindowCannotReachTheScreen)
{
    // A part shown inside a hidden window is never painted.
    QWidget hidden;
    CountingPart part(&hidden);
    EXPECT_FALSE(showPainted(part, 20));
    EXPECT_EQ(part.paints, 0);
}
