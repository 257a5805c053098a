#pragma once

#include "app/data/FirmwareImage.h"
#include "app/data/KeyTable.h"
#include "app/editor/BlockDrop.h"
#include "app/editor/CodeFlowTree.h"
#include "app/editor/EndOfRunTimer.h"
#include "app/loader/MainSurface.h"
#include "app/editor/NodeSelection.h"
#include "app/editor/ProjectFiles.h"
#include "app/editor/ProjectReset.h"
#include "app/editor/Settings.h"
#include "app/editor/TreeDrag.h"
#include "app/editor/UpdateCheck.h"
#include "app/editor/clsCRC.h"
#include "app/loader/CompiledProgram.h"
#include "app/loader/RobotLink.h"
#include "app/model/AttributeRules.h"
#include "app/model/BlockModel.h"
#include "app/model/ModelTables.h"
#include "app/model/NodeCaptions.h"
#include "platform/controls/DragController.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/TreeModel.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;

namespace platform {
class GridView;
class PropertyBag;
class TreeView;
namespace com {
class RegistrationStore;
}
namespace forms {
class Extender;
class Form;
class HelpKey;
} // namespace forms
} // namespace platform

namespace ostrel {

class AttributeEditor;
class PalettePicture;
class frmAbout;

// The main window: the menu bar over the form `frmMain` that sites the
// library's chrome controls, the palette, the attribute area, the
// code-flow tree, the status line, the progress bar and the connection
// icon. It owns the model, the tree, the key table, the firmware and
// program images and the robot link for the life of the process.
class frmMain : public QWidget, public MainSurface {
    Q_OBJECT
public:
    // Sites the library controls registered in `store` and runs the load
    // sequence; the window stays hidden until shown. A control library that
    // cannot be created raises its RuntimeError.
    frmMain(const platform::com::RegistrationStore& store, const Settings& settings);
    ~frmMain() override;

    // MainSurface
    QString caption() const override;
    void setCaption(const QString& caption) override;
    QString statusText() const override;
    void setStatusText(const QString& text) override;
    float progressMin() const override;
    float progressMax() const override;
    float progressValue() const override;
    void setProgressMin(float value) override;
    void setProgressMax(float value) override;
    void setProgressValue(float value) override;
    bool programButtonEnabled() const override;
    void setProgramButtonEnabled(bool enabled) override;
    bool connectionIconVisible() const override;
    void setConnectionIconVisible(bool visible) override;
    void showRefusal(const QString& message, qint16 block) override;
    bool refusalWaiting() const override;

    // The toolbar's shared Click handler: 0 New, 1 Save, 2 Program, 3 Open.
    void kpRecOpt_Click(int index);
    void zoomIn();
    void zoomOut();
    int zoomState() const { return m_zoomState; }

    // The palette: a press (any button) on the picture of `kind`, the
    // release that ends its drag, and its click.
    void palette_MouseDown(const QString& kind);
    void palette_MouseUp(const QString& kind);
    void palette_Click(const QString& kind);

    // The code-flow tree's handlers; `button` 1 left, 2 right.
    void oTree_MouseDown(int button, QPoint clientPos);
    void oTree_NodeClick(platform::TreeNode* node);
    void mnuDelete_Click();

    // Dragging on the code-flow tree: the tree's moves and releases, and
    // the drags over and drops on it (positions in its client pixels).
    void oTree_MouseMove(Qt::MouseButtons buttons, QPoint clientPos);
    void oTree_MouseUp();
    void oTree_DragOver(QPoint clientPos);
    void oTree_DragDrop(QWidget* source, QPoint clientPos);
    platform::DragController& dragControl() { return m_dragControl; }
    TreeDrag& treeDrag() { return *m_treeDrag; }

    // Tools > Serial Terminal. The terminal window is handed the main window
    // here; until one is installed the item stays disabled.
    void mnuSerial_Click();
    void setSerialTerminalOpener(std::function<void()> open);

    // File > Save As.
    void mnuSaveAs_Click();
    // File > Exit: the same save prompt as closing the window.
    void mnuExit_Click();

    // The Help menu and the left panel's picture. F1 in any window opens the
    // help document as Contents does.
    void mnuContent_Click();
    void mnuChkUpdate_Click();
    void mnuAbout_Click();
    void Image1_Click();
    // The about box last opened, unloaded or not; null before the first.
    frmAbout* aboutBox() const { return m_about.get(); }
    UpdateCheck& updateCheck() { return *m_updateCheck; }

    // The condition builder, shown modally over the open text editor with
    // the clicked cell's condition; it commits through the text editor.
    void showConditionDialog(const QString& condition);

