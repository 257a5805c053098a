/*
 * Draws a single column header on its own in each look and state, and checks the recorded calls.
 * These cover button frame controls for the 3D and flat styles, the theme's header part while
 * themes are active, a hand-drawn imitation when they are not, and Office-style gradients. They
 * also cover sort triangles, theme colour presets, hot-tracking reset and the painter's colour
 * helpers. State 3 is the pressed look.
 */
#include "controls/grid/GridParts.h"
#include "platform/gdi/Themes.h"
#include "tests/controls/grid/PaintFixture.h"

#include <gtest/gtest.h>

namespace {

using gridtest::Call;
using gridtest::Kind;
using gridtest::PaintFixture;
using gridtest::rgb;
using gridtest::systemRgb;
using namespace kpcontrols;
using platform::gdi::Rect;

struct OneColumn : PaintFixture {
    OneColumn()
    {
        g().AddColumn(QStringLiteral("Name"), 60);
        // Metrics such as lHeaderHeight are computed here, so a header can be drawn without
        // painting a whole frame first.
        painter().CalcMetrics();
    }
    // Draws the header of column 0 in a state, recorded alone.
    void header(int state)
    {
        // Clearing first leaves only this header's calls in the record.
        device.clear();
        painter().showHeaderCell(0, state);
    }
    std::vector<std::pair<QRect, QColor>> lines()
    {
        std::vector<std::pair<QRect, QColor>> out;
        // Each line becomes a QRect from its start point to its end point, so a horizontal line
        // has one y and a vertical one has one x.
        for (const Call& c : calls(Kind::LineTo))
            out.emplace_back(QRect(c.from, c.point), c.color);
        return out;
    }
};

TEST(GridHeaders, ButtonLooksByStyleAndState)
{
    struct Case {
        qint32 style;
        int state;
        unsigned bits;
    };
    const Case cases[] = {
        {fgTSWindows3D, 1, 0x10},   {fgTSWindows3D, 2, 0x1010},   {fgTSWindows3D, 3, 0x210},
        {fgTSWindowsFlat, 1, 0x4010}, {fgTSWindowsFlat, 2, 0x1010}, {fgTSWindowsFlat, 3, 0x210},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style * 10 + c.state);
        OneColumn f;
        f.g().setThemeStyle(c.style);
        f.header(c.state);
        // One FrameControl per header; in these cases the flat style differs from 3D only in state
        // 1.
        const auto controls = f.calls(Kind::FrameControl);
        ASSERT_EQ(controls.size(), 1u);
        EXPECT_EQ(controls[0].flags, c.bits);
        // One pixel wider than the column.
        EXPECT_EQ(controls[0].rect, (Rect{0, 0, 61, f.painter().lHeaderHeight}));
        EXPECT_EQ(f.presents > 0, true);
    }
}

TEST(GridHeaders, ThemedHeadersUseTheThemeWhileThemesAreOn)
{
    // Themes are active by default, so every state goes through the theme's Header class, part 1,
    // with the state passed unchanged and no hand-drawn lines.
    for (int state : {1, 2, 3}) {
        SCOPED_TRACE(state);
        OneColumn f;
        f.header(state);
        const auto themed = f.calls(Kind::Theme);
        ASSERT_EQ(themed.size(), 1u);
        EXPECT_EQ(themed[0].text, QStringLiteral("Header"));
        EXPECT_EQ(themed[0].kindOrPart, 1u);
        EXPECT_EQ(themed[0].flags, unsigned(state));
        EXPECT_TRUE(f.calls(Kind::LineTo).empty());
    }
}

