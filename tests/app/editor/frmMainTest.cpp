/*
 * GoogleTest cases that drive the editor's main window, frmMain, the way a user does: mouse and
 * key events through QTest and the mouse and pointer drivers, menu actions triggered by name, and
 * toolbar buttons pressed by index. MainWindowTest builds and shows a new window for each test
 * over FakeServices, which keeps a virtual clock, records message boxes and scripts the answers to
 * boxes and file dialogs, and over virtual serial ports where tests attach simulated robots on
 * port 3. Its helpers add blocks straight to the model and tree, wait for a Program run to end,
 * and check that the attribute view shows the highlighted block. Derived fixtures add helpers for
 * edits that a compile refusal cuts across, for collapsing branches, and for values typed but not
 * entered.
 */
#include "app/editor/frmMain.h"

#include "app/editor/AttributeEditor.h"
#include "app/editor/NodeSelection.h"
#include "app/editor/PalettePicture.h"
#include "app/editor/SerialTerminalOpener.h"
#include "app/editor/frmCondition.h"
#include "app/editor/frmSplash.h"
#include "app/loader/frmSerial.h"
#include "app/model/BlockKey.h"
#include "app/model/ComponentType.h"
#include "platform/com/Creation.h"
#include "platform/com/EntryPoints.h"
#include "platform/com/RegistrationStore.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/GridView.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/VirtualSerialPort.h"
#include "platform/core/Units.h"
#include "platform/forms/EventDispatch.h"
#include "platform/forms/Form.h"
#include "platform/forms/ModalShow.h"
#include "platform/forms/SitedControl.h"
#include "platform/gdi/DeviceContext.h"
#include "tests/app/LibraryStore.h"
#include "tests/support/BootLoaderModel.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"
#include "tests/support/PointerDriver.h"
#include "tests/support/ProjectFilesModel.h"
#include "tests/support/SimulatedRobot.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace ostrel::testing {

namespace {

namespace com = platform::com;
namespace K = ComponentType;

// Holds the window and the fakes it runs against. fake, ports and installedPorts are declared
// before window, so they are built before it and destroyed after it.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // restartWindow builds its windows from the same libraryStore() and default Settings(), so
        // every window within a test starts from the same state.
        window = std::make_unique<frmMain>(libraryStore(), Settings());
        // Shown before any test runs, so that item rectangles, grabs and clicks act on a laid-out
        // window.
        window->show();
    }
    void TearDown() override
    {
        // No save prompt on the way out.
        window->state().isModified = false;
        // Destroys the window here, while fake and ports still exist; with isModified cleared
        // above, its close needs no scripted answer.
        window.reset();
    }

    platform::forms::Extender* control(const char* name, int index = -1)
    {
        // Looks the control up on the window's form by name. The index picks one member of a
        // control array such as kpRecOpt or rightAccor; -1 is passed for controls named alone.
        return window->form().control(QString::fromLatin1(name), index);
    }
    // Reads property 0x68030008 of toolbar button kpRecOpt(toolbarIndex) as a bool. The tests
    // number the buttons as kpRecOpt_Click does: 0 New, 1 Save, 2 Program, 3 Open.
    bool enabled(int toolbarIndex) { return control("kpRecOpt", toolbarIndex)->get(0x68030008).toBool(); }
    // A block added to the tree as a drop in front of the placeholder adds it.
    int addBlock(const QString& kind, platform::TreeNode* at = nullptr,
                 platform::TreeRelationship how = platform::TreeRelationship::Previous)
    {
        // The model, the attribute store and the tree are written directly, with no palette press
        // or drop involved, so a test can build any shape in a few calls.
        EditorState& state = window->state();
        // The block number is the window's counter after the increment, so within one window it
        // never repeats a number the counter has already given.
        const int n = ++state.nextComponentId;
        // The component row's key and name are both componentKey(n); LoadAttrValues then fills the
        // attribute store with block n's starting values, which the view and the node's caption
        // read.
        window->model().addComponentRow(componentKey(n), componentKey(n), kind);
        window->model().LoadAttrValues(qint16(n));
        platform::TreeModel& tree = window->treeModel();
        // With no at, the node goes in front of the DRAGDROP placeholder (Previous), where a drop
        // on the placeholder puts a top-level block. kind is passed for both of the last two
        // arguments, so the node's image() reads back as the kind in keysInOrder.
        platform::TreeNode* node = tree.add(at ? at : tree.find(QStringLiteral("DRAGDROP")), how,
                                            componentKey(n), QString(), kind, kind);
        // An IF kind gets its two end parts as following siblings: the ELS node directly after the
        // IF node, then ENDIF after the ELS. Their keys come from n, yet the counter moves one
        // more step, so with the IF at 5 the next block added is 7.
        if (K::isIfKind(kind)) {
            ++state.nextComponentId;
            platform::TreeNode* els =
                tree.add(node, platform::TreeRelationship::Next, elseKey(n), QString(), K::ELS, K::ELS);
            tree.add(els, platform::TreeRelationship::Next, endPartKey(n), QString(), K::ENDIF, K::ENDIF);
        } else if (kind.startsWith(QLatin1String("WHILE"))) {
            ++state.nextComponentId;
            tree.add(node, platform::TreeRelationship::Next, endPartKey(n), QString(), "END" + kind,
                     "END" + kind);
        }
        // Answers only the block's own number; elseKey(n) and endPartKey(n) reach its end parts.
        return n;
    }
    QStringList keysInOrder()
    {
        // Walks the tree in pre-order, passing false to preOrder as it stands. Each entry is
        // key/image, such as compArray(0)/START, so comparing two lists checks both the order and
        // the kind of every node.
        QStringList keys;
        for (platform::TreeNode* n : window->treeModel().preOrder(false))
            keys << n->key() + "/" + n->image();
        return keys;
    }
    // A press from the window system gives the tree the focus before the
    // tree sees the press.
    void userClickOnTree(const QString& key, Qt::MouseButton button)
    {
        // Clicks at the centre of the node's item rectangle, after the focus step in
        // userClickOnTreeAt.
        userClickOnTreeAt(centreOf(key), button);
    }
    void userClickOnTreeAt(QPoint at, Qt::MouseButton button)
    {
        window->oTree().setFocus(Qt::MouseFocusReason);
        // MouseDriver's point is in viewport coordinates, the same that itemRect answers, so a
        // point from centreOf lands on its node.
        testsupport::MouseDriver::click(window->oTree().viewport(), at, button);
    }
    // The node the tree highlights, the block whose attributes the view
    // shows and the block that an edit in the view writes to (the
    // selection's "Id") are one and the same, and both are in sight; with
    // nothing highlighted the view is empty.
    void expectViewFollowsTheHighlight()
    {
        const ModelTables& tables = window->tables();
        const platform::TreeNode* selected = window->treeModel().selectedItem();
        // With no node highlighted the grid keeps only its header row, which rows() counts as 1.
        if (!selected) {
            EXPECT_EQ(tables.attributeGrid.rows(), 1)
                << "no node is highlighted, yet the view lists attributes";
            return;
        }
        const QString key = selected->key();
        // An empty item rectangle means the node lies under a collapsed branch and cannot be seen.
        EXPECT_FALSE(window->oTree().itemRect(selected).isEmpty())
            << "a collapsed branch hides the highlighted " << key.toStdString();
        EXPECT_FALSE(window->attributeGrid().isHidden()) << "the view of the highlighted node is hidden";
        // Row PropRow::Id, column 1, holds the key of the block that the view's edits are written
        // to.
        EXPECT_EQ(tables.propGrid.text(PropRow::Id, 1), key)
            << "the view edits another node than the highlighted";
        // For a node that NodeSelection does not count as a block, the grid must hold only its
        // header row.
        if (!NodeSelection::isBlockNode(selected)) {
            EXPECT_EQ(tables.attributeGrid.rows(), 1) << key.toStdString();
            return;
        }
        EXPECT_EQ(tables.propGrid.text(PropRow::Type, 1), window->model().getCompType(key));
        const qint16 block = blockNumberOfKey(key);
        // The expected row count comes from the catalogue: each compPropGrid row whose Type column
        // equals the block's type gives one view row, plus the header. START has two catalogue
        // rows, so its grid holds 3 rows.
        int expectedRows = 0;
        for (int r = 1; r < tables.compPropGrid.rows(); ++r)
            expectedRows +=
                tables.compPropGrid.text(r, CatalogueCol::Type) == window->model().getCompType(key);
        EXPECT_EQ(tables.attributeGrid.rows(), expectedRows + 1) << key.toStdString();
        // Every shown value must equal the stored one, read through getAttrValue with the block
        // number taken from the key.
        for (int r = 1; r < tables.attributeGrid.rows(); ++r) {
            const QString attribute = tables.attributeGrid.text(r, 0);
            EXPECT_EQ(tables.attributeGrid.text(r, 1), window->model().getAttrValue(block, attribute))
                << key.toStdString() << " " << attribute.toStdString();
        }
    }
    std::string highlightedKey()
    {
        const platform::TreeNode* selected = window->treeModel().selectedItem();
        // The placeholder text never equals a key, so an EXPECT_EQ against a key fails with a
        // readable message rather than on a null node.
        return selected ? selected->key().toStdString() : "(nothing highlighted)";
    }
    // The window closed and started again, as a user starts the program.
    void restartWindow()
    {
        // Cleared first so that the old window closes without its save prompt.
        window->state().isModified = false;
        // The old window is destroyed before the new one is built, so two frmMain instances never
        // exist at once.
        window.reset();
        window = std::make_unique<frmMain>(libraryStore(), Settings());
        window->show();
        // The editor's focus moves only within the active window.
        window->activateWindow();
        QApplication::processEvents();
    }
    // Opens the list over the value of the view's first attribute and picks
    // another value, as the user does; answers the blocks whose stored
    // values changed.
    QStringList blocksChangedByAnEditInTheView()
    {
        // A snapshot of the stored values; row 0 is the header, so before[r - 1] holds row r.
        const platform::TextTable& store = window->tables().attrValuesGrid;
        QStringList before;
        for (int r = 1; r < store.rows(); ++r)
            before << store.text(r, AttrCol::Value);
        platform::GridView& view = window->attributeGrid();
        // A left click on row 1's value cell opens the editor of the first attribute.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(1, 1).center());
        platform::ComboBox& list = window->attributeEditor().cmbAttr();
        // With no list, or a list of a single entry, no other value can be picked: the failure is
        // recorded and an empty list answered.
        if (!list.isVisible() || list.count() < 2) {
            ADD_FAILURE() << "the view's first value opens no list to pick from";
            return {};
        }
        // Index 1 when the current entry is 0, else 0, so the pick always differs from what the
        // list shows. Setting the index stands for the user's pick.
        list.setCurrentIndex(list.currentIndex() == 0 ? 1 : 0);
        QStringList changed;
        for (int r = 1; r < store.rows(); ++r)
            if (r > before.size() || store.text(r, AttrCol::Value) != before[r - 1])
                changed << store.text(r, AttrCol::Id);
        // A block whose several attributes changed is listed once, so callers can compare the
        // result with a one-entry list.
        changed.removeDuplicates();
        return changed;
    }
    // A robot on port 3 whose flash holds the window's firmware.
    void plugInRobotWithFirmware(test::BootLoaderModel& robot)
    {
        const FirmwareImage& firmware = window->firmwareImage();
        // The copy covers the first 9216 entries of the window's firmware image, the same count
        // the tests that build their robot inline copy.
        std::copy(firmware.begin(), firmware.begin() + 9216, robot.flash().begin());
        ports.addPort(3, &robot);
    }
    // Handles events while virtual time passes until the run has ended;
    // false when it never did.
    bool waitForTheEndOfTheRun()
    {
        // The limit is 60,000 ticks of the fake clock from now; each pass handles pending events
        // through platform::doEvents.
        const quint32 end = fake.tickCount() + 60'000;
        while (window->link().runActive() && fake.tickCount() < end)
            platform::doEvents();
        // Answers whether the run has ended, not whether it succeeded; callers read the status
        // text for that.
        return !window->link().runActive();
    }
    // The project that `build` makes in a fresh window is saved to `path` and
    // opened in the next one, with the nodes `build` puts in `collapsed`
    // collapsed again; `shown` is the key that `build` answers.
    void reopenWithCollapsedNodes(const std::function<QString()>& build, QStringList& collapsed,
                                  const QString& path, QString& shown)
    {
        // Each build starts in a fresh window, so block numbers and the tree carry nothing over
        // from the previous place.
        restartWindow();
        // Cleared before build runs: a build that collapses nothing leaves it empty, and one that
        // does assigns it.
        collapsed.clear();
        shown = build();
        // The project goes through a real file and a real Open, so the value reaches the window as
        // a file on disk brings it.
        ASSERT_TRUE(window->projectFiles().saveProject(path));
        restartWindow();
        // kpRecOpt_Click(3) is Open; the fake answers its file dialog with path.
        fake.answerNextFileDialog(path);
        window->kpRecOpt_Click(3);
        ASSERT_EQ(window->projectFiles().txtFilename(), path);
        // Collapsing happens after the Open, in the window that will run Program, so the block to
        // be shown starts hidden where the build asked.
        for (const QString& key : collapsed) {
            platform::TreeNode* node = window->treeModel().find(key);
            ASSERT_NE(node, nullptr) << key.toStdString();
            node->setExpanded(false);
        }
        // Right after the Open the tree highlights START, not the block to be shown, so a later
        // match shows that Program moved the highlight.
        ASSERT_EQ(highlightedKey(), componentKey(0).toStdString());
    }
    // Program, against a robot that answers: the compile refuses the project
    // with `message` as the run's only box, and no page reaches `robot`.
    void programIsRefused(const test::BootLoaderModel& robot, const QString& message)
    {
        // Cleared so that the count below covers only this run's boxes.
        fake.clearMessageBoxes();
        window->kpRecOpt_Click(2);
        ASSERT_TRUE(waitForTheEndOfTheRun());
        // Exactly one box, the refusal; a second box would be a further message of the same run.
        ASSERT_EQ(fake.messageBoxes().size(), 1u);
        EXPECT_EQ(fake.messageBoxes()[0].request.text, message);
        EXPECT_EQ(window->statusText(), "Programming Failed, Compile Error!!!");
        EXPECT_TRUE(robot.pagesWritten().empty()) << "a page reached the robot";
        // Handles events still queued after the run ended, before the caller checks the highlight.
        QApplication::processEvents();
    }
    QPoint centreOf(const QString& key)
    {
        window->treeModel().find(key)->tree();
        // The centre of the node's item rectangle, in the viewport coordinates that clicks use.
        return window->oTree().itemRect(window->treeModel().find(key)).center();
    }

    // Fake clock, recorded message boxes, scripted answers for boxes and file dialogs, and the
    // onMessageBox and onDoEvents hooks, which tests set and then reset to nullptr.
    testsupport::FakeServices fake;
    // Virtual serial ports; tests attach robots with addPort(3, &robot) and detach them with
    // removePort.
    platform::VirtualSerialPorts ports;
    // Built from ports, which is declared just before it and so already exists.
    platform::ScopedSerialPortProvider installedPorts{ports};
    // Rebuilt by restartWindow; TearDown destroys it before the fakes go.
    std::unique_ptr<frmMain> window;
};

TEST_F(MainWindowTest, TheLoadSequenceBuildsTheStartState)
{
    // Parts 0 to 4 fill positions 1 to 6895, 1379 entries each, read from index 1: position 1380
    // is part 1, entry 1, and 6895 is part 4, entry 1379. Part 5 is read from its entry 2: 6896
    // reads entry 2 and 7170 reads entry 276. Cells 0 and 7171, just outside, hold 0.
    const KeyParts& keys = window->keyParts();
    const KeyTable& table = window->keyTable();
    EXPECT_EQ(table.cell(0), 0);
    EXPECT_EQ(table.key(1), keys[0][1].toInt());
    EXPECT_EQ(table.key(1379), keys[0][1379].toInt());
    EXPECT_EQ(table.key(1380), keys[1][1].toInt());
    EXPECT_EQ(table.key(6895), keys[4][1379].toInt());
    EXPECT_EQ(table.key(6896), keys[5][2].toInt());
    EXPECT_EQ(table.key(7170), keys[5][276].toInt());
    EXPECT_EQ(table.cell(7171), 0);

    const FirmwareParts& parts = window->firmwareParts();
    const FirmwareImage& firmware = window->firmwareImage();
    // The pieces in flash order, then erased flash up to byte 9217.
    std::vector<int> bytes;
    for (const QStringList& piece : parts)
        for (const QString& text : piece)
            bytes.push_back(text.toInt());
    ASSERT_EQ(int(bytes.size()), kFirmwareSize);
    for (int i = 0; i < kFirmwareImageEntries; ++i)
        ASSERT_EQ(firmware[i], i < kFirmwareSize ? bytes[i] : 0xFF) << i;

    // A new window's program image holds 0xFF in entries 1 to 14000; entry 0 is left unchecked.
    const std::vector<quint8>& image = window->program().programImage();
    for (int i = 1; i <= 14000; ++i)
        ASSERT_EQ(image[i], 0xFF) << i;

    // No run has happened yet: transferOk is 0, the port is 1 and no robot is detected.
    EXPECT_EQ(window->link().state().transferOk, 0);
    EXPECT_EQ(window->link().state().portNumber, 1);
    EXPECT_FALSE(window->link().state().robotDetected);

    // Opened at level 75 with the caption of 100 %.
    EXPECT_EQ(window->zoomState(), 75);
    EXPECT_EQ(window->codeFlowCaption(), "Code Flow (100%)");
    EXPECT_TRUE(control("cmdZoomIn")->isVisible());
    EXPECT_TRUE(control("cmdZoomOut")->isVisible());
    // At level 75 the tree's pictures are 75 by 38 pixels; the zoom test lists the sizes at the
    // other two levels.
    EXPECT_EQ(window->oTree().imageList()->imageSize(), QSize(75, 38));
    EXPECT_EQ(window->statusText(), "Ready...");
    EXPECT_EQ(window->caption(), "Ostrel");
    // The view shows START, which the tree highlights.
    EXPECT_FALSE(window->attributeGrid().isHidden());
    // A new project holds three roots: START, the DRAGDROP placeholder that drops land in front
    // of, and END.
    EXPECT_EQ(keysInOrder(), (QStringList{"compArray(0)/START", "DRAGDROP/DRAGDROP", "compArray(1)/END"}));
    EXPECT_TRUE(window->programButtonEnabled());
    EXPECT_FALSE(window->connectionIconVisible());
    // 4755 is the left panel's width in twips, as TheLeftPanelKeepsItsWidth confirms through
    // twipsToPixelsX.
    EXPECT_EQ(control("kpSBC")->width(), 4755);
}

