/*
 * Tests the kpLine separator and the kp3DRect frame as controls sited on a form. The Host fixture
 * sites each control under a fresh name, puts stored settings on the form under that name first
 * when a test asks for them, and keeps the extender the form returns so the test can size the
 * control and get or put properties through it. Sizes are set in twips and checked in pixels at 15
 * twips per pixel. Painting is checked twice: through the lines a RecordingLineDevice records and
 * through a grab of the window. The settings tests compare the stored defaults read from an empty
 * bag with the design values a new instance starts with.
 */
#include "controls/chrome/kp3DRect.h"
#include "controls/chrome/kpLine.h"

#include "platform/core/OleColor.h"
#include "platform/core/RuntimeError.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowHandles.h"
#include "tests/support/FakeServices.h"
#include "tests/support/RecordingLineDevice.h"

#include <gtest/gtest.h>

using kpcontrols::kp3DRect;
using kpcontrols::kpLine;
using platform::OleColor;
using platform::PropertyBag;
using platform::Variant;
namespace com = platform::com;
namespace forms = platform::forms;

namespace {

// Converts an OLE colour to the QColor that recorded pens and grabbed pixels are compared with, so
// expected values can be written in the controls' own colour form.
QColor colourOf(std::uint32_t ole)
{
    return platform::toQColor(OleColor(ole));
}

// Sites a control of class T on a form, with stored settings or as a new
// instance, and sizes it in twips.
template <class T> class Host : public ::testing::Test {
protected:
    // Each call numbers a new name (ctl1, ctl2, ...), so settings stored for one control never
    // reach another. The settings go on the form before siteControl so that siting finds them.
    // Each call also replaces extender with the new control's one.
    T* site(const PropertyBag* stored = nullptr)
    {
        const QString name = QStringLiteral("ctl%1").arg(++m_sited);
        if (stored)
            form.setStoredSettings(name, -1, *stored);
        auto* control = new T;
        extender = form.siteControl(com::Ref<com::Object>(static_cast<com::Control*>(control)), name);
        return control;
    }
    // Runs the control's write-properties step into an empty bag, so a test sees exactly which
    // keys the control saves.
    PropertyBag written(T* control)
    {
        PropertyBag bag;
        static_cast<forms::SitedControl*>(control)->runWriteProperties(bag);
        return bag;
    }

    testsupport::FakeServices fake;
    forms::Form form;
    forms::Extender* extender = nullptr;

private:
    int m_sited = 0;
};

using LineHost = Host<kpLine>;
using RectHost = Host<kp3DRect>;

} // namespace

TEST_F(LineHost, KeepsTwoPixelsAndRunsBothLinesToTheLastColumn)
{
    kpLine* line = site();
    // 1000 x 600 twips, but the control keeps its height at two pixels, so the extender reads back
    // 2 * 15 = 30 twips.
    extender->move(0, 0, 1000, 600);
    EXPECT_EQ(extender->height(), 30);
    EXPECT_EQ(line->window()->height(), 2);
    testsupport::RecordingLineDevice device;
    line->surface()->drawLines(device);
    ASSERT_EQ(device.lines().size(), 2u);
    // 1000 / 15 = 66.67 pixels: the window is 67 wide and each line covers
    // columns 0 to 66, its end point excluded.
    EXPECT_EQ(line->window()->width(), 67);
    // Line2 lies above Line1 and is painted after it.
    EXPECT_EQ(device.lines()[0].from, QPoint(0, 0));
    EXPECT_EQ(device.lines()[0].to, QPoint(67, 0));
    EXPECT_EQ(device.lines()[0].pen.color, colourOf(0xACD0D7));
    EXPECT_EQ(device.lines()[1].from, QPoint(0, 1));
    EXPECT_EQ(device.lines()[1].to, QPoint(67, 1));
    EXPECT_EQ(device.lines()[1].pen.color, colourOf(0xF6F8F8));
    // The grab checks the real paint: the last column, 66, carries each line's own colour.
    const QImage shot = line->window()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(66, 0)), colourOf(0xACD0D7));
    EXPECT_EQ(QColor(shot.pixel(66, 1)), colourOf(0xF6F8F8));
}