TEST(GridHeaders, HandDrawnImitationWithThemesOff)
{
    // Themes stay off only for this scope.
    platform::gdi::ScopedThemesActive off(false);
    OneColumn f;
    const int b = f.painter().lHeaderHeight;
    // The header spans x 0 to 61, one pixel past the 60-pixel column.
    const int r = 61;

    f.header(1);
    EXPECT_TRUE(f.calls(Kind::Theme).empty());
    const auto normalFills = f.calls(Kind::FillRect);
    ASSERT_FALSE(normalFills.empty());
    EXPECT_EQ(normalFills.back().color, systemRgb(0x8000000F));
    // The normal state draws three shaded lines along the bottom, a darker line at r - 2 on the
    // right, and a white line at the left edge, in that order.
    const std::vector<std::pair<QRect, QColor>> normal{
        {QRect(QPoint(0, b - 1), QPoint(r, b - 1)), rgb(0xB2C2C5)},
        {QRect(QPoint(0, b - 2), QPoint(r, b - 2)), rgb(0xBECFD2)},
        {QRect(QPoint(0, b - 3), QPoint(r, b - 3)), rgb(0xC8D8DC)},
        {QRect(QPoint(r - 2, 2), QPoint(r - 2, b - 4)), rgb(0x99A8AC)},
        {QRect(QPoint(0, 2), QPoint(0, b - 4)), rgb(0xFFFFFF)},
    };
    EXPECT_EQ(f.lines(), normal);

    f.header(2);
    EXPECT_EQ(f.calls(Kind::FillRect).back().color, rgb(0xF3F8FA));
    // The hot state draws three lines, and the first is inset two pixels at each end along the
    // bottom.
    EXPECT_EQ(f.lines().size(), 3u);
    EXPECT_EQ(f.lines()[0], std::make_pair(QRect(QPoint(2, b - 1), QPoint(r - 2, b - 1)), rgb(0x19B1F9)));

    // Pressed: black, one pixel lower at the bottom, inverse lines and caption.
    f.header(3);
    EXPECT_EQ(f.calls(Kind::FillRect).back().rect, (Rect{0, 0, r, b - 1}));
    EXPECT_EQ(f.calls(Kind::FillRect).back().color, rgb(0));
    EXPECT_EQ(f.lines().back(), std::make_pair(QRect(QPoint(0, 2), QPoint(0, b - 5)), rgb(0x000000)));
    EXPECT_EQ(f.lines()[0].second, rgb(0x4D3D3A));
    EXPECT_EQ(f.textOf(QStringLiteral("Name"))->color, rgb(0xFFFFFF));
}

