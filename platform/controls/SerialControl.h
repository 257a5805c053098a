#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Line settings in the control's text form "baud,parity,data,stop", for
// example "57600,n,8,1".
struct SerialSettings {
    int baud = 57600;
    char parity = 'n'; // n, e, o, m or s
    int dataBits = 8;  // 5 to 8
    int stopBits = 1;  // 1 or 2
    bool oneAndHalfStopBits = false;

    static std::optional<SerialSettings> parse(const QString& text);
    QString toString() const;
    // Wire time of one character: start bit, data bits, parity, stop bits.
    qint64 characterMicroseconds() const;
    friend bool operator==(const SerialSettings&, const SerialSettings&) = default;
};

// One opened serial line as the control drives it. Received bytes and the
// loss of the device are reported through the two callbacks.
class SerialBackend {
public:
    virtual ~SerialBackend() = default;

    virtual bool open(const SerialSettings& settings, QString* error) = 0;
    virtual void close() = 0;
    virtual bool write(const QByteArray& bytes) = 0;
    virtual bool setDtr(bool on) = 0;

    std::function<void(const QByteArray&)> onReceived;
    std::function<void()> onLost;
};

// Turns a port number into the line behind it; nullptr when the number names
// no device.
class SerialPortProvider {
public:
    virtual ~SerialPortProvider() = default;
    virtual std::unique_ptr<SerialBackend> create(int portNumber) = 0;
};

// The machine's serial devices by port number. The map is fixed so that a
// robot keeps its number across runs:
//
//   ports   1 to  64   /dev/ttyUSB0 to /dev/ttyUSB63  (USB serial adapters)
//   ports  65 to 128   /dev/ttyACM0 to /dev/ttyACM63  (USB modem-class devices)
//   ports 129 to 160   /dev/ttyS0   to /dev/ttyS31    (on-board ports)
//   ports 161 to 255   no device
//
// The robot's USB virtual port is found among the first numbers, so a scan
// from port 1 reaches it before the on-board ports, which often exist without
// anything attached.
class SystemSerialPorts final : public SerialPortProvider {
public:
    static QString deviceName(int portNumber);
    std::unique_ptr<SerialBackend> create(int portNumber) override;
    // The line of one serial device by its path, whether or not the map names it.
    static std::unique_ptr<SerialBackend> device(const QString& path);
};

// The provider in use: the machine's devices unless a test installed another.
SerialPortProvider& serialPortProvider();
void setSerialPortProvider(SerialPortProvider* provider);

class ScopedSerialPortProvider {
public:
    explicit ScopedSerialPortProvider(SerialPortProvider& provider);
    ~ScopedSerialPortProvider();
    ScopedSerialPortProvider(const ScopedSerialPortProvider&) = delete;
    ScopedSerialPortProvider& operator=(const ScopedSerialPortProvider&) = delete;

private:
    SerialPortProvider* m_previous;
};

// The serial-port control: a port chosen by number 1 to 255, line settings,
// the DTR line under program control, single-byte output and one receive
// event per received byte.
//
// Each received byte is queued and announced by its own event from the
// platform's event dispatch, so the receive handler may wait (and dispatch
// events) inside itself and still get the bytes that arrive meanwhile, as
// nested receive events.
class SerialControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstPort = 1;
    static constexpr int kLastPort = 255;

    explicit SerialControl(QObject* parent = nullptr);
    ~SerialControl() override;

    int commPort() const { return m_portNumber; }
    void setCommPort(int portNumber) { m_portNumber = portNumber; }

    QString settings() const { return m_settings.toString(); }
    // Refuses text that names no valid line setting (the control keeps its
    // settings). Takes effect at the next open.
    bool setSettings(const QString& text);

    bool isOpen() const { return m_backend != nullptr; }
    // Opens the port chosen by commPort. Fails at once for a number outside
    // 1 to 255, a number without a device, a device that cannot be opened
    // (held by another program, no permission) and a port already open.
    bool open(QString* error = nullptr);
    // Closes the port; bytes not yet read are dropped, also those kept after
    // a loss. Closing a closed port changes nothing else.
    void close();

    // The DTR line. It is off after open and changes only through this call.
    bool dtrEnable() const { return m_dtr; }
    bool setDtrEnable(bool on);

    // Writes one byte; false when the port is closed or the write fails.
    bool write(quint8 byte);
    // Writes a run of bytes in order with one flush, as one byte-by-byte
    // write of each would put them on the line; false when the port is closed
    // or the write fails.
    bool writeBytes(const QByteArray& bytes);

    // Bytes received and not yet read.
    int inBufferCount() const { return int(m_input.size()); }
    // Reads at most one byte.
    std::optional<quint8> read();

    // The receive event: raised once for every received byte, from the event
    // loop. The handler reads the byte with read().
    void setOnComm(std::function<void()> handler) { m_onComm = std::move(handler); }

    // Raised from the event loop when an open port's device goes away; the
    // port is closed by then. The bytes it had received and not yet read can
    // still be read, until the port is closed or opened again; no receive
    // event is raised for them.
    void setOnLost(std::function<void()> handler) { m_onLost = std::move(handler); }

    QString lastError() const { return m_lastError; }

private:
    void received(const QByteArray& bytes);
    void armDelivery();
    void stopDelivery();
    void lost();
    bool fail(const QString& message, QString* error);

    int m_portNumber = 1;
    SerialSettings m_settings;
    bool m_dtr = false;
    std::unique_ptr<SerialBackend> m_backend;
    // Bumped on every open and close, so that events posted for an earlier
    // opening are dropped.
    quint64 m_generation = 0;
    std::deque<quint8> m_input;
    // Receive events still to be raised, and the timer that raises the next.
    int m_undelivered = 0;
    int m_deliveryTimer = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::function<void()> m_onComm;
    std::function<void()> m_onLost;
    QString m_lastError;
};

} // namespace platform
