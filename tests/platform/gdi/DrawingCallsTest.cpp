/*
 * Tests that drawing calls put the expected pixels on screen or reach a recording device with the
 * expected arguments. The calls covered are gradient fills, button and check box frames,
 * word-ellipsis text, theme backgrounds and image list drawing. Pixel tests paint through a
 * DeviceContext into a fresh white image and probe single pixels, often against a system colour.
 * Theme and image list tests also draw onto a RecordingDevice and count its recorded calls of one
 * kind. The theme tests follow a handle from open through drawing to close, and check that
 * switching themes off in a scope lasts only for that scope.
 */
#include "platform/controls/ImageList.h"
#include "platform/core/OleColor.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Themes.h"
#include "tests/support/RecordingDevice.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace platform::gdi;
using testsupport::RecordingDevice;

namespace {

// The image starts white, so any pixel the body leaves alone reads qRgb(255, 255, 255), which
// later probes rely on.
QImage draw(int w, int h, const std::function<void(DeviceContext&)>& body)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DeviceContext dc(painter);
    body(dc);
    return image;
}

// Goes through the OLE colour and QColor so the result has the same QRgb form that QImage::pixel
// returns.
QRgb system(SystemColor c)
{
    return toQColor(systemOleColor(c)).rgb();
}

} // namespace

