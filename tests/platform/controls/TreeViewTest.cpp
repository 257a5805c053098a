/*
 * Drives a TreeView over a small model, a root with a collapsed child followed by a second root,
 * through hit testing, mouse input, painting, scrolling and scroll-bar reporting. The fixture
 * fills a list with two solid 20×10 pictures and attaches the model and the list. It then shows
 * the view at 300×200, so layout and painting run for real. Tests find rows with itemRect and
 * derive click points from it and from the model's indentation, so they follow the layout rather
 * than fixed coordinates. Pixel checks render the viewport into an image and sample its colours.
 */
#include "platform/controls/ImageList.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using platform::TreeNode;
using platform::TreeRelationship;

namespace {

// Gives a picture of the list's image size in one colour, so any pixel sampled inside it has
// exactly that colour.
QImage solid(QColor colour)
{
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

struct TreeViewFixture : ::testing::Test {
    TreeViewFixture() : images(QSize(20, 10))
    {
        images.add("red", solid(Qt::red));
        images.add("blue", solid(Qt::blue));
        // root shows red normally and blue when selected, so a render can tell its selection
        // apart; the other nodes use red for both.
        root = model.add(nullptr, TreeRelationship::Last, "root", "Root", "red", "blue");
        child = model.add(root, TreeRelationship::Child, "child", "Child", "red", "red");
        last = model.add(nullptr, TreeRelationship::Last, "last", "Last", "red", "red");
        view.setModel(&model);
        view.setImageList(&images);
        view.resize(300, 200);
        view.show();
    }

    // Paints only the viewport, whose coordinates are the ones itemRect and hitTest use.
    QImage render()
    {
        QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        view.viewport()->render(&image);
        return image;
    }

    platform::TreeModel model;
    platform::ImageList images;
    QWidget host; // for a test that places the view in a parent
    // Declared after host, model and images, so it is destroyed first. It leaves host before host
    // would delete its children, and it stops using model and images before they go.
    platform::TreeView view;
    TreeNode* root;
    TreeNode* child;
    TreeNode* last;
};

} // namespace

TEST_F(TreeViewFixture, HitTestFindsNodesByPictureAndText)
{
    const QRect rootRect = view.itemRect(root);
    ASSERT_FALSE(rootRect.isEmpty());
    // Both the centre of the row and its top-left corner, where the picture sits, hit the node.
    EXPECT_EQ(view.hitTest(rootRect.center()), root);
    EXPECT_EQ(view.hitTest(rootRect.topLeft()), root);
    EXPECT_EQ(view.hitTest(rootRect.topRight() + QPoint(5, 0)), nullptr); // right of the text
    // Only two rows are visible, so y 150 in the 200-pixel view lies below them.
    EXPECT_EQ(view.hitTest(QPoint(rootRect.center().x(), 150)), nullptr); // below the last row
    // The collapsed child is not shown, so "last" is the second row.
    EXPECT_TRUE(view.itemRect(child).isEmpty());
    // Rows stack at multiples of rowHeight from 0, so the second visible row starts at one
    // rowHeight.
    EXPECT_EQ(view.itemRect(last).top(), view.rowHeight());
}

TEST_F(TreeViewFixture, ButtonsExpandAndCollapse)
{
    const QRect rootRect = view.itemRect(root);
    // The plus button sits half an indentation left of the picture.
    const QPoint button(rootRect.left() - model.settings().indentation / 2 - 1, rootRect.center().y());
    // The first click on the button expands root. The child then becomes the second row, indented
    // to the right of root's picture.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button);
    EXPECT_TRUE(root->expanded());
    EXPECT_EQ(view.itemRect(child).top(), view.rowHeight());
    EXPECT_GT(view.itemRect(child).left(), rootRect.left());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button);
    EXPECT_FALSE(root->expanded());
}

// The owner learns of a collapse by the user, whose branch may hold the
// selection; an expansion hides nothing and goes unreported.
TEST_F(TreeViewFixture, ACollapseByTheUserIsReported)
{
    const QRect rootRect = view.itemRect(root);
    const QPoint button(rootRect.left() - model.settings().indentation / 2 - 1, rootRect.center().y());
    // Both routes toggle the same node, so each one must be able to both expand and collapse it.
    const struct {
        const char* name;
        std::function<void()> toggle;
    } kRoutes[] = {
        {"button", [&] { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button); }},
        {"double click", [&] { QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, rootRect.center()); }},
    };
    std::vector<TreeNode*> collapsed;
    QObject::connect(&view, &platform::TreeView::nodeCollapsed, [&](TreeNode* n) { collapsed.push_back(n); });
    for (const auto& r : kRoutes) {
        SCOPED_TRACE(r.name);
        // Each route starts collapsed with an empty record, so state left by one route cannot
        // satisfy the next.
        root->setExpanded(false);
        collapsed.clear();
        r.toggle();
        ASSERT_TRUE(root->expanded());
        EXPECT_TRUE(collapsed.empty());
        r.toggle();
        ASSERT_FALSE(root->expanded());
        // Exactly one report per collapse, carrying the collapsed node.
        EXPECT_EQ(collapsed, std::vector<TreeNode*>{root});
    }
}

