/*
 * Parses and formats "baud,parity,data,stop" settings and maps port numbers to Linux serial
 * devices. It also drives a SerialControl over a backend that comes from a replaceable provider.
 * open() asks the provider for a backend, opens it, and hooks its receive and loss callbacks, each
 * tagged with a generation number, so callbacks from a backend closed since are dropped. Received
 * bytes queue up for read(), and a single zero-delay timer raises the comm handler once per
 * received byte. A loss is handled later from the event loop: it closes the port but keeps the
 * unread bytes. Timers hold a weak pointer to m_alive, so they do nothing after the control is
 * gone.
 */
#include "platform/controls/SerialControl.h"

#include "platform/services/Services.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QStringList>

namespace platform {

// Requires exactly four comma-separated fields; for example, "9600,N,8,1" gives baud 9600, parity
// 'n', 8 data bits and 1 stop bit. Any malformed field gives nullopt.
std::optional<SerialSettings> SerialSettings::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    SerialSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return std::nullopt;
    const QString parity = parts[1].trimmed().toLower();
    // The length check rules out an empty field and a longer substring such as "ne", both of which
    // contains() would accept.
    if (parity.size() != 1 || !QStringLiteral("neoms").contains(parity))
        return std::nullopt;
    s.parity = parity.at(0).toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return std::nullopt;
    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        s.stopBits = 1;
    else if (stop == QLatin1String("1.5")) {
        // 1.5 stop bits are kept as stopBits 1 plus the flag, which toString and the backend check
        // first.
        s.stopBits = 1;
        s.oneAndHalfStopBits = true;
    } else if (stop == QLatin1String("2"))
        s.stopBits = 2;
    else
        return std::nullopt;
    return s;
}

QString SerialSettings::toString() const
{
    // Writes the form parse accepts, with parity as a lowercase letter.
    return QStringLiteral("%1,%2,%3,%4")
        .arg(baud)
        .arg(QLatin1Char(parity))
        .arg(dataBits)
        .arg(oneAndHalfStopBits ? QStringLiteral("1.5") : QString::number(stopBits));
}

qint64 SerialSettings::characterMicroseconds() const
{
    // Counted in half bits so that 1.5 stop bits stay exact.
    const int halfBits =
        2 * (1 + dataBits + (parity == 'n' ? 0 : 1)) + (oneAndHalfStopBits ? 3 : 2 * stopBits);
    // Rounds up. For 9600,n,8,1: halfBits = 2*(1+8)+2 = 20, and (10,000,000 + 9599) / 9600 = 1042
    // microseconds.
    return (qint64(halfBits) * 1'000'000 / 2 + baud - 1) / baud;
}

namespace {

class DeviceSerialBackend final : public SerialBackend {
public:
    explicit DeviceSerialBackend(const QString& device)
    {
        m_port.setPortName(device);
        // The port is the connection's context, so these handlers go away with the backend;
        // readAll drains everything buffered.
        QObject::connect(&m_port, &QSerialPort::readyRead, &m_port, [this] {
            const QByteArray bytes = m_port.readAll();
            if (!bytes.isEmpty() && onReceived)
                onReceived(bytes);
        });
        // A line whose device was pulled is hung up: reading it fails or
        // finds nothing where data was announced, which the port reports as
        // a read error, again on every turn of the event loop. Either error
        // means the line cannot be used any more.
        QObject::connect(&m_port, &QSerialPort::errorOccurred, &m_port,
                         [this](QSerialPort::SerialPortError e) {
                             if ((e == QSerialPort::ResourceError || e == QSerialPort::ReadError) && onLost)
                                 onLost();
                         });
    }

    bool open(const SerialSettings& s, QString* error) override
    {
        m_port.setBaudRate(s.baud);
        m_port.setDataBits(QSerialPort::DataBits(s.dataBits));
        // parse admits only n, e, o, m or s, so 'n' takes the default.
        switch (s.parity) {
        case 'e':
            m_port.setParity(QSerialPort::EvenParity);
            break;
        case 'o':
            m_port.setParity(QSerialPort::OddParity);
            break;
        case 'm':
            m_port.setParity(QSerialPort::MarkParity);
            break;
        case 's':
            m_port.setParity(QSerialPort::SpaceParity);
            break;
        default:
            m_port.setParity(QSerialPort::NoParity);
            break;
        }
        m_port.setStopBits(s.oneAndHalfStopBits
                               ? QSerialPort::OneAndHalfStop
                               : (s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop));
        m_port.setFlowControl(QSerialPort::NoFlowControl);
        // error must point somewhere; SerialControl::open passes a local string.
        if (!m_port.open(QIODevice::ReadWrite)) {
            *error = m_port.errorString();
            return false;
        }
        // The robot's reset hangs on DTR: opening must not leave it raised.
        m_port.setDataTerminalReady(false);
        return true;
    }