TEST(GradientFill, RunsFromTheFirstVertexColourToTheSecond)
{
    struct Case {
        GradientMode mode;
        QPoint first;  // pixel in the first vertex's colour
        QPoint last;   // pixel in the second vertex's colour
    };
    const Case cases[] = {
        {GradientMode::RectVertical, {5, 0}, {5, 9}},
        {GradientMode::RectHorizontal, {0, 5}, {19, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Channels are 16-bit; their high byte is the colour.
        const std::vector<TriVertex> v{{0, 0, 0xFF00, 0x0000, 0x1000, 0}, {20, 10, 0x0000, 0xFF00, 0x2000, 0}};
        bool ok = false;
        // The single mesh entry {0, 1} spans vertex 0 at (0, 0) to vertex 1 at (20, 10), with one
        // rectangle.
        const QImage image = draw(30, 15, [&](DeviceContext& dc) { ok = dc.gradientFill(v, {{0, 1}}, c.mode); });
        EXPECT_TRUE(ok);
        // The first vertex's high bytes are 0xFF red, 0x00 green and 0x10 blue, so the starting
        // edge is qRgb(255, 0, 0x10).
        EXPECT_EQ(image.pixel(c.first), qRgb(255, 0, 0x10));
        EXPECT_EQ(image.pixel(c.last), qRgb(0, 255, 0x20));
        // Vertex 1 sits at x 20, and x 20 itself stays white, so the rectangle's right edge is
        // exclusive.
        EXPECT_EQ(image.pixel(20, 5), qRgb(255, 255, 255)); // the lower-right corner lies outside
    }
    bool ok = true;
    // Only one vertex is given but the rectangle names index 3, so the fill must be refused.
    draw(5, 5, [&](DeviceContext& dc) { ok = dc.gradientFill({{}}, {{0, 3}}, GradientMode::RectVertical); });
    EXPECT_FALSE(ok);
}

TEST(FrameControl, PushButtonsAndCheckBoxesByState)
{
    struct Case {
        unsigned state;
        QPoint probe;
        SystemColor expected;
    };
    // Each case probes one pixel of a 20 by 10 button: the top-left and bottom-right corners show
    // the edge colours for each state, and the centre shows the face.
    const Case cases[] = {
        {FrameControl::ButtonPush, {0, 0}, SystemColor::ButtonHighlight},                     // raised
        {FrameControl::ButtonPush, {19, 9}, SystemColor::DarkShadow3D},
        {FrameControl::ButtonPush | FrameControl::Flat, {0, 0}, SystemColor::ButtonShadow},   // flat frame
        {FrameControl::ButtonPush | FrameControl::Flat | FrameControl::Hot, {0, 0}, SystemColor::ButtonHighlight},
        {FrameControl::ButtonPush | FrameControl::Pushed, {0, 0}, SystemColor::DarkShadow3D},
        {FrameControl::ButtonPush, {10, 5}, SystemColor::ButtonFace},                         // the face is filled
        {FrameControl::ButtonCheck | FrameControl::Flat, {5, 0}, SystemColor::ButtonShadow},  // a 10-pixel square at x 5
        {FrameControl::ButtonCheck | FrameControl::Flat, {6, 1}, SystemColor::Window},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // The EXPECT sits inside the body, so every state must also report success.
        const QImage image = draw(20, 10, [&](DeviceContext& dc) {
            EXPECT_TRUE(dc.drawFrameControl({0, 0, 20, 10}, FrameControl::Button, c.state));
        });
        EXPECT_EQ(image.pixel(c.probe), system(c.expected));
    }
    // Counts the WindowText pixels in a 16 by 16 button; the check mark is expected to be the only
    // thing drawn in that colour.
    const auto checkedPixels = [](unsigned state) {
        const QImage image = draw(16, 16, [&](DeviceContext& dc) { dc.drawFrameControl({0, 0, 16, 16}, FrameControl::Button, state); });
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                n += image.pixel(x, y) == system(SystemColor::WindowText);
        return n;
    };
    EXPECT_EQ(checkedPixels(FrameControl::Flat), 0);
    // More than 10 such pixels counts as a visible check mark; the unchecked box must have none.
    EXPECT_GT(checkedPixels(FrameControl::Flat | FrameControl::Checked), 10);
    // A control type of 3 is not Button, and the call is expected to return false.
    draw(5, 5, [](DeviceContext& dc) { EXPECT_FALSE(dc.drawFrameControl({0, 0, 5, 5}, 3, 0)); });
}

TEST(DrawTextWordEllipsis, CutsATextTooWideAndKeepsOneThatFits)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    // Returns the rightmost column holding any non-white pixel, or -1 if nothing was drawn. The
    // image is 200 wide while the text box is 60, so text drawn with NoClip can spill past column
    // 59.
    const auto inkRight = [&](const QString& text, unsigned flags) {
        const QImage image = draw(200, 20, [&](DeviceContext& dc) {
            dc.selectFont(font);
            dc.setBackgroundMode(BackgroundMode::Transparent);
            Rect r{0, 0, 60, 20};
            dc.drawText(text, r, DrawTextFlag::SingleLine | flags);
        });
        int right = -1;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 200; ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    right = qMax(right, x);
        return right;
    };
    const QString wide = QStringLiteral("Wonderful things everywhere");
    // With WordEllipsis the long text is shortened until it fits inside the 60-pixel box.
    EXPECT_LT(inkRight(wide, DrawTextFlag::WordEllipsis | DrawTextFlag::NoClip), 60);
    EXPECT_GE(inkRight(wide, DrawTextFlag::NoClip), 60);
    // "Hi" already fits in 60 pixels, so adding WordEllipsis must leave its ink exactly where it
    // was.
    EXPECT_EQ(inkRight(QStringLiteral("Hi"), DrawTextFlag::WordEllipsis), inkRight(QStringLiteral("Hi"), 0));
}

TEST(ThemeData, OpensTheHeaderClassOnlyWhileThemesAreOn)
{
    QWidget window;
    // A handle is handed out only for the "Header" class, only with a window, and only while
    // themes are active.
    const ThemeHandle header = openThemeData(&window, QStringLiteral("Header"));
    EXPECT_NE(header, 0);
    EXPECT_EQ(openThemeData(&window, QStringLiteral("Button")), 0);
    EXPECT_EQ(openThemeData(nullptr, QStringLiteral("Header")), 0);

    RecordingDevice device;
    EXPECT_TRUE(drawThemeBackground(header, device, HeaderTheme::Item, HeaderTheme::Hot, {0, 0, 50, 17}, {0, 0, 50, 17}));
    ASSERT_EQ(device.callsOf(RecordingDevice::Kind::Theme).size(), 1u);
    EXPECT_EQ(device.calls().back().flags, unsigned(HeaderTheme::Hot));
    // Closing succeeds only once; the same handle then fails both to close and to draw.
    EXPECT_TRUE(closeThemeData(header));
    EXPECT_FALSE(closeThemeData(header));
    EXPECT_FALSE(drawThemeBackground(header, device, HeaderTheme::Item, HeaderTheme::Normal, {}, {}));

    {
        ScopedThemesActive off(false);
        EXPECT_EQ(openThemeData(&window, QStringLiteral("Header")), 0);
    }
    EXPECT_TRUE(themesActive());
}

TEST(ThemeData, TheDeviceDrawsTheHeaderItemAndNothingElse)
{
    const QImage image = draw(60, 20, [](DeviceContext& dc) {
        // Only part 1 with state 3 is accepted. Part 2, or state 4, returns false.
        EXPECT_TRUE(dc.drawThemeBackground(QStringLiteral("Header"), 1, 3, {0, 0, 60, 20}, {0, 0, 60, 20}));
        EXPECT_FALSE(dc.drawThemeBackground(QStringLiteral("Header"), 2, 1, {0, 0, 60, 20}, {0, 0, 60, 20}));
        EXPECT_FALSE(dc.drawThemeBackground(QStringLiteral("Header"), 1, 4, {0, 0, 60, 20}, {0, 0, 60, 20}));
    });
    bool painted = false;
    // Scanning the middle row shows the accepted call painted something.
    for (int x = 0; x < 60; ++x)
        painted |= image.pixel(x, 10) != qRgb(255, 255, 255);
    EXPECT_TRUE(painted);
}

TEST(ImageListDrawing, DrawsByPositionInEachStyle)
{
    ImageList list(QSize(16, 16));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::transparent);
    red.setPixel(3, 3, qRgb(255, 0, 0));
    list.add(QStringLiteral("a"), red);
    EXPECT_EQ(list.imageWidth(), 16);
    EXPECT_EQ(list.imageHeight(), 16);

    RecordingDevice device;
    // Indexes start at 1, so with one image only index 1 draws. Indexes 2 and 0 fail in any style
    // and record nothing.
    EXPECT_TRUE(list.draw(device, 1, 4, 7, ImageList::Transparent));
    EXPECT_FALSE(list.draw(device, 2, 0, 0, ImageList::Transparent));
    EXPECT_FALSE(list.draw(device, 0, 0, 0, ImageList::Normal));
    ASSERT_EQ(device.callsOf(RecordingDevice::Kind::Image).size(), 1u);
    EXPECT_EQ(device.calls().back().point, QPoint(4, 7));

    struct Case {
        int style;
        QRgb see_through;  // what a transparent pixel shows over white
        bool tinted;       // the picture's own pixel is blended
    };
    // Transparent lets the white image show through. Normal fills clear pixels with the Window
    // colour. Selected tints the picture's own red pixel.
    const Case cases[] = {
        {ImageList::Transparent, qRgb(255, 255, 255), false},
        {ImageList::Normal, system(SystemColor::Window), false},
        {ImageList::Selected, qRgb(255, 255, 255), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const QImage image = draw(16, 16, [&](DeviceContext& dc) { list.draw(dc, 1, 0, 0, c.style); });
        EXPECT_EQ(image.pixel(0, 0), c.see_through);
        EXPECT_EQ(image.pixel(3, 3) != qRgb(255, 0, 0), c.tinted);
    }
}
