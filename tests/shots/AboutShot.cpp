// Opens the main window's Help menu as the user does, then the about box over
// the main window, and saves both side by side in one picture: on the left
// the window with its Help menu open, on the right the window (disabled
// while the box is open) with the about box over it. A thin strip above each
// window shows its caption, which the window system would draw.
//
//     about_shot <picture.png>

#include "app/editor/frmAbout.h"
#include "app/editor/frmMain.h"
#include "platform/gdi/FormFonts.h"
#include "tests/app/LibraryStore.h"
#include "tests/support/FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

#include <cstdio>

namespace {

using namespace ostrel;
using namespace ostrel::testing;

constexpr int kCaptionHeight = 24;
constexpr int kGap = 16;

// A window's picture under a caption strip, with another top-level window
// (a menu, a dialog) drawn over it where it lies on the screen.
QImage framed(QWidget& window, QWidget* over = nullptr, const QString& overCaption = {})
{
    const QImage content = window.grab().toImage();
    QImage picture(content.width(), content.height() + kCaptionHeight, QImage::Format_RGB32);
    picture.fill(QColor(0x30, 0x30, 0x30));
    QPainter painter(&picture);
    const auto caption = [&](const QRect& strip, const QString& text) {
        painter.fillRect(strip, QColor(0x3C, 0x5A, 0x96));
        painter.setPen(Qt::white);
        painter.drawText(strip.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    caption(QRect(0, 0, picture.width(), kCaptionHeight), window.windowTitle());
    painter.drawImage(0, kCaptionHeight, content);
    if (over && over->isVisible()) {
        const QPoint at = over->mapToGlobal(QPoint()) - window.mapToGlobal(QPoint()) + QPoint(0, kCaptionHeight);
        if (!overCaption.isEmpty()) {
            caption(QRect(at.x(), at.y() - kCaptionHeight, over->width(), kCaptionHeight), overCaption);
            painter.setPen(QColor(0x3C, 0x5A, 0x96));
            painter.drawRect(QRect(at.x() - 1, at.y() - kCaptionHeight, over->width() + 1,
                                   over->height() + kCaptionHeight));
        }
        painter.drawPixmap(at, over->grab());
    }
    return picture;
}

QMenu* helpMenu(frmMain& window)
{
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == QLatin1String("&Help"))
            return menu->menu();
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: about_shot <picture.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    platform::gdi::installFormFonts();
    testsupport::FakeServices fake;

    frmMain window(libraryStore(), Settings());
    window.show();
    QApplication::processEvents();

    // The Help menu, opened from the menu bar.
    QMenu* help = helpMenu(window);
    if (!help) {
        std::fprintf(stderr, "the window has no Help menu\n");
        return 1;
    }
    window.menuBar()->setActiveAction(help->menuAction());
    QApplication::processEvents();
    if (!help->isVisible()) {
        std::fprintf(stderr, "the Help menu did not open\n");
        return 1;
    }
    help->setActiveAction(window.action(QStringLiteral("mnuChkUpdate")));
    QApplication::processEvents();
    const QImage withMenu = framed(window, help);
    help->hide();
    QApplication::processEvents();

    // Help > About Ostrel.
    window.action(QStringLiteral("mnuAbout"))->trigger();
    QApplication::processEvents();
    frmAbout* about = window.aboutBox();
    if (!about || !about->isVisible() || window.isEnabled()) {
        std::fprintf(stderr, "the about box did not open over a disabled window\n");
        return 1;
    }
    const QImage withAbout = framed(window, about, about->windowTitle());

    QImage shot(withMenu.width() + kGap + withAbout.width(), std::max(withMenu.height(), withAbout.height()),
                QImage::Format_RGB32);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawImage(0, 0, withMenu);
    painter.drawImage(withMenu.width() + kGap, 0, withAbout);
    painter.end();
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
