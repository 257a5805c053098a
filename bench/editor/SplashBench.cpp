// How soon the splash is on screen, against a bare Qt window started the
// same way. Run without arguments it launches itself several times in each
// mode and prints the ratio of the medians; a launched copy reports the
// milliseconds from its launch to the first paint of its window.
#include "app/editor/Settings.h"
#include "app/editor/frmMain.h"
#include "app/editor/frmSplash.h"
#include "bench/BenchTiming.h"
#include "platform/com/Creation.h"
#include "platform/com/EntryPoints.h"
#include "platform/com/RegistrationStore.h"
#include "platform/gdi/FormFonts.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <time.h>

namespace {

constexpr const char* kLaunchVariable = "OSTREL_BENCH_LAUNCH_NS";

qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Reports the time since launch at the first paint of a top-level window and
// ends the process there: what follows is no part of the figure. It watches
// the whole application, because the splash paints itself while it loads.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget && widget->isWindow()) {
            const double ms = double(monotonicNs() - qEnvironmentVariable(kLaunchVariable).toLongLong()) / 1e6;
            std::printf("%.3f\n", ms);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};

int bareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaint reporter;
    app.installEventFilter(&reporter);
    QWidget window;
    window.show();
    return app.exec();
}

// The program's own start, as far as the splash.
int splashWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaint reporter;
    app.installEventFilter(&reporter);
    QApplication::setApplicationName(QStringLiteral("Ostrel 4.0"));
    platform::gdi::installFormFonts();
    platform::com::RegistrationStore store(platform::com::RegistrationStore::defaultPath());
    if (!store.load())
        return 1;
    std::unique_ptr<ostrel::frmMain> mainWindow;
    ostrel::frmSplash splash(
        [&] { mainWindow = std::make_unique<ostrel::frmMain>(store, ostrel::Settings::loadForUser()); }, [] {});
    return app.exec();
}

double launchMs(const QString& mode)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kLaunchVariable, QString::number(monotonicNs()));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {mode});
    if (!child.waitForFinished(30000) || child.exitCode() != 0) {
        std::fprintf(stderr, "the %s window did not show\n", qPrintable(mode));
        std::exit(1);
    }
    return child.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "bare")
        return bareWindow(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "splash")
        return splashWindow(argc, argv);

    QCoreApplication app(argc, argv);
    // The control library registered into a private store that the launched
    // copies read, never the user's.
    QTemporaryDir dir;
    qputenv("OSTREL_COM_STORE", dir.filePath(QStringLiteral("components.reg")).toLocal8Bit());
    if (platform::com::loadLibrary(QStringLiteral(KPCONTROLS4_LIBRARY_FILE)).registerServer() != platform::com::result::Ok)
        return 1;

    std::vector<double> bare;
    std::vector<double> splash;
    for (int run = 0, runs = bench::sized(9, 1); run < runs; ++run) {
        bare.push_back(launchMs(QStringLiteral("bare")));
        splash.push_back(launchMs(QStringLiteral("splash")));
    }
    std::fprintf(stderr, "bare window %.1f ms, splash %.1f ms\n", bench::median(bare), bench::median(splash));
    bench::printFigure("splash_vs_bare_ratio", bench::median(splash) / bench::median(bare), "x");
    return 0;
}
