#include "app/editor/frmMain.h"

#include "app/editor/ApplicationTitle.h"
#include "app/editor/AttributeEditor.h"
#include "app/editor/BlockPictures.h"
#include "app/data/FormPictures.h"
#include "app/editor/HelpContents.h"
#include "app/editor/MainFormSettings.h"
#include "app/editor/PalettePicture.h"
#include "app/editor/WebSite.h"
#include "app/editor/XTimer.h"
#include "app/editor/frmAbout.h"
#include "app/editor/frmCondition.h"
#include "app/loader/Compiler.h"
#include "app/model/BlockKey.h"
#include "app/model/ComponentType.h"
#include "platform/com/RegistrationStore.h"
#include "platform/controls/GridView.h"
#include "platform/controls/TreeView.h"
#include "platform/core/OleColor.h"
#include "platform/core/Units.h"
#include "platform/forms/Form.h"
#include "platform/forms/HelpKey.h"
#include "platform/forms/ModalShow.h"
#include "platform/services/Services.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace com = platform::com;
using platform::forms::Extender;

namespace ostrel {

namespace {

// What the window records of the library's classes it sites.
const QString kToolButton = QStringLiteral("kpControls4.kpToolButton");
const QString kGradLine = QStringLiteral("kpControls4.kpGradLine");
const QString kSBCenter = QStringLiteral("kpControls4.kpSBCenter");
const QString kSideTab = QStringLiteral("kpControls4.kpSideTab");
constexpr com::Guid kToolButtonEvents = com::Guid::literal("{A7A20567-06F6-4891-B4B2-2146B3D7FCCC}");
constexpr com::MemberId kToolButtonEnabled = 0x68030008;
constexpr com::MemberId kToolButtonClick = 1;
constexpr com::Guid kSBCenterEvents = com::Guid::literal("{B3152092-60EF-4932-AC32-A6A87C3364A2}");
constexpr com::MemberId kSBCenterResize = 1;
constexpr com::MemberId kGradLineCaption = 0x68030002;

constexpr double kLeftPanelWidth = 4755;
// The window's client area in twips: wide enough for the code-flow panel,
// deep enough for the status line.
constexpr double kClientWidth = 15240;
constexpr double kClientHeight = 10290;

// A picture that reports its clicks.
class ClickPicture : public QLabel {
public:
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }
};

struct PaletteEntry {
    const QString& kind;
    double left;
    double top;
};

} // namespace

