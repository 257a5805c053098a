#include "app/loader/frmSerial.h"

#include "app/loader/RobotLink.h"
#include "platform/com/Guid.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/RichTextBox.h"
#include "platform/core/OleColor.h"
#include "platform/core/Units.h"
#include "platform/core/Windows1252.h"
#include "platform/forms/KeyPreview.h"
#include "platform/forms/MouseInput.h"
#include "platform/gdi/TextLayout.h"
#include "platform/services/Services.h"

#include <QLinearGradient>
#include <QPainter>

#include <tuple>

namespace com = platform::com;
using platform::forms::Extender;

namespace ostrel {

const QString frmSerial::outputHint = QStringLiteral("Text typed here will be sent to Marlo.");

namespace {

// What the window records of the library's tool button.
const QString kToolButton = QStringLiteral("kpControls4.kpToolButton");
constexpr com::Guid kToolButtonEvents = com::Guid::literal("{A7A20567-06F6-4891-B4B2-2146B3D7FCCC}");
constexpr com::MemberId kToolButtonEnabled = 0x68030008;
constexpr com::MemberId kToolButtonClick = 1;

const char kDetectSettings[] = "57600,n,8,1";
constexpr double kFormWidth = 13815;
constexpr double kFormHeight = 10185;
constexpr double kButtonTop = 9000;
constexpr double kButtonHeight = 495;
// Sits in the button's icon box beside the caption, centred on its height.
constexpr int kButtonIconSize = 22;

// The form's look: light grey buttons with a grey frame and pressed look.
constexpr std::uint32_t kButtonFace = 0xF5F5F5; // RGB(245, 245, 245)
constexpr std::uint32_t kButtonEdge = 0xC0C0C0; // RGB(192, 192, 192)

QRect pixels(double left, double top, double width, double height)
{
    return {platform::twipsToPixelsX(left), platform::twipsToPixelsY(top), platform::twipsToPixelsX(width),
            platform::twipsToPixelsY(height)};
}

QFont formFont(const char* family, double points, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

platform::Variant colour(std::uint32_t ole)
{
    return QVariant::fromValue(platform::OleColor(ole));
}

platform::PropertyBag toolButtonSettings(const QString& caption, FormPictures::ToolIcon icon, double width)
{
    platform::PropertyBag bag;
    bag.writeProperty(QStringLiteral("Picture"), FormPictures::toolIcon(icon, kButtonIconSize));
    bag.writeProperty(QStringLiteral("DisabledPicture"), FormPictures::toolIcon(icon, kButtonIconSize, true));
    bag.writeProperty(QStringLiteral("Caption"), caption);
    bag.writeProperty(QStringLiteral("BackColor"), colour(kButtonFace));
    bag.writeProperty(QStringLiteral("BgColorNormal"), colour(kButtonFace));
    bag.writeProperty(QStringLiteral("BgColorDisabled"), colour(kButtonFace));
    bag.writeProperty(QStringLiteral("BgColorDown"), colour(kButtonEdge));
    bag.writeProperty(QStringLiteral("BorderColor"), colour(kButtonEdge));
    bag.writeProperty(QStringLiteral("FontName"), QStringLiteral("Tahoma"));
    bag.writeProperty(QStringLiteral("FontSize"), 8.25f);
    bag.setExtent(width, kButtonHeight);
    return bag;
}

// The window's background picture: a pale wash from the top down.
QImage backgroundPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient wash(0, 0, 0, size.height());
    wash.setColorAt(0, QColor(236, 241, 248));
    wash.setColorAt(1, QColor(200, 213, 232));
    painter.fillRect(picture.rect(), wash);
    return picture;
}

} // namespace

frmSerial::frmSerial(const com::RegistrationStore& store, QWidget* parent)
    : Form(parent), m_Tm1(RobotLink::kResetTimerMs, [this] { Tm1_Timer(); }),
      m_conTm(RobotLink::kPortTimeoutMs, [this] { conTm_Timer(); }),
      m_TmDisconnect(kExitDelayMs, [this] { TmDisconnect_Timer(); }),
      m_consoleUpdate(kConsoleUpdateMs, [this] { updateConsole(); })
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("frmSerial"));
    setWindowTitle(QStringLiteral("Marlo Serial Terminal"));
    setFixedSize(platform::twipsToPixelsX(kFormWidth), platform::twipsToPixelsY(kFormHeight));
    siteControls(store);
    m_port.CM1().setOnComm([this] { CM2_OnComm(); });
    m_port.CM1().setOnLost([this] { portLost(); });
    onUnload = [this] { Form_Unload(); };
    m_keys = std::make_unique<platform::forms::KeyPreview>(*this);
    m_keys->KeyDown = [this](qint16& keyCode, qint16 shift) { pressAccessKey(keyCode, shift); };
    Form_Load();
}

