#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <QRect>
#include <optional>
#include <vector>

namespace platform {

class ImageList;
class TreeModel;
class TreeNode;

// The visible tree: draws a TreeModel's expanded nodes with lines, plus and
// minus buttons, the node's picture from the image list and its text;
// marks the selected node and the drop highlight. Clicking a button
// expands or collapses a node, a left click on a node selects it.
//
// Mouse events are also passed on as signals with the buttons held and the
// position in the tree's client pixels, for the owner's drag handling.
//
// A host may place the tree partly left of its parent to hide the root
// level's lines and buttons; the root level's pictures then begin where the
// tree comes into sight.
class TreeView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    void setModel(TreeModel* model);
    TreeModel* model() const { return m_model; }
    // The pictures the nodes show; not owned. Null: no pictures.
    void setImageList(const ImageList* images);
    const ImageList* imageList() const { return m_images; }

    // The node whose picture or text lies under a point of the client area,
    // or null.
    TreeNode* hitTest(QPoint clientPos) const;
    // The rectangle of a node's picture and text in client coordinates;
    // empty when the node is not shown (inside a collapsed branch).
    QRect itemRect(const TreeNode* node) const;
    // The height of one row in pixels.
    int rowHeight() const;

    // A scroll bar's state as the window system reports it: minimum to
    // maximum span the whole content, page is the part shown and position
    // the first unit shown, so the position goes up to maximum - page + 1.
    struct ScrollBarInfo {
        int minimum = 0;
        int maximum = 0;
        int page = 0;
        int position = 0;
    };
    // The state of the horizontal or vertical bar; empty while the view
    // shows no such bar.
    std::optional<ScrollBarInfo> scrollBarInfo(Qt::Orientation orientation) const;

    enum class ScrollDirection { LineUp, LineDown, LineLeft, LineRight };
    // Scrolls one line, as the scroll bars' arrows do.
    void scrollLine(ScrollDirection direction);
    // Scrolls up or down the least that brings a shown node's row into
    // sight; a node inside a collapsed branch leaves the view as it is.
    void scrollTo(const TreeNode* node);

signals:
    void nodeClicked(platform::TreeNode* node);
    void nodeDoubleClicked(platform::TreeNode* node);
    // The user collapsed the node through its button or a double click; the
    // selection may now lie out of sight in its branch.
    void nodeCollapsed(platform::TreeNode* node);
    void mouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint clientPos);
    void mouseMove(Qt::MouseButtons buttons, QPoint clientPos);
    void mouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint clientPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Row {
        TreeNode* node;
        int depth;
    };
    const std::vector<Row>& rows() const;
    void invalidate();
    int rowOf(const TreeNode* node) const;
    int indent() const;                // pixels per level
    int itemLeft(int depth) const;     // content x of the picture
    QRect buttonRect(int row) const;   // client rectangle of the plus/minus button
    int textWidth(const TreeNode* node) const;
    void updateScrollBars();
    // Expands a collapsed node, collapses an expanded one.
    void toggle(TreeNode* node);

    QPointer<TreeModel> m_model;
    const ImageList* m_images = nullptr;
    mutable std::vector<Row> m_rows;
    mutable bool m_dirty = true;
};

} // namespace platform
