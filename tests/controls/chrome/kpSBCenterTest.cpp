/*
 * Tests the kpSBCenter panel: its right-hand handle can be dragged with either mouse button to
 * change the width, and layout widens the panel to a stored minimum width. PanelHost sites each
 * panel under a fresh name with a stored minwidth and extent. It logs BeforeResize with its
 * argument and Resize with the extender's width in twips, and runs an optional hook inside Resize.
 * Widths are set in twips and checked in pixels at 15 twips per pixel. The handle is 4 pixels wide
 * at the right edge, so its left is the width minus 4.
 */
#include "controls/chrome/kpSBCenter.h"

#include "platform/forms/Form.h"
#include "platform/forms/PropertyBag.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kpcontrols::kpSBCenter;
using platform::PropertyBag;
using platform::Variant;
using testsupport::MouseDriver;
namespace com = platform::com;
namespace forms = platform::forms;

class PanelHost : public ::testing::Test {
protected:
    // Sites a panel with the stored "minwidth" (none: a new instance) and
    // records its events as text.
    kpSBCenter* site(std::optional<qint16> storedMinWidth, double width, double height = 3000)
    {
        const QString name = QStringLiteral("kpSBC%1").arg(++m_sited);
        // Without a stored min width nothing is put on the form, so the panel is sited as a new
        // instance.
        if (storedMinWidth) {
            PropertyBag bag;
            bag.writeProperty(QStringLiteral("minwidth"), Variant(*storedMinWidth));
            bag.setExtent(4800, height);
            form.setStoredSettings(name, -1, bag);
        }
        panel = new kpSBCenter;
        extender = form.siteControl(com::Ref<com::Object>(panel), name);
        extender->onEvent(kpSBCenter::kEventInterfaceId, [this](com::MemberId n, com::Arguments& args) {
            if (n == kpSBCenter::Resize) {
                events.push_back("Resize " + std::to_string(int(extender->width())));
                if (onResize)
                    onResize();
            } else if (n == kpSBCenter::BeforeResize) {
                events.push_back("BeforeResize " + std::to_string(args.at(0).toInt()));
            }
        });
        // The events raised by this first move are cleared, so each test sees only the events it
        // causes.
        extender->move(0, 0, width, height);
        events.clear();
        return panel;
    }

    QWidget* window() const { return extender->window(); }
    // A point on the handle, x pixels from its left edge.
    QPoint onHandle(int x, int y = 10) const { return {panel->handlePart().left() + x, y}; }

    testsupport::FakeServices fake;
    forms::Form form;
    kpSBCenter* panel = nullptr;
    forms::Extender* extender = nullptr;
    std::vector<std::string> events;
    std::function<void()> onResize;

private:
    int m_sited = 0;
};

using Events = std::vector<std::string>;

TEST_F(PanelHost, MinimumWidthWidensThePanelWithADoubleResize)
{
    site(160, 4800);
    // 2000 twips is 133 pixels, below the minimum of 160, so the panel resizes itself to 160 * 15
    // = 2400 twips.
    extender->setWidth(2000);  // 133 pixels
    EXPECT_EQ(extender->width(), 2400);
    EXPECT_EQ(window()->width(), 160);
    // The nested layout raises Resize first; the outer one then goes on.
    EXPECT_EQ(events, (Events{"Resize 2400", "Resize 2400"}));
    // The handle takes the last 4 of the 160 pixels.
    EXPECT_EQ(panel->handlePart().left(), 156);
}

TEST_F(PanelHost, DragStepWidensThePanelAndMovesTheHandle)
{
    // 3000 twips = 200 pixels, with the handle at 196.
    site(160, 3000);
    MouseDriver::press(window(), onHandle(2));
    // Grabbed 2 pixels into the handle and moved 10 right: 210 pixels = 3150 twips. BeforeResize
    // announces the new width before Resize.
    MouseDriver::move(window(), onHandle(12), Qt::LeftButton);
    EXPECT_EQ(events, (Events{"BeforeResize 3150", "Resize 3150"}));
    EXPECT_EQ(extender->width(), 3150);
    EXPECT_EQ(panel->handlePart().left(), 206);
    // The grabbed point stays under the cursor: a further move of 5 pixels
    // adds 5 pixels.
    MouseDriver::move(window(), QPoint(206 + 2 + 5, 10), Qt::LeftButton);
    // 215 pixels * 15 = 3225.
    EXPECT_EQ(extender->width(), 3225);
    MouseDriver::release(window(), QPoint(213, 10));
    EXPECT_FALSE(panel->isDragging());
    EXPECT_EQ(events.back(), "Resize 3225");
}

TEST_F(PanelHost, DragStepsAgainstTheMinimum)
{
    struct Case {
        const char* name;
        int moveBy;
        Events events;
        double width;
    };
    // 2460 twips = 164 pixels against a minimum of 160. -10 asks for 154 and is dropped with no
    // event. -4 reaches exactly 160 = 2400 twips and is taken. A move that changes only y raises
    // BeforeResize with the unchanged width but no Resize.
    const Case cases[] = {
        {"below the minimum is dropped", -10, {}, 2460},
        {"exactly the minimum is taken", -4, {"BeforeResize 2400", "Resize 2400"}, 2400},
        {"purely vertical move", 0, {"BeforeResize 2460"}, 2460},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new panel, so earlier drags do not carry over.
        site(160, 2460);
        MouseDriver::press(window(), onHandle(2));
        MouseDriver::move(window(), onHandle(2 + c.moveBy, 30), Qt::LeftButton);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(extender->width(), c.width);
        MouseDriver::release(window(), onHandle(2));
    }
}