TEST_F(MainWindowTest, ZoomWalksThroughTheThreeLevelsAndKeepsTheProgram)
{
    // An IF with an LED inside and a WHILE1 give the tree nesting and end parts, which every
    // rebuild at a new level must keep.
    const int ifBlock = addBlock(K::IFVAR);
    addBlock(K::LED, window->treeModel().find(componentKey(ifBlock)), platform::TreeRelationship::Child);
    addBlock(K::WHILE1);
    const QStringList program = keysInOrder();

    // One zoom action and what the window shows after it: level, caption, both zoom buttons,
    // picture size, and the tree control's left edge and width in form units.
    struct Step {
        const char* action;
        int zoom;
        const char* caption;
        bool zoomInShown;
        bool zoomOutShown;
        QSize pictures;
        double left;
        double width;
    };
    // The second and fifth steps press at a limit and change nothing. Across the levels the tree's
    // left edge moves further out while its width grows by the same amount, so its right edge
    // stays at 10440: -250 + 10690, -300 + 10740, -360 + 10800.
    const Step kSteps[] = {
        {"zoomout1", 50, "Code Flow (50%)", true, false, {50, 25}, -250, 10690},
        {"zoomout1", 50, "Code Flow (50%)", true, false, {50, 25}, -250, 10690}, // already at the lowest
        {"zoomin1", 75, "Code Flow (100%)", true, true, {75, 38}, -300, 10740},
        {"zoomin1", 100, "Code Flow (200%)", false, true, {100, 50}, -360, 10800},
        {"zoomin1", 100, "Code Flow (200%)", false, true, {100, 50}, -360, 10800}, // already at the highest
        {"zoomout1", 75, "Code Flow (100%)", true, true, {75, 38}, -300, 10740},
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(std::string(s.action) + " to " + std::to_string(s.zoom));
        // Triggering the QAction runs the same handler as choosing the menu item.
        window->action(QString::fromLatin1(s.action))->trigger();
        EXPECT_EQ(window->zoomState(), s.zoom);
        EXPECT_EQ(window->codeFlowCaption(), s.caption);
        EXPECT_EQ(control("cmdZoomIn")->isVisible(), s.zoomInShown);
        EXPECT_EQ(control("cmdZoomOut")->isVisible(), s.zoomOutShown);
        EXPECT_EQ(window->oTree().imageList()->imageSize(), s.pictures);
        EXPECT_EQ(control("oTree")->left(), s.left);
        EXPECT_EQ(control("oTree")->width(), s.width);
        // Every rebuild yields the same keys and kinds in the same order.
        EXPECT_EQ(keysInOrder(), program);
    }
}

TEST_F(MainWindowTest, EveryTopLevelPictureShowsItsLeftOutlineAtEachZoomLevel)
{
    // A block of each outline at the top level, beside the three roots.
    for (const QString& kind : {K::VARIABLE, K::LED, K::IFVAR, K::WHILE1})
        addBlock(kind);
    // The three levels in the order visited, starting by going down to 50 from the opening level
    // of 75.
    const struct {
        const char* action;
        int zoom;
    } kLevels[] = {{"zoomout1", 50}, {"zoomin1", 75}, {"zoomin1", 100}};
    platform::TreeView& tree = window->oTree();
    for (const auto& level : kLevels) {
        SCOPED_TRACE(level.zoom);
        window->action(QString::fromLatin1(level.action))->trigger();
        ASSERT_EQ(window->zoomState(), level.zoom);
        // What the panel shows of the tree, which it partly hides.
        QWidget* panel = tree.parentWidget();
        // The panel is grabbed rather than the tree, because only what the panel shows of the tree
        // counts.
        const QImage shown = panel->grab().toImage();
        for (platform::TreeNode* n = window->treeModel().firstRoot(); n; n = n->next()) {
            SCOPED_TRACE(n->key().toStdString() + " " + n->image().toStdString());
            const QImage picture = tree.imageList()->image(n->image());
            // The picture's middle row index, for example 19 for a picture 38 pixels high.
            const int middle = picture.height() / 2;
            // The left outline: the first opaque pixel of the middle row.
            int outline = 0;
            while (outline < picture.width() && qAlpha(picture.pixel(outline, middle)) < 255)
                ++outline;
            // The outline must lie in the picture's left half; otherwise the scan found no left
            // edge to check.
            ASSERT_LT(outline, picture.width() / 2);
            const QRect item = tree.itemRect(n);
            // The picture sits vertically centred in its row, so its middle row lies (rowHeight -
            // height) / 2 + middle below the item's top.
            const QPoint inPicture(outline, (tree.rowHeight() - picture.height()) / 2 + middle);
            // Mapped into the panel; a negative x would mean the pixel is clipped off the panel's
            // left side.
            const QPoint at = tree.viewport()->mapTo(panel, item.topLeft() + inPicture);
            ASSERT_GE(at.x(), 0) << "out of sight at " << at.x();
            ASSERT_LT(at.y(), shown.height());
            // The grabbed pixel must have the outline's colour, so nothing covers or clips it.
            EXPECT_EQ(QColor(shown.pixel(at)), QColor(picture.pixel(outline, middle))) << "at " << at.x();
        }
    }
}

TEST_F(MainWindowTest, ClickingANodeShowsTheAttributeViewAndFillsTheSelection)
{
    const int led = addBlock(K::LED);
    // Handles events still queued after addBlock before centreOf reads item rectangles.
    QTest::qWait(0);
    QWidget* viewport = window->oTree().viewport();
    // Clicking START fills the property rows with its Id, Name and Type.
    testsupport::MouseDriver::click(viewport, centreOf(componentKey(0)));

    EXPECT_FALSE(window->attributeGrid().isHidden());
    EXPECT_EQ(window->tables().propGrid.text(PropRow::Id, 1), componentKey(0));
    EXPECT_EQ(window->tables().propGrid.text(PropRow::Name, 1), "Start");
    EXPECT_EQ(window->tables().propGrid.text(PropRow::Type, 1), "START");
    // START's two attributes.
    EXPECT_EQ(window->tables().attributeGrid.rows(), 3);

    // Clicking the LED moves the view to it; its attributes fill more than the header row.
    testsupport::MouseDriver::click(viewport, centreOf(componentKey(led)));
    EXPECT_EQ(window->tables().propGrid.text(PropRow::Type, 1), "LED");
    EXPECT_GT(window->tables().attributeGrid.rows(), 1);
}

TEST_F(MainWindowTest, ThePopUpMenuDeletesAnIfBlockWithItsElsifAndElsePart)
{
    // The chain: an IFSENSOR, an ELSIF placed in front of the IF's ELS part, an LED inside the ELS
    // part and one inside the ELSIF, then a BUZZER outside the chain.
    const int ifBlock = addBlock(K::IFSENSOR);
    const int elsif = addBlock(K::ELSIF, window->treeModel().find(elseKey(ifBlock)));
    addBlock(K::LED, window->treeModel().find(elseKey(ifBlock)), platform::TreeRelationship::Child);
    addBlock(K::LED, window->treeModel().find(componentKey(elsif)), platform::TreeRelationship::Child);
    const int kept = addBlock(K::BUZZER);
    // Cleared so that the later check shows that the delete itself set the modified flag.
    window->state().isModified = false;

    // The tree's MouseDown handler is called with 2 at the IF's centre, which opens the pop-up
    // menu over the IF.
    window->oTree_MouseDown(2, centreOf(componentKey(ifBlock)));
    EXPECT_TRUE(window->popupMenu()->isVisible());
    // Hidden before the Delete action is triggered directly.
    window->popupMenu()->hide();
    window->action(QStringLiteral("mnuDelete"))->trigger();

    // The IF takes the ELSIF, both LEDs, its ELS part and ENDIF with it; only the BUZZER stays
    // between the roots.
    EXPECT_EQ(keysInOrder(), (QStringList{"compArray(0)/START", componentKey(kept) + "/BUZZER",
                                          "DRAGDROP/DRAGDROP", "compArray(1)/END"}));
    EXPECT_TRUE(window->state().isModified);
    // The view goes back to START once the block it showed is deleted.
    EXPECT_EQ(window->tables().propGrid.text(PropRow::Id, 1), componentKey(0));
}

TEST_F(MainWindowTest, PalettePressesCheckStartsSettingsAndNeverLeaveADragBehind)
{
    // Palette pictures carry their kind as their tooltip.
    ASSERT_EQ(window->palettePicture(K::LED)->toolTip(), "LED");
    QWidget* lcd = window->palettePicture(K::LCD);
    QWidget* uart = window->palettePicture(K::UART);
    const QPoint inside(10, 10);

    // A new project's START: LCD INIT "No", UART Baud Rate 57600.
    testsupport::MouseDriver::press(lcd, inside);
    // With LCD INIT No, a press on LCD shows one critical box and starts no drag.
    ASSERT_EQ(fake.messageBoxes().size(), 1u);
    EXPECT_EQ(fake.messageBoxes()[0].request.text, "Please Initialize LCD to Yes to use LCD");
    EXPECT_EQ(fake.messageBoxes()[0].request.icon, platform::MessageIcon::Critical);
    EXPECT_FALSE(window->mouseState().paletteDrag);
    testsupport::MouseDriver::release(lcd, inside);

    // A right-button press on UART starts a drag when the baud rate is set; a new project has
    // 57600, so no box comes.
    testsupport::MouseDriver::press(uart, inside, Qt::RightButton);
    EXPECT_TRUE(window->mouseState().paletteDrag);
    // Released far from the picture: the drag ends without a drop.
    testsupport::MouseDriver::release(uart, QPoint(600, 300), Qt::RightButton);
    EXPECT_FALSE(window->mouseState().paletteDrag);
    // Still only the LCD box: the UART press and release added none.
    EXPECT_EQ(fake.messageBoxes().size(), 1u);

    // Lower-case yes does not count as Yes: the press still starts no drag.
    window->model().setAttrValue(0, QStringLiteral("LCD INIT"), QStringLiteral("yes"));
    window->palette_MouseDown(K::LCD);
    EXPECT_FALSE(window->mouseState().paletteDrag);
    // With Yes a click still leaves no drag behind, and the property view names LCD; the tree
    // still holds only its three roots at the end.
    window->model().setAttrValue(0, QStringLiteral("LCD INIT"), QStringLiteral("Yes"));
    testsupport::MouseDriver::click(lcd, inside);
    EXPECT_FALSE(window->mouseState().paletteDrag);
    EXPECT_EQ(window->tables().propGrid.text(PropRow::Name, 1), "LCD");

    // An empty baud rate makes UART refuse in the same way; the expected text is matched exactly
    // as the window writes it.
    window->model().setAttrValue(0, QStringLiteral("UART Baud Rate"), QString());
    window->palette_MouseDown(K::UART);
    EXPECT_EQ(fake.messageBoxes().back().request.text, "Please Initiatilize UART Baud Rate to use UART");
    EXPECT_FALSE(window->mouseState().paletteDrag);
    // No press added a block: START, the placeholder and END only.
    EXPECT_EQ(keysInOrder().size(), 3);
}

TEST_F(MainWindowTest, BlocksComeFromThePaletteAndMoveByDragging)
{
    testsupport::PointerDriver pointer(fake);
    QWidget* viewport = window->oTree().viewport();
    const QString placeholder = QStringLiteral("DRAGDROP");
    for (const QString& kind : {K::LED, K::MOTOR}) {
        // A press on a picture, a move over the placeholder and a release there make up a drag
        // from the palette.
        pointer.press(window->palettePicture(kind), {10, 10});
        pointer.moveTo(viewport, centreOf(placeholder));
        // While over the placeholder, the tree marks it as the drop target.
        EXPECT_EQ(window->treeModel().dropHighlight(), window->treeModel().find(placeholder));
        pointer.releaseAt(viewport, centreOf(placeholder));
        EXPECT_FALSE(window->mouseState().paletteDrag);
    }
    // Each drop lands in front of the placeholder, so the blocks keep the order they were dropped
    // in, numbered 3 and 4 in this fresh window.
    EXPECT_EQ(keysInOrder(), (QStringList{"compArray(0)/START", "compArray(3)/LED", "compArray(4)/MOTOR",
                                          "DRAGDROP/DRAGDROP", "compArray(1)/END"}));

    // The LED goes behind the MOTOR.
    pointer.press(viewport, centreOf(componentKey(3)));
    // A 5-pixel move after the press, then moves back over the LED and over the MOTOR before the
    // release.
    pointer.moveBy({5, 0});
    pointer.moveTo(viewport, centreOf(componentKey(3)));
    pointer.moveTo(viewport, centreOf(componentKey(4)));
    pointer.releaseAt(viewport, centreOf(componentKey(4)));
    // Dropped on a node, the dragged block goes behind it.
    EXPECT_EQ(keysInOrder(), (QStringList{"compArray(0)/START", "compArray(4)/MOTOR", "compArray(3)/LED",
                                          "DRAGDROP/DRAGDROP", "compArray(1)/END"}));
    EXPECT_TRUE(window->state().isModified);
    // The drag control is idle again after the release.
    EXPECT_FALSE(window->dragControl().dragging());

    // A zoom step while the button is held rebuilds the tree: the pressed
    // node is gone, and the drag has nothing to move.
    pointer.press(viewport, centreOf(componentKey(4)));
    ASSERT_NE(window->mouseState().dragSourceNode, nullptr);
    window->action(QStringLiteral("zoomin1"))->trigger();
    // The rebuild at the new level drops the pressed node, so dragSourceNode goes back to null.
    EXPECT_EQ(window->mouseState().dragSourceNode, nullptr);
    pointer.moveBy({5, 0});
    pointer.moveTo(viewport, centreOf(componentKey(4)));
    // Released over START after the rebuild: nothing moves, and the order is that of the earlier
    // drop.
    pointer.releaseAt(viewport, centreOf(QStringLiteral("compArray(0)")));
    EXPECT_EQ(keysInOrder(), (QStringList{"compArray(0)/START", "compArray(4)/MOTOR", "compArray(3)/LED",
                                          "DRAGDROP/DRAGDROP", "compArray(1)/END"}));
}

TEST_F(MainWindowTest, TheProgramButtonIsDisabledDuringARunAndEnabledAfterIt)
{
    // The robot model asks this callback for the window's key table value at a position.
    test::BootLoaderModel robot([this](int position) { return int(window->keyTable().key(position)); });
    const FirmwareImage& firmware = window->firmwareImage();
    std::copy(firmware.begin(), firmware.begin() + 9216, robot.flash().begin());
    ports.addPort(3, &robot);
    addBlock(K::LED);

    // Program starts a run and returns while the run is still active.
    window->kpRecOpt_Click(2);
    EXPECT_FALSE(window->programButtonEnabled());
    // During the run toolbar Program, New and Open are disabled; Save, index 1, stays enabled.
    EXPECT_FALSE(enabled(2));
    EXPECT_TRUE(window->link().runActive());
    // New, Open, Load Program and the terminal wait for the run.
    EXPECT_FALSE(enabled(0));
    EXPECT_FALSE(enabled(3));
    EXPECT_TRUE(enabled(1));
    for (const char* name : {"mnuNew", "mnuOpen", "mnuLoadPrg", "mnuSerial"})
        EXPECT_FALSE(window->action(QString::fromLatin1(name))->isEnabled()) << name;
    // Load Program and toolbar New are tried while disabled; the box count must not grow, so
    // neither showed a compile message or a save prompt.
    const int compilesBefore = int(fake.messageBoxes().size());
    window->action(QStringLiteral("mnuLoadPrg"))->trigger();
    window->kpRecOpt_Click(0);
    EXPECT_EQ(int(fake.messageBoxes().size()), compilesBefore);

    // The same bounded wait as waitForTheEndOfTheRun, written out.
    const quint32 end = fake.tickCount() + 60'000;
    while (window->link().runActive() && fake.tickCount() < end)
        platform::doEvents();
    ASSERT_FALSE(window->link().runActive());
    // A completed run wrote pages to the robot.
    EXPECT_FALSE(robot.pagesWritten().empty());
    EXPECT_EQ(window->statusText(), "Program Complete.");
    EXPECT_TRUE(window->programButtonEnabled());
    EXPECT_TRUE(enabled(2));
    EXPECT_TRUE(enabled(0));
    EXPECT_TRUE(window->action(QStringLiteral("mnuNew"))->isEnabled());
    // No terminal window is installed yet.
    EXPECT_FALSE(window->action(QStringLiteral("mnuSerial"))->isEnabled());
}

// After a cut-off update, Program warns before the run starts. A save just
// before it starts the window's 2-second wait, which runs out under the
// warning: Program, and New, Open and the terminal with it, stay disabled
// and the status line keeps the run's texts until the run has ended.
TEST_F(MainWindowTest, ASaveJustBeforeProgramLeavesTheButtonsDisabledUnderTheFirmwareWarning)
{
    test::BootLoaderModel robot([this](int position) { return int(window->keyTable().key(position)); });
    ports.addPort(3, &robot);
    addBlock(K::LED);
    // The robot stops after three pages, so the first run ends before the update is done.
    robot.setAbortAfterPages(3);
    window->kpRecOpt_Click(2);
    ASSERT_TRUE(waitForTheEndOfTheRun());
    ASSERT_EQ(robot.pagesWritten().size(), 3u) << "the update was cut off";
    // -1 lets the next run write every page.
    robot.setAbortAfterPages(-1);
    // 2500 ticks go by with events handled, so whatever the first run's end scheduled has run out
    // before the save.
    const quint32 later = fake.tickCount() + 2500;
    while (fake.tickCount() < later)
        platform::doEvents();

    QTemporaryDir dir;
    // Save As writes into the temporary folder, the path the fake's dialog answers with.
    fake.answerNextFileDialog(dir.filePath("robot.orx"));
    window->action(QStringLiteral("mnuSaveAs"))->trigger();
    ASSERT_EQ(window->statusText(), "File Saved Successfully");
    int warnings = 0;
    // The warning box is counted and holds the clock 2500 ticks while it is up, longer than the
    // 2-second wait; every box is answered Ok.
    fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
        if (request.text.startsWith(QStringLiteral("Marlo is in Hex file programming mode."))) {
            ++warnings;
            fake.advance(2500);
        }
        return platform::MessageResult::Ok;
    };
    QStringList offered; // the status lines under which a button was enabled during the run
    // While the run is active, any status line under which one of those buttons or menu items was
    // enabled, or that reads Ready..., is recorded; a line equal to the last one recorded is not
    // added again.
    fake.onDoEvents = [&] {
        if (!window->link().runActive())
            return;
        const bool anyEnabled = enabled(0) || enabled(2) || enabled(3) ||
                                window->action(QStringLiteral("mnuNew"))->isEnabled() ||
                                window->action(QStringLiteral("mnuOpen"))->isEnabled();
        if ((anyEnabled || window->statusText() == "Ready...") &&
            (offered.isEmpty() || offered.last() != window->statusText()))
            offered << window->statusText();
    };
    window->kpRecOpt_Click(2);
    ASSERT_TRUE(waitForTheEndOfTheRun());
    // Reset so that later doEvents calls no longer run a hook that reads the run.
    fake.onDoEvents = nullptr;

    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(offered.isEmpty()) << "during the run: " << offered.join(" | ").toStdString();
    // The cut-off run's 3 pages plus the 73 written by the second run.
    EXPECT_EQ(robot.pagesWritten().size(), 3u + 73u);
    EXPECT_EQ(window->statusText(), "Program Complete.");
    EXPECT_TRUE(enabled(2));
    // 2100 more ticks bring back Ready... and the enabled buttons.
    const quint32 end = fake.tickCount() + 2100;
    while (fake.tickCount() < end)
        platform::doEvents();
    EXPECT_EQ(window->statusText(), "Ready...");
    EXPECT_TRUE(window->programButtonEnabled());
    EXPECT_TRUE(window->action(QStringLiteral("mnuNew"))->isEnabled());
}