frmSerial::~frmSerial()
{
    // Terminate: the main window comes back even when the window goes
    // without having been unloaded.
    onUnload = {};
    Form_Unload();
}

void frmSerial::siteControls(const com::RegistrationStore& store)
{
    const QFont bold = formFont("Tahoma", 9.75, true);
    const QFont title = formFont("Arial Black", 12, true);
    setAmbientFont(formFont("MS Sans Serif", 8.25, false));

    // Parts are kept top first: the status frame over the status label, the
    // background picture under everything.
    const QRect status = pixels(240, 9600, 13335, 375);
    m_Label1Border.move(status.x(), status.y(), status.width(), status.height());
    addPart(&m_Label1Border);
    m_Label1.setFont(bold);
    m_Label1.setAlignment(platform::forms::Label::Center);
    m_Label1.setCaption(QStringLiteral("Ready..."));
    m_Label1.move(status.x(), status.y(), status.width(), status.height());
    addPart(&m_Label1);
    for (auto [label, caption, top] :
         {std::tuple{&m_Label6, "Console", 120.0}, {&m_Label7, "Output", 6240.0}}) {
        label->setBackStyle(platform::forms::Label::Transparent);
        label->setFont(title);
        label->setAutoSize(true);
        label->setCaption(QString::fromLatin1(caption));
        label->move(platform::twipsToPixelsX(240), platform::twipsToPixelsY(top));
        addPart(label);
    }
    m_background.setStretch(true);
    m_background.setPicture(backgroundPicture(size()));
    m_background.move(0, 0, width(), height());
    addPart(&m_background);

    // Only the program writes into the console; what the user typed there
    // would never reach the robot.
    m_console = new platform::RichTextBox;
    m_console->setLocked(true);
    placeWidget(m_console, QStringLiteral("txtRTFSerial"), 240, 480, 13335, 5775);

    m_output = new platform::RichTextBox;
    m_output->setText(outputHint);
    m_output->Click = [this] { txtRTFOutput_Click(); };
    m_output->KeyPress = [this](quint8 keyAscii) { txtRTFOutput_KeyPress(keyAscii); };
    placeWidget(m_output, QStringLiteral("txtRTFOutput"), 240, 6600, 13335, 2295);

    // The box also takes typed text; the rate switch uses the selected entry.
    m_baud = new platform::ComboBox(nullptr, platform::ComboBox::Kind::DropDownCombo);
    m_baud->addItems({"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
    m_baud->setCurrentIndex(-1);
    m_baud->setEditText(QStringLiteral("Select Baud Rate"));
    m_baud->setFont(bold);
    placeWidget(m_baud, QStringLiteral("cmbBaud"), 240, kButtonTop, 2175, 360);

    using FormPictures::ToolIcon;
    m_connect = siteToolButton(store, QStringLiteral("cmdSerialConnect"), QStringLiteral("&Connect to Marlo"),
                               ToolIcon::Connect, 2520, 1965, [this] { cmdSerialConnect_Click(); });
    m_disconnect = siteToolButton(store, QStringLiteral("cmdSerialDis"), QStringLiteral("&Disconnect"),
                                  ToolIcon::Disconnect, 4560, 1965, [this] { cmdSerialDis_Click(); });
    m_clear = siteToolButton(store, QStringLiteral("cmdClear"), QStringLiteral("Clea&r Console"),
                             ToolIcon::ClearConsole, 6600, 1965, [this] { cmdClear_Click(); });

    m_echo = new platform::CheckBox(QStringLiteral("Echo Typed Text"));
    m_echo->setFont(bold);
    placeWidget(m_echo, QStringLiteral("chkEcho"), 9600, 9070, 1965, 375);

    m_exit = siteToolButton(store, QStringLiteral("cmdExitSerial"), QStringLiteral("E&xit"), ToolIcon::Exit,
                            12360, 1185, [this] { cmdExitSerial_Click(); });
}

void frmSerial::placeWidget(QWidget* widget, const QString& name, double left, double top, double width,
                            double height)
{
    siteWidget(widget, name)->move(left, top, width, height);
}

Extender* frmSerial::siteToolButton(const com::RegistrationStore& store, const QString& name,
                                    const QString& caption, FormPictures::ToolIcon icon, double left,
                                    double width, std::function<void()> click)
{
    setStoredSettings(name, -1, toolButtonSettings(caption, icon, width));
    Extender* button = createControl(store, kToolButton, name);
    button->move(left, kButtonTop, width, kButtonHeight);
    button->onEvent(kToolButtonEvents, [click = std::move(click)](com::MemberId number, com::Arguments&) {
        if (number == kToolButtonClick)
            click();
    });
    return button;
}

void frmSerial::Form_Load()
{
    m_baud->setCurrentIndex(6);
    setButtonEnabled(m_disconnect, false);
    m_outputCleared = false;
    m_output->appendText(QStringLiteral("\r\n\r\n"));
}

void frmSerial::Form_Unload()
{
    if (m_unloadHandled)
        return;
    m_unloadHandled = true;
    m_Tm1.stop();
    m_conTm.stop();
    m_TmDisconnect.stop();
    m_consoleUpdate.stop();
    m_port.cmdDisconnect_Click();
    if (m_onUnload)
        m_onUnload();
}

// ---- The window's parts ---------------------------------------------------------

QString frmSerial::consoleText()
{
    updateConsole();
    return m_console->text();
}

QString frmSerial::outputText() const
{
    return m_output->text();
}

bool frmSerial::buttonEnabled(Extender* button) const
{
    return !isUnloaded() && button->get(kToolButtonEnabled).toBool();
}

void frmSerial::setButtonEnabled(Extender* button, bool enabled)
{
    // The buttons are released with the window; a handler that runs on after
    // the unload has nothing left to switch.
    if (!isUnloaded())
        button->put(kToolButtonEnabled, enabled);
}

// Alt with the letter a button's caption underlines presses that button, as
// a click would; the key goes no further, whether the button is enabled or
// not.
void frmSerial::pressAccessKey(qint16& keyCode, qint16 shift)
{
    namespace ShiftState = platform::forms::ShiftState;
    if (isUnloaded() || (shift & (ShiftState::Alt | ShiftState::Control)) != ShiftState::Alt)
        return;
    const std::pair<Extender*, void (frmSerial::*)()> buttons[] = {
        {m_connect, &frmSerial::cmdSerialConnect_Click},
        {m_disconnect, &frmSerial::cmdSerialDis_Click},
        {m_clear, &frmSerial::cmdClear_Click},
        {m_exit, &frmSerial::cmdExitSerial_Click},
    };
    for (const auto& [button, click] : buttons) {
        const QChar key = platform::gdi::accessKeyOf(button->object()->getByName(u"Caption").toString());
        if (key.isNull() || key.toUpper().unicode() != keyCode)
            continue;
        keyCode = 0;
        if (buttonEnabled(button))
            (this->*click)();
        return;
    }
}

bool frmSerial::connectEnabled() const
{
    return buttonEnabled(m_connect);
}

bool frmSerial::disconnectEnabled() const
{
    return buttonEnabled(m_disconnect);
}

void frmSerial::setEcho(bool on)
{
    m_echo->setTicked(on);
}

bool frmSerial::selectBaud(const QString& rate)
{
    const int index = m_baud->findText(rate);
    if (index < 0)
        return false;
    m_baud->setCurrentIndex(index);
    return true;
}

QString frmSerial::selectedBaud() const
{
    return m_baud->listIndex() < 0 ? QString() : m_baud->itemText(m_baud->listIndex());
}

QStringList frmSerial::baudEntries() const
{
    QStringList out;
    for (int i = 0; i < m_baud->count(); ++i)
        out << m_baud->itemText(i);
    return out;
}

void frmSerial::appendToConsole(const QString& text)
{
    m_consoleWaiting += text;
    m_consoleWaitingLength += platform::RichTextBox::lengthOf(text);
    m_consoleUpdate.start();
}

int frmSerial::consoleLength() const
{
    return m_console->length() + m_consoleWaitingLength;
}

void frmSerial::clearConsole()
{
    m_consoleWaiting.clear();
    m_consoleWaitingLength = 0;
    m_consoleUpdate.stop();
    m_console->setText(QString());
}

void frmSerial::updateConsole()
{
    m_consoleUpdate.stop();
    if (m_consoleWaiting.isEmpty())
        return;
    m_console->appendText(m_consoleWaiting);
    m_console->moveCaretToEnd();
    m_consoleWaiting.clear();
    m_consoleWaitingLength = 0;
}

// ---- Detection -----------------------------------------------------------------

void frmSerial::cmdSerialConnect_Click()
{
    setButtonEnabled(m_connect, false);
    m_port.CM1().setSettings(QString::fromLatin1(kDetectSettings));
    setStatus(QStringLiteral("Detecting Marlo..."));
    m_terminalMode = false;
    m_state.robotDetected = false;
    m_state.handshakeDone = false;
    m_state.portNumber = 1;
    TryConnect();
}

void frmSerial::TryConnect()
{
    platform::SerialControl& cm2 = m_port.CM1();
    const auto scanText = [this] {
        return QStringLiteral("Checking COM") + QString::number(m_state.portNumber) +
               QStringLiteral(" For Marlo...");
    };
    if (cm2.isOpen() && m_state.robotDetected) {
        setStatus(scanText());
        m_Tm1.stop();
        m_conTm.stop();
        return;
    }
    bool failed = false;
    if (!cm2.isOpen() && !m_Tm1.isEnabled()) {
        cm2.setCommPort(m_state.portNumber);
        failed = !cm2.open();
    }
    if (!failed) {
        if (cm2.isOpen() && !m_state.robotDetected) {
            setStatus(scanText());
            m_Tm1.start();
            m_state.resetPending = true;
            m_conTm.start();
        }
        return;
    }
    ++m_state.portNumber;
    setStatus(scanText());
    m_port.cmdDisconnect_Click();
    if (m_state.portNumber > RobotLink::kLastPort) {
        setStatus(QStringLiteral("Marlo Not Detected"));
        setButtonEnabled(m_connect, true);
        setButtonEnabled(m_disconnect, false);
        return;
    }
    TryConnect();
}

void frmSerial::Tm1_Timer()
{
    if (m_state.resetPending) {
        m_port.Reset();
        m_state.resetPending = false;
    } else {
        m_Tm1.stop();
    }
}

void frmSerial::conTm_Timer()
{
    if (!m_Tm1.isEnabled())
        m_conTm.stop();
    if (m_port.CM1().isOpen() && !m_state.robotDetected) {
        // A pulse timer left running would keep the next port from opening.
        m_Tm1.stop();
        m_state.resetPending = false;
        m_conTm.stop();
        m_port.CM1().close();
        ++m_state.portNumber;
        TryConnect();
    }
}

void frmSerial::portLost()
{
    // A robot pulled out while connected ends the connection as Disconnect
    // does, so the window never claims a robot whose port is gone and the
    // user is told why typed text no longer reaches it.
    if (m_terminalMode) {
        // What the robot sent before it went is shown before the window
        // says it went.
        while (m_port.CM1().inBufferCount() > 0)
            CM2_OnComm();
        cmdSerialDis_Click();
        return;
    }
    // A port that vanishes while it is probed is passed over like a silent
    // one; left alone, the scan would wait on a closed port with both
    // buttons disabled.
    if (m_state.robotDetected || !m_conTm.isEnabled())
        return;
    m_Tm1.stop();
    m_conTm.stop();
    m_state.resetPending = false;
    ++m_state.portNumber;
    TryConnect();
}

// ---- Receiving -----------------------------------------------------------------

void frmSerial::CM2_OnComm()
{
    const auto received = m_port.CM1().read();
    if (!received)
        return;
    m_receivedChar = *received;
    ClearSerialBuffer();
}

void frmSerial::ClearSerialBuffer()
{
    const quint8 c = m_receivedChar;
    if (m_terminalMode && c != '\n' && c != '\r' && c != 0xFF) {
        appendToConsole(platform::windows1252::decodeByte(char(c)));
        if (consoleLength() > kConsoleLimit)
            clearConsole();
    }
    if (c == 0xFF && !m_state.handshakeDone) {
        // The terminal's key register is never set: every answer uses key 0.
        m_scrambler.keyBits.clear();
        m_scrambler.answerHandshake(m_port.CM1());
    }
    if (m_lines.take(c))
        appendToConsole(QStringLiteral("\r\n"));
    // Only while detecting: the robot's banner after the switch's own reset
    // must not start another switch.
    if (m_terminalMode || m_switching)
        return;
    if (BannerLineReader::holds(m_lines.line(), RobotLink::robotBanner))
        rateSwitch();
}

void frmSerial::rateSwitch()
{
    m_switching = true;
    m_Tm1.stop();
    m_conTm.stop();
    m_state.resetPending = false;
    m_lines.clearLine();
    platform::beep();
    platform::SerialControl& cm2 = m_port.CM1();
    cm2.close();
    // With no entry chosen the detection rate stays.
    const QString rate = selectedBaud().isEmpty() ? QStringLiteral("57600") : selectedBaud();
    cm2.setSettings(rate + QStringLiteral(",n,8,1"));
    m_port.Delay(100);
    const bool reopened = !m_unloadDeferred && cm2.open();
    if (reopened) {
        m_state.robotDetected = true;
        m_terminalMode = true;
        m_state.handshakeDone = true;
        m_port.Reset();
    }
    m_switching = false;
    if (m_unloadDeferred) {
        // Exit came during the switch: the port stays closed.
        cm2.close();
        unload();
        return;
    }
    // The robot went while its port was closed for the new rate: the window
    // says so as when it goes while connected.
    if (!reopened) {
        cmdSerialDis_Click();
        return;
    }
    // The port was closed under the reset pulse (the robot pulled out, or
    // Exit): that handler has set the window, which must not claim the robot.
    if (!cm2.isOpen())
        return;
    setStatus(QStringLiteral("Connected to the Marlo on COM") + QString::number(cm2.commPort()));
    setButtonEnabled(m_connect, false);
    setButtonEnabled(m_disconnect, true);
}

// ---- Typing and the buttons ---------------------------------------------------------

void frmSerial::txtRTFOutput_KeyPress(quint8 character)
{
    if (m_terminalMode && m_port.CM1().isOpen()) {
        m_port.CM1().write(character);
        if (m_echo->ticked())
            appendToConsole(platform::windows1252::decodeByte(char(character)));
    }
}

void frmSerial::txtRTFOutput_Click()
{
    if (!m_outputCleared)
        m_output->setText(QString());
    m_outputCleared = true;
}

void frmSerial::cmdClear_Click()
{
    clearConsole();
    m_output->setText(QString());
}

void frmSerial::cmdSerialDis_Click()
{
    setButtonEnabled(m_disconnect, false);
    setStatus(QStringLiteral("Marlo Disconnected"));
    m_Tm1.stop();
    m_conTm.stop();
    m_port.CM1().close();
    setButtonEnabled(m_connect, true);
    m_lines.clearLine();
    m_lines.clearLastLine();
}

void frmSerial::cmdExitSerial_Click()
{
    setStatus(QStringLiteral("Please wait..."));
    m_TmDisconnect.start();
    cmdSerialDis_Click();
}

void frmSerial::TmDisconnect_Timer()
{
    m_TmDisconnect.stop();
    m_port.CM1().close();
    if (m_switching) {
        // The switch running below this tick still uses the window.
        m_unloadDeferred = true;
        return;
    }
    unload();
}

} // namespace ostrel
