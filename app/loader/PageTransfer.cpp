#include "app/loader/PageTransfer.h"

#include "app/loader/ScramblerSettings.h"
#include "platform/services/Services.h"

namespace ostrel {

PageTransfer::PageTransfer(LinkPort& port, LinkState& state, MainSurface& surface, EndOfRun& endOfRun,
                           Scrambler& scrambler, const KeyTable& keyTable, const FirmwareImage& firmwareImage,
                           ProgramSource& program)
    : m_port(port), m_state(state), m_surface(surface), m_endOfRun(endOfRun), m_scrambler(scrambler),
      m_keyTable(keyTable), m_firmwareImage(firmwareImage), m_program(program)
{
}

int PageTransfer::lastProgramPage(int codeLength)
{
    // (codeLength + 2) / 128 + 73 in exact arithmetic, halves to the even page.
    const int numerator = codeLength + 2 + kFirstProgramPage * kPageSize;
    int page = numerator / kPageSize;
    const int twiceRest = 2 * (numerator % kPageSize);
    if (twiceRest > kPageSize || (twiceRest == kPageSize && page % 2 != 0))
        ++page;
    return page;
}

int PageTransfer::firmwareKeyPosition(int imageIndex)
{
    return imageIndex <= ScramblerSettings::firmwareKeyThreshold
               ? imageIndex
               : imageIndex - ScramblerSettings::firmwareKeyFold;
}

int PageTransfer::userKeyPosition(int imageIndex)
{
    return imageIndex - ScramblerSettings::userKeyOffset;
}

void PageTransfer::encode(QByteArray& frame)
{
    const auto wire = m_scrambler.scramble();
    frame.append(char(wire[0]));
    frame.append(char(wire[1]));
}

void PageTransfer::send(const QByteArray& frame)
{
    if (!m_port.CM1().writeBytes(frame)) {
        stopCountingQuiet();
        throw LinkFailure{m_port.CM1().lastError()};
    }
}

PageTransfer::Frame PageTransfer::sendFrame(int pageNumber, const std::function<int(int)>& byteAt,
                                            const std::function<int(int)>& keyPosition,
                                            float progressAfterData)
{
    // Whatever runs on the robot since its restart would take the frame's
    // bytes for its own.
    if (m_state.robotRestarted)
        return Frame::Restarted;
    if (platform::tickCount() - *m_lineQuietSince > quint32(kLongestQuietMs)) {
        m_state.transferOk = 0;
        return Frame::Late;
    }
    // The frame goes out in one write: its bytes reach the line in the same
    // order, and only the pause after it is part of the protocol.
    QByteArray frame;
    frame.reserve(2 * (kPageSize + 3));
    m_scrambler.dataBits = QStringLiteral("00000000");
    encode(frame);
    m_scrambler.dataBits = GetDecBinStr(pageNumber - 1);
    encode(frame);
    for (int byteIndex = 1; byteIndex <= kPageSize; ++byteIndex) {
        const int imageIndex = (pageNumber - 1) * kPageSize + byteIndex;
        m_scrambler.dataBits = GetDecBinStr(byteAt(imageIndex));
        m_scrambler.keyBits = GetDecBinStr(m_keyTable.key(keyPosition(imageIndex)));
        m_pageSum += GetBinDecNum(m_scrambler.dataBits);
        encode(frame);
        // An abort from the robot arrives only during the pauses, so the run
        // notices it here, after the first data byte of the next frame.
        if (m_state.transferOk == 0) {
            send(frame);
            return Frame::Stopped;
        }
    }
    m_surface.setProgressValue(progressAfterData);
    m_scrambler.dataBits = GetDecBinStr(m_pageSum % 256);
    m_scrambler.keyBits = GetDecBinStr(ScramblerSettings::checksumKey).rightJustified(8, QLatin1Char('0'));
    encode(frame);
    send(frame);
    m_lineQuietSince = platform::tickCount();
    m_port.Delay(kFramePauseMs);
    return Frame::Sent;
}

void PageTransfer::failUnlessTheLastPageWasTaken(const QString& status)
{
    // The robot writes a page in the pause after its frame and never says
    // that it has: only a pause that ran out with the robot still on the line
    // shows that it took the last page, whose bytes may still have been
    // crossing the line when the port went. A port lost in that pause ends
    // the run as one lost between any two pages does, and the status says,
    // as for an abort in that pause, that the run failed.
    if (m_port.CM1().isOpen())
        return;
    stopCountingQuiet();
    throw LinkFailure{m_port.CM1().lastError(), status};
}

void PageTransfer::lineQuietFromNow()
{
    m_lineQuietSince = platform::tickCount();
}

void PageTransfer::countQuietUnlessCounted()
{
    if (!m_lineQuietSince)
        lineQuietFromNow();
}

void PageTransfer::updateFirmware()
{
    m_lastPage = kFirmwarePages;
    m_state.transferOk = 1;
    countQuietUnlessCounted();
    m_port.Delay(kFramePauseMs);
    if (m_state.programRequested)
        m_surface.setStatusText(QStringLiteral("Updating Firmware. . . ."));
    m_surface.setProgressMax(kFirmwarePages);
    m_surface.setProgressMin(0);
    m_pageSum = 0;
    m_pageNumber = 1;
    const auto firmwareByte = [this](int imageIndex) { return int(m_firmwareImage[imageIndex - 1]); };
    while (m_pageNumber <= m_lastPage) {
        const Frame frame = sendFrame(m_pageNumber, firmwareByte, firmwareKeyPosition, float(m_pageNumber));
        if (frame != Frame::Sent) {
            // The link tells of a restart once the run has unwound.
            if (frame != Frame::Restarted)
                m_surface.setStatusText(QStringLiteral("Error Occoured, Please try again"));
            m_state.firmwareOk = false;
            stopCountingQuiet();
            return;
        }
        ++m_pageNumber;
        m_pageSum = 0;
    }
    // Usable only once the robot is known to have taken the last page.
    m_state.firmwareOk = false;
    failUnlessTheLastPageWasTaken(QStringLiteral("Update Failed, try again."));
    if (m_state.robotRestarted) {
        stopCountingQuiet();
        return;
    }
    if (m_state.transferOk != 0) {
        m_surface.setStatusText(QStringLiteral("Firmware Update Complete."));
        m_state.firmwareOk = true;
        platform::beep();
    } else {
        m_surface.setStatusText(QStringLiteral("Update Failed, try again."));
        m_state.firmwareOk = false;
        stopCountingQuiet();
    }
}

void PageTransfer::programPages()
{
    m_lastPage = lastProgramPage(m_program.codeLength());
    if (m_state.firmwareOk) {
        m_state.transferOk = 1;
    } else {
        m_state.transferOk = 0;
        m_surface.setStatusText(QStringLiteral("Update & Program failed. Try Again."));
    }
    countQuietUnlessCounted();
    m_port.Delay(kFramePauseMs);
    if (m_state.programRequested)
        m_surface.setStatusText(QStringLiteral("Programming. . . ."));
    m_surface.setProgressMax(float(m_lastPage - kFirmwarePages));
    m_surface.setProgressMin(0);
    m_pageSum = 0;
    m_pageNumber = kFirstProgramPage;
    const std::vector<quint8>& image = m_program.programImage();
    const auto programByte = [&image](int imageIndex) { return int(image.at(imageIndex)); };
    while (m_pageNumber <= m_lastPage) {
        const Frame frame =
            sendFrame(m_pageNumber, programByte, userKeyPosition, float(m_pageNumber - kFirstProgramPage));
        if (frame != Frame::Sent) {
            if (frame != Frame::Restarted)
                m_surface.setStatusText(QStringLiteral("Error Occoured, Please try again"));
            stopCountingQuiet();
            return;
        }
        ++m_pageNumber;
        m_pageSum = 0;
    }
    failUnlessTheLastPageWasTaken(QStringLiteral("Program Failed, try again."));
    // The robot may have lost the last page: the link ends the run.
    if (m_state.robotRestarted) {
        stopCountingQuiet();
        return;
    }

    if (m_state.transferOk != 0) {
        m_surface.setStatusText(QStringLiteral("Program Complete."));
        m_state.programRequested = false;
        platform::beep();
    } else {
        m_surface.setStatusText(QStringLiteral("Program Failed, try again."));
    }
    m_surface.setProgressValue(m_surface.progressMax());
    m_surface.setConnectionIconVisible(false);
    stopCountingQuiet();
    m_endOfRun.restart();
    m_state.handshakeDone = true;
    m_port.Reset();
    m_port.cmdDisconnect_Click();
    m_state.transferOk = 0;
}

} // namespace ostrel