frmMain::frmMain(const com::RegistrationStore& store, const Settings& settings)
    : m_model(m_tables, m_state), m_captions(m_model, m_treeModel),
      m_codeFlow(m_treeModel, m_tables, m_state, m_captions),
      m_attributeRules(m_model, m_captions, [this] { m_codeFlow.flattenTree(); }),
      m_reset(m_model, m_codeFlow, *this, m_dragTimers), m_endOfRun(*this), m_settings(settings),
      m_projectFiles(m_model, m_codeFlow, m_reset, *this, m_endOfRun, m_projectCrc, m_settings),
      m_program(m_model, m_codeFlow), m_selection(m_model, m_treeModel, m_mouse),
      m_ilDialog50(BlockPictures::treeImageList(50)), m_ilDialog75(BlockPictures::treeImageList(75)),
      m_ilDialog(BlockPictures::treeImageList(100)), m_store(store)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    m_link = std::make_unique<RobotLink>(*this, m_endOfRun, m_program, m_keyTable, m_firmwareImage,
                                         FirmwareUpdateRecord(FirmwareUpdateRecord::defaultPath()));
    m_projectFiles.setRobotPortCloser([this] { m_link->cmdDisconnect_Click(); });
    m_updateCheck = std::make_unique<UpdateCheck>(m_settings, [this](bool waiting) { setWaitingForUpdate(waiting); });
    // The window lives as long as the program, and so does its help key.
    m_helpKey = std::make_unique<platform::forms::HelpKey>([] { HelpContents::open(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    m_form = new platform::forms::Form(this);
    m_form->setObjectName(QStringLiteral("frmMain"));
    m_form->setBackColor(platform::OleColor(0xEDEBE9));
    m_form->setFixedSize(platform::twipsToPixelsX(kClientWidth), platform::twipsToPixelsY(kClientHeight));
    layout->addWidget(m_form);

    siteControls(store);
    wireDragAndDrop();
    buildMenus();
    layout->activate();
    setFixedSize(sizeHint());
    Form_Load();
}

frmMain::~frmMain()
{
    // Neither a check nor the about box hands anything back to a window
    // that is going.
    m_updateCheck.reset();
    if (m_about)
        m_about->enableOwner = nullptr;
    m_about.reset();
    // The port belongs to the link; a failure to close it at the end changes
    // nothing for the user.
    if (m_link)
        m_link->cmdDisconnect_Click();
    stopDragTimers();
}

Extender* frmMain::placeWidget(QWidget* widget, const QString& name, int index, Extender* container,
                               double left, double top, double width, double height)
{
    Extender* ext = m_form->siteWidget(widget, name, index, container);
    ext->move(left, top, width, height);
    return ext;
}

Extender* frmMain::siteLibraryControl(const com::RegistrationStore& store, const QString& progId,
                                      const QString& name, int index, Extender* container,
                                      const platform::PropertyBag& settings, double left, double top,
                                      double width, double height)
{
    m_form->setStoredSettings(name, index, settings);
    Extender* ext = m_form->createControl(store, progId, name, index, container);
    ext->move(left, top, width, height);
    return ext;
}

void frmMain::siteControls(const com::RegistrationStore& store)
{
    using FormPictures::ToolIcon;
    namespace Stored = MainFormSettings;
    QFont ambient(QStringLiteral("MS Sans Serif"));
    ambient.setPointSizeF(8.25);
    m_form->setAmbientFont(ambient);

    // The left panel, docked to the form's left edge.
    m_kpSBC = siteLibraryControl(store, kSBCenter, QStringLiteral("kpSBC"), -1, nullptr,
                                 Stored::sidePanel(kLeftPanelWidth, kClientHeight), 0, 0, kLeftPanelWidth,
                                 kClientHeight);
    m_kpSBC->setAlign(Extender::AlignLeft);
    m_kpSBC->onEvent(kSBCenterEvents, [this](com::MemberId number, com::Arguments&) {
        if (number == kSBCenterResize)
            kpSBC_Resize();
    });

    // The toolbar: New, Save, Program, Open by index, placed New, Open,
    // Save, Program from the left.
    const struct {
        const char* caption;
        ToolIcon icon;
        double left;
        double width;
    } kButtons[] = {
        {"New", ToolIcon::New, 0, 1005},
        {"Save", ToolIcon::Save, 1920, 1455},
        {"Program", ToolIcon::Program, 3360, 1335},
        {"Open", ToolIcon::Open, 960, 975},
    };
    for (int i = 0; i < 4; ++i) {
        const auto& b = kButtons[i];
        const platform::PropertyBag settings =
            Stored::toolButton(QString::fromLatin1(b.caption), FormPictures::toolIcon(b.icon, 24),
                               FormPictures::toolIcon(b.icon, 24, true), b.width, 615);
        Extender* button = siteLibraryControl(store, kToolButton, QStringLiteral("kpRecOpt"), i, m_kpSBC,
                                              settings, b.left, 0, b.width, 615);
        button->onEvent(kToolButtonEvents, [this, i](com::MemberId number, com::Arguments&) {
            if (number == kToolButtonClick)
                kpRecOpt_Click(i);
        });
        m_kpRecOpt.push_back(button);
    }

    // The palette on its side tab; the pictures stay the window's own
    // controls, placed inside the tab.
    m_rightAccor = siteLibraryControl(store, kSideTab, QStringLiteral("rightAccor"), 0, m_kpSBC,
                                      Stored::paletteTab(4605, 4560), 120, 645, 4605, 4560);
    namespace K = ComponentType;
    const PaletteEntry kPalette[] = {
        {K::VARIABLE, 0, 360},   {K::TIMER, 1160, 360},     {K::VAROPERATOR, 2310, 360},
        {K::COUNTER, 3470, 360}, {K::BUZZER, 0, 960},       {K::LED, 1160, 960},
        {K::LCD, 2310, 960},     {K::MOTOR, 3470, 960},     {K::UART, 0, 1560},
        {K::IFCNT, 0, 2160},     {K::ELSIF, 1160, 2160},    {K::IFSENSOR, 2310, 2160},
        {K::IFVAR, 3470, 2160},  {K::IFLDR, 0, 2760},       {K::IFUART, 1160, 2760},
        {K::IFIR, 2310, 2760},   {K::IFSWITCH, 3470, 2760}, {K::IFMOTORCNT, 0, 3360},
        {K::WHILECNT, 0, 3960},  {K::WHILE1, 1160, 3960},
    };
    for (const PaletteEntry& entry : kPalette) {
        auto* picture = new PalettePicture(entry.kind);
        const QString kind = entry.kind;
        picture->onMouseDown = [this, kind] { palette_MouseDown(kind); };
        picture->onMouseUp = [this, kind] { palette_MouseUp(kind); };
        picture->onClick = [this, kind] { palette_Click(kind); };
        placeWidget(picture, kind, -1, m_rightAccor, entry.left, entry.top, 1125, 570);
        m_palette.push_back(picture);
    }

    // The attribute area.
    const double stripWidth = 4605;
    siteLibraryControl(store, kGradLine, QStringLiteral("kpGradLine1"), -1, m_kpSBC,
                       Stored::captionStrip(QStringLiteral("Attributes Explorer"), stripWidth), 120, 5205,
                       stripWidth, Stored::kCaptionStripHeight);
    m_attributeGrid = new platform::GridView;
    m_attributeGrid->setTable(&m_tables.attributeGrid);
    // In sight from the start: every reset highlights START, and the view
    // shows the highlighted block.
    placeWidget(m_attributeGrid, QStringLiteral("attributeGrid"), -1, m_kpSBC, 120, 5565, 4605, 2400);
    m_attributeEditor = new AttributeEditor(m_attributeRules, *m_attributeGrid);
    m_attributeEditor->showConditionDialog = [this](const QString& condition) { showConditionDialog(condition); };
    m_attributeEditor->editEnded = [this] { showWaitingRefusalLater(); };

    // The selection record's strip lies under the picture, which covers it.
    siteLibraryControl(store, kGradLine, QStringLiteral("kpGradLine2"), -1, m_kpSBC,
                       Stored::captionStrip(QStringLiteral("Property Explorer"), 4590), 120, 8000, 4590,
                       Stored::kCaptionStripHeight);
    auto* image1 = new ClickPicture;
    image1->onClick = [this] { Image1_Click(); };
    image1->setPixmap(QPixmap::fromImage(FormPictures::image1()));
    image1->setAlignment(Qt::AlignCenter);
    // Opaque, so that the strip beneath does not show at the rounded corners.
    image1->setAutoFillBackground(true);
    QPalette white = image1->palette();
    white.setColor(QPalette::Window, Qt::white);
    image1->setPalette(white);
    placeWidget(image1, QStringLiteral("Image1"), -1, m_kpSBC, 120, 8000, 4590, 2160);

    // The code-flow side.
    m_codeFlowStrip = siteLibraryControl(store, kGradLine, QStringLiteral("codeFlow"), -1, nullptr,
                                         Stored::captionStrip(QStringLiteral("Code Flow"), 9735), 4800, 0,
                                         9735, Stored::kCaptionStripHeight);

    const struct {
        Extender** ext;
        const char* name;
        ToolIcon icon;
        double left;
        const char* tip;
    } kZoom[] = {
        {&m_cmdZoomIn, "cmdZoomIn", ToolIcon::ZoomIn, 13750, "Zoom In"},
        {&m_cmdZoomOut, "cmdZoomOut", ToolIcon::ZoomOut, 14140, "Zoom Out"},
    };
    for (const auto& z : kZoom) {
        const platform::PropertyBag settings =
            Stored::toolButton(QString(), FormPictures::toolIcon(z.icon, 18),
                               FormPictures::toolIcon(z.icon, 18, true), 375, 375);
        Extender* button = siteLibraryControl(store, kToolButton, QString::fromLatin1(z.name), -1, nullptr,
                                              settings, z.left, 0, 375, 375);
        button->setToolTipText(QString::fromLatin1(z.tip));
        *z.ext = button;
        const bool in = z.icon == ToolIcon::ZoomIn;
        button->onEvent(kToolButtonEvents, [this, in](com::MemberId number, com::Arguments&) {
            if (number != kToolButtonClick)
                return;
            if (in)
                zoomIn();
            else
                zoomOut();
        });
    }
    const struct {
        const char* name;
        ToolIcon icon;
        double left;
        const char* tip;
        bool expand;
    } kFold[] = {
        {"cmdCollapse", ToolIcon::Collapse, 14520, "Collapse All", false},
        {"cmdExpand", ToolIcon::Expand, 14880, "Expand All", true},
    };
    for (const auto& f : kFold) {
        auto* picture = new ClickPicture;
        picture->setPixmap(QPixmap::fromImage(FormPictures::toolIcon(f.icon, 22)));
        picture->setAlignment(Qt::AlignCenter);
        picture->setCursor(Qt::PointingHandCursor);
        const bool expand = f.expand;
        picture->onClick = [this, expand] {
            if (expand)
                m_codeFlow.expandAll();
            else
                collapseAll();
        };
        Extender* ext = placeWidget(picture, QString::fromLatin1(f.name), -1, nullptr, f.left, 0, 360, 360);
        ext->setToolTipText(QString::fromLatin1(f.tip));
    }

    m_processDiaBG = siteLibraryControl(store, kSBCenter, QStringLiteral("processDiaBG"), -1, nullptr,
                                        Stored::sidePanel(10450, 9410), 4800, 360, 10450, 9410);
    m_oTree = new platform::TreeView;
    m_oTree->setModel(&m_treeModel);
    m_oTreeExt = placeWidget(m_oTree, QStringLiteral("oTree"), -1, m_processDiaBG, -300, 0, 10740, 9400);
    connect(m_oTree, &platform::TreeView::mouseDown, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, QPoint pos) {
                oTree_MouseDown(button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : 4, pos);
            });
    connect(m_oTree, &platform::TreeView::nodeClicked, this,
            [this](platform::TreeNode* node) { oTree_NodeClick(node); });
    connect(m_oTree, &platform::TreeView::nodeCollapsed, this, [this] { keepTheHighlightInSight(); });

    // The hidden panel of working controls, with the strip that titled them.
    Extender* processExpo = siteLibraryControl(store, kSBCenter, QStringLiteral("processExpo"), -1, nullptr,
                                               Stored::sidePanel(4800, 3060), 4800, 360, 4800, 3060);
    processExpo->setVisible(false);
    siteLibraryControl(store, kGradLine, QStringLiteral("kpGradLine3"), -1, processExpo,
                       Stored::captionStrip(QStringLiteral("Component Attribute - Temporary Visible"), 4605),
                       120, 0, 4605, Stored::kCaptionStripHeight)
        ->setVisible(false);

    // The status line, the progress bar and the connection indicator.
    m_txtMsg = new QLineEdit;
    m_txtMsg->setReadOnly(true);
    m_txtMsg->setFocusPolicy(Qt::NoFocus);
    m_txtMsg->setAlignment(Qt::AlignCenter);
    QFont msgFont(QStringLiteral("Tahoma"));
    msgFont.setPointSizeF(11.25);
    msgFont.setBold(true);
    m_txtMsg->setFont(msgFont);
    m_txtMsg->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: #00FF00; border: none; }"));
    placeWidget(m_txtMsg, QStringLiteral("txtMsg"), -1, nullptr, 4800, 9885, 5175, 390);

    m_PRg1 = new QProgressBar;
    m_PRg1->setTextVisible(false);
    m_PRg1->setRange(0, 100);
    m_PRg1->setValue(0);
    placeWidget(m_PRg1, QStringLiteral("PRg1"), -1, nullptr, 9960, 9885, 4335, 375);

    m_imgUSBDis = new QLabel;
    m_imgUSBDis->setPixmap(QPixmap::fromImage(FormPictures::usbDisconnected()));
    m_imgUSBDis->setAlignment(Qt::AlignCenter);
    placeWidget(m_imgUSBDis, QStringLiteral("imgUSBDis"), -1, nullptr, 14320, 9800, 900, 450)
        ->setToolTipText(QStringLiteral("Marlo Not Connected"));
    m_imgUSBCon = new QLabel;
    m_imgUSBCon->setPixmap(QPixmap::fromImage(FormPictures::usbConnected()));
    m_imgUSBCon->setAlignment(Qt::AlignCenter);
    m_imgUSBCon->setAutoFillBackground(true);
    placeWidget(m_imgUSBCon, QStringLiteral("imgUSBCon"), -1, nullptr, 14320, 9800, 900, 450)
        ->setToolTipText(QStringLiteral("Marlo Connected"));
    m_imgUSBCon->hide();
}

// The left panel keeps its width whoever changes it, the user dragging its
// edge included.
void frmMain::kpSBC_Resize()
{
    m_kpSBC->setWidth(kLeftPanelWidth);
}

void frmMain::buildMenus()
{
    auto add = [this](QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut,
                      std::function<void()> handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [handler] { handler(); });
        return action;
    };
    QMenu* file = m_menuBar->addMenu(QStringLiteral("&File"));
    add(file, QStringLiteral("mnuNew"), QStringLiteral("&New Code"), QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { kpRecOpt_Click(0); });
    add(file, QStringLiteral("mnuOpen"), QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
        [this] { kpRecOpt_Click(3); });
    file->addSeparator();
    add(file, QStringLiteral("mnuSave"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { kpRecOpt_Click(1); });
    add(file, QStringLiteral("mnuSaveAs"), QStringLiteral("Save &As"), QKeySequence(Qt::SHIFT | Qt::Key_F2),
        [this] { mnuSaveAs_Click(); });
    file->addSeparator();
    add(file, QStringLiteral("mnuExit"), QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X),
        [this] { mnuExit_Click(); });

    QMenu* tools = m_menuBar->addMenu(QStringLiteral("&Tools"));
    add(tools, QStringLiteral("mnuLoadPrg"), QStringLiteral("&Load Program"),
        QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
            if (m_programEnabled)
                kpRecOpt_Click(2);
        });
    add(tools, QStringLiteral("mnuSerial"), QStringLiteral("&Serial Terminal"),
        QKeySequence(Qt::CTRL | Qt::Key_T), [this] { mnuSerial_Click(); })
        ->setEnabled(false);

    QMenu* view = m_menuBar->addMenu(QStringLiteral("&View"));
    add(view, QStringLiteral("zoomin1"), QStringLiteral("Zoom In"), QKeySequence(Qt::Key_F7),
        [this] { zoomIn(); });
    add(view, QStringLiteral("zoomout1"), QStringLiteral("Zoom Out"), QKeySequence(Qt::Key_F8),
        [this] { zoomOut(); });
    add(view, QStringLiteral("exp"), QStringLiteral("Expand All"), QKeySequence(Qt::Key_F11),
        [this] { m_codeFlow.expandAll(); });
    add(view, QStringLiteral("collapse"), QStringLiteral("Collapse All"), QKeySequence(Qt::Key_F12),
        [this] { collapseAll(); });

    QMenu* help = m_menuBar->addMenu(QStringLiteral("&Help"));
    add(help, QStringLiteral("mnuContent"), QStringLiteral("&Contents"), {}, [this] { mnuContent_Click(); });
    add(help, QStringLiteral("mnuUpdate"), QStringLiteral("Get Update Notification"), {},
        [this] { WebSite::open(m_settings, WebSite::kUpdateNotification); });
    add(help, QStringLiteral("mnuChkUpdate"), QStringLiteral("Check for Updates"), {},
        [this] { mnuChkUpdate_Click(); });
    add(help, QStringLiteral("mnuForum"), QStringLiteral("Marlo Forum"), {},
        [this] { WebSite::open(m_settings, WebSite::kForum); });
    // The address as it stands: an "&" in it is no access key.
    QString siteCaption = m_settings.webSiteAddress();
    add(help, QStringLiteral("mnuWebSite"), siteCaption.replace(u'&', QStringLiteral("&&")), {},
        [this] { WebSite::open(m_settings, WebSite::kHome); });
    help->addSeparator();
    add(help, QStringLiteral("mnuAbout"), QStringLiteral("&About Ostrel"), {}, [this] { mnuAbout_Click(); });

    // The tree's pop-up menu; never part of the menu bar.
    m_mnuDelete1 = new QMenu(QStringLiteral("&nuDelete"), this);
    m_mnuDelete1->setObjectName(QStringLiteral("mnuDelete1"));
    QAction* del = m_mnuDelete1->addAction(QStringLiteral("&Delete"));
    del->setObjectName(QStringLiteral("mnuDelete"));
    connect(del, &QAction::triggered, this, [this] { mnuDelete_Click(); });
}

