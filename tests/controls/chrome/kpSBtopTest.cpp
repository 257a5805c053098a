/*
 * Tests the kpSBtop header bar: a fixed-height bar made of a left end, a stretching middle and a
 * draggable right end, with a stored minimum width and a SizeState property that raises SizeChange
 * on each put. HeaderHost sites one bar at 3945 x 945 twips (263 x 63 pixels). It logs SizeChange
 * with its argument and the property last notified at that moment, and every other event as Resize
 * with the width in twips.
 */
#include "controls/chrome/kpSBtop.h"

#include "platform/forms/Form.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <gtest/gtest.h>

using kpcontrols::kpSBtop;
using platform::PropertyBag;
using platform::Variant;
using testsupport::MouseDriver;
namespace com = platform::com;
namespace forms = platform::forms;

namespace {

using Events = std::vector<std::string>;

class HeaderHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar = new kpSBtop;
        ext = form.siteControl(com::Ref<com::Object>(static_cast<com::Control*>(bar)), QStringLiteral("hdr"));
        ext->onEvent(kpSBtop::kEventInterfaceId, [this](com::MemberId n, com::Arguments& args) {
            if (n == kpSBtop::SizeChange)
                events.push_back("SizeChange " + std::to_string(args.at(0).toInt()) + " after " +
                                 form.changedProperties().last().toStdString());
            else
                events.push_back("Resize " + std::to_string(int(ext->width())));
        });
        ext->move(0, 0, 3945, 945);
        events.clear();
    }
    QWidget* window() const { return bar->window(); }
    // A point x pixels into the right end, 30 pixels down.
    QPoint onHandle(int x) const { return {bar->rightPart().left() + x, 30}; }

    testsupport::FakeServices fake;
    forms::Form form;
    kpSBtop* bar = nullptr;
    forms::Extender* ext = nullptr;
    Events events;
};

} // namespace

TEST_F(HeaderHost, LayoutOfTheThreePieces)
{
    // Even at 2000 twips the window stays 63 pixels high.
    ext->setHeight(2000);
    EXPECT_EQ(window()->height(), 63);
    // Each end is 8 pixels, so the middle runs from 8 to 263 - 8 = 255.
    EXPECT_EQ(bar->rightPart().left(), 255);
    EXPECT_EQ(bar->centerPart().left(), 8);
    EXPECT_EQ(bar->centerPart().width(), 247);
    EXPECT_EQ(bar->centerPart().height(), 63);
    events.clear();
    // 100 pixels is below the 160 minimum, so the width becomes 2400 twips and Resize is raised
    // twice.
    ext->setWidth(1500);
    EXPECT_EQ(ext->width(), 2400);
    EXPECT_EQ(events, (Events{"Resize 2400", "Resize 2400"}));
    // A bar narrower than its two ends leaves the middle no width.
    ext->put(kpSBtop::idMinWidth, Variant(qint16(0)));
    // At 10 pixels the right end moves to 10 - 8 = 2 and the middle's width stays at 0.
    EXPECT_NO_THROW(ext->setWidth(150));
    EXPECT_EQ(bar->centerPart().width(), 0);
    EXPECT_EQ(bar->rightPart().left(), 2);
}

TEST_F(HeaderHost, EveryPutOfTheSizeStateIsAnnouncedAfterTheNotification)
{
    // The repeated 1 is still announced, and 7 is accepted as given.
    for (qint32 state : {1, 1, 7}) {
        SCOPED_TRACE(state);
        events.clear();
        ext->put(kpSBtop::idSizeState, Variant(state));
        EXPECT_EQ(events, (Events{"SizeChange " + std::to_string(state) + " after SizeState"}));
        EXPECT_EQ(ext->get(kpSBtop::idSizeState).toInt(), state);
    }
    events.clear();
    // Reading the state raises no event.
    ext->get(kpSBtop::idSizeState);
    EXPECT_TRUE(events.empty());
}

TEST_F(HeaderHost, DragOfTheRightEnd)
{
    struct Case {
        const char* name;
        double width;
        int moveBy;
        double expectWidth;
        Events events;
    };
    // 200 + 10 pixels = 3150 twips with a single event. 164 - 10 = 154 pixels is under the
    // minimum, and 32700 + 150 twips passes 16 bits, so both of these are dropped without events.
    const Case cases[] = {
        {"+10 pixels", 3000, 10, 3150, {"Resize 3150"}},
        {"below the minimum", 2460, -10, 2460, {}},
        {"past 16 bits", 32700, 10, 32700, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ext->setWidth(c.width);
        events.clear();
        MouseDriver::press(window(), onHandle(2));
        MouseDriver::move(window(), onHandle(2 + c.moveBy), Qt::LeftButton);
        MouseDriver::release(window(), onHandle(2 + c.moveBy));
        EXPECT_EQ(ext->width(), c.expectWidth);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(bar->isDragging());
    }
    // Hovering the right end without a press shows the horizontal sizing cursor.
    MouseDriver::move(window(), onHandle(3));
    EXPECT_EQ(window()->cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(HeaderHost, StoredSettingsReadWithoutAnnouncing)
{
    // The fixture's bar starts at the defaults.
    EXPECT_EQ(bar->minWidth(), 160);
    EXPECT_EQ(bar->sizeState(), kpSBtop::ssContracted);
    PropertyBag stored;
    stored.writeProperty(QStringLiteral("sizestate"), Variant(qint32(1)));
    form.setStoredSettings(QStringLiteral("read"), -1, stored);
    auto* read = new kpSBtop;
    auto* readExt = form.siteControl(com::Ref<com::Object>(static_cast<com::Control*>(read)), QStringLiteral("read"));
    bool announced = false;
    readExt->onEvent(kpSBtop::kEventInterfaceId, [&](com::MemberId n, com::Arguments&) {
        announced |= n == kpSBtop::SizeChange;
    });
    // The stored state 1 is read as given, and the minimum keeps its default.
    EXPECT_EQ(read->sizeState(), 1);
    EXPECT_EQ(read->minWidth(), 160);
    EXPECT_FALSE(announced);
    PropertyBag written;
    // The fixture's bar, still at its defaults, writes nothing.
    static_cast<forms::SitedControl*>(bar)->runWriteProperties(written);
    EXPECT_TRUE(written.isEmpty());
}