TEST_F(TreeViewFixture, ClickSelectsAndReportsTheNode)
{
    TreeNode* clicked = nullptr;
    // A left click both emits nodeClicked with the node under the point and makes that node the
    // model's selection.
    QObject::connect(&view, &platform::TreeView::nodeClicked, [&](TreeNode* n) { clicked = n; });
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.itemRect(last).center());
    EXPECT_EQ(clicked, last);
    EXPECT_EQ(model.selectedItem(), last);
}

// Only the left button selects: a press of another button, which may open a
// context menu, leaves the selection where it was.
TEST_F(TreeViewFixture, OnlyALeftPressSelectsAndReportsTheNode)
{
    const struct {
        const char* name;
        Qt::MouseButton button;
        bool selects;
    } kPresses[] = {{"right", Qt::RightButton, false},
                    {"middle", Qt::MiddleButton, false},
                    {"left", Qt::LeftButton, true}};
    std::vector<TreeNode*> clicked;
    QObject::connect(&view, &platform::TreeView::nodeClicked, [&](TreeNode* n) { clicked.push_back(n); });
    int pressesReported = 0;
    QObject::connect(&view, &platform::TreeView::mouseDown, [&] { ++pressesReported; });
    for (const auto& p : kPresses) {
        SCOPED_TRACE(p.name);
        // The selection is reset to root, so a press that does not select shows up as root staying
        // selected.
        model.setSelectedItem(root);
        clicked.clear();
        pressesReported = 0;
        QTest::mouseClick(view.viewport(), p.button, {}, view.itemRect(last).center());
        EXPECT_EQ(model.selectedItem(), p.selects ? last : root);
        EXPECT_EQ(clicked, p.selects ? std::vector<TreeNode*>{last} : std::vector<TreeNode*>{});
        // mouseDown fires once for every press whatever the button, unlike nodeClicked.
        EXPECT_EQ(pressesReported, 1);
    }
}

TEST_F(TreeViewFixture, DrawsSelectedImageAndDropHighlight)
{
    // Settings are copied, changed and set back as a whole; hideSelection is turned off so the
    // selected state is painted.
    platform::TreeViewSettings settings = model.settings();
    settings.hideSelection = false;
    model.setSettings(settings);
    const QRect rootRect = view.itemRect(root);
    // 5 pixels in and half a row down lands inside root's 20-pixel-wide picture.
    const QPoint picture = rootRect.topLeft() + QPoint(5, view.rowHeight() / 2);
    EXPECT_EQ(render().pixelColor(picture), QColor(Qt::red));
    model.setSelectedItem(root);
    EXPECT_EQ(render().pixelColor(picture), QColor(Qt::blue));

    // 22 pixels in, past the 20-pixel picture, samples the caption area, which a drop highlight
    // fills with the palette's highlight colour.
    const QPoint text(view.itemRect(last).left() + 22, view.itemRect(last).top() + 1);
    const QColor highlight = view.palette().highlight().color();
    // The pixel must differ before the highlight is set, so the equality afterwards proves the
    // drop highlight painted it.
    EXPECT_NE(render().pixelColor(text), highlight);
    model.setDropHighlight(last);
    EXPECT_EQ(render().pixelColor(text), highlight);
}