QAction* frmMain::action(const QString& name) const
{
    if (name == QLatin1String("mnuDelete"))
        return m_mnuDelete1->actions().value(0);
    return m_menuBar->findChild<QAction*>(name);
}

PalettePicture* frmMain::palettePicture(const QString& kind) const
{
    for (PalettePicture* p : m_palette)
        if (p->kind() == kind)
            return p;
    return nullptr;
}

void frmMain::Form_Load()
{
    m_zoomState = 100;
    setStripCaption(QStringLiteral("Code Flow (100%)"));
    m_oTree->setImageList(&m_ilDialog);
    m_projectCrc.setAlgorithm(0);
    m_reset.refreshAll();
    m_attributeGrid->refresh();
    m_link->state().transferOk = 0;
    Dinit1(m_keyParts);
    Dinit(m_keyParts);
    HInit1(m_firmwareParts);
    HInit2(m_firmwareParts);
    HInit3(m_firmwareParts);
    buildKeyTable(m_keyParts, m_keyTable);
    buildFirmwareImage(m_firmwareImage);
    // The program image's entries 1 to 14,000 read as erased flash from the
    // program buffers' construction on.
    m_link->state().portNumber = 1;
    m_link->state().robotDetected = false;
    zoomOut();
}

// ---- MainSurface --------------------------------------------------------------

