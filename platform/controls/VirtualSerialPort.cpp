/*
 * In-process serial lines, kept by port number, each with one wire per direction. The host's
 * backend opens, writes and toggles DTR on a line and logs each act; the peer answers through the
 * other wire. Characters cross on single-shot platform timers, and a weak pointer to the ports'
 * flag lets those timers see whether the ports still exist. Every line must be added before
 * create() hands out a backend for it, and peers are linked to lines by raw pointers that each
 * side clears when it goes.
 */
#include "platform/controls/VirtualSerialPort.h"

#include "platform/services/Services.h"

#include <QStringList>
#include <vector>

namespace platform {

class VirtualSerialBackend;

namespace {

// The tick count is multiplied by 1000, so every value here is a whole multiple of 1000.
qint64 nowMicroseconds()
{
    return qint64(platform::tickCount()) * 1000;
}

} // namespace

// One direction of a line: characters leave one after the other, each taking
// its wire time, and arrive in batches per millisecond of the clock.
struct VirtualWire {
    struct InFlight {
        quint8 byte;
        SerialSettings settings;
    };
    qint64 freeAt = 0; // microseconds: when the wire can take the next character
    std::map<qint64, std::vector<InFlight>> batches;

    // deliver(byte, settings) runs when the byte has crossed the wire.
    template <typename Deliver>
    void send(const QByteArray& bytes, const SerialSettings& settings, std::weak_ptr<bool> alive,
              Deliver deliver)
    {
        const qint64 now = nowMicroseconds();
        for (char c : bytes) {
            // Each character starts when the wire is free or now, whichever is later. With now at
            // 5000 µs, an idle wire and 1000 µs per character, three bytes finish at 6000, 7000
            // and 8000.
            freeAt = qMax(now, freeAt) + settings.characterMicroseconds();
            // The finish time is rounded up to a whole millisecond: 6001 µs is due at ms 7.
            const qint64 dueMs = (freeAt + 999) / 1000;
            // Only the first byte due in a millisecond starts a timer; later bytes for that
            // millisecond join its batch.
            auto [batch, fresh] = batches.try_emplace(dueMs);
            batch->second.push_back({quint8(c), settings});
            if (!fresh)
                continue;
            // The delay counts from now's millisecond and is at least 1: now 5000 µs with a batch
            // due at ms 6 waits 1 ms.
            platform::startTimer(
                int(qMax<qint64>(dueMs - now / 1000, 1)),
                [this, dueMs, alive, deliver] {
                    // An expired pointer means the ports, and with them this wire, are gone.
                    if (alive.expired())
                        return;
                    // The batch is taken out before delivery; after drop() it is missing and the
                    // timer does nothing.
                    auto node = batches.extract(dueMs);
                    if (node.empty())
                        return;
                    for (const InFlight& f : node.mapped())
                        deliver(f.byte, f.settings);
                },
                true);
        }
    }

    // The line is cut: what was still crossing it never arrives.
    void drop()
    {
        batches.clear();
        // A reset clock lets the next character start at the time it is sent.
        freeAt = 0;
    }
};

// The state of one port number, shared by the host's backend and the peer.
struct VirtualSerialLine {
    VirtualSerialPorts* ports = nullptr;
    int number = 0;
    bool present = true;
    // A busy line refuses every open.
    bool busy = false;
    // A broken line fails every write and DTR change.
    bool broken = false;
    VirtualSerialPeer* peer = nullptr;
    VirtualSerialBackend* backend = nullptr; // the host's opening, if any
    SerialSettings hostSettings;
    bool dtr = false;
    VirtualWire toPeer;
    VirtualWire toHost;
};

class VirtualSerialBackend final : public SerialBackend {
public:
    explicit VirtualSerialBackend(VirtualSerialLine* line) : m_line(line) {}
    // Closing here keeps the line from pointing at a destroyed backend.
    ~VirtualSerialBackend() override { close(); }

    bool open(const SerialSettings& settings, QString* error) override
    {
        if (!m_line->present) {
            *error = QStringLiteral("no such device");
            return false;
        }
        // Only one backend may hold a line. Refusals for a busy or held line are logged; an absent
        // port is not.
        if (m_line->busy || m_line->backend) {
            m_line->ports->record(m_line->number, VirtualSerialPorts::Event::OpenRefused);
            *error = QStringLiteral("the port is in use");
            return false;
        }
        m_line->backend = this;
        m_line->hostSettings = settings;
        // Each opening starts with DTR off, without logging an event.
        m_line->dtr = false;
        m_open = true;
        m_line->ports->record(m_line->number, VirtualSerialPorts::Event::Open);
        if (m_line->peer)
            m_line->peer->hostOpened();
        return true;
    }

    void close() override
    {
        // A second close, or a close without an open, does nothing.
        if (!m_open)
            return;
        m_open = false;
        // Closing a line drops DTR, as a real port does.
        if (m_line->dtr)
            setLine(false);
        m_line->backend = nullptr;
        m_line->ports->record(m_line->number, VirtualSerialPorts::Event::Close);
        if (m_line->peer)
            m_line->peer->hostClosed();
    }

