// What a tool button costs while the pointer rests on it: the processor time
// per second of the whole process with the button hovered, against the same
// button with the pointer elsewhere and against a bare timer that ticks at a
// desktop's usual timer rate (16 ms) and does nothing, and how often the
// hover poll reads the cursor meanwhile. On a display server every read is a
// round trip to it, so bench/figures/hover.sh runs this on a virtual display
// when it can.
//
//     hover_bench    (prints hover_idle_cpu_ms_per_s, hover_bare_timer_cpu_ms_per_s,
//                     hover_tool_button_cpu_ms_per_s, hover_tool_button_polls_per_s)

#include "bench/BenchTiming.h"
#include "controls/chrome/kpToolButton.h"
#include "platform/forms/Form.h"
#include "platform/services/Services.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>
#include <time.h>

namespace {

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The real screen, with the cursor reads counted.
class CountingScreen final : public platform::Screen {
public:
    explicit CountingScreen(platform::Screen& real) : m_real(real) {}
    QPoint cursorPos() override
    {
        ++reads;
        return m_real.cursorPos();
    }
    platform::WindowRect windowRect(const QWidget& widget) override { return m_real.windowRect(widget); }
    platform::WindowRect screenRect(const QWidget& widget) override { return m_real.screenRect(widget); }
    QSize dragThreshold() override { return m_real.dragThreshold(); }

    long reads = 0;

private:
    platform::Screen& m_real;
};

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Rest {
    double cpuMsPerSecond;
    double readsPerSecond;
};

// The process left alone for a while, the pointer wherever it is.
Rest rest(int ms, CountingScreen& screen)
{
    const long readsBefore = screen.reads;
    const double cpuBefore = processCpuMs();
    bench::Stopwatch watch;
    watch.start();
    runEventsFor(ms);
    watch.stop();
    const double seconds = watch.ms() / 1000.0;
    return {(processCpuMs() - cpuBefore) / seconds, double(screen.reads - readsBefore) / seconds};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CountingScreen screen(*platform::qtServices().screen);
    platform::services().screen = &screen;

    // The main window's toolbar button New: 1335 x 615 twips.
    platform::forms::Form form;
    form.resize(300, 200);
    form.move(0, 0);
    auto* button = new kpcontrols::kpToolButton;
    platform::forms::Extender* ext = form.siteControl(
        platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(button)),
        QStringLiteral("cmdNew"));
    ext->move(150, 150, 1335, 615);
    form.show();
    QWidget* window = button->window();
    const QPoint onButton(40, 20);
    const QPoint offButton(250, 150);
    QCursor::setPos(form.mapToGlobal(offButton));
    runEventsFor(200); // shown and painted before anything is measured

    const int ms = bench::sized(2000, 100);
    const int runs = bench::sized(3, 1);
    std::vector<double> idleCpu, timerCpu, hoverCpu, hoverReads;
    for (int run = 0; run < runs; ++run) {
        QCursor::setPos(form.mapToGlobal(offButton));
        runEventsFor(50); // a hover of the run before has ended
        idleCpu.push_back(rest(ms, screen).cpuMsPerSecond);
        const platform::Clock::TimerId bare = platform::startTimer(16, [] {});
        timerCpu.push_back(rest(ms, screen).cpuMsPerSecond);
        platform::stopTimer(bare);

        // A display server reports the warp as a move of its own; offscreen
        // nothing does, so the move is sent as well.
        QCursor::setPos(window->mapToGlobal(onButton));
        QMouseEvent move(QEvent::MouseMove, QPointF(onButton), QPointF(window->mapToGlobal(onButton)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &move);
        if (!button->hoverTimer().isRunning()) {
            std::fprintf(stderr, "the button did not start hovering\n");
            return 1;
        }
        const Rest hovered = rest(ms, screen);
        if (!button->hoverTimer().isRunning()) {
            std::fprintf(stderr, "the hover ended while the pointer rested on the button\n");
            return 1;
        }
        hoverCpu.push_back(hovered.cpuMsPerSecond);
        hoverReads.push_back(hovered.readsPerSecond);
    }
    QCursor::setPos(form.mapToGlobal(offButton));
    bench::printFigure("hover_idle_cpu_ms_per_s", bench::median(idleCpu), "ms/s");
    bench::printFigure("hover_bare_timer_cpu_ms_per_s", bench::median(timerCpu), "ms/s");
    bench::printFigure("hover_tool_button_cpu_ms_per_s", bench::median(hoverCpu), "ms/s");
    bench::printFigure("hover_tool_button_polls_per_s", bench::median(hoverReads), "/s");
    platform::resetServices();
    return 0;
}