QString frmMain::caption() const
{
    return windowTitle();
}

void frmMain::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

QString frmMain::statusText() const
{
    return m_txtMsg->text();
}

void frmMain::setStatusText(const QString& text)
{
    m_txtMsg->setText(text);
}

// The bar keeps whole steps; the loader's fractions of a page are rounded.
float frmMain::progressMin() const
{
    return float(m_PRg1->minimum());
}

float frmMain::progressMax() const
{
    return float(m_PRg1->maximum());
}

float frmMain::progressValue() const
{
    return float(m_PRg1->value());
}

void frmMain::setProgressMin(float value)
{
    m_PRg1->setMinimum(qRound(value));
}

void frmMain::setProgressMax(float value)
{
    m_PRg1->setMaximum(qRound(value));
}

void frmMain::setProgressValue(float value)
{
    m_PRg1->setValue(qRound(value));
}

bool frmMain::programButtonEnabled() const
{
    return m_programEnabled;
}

void frmMain::setProgramButtonEnabled(bool enabled)
{
    m_programEnabled = enabled;
    m_kpRecOpt[2]->put(kToolButtonEnabled, enabled);
    updateRunCommands(enabled);
}

bool frmMain::connectionIconVisible() const
{
    return !m_imgUSBCon->isHidden();
}

