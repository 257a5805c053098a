/*
 * Checks PartSurface, which draws windowless parts and routes mouse input among them. Parts are
 * kept in the order added, earlier ones on top. A press goes to the topmost visible part that
 * takes the mouse, else to the surface's own handlers, and the pressed part or an explicit capture
 * keeps the mouse until the release. Further tests cover the Down, Up, Click and DblClick order
 * under FakeServices time, switched-off input, drawing order, bringing a part to the front,
 * per-part pointers, and a RuntimeError from a handler shown as a message box.
 */
#include "platform/core/RuntimeError.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Line.h"
#include "platform/forms/PartSurface.h"
#include "platform/forms/Shape.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <gtest/gtest.h>

using namespace platform::forms;
using testsupport::MouseDriver;

namespace {

// A surface with, top first: a shape over everything, a label, an image
// partly under the label, a line and a hidden label; every mouse event is
// recorded with the name of what took it.
class PartsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface.resize(200, 100);
        shape.move(0, 0, 200, 100);
        label.move(10, 10, 60, 20);
        image.move(50, 10, 60, 40);
        line.setEnds(0, 90, 200, 90);
        hidden.move(150, 60, 40, 30);
        hidden.setVisible(false);
        // Added top first: shape over label over image over line over hidden, the order that hit
        // tests and drawing follow.
        for (InnerPart* part : std::initializer_list<InnerPart*>{&shape, &label, &image, &line, &hidden})
            surface.addPart(part);
        // Shape and line get no handlers; only the surface and the three parts log.
        record(surface.surfaceHandlers(), "surface");
        record(label.handlers(), "lbl");
        record(image.handlers(), "img");
        record(hidden.handlers(), "hidden");
    }

    void record(MouseHandlers& h, const std::string& who)
    {
        h.mouseDown = [this, who](const MouseArgs& a) { log.push_back(who + " Down " + std::to_string(a.button)); };
        h.mouseUp = [this, who](const MouseArgs& a) { log.push_back(who + " Up " + std::to_string(a.button)); };
        h.mouseMove = [this, who](const MouseArgs& a) {
            log.push_back(who + " Move " + std::to_string(a.x) + "," + std::to_string(a.y));
        };
        h.click = [this, who] { log.push_back(who + " Click"); };
        h.dblClick = [this, who] { log.push_back(who + " DblClick"); };
    }

    testsupport::FakeServices fake;
    PartSurface surface;
    Shape shape{QStringLiteral("shpAll")};
    Label label{QStringLiteral("lbl")};
    Image image{QStringLiteral("img")};
    Line line{QStringLiteral("ln")};
    Label hidden{QStringLiteral("hidden")};
    std::vector<std::string> log;
};

} // namespace

TEST_F(PartsFixture, TopmostPartThatTakesTheMouseIsHit)
{
    struct Case {
        const char* name;
        QPoint at;
        std::string taker;
    };
    // (55, 15) lies in both the label (10..70, 10..30) and the image (50..110, 10..50), so the
    // label above wins; (100, 40) is past the label's right edge; (160, 70) falls inside the
    // hidden label's rectangle.
    const Case cases[] = {
        {"label over image; the shape above both lets the mouse through", {55, 15}, "lbl"},
        {"image where the label does not reach", {100, 40}, "img"},
        {"bare surface under the shape", {5, 60}, "surface"},
        {"a line is never hit", {20, 90}, "surface"},
        {"a hidden part is never hit", {160, 70}, "surface"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        MouseDriver::click(&surface, c.at);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.taker + " Down 1");
    }
}

