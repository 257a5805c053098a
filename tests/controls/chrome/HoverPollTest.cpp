#include "controls/chrome/SideTabPictures.h"
#include "controls/chrome/WinTabPictures.h"
#include "controls/chrome/kpMenu.h"
#include "controls/chrome/kpSideTab.h"
#include "controls/chrome/kpTitleBar.h"
#include "controls/chrome/kpToolButton.h"
#include "controls/chrome/kpWinTab.h"
#include "platform/forms/Form.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace com = platform::com;
namespace forms = platform::forms;
using testsupport::MouseDriver;

// A control that polls the cursor while hovered, as sited on a form: the
// window that takes the move and whose rectangle the poll tests, a point
// inside and one outside it (in that window's pixels), the poll's timer, and
// whether the hover look shows.
struct Hovered {
    QWidget* area = nullptr;
    QPoint inside;
    QPoint outside;
    const forms::Timer* timer = nullptr;
    std::function<bool()> hoverShown;
    // The close glyph shows its hover by its picture alone.
    bool handOnHost = true;
};

template <class C> C* siteOn(forms::Form& form, const QString& name, double width, double height)
{
    auto* control = new C;
    forms::Extender* ext = form.siteControl(com::Ref<com::Object>(static_cast<com::Control*>(control)), name);
    ext->move(150, 150, width, height);
    return control;
}

struct Case {
    const char* name;
    std::function<Hovered(forms::Form&)> site;
};

const Case kCases[] = {
    {"tool button",
     [](forms::Form& form) {
         auto* c = siteOn<kpcontrols::kpToolButton>(form, QStringLiteral("cmdNew"), 1500, 495);
         return Hovered{c->window(), {50, 15}, {101, 15}, &c->hoverTimer(), [c] {
                            return c->backColor() == c->bgColorHover();
                        }};
     }},
    {"side tab's caption bar",
     [](forms::Form& form) {
         auto* c = siteOn<kpcontrols::kpSideTab>(form, QStringLiteral("rightAccor"), 4605, 4560);
         auto* bar = const_cast<forms::PictureBox*>(&c->captionBar());
         return Hovered{bar, {60, 8}, {60, 24}, &c->hoverTimer(), [c] {
                            return c->barBackgroundPart().picture() == kpcontrols::sidetab::hoverBar();
                        }};
     }},
    {"tab button",
     [](forms::Form& form) {
         auto* c = siteOn<kpcontrols::kpWinTab>(form, QStringLiteral("kpWT"), 1500, 600);
         return Hovered{c->window(), {50, 10}, {50, 25}, &c->hoverTimer(), [c] {
                            return c->shownLook() == kpcontrols::wintab::Hover;
                        }};
     }},
    {"menu button",
     [](forms::Form& form) {
         auto* c = siteOn<kpcontrols::kpMenu>(form, QStringLiteral("mnu"), 1500, 300);
         return Hovered{c->window(), {50, 10}, {101, 10}, &c->hoverTimer(), [c] {
                            return c->look() == kpcontrols::kpMenu::Look::Hover;
                        }};
     }},
    {"title bar's close glyph",
     [](forms::Form& form) {
         auto* c = siteOn<kpcontrols::kpTitleBar>(form, QStringLiteral("tb"), 8745, 375);
         const QPoint onGlyph = c->glyph().bounds().center();
         return Hovered{
             c->window(), onGlyph, {300, 10}, &c->hoverTimer(), [c] { return c->hoverGlyph().isVisible(); },
             false};
     }},
};

// Each control on a shown form of its own, with the clock and the cursor
// faked; the host's pointer starts as a cross, which a hover forgets.
class HoverPoll : public ::testing::Test {
protected:
    Hovered site(const Case& c)
    {
        form.emplace();
        form->resize(800, 600);
        form->show();
        form->setMousePointer(forms::Form::Cross);
        fake.setCursorPos(QPoint(-100, -100));
        return c.site(*form);
    }

    void moveOnto(const Hovered& h)
    {
        fake.setCursorPos(h.area->mapToGlobal(h.inside));
        MouseDriver::move(h.area, h.inside);
    }

    testsupport::FakeServices fake;
    std::optional<forms::Form> form;
};

} // namespace

TEST_F(HoverPoll, ACursorRestingOnTheControlIsReadAtTheSystemTimersRate)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Hovered h = site(c);
        moveOnto(h);
        const int before = fake.cursorReadCount();
        fake.advance(1000);
        const int reads = fake.cursorReadCount() - before;
        // A desktop's system timer ticks about 64 times a second; every read
        // is a round trip to the display server.
        EXPECT_LE(reads, 100);
        EXPECT_GE(reads, 10); // still polling, so that leaving is seen
        EXPECT_TRUE(h.hoverShown());
        EXPECT_TRUE(h.timer->isRunning());
    }
}

TEST_F(HoverPoll, TheHoverEndsAtTheFirstTickAfterTheCursorLeaves)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Hovered h = site(c);
        const int tick = h.timer->interval();
        moveOnto(h);
        EXPECT_TRUE(h.hoverShown());
        EXPECT_TRUE(h.timer->isRunning());
        EXPECT_EQ(form->mousePointer(), h.handOnHost ? 99 : int(forms::Form::Cross));
        fake.advance(tick); // a tick inside changes nothing

        fake.setCursorPos(h.area->mapToGlobal(h.outside));
        fake.advance(tick - 1);
        EXPECT_TRUE(h.hoverShown());
        fake.advance(1);
        EXPECT_FALSE(h.hoverShown());
        EXPECT_FALSE(h.timer->isRunning());
        EXPECT_EQ(form->mousePointer(), h.handOnHost ? 0 : int(forms::Form::Cross));

        // Idle again: no more reads of the cursor.
        const int reads = fake.cursorReadCount();
        fake.advance(1000);
        EXPECT_EQ(fake.cursorReadCount(), reads);
    }
}