// Picking "/" keeps the constant 0 that a new block starts with, and the
// robot would end the program at that division: the compile refuses it
// before anything reaches the robot.
TEST_F(MainWindowTest, AConstantDivisorOfZeroPickedInTheViewIsNeverSent)
{
    test::BootLoaderModel robot([this](int position) { return int(window->keyTable().key(position)); });
    const FirmwareImage& firmware = window->firmwareImage();
    std::copy(firmware.begin(), firmware.begin() + 9216, robot.flash().begin());
    ports.addPort(3, &robot);
    // A new VAROPERATOR block starts with the constant 0 as its second operand, as its caption
    // shows below.
    const QString block = componentKey(addBlock(K::VAROPERATOR));
    userClickOnTree(block, Qt::LeftButton);
    platform::GridView& view = window->attributeGrid();
    // Row 3 of the view is Operator; a click on its value opens the list.
    ASSERT_EQ(window->tables().attributeGrid.text(3, 0), "Operator");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(3, 1).center());
    platform::ComboBox& list = window->attributeEditor().cmbAttr();
    ASSERT_TRUE(list.isVisible());
    // Picking / makes the caption CHAR1 = CHAR1 / 0, with the untouched constant.
    list.setCurrentIndex(list.findText(QStringLiteral("/")));
    ASSERT_EQ(window->treeModel().find(block)->text(), "CHAR1 = CHAR1 / 0");
    // Cleared so that the only box after Program must be the refusal.
    fake.clearMessageBoxes();

    window->kpRecOpt_Click(2);
    const quint32 end = fake.tickCount() + 60'000;
    while (window->link().runActive() && fake.tickCount() < end)
        platform::doEvents();
    ASSERT_FALSE(window->link().runActive());
    ASSERT_EQ(fake.messageBoxes().size(), 1u);
    EXPECT_EQ(fake.messageBoxes()[0].request.text, "Please Set Attribute Value Properly!");
    EXPECT_EQ(window->statusText(), "Programming Failed, Compile Error!!!");
    // No page reached the robot.
    EXPECT_TRUE(robot.pagesWritten().empty());
}

// A project file can hold a value that the view or the condition dialog
// would not store as it stands: an older version of the program stored it
// as typed, or the file was edited by hand. Program refuses it with
// the compile message and sends nothing; after the message the block of
// that value is highlighted, in sight and shown in the view, wherever it
// stands in the tree, so that the user can type the value again.
TEST_F(MainWindowTest, AValueTheViewWouldChangeIsRefusedAndItsBlockShown)
{
    test::BootLoaderModel robot([this](int position) { return int(window->keyTable().key(position)); });
    plugInRobotWithFirmware(robot);
    QTemporaryDir dir;
    const QString path = dir.filePath("stored.orx");
    using Values = std::vector<std::pair<const char*, const char*>>;
    // Into the attribute store as a file holds them, past the store's own
    // limit of a Timer Value.
    const auto set = [this](int n, const Values& values) {
        // Each row of block n with that attribute gets the text as it stands, without
        // setAttrValue; getAttrValue must then read it back unchanged.
        platform::TextTable& store = window->tables().attrValuesGrid;
        for (const auto& [attribute, value] : values) {
            for (int r = 1; r < store.rows(); ++r) {
                if (store.text(r, AttrCol::Id) == componentKey(n) &&
                    store.text(r, AttrCol::Attribute) == attribute)
                    store.setText(r, AttrCol::Value, QLatin1String(value));
            }
            EXPECT_EQ(window->model().getAttrValue(qint16(n), attribute), QLatin1String(value)) << attribute;
        }
        // Answers n so that set can wrap addBlock in one expression.
        return n;
    };
    const auto node = [this](const QString& key) { return window->treeModel().find(key); };
    const auto ifChain = [&](const char* condition) {
        // An IFCNT whose Condition is written as it stands.
        return set(addBlock(K::IFCNT), {{"Condition", condition}});
    };
    // An ELSIF behind an IF on `ifCondition`.
    const auto elsif = [&](const char* ifCondition, const char* condition) {
        const int chain = ifChain(ifCondition);
        // Next puts the ELSIF right after the IF node, in front of its ELS part.
        return set(addBlock(K::ELSIF, node(componentKey(chain)), platform::TreeRelationship::Next),
                   {{"Condition", condition}});
    };
    // The nodes to collapse once the file is open.
    QStringList collapsed;
    // Each builds a project and answers the key of the block to be shown.
    struct Place {
        const char* name;
        std::function<QString()> build;
    };
    // Each place holds one value that the view or the dialog would not store as it stands. The
    // view limits INT1's 40000 to 32767, as ARefusalUnderABoxOfTheEditWaitsUntilTheCommitHasEnded
    // shows.
    const Place kPlaces[] = {
        {"VARIABLE INT1 = 40000",
         [&] {
             return componentKey(set(
                 addBlock(K::VARIABLE),
                 {{"VARIABLE NAME", "INT1"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "40000"}}));
         }},
        {"VAROPERATOR CNT1 = CNT1 + 256",
         [&] {
             return componentKey(set(addBlock(K::VAROPERATOR), {{"VARIABLE NAME", "CNT1"},
                                                                {"VARIABLE1", "CNT1"},
                                                                {"Operator", "+"},
                                                                {"VARIABLE2", "CONSTANT"},
                                                                {"CONSTANT", "256"}}));
         }},
        {"TIMER 99999 Millisecond",
         [&] {
             return componentKey(
                 set(addBlock(K::TIMER), {{"Unit of Measure", "Millisecond"}, {"Timer Value", "99999"}}));
         }},
        {"UART text 12.5",
         [&] {
             return componentKey(
                 set(addBlock(K::UART), {{"UART Output Type", "TEXT"}, {"Output Text", "12.5"}}));
         }},
        {"IF UART Input == 300",
         [&] {
             return componentKey(set(addBlock(K::IFUART), {{"Operator", "=="}, {"UART Input", "300"}}));
         }},
        {"IF VAR CNT10 >= 256",
         [&] {
             return componentKey(
                 set(addBlock(K::IFVAR),
                     {{"Select Variable", "CNT10"}, {"Operator", ">="}, {"Variable Value", "256"}}));
         }},
        {"VARIABLE CHAR1 = abc",
         [&] {
             return componentKey(set(
                 addBlock(K::VARIABLE),
                 {{"VARIABLE NAME", "CHAR1"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "abc"}}));
         }},
        {"IF VAR CHAR1 == 'A",
         [&] {
             return componentKey(set(addBlock(K::IFVAR),
                                     {{"Select Variable", "CHAR1"}, {"Operator", "=="}, {"Variable Value", "'A"}}));
         }},
        {"IF LDR == 7.5",
         [&] {
             return componentKey(set(addBlock(K::IFLDR), {{"Operator", "=="}, {"LDR Value", "7.5"}}));
         }},
        {"IF IR >= -4",
         [&] {
             return componentKey(set(addBlock(K::IFIR), {{"Operator", ">="}, {"IR Value", "-4"}}));
         }},
        {"IF motor count >= 4294967296",
         [&] {
             return componentKey(set(
                 addBlock(K::IFMOTORCNT),
                 {{"Select Motor", "LEFT_MOTOR_COUNT"}, {"Operator", ">="}, {"COUNT Value", "4294967296"}}));
         }},
        {"IF CNT1 > -5", [&] { return componentKey(ifChain("CNT1 > -5")); }},
        {"ELSIF CNT1 != -1",
         [&] { return componentKey(elsif("CHAR1 == 1", "CNT1 != -1")); }},
        {"WHILECNT CNT1 == -1",
         [&] {
             return componentKey(set(addBlock(K::WHILECNT), {{"Condition", "CNT1 == -1"}}));
         }},
        {"IF CHAR1 < 0.5", [&] { return componentKey(ifChain("CHAR1 < 0.5")); }},
        {"UART text 'A'xyz",
         [&] {
             return componentKey(
                 set(addBlock(K::UART), {{"UART Output Type", "TEXT"}, {"Output Text", "'A'xyz"}}));
         }},
        {"IF CNT1 == abc", [&] { return componentKey(ifChain("CNT1 == abc")); }},
        {"WHILECNT Switch1 >= -15",
         [&] {
             return componentKey(set(addBlock(K::WHILECNT), {{"Condition", "Switch1 >= -15"}}));
         }},
        {"ELSIF FRONT_LEFT >= 12.5",
         [&] { return componentKey(elsif("Switch1 == 1", "FRONT_LEFT >= 12.5")); }},
        {"LCD Output Type xyz",
         [&] {
             set(0, {{"LCD INIT", "Yes"}});
             return componentKey(set(addBlock(K::LCD), {{"LCD Output Type", "xyz"}, {"Output Text", "Hi"}}));
         }},
        {"LCD TEXT with an Output Variable",
         [&] {
             set(0, {{"LCD INIT", "Yes"}});
             return componentKey(
                 set(addBlock(K::LCD),
                     {{"LCD Output Type", "TEXT"}, {"Output Text", "Hi"}, {"Output Variable", "CHAR1"}}));
         }},
        {"UART NEWLINE with an Output Text and an Output Variable",
         [&] {
             return componentKey(
                 set(addBlock(K::UART),
                     {{"UART Output Type", "NEWLINE"}, {"Output Text", "Hi"}, {"Output Variable", "CHAR2"}}));
         }},
        {"a TIMER in the collapsed ELSE of an IF in a collapsed loop",
         [&] {
             // The loop holds the IF, the IF's first branch holds an LED, and the TIMER sits in
             // the IF's ELS part; all three containers are collapsed after the Open.
             const int loop = addBlock(K::WHILE1);
             const int chain =
                 addBlock(K::IFCNT, node(componentKey(loop)), platform::TreeRelationship::Child);
             set(chain, {{"Condition", "CHAR1 == 1"}});
             addBlock(K::LED, node(componentKey(chain)), platform::TreeRelationship::Child);
             collapsed = {componentKey(loop), componentKey(chain), elseKey(chain)};
             return componentKey(
                 set(addBlock(K::TIMER, node(elseKey(chain)), platform::TreeRelationship::Child),
                     {{"Unit of Measure", "Second"}, {"Timer Value", "2.5"}}));
         }},
        {"the first of two values in the tree",
         [&] {
             // An LED stands first, then two refused values; the VARIABLE, the first of them in
             // the tree, must be the one shown, not the TIMER behind it.
             addBlock(K::LED);
             const int first =
                 set(addBlock(K::VARIABLE),
                     {{"VARIABLE NAME", "CHAR1"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "-1"}});
             set(addBlock(K::TIMER), {{"Unit of Measure", "Second"}, {"Timer Value", "300"}});
             return componentKey(first);
         }},
        {"a TIMER below a hundred blocks",
         [&] {
             // A hundred LEDs push the TIMER below the viewport, so showing it needs a scroll.
             for (int i = 0; i < 100; ++i)
                 addBlock(K::LED);
             return componentKey(
                 set(addBlock(K::TIMER), {{"Unit of Measure", "Millisecond"}, {"Timer Value", "-5"}}));
         }},
    };
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        QString shown;
        // A fatal assertion inside the helper only returns from the helper;
        // ASSERT_NO_FATAL_FAILURE then stops this test as well.
        ASSERT_NO_FATAL_FAILURE(reopenWithCollapsedNodes(place.build, collapsed, path, shown));
        ASSERT_NO_FATAL_FAILURE(programIsRefused(robot, QStringLiteral("Please Set Attribute Value Properly!")));
        // Program moved the highlight to the refused block.
        EXPECT_EQ(highlightedKey(), shown.toStdString());
        expectViewFollowsTheHighlight();
        const QRect rect = window->oTree().itemRect(node(shown));
        // The whole item rectangle must lie within the viewport.
        EXPECT_TRUE(window->oTree().viewport()->rect().contains(rect))
            << "the block is scrolled out of sight";
        // The refusal leaves Program ready for another try.
        EXPECT_TRUE(window->programButtonEnabled());
    }
}

// Program compiles only once a robot answers, so its refusal can arrive
// while the user edits another block: a condition in the dialog, or a value
// typed half-way in the view. The edit goes on in its own block and ends
// there whole; the refused block is shown only once the edit has ended.
class RefusalDuringAnEditTest : public MainWindowTest {
protected:
    // INT1 = 40000 from a file: the compile refuses it. The edited block
    // stands behind it.
    int refusedBlock()
    {
        // A VARIABLE INT1 with constant 40000, stored through setAttrValue, which keeps 40000 as
        // given; the later compile refuses it.
        const int n = addBlock(K::VARIABLE);
        setStored(n, {{"VARIABLE NAME", "INT1"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "40000"}});
        // Its number comes first, so each edited block added after it stands behind it in the
        // tree.
        return n;
    }
    void setStored(int n, const std::vector<std::pair<const char*, const char*>>& values)
    {
        // Written through the model; setToolTip is then called on the window's captions for block
        // n.
        for (const auto& [attribute, value] : values)
            window->model().setAttrValue(qint16(n), QString::fromLatin1(attribute), QString::fromLatin1(value));
        window->captions().setToolTip(qint16(n));
    }
    int viewRow(const char* attribute)
    {
        const platform::TextTable& view = window->tables().attributeGrid;
        // Row 0 is the header, so the search starts at row 1.
        for (int r = 1; r < view.rows(); ++r)
            if (view.text(r, 0) == QLatin1String(attribute))
                return r;
        // On a miss the failure is recorded and row 1 answered, so the caller goes on.
        ADD_FAILURE() << "the view holds no " << attribute;
        return 1;
    }
    void clickValue(int row)
    {
        platform::GridView& view = window->attributeGrid();
        // Clicks the centre of the row's value cell, which opens that row's editor.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(row, 1).center());
    }
    // Key by key, as typed.
    static void typeKeys(QWidget& box, const char* text)
    {
        // Each character goes as one key click with Key_unknown and the character as its text; no
        // Return is sent.
        for (const char* c = text; *c; ++c)
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(QLatin1Char(*c)), Qt::NoModifier);
    }
    // Program pressed with START highlighted; the run is still looking for
    // the robot when the press returns.
    void pressProgram()
    {
        // The run starts with START highlighted, so the edited block is reached later by a click
        // of its own.
        userClickOnTree(componentKey(0), Qt::LeftButton);
        fake.clearMessageBoxes();
        window->kpRecOpt_Click(2);
        ASSERT_TRUE(window->link().runActive());
    }
    // The run ends refused while the user edits: the status says so at once,
    // and the message waits with its block for the edit to end.
    void expectTheRefusal()
    {
        // Handles events until the run ends; the refusal arrives during this wait, with the edit
        // still open.
        ASSERT_TRUE(waitForTheEndOfTheRun());
        EXPECT_EQ(window->statusText(), "Programming Failed, Compile Error!!!");
        // No refusal box yet: it waits for the edit to end.
        EXPECT_EQ(refusalsShown(), 0) << "the message came up in the middle of the edit";
    }
    // The waiting message was the first box, before the one whose text
    // begins with `next`.
    void expectTheRefusalBefore(const char* next)
    {
        const auto& boxes = fake.messageBoxes();
        // At least two boxes, each answered by the fake with its scripted result.
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].request.text, "Please Set Attribute Value Properly!");
        EXPECT_TRUE(boxes[1].request.text.startsWith(QLatin1String(next))) << boxes[1].request.text.toStdString();
    }
    int refusalsShown()
    {
        // Counts exact matches of the refusal text among all recorded boxes.
        return int(std::count_if(fake.messageBoxes().begin(), fake.messageBoxes().end(), [](const auto& box) {
            return box.request.text == QLatin1String("Please Set Attribute Value Properly!");
        }));
    }
    // Every stored value of block `n`.
    QStringList storedValues(int n)
    {
        const platform::TextTable& store = window->tables().attrValuesGrid;
        QStringList values;
        // Each entry reads attribute=value, in store order, so two snapshots of one block compare
        // entry by entry.
        for (int r = 1; r < store.rows(); ++r)
            if (store.text(r, AttrCol::Id) == componentKey(n))
                values << store.text(r, AttrCol::Attribute) + "=" + store.text(r, AttrCol::Value);
        return values;
    }
    void clickTreeBackground()
    {
        QWidget* viewport = window->oTree().viewport();
        // A point 4 pixels above the viewport's bottom, halfway across, where the short trees of
        // these tests hold no node.
        userClickOnTreeAt(QPoint(viewport->width() / 2, viewport->height() - 4), Qt::LeftButton);
    }
    // The value as the view, the store, the caption and a saved and reopened
    // file hold it.
    void expectEveryLayerHolds(int n, const char* attribute, const char* value, const char* caption)
    {
        // Evaluated on each call, so after restartWindow below they read the new window.
        const auto stored = [&] { return window->model().getAttrValue(qint16(n), QString::fromLatin1(attribute)); };
        const auto shown = [&] { return window->treeModel().find(componentKey(n))->text(); };
        EXPECT_EQ(stored().toStdString(), value) << "store";
        EXPECT_EQ(shown().toStdString(), caption) << "caption";
        // Clicking the block fills the view, whose cell must show the same value.
        userClickOnTree(componentKey(n), Qt::LeftButton);
        EXPECT_EQ(window->tables().attributeGrid.text(viewRow(attribute), 1).toStdString(), value) << "view";
        QTemporaryDir dir;
        const QString path = dir.filePath("edited.orx");
        // Saved, the window restarted and the file opened, so the value must also survive the
        // file. The caller's window is replaced here.
        ASSERT_TRUE(window->projectFiles().saveProject(path));
        restartWindow();
        fake.answerNextFileDialog(path);
        window->kpRecOpt_Click(3);
        ASSERT_EQ(window->projectFiles().txtFilename(), path);
        EXPECT_EQ(stored().toStdString(), value) << "saved file";
        EXPECT_EQ(shown().toStdString(), caption) << "caption of the saved file";
    }
};

