#pragma once

#include "platform/controls/SerialControl.h"

#include <QByteArray>

#include <memory>

namespace testsupport {

// One serial port whose far end puts any number of bytes into the host's
// receive buffer at once, as a device that outruns the program does. The
// test then raises the receive events itself: through the event dispatch
// each takes a millisecond of virtual time, far too slow for the megabytes
// that a robot sends in an hour. Writes and DTR changes succeed and are
// kept; every other port number names no device.
class BulkSerialLine final : public platform::SerialPortProvider {
public:
    explicit BulkSerialLine(int portNumber) : m_portNumber(portNumber) {}
    ~BulkSerialLine() override
    {
        if (m_open)
            m_open->m_line = nullptr;
    }

    std::unique_ptr<platform::SerialBackend> create(int portNumber) override
    {
        if (portNumber != m_portNumber)
            return nullptr;
        return std::make_unique<Backend>(*this);
    }

    // Hands the bytes to the open port's host; false when the port is closed.
    bool deliver(const QByteArray& bytes)
    {
        if (!m_open || !m_open->onReceived)
            return false;
        m_open->onReceived(bytes);
        return true;
    }

    // Every byte the host wrote, over all openings.
    const QByteArray& written() const { return m_written; }

private:
    class Backend final : public platform::SerialBackend {
    public:
        explicit Backend(BulkSerialLine& line) : m_line(&line) {}
        ~Backend() override { close(); }

        bool open(const platform::SerialSettings&, QString*) override
        {
            if (m_line)
                m_line->m_open = this;
            return m_line != nullptr;
        }
        void close() override
        {
            if (m_line && m_line->m_open == this)
                m_line->m_open = nullptr;
        }
        bool write(const QByteArray& bytes) override
        {
            if (m_line)
                m_line->m_written += bytes;
            return m_line != nullptr;
        }
        bool setDtr(bool) override { return m_line != nullptr; }

        BulkSerialLine* m_line;
    };

    int m_portNumber;
    Backend* m_open = nullptr;
    QByteArray m_written;
};

} // namespace testsupport