void frmMain::setConnectionIconVisible(bool visible)
{
    m_imgUSBCon->setVisible(visible);
}

void frmMain::showRefusal(const QString& message, qint16 block)
{
    // Program compiles only once a robot answers, so the refusal can come
    // while the user types a value: its box would take the keys meant for the
    // editor, and an Enter or a blank would close it unread. The status line
    // says meanwhile that Program failed.
    if (editing()) {
        m_pendingMessage = message;
        m_pendingBlock.reset();
        if (block >= 0)
            m_pendingBlock = block;
        return;
    }
    showCompileRefusal(message);
    if (block >= 0)
        showBlock(block);
}

bool frmMain::refusalWaiting() const
{
    return m_pendingMessage.has_value() || m_refusalShowing;
}

void frmMain::showBlock(qint16 block)
{
    // Program compiles only once a robot answers, so the refusal can come
    // while the user edits another block. Selecting now would commit a value
    // typed half-way, or leave the condition dialog to store into the wrong
    // block; the edit goes on in its own block, and the refused block is
    // shown once it has ended.
    if (editing()) {
        m_pendingBlock = block;
        return;
    }
    m_pendingBlock.reset();
    platform::TreeNode* node = m_treeModel.find(componentKey(block));
    if (!node)
        return;
    for (platform::TreeNode* above = node->parent(); above; above = above->parent())
        above->setExpanded(true);
    m_treeModel.setSelectedItem(node);
    m_oTree->scrollTo(node);
    oTree_NodeClick(node);
}

