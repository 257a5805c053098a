#pragma once

#include "app/editor/BlockDrop.h"
#include "app/editor/BlockPictures.h"
#include "app/editor/NodeSelection.h"
#include "app/editor/PalettePicture.h"
#include "app/editor/TreeDrag.h"
#include "app/editor/XTimer.h"
#include "app/editor/XTimerSupport.h"
#include "platform/controls/DragController.h"
#include "platform/controls/TreeView.h"
#include "tests/app/editor/EditorFixture.h"
#include "tests/support/PointerDriver.h"

#include <QCoreApplication>
#include <QWidget>

#include <map>

namespace ostrel::testing {

// The code-flow tree in a window of its own with the palette pictures
// beside it, wired to the drag handlers and the drop as the main window
// wires them, and driven through the drag controller by a pointer.
class DragFixture : public EditorFixture {
protected:
    DragFixture()
        : images(BlockPictures::treeImageList(50)), selection(model, oTree, mouse),
          treeDrag(state, mouse, view, dragTimers, drag), blockDrop(model, captions, flow, mouse, view)
    {
        // Running drag timers from earlier tests must not tick here.
        XTimerSupport::setSystemTimers(nullptr);
        window.resize(900, 700);
        view.setModel(&oTree);
        view.setImageList(&images);
        view.setGeometry(200, 0, 500, 650);
        // Every palette picture, in two columns left of the tree.
        const QStringList kinds = ComponentType::paletteKinds();
        for (int i = 0; i < kinds.size(); ++i) {
            const QString& kind = kinds.at(i);
            auto* picture = new PalettePicture(kind, &window);
            picture->setGeometry(i % 2 * 100, i / 2 * 40, 75, 38);
            picture->onMouseDown = [this, picture] {
                drag.beginDrag(picture);
                mouse.paletteDrag = true;
            };
            picture->onMouseUp = [this, picture] {
                if (drag.source() == picture)
                    drag.endDrag();
                mouse.paletteDrag = false;
            };
            palette[kind] = picture;
        }
        QObject::connect(&view, &platform::TreeView::mouseDown, &window,
                         [this](Qt::MouseButton button, Qt::MouseButtons, QPoint pos) {
                             selection.oTree_MouseDown(button == Qt::LeftButton    ? 1
                                                       : button == Qt::RightButton ? 2
                                                                                   : 4,
                                                       view.hitTest(pos));
                         });
        QObject::connect(&view, &platform::TreeView::nodeClicked, &window,
                         [this](platform::TreeNode* clicked) { selection.oTree_NodeClick(clicked); });
        QObject::connect(
            &view, &platform::TreeView::mouseMove, &window,
            [this](Qt::MouseButtons buttons, QPoint pos) { treeDrag.oTree_MouseMove(buttons, pos); });
        QObject::connect(&view, &platform::TreeView::mouseUp, &window, [this] { treeDrag.oTree_MouseUp(); });
        auto client = [this](QPoint pos) { return view.viewport()->mapFrom(&view, pos); };
        drag.addTarget(&view, {[this, client](QWidget*, QPoint pos, platform::DragState) {
                                   treeDrag.oTree_DragOver(client(pos));
                               },
                               [this, client](QWidget* source, QPoint pos) {
                                   blockDrop.oTree_DragDrop(source->objectName(), client(pos));
                               }});
        drag.onDragEnded = [this](QWidget*) { mouse.paletteDrag = false; };
        dragTimers.moDragExpand_Tick = [this] { treeDrag.moDragExpand_Tick(); };
        dragTimers.moDragScroll_Tick = [this] { treeDrag.moDragScroll_Tick(); };
        window.show();
    }
    ~DragFixture() override { XTimerSupport::setSystemTimers(nullptr); }

    // A program with a block of every family:
    // START IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7
    // WHILE1#8{MOTOR#10} ENDWHILE1 DRAGDROP END; the next block is 11.
    void buildProgram()
    {
        namespace K = ComponentType;
        reset.refreshAll();
        mouse = TreeMouseState();
        const int ifBlock = dropAtEnd(K::IFVAR);
        drop(K::ELSIF, node(elseKey(ifBlock)));
        dropInto(K::LED, componentKey(ifBlock));
        dropInto(K::BUZZER, elseKey(ifBlock));
        dropAtEnd(K::TIMER);
        const int loop = dropAtEnd(K::WHILE1);
        dropInto(K::MOTOR, componentKey(loop));
        flow.expandAll();
        state.isModified = false;
        settle();
    }

    // Lets the view lay out its scroll bars.
    void settle() { QCoreApplication::processEvents(); }

    // The tree on one line: "IMAGE#n" for blocks, the image alone for the
    // roots and parts, a node's children in braces.
    QString outline() const { return outlineOf(oTree.firstRoot()); }

    // The centre of a node in the tree's client pixels.
    QPoint at(const QString& key) { return view.itemRect(node(key)).center(); }
    QWidget* client() { return view.viewport(); }

    void dropFromPalette(const QString& kind, const QString& targetKey)
    {
        pointer.press(palette.at(kind), {5, 5});
        pointer.moveTo(client(), at(targetKey));
        pointer.releaseAt(client(), at(targetKey));
    }
    // Presses on a node and moves past the threshold and back onto it: the
    // drag of the node is under way.
    void startNodeDrag(const QString& key)
    {
        pointer.press(client(), at(key));
        pointer.moveBy({state.dragThresholdX, 0});
        pointer.moveTo(client(), at(key));
    }
    void moveNode(const QString& sourceKey, const QString& targetKey)
    {
        startNodeDrag(sourceKey);
        pointer.moveTo(client(), at(targetKey));
        pointer.releaseAt(client(), at(targetKey));
    }

    platform::ImageList images;
    QWidget window;
    platform::TreeView view{&window};
    std::map<QString, PalettePicture*> palette;
    platform::DragController drag;
    TreeMouseState mouse;
    NodeSelection selection;
    TreeDrag treeDrag;
    BlockDrop blockDrop;
    testsupport::PointerDriver pointer{services};

private:
    static QString label(const platform::TreeNode* n)
    {
        const QString image = n->image();
        if (n->key().startsWith(QLatin1String("compArray(")) && image != ComponentType::START &&
            image != ComponentType::END)
            return image + "#" + QString::number(blockNumberOfKey(n->key()));
        return image;
    }
    static QString outlineOf(const platform::TreeNode* first)
    {
        QStringList parts;
        for (const platform::TreeNode* n = first; n; n = n->next())
            parts << label(n) + (n->child() ? "{" + outlineOf(n->child()) + "}" : QString());
        return parts.join(' ');
    }
};

} // namespace ostrel::testing
