// Hosts the library's tab controls on one form and saves a picture of it:
// a tab strip with three tabs (the first selected, the second under the
// pointer), one tab button per look, and a client window whose two small
// forms sit inside the workspace below it.
//
//     tabs_shot <picture.png>

#include "controls/chrome/kpClientWin.h"
#include "controls/chrome/kpWinTab.h"
#include "controls/chrome/kpWinTabs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/WindowHandles.h"
#include "tests/support/FakeServices.h"
#include "tests/shots/ShotHost.h"
#include "tests/support/MouseDriver.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <memory>

namespace {

namespace forms = platform::forms;
using testsupport::shots::caption;
using testsupport::shots::hover;
using testsupport::shots::site;

// A small window of the host with a title in it, framed until the client
// window makes it a child.
std::unique_ptr<forms::Form> smallForm(const QString& title, std::vector<std::unique_ptr<forms::Label>>& labels)
{
    auto window = std::make_unique<forms::Form>();
    window->setBackColor(platform::OleColor(0xFFFFFF));
    window->resize(200, 100);
    caption(*window, labels, title, QPoint(10, 10));
    window->show();
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tabs_shot <picture.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    testsupport::FakeServices fake;
    fake.setCursorPos(QPoint(-100, -100));

    forms::Form form;
    form.resize(560, 360);
    form.setBackColor(platform::OleColor(0xFFFFFF));
    std::vector<std::unique_ptr<forms::Label>> labels;
    form.show();

    caption(form, labels, QStringLiteral("Tab strip: Editor selected, Terminal under the pointer"), QPoint(10, 8));
    auto* strip = site<kpcontrols::kpWinTabs>(form, QStringLiteral("kpWT"), QRect(10, 26, 396, 24));
    strip->AddForm(QStringLiteral("Editor"), QStringLiteral("Editor"));
    strip->AddForm(QStringLiteral("Terminal"), QStringLiteral("Terminal"));
    strip->AddForm(QStringLiteral("Palette"), QStringLiteral("Palette"));
    strip->SetForm(QStringLiteral("Editor"));

    caption(form, labels, QStringLiteral("Tab button looks: selected, normal, hover"), QPoint(10, 64));
    const char* looks[] = {"Selected", "Normal", "Hover"};
    std::vector<kpcontrols::kpWinTab*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(site<kpcontrols::kpWinTab>(form, QStringLiteral("tab%1").arg(i), QRect(10 + i * 120, 82, 110, 24)));
        buttons.back()->setCaption(QString::fromLatin1(looks[i]));
    }
    buttons[0]->setValue(true);

    caption(form, labels, QStringLiteral("Client window: side bar 120 pixels, two child windows"), QPoint(10, 120));
    auto* client = site<kpcontrols::kpClientWin>(form, QStringLiteral("ctlClient"), QRect(10, 138, 540, 26));
    client->setSBWidth(120);
    auto* workspace = new forms::Form(&form);
    workspace->setBackColor(platform::OleColor(0xE0E0E0));
    workspace->setGeometry(10, 164, 540, 186);
    workspace->show();

    auto editor = smallForm(QStringLiteral("Editor"), labels);
    auto terminal = smallForm(QStringLiteral("Terminal"), labels);
    const forms::WindowHandle workspaceHandle = forms::handleOf(workspace);
    for (forms::Form* window : {editor.get(), terminal.get()})
        forms::setParentWindow(forms::handleOf(window), workspaceHandle);
    client->LoadChildWindow(0, forms::handleOf(editor.get()), QStringLiteral("Editor"), QStringLiteral("Editor"), 20,
                            130, 180, 120);
    client->LoadChildWindow(0, forms::handleOf(terminal.get()), QStringLiteral("Terminal"),
                            QStringLiteral("Terminal"), 50, 330, 190, 110);

    // The hovers last: nothing moves the pointer away before the picture.
    hover(fake, strip->buttons()[1].window(), QPoint(30, 12));
    hover(fake, buttons[2]->window(), QPoint(30, 12));

    const QImage shot = form.grab().toImage();
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