TEST_F(RefusalDuringAnEditTest, AConditionBuiltInTheDialogIsStoredInItsOwnBlock)
{
    test::BootLoaderModel robot([this](int position) { return int(window->keyTable().key(position)); });
    plugInRobotWithFirmware(robot);
    // Done stores the typed 7; Cancel keeps the stored 1. The trailing space is part of the stored
    // condition text.
    const struct {
        const char* end;
        const char* stored;
    } kEnds[] = {
        {"cmdDone", "INT1 == 7 "},
        {"cmdCancel", "INT1 == 1 "},
    };
    for (const auto& e : kEnds) {
        SCOPED_TRACE(e.end);
        restartWindow();
        // The refused block first, the edited block behind it.
        const int refused = refusedBlock();
        const int edited = addBlock(K::IFCNT);
        setStored(edited, {{"Condition", "INT1 == 1 "}});
        pressProgram();

        userClickOnTree(componentKey(edited), Qt::LeftButton);
        bool shown = false;
        // The hook is called with the form when a modal form is shown; the click on the Condition
        // value below shows the dialog, and the whole dialog session runs inside the hook.
        platform::forms::ScopedModalHook hook([&](platform::forms::Form& form) {
            shown = true;
            auto* dialog = dynamic_cast<frmCondition*>(&form);
            ASSERT_NE(dialog, nullptr);
            frmCondition& d = *dialog;
            // Row 1, column 2 of the condition grid is the clause's value; a click opens txtValue
            // over it.
            QTest::mouseClick(d.condGrid().viewport(), Qt::LeftButton, {}, d.condGrid().cellRect(1, 2).center());
            ASSERT_TRUE(d.txtValue().isVisible());
            d.txtValue().selectAll();
            typeKeys(d.txtValue(), "7");

            // The run ends, refused, while the dialog is open and the value is typed but not
            // entered.
            expectTheRefusal();
            EXPECT_FALSE(d.isUnloaded()) << "the refusal closed the dialog";
            EXPECT_EQ(highlightedKey(), componentKey(edited).toStdString()) << "the selection moved under the dialog";
            EXPECT_EQ(d.txtValue().text().toStdString(), "7");
            // Return enters the value into the clause; the dialog's display text shows the
            // condition it would store.
            QTest::keyClick(&d.txtValue(), Qt::Key_Return);
            EXPECT_EQ(d.displayText().toStdString(), "INT1 == 7 ");
            const bool done = QLatin1String(e.end) == QLatin1String("cmdDone");
            // runEventHandler runs the button's click as an event handler.
            platform::forms::runEventHandler([&] { done ? d.cmdDone_Click() : d.cmdCancel_Click(); });
            EXPECT_TRUE(d.isUnloaded());
        });
        // A click on the Condition cell shows the dialog; the hook runs before clickValue returns.
        clickValue(viewRow("Condition"));
        ASSERT_TRUE(shown);
        // The waiting refusal is shown once the dialog has unloaded and events are handled.
        QApplication::processEvents();

        EXPECT_EQ(refusalsShown(), 1) << "the message is not shown after the dialog";
        EXPECT_EQ(highlightedKey(), componentKey(refused).toStdString()) << "the refused block is not shown";
        expectViewFollowsTheHighlight();
        // The edited block's stored value and its caption hold what the dialog ended with, also
        // after a save and reopen.
        expectEveryLayerHolds(edited, "Condition", e.stored, e.stored);
    }
}

TEST_F(RefusalDuringAnEditTest, AValueTypedHalfWayEndsWholeInItsOwnBlock)
{
    test::BootLoaderModel robot([this](int position) { return int(window->keyTable().key(position)); });
    plugInRobotWithFirmware(robot);
    // Four ways to end the edit, each of which must commit 1000 to the edited block.
    const struct {
        const char* end;
        std::function<void(int edited)> run;
    } kEnds[] = {
        {"Enter", [this](int) { QTest::keyClick(&window->attributeEditor().txtAttr(), Qt::Key_Return); }},
        {"a click on the tree's background",
         [this](int) {
             QWidget* viewport = window->oTree().viewport();
             userClickOnTreeAt(QPoint(viewport->width() / 2, viewport->height() - 4), Qt::LeftButton);
         }},
        // The list then open is an edit of its own; the block waits for it.
        {"a click on another value of the view, then on the tree's background",
         [this](int edited) {
             // Another value's list opens; the highlight stays on the edited block while it is
             // open.
             clickValue(viewRow("VAR Value Type"));
             QApplication::processEvents();
             EXPECT_TRUE(window->attributeEditor().cmbAttr().isVisible());
             EXPECT_EQ(highlightedKey(), componentKey(edited).toStdString()) << "shown under the open list";
             QWidget* viewport = window->oTree().viewport();
             userClickOnTreeAt(QPoint(viewport->width() / 2, viewport->height() - 4), Qt::LeftButton);
         }},
        {"Save",
         [this](int) {
             fake.answerNextFileDialog(std::nullopt); // Save asks where; the user cancels
             window->kpRecOpt_Click(1);
         }},
    };
    for (const auto& e : kEnds) {
        SCOPED_TRACE(e.end);
        restartWindow();
        const int refused = refusedBlock();
        const int edited = addBlock(K::VARIABLE);
        // INT2 = 5, edited to 1000 in two halves around the refusal.
        setStored(edited, {{"VARIABLE NAME", "INT2"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "5"}});
        pressProgram();

        userClickOnTree(componentKey(edited), Qt::LeftButton);
        clickValue(viewRow("CONSTANT Value"));
        platform::TextBox& box = window->attributeEditor().txtAttr();
        ASSERT_TRUE(box.isVisible());
        // The first half of the value; the stored 5 must not change yet.
        typeKeys(box, "10");

        expectTheRefusal();
        QApplication::processEvents();
        EXPECT_TRUE(box.isVisible()) << "the refusal took the editor away";
        EXPECT_EQ(highlightedKey(), componentKey(edited).toStdString()) << "the selection moved under the editor";
        EXPECT_EQ(window->model().getAttrValue(qint16(edited), QStringLiteral("CONSTANT Value")).toStdString(), "5")
            << "stored half-way";
        // The second half: after 10 and 00 the box reads 1000.
        typeKeys(box, "00");
        EXPECT_EQ(box.text().toStdString(), "1000");
        // Ending the edit commits 1000; the waiting refusal is then shown and the refused block
        // highlighted.
        e.run(edited);
        QApplication::processEvents();

        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(refusalsShown(), 1) << "the message is not shown after the edit";
        EXPECT_EQ(highlightedKey(), componentKey(refused).toStdString()) << "the refused block is not shown";
        expectViewFollowsTheHighlight();
        expectEveryLayerHolds(edited, "CONSTANT Value", "1000", "INT2 = 1000");
    }
}

// What the edit ends with can remove the refused block or replace the
// project before the block is shown: a number that names no block, or
// another block in the opened project, is not shown. A later run's refusal
// is the one shown.
TEST_F(RefusalDuringAnEditTest, ABlockThatIsGoneOrReplacedIsNotShownAfterTheEdit)
{
    test::BootLoaderModel robot([this](int position) { return int(window->keyTable().key(position)); });
    plugInRobotWithFirmware(robot);
    QTemporaryDir dir;
    const QString other = dir.filePath("other.orx");
    // other.orx holds four LEDs, with the numbers that refused, edited and later get after each
    // restart, as the Open route asserts.
    for (int i = 0; i < 4; ++i)
        addBlock(K::LED);
    ASSERT_TRUE(window->projectFiles().saveProject(other));

    // Three VARIABLEs: INT1 = 40000 refused first, INT2 edited, INT3 = 40000 refused only once the
    // first one is not.
    struct Blocks {
        int refused;
        int edited;
        int later; // refused once `refused` holds a value the view keeps
    };
    const struct {
        const char* route;
        std::function<void(const Blocks&)> run;
        std::function<QString(const Blocks&)> shown;
        const char* edited; // the edited value afterwards; null: the project was replaced
    } kRoutes[] = {
        {"the refused block deleted from its menu",
         [this](const Blocks& b) {
             // A right click opens the refused block's menu, hidden before Delete is triggered.
             userClickOnTree(componentKey(b.refused), Qt::RightButton);
             window->popupMenu()->hide();
             window->action(QStringLiteral("mnuDelete"))->trigger();
         },
         [](const Blocks&) { return componentKey(0); }, "1000"},
        // The waiting message comes first, then the save prompt.
        {"New",
         [this](const Blocks&) {
             // Answers in order: Ok for the refusal, which comes first, then No at the save
             // prompt, so nothing is saved.
             fake.answerNextMessageBox(platform::MessageResult::Ok);
             fake.answerNextMessageBox(platform::MessageResult::No);
             window->action(QStringLiteral("mnuNew"))->trigger();
             expectTheRefusalBefore("Do you want to save");
         },
         [](const Blocks&) { return componentKey(0); }, nullptr},
        {"Open of a project with other blocks of those numbers",
         [this, other](const Blocks& b) {
             fake.answerNextFileDialog(other);
             fake.answerNextMessageBox(platform::MessageResult::Ok);
             fake.answerNextMessageBox(platform::MessageResult::No);
             window->action(QStringLiteral("mnuOpen"))->trigger();
             expectTheRefusalBefore("Do you want to save");
             ASSERT_EQ(window->projectFiles().txtFilename(), other);
             // A node with the refused block's number exists in the opened project; it is another
             // block and must not be highlighted.
             ASSERT_NE(window->treeModel().find(componentKey(b.refused)), nullptr);
         },
         [](const Blocks&) { return componentKey(0); }, nullptr},
        {"Exit, cancelled at its save prompt",
         [this](const Blocks&) {
             fake.answerNextMessageBox(platform::MessageResult::Ok);
             fake.answerNextMessageBox(platform::MessageResult::Cancel);
             // Cancel at the save prompt keeps the window open and the edit's value.
             window->mnuExit_Click();
             ASSERT_TRUE(window->isVisible());
             expectTheRefusalBefore("Do you want to save");
         },
         [](const Blocks& b) { return componentKey(b.refused); }, "1000"},
        {"Program again, and a refusal of another block during the next edit",
         [this](const Blocks& b) {
             // Program again ends the edit; the waiting refusal then highlights the refused block.
             window->kpRecOpt_Click(2);
             EXPECT_EQ(highlightedKey(), componentKey(b.refused).toStdString());
             // INT1 = 4000 lets the next compile pass that block, so the refusal moves on to INT3
             // = 40000.
             window->model().setAttrValue(qint16(b.refused), QStringLiteral("CONSTANT Value"),
                                          QStringLiteral("4000"));
             userClickOnTree(componentKey(b.edited), Qt::LeftButton);
             clickValue(viewRow("CONSTANT Value"));
             platform::TextBox& box = window->attributeEditor().txtAttr();
             ASSERT_TRUE(box.isVisible());
             typeKeys(box, "7");
             // Cleared, so refusalsShown below counts only the second run's refusal.
             fake.clearMessageBoxes();
             expectTheRefusal();
             QApplication::processEvents();
             EXPECT_EQ(highlightedKey(), componentKey(b.edited).toStdString());
             // Return ends the second edit and lets the second refusal show the later block.
             QTest::keyClick(&box, Qt::Key_Return);
         },
         [](const Blocks& b) { return componentKey(b.later); }, "7"},
    };
    for (const auto& r : kRoutes) {
        SCOPED_TRACE(r.route);
        restartWindow();
        // Zero-initialised before the numbers are assigned.
        Blocks b{};
        b.refused = refusedBlock();
        b.edited = addBlock(K::VARIABLE);
        setStored(b.edited, {{"VARIABLE NAME", "INT2"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "5"}});
        b.later = addBlock(K::VARIABLE);
        setStored(b.later, {{"VARIABLE NAME", "INT3"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "40000"}});
        pressProgram();
        userClickOnTree(componentKey(b.edited), Qt::LeftButton);
        clickValue(viewRow("CONSTANT Value"));
        platform::TextBox& box = window->attributeEditor().txtAttr();
        ASSERT_TRUE(box.isVisible());
        typeKeys(box, "10");
        expectTheRefusal();
        QApplication::processEvents();
        ASSERT_EQ(highlightedKey(), componentKey(b.edited).toStdString());
        // The value reads 1000 before each route ends the edit.
        typeKeys(box, "00");

        r.run(b);
        QApplication::processEvents();
        EXPECT_EQ(refusalsShown(), 1) << "the message is not shown once";
        EXPECT_EQ(highlightedKey(), r.shown(b).toStdString());
        expectViewFollowsTheHighlight();
        // A null edited means the project was replaced, so the edited block's value no longer
        // applies.
        if (r.edited)
            EXPECT_EQ(window->model().getAttrValue(qint16(b.edited), QStringLiteral("CONSTANT Value")).toStdString(),
                      r.edited);
    }
}