    bool write(const QByteArray& bytes) override
    {
        if (!m_open || m_line->broken || !m_line->present)
            return false;
        // Bytes are logged only when the write is accepted.
        for (char c : bytes)
            m_line->ports->record(m_line->number, VirtualSerialPorts::Event::Write, quint8(c));
        VirtualSerialLine* line = m_line;
        line->toPeer.send(bytes, line->hostSettings, line->ports->m_alive,
                          [line](quint8 byte, const SerialSettings& s) {
                              // Peer and settings are checked on arrival, so a byte reaching a
                              // detached peer or one with other settings is lost.
                              if (line->peer && line->peer->peerSettings() == s)
                                  line->peer->hostByte(byte);
                          });
        return true;
    }

    bool setDtr(bool on) override
    {
        if (!m_open || m_line->broken || !m_line->present)
            return false;
        // Asking for the state DTR already has logs nothing and tells the peer nothing.
        if (m_line->dtr != on)
            setLine(on);
        return true;
    }

private:
    void setLine(bool on)
    {
        m_line->dtr = on;
        m_line->ports->record(m_line->number,
                              on ? VirtualSerialPorts::Event::DtrOn : VirtualSerialPorts::Event::DtrOff);
        if (m_line->peer)
            m_line->peer->hostDtrChanged(on);
    }

    VirtualSerialLine* m_line;
    bool m_open = false;
};

VirtualSerialPeer::~VirtualSerialPeer()
{
    // Unlinking keeps the line from calling a destroyed peer.
    if (m_line)
        m_line->peer = nullptr;
}

bool VirtualSerialPeer::hostOpen() const
{
    return m_line && m_line->backend;
}

void VirtualSerialPeer::send(const QByteArray& bytes)
{
    if (!m_line)
        return;
    VirtualSerialLine* line = m_line;
    line->toHost.send(bytes, m_settings, line->ports->m_alive, [line](quint8 byte, const SerialSettings& s) {
        // A byte arrives only while a backend holds the line with matching settings, and each byte
        // comes in its own onReceived call.
        if (line->backend && line->hostSettings == s && line->backend->onReceived)
            line->backend->onReceived(QByteArray(1, char(byte)));
    });
}

VirtualSerialPorts::VirtualSerialPorts() = default;

VirtualSerialPorts::~VirtualSerialPorts()
{
    // Peers outlive the ports here, so they are cut loose; pending timers stop through m_alive.
    for (auto& [number, line] : m_lines) {
        if (line->peer)
            line->peer->m_line = nullptr;
    }
}

// Creates the line on first use and otherwise keeps its busy, broken and open state. A different
// peer replaces the old one, which is unlinked, and a null peer leaves the line silent.
void VirtualSerialPorts::addPort(int portNumber, VirtualSerialPeer* peer)
{
    auto& line = m_lines[portNumber];
    if (!line) {
        line = std::make_unique<VirtualSerialLine>();
        line->ports = this;
        line->number = portNumber;
    }
    line->present = true;
    if (line->peer && line->peer != peer)
        line->peer->m_line = nullptr;
    line->peer = peer;
    if (peer)
        peer->m_line = line.get();
}

void VirtualSerialPorts::removePort(int portNumber)
{
    // The line stays, so an open backend keeps pointing at it; its writes and any new open now
    // fail.
    auto it = m_lines.find(portNumber);
    if (it != m_lines.end())
        it->second->present = false;
}

void VirtualSerialPorts::setBusy(int portNumber, bool busy)
{
    // A missing port is created first, and an existing peer is kept.
    addPort(portNumber, m_lines.count(portNumber) ? m_lines[portNumber]->peer : nullptr);
    m_lines[portNumber]->busy = busy;
}

void VirtualSerialPorts::setBroken(int portNumber, bool broken)
{
    auto it = m_lines.find(portNumber);
    if (it != m_lines.end())
        it->second->broken = broken;
}

void VirtualSerialPorts::unplug(int portNumber)
{
    auto it = m_lines.find(portNumber);
    if (it == m_lines.end())
        return;
    it->second->present = false;
    it->second->toPeer.drop();
    it->second->toHost.drop();
    if (it->second->backend && it->second->backend->onLost)
        it->second->backend->onLost();
}

std::unique_ptr<SerialBackend> VirtualSerialPorts::create(int portNumber)
{
    auto it = m_lines.find(portNumber);
    // A present but busy port still gets a backend; its open() is what fails.
    if (it == m_lines.end() || !it->second->present)
        return nullptr;
    return std::make_unique<VirtualSerialBackend>(it->second.get());
}

void VirtualSerialPorts::record(int port, Event::Kind kind, quint8 byte)
{
    m_events.push_back({nowMicroseconds(), port, kind, byte});
}

QStringList VirtualSerialPorts::describe(bool withWrites) const
{
    QStringList out;
    for (const Event& e : m_events) {
        QString what;
        switch (e.kind) {
        case Event::Open:
            what = QStringLiteral("open %1").arg(e.port);
            break;
        case Event::OpenRefused:
            what = QStringLiteral("refused %1").arg(e.port);
            break;
        case Event::Close:
            what = QStringLiteral("close %1").arg(e.port);
            break;
        case Event::DtrOn:
            what = QStringLiteral("dtr %1 on").arg(e.port);
            break;
        case Event::DtrOff:
            what = QStringLiteral("dtr %1 off").arg(e.port);
            break;
        case Event::Write:
            if (!withWrites)
                continue;
            what = QStringLiteral("write %1 %2").arg(e.port).arg(e.byte, 2, 16, QLatin1Char('0'));
            break;
        }
        // The time is shown in whole milliseconds by integer division.
        out << QStringLiteral("%1 %2").arg(e.timeMicroseconds / 1000).arg(what);
    }
    return out;
}

} // namespace platform