TEST_F(TreeViewFixture, ScrollsALineAtATime)
{
    // Forty extra roots make the rows taller than the 200-pixel view, giving the vertical bar room
    // to move.
    for (int i = 0; i < 40; ++i)
        model.add(nullptr, TreeRelationship::Last, QString("n%1").arg(i), "node", "red", "red");
    // Forces layout, so the scroll range already exists when scrollLine runs.
    view.itemRect(root); // lays the tree out
    view.scrollLine(platform::TreeView::ScrollDirection::LineDown);
    // One line is one rowHeight of bar value, and rows move up by the same amount.
    EXPECT_EQ(view.verticalScrollBar()->value(), view.rowHeight());
    EXPECT_EQ(view.itemRect(root).top(), -view.rowHeight());
    view.scrollLine(platform::TreeView::ScrollDirection::LineUp);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

// A node brought into sight from a collapsed branch whose caption is wider
// than the view calls for the horizontal bar, which the scroll area shows
// only at its next event dispatch: the node must not end up under it, also
// when it is the last row.
TEST_F(TreeViewFixture, ANodeScrolledIntoSightStaysClearOfTheBarItsCaptionCallsFor)
{
    // With 0 rows behind, wide is the last row; with 1 and 5, roots follow it.
    for (const int rowsBehind : {0, 1, 5}) {
        SCOPED_TRACE(rowsBehind);
        platform::TreeModel tree;
        for (int i = 0; i < 40; ++i)
            tree.add(nullptr, TreeRelationship::Last, QString("n%1").arg(i), "node", "red", "red");
        TreeNode* branch = tree.add(nullptr, TreeRelationship::Last, "branch", "branch", "red", "red");
        // A 300-character caption is wider than the 300-pixel view, so showing it calls for the
        // horizontal bar.
        TreeNode* wide = tree.add(branch, TreeRelationship::Child, "wide", QString(300, u'x'), "red", "red");
        for (int i = 0; i < rowsBehind; ++i)
            tree.add(nullptr, TreeRelationship::Last, QString("b%1").arg(i), "node", "red", "red");
        branch->setExpanded(false);
        // A fresh view for each case, so scroll positions and bar state cannot carry over between
        // cases.
        platform::TreeView shown;
        shown.setModel(&tree);
        shown.setImageList(&images);
        shown.resize(300, 200);
        shown.show();
        shown.itemRect(branch); // lays the tree out
        // Lets the scroll area settle the bars before the precondition that no horizontal bar is
        // shown is checked.
        QApplication::processEvents();
        ASSERT_FALSE(shown.horizontalScrollBar()->isVisible());

        branch->setExpanded(true);
        // scrollTo runs while the bar is still hidden. The next processEvents shows it, and the
        // row must still end above it.
        shown.scrollTo(wide);
        QApplication::processEvents();
        ASSERT_TRUE(shown.horizontalScrollBar()->isVisible());
        const QRect rect = shown.itemRect(wide);
        EXPECT_GE(rect.top(), 0);
        EXPECT_LE(rect.bottom(), shown.viewport()->rect().bottom()) << "the node is cut by the bar";
    }
}

TEST_F(TreeViewFixture, ReportsItsScrollBarsAsRangePageAndPosition)
{
    // Two rows fit: no bar.
    EXPECT_FALSE(view.scrollBarInfo(Qt::Vertical).has_value());
    // The captions also fit in the 300-pixel width, so there is no horizontal bar either.
    EXPECT_FALSE(view.scrollBarInfo(Qt::Horizontal).has_value());

    for (int i = 0; i < 40; ++i)
        model.add(nullptr, TreeRelationship::Last, QString("n%1").arg(i), "node", "red", "red");
    // Read straight after adding rows, which shows the report follows the model without an
    // explicit layout call.
    const auto top = view.scrollBarInfo(Qt::Vertical);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->minimum, 0);
    EXPECT_EQ(top->position, 0);
    // The range spans every row; the last position shows the last page.
    EXPECT_EQ(top->maximum - top->minimum + 1, 42 * view.rowHeight());
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    const auto bottom = view.scrollBarInfo(Qt::Vertical);
    // With 42 rows the range runs from 0 to 42 × rowHeight − 1. At the end, position + page − 1
    // equals maximum, so the page ends on the last pixel.
    EXPECT_EQ(bottom->position, bottom->maximum - bottom->page + 1);
}

TEST_F(TreeViewFixture, PlacedPartlyLeftOfItsParentTheRootPicturesBeginWhereItComesIntoSight)
{
    // Measured before reparenting, as the left edge of root's row when nothing clips the view.
    const int normalLeft = view.itemRect(root).left();
    const int indentation = model.settings().indentation;
    view.setParent(&host);
    host.resize(400, 300);
    host.show();
    // The view is moved to x 0, −10 and −40 inside host, so its left part is cut off more and
    // more.
    for (const int left : {0, -10, -40}) {
        SCOPED_TRACE(left);
        view.move(left, 0);
        const QRect rootRect = view.itemRect(root);
        const int inHost = view.viewport()->mapTo(&host, rootRect.topLeft()).x();
        // The picture starts at the normal offset while that stays on screen and is clamped to
        // host x 0 once it would fall left of it. For example, if left + viewport x + normalLeft
        // is −20, the picture starts at 0.
        EXPECT_EQ(inHost, std::max(0, left + view.viewport()->x() + normalLeft));
        const QImage shown = host.grab().toImage();
        // Sampling at inHost checks that the picture is actually drawn where the layout says it
        // starts.
        EXPECT_EQ(QColor(shown.pixel(inHost, view.viewport()->mapTo(&host, rootRect.center()).y())),
                  QColor(Qt::red));
        // Hit testing, the button and the child's indent go along.
        EXPECT_EQ(view.hitTest(rootRect.center()), root);
        const QPoint button(rootRect.left() - indentation / 2 - 1, rootRect.center().y());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button);
        ASSERT_TRUE(root->expanded());
        // The child's indent is measured from root's shifted position, not from the unshifted one.
        EXPECT_EQ(view.itemRect(child).left(), rootRect.left() + indentation);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button);
        EXPECT_FALSE(root->expanded());
    }
}
