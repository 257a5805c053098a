#include "app/editor/frmAbout.h"

#include "app/editor/ApplicationTitle.h"
#include "app/data/FormPictures.h"
#include "app/editor/MainFormSettings.h"
#include "app/editor/Settings.h"
#include "app/editor/WebSite.h"
#include "platform/com/Guid.h"
#include "platform/core/Units.h"

#include <QLabel>

namespace com = platform::com;

namespace ostrel {

namespace {

const QString kToolButton = QStringLiteral("kpControls4.kpToolButton");
constexpr com::Guid kToolButtonEvents = com::Guid::literal("{A7A20567-06F6-4891-B4B2-2146B3D7FCCC}");
constexpr com::MemberId kToolButtonClick = 1;

constexpr double kFormWidth = 7500;
constexpr double kFormHeight = 4500;
constexpr int kOkIconSize = 16;

QRect pixels(double left, double top, double width, double height)
{
    return {platform::twipsToPixelsX(left), platform::twipsToPixelsY(top), platform::twipsToPixelsX(width),
            platform::twipsToPixelsY(height)};
}

} // namespace

frmAbout::frmAbout(const com::RegistrationStore& store, const Settings& settings) : m_settings(settings)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(platform::twipsToPixelsX(kFormWidth), platform::twipsToPixelsY(kFormHeight));

    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(FormPictures::about(settings.webSiteAddress()))
                           .scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picture->setGeometry(rect());
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The button looks like the main window's toolbar buttons. Its small
    // picture keeps the caption beside it: without one the library leaves
    // the whole designed icon box empty, and the caption would fall outside
    // a button this narrow.
    using FormPictures::ToolIcon;
    setStoredSettings(QStringLiteral("cmdOK"), -1,
                      MainFormSettings::toolButton(QStringLiteral("&OK"),
                                                   FormPictures::toolIcon(ToolIcon::Done, kOkIconSize),
                                                   FormPictures::toolIcon(ToolIcon::Done, kOkIconSize, true),
                                                   1005, 495));
    m_cmdOK = createControl(store, kToolButton, QStringLiteral("cmdOK"));
    m_cmdOK->move(6120, 3360, 1005, 495);
    m_cmdOK->onEvent(kToolButtonEvents, [this](com::MemberId number, com::Arguments&) {
        if (number == kToolButtonClick)
            cmdOK_Click();
    });

    // A link area over the address the picture shows.
    m_label1.setBackStyle(platform::forms::Label::Transparent);
    m_label1.setCaption(QString());
    const QRect area = pixels(4800, 3960, 2535, 375);
    m_label1.move(area.left(), area.top(), area.width(), area.height());
    m_label1.handlers().click = [this] { Label1_Click(); };
    addPart(&m_label1);
    // The picture is a window of its own; the surface's parts lie under it
    // but take the mouse through it.

    onUnload = [this] { Form_Unload(); };
    Form_Load();
}

frmAbout::~frmAbout()
{
    // Form's own destruction unloads too, after this object's members are
    // gone: the owner is told here, once more, and the handler goes.
    onUnload = nullptr;
    removePart(&m_label1);
    if (enableOwner)
        enableOwner();
}

void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("About ") + kApplicationTitle);
}

void frmAbout::Form_Unload()
{
    if (enableOwner)
        enableOwner();
}

void frmAbout::cmdOK_Click()
{
    unload();
}

void frmAbout::Label1_Click()
{
    WebSite::open(m_settings, WebSite::kHome);
}

} // namespace ostrel
