/*
 * Tests clsGrad, a painter that fills an area with a straight colour gradient. It covers the
 * stored Color1, Color2 and Angle, and BlendColors building the colour ramp. DrawGradient sweeps
 * one pen line per ramp entry across a device. Draw paints a picture target while its window's
 * updates are locked. Hosts reach the painter through dispatch identifiers and a class factory.
 * RecordingLineDevice logs every MoveTo, SelectPen and LineTo so ends, pens and call order can be
 * compared. FakeServices collects message boxes instead of showing them.
 */
#include "controls/chrome/GradientRect.h"

#include "controls/library/Server.h"
#include "platform/com/ClassFactory.h"

#include "platform/core/OleColor.h"
#include "platform/gdi/DeviceHandles.h"
#include "platform/gdi/PaintTarget.h"
#include "platform/gdi/WindowUpdate.h"
#include "tests/support/FakeServices.h"
#include "tests/support/RecordingLineDevice.h"

#include <QVariantList>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using kpcontrols::clsGrad;
using platform::Variant;
using testsupport::RecordingLineDevice;
namespace com = platform::com;

com::Ref<clsGrad> newPainter()
{
    // The painter is reached through its Dispatch interface, as a host would reach it. It is then
    // cast down so the tests can call clsGrad's own methods directly.
    return com::Ref<clsGrad>(static_cast<clsGrad*>(
        static_cast<com::Dispatch*>(clsGrad::create()->queryInterface(com::Dispatch::kInterfaceId))));
}

