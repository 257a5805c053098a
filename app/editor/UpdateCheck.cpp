/*
 * Runs the update check. start sends a GET for the version file and starts a time limit of its
 * own. The first of replied and timedOut ends the wait through stopWaiting, which reports
 * setWaiting(false), and only then shows a message. isWaiting is m_request != 0, so both ids are
 * zeroed whenever a check ends. judge trims the reply and compares its "V" number with the
 * program's own.
 */
#include "app/editor/UpdateCheck.h"

#include "app/editor/ApplicationTitle.h"
#include "app/editor/WebSite.h"

#include <QRegularExpression>

#include <optional>

namespace ostrel {

const QString UpdateCheck::kTimeOutDescription = QStringLiteral("The server did not answer in time.");

namespace {

bool isTrimmed(QChar c)
{
    // U+FEFF is trimmed as well, for a mark that arrives already decoded.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0xFEFF);
}

// The reply arrives as single-byte text, where a UTF-8 byte-order mark
// reads as these three characters.
const QString kUtf8ByteOrderMark = QStringLiteral("\u00EF\u00BB\u00BF");

QString trimmedReply(QString reply)
{
    if (reply.startsWith(kUtf8ByteOrderMark))
        reply.remove(0, kUtf8ByteOrderMark.size());
    qsizetype begin = 0;
    qsizetype end = reply.size();
    while (begin < end && isTrimmed(reply[begin]))
        ++begin;
    while (end > begin && isTrimmed(reply[end - 1]))
        --end;
    return reply.mid(begin, end - begin);
}

// "V" and a decimal number, nothing else.
std::optional<double> versionNumber(const QString& text)
{
    // "V4" and "V4.25" match; "v4", "V4." and "V 4" do not.
    static const QRegularExpression version(QStringLiteral("^V(\\d+(?:\\.\\d+)?)$"));
    const QRegularExpressionMatch match = version.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The number is compared as a decimal, so "V4.10" (4.1) counts as older than "V4.9" (4.9).
    return match.captured(1).toDouble();
}

} // namespace

UpdateCheck::UpdateCheck(const Settings& settings, std::function<void(bool waiting)> setWaiting)
    : m_settings(settings), m_setWaiting(std::move(setWaiting))
{
}

UpdateCheck::~UpdateCheck()
{
    cancel();
}

UpdateCheck::Verdict UpdateCheck::judge(const QString& reply)
{
    const QString text = trimmedReply(reply);
    if (text.isEmpty())
        return Verdict::NoReply;
    const std::optional<double> offered = versionNumber(text);
    if (!offered)
        return Verdict::Ignored;
    // kProgramVersion must match the same pattern, because its result is dereferenced unchecked.
    // An offered version that is equal or older gives UpToDate.
    return *offered > *versionNumber(kProgramVersion) ? Verdict::NewVersion : Verdict::UpToDate;
}

void UpdateCheck::start()
{
    if (isWaiting())
        return;
    // doEvents can run other handlers, another start among them, so the waiting test is repeated
    // after it.
    platform::doEvents();
    if (isWaiting())
        return;
    // The check waits on its own time limit rather than on the transfer's,
    // so that a stalled server cannot hold the window.
    m_request = platform::startHttpGet(WebSite::address(m_settings, WebSite::kVersionFile),
                                       [this](const platform::HttpResult& result) { replied(result); });
    // The last argument makes the timer single-shot, which timedOut relies on.
    m_timeLimit = platform::startTimer(kTimeLimitMs, [this] { timedOut(); }, true);
    if (m_setWaiting)
        m_setWaiting(true);
}

void UpdateCheck::cancel()
{
    if (!isWaiting())
        return;
    platform::cancelHttpGet(m_request);
    stopWaiting();
}

void UpdateCheck::stopWaiting()
{
    platform::stopTimer(m_timeLimit);
    m_timeLimit = 0;
    m_request = 0;
    if (m_setWaiting)
        m_setWaiting(false);
}

void UpdateCheck::timedOut()
{
    // The timer is single-shot and ends with this call.
    m_timeLimit = 0;
    cancel();
    tell(kTimeOutDescription);
}

void UpdateCheck::replied(const platform::HttpResult& result)
{
    // The window is released before any message box, as the constructor's contract requires.
    stopWaiting();
    if (!result.ok) {
        tell(result.errorDescription);
        return;
    }
    switch (judge(result.text)) {
    case Verdict::UpToDate:
        tell(QStringLiteral("Latest version is installed. No updates available."));
        break;
    // The transfer succeeded but the body was blank after trimming.
    case Verdict::NoReply:
        tell(QStringLiteral("Error connecting server."));
        break;
    case Verdict::NewVersion:
        tell(QStringLiteral("New Version Availabe. Click OK to start download."));
        WebSite::open(m_settings, WebSite::kInstaller);
        break;
    // A reply that is not in the "V" form shows nothing.
    case Verdict::Ignored:
        break;
    }
}

void UpdateCheck::tell(const QString& text)
{
    platform::messageBox(text, platform::MessageButtons::Ok, platform::MessageIcon::None, kApplicationTitle);
}

} // namespace ostrel