bool frmMain::editing() const
{
    return m_conditionDialogShown || m_attributeEditor->editing();
}

void frmMain::showWaitingRefusal()
{
    if (editing())
        return;
    // Taken before the box, whose event loop may run a later call of this.
    const std::optional<QString> message = std::exchange(m_pendingMessage, std::nullopt);
    const std::optional<qint16> block = std::exchange(m_pendingBlock, std::nullopt);
    if (message) {
        // The run's end holds "Ready..." back while the message waits and
        // while it is read; it follows the message as it follows a message
        // shown at once.
        m_refusalShowing = true;
        showCompileRefusal(*message);
        m_refusalShowing = false;
        m_endOfRun.restart();
    }
    if (block)
        showBlock(*block);
}

// After the event that ended the edit: a click that ended it (on another
// value of the view, say) acts first on the block the user saw.
void frmMain::showWaitingRefusalLater()
{
    if (m_pendingMessage || m_pendingBlock)
        QMetaObject::invokeMethod(this, [this] { showWaitingRefusal(); }, Qt::QueuedConnection);
}

void frmMain::endOpenEdit()
{
    m_attributeEditor->commitOpenEditor();
    // A block number names another block once New or Open has replaced the
    // project: a refusal waiting for the edit to end is shown now.
    showWaitingRefusal();
}

// ---- Commands -----------------------------------------------------------------

bool frmMain::runActive() const
{
    return m_link->runActive();
}

// A run owns the robot's port and compiles the project as it stands when the
// robot answers: New, Open and the terminal wait until the run is over. They
// come back with the Program button, which the run enables at its end.
void frmMain::updateRunCommands(bool enabled)
{
    m_kpRecOpt[0]->put(kToolButtonEnabled, enabled);
    m_kpRecOpt[3]->put(kToolButtonEnabled, enabled);
    // A result box of the update check would hold the run's waits.
    for (const char* name : {"mnuNew", "mnuOpen", "mnuLoadPrg", "mnuChkUpdate"})
        if (QAction* a = action(QString::fromLatin1(name)))
            a->setEnabled(enabled);
    if (QAction* serial = action(QStringLiteral("mnuSerial")))
        serial->setEnabled(enabled && m_openSerialTerminal != nullptr);
}

void frmMain::kpRecOpt_Click(int index)
{
    // New, Save, Program and Open all act on the value being typed.
    endOpenEdit();
    switch (index) {
    case 0:
        if (!runActive()) {
            m_projectFiles.newCode();
            m_attributeEditor->hideEditors();
        }
        break;
    case 1:
        m_projectFiles.save();
        break;
    case 2:
        if (m_programEnabled)
            m_link->programCommand();
        break;
    case 3:
        if (!runActive()) {
            m_projectFiles.open();
            m_attributeEditor->hideEditors();
        }
        break;
    default:
        break;
    }
    m_attributeGrid->refresh();
}

void frmMain::setSerialTerminalOpener(std::function<void()> open)
{
    m_openSerialTerminal = std::move(open);
    updateRunCommands(m_programEnabled);
}

void frmMain::mnuSerial_Click()
{
    if (!m_openSerialTerminal || runActive())
        return;
    // The window hides with the terminal; a value left in its editor would
    // wait there unsaved.
    endOpenEdit();
    m_link->cmdDisconnect_Click();
    setEnabled(false);
    hide();
    m_openSerialTerminal();
}

// ---- Help ---------------------------------------------------------------------

void frmMain::mnuContent_Click()
{
    HelpContents::open();
}

void frmMain::mnuChkUpdate_Click()
{
    if (!runActive())
        m_updateCheck->start();
}

// While the check waits the window takes no input, but it paints and its
// timers run; the pointer says that it is busy.
void frmMain::setWaitingForUpdate(bool waiting)
{
    setEnabled(!waiting);
    if (waiting) {
        m_pointerBeforeWait = m_form->mousePointer();
        m_form->setMousePointer(platform::forms::Form::Hourglass);
        setCursor(Qt::WaitCursor);
    } else {
        m_form->setMousePointer(m_pointerBeforeWait);
        unsetCursor();
    }
}

