#pragma once

#include "platform/controls/VirtualSerialPort.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <set>
#include <vector>

namespace ostrel::test {

// The robot's boot loader as the program meets it over a serial line, for
// tests: a DTR reset restarts it and it announces itself ("\xFF" "B32" with
// an erased flash, "\xFF" "MR32" when a firmware is present, then CR LF);
// it expects the handshake answer to its 0xFF, then page frames, which it
// unscrambles with its own decoder, checks (keys, page range, checksum) and
// writes into its flash. Any error is answered with "@" and ends the session
// until the next reset. When no handshake comes, or the line has been quiet
// for a while after a transfer, it starts the application.
//
// Written from the protocol, not from the program's encoder: the decoder
// reads the same fixed settings and key values the robot holds.
class BootLoaderModel : public platform::VirtualSerialPeer {
public:
    static constexpr int kFlashSize = 16384;
    static constexpr int kPageSize = 128;
    // Pages from here on belong to the boot section and are never written.
    static constexpr int kBootSectionPage = 112;
    static constexpr int kStartupMs = 10;
    static constexpr int kHandshakeWindowMs = 10;
    static constexpr int kQuietMs = 1000;

    // The key value at a key-table position 1 to 7,170.
    using KeyLookup = std::function<int(int position)>;

    explicit BootLoaderModel(KeyLookup keys);
    ~BootLoaderModel() override;

    struct Decoded {
        int data;
        int key;
    };
    // Unscrambles one pair of wire bytes into the data byte and its key.
    static Decoded decodePair(quint8 first, quint8 second);

    std::vector<quint8>& flash() { return m_flash; }
    bool firmwarePresent() const;

    // Test switches.
    void setExpectedHandshake(int value) { m_expectedHandshake = value; }
    // Sends "@" right after the given number of pages of a session were
    // written (-1: never).
    void setAbortAfterPages(int pages) { m_abortAfterPages = pages; }
    // Gives up right after the given number of pages of a session were
    // written, as on a flat battery or a switch pressed during the update:
    // starts what its flash holds, which announces itself with the
    // application's banner (-1: never).
    void setStartApplicationAfterPages(int pages) { m_startApplicationAfterPages = pages; }
    // Sends the banner line now, as if the robot had just restarted.
    void announce();
    // Restarts into the boot loader, as a reset with a switch held: its own
    // banner, whatever the flash holds.
    void announceBootLoader();
    // Fails the session now with "@", as on any error it finds.
    void abortSession(const QString& why) { fail(why); }

    enum class State { Application, Reset, AwaitHandshake, Receiving, Failed };
    State state() const { return m_state; }

    // What happened, for the tests to check.
    int resets() const { return m_resets; }
    int bannersSent() const { return m_bannersSent; }
    int applicationStarts() const { return m_applicationStarts; }
    int abortsSent() const { return m_abortsSent; }
    // Pages written, in order of arrival (counted from 0), over all sessions.
    const std::vector<int>& pagesWritten() const { return m_pagesWritten; }
    // The key of each handshake answer received.
    const std::vector<int>& handshakeKeys() const { return m_handshakeKeys; }
    // Every byte received from the host, in order.
    const QByteArray& received() const { return m_received; }
    QString lastError() const { return m_lastError; }

protected:
    void hostDtrChanged(bool on) override;
    void hostByte(quint8 byte) override;
    // The application takes over the line; the simulated robot hooks in here.
    virtual void applicationStarted() {}
    virtual void applicationByte(quint8 byte) { Q_UNUSED(byte); }

private:
    void judgeHandshake(quint64 session);
    void framePair(const Decoded& pair);
    void announceWith(const QByteArray& banner);
    void fail(const QString& why);
    void startApplication();
    void armQuietTimer();
    int expectedKey(int page, int offset) const;

    void later(qint64 microseconds, std::function<void()> fn);

    KeyLookup m_keys;
    std::set<int> m_timers;
    std::vector<quint8> m_flash;
    State m_state = State::Application;
    quint64 m_session = 0;
    int m_expectedHandshake;
    int m_abortAfterPages = -1;
    int m_startApplicationAfterPages = -1;
    int m_sessionPages = 0;
    std::vector<quint8> m_pending; // first byte of a wire pair
    bool m_handshakeSeen = false;
    bool m_handshakeOk = false;
    bool m_handshakeOverdue = false; // judged before any answer came
    int m_lastKey = 0;

    // The frame being received.
    int m_framePos = 0;
    int m_framePage = 0;
    int m_frameSum = 0;
    std::vector<quint8> m_frameData;
    qint64 m_lastByteAt = 0;

    int m_resets = 0;
    int m_bannersSent = 0;
    int m_applicationStarts = 0;
    int m_abortsSent = 0;
    std::vector<int> m_pagesWritten;
    std::vector<int> m_handshakeKeys;
    QByteArray m_received;
    QString m_lastError;
};

} // namespace ostrel::test
