/*
 * Draws a TreeModel's visible nodes in a scroll area and turns mouse input into expanding,
 * collapsing, selection and signals. rows() flattens the model's visible pre-order into node and
 * depth pairs and keeps them until invalidate or a resize marks them dirty; each rebuild also
 * resets the scroll bar ranges. All geometry comes from those rows: a row's y is its index times
 * rowHeight, its x is itemLeft of its depth, both shifted by the scroll bar values. The model's
 * structureChanged and its destruction mark the rows dirty, while nodeChanged only repaints.
 */
#include "platform/controls/TreeView.h"

#include "platform/controls/ImageList.h"
#include "platform/controls/TreeModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace platform {

namespace {
constexpr int kButtonSize = 9;
constexpr int kTextGap = 3;
} // namespace

TreeView::TreeView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Mouse tracking is set on the widget and its viewport so mouseMove is signalled also with no
    // button held.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void TreeView::setModel(TreeModel* model)
{
    // Every connection from the old model to this view is dropped, so its signals no longer reach
    // the view.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &TreeModel::structureChanged, this, &TreeView::invalidate);
        connect(m_model, &TreeModel::nodeChanged, this, [this] { viewport()->update(); });
        connect(m_model, &QObject::destroyed, this, &TreeView::invalidate);
    }
    invalidate();
}

void TreeView::setImageList(const ImageList* images)
{
    m_images = images;
    invalidate();
}

void TreeView::invalidate()
{
    // Laid out again at the next use: a rebuild adds thousands of nodes one
    // by one and must not lay out the tree after each.
    m_dirty = true;
    // update only schedules a paint; the rows are rebuilt when paintEvent or another caller next
    // asks for them.
    viewport()->update();
}

const std::vector<TreeView::Row>& TreeView::rows() const
{
    // The mutable cache lets this const method rebuild on demand.
    if (!m_dirty)
        return m_rows;
    m_rows.clear();
    if (m_model) {
        for (TreeNode* node : m_model->preOrder(true)) {
            int depth = 0;
            // Depth is counted by walking parent(), which is null on the root level, so root-level
            // nodes get 0 and each level below adds 1.
            for (TreeNode* p = node->parent(); p; p = p->parent())
                ++depth;
            m_rows.push_back({node, depth});
        }
    }
    m_dirty = false;
    // Scroll ranges are recomputed from the freshly filled m_rows after each rebuild; the cast is
    // needed because the bars change.
    const_cast<TreeView*>(this)->updateScrollBars();
    return m_rows;
}

int TreeView::rowHeight() const
{
    const int imageHeight = m_images ? m_images->imageSize().height() : 0;
    // A row fits the taller of picture and font line plus 2 pixels: 16-pixel images with a
    // 13-pixel font give 18.
    return std::max(imageHeight, fontMetrics().height()) + 2;
}

int TreeView::indent() const
{
    // The indent is at least kButtonSize + 2 = 11 so a button fits in it; without a model it is
    // 19.
    return m_model ? std::max(m_model->settings().indentation, kButtonSize + 2) : 19;
}

int TreeView::itemLeft(int depth) const
{
    const bool rootLines = !m_model || m_model->settings().rootLines;
    // With root lines the root level moves one indent right to leave room for its buttons, plus a
    // 2-pixel margin: indent 19 puts it at 21.
    int rootLeft = (rootLines ? indent() : 0) + 2;
    // Client pixels left of the parent's edge are out of sight. The root
    // level's lines and buttons may lie there, its pictures not: a picture
    // cut at its left edge loses its outline.
    if (parentWidget())
        rootLeft = std::max(rootLeft, -(x() + viewport()->x()));
    // A raised rootLeft shifts every level by the same amount: a tree at x -30 with its viewport
    // at 1 and indent 19 gets rootLeft max(21, 29) = 29, and depth 1 starts at 48.
    return depth * indent() + rootLeft;
}

int TreeView::textWidth(const TreeNode* node) const
{
    // A gap on each side: paintEvent draws the text kTextGap in from its highlight's left edge.
    return fontMetrics().horizontalAdvance(node->text()) + 2 * kTextGap;
}

int TreeView::rowOf(const TreeNode* node) const
{
    // A linear search over the visible rows; -1 for a node inside a collapsed branch or not in the
    // model.
    const auto& all = rows();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].node == node)
            return static_cast<int>(i);
    }
    return -1;
}

QRect TreeView::itemRect(const TreeNode* node) const
{
    const int row = rowOf(node);
    if (row < 0)
        return {};
    const int imageWidth = m_images ? m_images->imageSize().width() : 0;
    // itemLeft gives content x; subtracting the scroll values gives client coordinates. The
    // rectangle covers picture and text only, not lines or button.
    const int x = itemLeft(m_rows[static_cast<size_t>(row)].depth) - horizontalScrollBar()->value();
    const int y = row * rowHeight() - verticalScrollBar()->value();
    return QRect(x, y, imageWidth + textWidth(node), rowHeight());
}

