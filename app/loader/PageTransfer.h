#pragma once

#include "app/data/FirmwareImage.h"
#include "app/data/KeyTable.h"
#include "app/loader/MainSurface.h"
#include "app/loader/EndOfRun.h"
#include "app/loader/LinkState.h"
#include "app/loader/ProgramSource.h"
#include "app/loader/Scrambler.h"

#include <functional>
#include <optional>

namespace ostrel {

// Writes the robot's flash page by page: the built-in firmware when the
// robot runs its boot loader, then the program image. Every page goes out as
// one frame (0x00, page number from 0, 128 data bytes, checksum), each byte
// scrambled into two wire bytes; a 100 ms pause follows every frame and
// precedes the first. The robot's only answer is the abort "@".
class PageTransfer {
public:
    static constexpr int kPageSize = 128;
    static constexpr int kFirmwarePages = 72;
    static constexpr int kFirstProgramPage = 73;
    // The last page whose bytes all find a key-table position.
    static constexpr int kLastKeyedPage = 112;
    static constexpr int kFramePauseMs = 100;
    // The boot loader starts the firmware it holds once the line has been
    // quiet for a second. When a pause was held far beyond its length (by a
    // modal box that the user opened during it), the next frame would go to
    // that program: the page run stops instead. Counted from the moment a
    // frame is handed to the port, whose bytes take about 45 ms more to
    // leave the line.
    static constexpr int kLongestQuietMs = 900;

    PageTransfer(LinkPort& port, LinkState& state, MainSurface& surface, EndOfRun& endOfRun,
                 Scrambler& scrambler, const KeyTable& keyTable, const FirmwareImage& firmwareImage,
                 ProgramSource& program);

    // The last program page for a code length: the marker, the code and the
    // end mark from page 73 on, rounded half to even as the robot expects.
    static int lastProgramPage(int codeLength);
    static int firmwareKeyPosition(int imageIndex);
    static int userKeyPosition(int imageIndex);
    // True when every page of the program finds its keys in the table.
    static bool programFits(int codeLength) { return lastProgramPage(codeLength) <= kLastKeyedPage; }

    // The robot has just been answered, or waits with nothing to start: the
    // line's quiet counts from here until the first frame of the page runs.
    // A page run that starts while no quiet is being counted (none was
    // started, or the last run ended) counts it from its own start: the
    // first frame never fails for a moment the caller never set.
    void lineQuietFromNow();
    // Pages 1 to 72 from the firmware image. Leaves firmwareOk true only when
    // every page went out, the robot did not abort or restart and the port
    // was still there when the pause after the last page ran out. A port
    // found lost then throws LinkFailure, as a write to it would.
    void updateFirmware();
    // Pages 73 on from the program image, then the end of the run. The
    // Program button is left to the link, which enables it once the run is over.
    // A port found lost in the pause after the last page throws LinkFailure,
    // as for the firmware: the robot may not hold the program. A robot that
    // restarted meanwhile gets no further frame, and its run is ended by the
    // link, with neither verdict nor closing reset here.
    void programPages();

private:
    // Stopped: the robot aborted; Late: the line has been quiet too long;
    // Restarted: the robot restarted, and nothing of the frame was sent.
    enum class Frame { Sent, Stopped, Late, Restarted };
    Frame sendFrame(int pageNumber, const std::function<int(int imageIndex)>& byteAt,
                    const std::function<int(int imageIndex)>& keyPosition, float progressAfterData);
    // Scrambles the byte in the scrambler's registers onto the frame.
    void encode(QByteArray& frame);
    void send(const QByteArray& frame);
    // Throws LinkFailure with `status` when the port was lost in the pause
    // after the last frame.
    void failUnlessTheLastPageWasTaken(const QString& status);
    // The page runs start counting the line's quiet unless it is counted
    // already: from a caller's lineQuietFromNow, or from the firmware pages
    // that the program pages follow.
    void countQuietUnlessCounted();
    // The page runs are over (stopped, failed or done): whatever runs next
    // starts its own count.
    void stopCountingQuiet() { m_lineQuietSince.reset(); }

    LinkPort& m_port;
    LinkState& m_state;
    MainSurface& m_surface;
    EndOfRun& m_endOfRun;
    Scrambler& m_scrambler;
    const KeyTable& m_keyTable;
    const FirmwareImage& m_firmwareImage;
    ProgramSource& m_program;

    // The run's counters, kept between calls as the robot link reads them.
    int m_lastPage = 0;
    int m_pageNumber = 0;
    qint64 m_pageSum = 0;
    // When the robot last heard from the page runs; empty between runs.
    std::optional<quint32> m_lineQuietSince;
};

} // namespace ostrel
