/*
 * Plays the robot's boot loader as a serial peer driven by the host's DTR line and bytes. A DTR
 * rise ends the session and its fall schedules announce, which sends a banner and schedules
 * judgeHandshake. hostByte gathers wire bytes into pairs, takes the first decoded pair as the
 * handshake answer and passes later ones to framePair, which checks and writes each page and
 * re-arms the quiet timer. Every delayed step goes through later and captures m_session; a reset
 * or a new banner increments it, so steps still pending from the old session do nothing.
 */
#include "tests/support/BootLoaderModel.h"

#include "app/loader/ScramblerSettings.h"
#include "platform/services/Services.h"

namespace ostrel::test {

namespace {

constexpr int kKeyTableSize = 7170;

const QByteArray kApplicationBanner("\xFF"
                                    "MR32\r\n");
const QByteArray kBootLoaderBanner("\xFF"
                                   "B32\r\n");

// Built on the millisecond tick count, so the resolution is 1 ms: tick 25 gives 25000.
qint64 nowMicroseconds()
{
    return qint64(platform::tickCount()) * 1000;
}

} // namespace

// Flash starts erased, every byte 0xFF, so firmwarePresent is false until a page or the test
// writes its first two bytes.
BootLoaderModel::BootLoaderModel(KeyLookup keys)
    : m_keys(std::move(keys)), m_flash(kFlashSize, 0xFF),
      m_expectedHandshake(ScramblerSettings::handshakeAnswer)
{
}

BootLoaderModel::~BootLoaderModel()
{
    for (int id : m_timers)
        platform::stopTimer(id);
}

// Rounds the delay up to whole milliseconds: 1500 µs waits 2 ms, 1 µs waits 1 ms. The id sits in a
// shared int because startTimer returns it only after the callback exists.
void BootLoaderModel::later(qint64 microseconds, std::function<void()> fn)
{
    // Timers of a destroyed model must not call into it; each removes its
    // own id when it fires.
    auto id = std::make_shared<int>(0);
    *id = platform::startTimer(
        int((microseconds + 999) / 1000),
        [this, id, fn] {
            m_timers.erase(*id);
            fn();
        },
        true);
    m_timers.insert(*id);
}

BootLoaderModel::Decoded BootLoaderModel::decodePair(quint8 first, quint8 second)
{
    Decoded out{0, 0};
    // The first byte is the high half; bit i from the top goes, per bitInterleave[i], to key or
    // data at bit 7 - digit, so digit 0 sets 0x80.
    const quint16 wire = quint16(first << 8 | second);
    for (int i = 0; i < 16; ++i) {
        const int bit = (wire >> (15 - i)) & 1;
        const auto& source = ScramblerSettings::bitInterleave[i];
        int& target = source.fromKey ? out.key : out.data;
        target |= bit << (7 - source.digit);
    }
    return out;
}

bool BootLoaderModel::firmwarePresent() const
{
    return m_flash[0] != 0xFF || m_flash[1] != 0xFF;
}

int BootLoaderModel::expectedKey(int page, int offset) const
{
    // Counts from 1: page 3 offset 5 gives 3 * 128 + 5 + 1 = 390. Pages from 72 on map through
    // userKeyOffset, lower ones through the firmware threshold and fold.
    const int imageIndex = page * kPageSize + offset + 1;
    int position;
    if (page < 72)
        position = imageIndex <= ScramblerSettings::firmwareKeyThreshold
                       ? imageIndex
                       : imageIndex - ScramblerSettings::firmwareKeyFold;
    else
        position = imageIndex - ScramblerSettings::userKeyOffset;
    if (position < 1 || position > kKeyTableSize)
        return -1;
    return m_keys(position);
}

void BootLoaderModel::hostDtrChanged(bool on)
{
    if (on) {
        // A new session number voids pending timers; a half-received pair is dropped.
        ++m_session;
        ++m_resets;
        m_state = State::Reset;
        m_pending.clear();
        return;
    }
    if (m_state != State::Reset)
        return;
    const quint64 session = m_session;
    // If DTR rises again within kStartupMs, the session moves on and this timer does nothing.
    later(kStartupMs * 1000, [this, session] {
        if (session == m_session && m_state == State::Reset)
            announce();
    });
}

void BootLoaderModel::announce()
{
    announceWith(firmwarePresent() ? kApplicationBanner : kBootLoaderBanner);
}

void BootLoaderModel::announceBootLoader()
{
    announceWith(kBootLoaderBanner);
}

void BootLoaderModel::announceWith(const QByteArray& banner)
{
    const quint64 session = ++m_session;
    m_state = State::AwaitHandshake;
    m_pending.clear();
    m_handshakeSeen = false;
    m_handshakeOk = false;
    m_handshakeOverdue = false;
    m_sessionPages = 0;
    m_framePos = 0;
    send(banner);
    ++m_bannersSent;
    // The answer to the leading 0xFF crosses the wire while the rest of the
    // line goes out; it is judged once the whole line has been sent.
    const qint64 lineTime = banner.size() * peerSettings().characterMicroseconds();
    later(lineTime + kHandshakeWindowMs * 1000, [this, session] { judgeHandshake(session); });
}

void BootLoaderModel::judgeHandshake(quint64 session)
{
    if (session != m_session || m_state != State::AwaitHandshake)
        return;
    if (!m_handshakeSeen) {
        // An erased robot has nothing to start and keeps waiting.
        if (firmwarePresent())
            startApplication();
        else
            m_handshakeOverdue = true;
        return;
    }
    if (!m_handshakeOk) {
        fail(QStringLiteral("wrong handshake answer"));
        return;
    }
    m_state = State::Receiving;
    armQuietTimer();
}

void BootLoaderModel::hostByte(quint8 byte)
{
    m_received.append(char(byte));
    m_lastByteAt = nowMicroseconds();
    switch (m_state) {
    case State::Application:
        applicationByte(byte);
        return;
    case State::Reset:
    case State::Failed:
        return;
    case State::AwaitHandshake:
    case State::Receiving:
        break;
    }
    m_pending.push_back(byte);
    if (m_pending.size() < 2)
        return;
    const Decoded pair = decodePair(m_pending[0], m_pending[1]);
    m_pending.clear();
    if (m_state == State::AwaitHandshake) {
        // Only the first pair of a session counts as the answer; later pairs before judgeHandshake
        // are dropped.
        if (!m_handshakeSeen) {
            m_handshakeSeen = true;
            m_handshakeKeys.push_back(pair.key);
            m_handshakeOk = pair.data == m_expectedHandshake;
            // The answer's key is the one the frame start and page number must carry.
            m_lastKey = pair.key;
            if (m_handshakeOverdue)
                judgeHandshake(m_session);
        }
        return;
    }
    framePair(pair);
}

void BootLoaderModel::framePair(const Decoded& pair)
{
    // Frame positions: 0 the start pair, 1 the page number, 2 to 129 the 128 data bytes, 130 the
    // checksum.
    const int pos = m_framePos++;
    if (pos == 0) {
        if (pair.data != 0 || pair.key != m_lastKey)
            return fail(QStringLiteral("bad frame start %1 key %2").arg(pair.data).arg(pair.key));
        m_frameSum = 0;
        m_frameData.clear();
        return;
    }
    if (pos == 1) {
        if (pair.key != m_lastKey)
            return fail(QStringLiteral("bad page-number key %1").arg(pair.key));
        if (pair.data >= kBootSectionPage)
            return fail(QStringLiteral("page %1 lies in the boot section").arg(pair.data));
        m_framePage = pair.data;
        return;
    }
    if (pos < 2 + kPageSize) {
        const int expected = expectedKey(m_framePage, pos - 2);
        // Each data byte's key must match the table for its place; an accepted key becomes
        // m_lastKey.
        if (expected < 0 || pair.key != expected)
            return fail(QStringLiteral("page %1 byte %2: key %3, expected %4")
                            .arg(m_framePage)
                            .arg(pos - 2)
                            .arg(pair.key)
                            .arg(expected));
        m_frameData.push_back(quint8(pair.data));
        m_frameSum += pair.data;
        m_lastKey = pair.key;
        return;
    }
    if (pair.key != ScramblerSettings::checksumKey)
        return fail(QStringLiteral("page %1: checksum key %2").arg(m_framePage).arg(pair.key));
    // The sum is kept unbounded and compared modulo 256: 128 bytes of 0xFF sum to 32640, checksum
    // 128.
    if (pair.data != m_frameSum % 256)
        return fail(QStringLiteral("page %1: checksum %2, expected %3")
                        .arg(m_framePage)
                        .arg(pair.data)
                        .arg(m_frameSum % 256));
    m_lastKey = pair.key;
    // A page reaches flash only after its checksum passes, at byte page * 128.
    std::copy(m_frameData.begin(), m_frameData.end(), m_flash.begin() + m_framePage * kPageSize);
    m_pagesWritten.push_back(m_framePage);
    m_framePos = 0;
    ++m_sessionPages;
    if (m_sessionPages == m_abortAfterPages)
        return fail(QStringLiteral("aborted on request after %1 pages").arg(m_sessionPages));
    if (m_sessionPages == m_startApplicationAfterPages) {
        startApplication();
        send(kApplicationBanner);
        ++m_bannersSent;
        return;
    }
    armQuietTimer();
}

void BootLoaderModel::fail(const QString& why)
{
    m_lastError = why;
    m_state = State::Failed;
    ++m_abortsSent;
    send(QByteArray("@"));
}

void BootLoaderModel::startApplication()
{
    m_state = State::Application;
    ++m_applicationStarts;
    applicationStarted();
}

void BootLoaderModel::armQuietTimer()
{
    const quint64 session = m_session;
    const qint64 since = nowMicroseconds() - m_lastByteAt;
    // Waits out what remains of kQuietMs since the last byte, at least 1 ms: a byte 300 ms ago
    // gives 700 ms, one 1200 ms ago gives 1 ms.
    const qint64 wait = qMax<qint64>(kQuietMs * 1000 - since, 1000);
    later(wait, [this, session] {
        if (session != m_session || m_state != State::Receiving)
            return;
        // A byte that came meanwhile re-arms the timer; without firmware the model stays in
        // Receiving.
        if (nowMicroseconds() - m_lastByteAt >= kQuietMs * 1000) {
            if (firmwarePresent())
                startApplication();
            return;
        }
        armQuietTimer();
    });
}

} // namespace ostrel::test