    // What the window holds, for the program's other parts and for tests.
    platform::forms::Form& form() { return *m_form; }
    ModelTables& tables() { return m_tables; }
    EditorState& state() { return m_state; }
    BlockModel& model() { return m_model; }
    platform::TreeModel& treeModel() { return m_treeModel; }
    platform::TreeView& oTree() { return *m_oTree; }
    platform::GridView& attributeGrid() { return *m_attributeGrid; }
    AttributeEditor& attributeEditor() { return *m_attributeEditor; }
    AttributeRules& attributeRules() { return m_attributeRules; }
    CodeFlowTree& codeFlow() { return m_codeFlow; }
    NodeCaptions& captions() { return m_captions; }
    ProjectFiles& projectFiles() { return m_projectFiles; }
    RobotLink& link() { return *m_link; }
    CompiledProgram& program() { return m_program; }
    TreeMouseState& mouseState() { return m_mouse; }
    const KeyParts& keyParts() const { return m_keyParts; }
    const KeyTable& keyTable() const { return m_keyTable; }
    const FirmwareParts& firmwareParts() const { return m_firmwareParts; }
    const FirmwareImage& firmwareImage() const { return m_firmwareImage; }
    EndOfRunTimer& TMPrg() { return m_endOfRun; }
    DragTimers& dragTimers() { return m_dragTimers; }
    QString codeFlowCaption() const;
    QMenuBar* menuBar() const { return m_menuBar; }
    QMenu* popupMenu() const { return m_mnuDelete1; }
    QAction* action(const QString& name) const;
    PalettePicture* palettePicture(const QString& kind) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Before the window goes: a firmware update that the close cuts off and
    // that no record will remember.
    void tellOfAnUpdateCutOffByTheClose();
    void siteControls(const platform::com::RegistrationStore& store);
    void buildMenus();
    void Form_Load();
    // Places a host widget, inside `container` when it is given.
    platform::forms::Extender* placeWidget(QWidget* widget, const QString& name, int index,
                                           platform::forms::Extender* container, double left, double top,
                                           double width, double height);
    void wireDragAndDrop();
    void stopDragTimers();
    // Sites a control of the library with the settings the form stores for
    // it, placed in twips.
    platform::forms::Extender* siteLibraryControl(const platform::com::RegistrationStore& store,
                                                  const QString& progId, const QString& name, int index,
                                                  platform::forms::Extender* container,
                                                  const platform::PropertyBag& settings, double left,
                                                  double top, double width, double height);
    void kpSBC_Resize();
    void setStripCaption(const QString& caption);
    void setTreeLevel(int zoomState);
    void updateRunCommands(bool enabled);
    bool runActive() const;
    void setWaitingForUpdate(bool waiting);
    // Collapse All, from the View menu and the picture over the tree.
    void collapseAll();
    // After a collapse: a highlighted node that went out of sight hands the
    // highlight to the collapsed node shown in its place, as a click on that
    // node would, once a value still being typed is stored in its block.
    void keepTheHighlightInSight();
    // The user is editing a value of the view's block: an editor is open
    // over the view, or the condition dialog is up.
    bool editing() const;
    // Shows the refusal that arrived while the user was editing, its message
    // and then its block, once no edit is open any longer.
    void showWaitingRefusal();
    void showWaitingRefusalLater();
    // The code-flow tree's node of block `block` becomes the highlighted
    // node, in sight, its attributes in the view, as a click on it shows it;
    // while the user edits a value, once the edit has ended.
    void showBlock(qint16 block);
    // Commands that read, write, replace or leave the project act on the
    // value being typed, and after the refusal that waited for it.
    void endOpenEdit();

    ModelTables m_tables;
    EditorState m_state;
    BlockModel m_model;
    platform::TreeModel m_treeModel;
    NodeCaptions m_captions;
    CodeFlowTree m_codeFlow;
    AttributeRules m_attributeRules;
    DragTimers m_dragTimers;
    ProjectReset m_reset;
    EndOfRunTimer m_endOfRun;
    clsCRC m_projectCrc;
    Settings m_settings;
    ProjectFiles m_projectFiles;
    CompiledProgram m_program;
    KeyParts m_keyParts;
    KeyTable m_keyTable;
    FirmwareParts m_firmwareParts;
    FirmwareImage m_firmwareImage{};
    std::unique_ptr<RobotLink> m_link;
    TreeMouseState m_mouse;
    NodeSelection m_selection;
    platform::DragController m_dragControl;
    std::unique_ptr<TreeDrag> m_treeDrag;
    std::unique_ptr<BlockDrop> m_blockDrop;
    int m_zoomState = 100;
    platform::ImageList m_ilDialog50;
    platform::ImageList m_ilDialog75;
    platform::ImageList m_ilDialog;
    std::function<void()> m_openSerialTerminal;
    // The library's classes, for the dialogs the window opens later.
    const platform::com::RegistrationStore& m_store;
    std::unique_ptr<platform::forms::HelpKey> m_helpKey;
    std::unique_ptr<UpdateCheck> m_updateCheck;
    std::unique_ptr<frmAbout> m_about;
    int m_pointerBeforeWait = 0;

    QMenuBar* m_menuBar = nullptr;
    platform::forms::Form* m_form = nullptr;
    platform::forms::Extender* m_kpSBC = nullptr;
    platform::forms::Extender* m_processDiaBG = nullptr;
    platform::forms::Extender* m_codeFlowStrip = nullptr;
    platform::forms::Extender* m_rightAccor = nullptr;
    std::vector<platform::forms::Extender*> m_kpRecOpt;
    platform::forms::Extender* m_cmdZoomIn = nullptr;
    platform::forms::Extender* m_cmdZoomOut = nullptr;
    platform::forms::Extender* m_oTreeExt = nullptr;
    platform::TreeView* m_oTree = nullptr;
    platform::GridView* m_attributeGrid = nullptr;
    AttributeEditor* m_attributeEditor = nullptr;
    QLineEdit* m_txtMsg = nullptr;
    QProgressBar* m_PRg1 = nullptr;
    QLabel* m_imgUSBDis = nullptr;
    QLabel* m_imgUSBCon = nullptr;
    QMenu* m_mnuDelete1 = nullptr;
    std::vector<PalettePicture*> m_palette;
    bool m_programEnabled = true;
    bool m_closing = false;
    bool m_conditionDialogShown = false;
    // The message and the block of a refusal that arrived while an edit was
    // open; the latest refusal counts.
    std::optional<QString> m_pendingMessage;
    std::optional<qint16> m_pendingBlock;
    // That message is up, read after the edit.
    bool m_refusalShowing = false;
};

} // namespace ostrel
