#pragma once

#include "platform/controls/SerialControl.h"

#include <map>
#include <memory>
#include <vector>

namespace platform {

class VirtualSerialPorts;
struct VirtualSerialLine;

// A device at the far end of an in-process serial line: a test's stand-in for
// whatever hangs on a port. It sees the host's bytes and DTR changes and
// answers through send(). Bytes travel with the wire time of their line
// settings and arrive only when both ends use the same settings.
class VirtualSerialPeer {
public:
    virtual ~VirtualSerialPeer();

    SerialSettings peerSettings() const { return m_settings; }
    void setPeerSettings(const SerialSettings& settings) { m_settings = settings; }

    // Sends bytes towards the host, one after the other on the wire.
    void send(const QByteArray& bytes);
    bool hostOpen() const;

protected:
    // Called on each change of the host's DTR line (never for a repeat).
    virtual void hostDtrChanged(bool on) { Q_UNUSED(on); }
    // Called for each byte from the host once it has crossed the wire.
    virtual void hostByte(quint8 byte) { Q_UNUSED(byte); }
    virtual void hostOpened() {}
    virtual void hostClosed() {}

private:
    friend class VirtualSerialPorts;
    friend class VirtualSerialBackend;
    friend struct VirtualSerialLine;
    SerialSettings m_settings;
    VirtualSerialLine* m_line = nullptr;
};

// In-process serial ports by number for tests. A number without a port fails
// to open at once; a port may exist with nothing attached (it opens and stays
// silent), be held by another program (it fails to open) or carry a peer.
// The ports record what the host does to them, in order and with the time.
// Wire times run on the platform clock; the ports must outlive the controls
// that opened them.
class VirtualSerialPorts : public SerialPortProvider {
public:
    struct Event {
        enum Kind { Open, OpenRefused, Close, DtrOn, DtrOff, Write };
        qint64 timeMicroseconds;
        int port;
        Kind kind;
        quint8 byte = 0;
    };

    VirtualSerialPorts();
    ~VirtualSerialPorts() override;

    void addPort(int portNumber, VirtualSerialPeer* peer = nullptr);
    void removePort(int portNumber);
    void setBusy(int portNumber, bool busy);
    // Makes every later write on the port fail, as when a device is pulled.
    void setBroken(int portNumber, bool broken);
    // Pulls the device away under an open port: the host hears of it, and
    // the bytes still crossing the line either way are lost.
    void unplug(int portNumber);

    const std::vector<Event>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }
    // The events of the given kinds, as "open 4", "dtr 4 on", "close 4" and
    // "write 4 ab" texts with their millisecond.
    QStringList describe(bool withWrites = false) const;

    std::unique_ptr<SerialBackend> create(int portNumber) override;

private:
    friend class VirtualSerialPeer;
    friend struct VirtualSerialLine;
    friend class VirtualSerialBackend;
    void record(int port, Event::Kind kind, quint8 byte = 0);

    std::map<int, std::unique_ptr<VirtualSerialLine>> m_lines;
    std::vector<Event> m_events;
    // Bytes still on a wire when the ports go are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform
