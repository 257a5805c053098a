/*
 * Tests DeviceContext, a drawing layer over a QPainter, by drawing onto white RGB32 images and
 * checking exact pixels. Lines are compared with lineWalk, a reference walk that steps pixel by
 * pixel and leaves out the end point, across straight, sloped and clipped lines. Rectangle cases
 * check where the pen and brush fall against the right and bottom edges and how wide pens sit.
 * Further cases cover clipping, focus rectangles, text alignment and measurement, underlined
 * access keys and even letter spacing. The TextLayout cases check how layoutText splits lines,
 * strips markers, places keys and wraps.
 */
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform::gdi;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// Each drawing starts from a white image, so any pixel that is not white came from body.
QImage draw(int w, int h, const std::function<void(DeviceContext&)>& body)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter painter(&image);
    DeviceContext dc(painter);
    body(dc);
    return image;
}

// The pixels of one colour, as (x, y) pairs.
std::vector<QPoint> pixelsOf(const QImage& image, QRgb colour)
{
    // Pixels are collected row by row, left to right, which is the same row-then-column order
    // lineWalk sorts into.
    std::vector<QPoint> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                out.emplace_back(x, y);
    return out;
}

// The pixels of the line walk from `from` up to `to` (left out) that lie on
// an image of `size`, sorted by row and then column.
std::vector<QPoint> lineWalk(QPoint from, QPoint to, QSize size)
{
    std::vector<QPoint> pixels;
    // dy is kept negative and err starts at dx + dy. Each step compares twice the error with dy
    // and dx to step in x, in y, or both.
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    int err = dx + dy;
    // The loop stops on reaching to before recording it, so the end point is left out and a
    // zero-length line gives nothing. From 1,1 to 4,1: dx 3, dy 0, err 3; each step has e2 6 >= 0,
    // so x moves, and 1,1, 2,1 and 3,1 are kept.
    for (QPoint p = from; p != to;) {
        // Points off the image are still walked through but not recorded, which models clipping at
        // the edges.
        if (p.x() >= 0 && p.x() < size.width() && p.y() >= 0 && p.y() < size.height())
            pixels.push_back(p);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.rx() += from.x() < to.x() ? 1 : -1;
        }
        if (e2 <= dx) {
            err += dx;
            p.ry() += from.y() < to.y() ? 1 : -1;
        }
    }
    std::sort(pixels.begin(), pixels.end(),
              [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    return pixels;
}

QFont testFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

} // namespace