    void close() override
    {
        if (m_port.isOpen())
            m_port.close();
    }

    bool write(const QByteArray& bytes) override
    {
        // A short write counts as a failure; flush pushes the buffered bytes out without waiting
        // for them to be sent.
        if (m_port.write(bytes) != bytes.size())
            return false;
        m_port.flush();
        return true;
    }

    bool setDtr(bool on) override { return m_port.setDataTerminalReady(on); }

private:
    QSerialPort m_port;
};

// While null, the system devices are used.
SerialPortProvider* g_provider = nullptr;

SerialPortProvider& systemPorts()
{
    static SystemSerialPorts ports;
    return ports;
}

} // namespace

// Port numbers 1–64 map to ttyUSB0–63, 65–128 to ttyACM0–63, and 129–160 to ttyS0–31; for example,
// 66 gives /dev/ttyACM1. Any other number gives an empty string.
QString SystemSerialPorts::deviceName(int portNumber)
{
    if (portNumber >= 1 && portNumber <= 64)
        return QStringLiteral("/dev/ttyUSB%1").arg(portNumber - 1);
    if (portNumber >= 65 && portNumber <= 128)
        return QStringLiteral("/dev/ttyACM%1").arg(portNumber - 65);
    if (portNumber >= 129 && portNumber <= 160)
        return QStringLiteral("/dev/ttyS%1").arg(portNumber - 129);
    return {};
}

std::unique_ptr<SerialBackend> SystemSerialPorts::create(int portNumber)
{
    const QString path = deviceName(portNumber);
    // Null when the number has no device or the device node is absent, which open() reports as
    // "does not exist".
    if (path.isEmpty() || !QFileInfo::exists(path))
        return nullptr;
    return device(path);
}

// Unlike create(), this makes a backend without checking that the path exists.
std::unique_ptr<SerialBackend> SystemSerialPorts::device(const QString& path)
{
    return std::make_unique<DeviceSerialBackend>(path);
}

SerialPortProvider& serialPortProvider()
{
    return g_provider ? *g_provider : systemPorts();
}

void setSerialPortProvider(SerialPortProvider* provider)
{
    g_provider = provider;
}

// Restores the previous provider on destruction, so nested scopes unwind correctly when destroyed
// in reverse order.
ScopedSerialPortProvider::ScopedSerialPortProvider(SerialPortProvider& provider) : m_previous(g_provider)
{
    g_provider = &provider;
}

ScopedSerialPortProvider::~ScopedSerialPortProvider()
{
    g_provider = m_previous;
}

SerialControl::SerialControl(QObject* parent) : QObject(parent) {}

SerialControl::~SerialControl()
{
    // Closing first stops the delivery timer, and resetting m_alive makes any pending loss timer
    // find its weak pointer expired.
    close();
    m_alive.reset();
}

bool SerialControl::setSettings(const QString& text)
{
    // Invalid text leaves the current settings untouched.
    const auto parsed = SerialSettings::parse(text);
    if (!parsed)
        return false;
    m_settings = *parsed;
    return true;
}

// Returns false so that callers can return its result directly.
bool SerialControl::fail(const QString& message, QString* error)
{
    m_lastError = message;
    if (error)
        *error = message;
    return false;
}