QRect TreeView::buttonRect(int row) const
{
    const Row& r = rows()[static_cast<size_t>(row)];
    // This equals indent(), since rootLeft cancels out. The button is centred half an indent left
    // of the picture: depth 0, indent 19 and left 21 give centre x 12 and a button from 8 to 16.
    const int indent = itemLeft(r.depth + 1) - itemLeft(r.depth);
    const int centreX = itemLeft(r.depth) - indent / 2 - horizontalScrollBar()->value();
    const int centreY = row * rowHeight() + rowHeight() / 2 - verticalScrollBar()->value();
    return QRect(centreX - kButtonSize / 2, centreY - kButtonSize / 2, kButtonSize, kButtonSize);
}

TreeNode* TreeView::hitTest(QPoint clientPos) const
{
    const int h = rowHeight();
    const int y = clientPos.y() + verticalScrollBar()->value();
    // Integer division truncates toward zero, so without this a y of -5 with rows of 18 would map
    // to row 0.
    if (y < 0)
        return nullptr;
    const auto& all = rows();
    const size_t row = static_cast<size_t>(y / h);
    if (row >= all.size())
        return nullptr;
    TreeNode* node = all[row].node;
    // The row is found from y alone; x must still fall on picture or text, so a point on lines,
    // button or right of the text gives null.
    return itemRect(node).contains(clientPos) ? node : nullptr;
}

std::optional<TreeView::ScrollBarInfo> TreeView::scrollBarInfo(Qt::Orientation orientation) const
{
    rows(); // lays out the content, which sets the bars' ranges
    const QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // Decided from the range rather than the bar's visibility, which the
    // scroll area updates only at its next event dispatch.
    const Qt::ScrollBarPolicy policy =
        orientation == Qt::Horizontal ? horizontalScrollBarPolicy() : verticalScrollBarPolicy();
    const bool shown = policy == Qt::ScrollBarAlwaysOn ||
                       (policy == Qt::ScrollBarAsNeeded && bar->maximum() > bar->minimum());
    if (!shown)
        return std::nullopt;
    // Qt's maximum is the last scroll value; the reported maximum is the end of the content. 50
    // rows of 18 pixels in a 300-pixel viewport give a range of 0 to 600, page 300 and a reported
    // maximum of 899.
    return ScrollBarInfo{bar->minimum(), bar->maximum() + bar->pageStep() - 1, bar->pageStep(), bar->value()};
}

void TreeView::scrollLine(ScrollDirection direction)
{
    switch (direction) {
    case ScrollDirection::LineUp:
        // A single step is one row height, as updateScrollBars sets it.
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case ScrollDirection::LineDown:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case ScrollDirection::LineLeft:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case ScrollDirection::LineRight:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    }
}

void TreeView::scrollTo(const TreeNode* node)
{
    const int row = rowOf(node);
    if (row < 0)
        return;
    const int h = rowHeight();
    const int top = row * h;
    // A caption that has just come into the rows may call for the
    // horizontal bar, which the scroll area shows, taking its height from
    // the viewport, only at its next event dispatch: the row is placed
    // above the bar it will have.
    int height = viewport()->height();
    const QScrollBar* across = horizontalScrollBar();
    if (scrollBarInfo(Qt::Horizontal) && !across->isVisibleTo(this))
        height -= across->sizeHint().height();
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value()) {
        // A row above the top becomes the first row shown.
        bar->setValue(top);
    } else if (top + h > bar->value() + height) {
        // The range follows the smaller viewport once it has shrunk.
        bar->setMaximum(std::max(bar->maximum(), top + h - height));
        // A row below the bottom gets its bottom edge at the bottom of the height computed above:
        // row 20 with h 18 and height 300 gives top 360 and value 78.
        bar->setValue(top + h - height);
    }
}

void TreeView::updateScrollBars()
{
    const int h = rowHeight();
    int width = 0;
    const int imageWidth = m_images ? m_images->imageSize().width() : 0;
    for (const Row& r : m_rows)
        width = std::max(width, itemLeft(r.depth) + imageWidth + textWidth(r.node));
    const QSize view = viewport()->size();
    verticalScrollBar()->setSingleStep(h);
    // At least one row per page, even in a viewport shorter than a row.
    verticalScrollBar()->setPageStep(std::max(h, view.height()));
    // The content height less the viewport; 0 when every row fits.
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(m_rows.size()) * h - view.height()));
    // Two average characters per step, at least 1 pixel.
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
}