TEST(DeviceContextLines, LeaveOutTheEndPoint)
{
    struct Case {
        const char* name;
        QPoint from;
        QPoint to;
        std::vector<QPoint> pixels;
    };
    // Each case expects every pixel except the end point; the diagonal from 0,0 to 3,3 stops at
    // 2,2.
    const Case cases[] = {
        {"horizontal", {1, 1}, {4, 1}, {{1, 1}, {2, 1}, {3, 1}}},
        {"vertical up", {2, 4}, {2, 1}, {{2, 4}, {2, 3}, {2, 2}}},
        {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {"single step", {5, 5}, {6, 5}, {{5, 5}}},
        {"zero length", {5, 5}, {5, 5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = draw(8, 8, [&](DeviceContext& dc) {
            dc.selectPen(Pen{PenStyle::Solid, 1, QColor(kRed)});
            dc.moveTo(c.from.x(), c.from.y());
            dc.lineTo(c.to.x(), c.to.y());
            // The current position moves to the end point even though that pixel is not drawn.
            EXPECT_EQ(dc.currentPosition(), c.to);
        });
        auto got = pixelsOf(image, kRed);
        auto want = c.pixels;
        // Sorting both lists lets a case give its pixels in any order.
        auto order = [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
        std::sort(got.begin(), got.end(), order);
        std::sort(want.begin(), want.end(), order);
        EXPECT_EQ(got, want);
    }
}

// Long solid lines, drawn as spans where they run along a row or a column,
// leave exactly the pixels of the line walk: every step from the start up to
// the end point, the end point left out, clipped at the edges.
TEST(DeviceContextLines, LongLinesLeaveTheWalksPixelsInEveryDirection)
{
    // The walk is taken on the 64 x 40 image, so the past the edges case expects only the pixels
    // inside it.
    const auto walk = [](QPoint from, QPoint to) { return lineWalk(from, to, QSize(64, 40)); };
    struct Case {
        const char* name;
        QPoint from;
        QPoint to;
    };
    // The cases cover both directions in x and y, a pure row and column, a 45 degree diagonal, and
    // a line that starts and ends off the image.
    const Case cases[] = {
        {"shallow, rightwards", {0, 0}, {40, 3}}, {"shallow, leftwards", {40, 7}, {0, 4}},
        {"steep, downwards", {3, 0}, {6, 30}},    {"steep, upwards", {10, 30}, {8, 0}},
        {"row, leftwards", {30, 12}, {2, 12}},    {"column, downwards", {50, 2}, {50, 38}},
        {"diagonal", {0, 0}, {25, 25}},           {"past the edges", {-10, 20}, {80, 22}},
    };
    auto order = [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = draw(64, 40, [&](DeviceContext& dc) {
            dc.selectPen(Pen{PenStyle::Solid, 1, QColor(kRed)});
            dc.moveTo(c.from.x(), c.from.y());
            dc.lineTo(c.to.x(), c.to.y());
        });
        auto got = pixelsOf(image, kRed);
        auto want = walk(c.from, c.to);
        std::sort(got.begin(), got.end(), order);
        std::sort(want.begin(), want.end(), order);
        EXPECT_EQ(got, want);
    }
}

// Every slope from shallow to steep in all directions, from every end point
// near the start and from a ring of end points far beyond the image: the runs
// filled at once leave exactly the walk's pixels.
TEST(DeviceContextLines, EverySlopeLeavesTheWalksPixels)
{
    const QSize size(48, 48);
    const QPoint start(24, 24);
    std::vector<QPoint> ends;
    // Ends in a 41 x 41 square around the start cover every short slope, and include the start
    // itself for a zero-length line.
    for (int x = -20; x <= 20; ++x)
        for (int y = -20; y <= 20; ++y)
            ends.push_back(start + QPoint(x, y));
    // A square ring 90 out on every side lies far beyond the 48 x 48 image; stepping round it
    // moves the slope a little at a time through all directions.
    constexpr int kFar = 90;
    for (int i = -kFar; i <= kFar; ++i) {
        for (const QPoint offset : {QPoint(i, -kFar), QPoint(i, kFar), QPoint(-kFar, i), QPoint(kFar, i)})
            ends.push_back(start + offset);
    }
    QImage image(size, QImage::Format_RGB32);
    for (const QPoint end : ends) {
        SCOPED_TRACE(QStringLiteral("to %1, %2").arg(end.x()).arg(end.y()).toStdString());
        // The one image is reused, so it is refilled white for each end.
        image.fill(kWhite);
        {
            // The painter is scoped so it is closed before the pixels are read.
            QPainter painter(&image);
            DeviceContext dc(painter);
            dc.selectPen(Pen{PenStyle::Solid, 1, QColor(kRed)});
            dc.moveTo(start.x(), start.y());
            dc.lineTo(end.x(), end.y());
        }
        // No sort is needed because pixelsOf scans in the order lineWalk sorts into. ASSERT stops
        // at the first failing end instead of reporting every later one.
        ASSERT_EQ(pixelsOf(image, kRed), lineWalk(start, end, size));
    }
}

TEST(DeviceContextLines, DottedPenRunsThreeOnThreeOff)
{
    const QImage image = draw(20, 2, [](DeviceContext& dc) {
        dc.selectPen(Pen{PenStyle::Dot, 1, QColor(kRed)});
        dc.moveTo(0, 0);
        dc.lineTo(12, 0);
    });
    std::string row;
    for (int x = 0; x < 13; ++x)
        row += image.pixel(x, 0) == kRed ? 'x' : '.';
    // Pixels 0 to 2 are drawn, 3 to 5 skipped and 6 to 8 drawn, then 9 to 11 are skipped and 12 is
    // the end point, left out, so the row ends in four dots.
    EXPECT_EQ(row, "xxx...xxx....");
}

TEST(DeviceContextRectangles, OutlineCoversAllButOneBeyondRightAndBottom)
{
    const QImage image = draw(12, 12, [](DeviceContext& dc) {
        dc.selectPen(Pen{PenStyle::Solid, 1, QColor(kRed)});
        dc.selectBrush(Brush::solid(QColor(kBlue)));
        // Right and bottom are exclusive: 8 and 7 give an outline on columns 2 to 7 and rows 2 to
        // 6, with the blue brush inside it.
        dc.rectangle(Rect{2, 2, 8, 7});
    });
    EXPECT_EQ(image.pixel(2, 2), kRed);
    EXPECT_EQ(image.pixel(7, 2), kRed);  // right column is right - 1
    EXPECT_EQ(image.pixel(7, 6), kRed);  // bottom row is bottom - 1
    EXPECT_EQ(image.pixel(8, 2), kWhite);
    EXPECT_EQ(image.pixel(2, 7), kWhite);
    EXPECT_EQ(image.pixel(4, 4), kBlue);
}

TEST(DeviceContextRectangles, WidePensCentreOnTheEdgeUnlessInsideFrame)
{
    struct Case {
        const char* name;
        PenStyle style;
        int outsideLeft;  // first red column
        int insideLeft;   // last red column of the left edge
    };
    // On the left edge at x 4, a centred width-3 pen covers columns 3 to 5, and InsideFrame keeps
    // it inside the rectangle at 4 to 6.
    const Case cases[] = {
        {"solid width 3 straddles the edge", PenStyle::Solid, 3, 5},
        {"inside frame width 3 stays within", PenStyle::InsideFrame, 4, 6},
        {"dashes draw solid when wide", PenStyle::Dash, 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = draw(20, 20, [&](DeviceContext& dc) {
            dc.selectPen(Pen{c.style, 3, QColor(kRed)});
            dc.selectBrush(Brush::none());
            dc.rectangle(Rect{4, 4, 14, 14});
        });
        // The columns just outside the span stay white, so the edge is exactly 3 pixels wide.
        EXPECT_EQ(image.pixel(c.outsideLeft - 1, 9), kWhite);
        for (int x = c.outsideLeft; x <= c.insideLeft; ++x)
            EXPECT_EQ(image.pixel(x, 9), kRed) << "column " << x;
        EXPECT_EQ(image.pixel(c.insideLeft + 1, 9), kWhite);
    }
}

TEST(DeviceContextRectangles, WithoutPenTheFillStopsShortOfRightAndBottom)
{
    const QImage image = draw(10, 10, [](DeviceContext& dc) {
        dc.selectPen(Pen{PenStyle::Null, 1, QColor()});
        dc.selectBrush(Brush::solid(QColor(kBlue)));
        // With a null pen, Rect 1,1 to 5,5 fills only columns and rows 1 to 3, one short of where
        // an outline's right and bottom would reach.
        dc.rectangle(Rect{1, 1, 5, 5});
    });
    EXPECT_EQ(image.pixel(3, 3), kBlue);
    EXPECT_EQ(image.pixel(4, 3), kWhite);
    EXPECT_EQ(image.pixel(3, 4), kWhite);
}

TEST(DeviceContextRectangles, FocusRectangleDrawnTwiceLeavesNoTrace)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    // A copy taken before drawing, so it keeps the original pixels.
    const QImage before = image;
    {
        QPainter painter(&image);
        DeviceContext dc(painter);
        // The focus rectangle's change undoes itself: drawing it a second time restores the image
        // exactly.
        dc.drawFocusRect(Rect{1, 1, 9, 9});
    }
    EXPECT_NE(image, before);
    // The dotted pattern includes the corner pixel.
    EXPECT_NE(image.pixel(1, 1), before.pixel(1, 1));
    EXPECT_EQ(image.pixel(2, 1), before.pixel(2, 1)); // every other pixel
    {
        QPainter painter(&image);
        DeviceContext dc(painter);
        dc.drawFocusRect(Rect{1, 1, 9, 9});
    }
    EXPECT_EQ(image, before);
}

TEST(DeviceContextClipping, DrawingStaysInsideTheClipRegion)
{
    const QImage image = draw(10, 10, [](DeviceContext& dc) {
        // The clip covers 2,2 to 5,5 with right and bottom exclusive, minus the single pixel 3,3.
        dc.setClipRect(Rect{2, 2, 6, 6});
        dc.excludeClipRect(Rect{3, 3, 4, 4});
        EXPECT_TRUE(dc.hasClip());
        dc.fillRect(Rect{0, 0, 10, 10}, QColor(kRed));
        dc.clearClip();
        // After clearClip, drawing at 9,9, outside the old clip, lands.
        dc.setPixel(9, 9, QColor(kBlue));
    });
    EXPECT_EQ(image.pixel(1, 2), kWhite);
    EXPECT_EQ(image.pixel(2, 2), kRed);
    EXPECT_EQ(image.pixel(5, 5), kRed);
    EXPECT_EQ(image.pixel(6, 5), kWhite);
    EXPECT_EQ(image.pixel(3, 3), kWhite); // excluded
    EXPECT_EQ(image.pixel(9, 9), kBlue);  // clip cleared
}

TEST(DeviceContextText, CalcRectMeasuresWithoutDrawing)
{
    const QFont font = testFont();
    const QFontMetrics metrics(drawnFont(font));
    // r starts 1 x 1, and CalcRect sets it to the widest line's width and the total height.
    Rect r{5, 5, 6, 6};
    const QImage image = draw(100, 40, [&](DeviceContext& dc) {
        dc.selectFont(font);
        // drawText returns the height of the two lines.
        EXPECT_EQ(dc.drawText(QStringLiteral("Ab\nWide line"), r, DrawTextFlag::CalcRect), 2 * metrics.height());
    });
    EXPECT_EQ(r.width(), metrics.horizontalAdvance(QStringLiteral("Wide line")));
    EXPECT_EQ(r.height(), 2 * metrics.height());
    // No pixel has the colour checked for text here, so CalcRect only measured.
    EXPECT_TRUE(pixelsOf(image, qRgb(0, 0, 0)).empty());
}

TEST(DeviceContextText, AlignmentPlacesTheTextInItsBox)
{
    const QFont font = testFont();
    struct Case {
        const char* name;
        unsigned flags;
    };
    const Case cases[] = {{"left", DrawTextFlag::Left},
                          {"centre", DrawTextFlag::Center},
                          {"right", DrawTextFlag::Right}};
    std::vector<int> firstColumns;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = draw(120, 20, [&](DeviceContext& dc) {
            dc.selectFont(font);
            dc.setTextColor(QColor(kRed));
            // A transparent background means only glyph pixels turn red.
            dc.setBackgroundMode(BackgroundMode::Transparent);
            Rect r{0, 0, 120, 20};
            dc.drawText(QStringLiteral("Il"), r, c.flags);
        });
        const auto red = pixelsOf(image, kRed);
        ASSERT_FALSE(red.empty()) << "text colour drawn exactly";
        int first = 1000;
        for (QPoint p : red)
            first = std::min(first, p.x());
        firstColumns.push_back(first);
    }
    // In a 120-wide box, left text starts before 5, centred text between 40 and 70, and right text
    // after 100.
    EXPECT_LT(firstColumns[0], 5);
    EXPECT_GT(firstColumns[1], 40);
    EXPECT_LT(firstColumns[1], 70);
    EXPECT_GT(firstColumns[2], 100);
}

TEST(DeviceContextText, AccessKeyIsUnderlinedUnlessPrefixesAreOff)
{
    const QFont font = testFont();
    const QFontMetrics metrics(font);
    auto underlineRow = [&](unsigned flags, const QString& text) {
        const QImage image = draw(80, 30, [&](DeviceContext& dc) {
            dc.selectFont(font);
            dc.setTextColor(QColor(kRed));
            dc.setBackgroundMode(BackgroundMode::Transparent);
            Rect r{0, 0, 80, 30};
            dc.drawText(text, r, flags);
        });
        // A run of red across the whole width of the first letter below the
        // baseline is the underline.
        const int y = metrics.ascent() + std::max(1, metrics.underlinePos());
        // The row checked is at the underline position below the baseline, at least one pixel
        // down. Counting red across an underscore's width finds an underline under the first
        // letter.
        int run = 0;
        for (int x = 0; x < metrics.horizontalAdvance(QStringLiteral("_")); ++x)
            run += image.pixel(x, y) == kRed;
        return run;
    };
    // With prefixes on, & underlines the first M. HidePrefix drops the underline, and text with no
    // marker has none.
    EXPECT_GE(underlineRow(0, QStringLiteral("&MMM")), 3);
    EXPECT_EQ(underlineRow(DrawTextFlag::HidePrefix, QStringLiteral("&MMM")), 0);
    EXPECT_EQ(underlineRow(0, QStringLiteral("MMM")), 0);
}

TEST(DeviceContextText, RepeatedLettersStandEvenlyApart)
{
    // Text drawn without smoothing has whole-pixel glyph shapes; set at
    // fractional advances they would stand a pixel nearer or further apart
    // by turns ("Progr am").
    struct Case {
        const char* family;
        double points;
        bool bold;
        char letter;
    };
    // Each case repeats one letter kCount times in a family, fractional point size and weight.
    const Case cases[] = {
        {"DejaVu Sans", 8.25, false, 'n'}, {"DejaVu Sans Condensed", 8.25, true, 'n'},
        {"DejaVu Sans", 9.75, true, 'l'},  {"DejaVu Sans Condensed", 8.25, false, 'i'},
        {"DejaVu Sans", 8.25, false, 'o'},
    };
    constexpr int kCount = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.points) + (c.bold ? " bold " : " ") +
                     c.letter);
        QFont font(QString::fromLatin1(c.family));
        font.setPointSizeF(c.points);
        font.setBold(c.bold);
        const QImage image = draw(200, 30, [&](DeviceContext& dc) {
            dc.selectFont(font);
            dc.setTextColor(QColor(kRed));
            dc.setBackgroundMode(BackgroundMode::Transparent);
            Rect r{0, 0, 200, 30};
            dc.drawText(QString(kCount, QLatin1Char(c.letter)), r, DrawTextFlag::SingleLine);
        });
        // Where each letter's ink begins: a column with text after one without.
        std::vector<int> starts;
        // starts records each column where ink begins after a column without any, so the letters
        // must stand apart to be counted.
        bool before = false;
        for (int x = 0; x < image.width(); ++x) {
            bool ink = false;
            for (int y = 0; y < image.height() && !ink; ++y)
                ink = image.pixel(x, y) == kRed;
            if (ink && !before)
                starts.push_back(x);
            before = ink;
        }
        // Twelve starts means no two letters touched.
        ASSERT_EQ(starts.size(), std::size_t(kCount)) << "letters apart";
        std::vector<int> steps;
        for (std::size_t i = 1; i < starts.size(); ++i)
            steps.push_back(starts[i] - starts[i - 1]);
        // Every step must equal the first, so every pair of letters stands the same whole number
        // of pixels apart.
        EXPECT_EQ(std::vector<int>(steps.size(), steps.front()), steps);
    }
}