void frmMain::mnuAbout_Click()
{
    // The last box has unloaded (the window was enabled again to reach this
    // item); it goes before this window is disabled, as its destruction
    // enables the window.
    m_about.reset();
    setEnabled(false);
    m_about = std::make_unique<frmAbout>(m_store, m_settings);
    m_about->enableOwner = [this] { setEnabled(true); };
    // Owned by this window for the window system (so it stays over it and
    // out of the taskbar), but no child widget, which would be disabled too.
    m_about->winId();
    if (QWindow* owner = windowHandle())
        m_about->windowHandle()->setTransientParent(owner);
    m_about->move(frameGeometry().center() - m_about->rect().center());
    m_about->show();
}

void frmMain::Image1_Click()
{
    WebSite::open(m_settings, WebSite::kHome);
}

void frmMain::mnuSaveAs_Click()
{
    endOpenEdit();
    m_projectFiles.saveAs();
}

void frmMain::mnuExit_Click()
{
    close();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Every way of ending the program passes here: a value still being typed
    // counts as a change, so the save prompt offers to keep it.
    endOpenEdit();
    // A check still waiting ends without a word; the save prompt may follow.
    m_updateCheck->cancel();
    bool cancel = false;
    m_projectFiles.Form_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    tellOfAnUpdateCutOffByTheClose();
    m_link->windowGoing();
    stopDragTimers();
    m_dragTimers.moDragExpand.reset();
    m_dragTimers.moDragScroll.reset();
    event->accept();
}

void frmMain::tellOfAnUpdateCutOffByTheClose()
{
    // The robot's port is closed by now, so a firmware update being written
    // is cut off. Its record has the next start finish it; where the record
    // is gone and cannot be written again, only the user can keep the cut
    // from being forgotten, and once the window has gone nothing can tell them.
    const QString told = m_link->tellOfTheCutByTheClose();
    if (told.isEmpty())
        return;
    platform::messageBox(told, platform::MessageButtons::Ok, platform::MessageIcon::Exclamation, kApplicationTitle);
}

// ---- Zoom ---------------------------------------------------------------------

QString frmMain::codeFlowCaption() const
{
    return m_codeFlowStrip->get(kGradLineCaption).toString();
}

void frmMain::setStripCaption(const QString& caption)
{
    m_codeFlowStrip->put(kGradLineCaption, caption);
}

void frmMain::setTreeLevel(int zoomState)
{
    const struct {
        int zoom;
        const platform::ImageList* images;
        double left;
        double width;
        const char* caption;
        bool zoomIn;
        bool zoomOut;
    } kLevels[] = {
        {50, &m_ilDialog50, -250, 10690, "Code Flow (50%)", true, false},
        {75, &m_ilDialog75, -300, 10740, "Code Flow (100%)", true, true},
        {100, &m_ilDialog, -360, 10800, "Code Flow (200%)", false, true},
    };
    for (const auto& level : kLevels) {
        if (level.zoom != zoomState)
            continue;
        m_cmdZoomIn->setVisible(level.zoomIn);
        m_cmdZoomOut->setVisible(level.zoomOut);
        m_oTree->setImageList(level.images);
        m_oTreeExt->setLeft(level.left);
        m_oTreeExt->setWidth(level.width);
        m_zoomState = level.zoom;
        setStripCaption(QString::fromLatin1(level.caption));
    }
}

void frmMain::zoomIn()
{
    m_codeFlow.flattenTree();
    if (m_zoomState == 100)
        return;
    setTreeLevel(m_zoomState == 50 ? 75 : 100);
    m_codeFlow.rebuildFromGrid();
}

void frmMain::zoomOut()
{
    m_codeFlow.flattenTree();
    if (m_zoomState == 50)
        return;
    setTreeLevel(m_zoomState == 100 ? 75 : 50);
    m_codeFlow.rebuildFromGrid();
}

// ---- Palette ------------------------------------------------------------------

void frmMain::palette_MouseDown(const QString& kind)
{
    if (kind == ComponentType::LCD &&
        m_model.getAttrValue(0, QStringLiteral("LCD INIT")) != QLatin1String("Yes")) {
        platform::messageBox(QStringLiteral("Please Initialize LCD to Yes to use LCD"),
                             platform::MessageButtons::Ok, platform::MessageIcon::Critical);
        return;
    }
    if (kind == ComponentType::UART && m_model.getAttrValue(0, QStringLiteral("UART Baud Rate")).isEmpty()) {
        platform::messageBox(QStringLiteral("Please Initiatilize UART Baud Rate to use UART"),
                             platform::MessageButtons::Ok, platform::MessageIcon::Critical);
        return;
    }
    m_dragControl.beginDrag(palettePicture(kind));
    m_mouse.paletteDrag = true;
}

