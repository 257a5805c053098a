// Shows the program's splash on the X display in DISPLAY and waits until it
// closes; says on standard output what closed it. Exits 0 only when a key
// press closed it. The splash's timer runs on virtual time that never moves
// here, so only a key or a click can close it: a key press that goes
// nowhere leaves the probe running until its driver gives up.
//
//     splash_key_probe

#include "app/editor/frmSplash.h"
#include "tests/support/FakeServices.h"

#include <QApplication>
#include <QEvent>

#include <cstdio>

namespace {

// The input event being delivered when the splash closes is the one that
// closed it.
class InputWatch : public QObject {
public:
    QEvent::Type last() const { return m_last; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            m_last = event->type();
        return false;
    }

private:
    QEvent::Type m_last = QEvent::None;
};

const char* cause(QEvent::Type input)
{
    switch (input) {
    case QEvent::KeyPress:
        return "a key press";
    case QEvent::MouseButtonPress:
        return "a click";
    default:
        return "its timer";
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The fault lies between the window manager and the window system; no
    // other platform has either.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    testsupport::FakeServices fake;
    InputWatch watch;
    app.installEventFilter(&watch);

    int status = 1;
    ostrel::frmSplash splash({}, [&] {
        std::printf("the splash closed on %s\n", cause(watch.last()));
        std::fflush(stdout);
        status = watch.last() == QEvent::KeyPress ? 0 : 1;
        QCoreApplication::exit(status);
    });
    app.exec();
    return status;
}