// A commit hides its editor before its rules may show a box. A refusal that
// arrives under such a box, or while a list is dropped down, waits for the
// commit to end: shown at once, it would put the refused block in the view
// while the commit still writes its cell and refreshes the caption of the
// block shown.
TEST_F(RefusalDuringAnEditTest, ARefusalUnderABoxOfTheEditWaitsUntilTheCommitHasEnded)
{
    test::BootLoaderModel robot([this](int position) { return int(window->keyTable().key(position)); });
    plugInRobotWithFirmware(robot);
    using Arrive = std::function<void()>;
    // Opens the value's text editor, replaces its text and presses Return, which ends a typed
    // edit.
    const auto typeValue = [this](int edited, const char* attribute, const QString& text) {
        userClickOnTree(componentKey(edited), Qt::LeftButton);
        clickValue(viewRow(attribute));
        platform::TextBox& box = window->attributeEditor().txtAttr();
        ASSERT_TRUE(box.isVisible());
        box.selectAll();
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(&box, Qt::Key_Return);
    };
    // Opens a value's list, runs whileDropped with the list dropped down when one is given, then
    // picks choice and closes the list.
    const auto pickValue = [this](int edited, const char* attribute, const char* choice, const Arrive& whileDropped) {
        userClickOnTree(componentKey(edited), Qt::LeftButton);
        clickValue(viewRow(attribute));
        platform::ComboBox& list = window->attributeEditor().cmbAttr();
        ASSERT_TRUE(list.isVisible());
        const int index = list.findText(QString::fromLatin1(choice));
        ASSERT_GE(index, 0) << choice;
        if (whileDropped) {
            list.showPopup();
            whileDropped();
        }
        list.setCurrentIndex(index);
        list.hidePopup();
    };
    // Opens the Condition dialog through the view and runs use inside the modal hook; the dialog
    // must have unloaded when use returns.
    const auto inDialog = [this](int edited, const std::function<void(frmCondition&)>& use) {
        userClickOnTree(componentKey(edited), Qt::LeftButton);
        bool shown = false;
        platform::forms::ScopedModalHook hook([&](platform::forms::Form& form) {
            shown = true;
            auto* dialog = dynamic_cast<frmCondition*>(&form);
            ASSERT_NE(dialog, nullptr);
            use(*dialog);
            EXPECT_TRUE(dialog->isUnloaded()) << "the dialog is still open";
        });
        clickValue(viewRow("Condition"));
        EXPECT_TRUE(shown);
    };
    // Clicks the first clause's value cell and types text without Return.
    const auto typeClauseValue = [](frmCondition& d, const char* text) {
        QTest::mouseClick(d.condGrid().viewport(), Qt::LeftButton, {}, d.condGrid().cellRect(1, 2).center());
        ASSERT_TRUE(d.txtValue().isVisible());
        d.txtValue().selectAll();
        typeKeys(d.txtValue(), text);
    };
    const auto variable = [this](const char* name, const char* constant) {
        const int n = addBlock(K::VARIABLE);
        setStored(n, {{"VARIABLE NAME", name}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", constant}});
        return n;
    };
    const auto condition = [this](const char* text) {
        const int n = addBlock(K::IFCNT);
        setStored(n, {{"Condition", text}});
        return n;
    };
    // CHAR1's range message, shown for a value above 255.
    const char* const kOutOfRange = "Please Enter Valid Output Value(0-255)";

    // under names the box during which the refusal is made to arrive; edit makes the commit;
    // attribute, stored and caption give the edited block afterwards.
    const struct {
        const char* box;
        const char* under; // the box the refusal arrives under; null: `edit` makes it arrive
        std::function<int()> build; // the edited block
        std::function<void(int edited, const Arrive& arrive)> edit;
        const char* attribute;
        const char* stored;
        const char* caption;
    } kBoxes[] = {
        {"the view's range box", kOutOfRange, [&] { return variable("CHAR1", "5"); },
         [&](int n, const Arrive&) { typeValue(n, "CONSTANT Value", QStringLiteral("300")); }, "CONSTANT Value",
         "", "CHAR1 = "},
        {"the view's box of a text that cannot be stored",
         "This value cannot be stored: it may not hold tabs, line breaks, the text \"Don't change this file.\" "
         "or characters outside the Western (Windows-1252) character set.",
         [&] { return variable("INT2", "5"); },
         [&](int n, const Arrive&) { typeValue(n, "CONSTANT Value", QStringLiteral("7\u03A9")); }, "CONSTANT Value",
         "5", "INT2 = 5"},
        {"the list's refusal to switch the display off", "Please Delete all used LCDs first",
         [&] {
             // START itself is the edited block: with LCD INIT Yes and an LCD block in the tree,
             // switching the display off is refused.
             setStored(0, {{"LCD INIT", "Yes"}, {"UART Baud Rate", "9600"}});
             addBlock(K::LCD);
             return 0;
         },
         [&](int n, const Arrive&) { pickValue(n, "LCD INIT", "No", {}); }, "LCD INIT", "Yes",
         "LCD INIT : Yes   UART BAUD RATE : 9600"},
        {"the range box of a value that a choice rules again", kOutOfRange,
         [&] {
             // A CHAR1 variable exists, so picking CHAR1 in place of INT1 puts the stored 300
             // outside the 0 to 255 range.
             variable("CHAR1", "5");
             const int n = addBlock(K::IFVAR);
             setStored(n, {{"Select Variable", "INT1"}, {"Operator", "=="}, {"Variable Value", "300"}});
             return n;
         },
         [&](int n, const Arrive&) { pickValue(n, "Select Variable", "CHAR1", {}); }, "Variable Value", "",
         "CHAR1 == "},
        {"the view's list dropped down", nullptr, [&] { return variable("INT2", "5"); },
         [&](int n, const Arrive& arrive) { pickValue(n, "VARIABLE NAME", "INT3", arrive); }, "VARIABLE NAME",
         "INT3", "INT3 = 5"},
        {"the dialog's range box as Done ends the value", kOutOfRange, [&] { return condition("CHAR1 == 1 "); },
         [&](int n, const Arrive&) {
             inDialog(n, [&](frmCondition& d) {
                 typeClauseValue(d, "300");
                 platform::forms::runEventHandler([&] { d.cmdDone_Click(); });
                 // The range box keeps the dialog open; a valid 7 then lets Done unload it.
                 ASSERT_FALSE(d.isUnloaded()) << "Done took a clause without a value";
                 typeClauseValue(d, "7");
                 platform::forms::runEventHandler([&] { d.cmdDone_Click(); });
             });
         },
         "Condition", "CHAR1 == 7 ", "CHAR1 == 7 "},
        {"the dialog's box of a clause left incomplete", "Please Select all values for last condition part",
         [&] { return condition("CHAR1 == 1 "); },
         [&](int n, const Arrive&) {
             inDialog(n, [&](frmCondition& d) {
                 // The two ORs and the Delete bring up the incomplete-clause box, answered Ok; the
                 // clause value 7 then lets Done finish.
                 platform::forms::runEventHandler([&] { d.cmdOR_Click(); });
                 platform::forms::runEventHandler([&] { d.cmdOR_Click(); });
                 platform::forms::runEventHandler([&] { d.cmdDelete_Click(); });
                 typeClauseValue(d, "7");
                 platform::forms::runEventHandler([&] { d.cmdDone_Click(); });
             });
         },
         "Condition", "CHAR1 == 7 ", "CHAR1 == 7 "},
        {"the dialog's list dropped down", nullptr, [&] { return condition("CHAR1 == 1 "); },
         [&](int n, const Arrive& arrive) {
             inDialog(n, [&](frmCondition& d) {
                 // Its list drops down in the active window.
                 d.activateWindow();
                 QApplication::processEvents();
                 QTest::mouseClick(d.condGrid().viewport(), Qt::LeftButton, {},
                                   d.condGrid().cellRect(1, 1).center());
                 // The operator column's list; showPopup drops it down before the refusal arrives.
                 platform::ComboBox& list = d.cmbOperator();
                 ASSERT_TRUE(list.isVisible());
                 list.showPopup();
                 QApplication::processEvents();
                 arrive();
                 const int index = list.findText(QStringLiteral(" != "));
                 ASSERT_GE(index, 0);
                 list.setCurrentIndex(index);
                 list.hidePopup();
                 platform::forms::runEventHandler([&] { d.cmdDone_Click(); });
             });
         },
         "Condition", "CHAR1 != 1 ", "CHAR1 != 1 "},
    };
    for (const auto& c : kBoxes) {
        SCOPED_TRACE(c.box);
        restartWindow();
        const int refused = refusedBlock();
        const int edited = c.build();
        // A snapshot of the refused block's stored values, which no commit in another block may
        // change.
        const QStringList refusedValues = storedValues(refused);
        pressProgram();

        bool arrived = false;
        // Marks the arrival and waits, with events handled, until the run ends refused.
        const Arrive arrive = [&] {
            arrived = true;
            expectTheRefusal();
        };
        fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
            // Only the first box with the text in under triggers the arrival; every box is
            // answered Ok.
            if (c.under && !arrived && request.text == QLatin1String(c.under))
                arrive();
            return platform::MessageResult::Ok;
        };
        c.edit(edited, arrive);
        QApplication::processEvents();
        fake.onMessageBox = nullptr;
        // Each case must have made the refusal arrive.
        ASSERT_TRUE(arrived) << "the box did not come up";

        EXPECT_EQ(refusalsShown(), 1) << "the message is not shown after the edit";
        EXPECT_EQ(highlightedKey(), componentKey(refused).toStdString()) << "the refused block is not shown";
        expectViewFollowsTheHighlight();
        EXPECT_EQ(storedValues(refused), refusedValues);
        // The view's rule limits the block's own value; nothing of another
        // block's may come with it.
        QStringList limited = refusedValues;
        // The one change the view may make: a commit in the refused block's own cell limits INT1's
        // 40000 to 32767.
        limited.replaceInStrings(QStringLiteral("CONSTANT Value=40000"), QStringLiteral("CONSTANT Value=32767"));
        // The editor's focus moves only within the active window.
        window->activateWindow();
        QApplication::processEvents();
        // Opening the refused block's CONSTANT Value editor and clicking away commits the cell
        // through the view's rules.
        clickValue(viewRow("CONSTANT Value"));
        ASSERT_TRUE(window->attributeEditor().txtAttr().isVisible());
        clickTreeBackground();
        QApplication::processEvents();
        EXPECT_EQ(storedValues(refused), limited) << "a click into the refused block's cell and away";
        // The edited block kept the value its own commit gave it.
        expectEveryLayerHolds(edited, c.attribute, c.stored, c.caption);
    }
}

// The user types on while Program is under way: the refusal arrives after
// `12`, and `34` and Enter go where the keyboard is. A box that came up
// then would take them and close unread; its message is shown once the edit
// has ended, before the block it is about.
TEST_F(RefusalDuringAnEditTest, TypingGoesOnIntoTheEditThroughARefusal)
{
    test::BootLoaderModel robot([this](int position) { return int(window->keyTable().key(position)); });
    plugInRobotWithFirmware(robot);
    struct Shown {
        bool editOpen;
        std::string highlighted;
        std::string statusWhileRead;
    };
    std::vector<Shown> shown;
    QString keysLeft;
    int typingMs = 0;
    // The keys typed after the refusal arrived.
    const auto typeOnThroughTheRefusal = [&] {
        // Set only now, after 12 went in. If a box came up while the run ends, the box handler
        // clears it and nothing more is typed, so the value would stay 12.
        keysLeft = QStringLiteral("34\r");
        ASSERT_TRUE(waitForTheEndOfTheRun());
        // The user takes a while: the status keeps saying why Program failed.
        fake.advance(typingMs);
        EXPECT_EQ(window->statusText(), "Programming Failed, Compile Error!!!");
        // Keys go to the widget that has the focus, where a keyboard sends them.
        QWidget* keyboard = QApplication::focusWidget();
        ASSERT_NE(keyboard, nullptr) << "no widget has the keyboard";
        // std::exchange empties keysLeft before typing, so the box handler clearing it later
        // cannot cut this loop short.
        for (QChar c : std::exchange(keysLeft, QString())) {
            if (c == QLatin1Char('\r'))
                QTest::keyClick(keyboard, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, keyboard, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    };
    const struct {
        const char* place;
        std::function<int()> build;
        std::function<void(int edited)> edit;
        const char* attribute;
        const char* stored;
        const char* caption;
    } kPlaces[] = {
        {"the view",
         [this] {
             const int n = addBlock(K::VARIABLE);
             setStored(n,
                       {{"VARIABLE NAME", "INT2"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "5"}});
             return n;
         },
         [&](int n) {
             userClickOnTree(componentKey(n), Qt::LeftButton);
             clickValue(viewRow("CONSTANT Value"));
             platform::TextBox& box = window->attributeEditor().txtAttr();
             ASSERT_TRUE(box.isVisible());
             box.selectAll();
             typeKeys(box, "12");
             typeOnThroughTheRefusal();
         },
         "CONSTANT Value", "1234", "INT2 = 1234"},
        {"the Condition dialog",
         [this] {
             const int n = addBlock(K::IFCNT);
             setStored(n, {{"Condition", "INT1 == 1 "}});
             return n;
         },
         [&](int n) {
             userClickOnTree(componentKey(n), Qt::LeftButton);
             bool dialogShown = false;
             platform::forms::ScopedModalHook hook([&](platform::forms::Form& form) {
                 dialogShown = true;
                 auto* dialog = dynamic_cast<frmCondition*>(&form);
                 ASSERT_NE(dialog, nullptr);
                 frmCondition& d = *dialog;
                 QTest::mouseClick(d.condGrid().viewport(), Qt::LeftButton, {},
                                   d.condGrid().cellRect(1, 2).center());
                 ASSERT_TRUE(d.txtValue().isVisible());
                 d.txtValue().selectAll();
                 typeKeys(d.txtValue(), "12");
                 typeOnThroughTheRefusal();
                 platform::forms::runEventHandler([&] { d.cmdDone_Click(); });
             });
             clickValue(viewRow("Condition"));
             ASSERT_TRUE(dialogShown);
         },
         "Condition", "INT1 == 1234 ", "INT1 == 1234 "},
    };
    // The edit ends before the run's end would show "Ready...", or after.
    for (const auto& p : kPlaces) {
        // kInterval / 2 ends the edit within the interval after the run's end; kInterval + 1000
        // ends it a second past that interval.
        for (const int typing : {EndOfRunTimer::kInterval / 2, EndOfRunTimer::kInterval + 1000}) {
            SCOPED_TRACE(std::string(p.place) + ", typing for " + std::to_string(typing) + " ms");
            typingMs = typing;
            restartWindow();
            const int refused = refusedBlock();
            const int edited = p.build();
            pressProgram();
            shown.clear();
            // For the refusal box it records whether an edit was open and what was highlighted,
            // advances the clock past the interval while the box is read, then records the status.
            fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
                if (request.text == QLatin1String("Please Set Attribute Value Properly!")) {
                    shown.push_back({window->attributeEditor().editing(), highlightedKey()});
                    // The user takes a while to read it.
                    fake.advance(EndOfRunTimer::kInterval + 1000);
                    shown.back().statusWhileRead = window->statusText().toStdString();
                }
                // The box has the keyboard: what is typed goes to it, and Enter closes it.
                keysLeft.clear();
                return platform::MessageResult::Ok;
            };
            p.edit(edited);
            QApplication::processEvents();
            fake.onMessageBox = nullptr;

            EXPECT_EQ(
                window->model().getAttrValue(qint16(edited), QString::fromLatin1(p.attribute)).toStdString(),
                p.stored);
            // The refusal must be shown exactly once.
            ASSERT_EQ(shown.size(), 1u) << "the message is not shown once";
            EXPECT_FALSE(shown[0].editOpen) << "the message came up in the middle of the edit";
            EXPECT_EQ(shown[0].highlighted, componentKey(edited).toStdString())
                << "the block came before the message";
            EXPECT_EQ(shown[0].statusWhileRead, "Programming Failed, Compile Error!!!")
                << "under the message";
            EXPECT_EQ(highlightedKey(), componentKey(refused).toStdString())
                << "the refused block is not shown";
            // "Ready..." follows the message as it follows a run.
            fake.advance(EndOfRunTimer::kInterval - 1);
            EXPECT_EQ(window->statusText(), "Programming Failed, Compile Error!!!");
            fake.advance(1);
            EXPECT_EQ(window->statusText(), "Ready...");
            EXPECT_TRUE(window->programButtonEnabled());
            expectEveryLayerHolds(edited, p.attribute, p.stored, p.caption);
        }
    }
}

// Each refusal of the compile that is about one block shows that block after
// its own message, wherever it stands: the user need not search a long
// program for the text to shorten or the condition to build again.
TEST_F(MainWindowTest, EveryRefusalAboutOneBlockShowsThatBlock)
{
    test::BootLoaderModel robot([this](int position) { return int(window->keyTable().key(position)); });
    plugInRobotWithFirmware(robot);
    QTemporaryDir dir;
    const QString path = dir.filePath("refused.orx");
    const QString kLongText =
        QStringLiteral("An Output Text may hold at most 255 characters. Please shorten it.");
    const auto node = [this](const QString& key) { return window->treeModel().find(key); };
    // A caption that shows a long text runs past the right edge: the node's
    // picture and the start of its caption are what must be in sight.
    const auto inSight = [&](const QString& key) {
        const QRect rect = window->oTree().itemRect(node(key));
        const QRect sight = window->oTree().viewport()->rect();
        // An empty rectangle means a hidden node; both left corners must lie in the viewport.
        return !rect.isEmpty() && sight.contains(rect.topLeft()) && sight.contains(rect.bottomLeft());
    };
    const auto set = [this](int n, const QString& attribute, const QString& value) {
        window->model().setAttrValue(qint16(n), attribute, value);
        return n;
    };
    // Thirty LEDs above push the tested block below the viewport.
    const auto blocksAbove = [this] {
        for (int i = 0; i < 30; ++i)
            addBlock(K::LED);
    };
    // As the user types it: the node scrolled to and clicked, the cell
    // clicked, the text typed and Enter.
    const auto typeIn = [&](int n, const QString& attribute, const QString& text) {
        // Scrolled into view first, so the click lands on the node.
        window->oTree().scrollTo(node(componentKey(n)));
        userClickOnTree(componentKey(n), Qt::LeftButton);
        ASSERT_EQ(highlightedKey(), componentKey(n).toStdString());
        platform::GridView& view = window->attributeGrid();
        int row = 1;
        while (row < window->tables().attributeGrid.rows() &&
               window->tables().attributeGrid.text(row, 0) != attribute)
            ++row;
        ASSERT_LT(row, window->tables().attributeGrid.rows()) << attribute.toStdString();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(row, 1).center());
        platform::TextBox& box = window->attributeEditor().txtAttr();
        ASSERT_TRUE(box.isVisible());
        // keyClicks types the whole text; Return commits it, and the assert checks that the view
        // stored all of it.
        QTest::keyClicks(&box, text);
        QTest::keyClick(&box, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(window->model().getAttrValue(qint16(n), attribute), text);
    };
    QStringList collapsed;
    struct Place {
        const char* name;
        QString message;
        std::function<QString()> build; // answers the key of the block to be shown
    };
    const Place kPlaces[] = {
        {"a UART text of 300 characters typed below 30 blocks", kLongText,
         [&] {
             blocksAbove();
             const int uart = addBlock(K::UART);
             // 300 characters, past the 255 the refusal names.
             typeIn(uart, QStringLiteral("Output Text"), QString(300, u'x'));
             return componentKey(uart);
         }},
        {"an LCD text of 300 characters in a collapsed loop below 30 blocks", kLongText,
         [&] {
             set(0, QStringLiteral("LCD INIT"), QStringLiteral("Yes"));
             blocksAbove();
             const int loop = addBlock(K::WHILE1);
             addBlock(K::LED, node(componentKey(loop)), platform::TreeRelationship::Child);
             // The LCD stands second in the loop, after an LED, and is set through the model.
             const int lcd = addBlock(K::LCD, node(componentKey(loop)), platform::TreeRelationship::Child);
             set(lcd, QStringLiteral("Output Text"), QString(300, u'y'));
             // The collapsed loop hides the LCD once the file is open.
             collapsed = {componentKey(loop)};
             return componentKey(lcd);
         }},
        {"an ELSIF condition the robot cannot read, below 30 blocks",
         QStringLiteral(
             "Marlo cannot read the condition \"CHAR1 == 5 and INT2 < 3\": each part must be a "
             "variable, an operator (==, !=, <, >, <=, >=) and a value, and the parts must be joined "
             "by AND or OR. Please build it again in the Condition dialog."),
         [&] {
             blocksAbove();
             // The IF's condition is readable; the ELSIF after it holds the unreadable one.
             const int chain =
                 set(addBlock(K::IFCNT), QStringLiteral("Condition"), QStringLiteral("CHAR1 == 1 "));
             return componentKey(
                 set(addBlock(K::ELSIF, node(componentKey(chain)), platform::TreeRelationship::Next),
                     QStringLiteral("Condition"), QStringLiteral("CHAR1 == 5 and INT2 < 3 ")));
         }},
        {"the twentieth IF inside nineteen, below 30 blocks",
         QStringLiteral("Marlo can run IF blocks nested up to 19 deep and loops nested up to 20 deep. "
                        "Please nest fewer blocks."),
         [&] {
             blocksAbove();
             int chain = 0;
             // Twenty IFCNT blocks, each inside the one before; the twentieth goes past the 19
             // levels the message names. Only the outermost is collapsed, which hides all the
             // others.
             for (int depth = 1; depth <= 20; ++depth) {
                 chain = set(
                     chain ? addBlock(K::IFCNT, node(componentKey(chain)), platform::TreeRelationship::Child)
                           : addBlock(K::IFCNT),
                     QStringLiteral("Condition"), QStringLiteral("CHAR1 == 1 "));
                 if (depth == 1)
                     collapsed = {componentKey(chain)};
             }
             return componentKey(chain);
         }},
    };
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        QString shown;
        ASSERT_NO_FATAL_FAILURE(reopenWithCollapsedNodes(place.build, collapsed, path, shown));
        // The check after Program means something only if the block starts out of sight.
        ASSERT_FALSE(inSight(shown)) << "the block is in sight before the compile";
        ASSERT_NO_FATAL_FAILURE(programIsRefused(robot, place.message));
        EXPECT_EQ(highlightedKey(), shown.toStdString());
        expectViewFollowsTheHighlight();
        EXPECT_TRUE(inSight(shown)) << "the block is scrolled out of sight";
        EXPECT_TRUE(window->programButtonEnabled());
    }
}

// The menus and the palette stay live during a run, and a box that they open
// holds the transfer's wait between pages until the user closes it, while
// the robot starts the program it holds once the line has been quiet for a
// second. The run then ends as failed, and the next Program programs the robot.
TEST_F(MainWindowTest, ABoxOpenedDuringATransferNeverMakesAFailedRunLookComplete)
{
    test::BootLoaderModel robot([this](int position) { return int(window->keyTable().key(position)); });
    plugInRobotWithFirmware(robot);
    addBlock(K::LED);
    QTemporaryDir dir;
    const QString existing = dir.filePath("existing.orx");
    ASSERT_TRUE(window->projectFiles().saveProject(existing));
    QWidget* lcd = window->palettePicture(K::LCD);
    const QPoint inside(10, 10);

    struct Route {
        const char* name;
        QString box;
        std::function<void()> open;
    };
    const Route routes[] = {
        {"File > Save As onto an existing file", "Do you want to replace existing file?",
         [&] {
             // Save As onto the existing file asks to replace it; the YesNo box is answered No.
             fake.answerNextFileDialog(existing);
             window->action(QStringLiteral("mnuSaveAs"))->trigger();
         }},
        {"a press on the LCD picture", "Please Initialize LCD to Yes to use LCD",
         [&] {
             // With LCD INIT No, the press brings up the LCD box.
             testsupport::MouseDriver::press(lcd, inside);
             testsupport::MouseDriver::release(lcd, inside);
         }},
    };
    const auto programAndWait = [&] {
        window->kpRecOpt_Click(2);
        return waitForTheEndOfTheRun();
    };
    for (const Route& route : routes) {
        // 0 closes the box at once; 1500 holds it up for 1500 ticks, longer than the second of
        // quiet line after which the robot starts its program.
        for (const quint32 hold : {0u, 1500u}) {
            SCOPED_TRACE(std::string(route.name) + ", box up " + std::to_string(hold) + " ms");
            fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
                if (request.text == route.box)
                    fake.advance(hold);
                // Every YesNo box is answered No, so Save As writes nothing; every other box is
                // answered Ok.
                return request.buttons == platform::MessageButtons::YesNo ? platform::MessageResult::No
                                                                          : platform::MessageResult::Ok;
            };
            bool opened = false;
            fake.onDoEvents = [&] {
                // The wait before the first page.
                if (!opened && window->statusText() == "Programming") {
                    opened = true;
                    // opened makes the route run once per run.
                    route.open();
                }
            };
            const std::size_t pagesBefore = robot.pagesWritten().size();
            ASSERT_TRUE(programAndWait());
            ASSERT_TRUE(opened);
            // Whether this run wrote any page; a Program Complete status without one fails the
            // check below.
            const bool written = robot.pagesWritten().size() > pagesBefore;
            if (window->statusText() == "Program Complete.")
                EXPECT_TRUE(written) << "the robot's flash never got the program";
            else
                EXPECT_EQ(window->statusText(), "Error Occoured, Please try again");
            // A box closed at once must not disturb the transfer.
            if (hold == 0)
                EXPECT_EQ(window->statusText(), "Program Complete.");
            EXPECT_TRUE(window->programButtonEnabled());

            fake.onDoEvents = nullptr;
            // 2500 ticks with events handled before the next Program.
            const quint32 later = fake.tickCount() + 2500;
            while (fake.tickCount() < later)
                platform::doEvents();
            const std::size_t pagesBeforeTheNextRun = robot.pagesWritten().size();
            ASSERT_TRUE(programAndWait());
            EXPECT_EQ(window->statusText(), "Program Complete.");
            // The next run writes pages and completes.
            EXPECT_GT(robot.pagesWritten().size(), pagesBeforeTheNextRun);
        }
    }
}