QColor rgb(qint32 bgr)
{
    // Colours are stored with red in the low byte and blue in the third byte, so 0x400000 becomes
    // red 0, green 0, blue 64.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// A painter's colour ramp of a new painter over four lines.
const qint32 kFourLineRamp[] = {0xFFFFD0, 0xCFBF9C, 0xA08068, 0x400000};

TEST(GradientPainter, NewPainterHoldsItsDesignedValues)
{
    auto painter = newPainter();
    // These are the values every other test starts from unless it sets its own.
    EXPECT_EQ(painter->color1(), 0xFFFFD0);
    EXPECT_EQ(painter->color2(), 0x400000);
    EXPECT_EQ(painter->angle(), 315.0f);
}

TEST(GradientPainter, AngleIsReducedModulo360)
{
    struct Case {
        float set;
        float read;
    };
    // Any finite angle reads back in the range 0 to 360. NaN and both infinities read back as 0. A
    // tiny negative angle wraps to exactly 360 because the sum rounds as a float.
    const Case cases[] = {
        {450, 90},
        {-90, 270},
        {720, 0},
        {359.5f, 359.5f},
        {0, 0},
        // So close below 0 that 360 plus it is 360 as a float.
        {-1e-6f, 360},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        auto painter = newPainter();
        painter->setAngle(c.set);
        EXPECT_EQ(painter->angle(), c.read);
    }
}

TEST(GradientPainter, ColourSettersResolveOnlyTheFirst25SystemColours)
{
    // Both system colours are given known values for the length of the test, so resolved reads can
    // be checked against them.
    platform::ScopedSystemColor window(platform::SystemColor::Window, 0x123456);
    platform::ScopedSystemColor infoBackground(platform::SystemColor::InfoBackground, 0x0A0B0C);
    struct Case {
        quint32 set;
        quint32 read;
    };
    // A value with the top bit set and an index of 0 to 24 in the low bits reads back as that
    // system colour. Indexes of 25 and above, and plain colours, read back as they were set.
    const Case cases[] = {
        {0x80000005, 0x123456},
        {0x80000018, 0x0A0B0C},  // index 24, the last one resolved
        {0x80000019, 0x80000019},
        {0x8000001E, 0x8000001E},
        {0x00FF00FF, 0x00FF00FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        auto painter = newPainter();
        painter->setColor1(static_cast<qint32>(c.set));
        painter->setColor2(static_cast<qint32>(c.set));
        EXPECT_EQ(static_cast<quint32>(painter->color1()), c.read);
        EXPECT_EQ(static_cast<quint32>(painter->color2()), c.read);
    }
}

TEST(GradientPainter, BlendColorsBuildsARampWhoseLastGapIsDouble)
{
    struct Case {
        const char* name;
        quint32 color1;
        quint32 color2;
        qint32 steps;
        std::vector<quint32> ramp;
    };
    // Entry i is Color1 plus i times (Color2 minus Color1) divided by steps, per channel, rounded
    // half to even. The last entry is Color2 itself. For 0 to 3 in 6 steps the entries are 0, 0,
    // 1, 2, 2 and then 3, so the final gap of 1 is twice the step. With fewer than two steps only
    // the two ends remain.
    const Case cases[] = {
        // Step 0.5: 0.5 rounds to 0 and 1.5 to 2.
        {"halves to even", 0, 3, 6, {0, 0, 1, 2, 2, 3}},
        {"new painter's colours", 0xFFFFD0, 0x400000, 4, {0xFFFFD0, 0xCFBF9C, 0xA08068, 0x400000}},
        {"one step", 0x10, 0x20, 1, {0x10, 0x20}},
        {"no step", 0x10, 0x20, 0, {0x10, 0x20}},
        {"negative steps", 0x10, 0x20, -7, {0x10, 0x20}},
        // End entries keep all 32 bits; inner ones use the low three bytes.
        {"system colour ends", 0x80000005, 0x80000008, 3, {0x80000005, 0x000006, 0x80000008}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The vector starts with eight unrelated values, so the checks show it is resized to the
        // ramp rather than appended to.
        std::vector<qint32> ramp{99, 98, 97, 96, 95, 94, 93, 92};
        const qint32 count =
            clsGrad::BlendColors(static_cast<qint32>(c.color1), static_cast<qint32>(c.color2), c.steps, ramp);
        // The returned count and the vector's new size both equal the number of ramp entries.
        ASSERT_EQ(count, static_cast<qint32>(c.ramp.size()));
        ASSERT_EQ(ramp.size(), c.ramp.size());
        for (std::size_t i = 0; i < ramp.size(); ++i)
            EXPECT_EQ(static_cast<quint32>(ramp[i]), c.ramp[i]) << "entry " << i;
    }
}

struct ExpectedLine {
    QPoint from;
    QPoint to;
};

void expectLines(const RecordingLineDevice& dc, const std::vector<ExpectedLine>& expected)
{
    // The line counts must match before the loop indexes both lists in order.
    ASSERT_EQ(dc.lines().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(dc.lines()[i].from, expected[i].from);
        EXPECT_EQ(dc.lines()[i].to, expected[i].to);
    }
}

TEST(GradientPainter, TwoByTwoAreaAtTheFourMainAngles)
{
    struct Case {
        float angle;
        std::vector<ExpectedLine> lines;
    };
    // On a 2 by 2 area each of the four lines runs one pixel beyond both edges. At 0 degrees the
    // lines are vertical and step right from x 0. At 90 degrees they are horizontal and step up
    // from row 2.
    const Case cases[] = {
        {0, {{{0, 3}, {0, -1}}, {{1, 3}, {1, -1}}, {{2, 3}, {2, -1}}, {{3, 3}, {3, -1}}}},
        {90, {{{3, 2}, {-1, 2}}, {{3, 1}, {-1, 1}}, {{3, 0}, {-1, 0}}, {{3, -1}, {-1, -1}}}},
        {180, {{{2, -1}, {2, 3}}, {{1, -1}, {1, 3}}, {{0, -1}, {0, 3}}, {{-1, -1}, {-1, 3}}}},
        {270, {{{-1, 0}, {3, 0}}, {{-1, 1}, {3, 1}}, {{-1, 2}, {3, 2}}, {{-1, 3}, {3, 3}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        testsupport::FakeServices services;
        auto painter = newPainter();
        painter->setAngle(c.angle);
        RecordingLineDevice dc;
        // The result is twice the number of lines drawn: 8 for four lines.
        EXPECT_EQ(painter->DrawGradient(dc, 2, 2), 8);
        expectLines(dc, c.lines);
        for (std::size_t i = 0; i < dc.lines().size(); ++i) {
            // Line i takes ramp entry i, so the sweep runs from Color1 to Color2 in order.
            EXPECT_EQ(dc.lines()[i].pen.color, rgb(kFourLineRamp[i])) << "line " << i;
            EXPECT_EQ(dc.lines()[i].pen.style, platform::gdi::PenStyle::Solid);
            EXPECT_EQ(dc.lines()[i].pen.width, 1);
        }
        EXPECT_TRUE(services.messageBoxes().empty());
    }
}

TEST(GradientPainter, EveryLineHasItsOwnPenAndTheDevicesPenComesBack)
{
    auto painter = newPainter();
    painter->setAngle(0);
    RecordingLineDevice dc;
    ASSERT_EQ(painter->DrawGradient(dc, 2, 2), 8);
    using Kind = RecordingLineDevice::Kind;
    // Each line costs four device calls, so four lines make 16.
    ASSERT_EQ(dc.calls().size(), 4u * 4u);
    for (std::size_t line = 0; line < 4; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        const auto* call = &dc.calls()[line * 4];
        // Each line moves to its start, selects its own pen, draws, and then selects the device's
        // original pen back.
        EXPECT_EQ(call[0].kind, Kind::MoveTo);
        EXPECT_EQ(call[1].kind, Kind::SelectPen);
        EXPECT_EQ(call[2].kind, Kind::LineTo);
        EXPECT_EQ(call[3].kind, Kind::SelectPen);
        EXPECT_EQ(call[3].pen.color, RecordingLineDevice::originalPen().color);
    }
    // The device ends with the same pen it had before the painter started.
    EXPECT_EQ(dc.currentPen().color, RecordingLineDevice::originalPen().color);
}

TEST(GradientPainter, WideStripAtZeroAndNinetyDegrees)
{
    struct Case {
        float angle;
        qint32 result;
        std::size_t lineCount;
        ExpectedLine first;
        QPoint step;
    };
    // On 200 by 20 at 0 degrees there are 202 vertical lines, x 0 to 201, each from row 152 up to
    // row -132, for a result of 404. At 90 degrees there are 22 horizontal lines that start at row
    // 20 and move up one row each.
    const Case cases[] = {
        {0, 404, 202, {{0, 152}, {0, -132}}, {1, 0}},
        // The first line, in Color1, lies on row 20, just below the area.
        {90, 44, 22, {{242, 20}, {-42, 20}}, {0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        auto painter = newPainter();
        painter->setAngle(c.angle);
        RecordingLineDevice dc;
        EXPECT_EQ(painter->DrawGradient(dc, 200, 20), c.result);
        ASSERT_EQ(dc.lines().size(), c.lineCount);
        for (std::size_t i = 0; i < c.lineCount; ++i) {
            const QPoint offset = c.step * static_cast<int>(i);
            ASSERT_EQ(dc.lines()[i].from, c.first.from + offset) << "line " << i;
            ASSERT_EQ(dc.lines()[i].to, c.first.to + offset) << "line " << i;
        }
        EXPECT_EQ(dc.lines().front().pen.color, rgb(0xFFFFD0));
        EXPECT_EQ(dc.lines().back().pen.color, rgb(0x400000));
    }
}

TEST(GradientPainter, SweepThatStopsAfterALoneLineEndLeavesARampColourUnused)
{
    // At 46 degrees on 3 x 2 the sweep stops after the first end of an
    // eighth line: 15 ends, 7 lines, and a ramp of 8 colours (7.5 goes to
    // the even neighbour) whose last entry, Color2, is never drawn.
    auto painter = newPainter();
    painter->setColor1(0);
    painter->setColor2(0xFFFFFF);
    painter->setAngle(46);
    RecordingLineDevice dc;
    // 14 is two per line for the seven lines drawn.
    EXPECT_EQ(painter->DrawGradient(dc, 3, 2), 14);
    ASSERT_EQ(dc.lines().size(), 7u);
    // The first and last lines are four pixels apart in both x and y, which gives the 46-degree
    // slope on this small area.
    EXPECT_EQ(dc.lines().front().from, QPoint(3, 6));
    EXPECT_EQ(dc.lines().front().to, QPoint(-1, 2));
    EXPECT_EQ(dc.lines().back().from, QPoint(3, 0));
    EXPECT_EQ(dc.lines().back().to, QPoint(-1, -4));
    // Entry 6 of 0 .. 255 in eight steps of 31.875: 191.25.
    EXPECT_EQ(dc.lines().back().pen.color, QColor(191, 191, 191));
}

TEST(GradientPainter, SweepCoversEveryPixelOfTheAreaAtEveryAngle)
{
    // Lines steeper than 45 degrees sweep sideways and flatter ones up or
    // down, so neighbouring lines leave no gap; the sweep starts on or
    // behind one edge and ends beyond the opposite one.
    constexpr int kWidth = 40;
    constexpr int kHeight = 25;
    for (int degrees = 0; degrees < 360; degrees += 5) {
        SCOPED_TRACE(degrees);
        auto painter = newPainter();
        painter->setAngle(static_cast<float>(degrees));
        RecordingLineDevice dc;
        // The result is always even and half of it is the line count; both are checked just below.
        const qint32 result = painter->DrawGradient(dc, kWidth, kHeight);
        EXPECT_EQ(static_cast<std::size_t>(result / 2), dc.lines().size());
        EXPECT_EQ(result % 2, 0);
        std::vector<bool> covered(kWidth * kHeight, false);
        for (const auto& line : dc.lines()) {
            const QPoint d = line.to - line.from;
            const int steps = std::max(std::abs(d.x()), std::abs(d.y()));
            // Each line is walked in steps of its longer axis, rounding each point and leaving out
            // the end point. Only the pixels inside the area are marked.
            for (int i = 0; i < steps; ++i) {
                const int x = line.from.x() + static_cast<int>(std::lround(double(i) * d.x() / steps));
                const int y = line.from.y() + static_cast<int>(std::lround(double(i) * d.y() / steps));
                if (0 <= x && x < kWidth && 0 <= y && y < kHeight)
                    covered[y * kWidth + x] = true;
            }
        }
        // No pixel of the 40 by 25 area is missed at any of the 72 angles.
        EXPECT_EQ(std::count(covered.begin(), covered.end(), false), 0);
        EXPECT_EQ(dc.lines().front().pen.color, rgb(0xFFFFD0));
    }
}

TEST(GradientPainter, AreaBeyondSixteenBitPixelsIsRefusedBeforeDrawing)
{
    struct Case {
        qint32 width;
        qint32 height;
    };
    // Each case has a width or height outside the 16-bit range, one of them negative.
    const Case cases[] = {{2000000000, 20}, {20, 40000}, {-40000, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        testsupport::FakeServices services;
        auto painter = newPainter();
        painter->setAngle(90);
        RecordingLineDevice dc;
        // The painter returns 0 without touching the device and shows one Overflow box titled
        // GradientRect.
        EXPECT_EQ(painter->DrawGradient(dc, c.width, c.height), 0);
        EXPECT_TRUE(dc.calls().empty());
        ASSERT_EQ(services.messageBoxes().size(), 1u);
        EXPECT_EQ(services.messageBoxes()[0].request.title, "GradientRect");
        EXPECT_EQ(services.messageBoxes()[0].request.text, "Overflow");
        EXPECT_EQ(services.messageBoxes()[0].request.icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(services.messageBoxes()[0].request.buttons, platform::MessageButtons::Ok);
    }
}

// A picture box as the painter sees it: a window and a device context.
class FakeTarget final : public platform::gdi::PaintTarget {
public:
    // The window is sized to the area the painter will read as the client area.
    FakeTarget(int width, int height) { m_window.resize(width, height); }

    QWidget* paintWindow() override { return &m_window; }
    void paint(const std::function<void(platform::gdi::LineDevice&)>& draw) override
    {
        // Records whether this target's window held the update lock at the moment of painting,
        // counts the paints, and then runs the painter's drawing on the recording device.
        lockedWhilePainting = platform::gdi::lockedWindow() == &m_window;
        ++paints;
        draw(device);
    }
    void* queryInterface(const com::Guid& iid) noexcept override
    {
        // Answers the PaintTarget interface itself and leaves every other interface to Object.
        if (auto* p = com::interfaceCast<platform::gdi::PaintTarget>(this, iid))
            return p;
        return Object::queryInterface(iid);
    }

    RecordingLineDevice device;
    bool lockedWhilePainting = false;
    int paints = 0;

private:
    QWidget m_window;
};

TEST(GradientPainterDraw, PaintsTheClientAreaWithTheWindowLocked)
{
    struct Case {
        int width;
        int height;
        bool drawn;
    };
    // Areas of 2 by 2 and 200 by 20 are drawn once, with width plus 2 lines at 0 degrees. An area
    // one pixel wide or high is not drawn at all.
    const Case cases[] = {{2, 2, true}, {200, 20, true}, {1, 20, false}, {20, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        testsupport::FakeServices services;
        auto painter = newPainter();
        painter->setAngle(0);
        auto target = com::adopt(new FakeTarget(c.width, c.height));
        EXPECT_EQ(painter->Draw(target.get()), c.drawn);
        EXPECT_EQ(target->paints, c.drawn ? 1 : 0);
        EXPECT_EQ(target->lockedWhilePainting, c.drawn);
        EXPECT_EQ(target->device.lines().size(), c.drawn ? static_cast<std::size_t>(c.width + 2) : 0u);
        // After Draw, no window stays locked and the target's window again takes updates, whether
        // or not anything was drawn.
        EXPECT_EQ(platform::gdi::lockedWindow(), nullptr);
        EXPECT_TRUE(target->paintWindow()->updatesEnabled());
        EXPECT_TRUE(services.messageBoxes().empty());
    }
}

TEST(GradientPainterDraw, AnObjectThatIsNoPictureIsReportedWithoutATitle)
{
    testsupport::FakeServices services;
    auto painter = newPainter();
    auto notAPicture = clsGrad::create();
    // The argument is another painter, which is not a PaintTarget. Draw reports this in a box with
    // no title and returns false.
    com::Arguments args{Variant::fromValue(com::ObjectRef(notAPicture))};
    EXPECT_EQ(painter->call(clsGrad::idDraw, args), Variant(false));
    ASSERT_EQ(services.messageBoxes().size(), 1u);
    EXPECT_EQ(services.messageBoxes()[0].request.text, "Object doesn't support this property or method");
    EXPECT_TRUE(services.messageBoxes()[0].request.title.isEmpty());
    EXPECT_EQ(services.messageBoxes()[0].request.icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(platform::gdi::lockedWindow(), nullptr);
}

TEST(GradientPainterDraw, ReleasesALockHeldBeforeItRan)
{
    // The system's lock is released without condition at the end, even
    // when the painter did not get it.
    testsupport::FakeServices services;
    QWidget other;
    // The lock is held on a different window before the painter runs.
    ASSERT_TRUE(platform::gdi::lockWindowUpdate(&other));
    auto painter = newPainter();
    auto target = com::adopt(new FakeTarget(10, 10));
    // Draw still paints, and afterwards neither window is locked.
    EXPECT_TRUE(painter->Draw(target.get()));
    EXPECT_EQ(platform::gdi::lockedWindow(), nullptr);
    EXPECT_TRUE(other.updatesEnabled());
}

TEST(GradientPainterDispatch, MembersByIdentifier)
{
    auto painter = newPainter();
    // Values written by identifier go through the same rules as the setters, so an angle of 450
    // reads back as 90.
    painter->put(clsGrad::idColor1, Variant(qint32(0x0000FF)));
    painter->put(clsGrad::idColor2, Variant(qint32(0xFF0000)));
    painter->put(clsGrad::idAngle, Variant(450.0f));
    EXPECT_EQ(painter->get(clsGrad::idColor1), Variant(qint32(0x0000FF)));
    EXPECT_EQ(painter->get(clsGrad::idColor2), Variant(qint32(0xFF0000)));
    EXPECT_EQ(painter->get(clsGrad::idAngle), Variant(90.0f));
    // Name lookup ignores case: "drawgradient" finds DrawGradient.
    EXPECT_EQ(painter->idOfName(u"drawgradient"), clsGrad::idDrawGradient);

    // The fourth argument receives the ramp as a list. The call returns the count, and the steps
    // argument comes back unchanged.
    com::Arguments blend{Variant(qint32(0)), Variant(qint32(3)), Variant(qint32(6)), Variant()};
    EXPECT_EQ(painter->call(clsGrad::idBlendColors, blend), Variant(qint32(6)));
    const QVariantList ramp = blend[3].toList();
    ASSERT_EQ(ramp.size(), 6);
    EXPECT_EQ(ramp[2], Variant(qint32(1)));
    EXPECT_EQ(blend[2], Variant(qint32(6)));
}

TEST(GradientPainterDispatch, DrawGradientFindsTheDeviceByItsHandle)
{
    auto painter = newPainter();
    painter->setAngle(0);
    RecordingLineDevice dc;
    qint32 released = 0;
    {
        // The handle names the recording device only while it is in scope. Its value is kept so it
        // can be used after the device is no longer found.
        platform::gdi::DeviceHandle handle(dc);
        released = handle.value();
        com::Arguments args{Variant(handle.value()), Variant(qint32(2)), Variant(qint32(2))};
        EXPECT_EQ(painter->call(clsGrad::idDrawGradient, args), Variant(qint32(8)));
        EXPECT_EQ(dc.lines().size(), 4u);
    }
    // A handle that names no device draws nowhere but sweeps all the same.
    com::Arguments stale{Variant(released), Variant(qint32(2)), Variant(qint32(2))};
    // With a stale handle the sweep still returns 8 for four lines, but no new line reaches the
    // device.
    EXPECT_EQ(painter->call(clsGrad::idDrawGradient, stale), Variant(qint32(8)));
    EXPECT_EQ(dc.lines().size(), 4u);
}

TEST(GradientPainterClass, HostsCreateItThroughTheLibrary)
{
    void* object = nullptr;
    // The library hands out a class factory for clsGrad's class identifier. Its instance answers
    // the default interface and reads a new painter's angle of 315 by name.
    ASSERT_EQ(kpcontrols::getClassObject(clsGrad::kClassId, com::ClassFactory::kInterfaceId, &object),
              com::result::Ok);
    auto factory = com::Ref<com::ClassFactory>::attach(static_cast<com::ClassFactory*>(object));
    auto painter = factory->createInstance().query<com::Dispatch>();
    ASSERT_TRUE(painter);
    EXPECT_NE(painter->queryInterface(clsGrad::kDefaultInterfaceId), nullptr);
    EXPECT_EQ(painter->getByName(u"Angle"), Variant(315.0f));
}

} // namespace