void frmMain::palette_MouseUp(const QString& kind)
{
    if (m_dragControl.source() == palettePicture(kind))
        m_dragControl.endDrag();
    m_mouse.paletteDrag = false;
}

void frmMain::palette_Click(const QString& kind)
{
    m_tables.propGrid.setText(PropRow::Name, 1, kind);
}

// ---- Tree ---------------------------------------------------------------------

void frmMain::oTree_MouseDown(int button, QPoint clientPos)
{
    platform::TreeNode* hit = m_oTree->hitTest(clientPos);
    if (m_selection.oTree_MouseDown(button, hit))
        m_mnuDelete1->popup(m_oTree->viewport()->mapToGlobal(clientPos));
}

void frmMain::oTree_NodeClick(platform::TreeNode* node)
{
    m_selection.oTree_NodeClick(node);
    m_attributeGrid->refresh();
    m_attributeEditor->hideEditors();
}

void frmMain::collapseAll()
{
    m_codeFlow.collapseAll();
    keepTheHighlightInSight();
}

void frmMain::keepTheHighlightInSight()
{
    platform::TreeNode* shown = m_selection.collapsedOverHighlight();
    if (!shown)
        return;
    // The value being typed belongs to the block that went out of sight.
    m_attributeEditor->commitOpenEditor();
    m_treeModel.setSelectedItem(shown);
    oTree_NodeClick(shown);
}

void frmMain::mnuDelete_Click()
{
    m_selection.mnuDelete_Click();
    m_attributeGrid->refresh();
    // The view now shows START: an editor left open would edit START's row.
    m_attributeEditor->hideEditors();
}

// ---- Drag and drop ------------------------------------------------------------

void frmMain::wireDragAndDrop()
{
    m_treeDrag = std::make_unique<TreeDrag>(m_state, m_mouse, *m_oTree, m_dragTimers, m_dragControl);
    m_blockDrop = std::make_unique<BlockDrop>(m_model, m_captions, m_codeFlow, m_mouse, *m_oTree);
    m_dragTimers.moDragExpand_Tick = [this] { m_treeDrag->moDragExpand_Tick(); };
    m_dragTimers.moDragScroll_Tick = [this] { m_treeDrag->moDragScroll_Tick(); };
    connect(m_oTree, &platform::TreeView::mouseMove, this,
            [this](Qt::MouseButtons buttons, QPoint pos) { oTree_MouseMove(buttons, pos); });
    connect(m_oTree, &platform::TreeView::mouseUp, this, [this] { oTree_MouseUp(); });
    // A rebuild (zoom, Open, New, a move) replaces every node, also the one
    // a press may still name as the drag source.
    connect(&m_treeModel, &platform::TreeModel::cleared, this, [this] { m_mouse.dragSourceNode = nullptr; });
    // The tree control reports drag positions in its own pixels; its nodes
    // lie in its client area.
    auto client = [this](QPoint pos) { return m_oTree->viewport()->mapFrom(m_oTree, pos); };
    m_dragControl.addTarget(
        m_oTree, {[this, client](QWidget*, QPoint pos, platform::DragState) { oTree_DragOver(client(pos)); },
                  [this, client](QWidget* source, QPoint pos) { oTree_DragDrop(source, client(pos)); }});
    // A palette drag ends wherever it ends: on the tree, on the picture or
    // anywhere else.
    m_dragControl.onDragEnded = [this](QWidget*) { m_mouse.paletteDrag = false; };
}

void frmMain::stopDragTimers()
{
    // A running timer outlives its owner in the timer table; its Tick
    // handler must not outlive the window.
    for (const auto& timer : {m_dragTimers.moDragExpand, m_dragTimers.moDragScroll})
        if (timer)
            timer->setEnabled(false);
}

void frmMain::oTree_MouseMove(Qt::MouseButtons buttons, QPoint clientPos)
{
    m_treeDrag->oTree_MouseMove(buttons, clientPos);
}

void frmMain::oTree_MouseUp()
{
    m_treeDrag->oTree_MouseUp();
}

void frmMain::oTree_DragOver(QPoint clientPos)
{
    m_treeDrag->oTree_DragOver(clientPos);
}

void frmMain::oTree_DragDrop(QWidget* source, QPoint clientPos)
{
    m_blockDrop->oTree_DragDrop(source ? source->objectName() : QString(), clientPos);
}

void frmMain::showConditionDialog(const QString& condition)
{
    frmCondition dialog(m_store, *m_attributeEditor, m_tables.attrValuesGrid, condition);
    dialog.setDisplayText(condition);
    // Done stores through the text editor into the block the view shows:
    // that block stays shown until the dialog has gone.
    m_conditionDialogShown = true;
    const auto shown = qScopeGuard([this] {
        m_conditionDialogShown = false;
        showWaitingRefusalLater();
    });
    platform::forms::showModal(dialog, *this);
}

} // namespace ostrel
