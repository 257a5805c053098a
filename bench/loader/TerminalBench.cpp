// The serial terminal, open on screen and connected through the real device
// backend to a pseudo-terminal: how many bytes per second its console shows
// when the far side writes as fast as the terminal takes them, the processor
// time of the program's thread per byte meanwhile, and how long 30,000 bytes
// written at the pace of a 57,600 baud line take to appear.
//
// Then what the terminal keeps once a robot program has printed 16 MB of
// one character with no line end (about 48 minutes at 57,600 baud): how far
// the resident memory rose, and the bytes of the line kept. Both must stay
// the same whatever the size of the flood. Those bytes are handed to the
// terminal's port 64 KB at a time, and its receive handler is run for each
// of them, a batch per turn of the event loop: through the loop a byte
// costs the figure above, and a pseudo-terminal written at full speed would
// fill the port's queue of unread bytes rather than the terminal.
#include "app/loader/RobotLink.h"
#include "app/loader/frmSerial.h"
#include "bench/BenchTiming.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/SerialControl.h"
#include "platform/gdi/FormFonts.h"
#include "tests/app/LibraryStore.h"
#include "tests/support/BulkSerialLine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

const int kStreamBytes = bench::sized(30'000, 3'000);
const qsizetype kFloodBytes = bench::sized<qsizetype>(16 * 1024 * 1024, 256 * 1024);
constexpr qsizetype kFloodBatchBytes = 64 * 1024;
constexpr int kLineRateBytesPerSecond = 5'760; // 57,600 baud, 10 bits a character
const QByteArray kEndMark = QByteArrayLiteral("END!");

// The robot's side of the line: a pseudo-terminal whose far end the
// benchmark writes.
class PseudoTerminal final : public platform::SerialPortProvider {
public:
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            std::abort();
        m_path = QString::fromLocal8Bit(ptsname(m_master));
    }
    ~PseudoTerminal() override { ::close(m_master); }

    std::unique_ptr<platform::SerialBackend> create(int portNumber) override
    {
        return portNumber == 1 ? platform::SystemSerialPorts::device(m_path) : nullptr;
    }

    void write(const char* bytes, qsizetype size)
    {
        while (size > 0) {
            const ssize_t written = ::write(m_master, bytes, size_t(size));
            if (written < 0)
                std::abort();
            bytes += written;
            size -= written;
        }
    }

private:
    int m_master = -1;
    QString m_path;
};

// Lines of text as a program prints them, ending with a mark that the
// console shows last.
QByteArray stream()
{
    QByteArray text;
    for (int line = 0; text.size() < kStreamBytes - kEndMark.size(); ++line)
        text += QByteArray::number(line).rightJustified(6, '0') + " the robot reports all is well\r\n";
    text.truncate(kStreamBytes - kEndMark.size());
    return text + kEndMark;
}

// Runs the event loop until done() holds; false when it did not within
// limitMs.
bool runUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > limitMs)
            loop.quit();
    });
    check.start(1);
    loop.exec();
    return done();
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

bool shown(const ostrel::frmSerial& terminal)
{
    return terminal.console()->toPlainText().endsWith(QString::fromLatin1(kEndMark));
}