TEST_F(PartsFixture, EventsFollowTheRuntimeOrder)
{
    struct Case {
        const char* name;
        std::function<void()> input;
        std::vector<std::string> events;
    };
    const QPoint inLabel(20, 15);
    // A second press within the double-click time gives DblClick in place of Down; a release off
    // the pressed part still reaches it as Up but makes no Click, and a release with no press goes
    // to the part under it.
    const Case cases[] = {
        {"click", [&] { MouseDriver::click(&surface, inLabel); }, {"lbl Down 1", "lbl Up 1", "lbl Click"}},
        {"right-button click",
         [&] { MouseDriver::click(&surface, inLabel, Qt::RightButton); },
         {"lbl Down 2", "lbl Up 2", "lbl Click"}},
        {"double click",
         [&] { MouseDriver::doubleClick(&surface, inLabel); },
         {"lbl Down 1", "lbl Up 1", "lbl Click", "lbl DblClick", "lbl Up 1"}},
        {"release outside the part",
         [&] {
             MouseDriver::press(&surface, inLabel);
             MouseDriver::release(&surface, {150, 80});
         },
         {"lbl Down 1", "lbl Up 1"}},
        {"release whose press went elsewhere", [&] { MouseDriver::release(&surface, inLabel); }, {"lbl Up 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        fake.advance(10000); // well apart from any earlier click
        c.input();
        EXPECT_EQ(log, c.events);
    }
}

TEST_F(PartsFixture, ClicksFurtherApartThanTheDoubleClickTimeStaySingle)
{
    ClickSequencer::setDoubleClickInterval(500);
    MouseDriver::click(&surface, {20, 15});
    // One millisecond past the 500 set above, so the second press starts a new click.
    fake.advance(501);
    MouseDriver::click(&surface, {20, 15});
    EXPECT_EQ(log, (std::vector<std::string>{"lbl Down 1", "lbl Up 1", "lbl Click", "lbl Down 1", "lbl Up 1",
                                             "lbl Click"}));
}

TEST_F(PartsFixture, PressedPartKeepsTheMouseUntilRelease)
{
    MouseDriver::press(&surface, {20, 15});
    MouseDriver::move(&surface, {100, 40}, Qt::LeftButton); // over the image
    MouseDriver::release(&surface, {100, 40});
    MouseDriver::move(&surface, {100, 41});
    // Move coordinates are relative to the part: (100, 40) minus the label's (10, 10) gives 90,30
    // while the label holds the mouse, and after the release (100, 41) minus the image's (50, 10)
    // gives 50,31.
    EXPECT_EQ(log, (std::vector<std::string>{"lbl Down 1", "lbl Move 90,30", "lbl Up 1", "img Move 50,31"}));
}

TEST_F(PartsFixture, InputSwitchedOffReachesNothingButDrawingGoesOn)
{
    label.setCaption(QStringLiteral("Text"));
    const QImage before = surface.grab().toImage();
    surface.setInputEnabled(false);
    MouseDriver::click(&surface, {20, 15});
    MouseDriver::move(&surface, {5, 60});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(surface.grab().toImage(), before);
    surface.setInputEnabled(true);
    MouseDriver::click(&surface, {20, 15});
    // Once input is back, a click logs its Down, Up and Click again.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(PartsFixture, EarlierPartsAreDrawnOverLaterOnes)
{
    surface.setBackColor(platform::OleColor(0xFFFFFF));
    label.setBackStyle(Label::Opaque);
    label.setBackColor(platform::OleColor(0x0000FF)); // red
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    image.setPicture(picture);
    shape.setBorderColor(platform::OleColor(0x00FF00)); // green frame on top of all
    const QImage shot = surface.grab().toImage();
    EXPECT_EQ(shot.pixel(55, 15), qRgb(255, 0, 0));  // label over image
    EXPECT_EQ(shot.pixel(100, 40), qRgb(0, 0, 255)); // image alone
    EXPECT_EQ(shot.pixel(0, 50), qRgb(0, 255, 0));   // the shape's frame
    EXPECT_EQ(shot.pixel(199, 50), qRgb(0, 255, 0));
    // Inside the shape but away from the label and image, the surface's white shows through, so
    // the shape draws only its frame here.
    EXPECT_EQ(shot.pixel(30, 60), qRgb(255, 255, 255));
}

TEST_F(PartsFixture, RuntimeErrorInAHandlerIsShownAndInputGoesOn)
{
    label.handlers().mouseDown = [](const MouseArgs&) {
        throw platform::RuntimeError(380, QStringLiteral("Invalid property value"));
    };
    MouseDriver::click(&surface, {20, 15});
    ASSERT_EQ(fake.messageBoxes().size(), 1u);
    EXPECT_TRUE(fake.messageBoxes().front().request.text.contains(QStringLiteral("380")));
    EXPECT_TRUE(fake.messageBoxes().front().request.text.contains(QStringLiteral("Invalid property value")));
    // The throwing mouseDown leaves no Down in the log; Up and Click still follow, and the error's
    // number and text both appear in the one message box.
    EXPECT_EQ(log, (std::vector<std::string>{"lbl Up 1", "lbl Click"}));
}

TEST_F(PartsFixture, PartBroughtToTheFrontIsDrawnOverAndHitFirst)
{
    surface.setBackColor(platform::OleColor(0xFFFFFF));
    label.setBackStyle(Label::Opaque);
    label.setBackColor(platform::OleColor(0x0000FF)); // red
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    image.setPicture(picture);
    // Moves the image to the front of parts(), so it now covers the label at (55, 15) and takes
    // the press there.
    image.bringToFront();
    EXPECT_EQ(surface.parts().front(), &image);
    EXPECT_EQ(surface.grab().toImage().pixel(55, 15), qRgb(0, 0, 255));
    MouseDriver::click(&surface, {55, 15});
    EXPECT_EQ(log.front(), "img Down 1");
}

TEST_F(PartsFixture, PointerFollowsThePartUnderTheMouse)
{
    struct Case {
        const char* name;
        QPoint at;
        Qt::CursorShape shape;
    };
    image.setMousePointer(PointerKind::SizeWE);
    surface.surfacePointer().setKind(2);
    // The label has no pointer of its own, so over it the surface's pointer shows, as it does over
    // the bare surface.
    const Case cases[] = {
        {"part with a pointer of its own", {100, 40}, Qt::SizeHorCursor},
        {"part without one shows the surface's", {20, 15}, Qt::CrossCursor},
        {"bare surface", {5, 60}, Qt::CrossCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MouseDriver::move(&surface, c.at);
        EXPECT_EQ(surface.cursor().shape(), c.shape);
    }
    // A rejected value throws and leaves the pointer as it was.
    EXPECT_THROW(image.setMousePointer(16), platform::RuntimeError);
    EXPECT_EQ(image.mousePointer(), PointerKind::SizeWE);
}

namespace {

TEST_F(PartsFixture, AnExplicitCaptureTakesEveryEventUntilTheRelease)
{
    // A press on the label would keep the mouse for the label; the capture
    // the surface asks for takes it over.
    label.handlers().mouseDown = [this](const MouseArgs&) {
        log.push_back("lbl Down");
        // Capturing from inside the label's press handler takes the mouse from the label for the
        // rest of the press.
        surface.setCapture();
    };
    MouseDriver::send(&surface, QEvent::MouseButtonPress, {20, 15});
    EXPECT_TRUE(surface.hasCapture());
    log.clear();
    MouseDriver::send(&surface, QEvent::MouseMove, {60, 20}, Qt::NoButton, Qt::LeftButton);
    // Under the capture, Move and Up reach the surface's own handlers with surface coordinates,
    // 60,20, not the label's.
    MouseDriver::send(&surface, QEvent::MouseButtonRelease, {60, 20});
    // The press was the label's: the surface reports no click of its own.
    EXPECT_EQ(log, (std::vector<std::string>{"surface Move 60,20", "surface Up 1"}));
    EXPECT_FALSE(surface.hasCapture()) << "the release of every button ends it";

    surface.setCapture();
    surface.releaseCapture();
    EXPECT_FALSE(surface.hasCapture());
    log.clear();
    // After releaseCapture, a move at (20, 15) reaches the label again, as 10,5 relative to it.
    MouseDriver::send(&surface, QEvent::MouseMove, {20, 15});
    EXPECT_EQ(log, std::vector<std::string>{"lbl Move 10,5"}) << "released: the parts take the mouse again";
}

} // namespace