TEST(TextLayout, SplitsMarksAndWrapsLines)
{
    const QFont font = testFont();
    const QFontMetrics metrics(drawnFont(font));
    struct Case {
        const char* name;
        QString text;
        unsigned flags;
        int wrapWidth;
        QStringList lines;
        std::vector<int> keys;
    };
    // Keys are indexes into the line after markers are removed. Save && E&xit becomes Save & Exit
    // with x at 8, and -1 means that line has no key. A wrap width of 5 is narrower than abcdefgh,
    // which still stays whole on one line.
    const Case cases[] = {
        {"access key", QStringLiteral("&File"), 0, 0, {QStringLiteral("File")}, {0}},
        {"doubled marker shows one", QStringLiteral("Save && E&xit"), 0, 0, {QStringLiteral("Save & Exit")}, {8}},
        {"no prefix keeps markers", QStringLiteral("a&b"), DrawTextFlag::NoPrefix, 0, {QStringLiteral("a&b")}, {-1}},
        {"hard breaks of every kind", QStringLiteral("a\r\nb\rc\nd"), 0, 0,
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, {-1, -1, -1, -1}},
        {"single line drops breaks", QStringLiteral("a\nb"), DrawTextFlag::SingleLine, 0, {QStringLiteral("ab")}, {-1}},
        {"key on a later line", QStringLiteral("one\n&two"), 0, 0, {QStringLiteral("one"), QStringLiteral("two")},
         {-1, 0}},
        {"word break at blanks", QStringLiteral("aaa bbb ccc"), DrawTextFlag::WordBreak,
         metrics.horizontalAdvance(QStringLiteral("aaa bbb")),
         {QStringLiteral("aaa bbb"), QStringLiteral("ccc")}, {-1, -1}},
        {"a long word stays whole", QStringLiteral("abcdefgh"), DrawTextFlag::WordBreak, 5,
         {QStringLiteral("abcdefgh")}, {-1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A wrap width of 0 is passed where WordBreak is not set.
        const TextLayout layout = layoutText(font, c.text, c.flags, c.wrapWidth);
        QStringList lines;
        std::vector<int> keys;
        for (const auto& line : layout.lines) {
            lines << line.text;
            keys.push_back(line.accessKey);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(keys, c.keys);
        // The height grows by one drawn-font line height per line, with no extra spacing.
        EXPECT_EQ(layout.height(), metrics.height() * int(c.lines.size()));
    }
}
