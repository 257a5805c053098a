// Hosts the library's title bar, header bar, menu buttons, separator line
// and framed rectangle on one form and saves a picture of it: the title bar
// docked to the top with its close glyph under the pointer, a header bar,
// a row of menu buttons with the second one hovered, a separator and a
// raised rectangle.
//
//     chrome_shot <picture.png>

#include "controls/chrome/kp3DRect.h"
#include "controls/chrome/kpLine.h"
#include "controls/chrome/kpMenu.h"
#include "controls/chrome/kpSBtop.h"
#include "controls/chrome/kpTitleBar.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "tests/support/FakeServices.h"
#include "tests/shots/ShotHost.h"
#include "tests/support/MouseDriver.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <memory>

namespace {

namespace forms = platform::forms;
using platform::OleColor;
using testsupport::shots::caption;
using testsupport::shots::hover;
using testsupport::shots::site;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: chrome_shot <picture.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    testsupport::FakeServices fake;
    fake.setCursorPos(QPoint(-100, -100));

    forms::Form form;
    form.resize(600, 330);
    form.setBackColor(OleColor(0xFFFFFF));
    std::vector<std::unique_ptr<forms::Label>> labels;
    form.show();

    auto* titleBar = site<kpcontrols::kpTitleBar>(form, QStringLiteral("kpTitle"), QRect(0, 0, 600, 25));
    titleBar->setCaption(QStringLiteral("Robot settings"));
    form.control(QStringLiteral("kpTitle"))->setAlign(forms::Extender::AlignTop);

    caption(form, labels, QStringLiteral("Header bar (kpSBtop)"), QPoint(10, 36));
    site<kpcontrols::kpSBtop>(form, QStringLiteral("kpHead"), QRect(10, 54, 263, 63));

    caption(form, labels, QStringLiteral("Menu buttons: File, Edit under the pointer, Help"), QPoint(300, 36));
    const char* menus[] = {"File", "Edit", "Help"};
    std::vector<kpcontrols::kpMenu*> buttons;
    for (int i = 0; i < 3; ++i) {
        // Stored captions, so that the first layout centres them.
        platform::PropertyBag stored;
        stored.writeProperty(QStringLiteral("Caption"), platform::Variant(QString::fromLatin1(menus[i])));
        stored.writeProperty(QStringLiteral("ForeColor"), platform::Variant::fromValue(OleColor(0x000000)));
        buttons.push_back(
            site<kpcontrols::kpMenu>(form, QStringLiteral("mnu%1").arg(i), QRect(300 + i * 70, 54, 64, 24), &stored));
    }

    caption(form, labels, QStringLiteral("Separator line (kpLine), stored settings"), QPoint(10, 134));
    const platform::PropertyBag storedLine; // read, not new: no greeting
    site<kpcontrols::kpLine>(form, QStringLiteral("kpSep"), QRect(10, 154, 580, 2), &storedLine)
        ->setBorderColor(1, OleColor(0x808080));

    caption(form, labels, QStringLiteral("Framed rectangle (kp3DRect), new: raised look"), QPoint(10, 172));
    auto* rect = site<kpcontrols::kp3DRect>(form, QStringLiteral("kpRect"), QRect(10, 192, 260, 90));
    rect->setColor(3, OleColor(0x909090));
    rect->setColor(4, OleColor(0x909090));

    caption(form, labels, QStringLiteral("Title bar: close glyph under the pointer"), QPoint(300, 192));

    // The pointer: first over the second menu button, then left over the glyph.
    hover(fake, buttons[1]->window(), QPoint(30, 12));
    hover(fake, titleBar->window(), QPoint(titleBar->glyph().left() + 12, titleBar->glyph().top() + 12));

    const QImage shot = form.grab().toImage();
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
