// A 72-page firmware update through the real device backend to a
// pseudo-terminal whose far side reads and drops every byte: the wall time of
// the run, and how much of one core the program's thread keeps busy meanwhile.
#include "app/data/FirmwareImage.h"
#include "app/data/KeyTable.h"
#include "app/editor/EndOfRunTimer.h"
#include "app/loader/LinkState.h"
#include "app/loader/PageTransfer.h"
#include "app/loader/ProgramSource.h"
#include "app/loader/Scrambler.h"
#include "bench/BenchTiming.h"
#include "platform/controls/SerialControl.h"
#include "tests/support/FakeMainSurface.h"

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

class NoProgram final : public ostrel::ProgramSource {
public:
    void prepareRun() override {}
    bool scanElements() override { return false; }
    QString refusalMessage() const override { return {}; }
    int codeLength() const override { return 0; }
    const std::vector<quint8>& programImage() const override { return m_image; }

private:
    std::vector<quint8> m_image;
};

// The far side of the pseudo-terminal: reads everything, answers nothing.
class DrainingTerminal final : public platform::SerialPortProvider {
public:
    DrainingTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            std::abort();
        m_path = QString::fromLocal8Bit(ptsname(m_master));
        m_reader = std::thread([this] {
            char buffer[512];
            while (!m_stop) {
                pollfd ready{m_master, POLLIN, 0};
                if (::poll(&ready, 1, 50) > 0)
                    (void)::read(m_master, buffer, sizeof buffer);
            }
        });
    }
    ~DrainingTerminal() override
    {
        m_stop = true;
        m_reader.join();
        ::close(m_master);
    }
    std::unique_ptr<platform::SerialBackend> create(int portNumber) override
    {
        return portNumber == 1 ? platform::SystemSerialPorts::device(m_path) : nullptr;
    }

private:
    int m_master = -1;
    QString m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_reader;
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv); // the finished update beeps
    DrainingTerminal terminal;
    platform::ScopedSerialPortProvider provider(terminal);

    ostrel::LinkPort port;
    port.CM1().setCommPort(1);
    QString error;
    if (!port.CM1().open(&error)) {
        std::fprintf(stderr, "cannot open the pseudo-terminal: %s\n", qPrintable(error));
        return 1;
    }
    ostrel::LinkState state;
    ostrel::testing::FakeMainSurface surface;
    ostrel::EndOfRunTimer endOfRun(surface);
    ostrel::Scrambler scrambler;
    const ostrel::KeyTable keys = ostrel::builtInKeyTable();
    static ostrel::FirmwareImage image;
    ostrel::buildFirmwareImage(image);
    NoProgram program;
    ostrel::PageTransfer transfer(port, state, surface, endOfRun, scrambler, keys, image, program);

    std::vector<double> wall;
    std::vector<double> busy;
    for (int run = 0, runs = bench::sized(3, 1); run < runs; ++run) {
        const double cpuStart = threadCpuMs();
        bench::Stopwatch watch;
        watch.start();
        // As the program's run starts the pages: the robot has just been
        // answered, and the line's quiet counts from here.
        transfer.lineQuietFromNow();
        transfer.updateFirmware();
        watch.stop();
        if (!state.firmwareOk) {
            std::fprintf(stderr, "the update failed\n");
            return 1;
        }
        wall.push_back(watch.ms());
        busy.push_back(100.0 * (threadCpuMs() - cpuStart) / watch.ms());
    }
    bench::printFigure("update_72_pages_ms", bench::median(wall), "ms");
    bench::printFigure("update_cpu_percent", bench::median(busy), "%");
    return 0;
}
