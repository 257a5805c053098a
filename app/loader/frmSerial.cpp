#include "app/loader/frmSerial.h"

#include "app/loader/RobotLink.h"
#include "app/loader/ScramblerSettings.h"
#include "platform/services/Services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

namespace ostrel {

const QString frmSerial::outputHint = QStringLiteral("Text typed here will be sent to Marlo.");

namespace {

constexpr int kTwipsPerPixel = 15;
const char kDetectSettings[] = "57600,n,8,1";

QRect twips(int left, int top, int width, int height)
{
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel};
}

QByteArray trimmedBlanks(const QByteArray& line)
{
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && line.at(first) == ' ')
        ++first;
    while (last > first && line.at(last - 1) == ' ')
        --last;
    return line.mid(first, last - first);
}

QLabel* title(QWidget* parent, const QString& text, QRect place)
{
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("Arial Black"), 12);
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(place.x(), place.y(), 200, 24);
    return label;
}

QPushButton* toolButton(QWidget* parent, const QString& text, QRect place)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(place);
    button->setFont(QFont(QStringLiteral("Tahoma"), 8));
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgb(245,245,245); border: 1px solid "
                                         "rgb(192,192,192); } QPushButton:pressed { background: "
                                         "rgb(192,192,192); } QPushButton:disabled { color: gray; }"));
    return button;
}

} // namespace

