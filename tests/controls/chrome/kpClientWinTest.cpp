/*
 * Drives kpClientWin on a shown host form through its scriptable methods, then checks the
 * fake-backed native windows and the embedded kpWinTabs strip. ClientWinFixture sites one client
 * in SetUp and can site more under fresh names. newWindow makes framed top-level forms, optionally
 * with a forced style, and reparents them under the workspace before a test hands them to
 * LoadChildWindow. Tests read tabs through strip(), styles through styleOf and placement through
 * windowOf; raised events collect in clicks through the handler installed at siting.
 */
#include "controls/chrome/kpClientWin.h"
#include "controls/chrome/kpWinTab.h"
#include "controls/chrome/kpWinTabs.h"
#include "controls/library/ConstituentClasses.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/Form.h"
#include "platform/forms/MousePointer.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <gtest/gtest.h>

#include <memory>

using kpcontrols::kpClientWin;
using kpcontrols::kpWinTabs;
using platform::Variant;
using testsupport::MouseDriver;
namespace com = platform::com;
namespace forms = platform::forms;

namespace {

// Style bits checked by value: after LoadChildWindow the 0x40 bit is expected set and the 0x100
// bit cleared.
constexpr quint32 kStyleBit100 = 0x00000100;
constexpr quint32 kStyleBit40 = 0x00000040;

// A client window 458 x 26 pixels on a shown host form, a shown workspace
// that the host makes the parent of its child windows, and child windows
// created on demand, each a framed top-level window with its handle.
class ClientWinFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(600, 100);
        form.show();
        // The workspace is shown so that a window reparented under it can report isVisible, as the
        // first test expects.
        workspace.resize(800, 600);
        workspace.show();
        site();
    }

    // Extents are in twips at 15 per pixel, so the defaults of 458 * 15 by 390 give the 458 x 26
    // pixel client. The counter gives each siting its own name, so a second site() on the same
    // form reads its own stored settings, which must be registered before siteControl.
    void site(const platform::PropertyBag* stored = nullptr, double widthTwips = 458 * 15)
    {
        const QString name = QStringLiteral("ctlClient%1").arg(++sited);
        if (stored)
            form.setStoredSettings(name, -1, *stored);
        object = kpClientWin::create();
        client = dynamic_cast<kpClientWin*>(object.get());
        ext = form.siteControl(object, name);
        ext->move(0, 0, widthTwips, 390);
        // Records each event's number, name and index, then overwrites the first argument; the
        // tab-click test checks that this write never reaches the strip's entry.
        ext->onEvent(kpClientWin::kEventInterfaceId, [this](com::MemberId n, com::Arguments& args) {
            clicks.push_back({n, args.at(0).toString(), platform::toInteger(args.at(1))});
            args[0] = Variant(QStringLiteral("changed"));
        });
    }

    // The windows vector owns each form, so its handle stays valid for the whole test. A non-zero
    // style replaces the style word before reparenting; zero keeps the framed default that carries
    // Caption.
    forms::WindowHandle newWindow(quint32 style = 0)
    {
        windows.push_back(std::make_unique<forms::Form>());
        windows.back()->resize(120, 90);
        windows.back()->show();
        const forms::WindowHandle handle = forms::handleOf(windows.back().get());
        if (style)
            forms::setWindowLong(handle, forms::kStyleIndex, static_cast<qint32>(style));
        forms::setParentWindow(handle, forms::handleOf(&workspace));
        return handle;
    }

    static quint32 styleOf(forms::WindowHandle handle)
    {
        return static_cast<quint32>(forms::getWindowLong(handle, forms::kStyleIndex));
    }

    // The cast assumes the client's hosted strip object is a kpWinTabs.
    kpWinTabs& strip() const { return *dynamic_cast<kpWinTabs*>(client->strip().object().get()); }

    struct Click {
        com::MemberId number;
        QString name;
        int index;
        // Defaulted equality lets a whole sequence of events be compared in one EXPECT_EQ.
        bool operator==(const Click&) const = default;
    };

    testsupport::FakeServices fake;
    forms::Form form;
    QWidget workspace;
    std::vector<std::unique_ptr<forms::Form>> windows;
    com::Ref<com::Object> object;
    kpClientWin* client = nullptr;
    forms::Extender* ext = nullptr;
    std::vector<Click> clicks;
    int sited = 0;
};

} // namespace