// Milliseconds from the first byte written to the last one shown; the
// writer paces its bytes at bytesPerSecond, or writes them all at once at 0.
double streamMs(PseudoTerminal& line, ostrel::frmSerial& terminal, int bytesPerSecond)
{
    terminal.cmdClear_Click();
    const QByteArray text = stream();
    bench::Stopwatch watch;
    watch.start();
    std::thread writer([&] {
        if (bytesPerSecond == 0) {
            line.write(text.constData(), text.size());
            return;
        }
        QElapsedTimer clock;
        clock.start();
        qsizetype sent = 0;
        while (sent < text.size()) {
            const qsizetype due =
                qMin<qsizetype>(text.size(), clock.nsecsElapsed() * bytesPerSecond / 1'000'000'000);
            line.write(text.constData() + sent, due - sent);
            sent = due;
            usleep(1000);
        }
    });
    const bool done = runUntil([&] { return shown(terminal); }, 120'000);
    watch.stop();
    writer.join();
    if (!done) {
        std::fprintf(stderr, "the stream did not appear in the console\n");
        std::exit(1);
    }
    return watch.ms();
}

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

// Connects the terminal anew over a line that hands it bytes at once, then
// sends it kFloodBytes of one character with no line end; prints how far
// the resident memory rose and the bytes of the line kept.
bool floodWithoutLineEnd(ostrel::frmSerial& terminal)
{
    terminal.cmdSerialDis_Click();
    testsupport::BulkSerialLine line(1);
    platform::ScopedSerialPortProvider provider(line);
    const auto receive = [&](const QByteArray& bytes) {
        if (!line.deliver(bytes))
            return false;
        while (terminal.port().CM1().inBufferCount() > 0)
            terminal.CM2_OnComm();
        return true;
    };
    terminal.cmdSerialConnect_Click();
    if (!receive(ostrel::RobotLink::robotBanner) ||
        !runUntil([&] { return terminal.disconnectEnabled(); }, 5'000)) {
        std::fprintf(stderr, "the terminal did not connect to the flood: %s\n", qPrintable(terminal.statusText()));
        return false;
    }
    terminal.cmdClear_Click();
    const QByteArray batch(kFloodBatchBytes, 'x');
    const qint64 before = residentKb();
    // One batch per turn of an event loop, as the program's handlers run:
    // what they hand the loop to delete goes there.
    qsizetype sent = 0;
    bool delivered = true;
    QEventLoop loop;
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, &loop, [&] {
        if (sent >= kFloodBytes || !(delivered = receive(batch))) {
            loop.quit();
            return;
        }
        sent += batch.size();
    });
    pump.start(0);
    loop.exec();
    if (!delivered)
        return false;
    runUntil([&] { return false; }, 2 * ostrel::frmSerial::kConsoleUpdateMs);
    const qint64 after = residentKb();
    // Emptied each time a character takes it past its limit.
    const QString shownLast(kFloodBytes % (ostrel::frmSerial::kConsoleLimit + 1), QLatin1Char('x'));
    if (terminal.consoleText() != shownLast) {
        std::fprintf(stderr, "the console did not show the flood\n");
        return false;
    }
    bench::printFigure("terminal_memory_rise_after_16mb_no_line_end_mb", double(after - before) / 1024.0, "MB");
    bench::printFigure("terminal_line_kept_after_16mb_no_line_end_bytes", double(terminal.lineBuffer().size()),
                       "B");
    terminal.cmdSerialDis_Click();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::gdi::installFormFonts();
    PseudoTerminal line;
    platform::ScopedSerialPortProvider provider(line);

    ostrel::frmSerial terminal(ostrel::testing::libraryStore());
    terminal.show();
    terminal.selectBaud(QStringLiteral("57600"));
    terminal.cmdSerialConnect_Click();
    if (!runUntil([&] { return terminal.port().CM1().isOpen(); }, 5'000)) {
        std::fprintf(stderr, "the terminal did not open the pseudo-terminal\n");
        return 1;
    }
    // The application banner ends the detection.
    const QByteArray banner = ostrel::RobotLink::robotBanner;
    line.write(banner.constData(), banner.size());
    if (!runUntil([&] { return terminal.disconnectEnabled(); }, 5'000)) {
        std::fprintf(stderr, "the terminal did not connect: %s\n", qPrintable(terminal.statusText()));
        return 1;
    }

    std::vector<double> rates;
    std::vector<double> cpuPerByte;
    for (int run = 0, runs = bench::sized(3, 1); run < runs; ++run) {
        const double cpuStart = threadCpuMs();
        rates.push_back(kStreamBytes / streamMs(line, terminal, 0) * 1000.0);
        cpuPerByte.push_back((threadCpuMs() - cpuStart) * 1000.0 / kStreamBytes);
    }
    bench::printFigure("terminal_shown_bytes_per_s", bench::median(rates), "B/s");
    bench::printFigure("terminal_cpu_per_byte_us", bench::median(cpuPerByte), "us");
    bench::printFigure("terminal_30000_bytes_at_57600_baud_ms",
                       streamMs(line, terminal, kLineRateBytesPerSecond), "ms");
    return floodWithoutLineEnd(terminal) ? 0 : 1;
}