bool SerialControl::open(QString* error)
{
    // A second open fails rather than replacing the live backend.
    if (m_backend)
        return fail(QStringLiteral("Port already open"), error);
    if (m_portNumber < kFirstPort || m_portNumber > kLastPort)
        return fail(QStringLiteral("Invalid port number"), error);
    auto backend = serialPortProvider().create(m_portNumber);
    if (!backend)
        return fail(QStringLiteral("COM%1 does not exist").arg(m_portNumber), error);
    QString why;
    if (!backend->open(m_settings, &why))
        return fail(QStringLiteral("COM%1 cannot be opened: %2").arg(m_portNumber).arg(why), error);
    // open and close both advance the generation, so a callback whose captured value no longer
    // matches belongs to a closed backend and is ignored.
    const quint64 generation = ++m_generation;
    backend->onReceived = [this, generation](const QByteArray& bytes) {
        if (generation == m_generation)
            received(bytes);
    };
    backend->onLost = [this, generation] {
        // Closing from inside the backend's own notification would destroy
        // it under its caller; the event loop does it a moment later.
        platform::startTimer(
            0,
            [this, generation, alive = std::weak_ptr<bool>(m_alive)] {
                // Drops the loss if the control was destroyed or the port was closed or reopened
                // while the timer waited.
                if (!alive.expired() && generation == m_generation)
                    lost();
            },
            true);
    };
    // State is reset only after a successful open, so a failed open leaves the previous error and
    // input as they were.
    m_backend = std::move(backend);
    m_dtr = false;
    m_input.clear();
    m_lastError.clear();
    return true;
}

void SerialControl::close()
{
    // The input is cleared even when no port is open.
    m_input.clear();
    if (!m_backend)
        return;
    // The generation is advanced first, so callbacks raised while the backend closes are ignored.
    // m_backend is empty before the backend is closed and destroyed at the end of this scope.
    ++m_generation;
    auto backend = std::move(m_backend);
    backend->close();
    // Pending comm events for bytes not yet signalled are dropped with the port.
    stopDelivery();
    m_dtr = false;
}

void SerialControl::stopDelivery()
{
    m_undelivered = 0;
    if (m_deliveryTimer != 0) {
        platform::stopTimer(m_deliveryTimer);
        m_deliveryTimer = 0;
    }
}

bool SerialControl::setDtrEnable(bool on)
{
    if (!m_backend)
        return fail(QStringLiteral("Port not open"), nullptr);
    if (!m_backend->setDtr(on))
        return fail(QStringLiteral("DTR cannot be switched"), nullptr);
    // m_dtr changes only when the backend accepted the change.
    m_dtr = on;
    return true;
}

bool SerialControl::write(quint8 byte)
{
    return writeBytes(QByteArray(1, char(byte)));
}

bool SerialControl::writeBytes(const QByteArray& bytes)
{
    if (!m_backend)
        return fail(QStringLiteral("Port not open"), nullptr);
    if (!m_backend->write(bytes))
        return fail(QStringLiteral("Write to COM%1 failed").arg(m_portNumber), nullptr);
    return true;
}

std::optional<quint8> SerialControl::read()
{
    // An empty queue gives nullopt, not a byte.
    if (m_input.empty())
        return std::nullopt;
    const quint8 byte = m_input.front();
    m_input.pop_front();
    return byte;
}

void SerialControl::received(const QByteArray& bytes)
{
    for (char c : bytes)
        m_input.push_back(quint8(c));
    // One comm event is owed per received byte: 3 bytes owe 3 events, even if a handler has
    // already read them all.
    m_undelivered += int(bytes.size());
    armDelivery();
}

// One timer at a time carries the receive events: each event arms the next
// one before the handler runs, so a handler that waits (and dispatches
// events) gets the following bytes as nested events.
void SerialControl::armDelivery()
{
    // Returns when nothing is owed or a timer is already armed, which keeps at most one timer.
    if (m_undelivered == 0 || m_deliveryTimer != 0)
        return;
    m_deliveryTimer = platform::startTimer(
        0,
        [this, alive = std::weak_ptr<bool>(m_alive)] {
            if (alive.expired())
                return;
            // The id is cleared first so the armDelivery call below can arm the next timer.
            m_deliveryTimer = 0;
            // When nothing is owed any more, no handler runs.
            if (m_undelivered == 0)
                return;
            --m_undelivered;
            armDelivery();
            if (m_onComm)
                m_onComm();
        },
        true);
}

void SerialControl::lost()
{
    // The device's own bytes that came before it went are kept for the loss
    // handler to read.
    std::deque<quint8> unread = std::move(m_input);
    // close() clears the input, which is why the queue is moved out before it and back after it.
    close();
    m_input = std::move(unread);
    // Set after close(), so the loss handler can read why the port went.
    m_lastError = QStringLiteral("COM%1 was lost").arg(m_portNumber);
    if (m_onLost)
        m_onLost();
}

} // namespace platform