// Tools > Serial Terminal hands the robot's port and the screen to the
// terminal; the terminal gives the window back however it unloads.
TEST_F(MainWindowTest, TheSerialTerminalTakesOverTheWindowUntilItUnloads)
{
    // The opener provides the terminal for the Serial Terminal item; with it the item is enabled.
    SerialTerminalOpener opener(*window, libraryStore());
    QAction* item = window->action(QStringLiteral("mnuSerial"));
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    // Port 3 is added with no robot attached.
    ports.addPort(3);

    enum class Leave { Exit, CloseBox };
    for (Leave how : {Leave::Exit, Leave::CloseBox}) {
        SCOPED_TRACE(how == Leave::Exit ? "Exit" : "close box");
        // The window's robot port CM1 is opened on port 3 before the terminal is called up.
        platform::SerialControl& robotPort = window->link().port().CM1();
        robotPort.setCommPort(3);
        ASSERT_TRUE(robotPort.open());

        item->trigger();
        EXPECT_FALSE(robotPort.isOpen()) << "the robot's port is released";
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->isEnabled());
        frmSerial* terminal = opener.terminal();
        ASSERT_NE(terminal, nullptr);
        EXPECT_TRUE(terminal->isVisible()) << "shown without waiting";
        EXPECT_TRUE(terminal->isEnabled());
        EXPECT_EQ(terminal->statusText(), "Ready...");

        if (how == Leave::Exit) {
            terminal->cmdExitSerial_Click();
            // Exit waits: after 300 ticks the window is still hidden, after 400 it is back.
            fake.advance(300);
            EXPECT_FALSE(window->isVisible()) << "not before the exit delay";
            fake.advance(100);
        } else {
            // The close box gives the window back with no delay.
            terminal->close();
        }
        EXPECT_TRUE(terminal->unloaded());
        EXPECT_FALSE(terminal->isVisible());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isEnabled());
    }
}

// Closing the window during a firmware update cuts the update off. Its
// record stays for the next start and nothing more is said. Where the record
// is gone (removed by hand during the update) and cannot be written again,
// the user is told so, with the path, before the window goes: the next
// start would not know to finish it. Where none could be written into a
// folder that cannot be looked into, the user is told that the cut stays
// known only while it stays so.
// The box is up for a while: the port is closed by then, nothing more goes
// to the robot, and the run still ends once the window has gone.
TEST_F(MainWindowTest, AnUpdateCutOffByClosingTheWindowIsNotForgotten)
{
    struct Route {
        const char* name;
        std::function<void()> close;
    };
    const Route routes[] = {
        {"the close box", [this] { window->close(); }},
        {"File > Exit", [this] { window->action(QStringLiteral("mnuExit"))->trigger(); }},
    };
    for (const Route& route : routes) {
        enum class Folder { Writable, GoneDuringTheUpdate, CannotBeLookedInto };
        for (const Folder folder : {Folder::Writable, Folder::GoneDuringTheUpdate, Folder::CannotBeLookedInto}) {
            SCOPED_TRACE(std::string(route.name) + (folder == Folder::Writable              ? ", a writable state folder"
                                                    : folder == Folder::GoneDuringTheUpdate ? ", the folder gone"
                                                                                            : ", a folder in a loop"));
            // A temporary folder used as the state home of the window built below.
            QTemporaryDir state;
            if (folder == Folder::CannotBeLookedInto) {
                std::error_code error; // a folder that leads to itself
                // The link points at its own relative name, so any path through it loops.
                std::filesystem::create_directory_symlink("ostrel4", state.filePath("ostrel4").toStdString(), error);
                ASSERT_FALSE(error) << error.message();
            }
            // The record's path under the state home.
            const QString recordPath = state.filePath("ostrel4/firmware-update-unfinished");
            // XDG_STATE_HOME points to the temporary folder only while restartWindow builds the
            // window, and is restored right after.
            const QByteArray stateHome = qgetenv("XDG_STATE_HOME");
            qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
            restartWindow();
            qputenv("XDG_STATE_HOME", stateHome);
            test::BootLoaderModel robot([this](int position) { return int(window->keyTable().key(position)); });
            ports.addPort(3, &robot);
            addBlock(K::LED);
            window->state().isModified = false;

            const QString recordFolder = state.filePath("ostrel4");
            // The text the user must be told: for the looping folder, that the cut cannot be
            // recorded; otherwise the text for a file standing where the folder must be. The
            // Writable case must not show it at all.
            const QString told =
                folder == Folder::CannotBeLookedInto
                    ? "The firmware update was cut off by closing Ostrel and could not be recorded in " + recordFolder +
                          ", because " + recordFolder +
                          " is a loop of links. Ostrel still writes the whole firmware again at every Program while "
                          "it cannot look into " +
                          recordFolder + ": leave it as it is until a Program has finished the update."
                    : "The firmware update was cut off by closing Ostrel and could not be recorded in " + recordFolder +
                          ", because a file is in the way: " + recordFolder +
                          " is a file, where a folder must be. The next start of Ostrel will not know to finish it "
                          "unless " +
                          recordPath + " exists. Move the file " + recordFolder +
                          " away, then create that file before you start Ostrel again, and press Program.";
            struct Shown {
                QString text;
                bool windowThere;
            };
            std::vector<Shown> boxes;
            // Records each box with whether the window was still visible; the told box holds the
            // clock 3000 ticks while it is up.
            fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
                boxes.push_back({request.text, window->isVisible()});
                if (request.text == told)
                    fake.advance(3000);
                return platform::MessageResult::Ok;
            };
            bool closed = false;
            std::size_t pagesAtTheClose = 0;
            fake.onDoEvents = [&] {
                // In the GoneDuringTheUpdate case, once the first page is written, the folder is
                // removed and a file put in its place, so the record can neither stay nor be
                // written again.
                if (folder == Folder::GoneDuringTheUpdate && robot.pagesWritten().size() == 1 &&
                    QFileInfo(state.filePath("ostrel4")).isDir()) {
                    ASSERT_TRUE(QDir(state.filePath("ostrel4")).removeRecursively());
                    QFile blocker(state.filePath("ostrel4")); // where the record's folder would be
                    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
                }
                // The close comes once three pages are out, in the middle of the update.
                if (!closed && robot.pagesWritten().size() >= 3) {
                    closed = true;
                    pagesAtTheClose = robot.pagesWritten().size();
                    route.close();
                }
            };
            window->kpRecOpt_Click(2);
            ASSERT_TRUE(waitForTheEndOfTheRun());
            fake.onDoEvents = nullptr;
            fake.onMessageBox = nullptr;
            ASSERT_TRUE(closed);
            EXPECT_FALSE(window->isVisible());
            // No page went out after the close.
            EXPECT_EQ(robot.pagesWritten().size(), pagesAtTheClose) << "a page went out after the close";
            QStringList shownWhileThere;
            QStringList shownAfterItWent;
            for (const Shown& box : boxes)
                (box.windowThere ? shownWhileThere : shownAfterItWent) << box.text;
            // The told box shows once while the window is still visible, in both cases where the
            // record cannot be written.
            EXPECT_EQ(shownWhileThere.count(told), folder == Folder::Writable ? 0 : 1)
                << shownWhileThere.join(" | ").toStdString();
            // A box of the run ended by the close would stand alone on the
            // desktop, and one would ask for a Program that can no longer be pressed.
            EXPECT_TRUE(shownAfterItWent.isEmpty()) << shownAfterItWent.join(" | ").toStdString();
            // The record stays for Writable and CannotBeLookedInto; in GoneDuringTheUpdate there
            // is none.
            EXPECT_EQ(FirmwareUpdateRecord(recordPath).unfinished(), folder != Folder::GoneDuringTheUpdate)
                << "the record of the cut";
            // Port 3 is removed before the next iteration adds its own robot.
            ports.removePort(3);
            restartWindow(); // the window that went is gone
        }
    }
}

TEST_F(MainWindowTest, ExitGoesThroughTheSavePrompt)
{
    addBlock(K::LED);
    window->state().isModified = true;
    // Cancel at the save prompt keeps the window and its drag-expand timer.
    fake.answerNextMessageBox(platform::MessageResult::Cancel);
    window->action(QStringLiteral("mnuExit"))->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->dragTimers().moDragExpand, nullptr);
    ASSERT_FALSE(fake.messageBoxes().empty());

    // No at the prompt closes the window without saving, and the timer is gone.
    fake.answerNextMessageBox(platform::MessageResult::No);
    window->action(QStringLiteral("mnuExit"))->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->dragTimers().moDragExpand, nullptr);
}

TEST_F(MainWindowTest, TheLibraryControlsReadTheSettingsTheFormStores)
{
    struct Setting {
        const char* control;
        int index;
        const char* property;
        QVariant expected;
    };
    // Wraps an OLE colour number as it stands, so colour properties compare by value.
    auto colour = [](std::uint32_t ole) { return QVariant::fromValue(platform::OleColor(ole)); };
    const Setting kSettings[] = {
        {"codeFlow", -1, "Color1", colour(0xFF0000)},
        {"codeFlow", -1, "Color2", colour(0xF5F5F5)},
        {"codeFlow", -1, "ForeColor", colour(0xFFFFFF)},
        {"kpGradLine1", -1, "Caption", "Attributes Explorer"},
        {"kpGradLine2", -1, "Caption", "Property Explorer"},
        {"kpGradLine3", -1, "Caption", "Component Attribute - Temporary Visible"},
        {"kpSBC", -1, "MinWidth", 180},
        {"processDiaBG", -1, "MinWidth", 180},
        {"processExpo", -1, "MinWidth", 180},
        {"rightAccor", 0, "Caption", "Components "},
        {"rightAccor", 0, "FontBold", true},
        {"rightAccor", 0, "FontSize", 8.25},
        {"rightAccor", 0, "ForeColor", colour(0x0A0AAC)},
        {"rightAccor", 0, "MaxHeight", 2865},
        {"rightAccor", 0, "BorderColor", colour(0xC5B6A3)},
        {"rightAccor", 0, "ContractedForeColor", colour(0x808080)},
        {"rightAccor", 0, "ExpandedForeColor", colour(0x926747)},
    };
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(std::string(s.control) + " " + s.property);
        const QVariant value =
            control(s.control, s.index)->object()->getByName(QString::fromLatin1(s.property));
        // Colours compare by their numeric value; every other property through
        // PropertyBag::sameValue.
        if (s.expected.userType() == qMetaTypeId<platform::OleColor>())
            EXPECT_EQ(value.value<platform::OleColor>().value, s.expected.value<platform::OleColor>().value);
        else
            EXPECT_TRUE(platform::PropertyBag::sameValue(value, s.expected))
                << value.toString().toStdString();
    }
    // Each strip's font, and its height of 375 in form units.
    for (const char* strip : {"codeFlow", "kpGradLine1", "kpGradLine2", "kpGradLine3"}) {
        SCOPED_TRACE(strip);
        const QFont font = control(strip)->object()->getByName(u"Font").value<QFont>();
        EXPECT_EQ(font.family(), "Verdana");
        EXPECT_EQ(font.pointSizeF(), 8.25);
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(control(strip)->height(), 375);
    }
    EXPECT_FALSE(control("kpGradLine3")->isVisible());
    EXPECT_FALSE(control("processExpo")->isVisible());
}

TEST_F(MainWindowTest, ToolbarCaptionsShowWholeAndClearOfTheButtonsEdge)
{
    // The columns in which a caption's colour appears, drawn exactly as the
    // captions are drawn without smoothing.
    const QRgb kCaptionColour = qRgb(0x40, 0x40, 0x40);
    // Collects each column holding at least one pixel of exactly the caption colour; the number of
    // such columns measures how much of the caption shows.
    auto inkColumns = [&](const QImage& image) {
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) == kCaptionColour) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    };
    for (int i = 0; i < 4; ++i) {
        platform::forms::Extender* button = control("kpRecOpt", i);
        const QString caption = button->object()->getByName(u"Caption").toString();
        SCOPED_TRACE(caption.toStdString());
        // The button's window is grabbed and converted to 32-bit RGB so that pixels compare
        // exactly.
        const QImage shown = button->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The same caption drawn alone, 200 pixels wide, with the button's font and colour, as the
        // reference count.
        QImage alone(200, shown.height(), QImage::Format_RGB32);
        alone.fill(Qt::white);
        {
            QPainter painter(&alone);
            platform::gdi::DeviceContext dc(painter);
            dc.selectFont(button->object()->getByName(u"Font").value<QFont>());
            dc.setTextColor(QColor(kCaptionColour));
            dc.setBackgroundMode(platform::gdi::BackgroundMode::Transparent);
            platform::gdi::Rect r{0, 0, alone.width(), alone.height()};
            dc.drawText(caption, r, platform::gdi::DrawTextFlag::SingleLine);
        }
        const std::vector<int> inButton = inkColumns(shown);
        ASSERT_FALSE(inButton.empty());
        // Equal counts: no ink column is lost to clipping.
        EXPECT_EQ(inButton.size(), inkColumns(alone).size()) << "the whole caption shows";
        // The last ink column ends at least two pixels before the right edge: on a button 90
        // pixels wide, at column 87 or less.
        EXPECT_LE(inButton.back(), shown.width() - 3) << "a clear gap before the edge";
    }
}

TEST_F(MainWindowTest, TheCaptionOfThePaletteTabNeverFoldsThePaletteAway)
{
    platform::forms::Extender* tab = control("rightAccor", 0);
    // The widget at (40, 8) in the tab's window is its caption bar.
    QWidget* bar = tab->window()->childAt(QPoint(40, 8));
    ASSERT_NE(bar, nullptr);
    const QPoint onBar = bar->mapFrom(tab->window(), QPoint(40, 8));
    // Two clicks, one from each state, so that neither folds the tab: its height stays 4560 after
    // each.
    for (int click = 0; click < 2; ++click) {
        testsupport::MouseDriver::click(bar, onBar);
        EXPECT_EQ(tab->height(), 4560);
        for (const char* kind : {"VARIABLE", "IFMOTORCNT", "WHILE1"})
            EXPECT_TRUE(window->palettePicture(QString::fromLatin1(kind))->isVisible()) << kind;
    }
    // The pictures sit in the tab, below its caption bar.
    for (const char* kind : {"VARIABLE", "WHILE1"}) {
        // Pictures are children of the tab's container and sit at y 23 or lower, below the caption
        // bar.
        PalettePicture* picture = window->palettePicture(QString::fromLatin1(kind));
        EXPECT_EQ(picture->parentWidget(), tab->sited()->containerWindow()) << kind;
        EXPECT_GE(picture->y(), 23) << kind;
    }
}

TEST_F(MainWindowTest, TheLeftPanelKeepsItsWidth)
{
    platform::forms::Extender* panel = control("kpSBC");
    QWidget* surface = panel->window();
    // Two pixels inside the surface's right edge, where a resize would be grabbed.
    const int handle = surface->width() - 2;
    // Dragging the right edge out and in.
    testsupport::MouseDriver::press(surface, QPoint(handle, 200));
    for (int x : {handle + 30, handle + 80, handle - 40}) {
        testsupport::MouseDriver::move(surface, QPoint(x, 200), Qt::LeftButton);
        EXPECT_EQ(panel->width(), 4755) << x;
    }
    testsupport::MouseDriver::release(surface, QPoint(handle - 40, 200));
    EXPECT_EQ(panel->width(), 4755);
    // And a width the host sets.
    panel->setWidth(3000);
    EXPECT_EQ(panel->width(), 4755);
    // The surface's pixel width is 4755 twips converted.
    EXPECT_EQ(surface->width(), platform::twipsToPixelsX(4755));
}

TEST_F(MainWindowTest, PickingAValueOfStartStoresItAndChangesItsCaption)
{
    QWidget* viewport = window->oTree().viewport();
    testsupport::MouseDriver::click(viewport, centreOf(componentKey(0)));
    // Cleared after the click, so the pick alone must set it.
    window->state().isModified = false;
    platform::GridView& view = window->attributeGrid();
    ASSERT_EQ(view.isHidden(), false);
    // Row 2 of START's attributes is UART Baud Rate, after LCD INIT in row 1.
    ASSERT_EQ(window->tables().attributeGrid.text(2, 0), "UART Baud Rate");

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(2, 1).center());
    platform::ComboBox& list = window->attributeEditor().cmbAttr();
    ASSERT_TRUE(list.isVisible());
    EXPECT_FALSE(window->attributeEditor().txtAttr().isVisible());
    EXPECT_EQ(list.text(), "57600");
    // Over the value cell of row 2.
    const QPoint cell = view.viewport()->mapTo(list.parentWidget(), view.cellRect(2, 1).topLeft());
    EXPECT_EQ(list.pos(), cell);
    EXPECT_EQ(list.width(), view.colWidthPixels(1));

    // Setting the index stands for the user's pick, which commits at once.
    list.setCurrentIndex(list.findText("9600")); // the user's pick
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(window->model().getAttrValue(0, "UART Baud Rate"), "9600");
    EXPECT_EQ(window->tables().attributeGrid.text(2, 1), "9600");
    // START's caption lists both of its values.
    EXPECT_EQ(window->treeModel().find(componentKey(0))->text(), "LCD INIT : No   UART BAUD RATE : 9600");
    EXPECT_TRUE(window->state().isModified);
    // attrEditRow answers -1 once no row is being edited after the commit.
    EXPECT_EQ(window->attributeRules().attrEditRow(), -1);
}