TEST_F(ClientWinFixture, RegisteringAWindowAddsAndSelectsItsTabAndMakesItACaptionlessChild)
{
    const forms::WindowHandle editor = newWindow();
    const quint32 before = styleOf(editor);
    ASSERT_TRUE(before & forms::WindowStyle::Caption);

    // After the two names come top, left, width, height: 30, 200, 400, 300 becomes QRect(200, 30,
    // 400, 300).
    client->LoadChildWindow(0, editor, QStringLiteral("Editor"), QStringLiteral("Editor"), 30, 200, 400, 300);

    EXPECT_EQ(strip().GetUBound(), 0);
    EXPECT_EQ(strip().entry(0).Name, "Editor");
    EXPECT_EQ(strip().curIndex(), 0);
    EXPECT_TRUE(strip().button(0).value());
    EXPECT_EQ(styleOf(editor), (before & ~kpClientWin::kClearedStyleBits) | forms::WindowStyle::Child | kStyleBit40);
    EXPECT_FALSE(styleOf(editor) & (forms::WindowStyle::Caption | forms::WindowStyle::ThickFrame | kStyleBit100));
    QWidget* window = forms::windowOf(editor);
    EXPECT_FALSE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), &workspace);
    EXPECT_EQ(window->geometry(), QRect(200, 30, 400, 300));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ClientWinFixture, EveryWindowKeepsItsOwnStyleBits)
{
    const forms::WindowHandle first = newWindow();
    // Disabled and the 0x4 bit lie outside the cleared set and must survive, while Caption and the
    // 0x100 bit go.
    const quint32 secondStyle = forms::WindowStyle::Caption | forms::WindowStyle::Visible | forms::WindowStyle::Disabled |
                                kStyleBit100 | 0x00000004;
    const forms::WindowHandle second = newWindow(secondStyle);
    const quint32 firstStyle = styleOf(first);
    client->LoadChildWindow(0, first, QStringLiteral("One"), QStringLiteral("One"), 0, 0, 50, 50);
    client->LoadChildWindow(0, second, QStringLiteral("Two"), QStringLiteral("Two"), 0, 60, 50, 50);
    EXPECT_EQ(styleOf(first), (firstStyle & ~kpClientWin::kClearedStyleBits) | kpClientWin::kChildStyleBits);
    EXPECT_EQ(styleOf(second), forms::WindowStyle::Visible | forms::WindowStyle::Disabled | 0x00000004 |
                                   kpClientWin::kChildStyleBits);
    EXPECT_FALSE(forms::windowOf(second)->isEnabled());
}

TEST_F(ClientWinFixture, ANameTwiceKeepsOneTabButSelectsRestylesAndPlacesTheWindowGiven)
{
    const forms::WindowHandle a = newWindow();
    const forms::WindowHandle b = newWindow();
    const forms::WindowHandle again = newWindow();
    client->LoadChildWindow(0, a, QStringLiteral("Editor"), QStringLiteral("Editor"), 0, 0, 50, 50);
    client->LoadChildWindow(0, b, QStringLiteral("Terminal"), QStringLiteral("Terminal"), 0, 0, 50, 50);
    // The tab lookup treats " editor" as the existing Editor tab, so no third tab is added and its
    // caption stays "Editor"; the window passed is still restyled and placed at QRect(6, 5, 70,
    // 80).
    client->LoadChildWindow(0, again, QStringLiteral(" editor"), QStringLiteral("Second"), 5, 6, 70, 80);
    EXPECT_EQ(strip().GetUBound(), 1);
    EXPECT_EQ(strip().formCaption(0), "Editor");
    // The selection compares exactly: " editor" is not "Editor".
    EXPECT_EQ(strip().curIndex(), 1);
    EXPECT_TRUE(styleOf(again) & forms::WindowStyle::Child);
    EXPECT_EQ(forms::windowOf(again)->geometry(), QRect(6, 5, 70, 80));

    client->LoadChildWindow(0, again, QStringLiteral("Editor"), QStringLiteral("Third"), 1, 2, 30, 40);
    EXPECT_EQ(strip().GetUBound(), 1);
    EXPECT_EQ(strip().curIndex(), 0);
    EXPECT_EQ(forms::windowOf(again)->geometry(), QRect(2, 1, 30, 40));
}