TEST_F(PanelHost, RightButtonDragsLikeTheLeft)
{
    site(160, 3000);
    // The right button drags the same 10 pixels, to 3150 twips.
    MouseDriver::press(window(), onHandle(1), Qt::RightButton);
    MouseDriver::move(window(), onHandle(11), Qt::RightButton);
    MouseDriver::release(window(), onHandle(11), Qt::RightButton);
    EXPECT_EQ(extender->width(), 3150);
    // Without a press, moves over the handle drag nothing.
    events.clear();
    MouseDriver::move(window(), onHandle(3));
    EXPECT_TRUE(events.empty());
}

TEST_F(PanelHost, HostThatResetsTheWidthInItsResizeHandlerKeepsItsWidth)
{
    // 4755 twips = 317 pixels. The hook puts that width back inside every Resize.
    site(180, 4755);
    onResize = [this] { extender->setWidth(4755); };
    MouseDriver::press(window(), onHandle(2));
    // +20 pixels asks for 5055. The host's reset raises a second Resize at 4755, and that width
    // stays.
    MouseDriver::move(window(), onHandle(22), Qt::LeftButton);
    EXPECT_EQ(events, (Events{"BeforeResize 5055", "Resize 5055", "Resize 4755"}));
    EXPECT_EQ(extender->width(), 4755);
    events.clear();
    // The handle is back at 313, so this point is 325. With the grab still 2 pixels in, the new
    // width is 327 pixels = 4905 twips, and the hook resets it again.
    MouseDriver::move(window(), onHandle(12), Qt::LeftButton);
    EXPECT_EQ(events, (Events{"BeforeResize 4905", "Resize 4905", "Resize 4755"}));
    events.clear();
    MouseDriver::release(window(), onHandle(12));
    // Release raises nothing further.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(extender->width(), 4755);
}

TEST_F(PanelHost, DragStepBeyondSixteenBitsIsDropped)
{
    // 32700 twips = 2180 pixels. 10 more would be 32850 twips, past the 32767 of a signed 16-bit
    // value, so the step is dropped.
    site(160, 32700);
    MouseDriver::press(window(), onHandle(2));
    MouseDriver::move(window(), onHandle(12), Qt::LeftButton);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(extender->width(), 32700);
    // A step back into the range is taken again.
    MouseDriver::move(window(), onHandle(0), Qt::LeftButton);
    EXPECT_EQ(events, (Events{"BeforeResize 32670", "Resize 32670"}));
}

TEST_F(PanelHost, NewMinimumWaitsForTheNextLayout)
{
    site(160, 4500);  // 300 pixels
    // The new minimum is announced as MinWidth but takes effect only at the next layout, here the
    // height change: 400 * 15 = 6000 twips.
    extender->put(kpSBCenter::idMinWidth, Variant(qint16(400)));
    EXPECT_EQ(form.changedProperties().last(), "MinWidth");
    EXPECT_EQ(extender->width(), 4500);
    EXPECT_TRUE(events.empty());
    extender->setHeight(4000);
    EXPECT_EQ(extender->width(), 6000);
    EXPECT_EQ(window()->width(), 400);
}

TEST_F(PanelHost, MinimumOfZeroOrLessImposesNone)
{
    site(-5, 4500);
    // 150 twips = 10 pixels stays, and the handle sits at 10 - 4 = 6.
    extender->setWidth(150);
    EXPECT_EQ(extender->width(), 150);
    EXPECT_EQ(panel->handlePart().left(), 6);
}

TEST_F(PanelHost, StripsRunOverTheFullHeight)
{
    // 10260 twips = 684 pixels high and 4800 twips = 320 pixels wide.
    site(160, 4800, 10260);
    EXPECT_EQ(panel->handlePart().height(), 684);
    EXPECT_EQ(panel->leftEdgePart().height(), 684);
    EXPECT_EQ(panel->leftEdgePart().left(), 0);
    // Both strips are lightest at the outer edge.
    const QImage image = window()->grab().toImage();
    // The left strip covers x 0 to 3 and the handle x 316 to 319, each lightest at the panel's
    // outer edge; the middle is white.
    EXPECT_EQ(image.pixel(0, 300), qRgb(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(image.pixel(3, 300), qRgb(0xE9, 0xE9, 0xE9));
    EXPECT_EQ(image.pixel(316, 300), qRgb(0xE9, 0xE9, 0xE9));
    EXPECT_EQ(image.pixel(319, 300), qRgb(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(image.pixel(160, 300), qRgb(0xFF, 0xFF, 0xFF));
}

TEST(PanelSettings, MinWidthDefaultsTo160)
{
    testsupport::FakeServices fake;
    forms::Form form;
    auto* fresh = new kpSBCenter;
    form.siteControl(com::Ref<com::Object>(fresh), QStringLiteral("fresh"));
    // A new instance and a panel read from an empty bag both start at 160.
    EXPECT_EQ(fresh->minWidth(), 160);

    form.setStoredSettings(QStringLiteral("stored"), -1, PropertyBag());
    auto* stored = new kpSBCenter;
    form.siteControl(com::Ref<com::Object>(stored), QStringLiteral("stored"));
    EXPECT_EQ(stored->minWidth(), 160);

    PropertyBag written;
    static_cast<forms::SitedControl*>(stored)->runWriteProperties(written);
    // At the default nothing is written; once changed, the 16-bit value is written and reads back
    // under MINWIDTH.
    EXPECT_TRUE(written.isEmpty());
    stored->setMinWidth(180);
    static_cast<forms::SitedControl*>(stored)->runWriteProperties(written);
    EXPECT_EQ(written.readProperty(QStringLiteral("MINWIDTH")), Variant(qint16(180)));
}

} // namespace
