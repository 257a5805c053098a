/*
 * Tests the windowless parts drawn onto a PartSurface (Label, Image and Line) and the PictureBox
 * window's kept image. The Label cases measure with drawnFont, so expected sizes match the
 * drawing, and check auto size, word wrap, access keys from & markers and alignment. Image sizing
 * and stretching are checked by grabbing the surface. PictureBox is checked to keep persistent
 * drawing through a repaint until cls. Line is drawn onto a recording device to check its ends and
 * pen.
 */
#include "platform/core/RuntimeError.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Line.h"
#include "platform/forms/PartSurface.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"
#include "tests/support/RecordingLineDevice.h"


#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace platform::forms;

namespace {

// A fixed family at 12 pixels, so measured and drawn sizes do not depend on the default font.
QFont testFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

// The columns in which a colour appears within a row band.
std::pair<int, int> columnsOf(const QImage& image, QRgb colour, int top, int bottom)
{
    // first starts past the last column and last at -1, so a colour that is not found gives
    // {width, -1}.
    int first = image.width();
    int last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

} // namespace

TEST(LabelPart, AutoSizeFollowsTheTextAndWordWrapKeepsTheWidth)
{
    // A label measures its caption as the device draws it.
    const QFontMetrics metrics(platform::gdi::drawnFont(testFont()));
    Label label(QStringLiteral("lbl"));
    label.setFont(testFont());
    label.move(3, 4, 10, 10);
    label.setAutoSize(true);
    // The & marker takes no width: the label is as wide as Open file.
    label.setCaption(QStringLiteral("&Open file"));
    EXPECT_EQ(label.bounds(), QRect(3, 4, metrics.horizontalAdvance(QStringLiteral("Open file")), metrics.height()));

    label.setCaption(QStringLiteral("two\nlines"));
    // One hard break gives two lines and twice the height.
    EXPECT_EQ(label.height(), 2 * metrics.height());

    // With word wrap only a word wider than the box widens it.
    label.setWordWrap(true);
    // The box is as wide as the widest single word, so each word fits on a line alone but no two
    // fit together, which gives three lines.
    const int widest = std::max({metrics.horizontalAdvance(QStringLiteral("aa")),
                                 metrics.horizontalAdvance(QStringLiteral("bb")),
                                 metrics.horizontalAdvance(QStringLiteral("cc"))});
    label.move(3, 4, widest, 10);
    label.setCaption(QStringLiteral("aa bb cc"));
    // The width is unchanged because no word is wider than the box.
    EXPECT_EQ(label.width(), widest);
    EXPECT_EQ(label.height(), 3 * metrics.height());
}

TEST(LabelPart, AccessKeyFollowsTheMarker)
{
    struct Case {
        const char* caption;
        bool mnemonic;
        QChar key;
    };
    // A doubled marker is skipped and the key is the letter after the single marker. With
    // mnemonics off, or with no marker, there is no key.
    const Case cases[] = {
        {"&File", true, QLatin1Char('F')},
        {"Save && E&xit", true, QLatin1Char('x')},
        {"&File", false, QChar()},
        {"Plain", true, QChar()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        Label label(QStringLiteral("lbl"));
        label.setUseMnemonic(c.mnemonic);
        label.setCaption(QString::fromLatin1(c.caption));
        EXPECT_EQ(label.accessKey(), c.key);
    }
}

TEST(LabelPart, AlignmentPlacesLinesInTheBox)
{
    PartSurface surface;
    surface.resize(200, 40);
    surface.setBackColor(platform::OleColor(0xFFFFFF));
    Label label(QStringLiteral("lbl"));
    label.setFont(testFont());
    // Transparent, so the surface's white shows around the text and only glyph pixels are red.
    label.setBackStyle(Label::Transparent);
    // Set as OleColor 0x0000FF, this is found in the grab as qRgb(255, 0, 0).
    label.setForeColor(platform::OleColor(0x0000FF));
    label.move(0, 0, 200, 40);
    label.setCaption(QStringLiteral("Il"));
    surface.addPart(&label);
    std::vector<int> firsts;
    for (int alignment : {Label::LeftJustify, Label::Center, Label::RightJustify}) {
        label.setAlignment(alignment);
        // Each alignment grabs the surface again and records the leftmost red column.
        firsts.push_back(columnsOf(surface.grab().toImage(), qRgb(255, 0, 0), 0, 40).first);
    }
    // In a 200-wide box, left text starts before 5, centred text between 80 and 110, and right
    // text after 180.
    EXPECT_LT(firsts[0], 5);
    EXPECT_GT(firsts[1], 80);
    EXPECT_LT(firsts[1], 110);
    EXPECT_GT(firsts[2], 180);
    EXPECT_THROW(label.setAlignment(3), platform::RuntimeError);
}

TEST(ImagePart, TakesThePictureSizeUnlessStretched)
{
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    PartSurface surface;
    surface.resize(40, 40);
    surface.setBackColor(platform::OleColor(0xFFFFFF));
    Image image(QStringLiteral("img"));
    image.move(1, 1, 30, 30);
    surface.addPart(&image);

    // Without stretch the part takes the picture's 4 x 2 size at its place.
    image.setPicture(picture);
    EXPECT_EQ(image.bounds(), QRect(1, 1, 4, 2));
    image.setPicture(QImage());
    EXPECT_EQ(image.bounds(), QRect(1, 1, 4, 2)); // the box stays

    image.setStretch(true);
    image.move(1, 1, 20, 10);
    image.setPicture(picture);
    // With stretch the box that was set is kept and the picture is scaled into it.
    EXPECT_EQ(image.bounds(), QRect(1, 1, 20, 10));
    const QImage shot = surface.grab().toImage();
    // The box covers x 1 to 20 and y 1 to 10, so 20,10 is its last pixel and 21,10 shows the white
    // background.
    EXPECT_EQ(shot.pixel(20, 10), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(21, 10), qRgb(255, 255, 255));
}

TEST(PictureBoxWindow, PersistentImageSurvivesRepaintsUntilCls)
{
    PictureBox box(QStringLiteral("picStrip"));
    box.resize(20, 10);
    box.setBackColor(platform::OleColor(0xFFFFFF));
    // drawPersistent draws into the box's kept image, which image() returns.
    box.drawPersistent([](platform::gdi::DeviceContext& dc) { dc.fillRect({2, 2, 6, 6}, Qt::red); });
    EXPECT_EQ(box.image().pixel(3, 3), qRgb(255, 0, 0));
    // A repaint leaves the kept drawing in place.
    box.repaint();
    EXPECT_EQ(box.image().pixel(3, 3), qRgb(255, 0, 0));
    // cls refills the image with the back colour.
    box.cls();
    EXPECT_EQ(box.image().pixel(3, 3), qRgb(255, 255, 255));
}

TEST(LinePart, DrawsItsPenAndStrokeOnALineDevice)
{
    platform::forms::Line line(QStringLiteral("Line1"));
    line.setEnds(0, 49, 100, 49);
    line.setBorderColor(platform::OleColor(0x0000FF));
    // Border style 2 gives a dashed pen, and the border colour reaches the pen as QColor(255, 0,
    // 0).
    line.setBorderStyle(2);
    testsupport::RecordingLineDevice device;
    line.drawLines(device);
    ASSERT_EQ(device.lines().size(), 1u);
    const auto& drawn = device.lines().front();
    EXPECT_EQ(drawn.from, QPoint(0, 49));
    EXPECT_EQ(drawn.to, QPoint(100, 49));
    EXPECT_EQ(drawn.pen.style, platform::gdi::PenStyle::Dash);
    EXPECT_EQ(drawn.pen.color, QColor(255, 0, 0));
}