TEST_F(MainWindowTest, ChangingTheSelectionHidesAnOpenEditorWithoutWritingElsewhere)
{
    const struct {
        const char* change;
        bool blockKept;
        std::function<void(int led)> run;
    } kChanges[] = {
        {"another node clicked", true, [this](int) { userClickOnTree(componentKey(0), Qt::LeftButton); }},
        {"the block deleted", true,
         [this](int led) {
             userClickOnTree(componentKey(led), Qt::RightButton);
             window->popupMenu()->hide();
             window->action(QStringLiteral("mnuDelete"))->trigger();
         }},
        // The shortcut leaves the focus in the editor. New ends the edit as
        // leaving the editor would, which counts as a change.
        {"a new project", false,
         [this](int) {
             fake.answerNextMessageBox(platform::MessageResult::No);
             window->action(QStringLiteral("mnuNew"))->trigger();
         }},
    };
    // The editor's focus moves only within the active window.
    window->activateWindow();
    QApplication::processEvents();
    for (const auto& c : kChanges) {
        SCOPED_TRACE(c.change);
        window->state().isModified = false;
        // New clears the tree; isModified was cleared, so no prompt comes.
        window->kpRecOpt_Click(0);
        const int led = addBlock(K::LED);
        testsupport::MouseDriver::click(window->oTree().viewport(), centreOf(componentKey(led)));
        platform::GridView& view = window->attributeGrid();
        // Row 1's value opens a list on the LED; the list is then given the focus.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(1, 1).center());
        platform::ComboBox& list = window->attributeEditor().cmbAttr();
        ASSERT_TRUE(list.isVisible());
        list.setFocus();
        QApplication::processEvents();
        // The attribute and value the list shows before the change, to compare with what the LED
        // holds after it.
        const QString attribute = window->tables().attributeGrid.text(1, 0);
        const QString value = list.text();
        window->state().isModified = false;

        c.run(led);
        QApplication::processEvents();
        EXPECT_FALSE(list.isVisible());
        EXPECT_FALSE(window->attributeEditor().txtAttr().isVisible());
        // START's values must not take the list's value when the selection moves.
        EXPECT_EQ(window->model().getAttrValue(0, "LCD INIT"), "No");
        EXPECT_EQ(window->model().getAttrValue(0, "UART Baud Rate"), "57600");
        // Where the LED still exists, it keeps the value the list showed.
        if (c.blockKept)
            EXPECT_EQ(window->model().getAttrValue(qint16(led), attribute), value);
        window->state().isModified = false;
    }
}

// Routes that replace the tree under the attribute view leave the highlight
// on the node whose block the view shows: a new project shows START, a
// rebuild of the same program keeps the node the user clicked.
TEST_F(MainWindowTest, RoutesThatRebuildTheTreeKeepTheHighlightOnTheViewsBlock)
{
    // ledStaysSelected picks which node must hold the highlight after the route.
    const struct {
        const char* route;
        bool clickLed;         // the user clicks the LED first
        bool ledStaysSelected; // else START is highlighted afterwards
        std::function<void(int led, int buzzer)> run;
    } kRoutes[] = {
        {"start-up", false, false, [](int, int) {}},
        {"New before any click", false, false, [this](int, int) { window->kpRecOpt_Click(0); }},
        {"New", true, false, [this](int, int) { window->kpRecOpt_Click(0); }},
        {"zoom in", true, true, [this](int, int) { window->action(QStringLiteral("zoomin1"))->trigger(); }},
        {"zoom out", true, true, [this](int, int) { window->action(QStringLiteral("zoomout1"))->trigger(); }},
        {"the LED moved behind the buzzer", true, true,
         [this](int led, int buzzer) {
             testsupport::PointerDriver pointer(fake);
             QWidget* viewport = window->oTree().viewport();
             pointer.press(viewport, centreOf(componentKey(led)));
             pointer.moveBy({5, 0});
             pointer.moveTo(viewport, centreOf(componentKey(led)));
             pointer.moveTo(viewport, centreOf(componentKey(buzzer)));
             pointer.releaseAt(viewport, centreOf(componentKey(buzzer)));
             // The drop put the LED right behind the buzzer.
             ASSERT_EQ(window->treeModel().find(componentKey(buzzer))->next(),
                       window->treeModel().find(componentKey(led)));
         }},
    };
    for (const auto& c : kRoutes) {
        SCOPED_TRACE(c.route);
        restartWindow();
        const int led = addBlock(K::LED);
        const int buzzer = addBlock(K::BUZZER);
        window->state().isModified = false;
        if (c.clickLed)
            userClickOnTree(componentKey(led), Qt::LeftButton);

        c.run(led, buzzer);
        QApplication::processEvents();
        EXPECT_EQ(highlightedKey(), componentKey(c.ledStaysSelected ? led : 0).toStdString());
        expectViewFollowsTheHighlight();
    }
}

// Open replaces the tables under the attribute view. Afterwards the view
// shows the opened project's values for the node the tree highlights, so
// that a list opened over one of them and saved keeps the file's value.
TEST_F(MainWindowTest, AfterOpenTheViewShowsTheOpenedProjectsValues)
{
    QTemporaryDir dir;
    const QString opened = dir.filePath("lcd.orx");
    {
        // START with its LCD set up and a block numbered as the one the
        // window shows before the Open.
        ProjectFilesModel writer;
        // A separate model writes the project: START with LCD INIT Yes and a BUZZER numbered 2.
        writer.model.setAttrValue(0, "LCD INIT", "Yes");
        writer.model.addComponentRow(componentKey(2), componentKey(2), K::BUZZER);
        writer.model.LoadAttrValues(2);
        writer.tree.add(writer.tree.find(QStringLiteral("DRAGDROP")), platform::TreeRelationship::Previous,
                        componentKey(2), QString(), K::BUZZER, K::BUZZER);
        ASSERT_TRUE(writer.files.saveProject(opened));
    }
    const QString broken = dir.filePath("broken.orx");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A file that is not a project, for the failed Open.
        file.write("no project");
    }
    // Clears isModified so that Open asks nothing, answers its file dialog with path and presses
    // toolbar Open.
    const auto open = [this](const QString& path) {
        window->state().isModified = false; // no save prompt
        fake.answerNextFileDialog(path);
        window->kpRecOpt_Click(3);
    };
    // Reads the file's LCD INIT into a separate model through the program's own Open.
    const auto lcdInitIn = [this](const QString& path) {
        ProjectFilesModel reader;
        fake.answerNextFileDialog(path);
        reader.files.open();
        return reader.model.getAttrValue(0, "LCD INIT").toStdString();
    };

    const auto clickStart = [this] { userClickOnTree(componentKey(0), Qt::LeftButton); };
    const struct {
        const char* name;
        std::function<void()> before; // in the project the program starts with
        std::function<void()> after;  // once the file is open
    } kCases[] = {
        {"nothing clicked", [] {}, [] {}},
        {"START selected", clickStart, [] {}},
        {"a block selected", [this] { userClickOnTree(componentKey(addBlock(K::LED)), Qt::LeftButton); },
         [] {}},
        // The file is read and checked before the project is replaced: the
        // opened project stays as it was.
        {"a failed Open after it", clickStart,
         [&] {
             fake.answerNextMessageBox(platform::MessageResult::Ok);
             open(broken);
             // The failed Open shows its error text and leaves the opened project in place.
             ASSERT_EQ(fake.messageBoxes().back().request.text, "Error while reading file " + broken);
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        restartWindow();
        ASSERT_EQ(window->model().getAttrValue(0, "LCD INIT"), "No");
        c.before();
        ASSERT_FALSE(window->attributeGrid().isHidden());
        open(opened);
        c.after();
        QApplication::processEvents();

        ASSERT_EQ(window->projectFiles().txtFilename(), opened);
        EXPECT_EQ(highlightedKey(), componentKey(0).toStdString());
        expectViewFollowsTheHighlight();
        ASSERT_EQ(window->tables().attributeGrid.text(1, 0), "LCD INIT");
        EXPECT_EQ(window->tables().attributeGrid.text(1, 1).toStdString(), "Yes");
        EXPECT_FALSE(window->attributeEditor().cmbAttr().isVisible());
        EXPECT_FALSE(window->attributeEditor().txtAttr().isVisible());

        // One click on the value and Ctrl+S.
        platform::GridView& view = window->attributeGrid();
        // A click on the value and Ctrl+S in the list, with nothing picked: the save must keep the
        // opened project's Yes, not a value left from the earlier project.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(1, 1).center());
        platform::ComboBox& list = window->attributeEditor().cmbAttr();
        ASSERT_TRUE(list.isVisible());
        EXPECT_EQ(list.text().toStdString(), "Yes");
        QTest::keyClick(&list, Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(window->statusText(), "File Saved Successfully");
        EXPECT_EQ(window->model().getAttrValue(0, "LCD INIT").toStdString(), "Yes");
        // The file on disk holds Yes too.
        EXPECT_EQ(lcdInitIn(opened), "Yes");
    }
}

TEST_F(MainWindowTest, ARightClickLeavesTheHighlightOnTheBlockThatTheViewShowsAndEdits)
{
    enum class Menu { None, ClosedByEscape, ClosedByAClickElsewhere, Delete };
    struct Blocks {
        int led, ifBlock;
    };
    const struct {
        const char* route;
        std::function<QString(const Blocks&)> target; // empty: empty space
        Menu menu;
        bool showsStart; // else the LED clicked before stays
    } kRoutes[] = {
        {"another block, Escape", [](const Blocks& b) { return componentKey(b.ifBlock); },
         Menu::ClosedByEscape, false},
        {"another block, a click elsewhere", [](const Blocks& b) { return componentKey(b.ifBlock); },
         Menu::ClosedByAClickElsewhere, false},
        {"another block deleted", [](const Blocks& b) { return componentKey(b.ifBlock); }, Menu::Delete,
         true},
        {"the highlighted block deleted", [](const Blocks& b) { return componentKey(b.led); }, Menu::Delete,
         true},
        // Nothing goes, so the view stays.
        {"an end part deleted", [](const Blocks& b) { return endPartKey(b.ifBlock); }, Menu::Delete, false},
        {"START", [](const Blocks&) { return componentKey(0); }, Menu::None, false},
        {"END", [](const Blocks&) { return componentKey(1); }, Menu::None, false},
        {"the placeholder", [](const Blocks&) { return QStringLiteral("DRAGDROP"); }, Menu::None, false},
        {"empty space", [](const Blocks&) { return QString(); }, Menu::None, false},
    };
    for (const auto& c : kRoutes) {
        SCOPED_TRACE(c.route);
        window->state().isModified = false;
        // New, then an LED and an IF, with the LED clicked so that the view shows it.
        window->kpRecOpt_Click(0);
        const Blocks blocks{addBlock(K::LED), addBlock(K::IFSENSOR)};
        userClickOnTree(componentKey(blocks.led), Qt::LeftButton);
        ASSERT_EQ(window->treeModel().selectedItem(), window->treeModel().find(componentKey(blocks.led)));

        QWidget* viewport = window->oTree().viewport();
        const QPoint emptySpace(viewport->width() / 2, viewport->height() - 5);
        // The point near the viewport's bottom holds no node.
        ASSERT_EQ(window->oTree().hitTest(emptySpace), nullptr);
        const QString target = c.target(blocks);
        // Through the window system, which keeps the buttons held for the
        // whole application and hands the release to a pop-up the press
        // opened.
        const QPoint at = viewport->mapTo(window.get(), target.isEmpty() ? emptySpace : centreOf(target));
        // Mapped into the window's coordinates, since the click goes to its native window.
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
        QMenu* menu = window->popupMenu();
        EXPECT_EQ(menu->isVisible(), c.menu != Menu::None);
        switch (c.menu) {
        case Menu::None:
            break;
        case Menu::ClosedByEscape:
            QTest::keyClick(menu, Qt::Key_Escape);
            break;
        case Menu::ClosedByAClickElsewhere:
            // Through the window system, which hands a press outside an
            // open pop-up to the pop-up.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              viewport->mapTo(window.get(), emptySpace));
            break;
        case Menu::Delete:
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(window->action(QStringLiteral("mnuDelete"))).center());
            break;
        }
        QApplication::processEvents();
        // Every route ends with the menu closed.
        EXPECT_FALSE(menu->isVisible());

        const QString expected = componentKey(c.showsStart ? 0 : blocks.led);
        EXPECT_EQ(highlightedKey(), expected.toStdString());
        expectViewFollowsTheHighlight();
        // An edit in the view changes only the highlighted block's values.
        EXPECT_EQ(blocksChangedByAnEditInTheView(), QStringList{expected});
    }
}

// A program whose inner blocks have their plus and minus markers in sight;
// the root level's lie left of the panel, out of sight.
class CollapseTest : public MainWindowTest {
protected:
    // Names for the nodes of newProgram's tree; their order matches blockOf's entries in key().
    enum Node { Start, Outer, If, Else, Loop, Timer, Led, Buzzer };

    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The editor's focus moves only within the active window.
        window->activateWindow();
        QApplication::processEvents();
    }
    // A new project holding, every node expanded:
    //   WHILE1 (Outer)
    //     IFSENSOR (If)        first branch: WHILE1 (Loop) holding a TIMER
    //     ELS (Else)           its branch: an LED
    //     ENDIF
    //     BUZZER
    //   ENDWHILE1
    void newProgram()
    {
        // Cleared so that New asks nothing.
        window->state().isModified = false;
        window->kpRecOpt_Click(0);
        platform::TreeModel& tree = window->treeModel();
        const auto in = [&tree](const QString& key) { return tree.find(key); };
        constexpr auto child = platform::TreeRelationship::Child;
        outer = addBlock(K::WHILE1);
        ifBlock = addBlock(K::IFSENSOR, in(componentKey(outer)), child);
        loop = addBlock(K::WHILE1, in(componentKey(ifBlock)), child);
        timer = addBlock(K::TIMER, in(componentKey(loop)), child);
        led = addBlock(K::LED, in(elseKey(ifBlock)), child);
        buzzer = addBlock(K::BUZZER, in(componentKey(outer)), child);
        // Every node is expanded, so each marker starts in sight.
        window->codeFlow().expandAll();
        // Building the program counts as no change.
        window->state().isModified = false;
    }
    QString key(Node node) const
    {
        // The ELSE part has no block number of its own; its key comes from the IF's number.
        if (node == Else)
            return elseKey(ifBlock);
        // Indexed by Node: Start reads 0, START's number; index 3, Else, is never read, since Else
        // returned above.
        const int blockOf[] = {0, outer, ifBlock, 0, loop, timer, led, buzzer};
        return componentKey(blockOf[node]);
    }
    // The user's click on the minus marker half an indentation left of the
    // node's picture.
    std::function<void()> markerOf(Node node)
    {
        return [this, node] {
            const QRect item = window->oTree().itemRect(window->treeModel().find(key(node)));
            ASSERT_FALSE(item.isEmpty()) << "the marker is out of sight";
            const int indentation = window->treeModel().settings().indentation;
            // Half an indentation and one pixel left of the picture's left edge, on the node's
            // vertical centre: with an indentation of 20, 11 pixels to the left.
            userClickOnTreeAt({item.left() - indentation / 2 - 1, item.center().y()}, Qt::LeftButton);
        };
    }
    // A key where the keyboard is, the open editor or the tree.
    void pressKey(Qt::Key key)
    {
        // Sent where the focus is, or to the window when no widget has it.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), key);
    }
    std::function<void()> collapseAllKey()
    {
        return [this] { pressKey(Qt::Key_F12); };
    }
    std::function<void()> collapseAllPicture()
    {
        return [this] {
            // cmdCollapse's window is the picture the user clicks.
            QWidget* picture = control("cmdCollapse")->window();
            QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        };
    }

    // The block numbers newProgram assigns.
    int outer = 0, ifBlock = 0, loop = 0, timer = 0, led = 0, buzzer = 0;
};

// A collapse that hides the highlighted node hands the highlight to the
// collapsed node shown in its place, which the view then shows as a click
// on it would. A collapse that leaves the highlighted node in sight leaves
// it alone.
TEST_F(CollapseTest, ACollapseThatHidesTheHighlightedNodeHighlightsTheCollapsedNodeInItsPlace)
{
    const struct {
        const char* name;
        Node clicked;
        std::vector<std::function<void()>> collapses;
        Node highlighted;
    } kCases[] = {
        {"the loop's marker over its TIMER", Timer, {markerOf(Loop)}, Loop},
        {"the IF's marker over its branch's TIMER", Timer, {markerOf(If)}, If},
        {"the loop's marker, then the IF's", Timer, {markerOf(Loop), markerOf(If)}, If},
        {"the IF's marker over the loop", Loop, {markerOf(If)}, If},
        {"the ELSE part's marker over its LED", Led, {markerOf(Else)}, Else},
        {"F12 over the TIMER", Timer, {collapseAllKey()}, Outer},
        {"the Collapse All picture over the TIMER", Timer, {collapseAllPicture()}, Outer},
        {"F12 over the ELSE branch's LED", Led, {collapseAllKey()}, Outer},
        {"the loop's marker, then F12", Timer, {markerOf(Loop), collapseAllKey()}, Outer},
        {"the IF's marker beside the ELSE branch", Led, {markerOf(If)}, Led},
        {"the IF's marker above the BUZZER", Buzzer, {markerOf(If)}, Buzzer},
        {"the loop's own marker", Loop, {markerOf(Loop)}, Loop},
        {"F12 over START", Start, {collapseAllKey()}, Start},
        {"F12 over a top-level block", Outer, {collapseAllKey()}, Outer},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        newProgram();
        userClickOnTree(key(c.clicked), Qt::LeftButton);
        ASSERT_EQ(highlightedKey(), key(c.clicked).toStdString());

        for (const auto& collapse : c.collapses)
            collapse();
        QApplication::processEvents();
        EXPECT_EQ(highlightedKey(), key(c.highlighted).toStdString());
        expectViewFollowsTheHighlight();
        // Collapsing is no change to the project.
        EXPECT_FALSE(window->state().isModified);
    }
}

