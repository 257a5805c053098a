/*
 * Checks when the grid's horizontal and vertical scroll bars appear, how far each can scroll, how
 * page and line scroll messages move them, the fallback to plain bars when flat bars are
 * unavailable, and that no bars exist at design time. FiveFit sizes the grid so that five rows fit
 * below the header. The helpers probe a bar's maximum without moving it and send scroll messages
 * to the grid's window.
 */
#include "controls/grid/GridParts.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScrollBars.h"
#include "platform/forms/WindowHook.h"
#include "tests/controls/grid/PaintFixture.h"

#include <gtest/gtest.h>

namespace {

using gridtest::PaintFixture;
using namespace kpcontrols;
namespace forms = platform::forms;
using Events = FernGrid3::Events;

constexpr int H = GridScrollBars::Horizontal;
constexpr int V = GridScrollBars::Vertical;

bool shown(PaintFixture& f, int bar)
{
    return f.g().frame()->isScrollBarShown(bar);
}

// Asks for a position far past the end and returns where the bar keeps it.
qint32 highest(PaintFixture& f, int bar)
{
    // The old value is restored, so probing leaves the bar where it was.
    const qint32 was = f.bars().GetScrollValue(bar);
    f.bars().SetScrollValue(bar, 100000);
    const qint32 top = f.bars().GetScrollValue(bar);
    f.bars().SetScrollValue(bar, was);
    return top;
}

void scroll(PaintFixture& f, quint32 message, int code)
{
    // The scroll code goes in the low word of the message's first parameter.
    forms::sendWindowMessage(f.g().window(), {message, forms::makeLong(code, 0), 0});
}

// A grid of `rows` rows of which five fit below the header.
struct FiveFit : PaintFixture {
    // Two columns of `width` and `width` + extraWidth pixels.
    explicit FiveFit(int rows, int extraWidth = 0, int width = 100) : PaintFixture(200, 1)
    {
        g().setFont(gridtest::fontOfHeight(13)); // header 17
        // Extents are 15 units per pixel: 200 pixels wide, and 17 header pixels plus 80 for rows.
        setExtent(200 * 15.0, (17 + 80) * 15.0);
        g().AddColumn(QStringLiteral("A"), width);
        g().AddColumn(QStringLiteral("B"), width + extraWidth);
        // A zero-width third column, so only the first two decide the horizontal bar.
        g().AddColumn(QStringLiteral("C"), 0);
        for (int i = 0; i < rows; ++i)
            g().AddItem(QStringLiteral("r%1").arg(i));
    }
    void setExtent(double w, double h) { g().setExtent(w, h); }
};

TEST(GridScrollBarsLayout, TheHorizontalBarShowsFromOnePixelMore)
{
    struct Case {
        int extra;
        bool shown;
    };
    // Two columns of 100 exactly fill the 200-pixel width and need no bar; one extra pixel shows
    // it.
    const Case cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        FiveFit f(0, c.extra);
        EXPECT_EQ(shown(f, H), c.shown);
        if (c.shown)
            EXPECT_EQ(highest(f, H), f.g().Cols()); // up to the last column index
    }
}

TEST(GridScrollBarsLayout, AScrolledGridKeepsItsHorizontalBarUntilBackAtTheStart)
{
    FiveFit f(0, 1);
    // While scrolled off column 0 the bar stays even after widening makes everything fit; only a
    // refresh at 0 hides it.
    f.bars().SetScrollValue(H, 1);
    f.setExtent(400 * 15.0, (17 + 80) * 15.0);
    EXPECT_TRUE(shown(f, H));
    f.bars().SetScrollValue(H, 0);
    f.g().Refresh();
    EXPECT_FALSE(shown(f, H));
}