TEST_F(LineHost, StylesOutOfRangeAreRefusedAndKeepTheLine)
{
    struct Case {
        const char* name;
        Variant style;
        int error;
    };
    // 70000 does not fit in 16 bits and is refused as an overflow; 7 fits but is no line style, so
    // it is an invalid property value.
    const Case cases[] = {
        {"beyond 16 bits", Variant(qint32(70000)), platform::RuntimeError::Overflow},
        {"no line style", Variant(qint32(7)), platform::RuntimeError::InvalidPropertyValue},
    };
    kpLine* line = site();
    // Style 3 is put first so that each refusal can be seen to keep it, and the notification count
    // is taken after this accepted put.
    extender->put(kpLine::idBorderStyle2, Variant(qint32(3)));
    const int notified = form.changedProperties().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            extender->put(kpLine::idBorderStyle2, c.style);
            ADD_FAILURE() << "taken";
        } catch (const platform::RuntimeError& error) {
            EXPECT_EQ(error.number(), c.error);
        }
        EXPECT_EQ(line->borderStyle(2), 3);
        // A refused put raises no property-change notification.
        EXPECT_EQ(form.changedProperties().size(), notified);
    }
    testsupport::RecordingLineDevice device;
    line->surface()->drawLines(device);
    // Line2 is the second line drawn, and style 3 paints it dotted.
    EXPECT_EQ(device.lines()[1].pen.style, platform::gdi::PenStyle::Dot);
}