void TreeView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    // The background is filled first; without a model the view stays blank.
    p.fillRect(viewport()->rect(), palette().base());
    if (!m_model)
        return;
    const auto& all = rows();
    const int h = rowHeight();
    const int first = std::max(0, verticalScrollBar()->value() / h);
    // Only rows meeting the viewport are drawn, the last possibly partly shown; with no rows last
    // is -1 and the loop does not run.
    const int last = std::min(static_cast<int>(all.size()) - 1, (verticalScrollBar()->value() + viewport()->height()) / h);
    const TreeViewSettings settings = m_model->settings();
    const QColor lineColour(0xA0, 0xA0, 0xA0);

    for (int i = first; i <= last; ++i) {
        const Row& row = all[static_cast<size_t>(i)];
        TreeNode* node = row.node;
        const QRect item = itemRect(node);
        const int midY = item.center().y();

        // Lines are drawn only with linesAndButtons set, and on the root level only with rootLines
        // set too.
        if (settings.linesAndButtons && (row.depth > 0 || settings.rootLines)) {
            const QRect button = buttonRect(i);
            p.setPen(QPen(lineColour, 1, Qt::DotLine));
            // The horizontal line runs from the button's centre to just left of the picture.
            p.drawLine(button.center().x(), midY, item.left() - 1, midY);
            // The line up to the previous sibling or the parent, and down to
            // the next sibling.
            if (node->previous() || node->parent())
                p.drawLine(button.center().x(), item.top(), button.center().x(), midY);
            // The vertical line continues down to the row's bottom only when a next sibling
            // follows.
            if (node->next())
                p.drawLine(button.center().x(), midY, button.center().x(), item.bottom());
            // Only nodes with children get a button: the minus bar is always drawn, and a
            // collapsed node adds the vertical bar to make a plus.
            if (node->children() > 0) {
                p.setPen(lineColour);
                p.fillRect(button, palette().base());
                // Shrunk by one pixel because drawRect with a 1-pixel pen reaches one pixel past
                // the right and bottom edges.
                p.drawRect(button.adjusted(0, 0, -1, -1));
                p.setPen(palette().text().color());
                p.drawLine(button.left() + 2, button.center().y(), button.right() - 2, button.center().y());
                if (!node->expanded())
                    p.drawLine(button.center().x(), button.top() + 2, button.center().x(), button.bottom() - 2);
            }
        }

        int x = item.left();
        if (m_images && settings.pictures) {
            const bool selected = node == m_model->selectedItem();
            // The selected node shows its selected image when it has one, otherwise its image.
            const QString key = selected && !node->selectedImage().isEmpty() ? node->selectedImage() : node->image();
            const QImage image = m_images->image(key);
            if (!image.isNull())
                p.drawImage(QPoint(x, item.top() + (h - image.height()) / 2), image);
            // x moves past the picture width even when the image is missing, so the texts of one
            // level line up.
            x += m_images->imageSize().width();
        }
        const QRect textRect(x, item.top(), item.right() - x + 1, h);
        // The drop highlight is always shown; the selection only with focus or with hideSelection
        // off.
        const bool highlighted = node == m_model->dropHighlight()
                                 || (node == m_model->selectedItem() && (hasFocus() || !settings.hideSelection));
        if (highlighted) {
            p.fillRect(textRect, palette().highlight());
            p.setPen(palette().highlightedText().color());
        } else {
            p.setPen(palette().text().color());
        }
        p.drawText(textRect.adjusted(kTextGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, node->text());
    }
}

void TreeView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_model && event->button() == Qt::LeftButton) {
        const auto& all = rows();
        for (int i = 0; i < static_cast<int>(all.size()); ++i) {
            TreeNode* node = all[static_cast<size_t>(i)].node;
            // Every row is scanned, and each button is widened 2 pixels on each side to be easier
            // to hit.
            if (node->children() > 0 && buttonRect(i).adjusted(-2, -2, 2, 2).contains(pos)) {
                toggle(node);
                emit mouseDown(event->button(), event->buttons(), pos);
                // A button press returns at once: it neither selects nor emits nodeClicked.
                return;
            }
        }
    }
    // mouseDown is emitted for every press, before the selection changes.
    emit mouseDown(event->button(), event->buttons(), pos);
    // Another button may open a menu for the node under it; the selection
    // stays where it was, so that the highlighted node stays the one the
    // owner shows.
    if (event->button() != Qt::LeftButton)
        return;
    // Without a model the rows are empty and hitTest gives null.
    if (TreeNode* node = hitTest(pos)) {
        m_model->setSelectedItem(node);
        emit nodeClicked(node);
    }
}

void TreeView::toggle(TreeNode* node)
{
    // setExpanded emits structureChanged, which reaches invalidate through the connection made in
    // setModel.
    node->setExpanded(!node->expanded());
    // Only collapsing is signalled; expanding emits nothing here.
    if (!node->expanded())
        emit nodeCollapsed(node);
}

void TreeView::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMove(event->buttons(), event->position().toPoint());
}

void TreeView::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseUp(event->button(), event->buttons(), event->position().toPoint());
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (TreeNode* node = hitTest(event->position().toPoint())) {
        // Only a node with children toggles; nodeDoubleClicked is emitted for any node hit.
        if (node->children() > 0)
            toggle(node);
        emit nodeDoubleClicked(node);
    }
}

void TreeView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only marks the rows dirty, so the next rows() derives the scroll ranges from the new
    // viewport size.
    m_dirty = true;
}

void TreeView::moveEvent(QMoveEvent* event)
{
    QAbstractScrollArea::moveEvent(event);
    // itemLeft depends on x(), so a move can change every row's left edge and the content width.
    invalidate();
}

void TreeView::scrollContentsBy(int, int)
{
    // Nothing is moved: every position is computed from the scroll values, so a repaint is enough.
    viewport()->update();
}

} // namespace platform