TEST(GridScrollBarsLayout, TheVerticalBarShowsForMoreRowsThanFit)
{
    struct Case {
        int rows;
        bool shown;
        qint32 highest;
    };
    // Five rows fit, so the highest vertical value is the row count minus 5: 6 rows give 1 and 30
    // give 25.
    const Case cases[] = {{0, false, 0}, {5, false, 0}, {6, true, 1}, {30, true, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // Two 50-pixel columns leave room for the vertical bar without needing a horizontal one.
        FiveFit f(c.rows, 0, 50); // narrow enough for the vertical bar beside them
        EXPECT_EQ(f.painter().ItemsVisible(), 5);
        EXPECT_EQ(shown(f, V), c.shown);
        if (c.shown)
            EXPECT_EQ(highest(f, V), c.highest);
    }
}

TEST(GridScrollBarsLayout, AHiddenVerticalBarGoesBackToTheTop)
{
    FiveFit f(10, 0, 50);
    f.bars().SetScrollValue(V, 5);
    while (f.g().ItemCount() > 3)
        f.g().RemoveItem(0);
    EXPECT_FALSE(shown(f, V));
    // Hiding the bar resets its value to 0.
    EXPECT_EQ(f.bars().GetScrollValue(V), 0);
}

TEST(GridScrollBarsLayout, PagesOfFiveAndLinesOfOne)
{
    struct Step {
        int code;
        qint32 vertical;
        qint32 horizontal;
    };
    // Page steps are 5 and line steps 1, and LineUp at 0 stays 0. At Bottom the horizontal bar
    // reaches 10, the value of Cols().
    const Step steps[] = {
        {forms::ScrollCode::PageDown, 5, 5}, {forms::ScrollCode::LineDown, 6, 6}, {forms::ScrollCode::PageUp, 1, 1},
        {forms::ScrollCode::LineUp, 0, 0},   {forms::ScrollCode::LineUp, 0, 0},   {forms::ScrollCode::Bottom, -1, 10},
        {forms::ScrollCode::Top, 0, 0},
    };
    FiveFit f(30);
    for (int i = 0; i < 8; ++i)
        f.g().AddColumn(QStringLiteral("more"), 100);
    // Cols() is 10 after eleven AddColumn calls.
    ASSERT_EQ(f.g().Cols(), 10);
    for (int bar : {V, H}) {
        for (const auto& s : steps) {
            SCOPED_TRACE(bar * 100 + s.code);
            scroll(f, bar == V ? forms::WindowMessageId::VScroll : forms::WindowMessageId::HScroll, s.code);
            // At the bottom the last row is the last of those that fit.
            const qint32 vertical = s.vertical < 0 ? 30 - f.painter().ItemsVisible() : s.vertical;
            EXPECT_EQ(f.bars().GetScrollValue(bar), bar == V ? vertical : s.horizontal);
        }
    }
}

TEST(GridScrollBarsLayout, PlainBarsWhenFlatOnesAreMissing)
{
    // The flag is global, so it is set back to true before the flat grid is built; the inner scope
    // destroys the plain grid first.
    forms::setFlatScrollBarsAvailable(false);
    {
        FiveFit f(6, 0, 50);
        EXPECT_TRUE(f.bars().bPlainBars);
        EXPECT_FALSE(f.g().frame()->flatScrollBars());
        EXPECT_TRUE(shown(f, V));
        EXPECT_EQ(highest(f, V), 1);
    }
    forms::setFlatScrollBarsAvailable(true);
    FiveFit flat(6, 0, 50);
    EXPECT_FALSE(flat.bars().bPlainBars);
    EXPECT_TRUE(flat.g().frame()->flatScrollBars());
    EXPECT_EQ(flat.g().frame()->scrollBar(H)->flatStyle(), Style_Regular);
}

TEST(GridScrollBarsLayout, NoBarsAtDesignTime)
{
    forms::Form form;
    // User mode off puts the form at design time.
    form.setUserMode(false);
    forms::Extender* site = form.siteControl(FernGrid3::create(), QStringLiteral("grid"));
    auto* grid = dynamic_cast<FernGrid3*>(site->sited());
    ASSERT_NE(grid, nullptr);
    grid->setExtent(100 * 15.0, 60 * 15.0);
    grid->AddColumn(QStringLiteral("wide"), 400);
    for (int i = 0; i < 20; ++i)
        grid->AddItem(QStringLiteral("row"));
    // A 400-pixel column in 100 pixels and 20 rows would need both bars, yet no bar window is
    // created and neither bar is shown.
    EXPECT_EQ(grid->parts().bars.hWndBars, 0u);
    EXPECT_FALSE(grid->frame()->isScrollBarShown(H));
    EXPECT_FALSE(grid->frame()->isScrollBarShown(V));
}

} // namespace