TEST(GridHeaders, OfficeLookGradientsAndNarrowerHotAndPressed)
{
    struct Case {
        int state;
        quint32 top;
        quint32 bottom;
        int right;
        bool separator;
    };
    // Hot and pressed gradients end at 60, one pixel short of the normal 61, and only the normal
    // state draws the separator line.
    const Case cases[] = {
        {1, 0xFCE1CB, 0xE0A57D, 61, true},
        {2, 0xDCFFFF, 0x5BC0F7, 60, false},
        {3, 0x087FE8, 0x7CDAF7, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        OneColumn f;
        f.g().setThemeStyle(fgTSOfficeXP);
        f.header(c.state);
        const auto gradients = f.calls(Kind::Gradient);
        ASSERT_EQ(gradients.size(), 1u);
        const auto& v = gradients[0].vertices;
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(gradients[0].kindOrPart, 1u); // vertical
        // Gradient channels are 16-bit, so shifting right by 8 recovers the 8-bit colour.
        EXPECT_EQ(QColor(v[0].red >> 8, v[0].green >> 8, v[0].blue >> 8), rgb(c.top));
        EXPECT_EQ(QColor(v[1].red >> 8, v[1].green >> 8, v[1].blue >> 8), rgb(c.bottom));
        EXPECT_EQ(v[1].x, c.right);
        bool separator = false;
        for (const auto& line : f.lines())
            separator |= line.second == rgb(0xCB8C6A);
        EXPECT_EQ(separator, c.separator);
    }
}

TEST(GridHeaders, SortTrianglesPointBySortOrder)
{
    struct Case {
        qint32 width;
        qint32 order;
        bool secondary;
        std::vector<std::pair<int, int>> spans; // (y, length) of each line, top down
        int captionRight;
    };
    // Order 1 draws spans of 1 to 9 downward and order 0 reverses them. As secondary sort, the
    // triangle is three spans of 2, 4 and 6. At width 8 nothing is drawn, and the caption's right
    // edge falls from 47 to 2.
    const Case cases[] = {
        {60, 1, false, {{6, 1}, {7, 3}, {8, 5}, {9, 7}, {10, 9}}, 47},
        {60, 0, false, {{6, 9}, {7, 7}, {8, 5}, {9, 3}, {10, 1}}, 47},
        {60, 1, true, {{6, 2}, {7, 4}, {8, 6}}, 47},
        {8, 1, false, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width * 10 + c.order);
        OneColumn f;
        f.g().AddColumn(QStringLiteral("Other"), 40);
        f.g().setColWidth(0, float(c.width));
        // Column 0 is the sort column, or the secondary one behind column 1.
        f.g().model().lSortCol = c.secondary ? 1 : 0;
        f.g().model().lSubSortCol = c.secondary ? 0 : -1;
        f.g().model().Columns[0].nSortOrder = c.order;
        f.header(1);
        std::vector<std::pair<int, int>> spans;
        for (const Call& line : f.calls(Kind::LineTo))
            if (line.color == systemRgb(0x80000010))
                spans.emplace_back(line.from.y(), line.point.x() - line.from.x());
        // Sorting by y makes the check independent of drawing order.
        std::sort(spans.begin(), spans.end());
        EXPECT_EQ(spans, c.spans);
        EXPECT_EQ(f.textOf(QStringLiteral("Name"))->rect.right, c.captionRight);
    }
}

TEST(GridHeaders, ThemeColorPresetWritesSixColoursWithOneNotice)
{
    OneColumn f;
    f.changes.clear();
    const int frames = f.painter().framesPainted();
    f.g().setThemeColor(fgTCBlue);
    // The blue preset writes the selection, focus and grid colours; four of them are checked here.
    EXPECT_EQ(f.g().BackColorSel().value, 0x00F1D8C9u);
    EXPECT_EQ(f.g().ForeColorSel().value, 0x009C613Bu);
    EXPECT_EQ(f.g().FocusRectColor().value, 0x009C613Bu);
    EXPECT_EQ(f.g().GridColor().value, 0x00EBEBEBu);
    // All of the preset's writes report a single ThemeColor change and repaint once.
    EXPECT_EQ(f.changes, QStringList{QStringLiteral("ThemeColor")});
    EXPECT_EQ(f.painter().framesPainted(), frames + 1);
    f.g().setThemeColor(fgTCCustom);
    // Choosing fgTCCustom keeps the colours the preset wrote.
    EXPECT_EQ(f.g().BackColorSel().value, 0x00F1D8C9u);
}

TEST(GridHeaders, HotTrackingOffRedrawsEveryHeaderNormal)
{
    OneColumn f;
    f.g().setThemeStyle(fgTSWindows3D);
    f.painter().showHeaderCell(0, 2);
    f.device.clear();
    const int presents = f.presents;
    // Turning hot tracking off redraws the hot header at once with the state-1 bits 0x10, presents
    // it, and sets lHotHeaderCol to -1.
    f.g().setHotHeaderTracking(false);
    const auto controls = f.calls(Kind::FrameControl);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].flags, 0x10u);
    EXPECT_EQ(f.presents, presents + 1);
    EXPECT_EQ(f.painter().lHotHeaderCol, -1);
}

TEST(GridHeaders, ColourHelpers)
{
    EXPECT_EQ(GridPainter::SignedWord(0x7FFF), 0x7FFF);
    // 0xAB00 has its top bit set, so it maps to 0xAB00 - 0x10000 = -21760.
    EXPECT_EQ(GridPainter::SignedWord(0xAB00), qint16(0xAB00 - 0x10000));
    // A system colour is resolved before it is inverted.
    EXPECT_EQ(GridPainter::InvertColor(platform::OleColor(0x80000008)), 0xFFFFFF); // window text black
    // Each byte is subtracted from 255: 0x12 becomes 0xED, 0x34 becomes 0xCB and 0x56 becomes
    // 0xA9.
    EXPECT_EQ(GridPainter::InvertColor(platform::OleColor(0x00123456)), 0xEDCBA9);
    EXPECT_EQ(GridPainter::TranslateColor(platform::OleColor(0x800000FF)), -1);
}

} // namespace