frmSerial::frmSerial(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_Tm1(RobotLink::kResetTimerMs, [this] { Tm1_Timer(); }),
      m_conTm(RobotLink::kPortTimeoutMs, [this] { conTm_Timer(); }),
      m_TmDisconnect(kExitDelayMs, [this] { TmDisconnect_Timer(); })
{
    setWindowTitle(QStringLiteral("Marlo Serial Terminal"));
    setFixedSize(13815 / kTwipsPerPixel, 10185 / kTwipsPerPixel);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(214, 226, 240));
    setPalette(background);

    const QFont bold(QStringLiteral("Tahoma"), 10, QFont::Bold);
    title(this, QStringLiteral("Console"), twips(240, 120, 0, 0));
    m_console = new QTextEdit(this);
    m_console->setGeometry(twips(240, 480, 13335, 5775));
    m_console->setReadOnly(true);
    title(this, QStringLiteral("Output"), twips(240, 6240, 0, 0));
    m_output = new QTextEdit(this);
    m_output->setGeometry(twips(240, 6600, 13335, 2295));
    m_output->setPlainText(outputHint);
    m_output->installEventFilter(this);
    m_output->viewport()->installEventFilter(this);
    m_baud = new QComboBox(this);
    m_baud->setEditable(true);
    m_baud->addItems({"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
    m_baud->setCurrentIndex(-1);
    m_baud->setEditText(QStringLiteral("Select Baud Rate"));
    m_baud->setGeometry(twips(240, 9000, 2175, 360));
    m_baud->setFont(bold);
    m_connect = toolButton(this, QStringLiteral("&Connect to Marlo"), twips(2520, 9000, 1965, 495));
    m_disconnect = toolButton(this, QStringLiteral("&Disconnect"), twips(4560, 9000, 1965, 495));
    m_clear = toolButton(this, QStringLiteral("Clea&r Console"), twips(6600, 9000, 1965, 495));
    m_echo = new QCheckBox(QStringLiteral("Echo Typed Text"), this);
    m_echo->setGeometry(twips(9600, 9070, 1965, 375));
    m_echo->setFont(bold);
    m_exit = toolButton(this, QStringLiteral("E&xit"), twips(12360, 9000, 1185, 495));
    m_status = new QLabel(QStringLiteral("Ready..."), this);
    m_status->setGeometry(twips(240, 9600, 13335, 375));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setFrameShape(QFrame::Box);
    m_status->setFont(bold);

    connect(m_connect, &QPushButton::clicked, this, [this] { cmdSerialConnect_Click(); });
    connect(m_disconnect, &QPushButton::clicked, this, [this] { cmdSerialDis_Click(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(m_exit, &QPushButton::clicked, this, [this] { cmdExitSerial_Click(); });

    m_port.CM1().setOnComm([this] { CM2_OnComm(); });

    // Load.
    m_baud->setCurrentIndex(6);
    m_disconnect->setEnabled(false);
    m_outputCleared = false;
    m_output->setPlainText(outputHint + QStringLiteral("\n\n"));
}

frmSerial::~frmSerial()
{
    m_Tm1.stop();
    m_conTm.stop();
    m_TmDisconnect.stop();
    m_port.cmdDisconnect_Click();
    unload();
}

QString frmSerial::consoleText() const
{
    return m_console->toPlainText();
}
QString frmSerial::outputText() const
{
    return m_output->toPlainText();
}
QString frmSerial::statusText() const
{
    return m_status->text();
}
bool frmSerial::connectEnabled() const
{
    return m_connect->isEnabled();
}
bool frmSerial::disconnectEnabled() const
{
    return m_disconnect->isEnabled();
}
void frmSerial::setEcho(bool on)
{
    m_echo->setChecked(on);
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
    return m_baud->currentIndex() < 0 ? QString() : m_baud->itemText(m_baud->currentIndex());
}
QStringList frmSerial::baudEntries() const
{
    QStringList out;
    for (int i = 0; i < m_baud->count(); ++i)
        out << m_baud->itemText(i);
    return out;
}

void frmSerial::setStatus(const QString& text)
{
    m_status->setText(text);
}

void frmSerial::appendToConsole(const QString& text)
{
    // Plain appends without a paragraph break, the caret left at the end.
    QTextCursor cursor = m_console->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    m_console->setTextCursor(cursor);
}

void frmSerial::cmdSerialConnect_Click()
{
    m_connect->setEnabled(false);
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
    const QString scanText =
        QStringLiteral("Checking COM") + QString::number(m_state.portNumber) + QStringLiteral(" For Marlo...");
    if (cm2.isOpen() && m_state.robotDetected) {
        setStatus(scanText);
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
            setStatus(scanText);
            m_Tm1.start();
            m_state.resetPending = true;
            m_conTm.start();
        }
        return;
    }
    ++m_state.portNumber;
    m_port.cmdDisconnect_Click();
    if (m_state.portNumber > RobotLink::kLastPort) {
        setStatus(QStringLiteral("Marlo Not Detected"));
        m_connect->setEnabled(true);
        m_disconnect->setEnabled(false);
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
        appendToConsole(QString(QChar(c)));
        if (m_console->toPlainText().size() > kConsoleLimit)
            m_console->clear();
    }
    if (c == 0xFF && !m_state.handshakeDone) {
        m_scrambler.dataBits = GetDecBinStr(ScramblerSettings::handshakeAnswer);
        m_scrambler.keyBits.clear(); // the terminal's key register stays at key 0
        m_scrambler.Encode(m_port.CM1());
    }
    if (c == '\n') {
        m_lastLine = m_lineBuffer;
        m_lineBuffer.clear();
        appendToConsole(QStringLiteral("\n"));
    } else if (c != '\r') {
        m_lineBuffer.append(char(c));
    }
    // Only while detecting: the robot's banner after the switch's own reset
    // must not start another switch.
    if (m_terminalMode || m_switching)
        return;
    const QByteArray line = trimmedBlanks(m_lineBuffer);
    if (line.startsWith(RobotLink::robotBanner) || line.endsWith(RobotLink::robotBanner))
        rateSwitch();
}

void frmSerial::rateSwitch()
{
    m_switching = true;
    m_Tm1.stop();
    m_conTm.stop();
    m_state.resetPending = false;
    m_lineBuffer.clear();
    platform::beep();
    platform::SerialControl& cm2 = m_port.CM1();
    cm2.close();
    // With no entry chosen the detection rate stays.
    const QString rate = selectedBaud().isEmpty() ? QStringLiteral("57600") : selectedBaud();
    cm2.setSettings(rate + QStringLiteral(",n,8,1"));
    m_port.Delay(100);
    if (!m_unloadDeferred) {
        cm2.open();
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
    setStatus(QStringLiteral("Connected to the Marlo on COM") + QString::number(cm2.commPort()));
    m_connect->setEnabled(false);
    m_disconnect->setEnabled(true);
}

void frmSerial::txtRTFOutput_KeyPress(quint8 character)
{
    if (m_terminalMode && m_port.CM1().isOpen()) {
        m_port.CM1().write(character);
        if (m_echo->isChecked())
            appendToConsole(QString(QChar(character)));
    }
}

void frmSerial::txtRTFOutput_Click()
{
    if (!m_outputCleared)
        m_output->clear();
    m_outputCleared = true;
}

void frmSerial::cmdClear_Click()
{
    m_console->clear();
    m_output->clear();
}

void frmSerial::cmdSerialDis_Click()
{
    m_disconnect->setEnabled(false);
    setStatus(QStringLiteral("Marlo Disconnected"));
    m_Tm1.stop();
    m_conTm.stop();
    m_port.CM1().close();
    m_connect->setEnabled(true);
    m_lineBuffer.clear();
    m_lastLine.clear();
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

void frmSerial::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    hide();
    if (m_onUnload)
        m_onUnload();
}

void frmSerial::closeEvent(QCloseEvent* event)
{
    m_Tm1.stop();
    m_conTm.stop();
    m_port.cmdDisconnect_Click();
    unload();
    event->accept();
}

bool frmSerial::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_output->viewport())
        txtRTFOutput_Click();
    if (event->type() == QEvent::KeyPress && watched == m_output) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text.at(0).unicode() < 256)
            txtRTFOutput_KeyPress(quint8(text.at(0).unicode()));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ostrel