TEST_F(ClientWinFixture, ATwentySeventhWindowGetsNoTabButIsStillRestyledAndPlaced)
{
    // Twenty-six windows fill tabs 0 through 25, so the next one finds the strip full.
    for (int i = 0; i < 26; ++i)
        client->LoadChildWindow(0, newWindow(), QStringLiteral("w%1").arg(i), QStringLiteral("W%1").arg(i), 0, 0, 10,
                                10);
    const forms::WindowHandle last = newWindow();
    client->LoadChildWindow(0, last, QStringLiteral("w26"), QStringLiteral("W26"), 11, 12, 13, 14);
    EXPECT_EQ(strip().GetUBound(), 25);
    EXPECT_EQ(strip().curIndex(), 25);
    EXPECT_TRUE(styleOf(last) & forms::WindowStyle::Child);
    EXPECT_EQ(forms::windowOf(last)->geometry(), QRect(12, 11, 13, 14));
}

TEST_F(ClientWinFixture, SBWidthIsClampedOnPutAndPlacesTheSplitterAndTheStrip)
{
    struct Case {
        const char* what;
        qint16 put;
        qint16 stored;
    };
    const Case cases[] = {
        {"negative", -5, 0},
        {"too wide", 1000, 458},
        {"100", 100, 100},
    };
    // Each put is clamped to 0 through the client's 458-pixel width and notifies SBWidth once,
    // even when clamped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = form.changedProperties().size();
        client->setSBWidth(c.put);
        EXPECT_EQ(client->sbWidth(), c.stored);
        EXPECT_EQ(form.changedProperties().mid(before), QStringList{"SBWidth"});
    }
    // With SBWidth 100 the 6-pixel splitter starts at 96 and the strip just past it at 102,
    // filling to the right edge: 458 - 102 = 356.
    EXPECT_EQ(client->splitterPart().bounds(), QRect(96, 0, 6, 26));
    EXPECT_EQ(client->splitterPart().mousePointer(), platform::forms::PointerKind::SizeWE);
    EXPECT_EQ(client->strip().geometry(), QRect(102, 0, 356, 25));

    // Widening to 600 pixels only stretches the strip: 600 - 102 = 498.
    ext->move(0, 0, 600 * 15, 390);
    EXPECT_EQ(client->strip().geometry(), QRect(102, 0, 498, 25));
}

TEST_F(ClientWinFixture, AStoredSBWidthIsNotClampedAndATooNarrowBarLeavesTheStripWhereItWas)
{
    platform::PropertyBag stored;
    stored.writeProperty(QStringLiteral("SBWidth"), Variant(qint16(500)));
    // A 300-pixel client with stored SBWidth 500 keeps 500; the splitter sits at 496, four left of
    // the width as 96 is of 100, beyond the client's right edge.
    site(&stored, 300 * 15);
    EXPECT_EQ(client->sbWidth(), 500);
    // Where the layout on the design extent (458 pixels) put it.
    EXPECT_EQ(client->strip().geometry(), QRect(2, 0, 456, 25));
    EXPECT_EQ(client->splitterPart().left(), 496);

    platform::PropertyBag written;
    client->runWriteProperties(written);
    EXPECT_EQ(platform::toInteger(written.readProperty(QStringLiteral("SBWidth"))), 500);
}