TEST_F(LineHost, NewInstanceShowsItsMessageOnceAStoredOneNone)
{
    // A new instance, sited without stored settings, shows one Ok box with no icon whose text
    // begins with the class name and a CRLF.
    site();
    ASSERT_EQ(fake.messageBoxes().size(), 1u);
    EXPECT_EQ(fake.messageBoxes()[0].request.text, kpLine::newInstanceMessage());
    EXPECT_TRUE(fake.messageBoxes()[0].request.text.startsWith("kpLine\r\n"));
    EXPECT_EQ(fake.messageBoxes()[0].request.buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(fake.messageBoxes()[0].request.icon, platform::MessageIcon::None);
    const PropertyBag empty;
    // A control read from stored settings, even an empty bag, shows no box.
    site(&empty);
    EXPECT_EQ(fake.messageBoxes().size(), 1u);
}

TEST_F(LineHost, HwndNamesEachInstancesOwnWindow)
{
    kpLine* first = site();
    forms::Extender* firstExt = extender;
    kpLine* second = site();
    // Hwnd, read through each extender, maps back through windowOf to that control's own window,
    // and the two handles differ.
    const auto a = static_cast<forms::WindowHandle>(firstExt->get(kpLine::idHwnd).toInt());
    const auto b = static_cast<forms::WindowHandle>(extender->get(kpLine::idHwnd).toInt());
    EXPECT_NE(a, b);
    EXPECT_EQ(forms::windowOf(a), first->window());
    EXPECT_EQ(forms::windowOf(b), second->window());
}

TEST_F(LineHost, StoredSettingsAgainstTheDesign)
{
    // Without keys: the stored defaults, not the design.
    const PropertyBag empty;
    kpLine* stored = site(&empty);
    EXPECT_EQ(stored->borderColor(1), OleColor(0xF6F8F8));
    EXPECT_EQ(stored->borderColor(2), OleColor(0x80000010));
    EXPECT_EQ(stored->borderStyle(1), 1);
    // Every value here is a stored default, and the control writes nothing.
    EXPECT_TRUE(written(stored).isEmpty());
    // A new separator writes both design colours and reads them back.
    kpLine* fresh = site();
    // The design colours of a new instance are saved, so reading the saved bag back restores them
    // rather than the stored defaults.
    const PropertyBag saved = written(fresh);
    EXPECT_EQ(saved.readProperty(QStringLiteral("bordercolor1")), Variant::fromValue(OleColor(0xACD0D7)));
    EXPECT_FALSE(saved.contains(QStringLiteral("BorderStyle1")));
    kpLine* reloaded = site(&saved);
    EXPECT_EQ(reloaded->borderColor(1), OleColor(0xACD0D7));
    EXPECT_EQ(reloaded->borderColor(2), OleColor(0xF6F8F8));
}

TEST_F(RectHost, EdgesCoverEachSideWithTheirOwnColours)
{
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::pair<QPoint, QPoint>> edges; // Line1 to Line4
    };
    // Sizes are in pixels and each control is moved to pixels * 15 twips. Edges are Line1 left,
    // Line2 top, Line3 bottom, Line4 right. Bottom and right sit at height - 1 and width - 1: 100
    // x 50 puts them at y 49 and x 99, and 0 x 0 pushes them to -1 without a throw.
    const Case cases[] = {
        {"100 x 50", 100, 50, {{{0, 0}, {0, 50}}, {{0, 0}, {100, 0}}, {{0, 49}, {100, 49}}, {{99, 0}, {99, 50}}}},
        {"1 x 1", 1, 1, {{{0, 0}, {0, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}}},
        {"0 x 0", 0, 0, {{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, {{0, -1}, {0, -1}}, {{-1, 0}, {-1, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kp3DRect* rect = site();
        EXPECT_NO_THROW(extender->move(0, 0, c.width * 15, c.height * 15));
        for (int edge = 1; edge <= 4; ++edge) {
            // std::as_const selects the const overload of edgeLine.
            const auto& line = std::as_const(*rect).edgeLine(edge);
            EXPECT_EQ(QPoint(line.x1(), line.y1()), c.edges[edge - 1].first) << "edge " << edge;
            EXPECT_EQ(QPoint(line.x2(), line.y2()), c.edges[edge - 1].second) << "edge " << edge;
        }
    }
}

TEST_F(RectHost, DesignLookAndRecolouredEdges)
{
    kp3DRect* rect = site();
    // 1500 x 750 twips is 100 x 50 pixels.
    extender->move(0, 0, 1500, 750);
    // Color3 colours Line3, the bottom edge, and the put is announced under the name Color3.
    extender->put(kp3DRect::idColor3, Variant::fromValue(OleColor(0x0000FF)));
    EXPECT_EQ(form.changedProperties().last(), "Color3");
    testsupport::RecordingLineDevice device;
    rect->surface()->drawLines(device);
    // Painted bottom-most first: top, left, right, bottom edge.
    ASSERT_EQ(device.lines().size(), 4u);
    // Only end points are compared. Top and left keep the design's 0xFFFFFF, the right edge keeps
    // 0xE0E0E0, and the bottom edge takes the new colour.
    const std::pair<QPoint, QColor> expected[] = {
        {{100, 0}, colourOf(0xFFFFFF)}, {{0, 50}, colourOf(0xFFFFFF)}, {{99, 50}, colourOf(0xE0E0E0)},
        {{100, 49}, colourOf(0x0000FF)}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(device.lines()[i].to, expected[i].first) << i;
        EXPECT_EQ(device.lines()[i].pen.color, expected[i].second) << i;
    }
    const QImage shot = rect->window()->grab().toImage();
    // (50, 25) lies inside the edges and shows the back colour.
    EXPECT_EQ(QColor(shot.pixel(50, 25)), colourOf(0xF5F5F5));
    EXPECT_EQ(QColor(shot.pixel(50, 49)), colourOf(0x0000FF));
    EXPECT_EQ(QColor(shot.pixel(99, 25)), colourOf(0xE0E0E0));
    EXPECT_EQ(QColor(shot.pixel(0, 25)), colourOf(0xFFFFFF));
}

TEST_F(RectHost, StoredSettingsAgainstTheDesign)
{
    const PropertyBag empty;
    kp3DRect* stored = site(&empty);
    for (int edge = 1; edge <= 4; ++edge)
        EXPECT_EQ(stored->color(edge), OleColor(0x80000008));
    EXPECT_EQ(stored->backColor(), OleColor(0x8000000F));
    kp3DRect* fresh = site();
    const PropertyBag saved = written(fresh);
    // A new instance saves five entries, and reading them back gives the design colours.
    EXPECT_EQ(saved.size(), 5);
    kp3DRect* reloaded = site(&saved);
    EXPECT_EQ(reloaded->color(1), OleColor(0xFFFFFF));
    EXPECT_EQ(reloaded->color(3), OleColor(0xE0E0E0));
    EXPECT_EQ(reloaded->backColor(), OleColor(0xF5F5F5));
}