// A value typed for the block that a collapse hides is stored in that block
// before the highlight moves on, whether the collapse takes the keyboard
// from the editor (a press on the tree) or leaves it there.
TEST_F(CollapseTest, AValueTypedForTheHiddenBlockIsStoredBeforeTheHighlightMoves)
{
    const struct {
        const char* name;
        std::function<void()> collapse;
        Node highlighted;
    } kRoutes[] = {
        {"the loop's marker", markerOf(Loop), Loop},
        {"F12", collapseAllKey(), Outer},
        {"the Collapse All picture", collapseAllPicture(), Outer},
    };
    platform::TextBox& box = window->attributeEditor().txtAttr();
    for (const auto& r : kRoutes) {
        SCOPED_TRACE(r.name);
        newProgram();
        userClickOnTree(key(Timer), Qt::LeftButton);
        platform::GridView& view = window->attributeGrid();
        // Row 2 of the TIMER's attributes is Timer Value.
        ASSERT_EQ(window->tables().attributeGrid.text(2, 0), "Timer Value");
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(2, 1).center());
        ASSERT_TRUE(box.isVisible());
        // 7 is typed but not entered before the collapse.
        QTest::keyClicks(&box, "7");

        r.collapse();
        QApplication::processEvents();
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(window->model().getAttrValue(qint16(timer), "Timer Value"), "7");
        // The TIMER's caption starts with the new value.
        EXPECT_TRUE(window->treeModel().find(key(Timer))->text().startsWith("7 "));
        EXPECT_TRUE(window->state().isModified);
        EXPECT_EQ(highlightedKey(), key(r.highlighted).toStdString());
        expectViewFollowsTheHighlight();

        // Expand All brings the TIMER back; the collapsed node keeps the
        // highlight and the view.
        pressKey(Qt::Key_F11);
        EXPECT_FALSE(window->oTree().itemRect(window->treeModel().find(key(Timer))).isEmpty());
        EXPECT_EQ(highlightedKey(), key(r.highlighted).toStdString());
        expectViewFollowsTheHighlight();
    }
}

// A value typed into the attribute text editor and not entered. Toolbar
// buttons, shortcuts and the close box leave the focus in the editor, so
// each command that reads, writes, replaces or ends the project has to end
// the edit itself, as leaving the editor would.
class TypedValueTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The editor's focus moves only within the active window.
        window->activateWindow();
        QApplication::processEvents();
        // A VARIABLE with constant 5, saved to first.orx before any case as the project each case
        // reopens.
        variable = addBlock(K::VARIABLE);
        window->model().setAttrValue(qint16(variable), "VAR Value Type", "CONSTANT");
        window->model().setAttrValue(qint16(variable), "CONSTANT Value", "5");
        path = dir.filePath("robot.orx");
        ASSERT_TRUE(window->projectFiles().saveProject(dir.filePath("first.orx")));
        // Cancel at every save prompt; OK for every other box.
        fake.onMessageBox = [](const platform::MessageBoxRequest& box) {
            return box.buttons == platform::MessageButtons::YesNoCancel ? platform::MessageResult::Cancel
                                                                        : platform::MessageResult::Ok;
        };
    }

    // Each case starts from the saved project, as the user opened it, so
    // that Save writes without a dialog and the prompts name the file.
    void openSavedProject()
    {
        // robot.orx is replaced by a fresh copy each time, so an earlier case's save does not
        // carry over.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(dir.filePath("first.orx"), path));
        window->state().isModified = false;
        fake.answerNextFileDialog(path);
        window->kpRecOpt_Click(3);
        ASSERT_EQ(window->projectFiles().txtFilename(), path);
        ASSERT_EQ(stored(), "5");
    }

    platform::TextBox& box() { return window->attributeEditor().txtAttr(); }

    // Types into the VARIABLE block's "CONSTANT Value" cell; no Enter.
    void typeConstant(const QString& text)
    {
        openSavedProject();
        userClickOnTree(componentKey(variable), Qt::LeftButton);
        platform::GridView& view = window->attributeGrid();
        // Row 4 of the VARIABLE's attributes is CONSTANT Value.
        ASSERT_EQ(window->tables().attributeGrid.text(4, 0), "CONSTANT Value");
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(4, 1).center());
        ASSERT_TRUE(box().isVisible());
        // The box has the focus, which the commands below leave there.
        ASSERT_TRUE(box().hasFocus());
        QTest::keyClicks(&box(), text);
        ASSERT_EQ(box().text(), text);
        // Typing alone is no change yet.
        ASSERT_FALSE(window->state().isModified);
        fake.clearMessageBoxes();
    }

    // The user's click on a toolbar button, the pointer over it.
    void clickToolbar(int index)
    {
        QWidget* button = control("kpRecOpt", index)->window();
        const QPoint centre = button->rect().center();
        // The fake's pointer and the screen's pointer are both placed over the button's centre.
        fake.setCursorPos(button->mapToGlobal(centre));
        // The library is loaded as a host loads it, with the platform's own
        // services: it reads the screen's pointer.
        QCursor::setPos(button->mapToGlobal(centre));
        testsupport::MouseDriver::click(button, centre);
    }
    void pressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(&box(), key, modifiers); }
    void trigger(const char* item) { window->action(QString::fromLatin1(item))->trigger(); }

    std::string stored()
    {
        return window->model().getAttrValue(qint16(variable), "CONSTANT Value").toStdString();
    }
    // The constant's cell in the attribute view.
    std::string shown()
    {
        const platform::TextTable& view = window->tables().attributeGrid;
        // Row 4's value, or a marker when the view holds fewer rows.
        return view.rows() > 4 ? view.text(4, 1).toStdString() : std::string("(no such row)");
    }
    // The constant as the file at `file` holds it, read back by the
    // program's own Open in a model of its own.
    std::string savedConstant(const QString& file)
    {
        ProjectFilesModel reader;
        fake.answerNextFileDialog(file);
        reader.files.open();
        EXPECT_EQ(reader.files.txtFilename(), file);
        return reader.model.getAttrValue(qint16(variable), "CONSTANT Value").toStdString();
    }
    std::vector<std::string> shownTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : fake.messageBoxes())
            texts.push_back(box.request.text.toStdString());
        return texts;
    }
    // The prompt names the file the project was opened from.
    std::string savePrompt() { return "Do you want to save " + path.toStdString() + " ?"; }

    QTemporaryDir dir;
    QString path;
    int variable = 0;
};

// A named command that runs one of the ways the window is driven.
struct TypedCommand {
    const char* name;
    std::function<void()> run;
};

TEST_F(TypedValueTest, SaveAndSaveAsStoreTheTypedValue)
{
    const struct {
        TypedCommand command;
        const char* file; // where the command writes
    } kSaves[] = {
        {{"toolbar Save", [this] { clickToolbar(1); }}, "robot.orx"},
        {{"Ctrl+S", [this] { pressKeys(Qt::Key_S, Qt::ControlModifier); }}, "robot.orx"},
        {{"File > Save", [this] { trigger("mnuSave"); }}, "robot.orx"},
        {{"Shift+F2 (Save As)",
          [this] {
              fake.answerNextFileDialog(dir.filePath("copy.orx"));
              pressKeys(Qt::Key_F2, Qt::ShiftModifier);
          }},
         "copy.orx"},
        {{"File > Save As",
          [this] {
              fake.answerNextFileDialog(dir.filePath("other.orx"));
              trigger("mnuSaveAs");
          }},
         "other.orx"},
    };
    // Values 11 to 15, one per command, so each case types a value the previous case did not.
    int typed = 10;
    for (const auto& c : kSaves) {
        SCOPED_TRACE(c.command.name);
        const std::string value = std::to_string(++typed);
        typeConstant(QString::fromStdString(value));

        c.command.run();
        QApplication::processEvents();
        EXPECT_FALSE(box().isVisible());
        EXPECT_EQ(stored(), value);
        EXPECT_EQ(shown(), value);
        EXPECT_EQ(window->statusText().toStdString(), "File Saved Successfully");
        EXPECT_FALSE(window->state().isModified) << "saved with the typed value";
        // No box came up, not even a refusal.
        EXPECT_EQ(shownTexts(), std::vector<std::string>{});
        // Read back from the file the command wrote.
        EXPECT_EQ(savedConstant(dir.filePath(QString::fromLatin1(c.file))), value);
    }
}

// The typed value counts as a change, so the project is not replaced or
// ended without the save prompt; Cancel keeps it with the value.
TEST_F(TypedValueTest, NewOpenAndCloseAskToSaveTheTypedValue)
{
    const TypedCommand kCommands[] = {
        {"toolbar New", [this] { clickToolbar(0); }},
        {"Ctrl+N", [this] { pressKeys(Qt::Key_N, Qt::ControlModifier); }},
        {"toolbar Open",
         [this] {
             fake.answerNextFileDialog(path);
             clickToolbar(3);
         }},
        {"Ctrl+O",
         [this] {
             fake.answerNextFileDialog(path);
             pressKeys(Qt::Key_O, Qt::ControlModifier);
         }},
        // What the close box, Alt+F4 and the window manager's close bring.
        {"close", [this] { window->close(); }},
        {"File > Exit", [this] { trigger("mnuExit"); }},
        {"Ctrl+X", [this] { pressKeys(Qt::Key_X, Qt::ControlModifier); }},
    };
    // Values 21 to 27, one per command.
    int typed = 20;
    for (const TypedCommand& c : kCommands) {
        SCOPED_TRACE(c.name);
        const std::string value = std::to_string(++typed);
        typeConstant(QString::fromStdString(value));

        c.run();
        QApplication::processEvents();
        // The only box is the save prompt, answered Cancel by SetUp's handler.
        EXPECT_EQ(shownTexts(), std::vector<std::string>{savePrompt()});
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(box().isVisible());
        EXPECT_EQ(stored(), value);
        EXPECT_EQ(shown(), value);
        EXPECT_TRUE(window->state().isModified);
        // The file still holds 5.
        EXPECT_EQ(savedConstant(path), "5") << "nothing was saved";
    }
}

TEST_F(TypedValueTest, ProgramCompilesTheTypedValue)
{
    test::SimulatedRobot robot([this](int position) { return int(window->keyTable().key(position)); });
    const FirmwareImage& firmware = window->firmwareImage();
    std::copy(firmware.begin(), firmware.begin() + 9216, robot.flash().begin());
    ports.addPort(3, &robot);

    const TypedCommand kCommands[] = {
        {"toolbar Program", [this] { clickToolbar(2); }},
        {"Ctrl+L (Tools > Load Program)", [this] { pressKeys(Qt::Key_L, Qt::ControlModifier); }},
    };
    int typed = 30;
    for (const TypedCommand& c : kCommands) {
        SCOPED_TRACE(c.name);
        // 31 and 32, within CHAR1's range.
        const quint8 value = quint8(++typed);
        typeConstant(QString::number(value));
        // The 256 bytes from offset 0x2401 of the flash are set to 0xFF before each run, so only
        // this run's code can match.
        const auto code = robot.flash().begin() + 0x2401;
        std::fill(code, code + 0x100, quint8(0xFF));

        c.run();
        EXPECT_TRUE(window->link().runActive());
        const quint32 end = fake.tickCount() + 60'000;
        while (window->link().runActive() && fake.tickCount() < end)
            platform::doEvents();
        ASSERT_FALSE(window->link().runActive());
        EXPECT_EQ(window->statusText().toStdString(), "Program Complete.");
        EXPECT_EQ(stored(), std::to_string(value));
        // CHAR1 = value: the assignment, variable 0, the constant's byte.
        const std::vector<quint8> assignment{7, 0, value};
        EXPECT_NE(std::search(code, code + 0x100, assignment.begin(), assignment.end()), code + 0x100)
            << "the robot received CHAR1 = " << int(value);
    }
}

// The terminal hides the main window; the value goes with the project, and a
// refusal is shown over the window before it hides.
TEST_F(TypedValueTest, TheSerialTerminalTakesTheTypedValueAlong)
{
    SerialTerminalOpener opener(*window, libraryStore());
    std::vector<bool> windowShownUnderBox;
    // Records, for each box, whether the main window was visible under it.
    fake.onMessageBox = [&](const platform::MessageBoxRequest&) {
        windowShownUnderBox.push_back(window->isVisible());
        return platform::MessageResult::Ok;
    };
    // 41 is stored as typed; 300 is out of CHAR1's range, so its refusal empties the value while
    // the window is still shown.
    const struct {
        const char* typed;
        const char* stored;
        std::vector<std::string> shown;
    } kCases[] = {
        {"41", "41", {}},
        {"300", "", {"Please Enter Valid Output Value(0-255)"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        typeConstant(QString::fromLatin1(c.typed));
        windowShownUnderBox.clear();

        pressKeys(Qt::Key_T, Qt::ControlModifier);
        ASSERT_NE(opener.terminal(), nullptr);
        EXPECT_TRUE(opener.terminal()->isVisible());
        QApplication::processEvents();
        EXPECT_EQ(shownTexts(), c.shown);
        EXPECT_EQ(windowShownUnderBox, std::vector<bool>(c.shown.size(), true));
        EXPECT_EQ(stored(), c.stored);
        // The commit counts as a change either way.
        EXPECT_TRUE(window->state().isModified);
        // Closing the terminal brings the window back; it is activated below so that the next
        // case's editor can take the focus.
        opener.terminal()->close();
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(box().isVisible());
        window->activateWindow();
        QApplication::processEvents();
    }
}

// The list editor commits every pick at once; a command ends it as leaving
// it would, storing its value again, which counts as a change.
TEST_F(TypedValueTest, AnOpenListEditorIsCommittedAsLeavingItWould)
{
    const struct {
        TypedCommand command;
        std::vector<std::string> shown;
        bool modified;
    } kCases[] = {
        {{"Ctrl+S",
          [this] { QTest::keyClick(&window->attributeEditor().cmbAttr(), Qt::Key_S, Qt::ControlModifier); }},
         {},
         false},
        {{"Ctrl+N",
          [this] { QTest::keyClick(&window->attributeEditor().cmbAttr(), Qt::Key_N, Qt::ControlModifier); }},
         {savePrompt()},
         true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.command.name);
        openSavedProject();
        userClickOnTree(componentKey(variable), Qt::LeftButton);
        platform::GridView& view = window->attributeGrid();
        // Row 2 is VAR Value Type, whose editor is a list.
        ASSERT_EQ(window->tables().attributeGrid.text(2, 0), "VAR Value Type");
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect(2, 1).center());
        platform::ComboBox& list = window->attributeEditor().cmbAttr();
        ASSERT_TRUE(list.isVisible());
        ASSERT_TRUE(list.hasFocus());
        ASSERT_FALSE(window->state().isModified);
        fake.clearMessageBoxes();

        c.command.run();
        QApplication::processEvents();
        EXPECT_EQ(shownTexts(), c.shown);
        EXPECT_FALSE(list.isVisible());
        EXPECT_EQ(window->attributeRules().attrEditRow(), -1);
        // Committing the list stores CONSTANT again, the value it already had.
        EXPECT_EQ(window->model().getAttrValue(qint16(variable), "VAR Value Type"), "CONSTANT");
        EXPECT_EQ(stored(), "5");
        EXPECT_EQ(window->state().isModified, c.modified);
    }
}

// 300 does not fit CHAR1: the commit shows its message once and empties the
// value, and the command goes on as after leaving the editor.
TEST_F(TypedValueTest, ARefusedValueIsReportedOnceAndTheCommandGoesOn)
{
    const std::string refusal = "Please Enter Valid Output Value(0-255)";
    const struct {
        TypedCommand command;
        std::vector<std::string> shown;
        bool saved;
    } kCases[] = {
        {{"Ctrl+S", [this] { pressKeys(Qt::Key_S, Qt::ControlModifier); }}, {refusal}, true},
        {{"toolbar Save", [this] { clickToolbar(1); }}, {refusal}, true},
        {{"Ctrl+N", [this] { pressKeys(Qt::Key_N, Qt::ControlModifier); }}, {refusal, savePrompt()}, false},
        {{"close", [this] { window->close(); }}, {refusal, savePrompt()}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.command.name);
        typeConstant("300");

        c.command.run();
        QApplication::processEvents();
        // The refusal once, then the save prompt for the commands that replace or end the project.
        EXPECT_EQ(shownTexts(), c.shown);
        EXPECT_FALSE(box().isVisible());
        // 300 is emptied in the store and in the view.
        EXPECT_EQ(stored(), "");
        EXPECT_EQ(shown(), "");
        if (c.saved) {
            EXPECT_EQ(window->statusText().toStdString(), "File Saved Successfully");
            EXPECT_FALSE(window->state().isModified);
            // The empty value reached the file.
            EXPECT_EQ(savedConstant(path), "");
        } else {
            EXPECT_TRUE(window->isVisible()) << "Cancel at the prompt";
            EXPECT_TRUE(window->state().isModified);
            // Cancel left the file as it was.
            EXPECT_EQ(savedConstant(path), "5");
        }
    }
}

TEST(Splash, ClosesOnceOnTheTimerFromItsLoadAClickOrAKey)
{
    enum class Close { Timer, Click, Key };
    for (Close how : {Close::Timer, Close::Click, Close::Key}) {
        SCOPED_TRACE(int(how));
        testsupport::FakeServices fake;
        int shown = 0;
        // The splash's time runs while it loads the main window.
        constexpr quint32 kMainLoadMs = 1200;
        // The load callback advances the clock by 1200 ticks for the main window's load; the
        // second callback counts into shown.
        auto splash = std::make_unique<frmSplash>([&] { fake.advance(kMainLoadMs); }, [&] { ++shown; });
        splash->show();
        // 1799 more ticks bring the total to 2999 since the splash started, one tick short of its
        // close.
        fake.advance(2999 - kMainLoadMs);
        EXPECT_EQ(shown, 0);
        if (how == Close::Click)
            testsupport::MouseDriver::click(splash.get(), QPoint(20, 20));
        else if (how == Close::Key)
            QTest::keyClick(splash.get(), Qt::Key_Space);
        // The timer needs one more tick; a click or key has already closed it, so no tick is
        // added.
        fake.advance(how == Close::Timer ? 1 : 0);
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(splash->isVisible());
        // Another 10,000 ticks bring no second call.
        fake.advance(10'000);
        EXPECT_EQ(shown, 1);
    }
}

TEST(Splash, HoldsTheKeyboardOnceShownSoThatAKeyPressClosesIt)
{
    testsupport::FakeServices fake;
    int shown = 0;
    frmSplash splash([] {}, [&] { ++shown; });
    // A key goes where the keyboard is, not to the splash by name.
    EXPECT_EQ(QApplication::activeWindow(), &splash);
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->window(), &splash);
    // Any key closes it, here A.
    QTest::keyClick(keyboard, Qt::Key_A);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(splash.isVisible());
}

TEST(Splash, IsOnScreenBeforeItLoadsTheMainWindow)
{
    testsupport::FakeServices fake;
    bool splashShownAtLoad = false;
    frmSplash splash(
        [&] {
            // Runs during the load callback: a visible frmSplash among the top-level widgets shows
            // that the splash is on screen before the main window loads.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<frmSplash*>(window) && window->isVisible())
                    splashShownAtLoad = true;
        },
        [] {});
    EXPECT_TRUE(splashShownAtLoad);
}

} // namespace

} // namespace ostrel::testing