TEST_F(ClientWinFixture, ATabClickIsRelayedWithCopiesAndLeavesTheCurrentTab)
{
    client->LoadChildWindow(0, newWindow(), QStringLiteral("Editor"), QStringLiteral("Editor"), 0, 0, 10, 10);
    client->LoadChildWindow(0, newWindow(), QStringLiteral("Terminal"), QStringLiteral("Terminal"), 0, 0, 10, 10);
    QWidget* tab = strip().buttons()[0].window();
    // The fake cursor is put on the same point the click goes to, so a control that polls the
    // cursor sees it over the tab.
    fake.setCursorPos(tab->mapToGlobal(QPoint(20, 12)));
    MouseDriver::click(tab, QPoint(20, 12));
    EXPECT_EQ(clicks, (std::vector<Click>{{kpClientWin::FormTabClick, "Editor", 0}}));
    EXPECT_EQ(strip().curIndex(), 1);
    EXPECT_EQ(strip().entry(0).Name, "Editor");

    client->SetActiveWindow(QStringLiteral("Editor"));
    EXPECT_EQ(strip().curIndex(), 0);
}

TEST_F(ClientWinFixture, RemovingTheCurrentWindowsTabLeavesTheWindowAsItIs)
{
    const forms::WindowHandle a = newWindow();
    const forms::WindowHandle b = newWindow();
    client->LoadChildWindow(0, a, QStringLiteral("Editor"), QStringLiteral("Editor"), 0, 0, 10, 10);
    client->LoadChildWindow(0, b, QStringLiteral("Terminal"), QStringLiteral("Terminal"), 5, 5, 20, 20);
    // "TERMINAL" finds "Terminal" regardless of case; the current index stays 1 though only tab 0
    // remains, and the window keeps its style, place and visibility.
    client->RemoveChildWindow(QStringLiteral("TERMINAL"));
    EXPECT_EQ(strip().GetUBound(), 0);
    EXPECT_EQ(strip().curIndex(), 1);
    EXPECT_TRUE(styleOf(b) & forms::WindowStyle::Child);
    EXPECT_EQ(forms::windowOf(b)->geometry(), QRect(5, 5, 20, 20));
    EXPECT_TRUE(forms::windowOf(b)->isVisible());
}

TEST_F(ClientWinFixture, AnUnknownHandleGetsItsTabAndNothingElse)
{
    // A handle no window was made for: the client still adds a tab, and the fake reports style 0,
    // so nothing was written to it.
    const forms::WindowHandle unknown = 0x7FFFFFF0;
    client->LoadChildWindow(0, unknown, QStringLiteral("Ghost"), QStringLiteral("Ghost"), 1, 2, 3, 4);
    client->ResizeClientWin(unknown, 1, 2, 3, 4);
    EXPECT_EQ(strip().GetUBound(), 0);
    EXPECT_EQ(forms::getWindowLong(unknown, forms::kStyleIndex), 0);
}

TEST_F(ClientWinFixture, ResizeClientWinPlacesAgainWithoutTouchingTheTabs)
{
    const forms::WindowHandle a = newWindow();
    client->LoadChildWindow(0, a, QStringLiteral("Editor"), QStringLiteral("Editor"), 0, 0, 10, 10);
    // Same top, left, width, height order as LoadChildWindow: 40, 50, 300, 200 becomes QRect(50,
    // 40, 300, 200).
    client->ResizeClientWin(a, 40, 50, 300, 200);
    EXPECT_EQ(forms::windowOf(a)->geometry(), QRect(50, 40, 300, 200));
    EXPECT_EQ(strip().GetUBound(), 0);
}

TEST(ClientWinClass, ThePrivateClassIsMadeByTheLibraryByName)
{
    // The library maps the string name to a factory and to the event interface a host connects.
    const platform::forms::ConstituentClass cls = kpcontrols::constituentClass(QStringLiteral("kpControls4.kpClientWin"));
    ASSERT_TRUE(cls.create);
    EXPECT_NE(dynamic_cast<kpClientWin*>(cls.create().get()), nullptr);
    EXPECT_EQ(cls.eventInterface, kpClientWin::kEventInterfaceId);
}
