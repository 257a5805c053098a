/*
 * Exercises the side tab control on a form with faked mouse input, a faked clock and faked event
 * dispatch, logging its events and property change notifications in one ordered list. The fixture
 * tests size a panel in twips, set its maximum, then click the caption or the pin, or put
 * properties. They then compare the log, the height, the expanded state, the caption colour and
 * the bar picture. The last two tests read and write stored settings directly, and create the
 * chrome classes through the library's class factory.
 */
#include "controls/chrome/kpSideTab.h"

#include "controls/chrome/SideTabPictures.h"
#include "controls/chrome/kpGradLine.h"
#include "controls/library/HandPicture.h"
#include "platform/core/RuntimeError.h"
#include "platform/forms/Form.h"
#include "platform/forms/PropertyBag.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kpcontrols::kpSideTab;
using platform::OleColor;
using platform::PropertyBag;
using platform::Variant;
using testsupport::MouseDriver;
namespace com = platform::com;
namespace forms = platform::forms;
using Log = std::vector<std::string>;

// Holds one form, the faked services and the most recently sited tab with its extender. Each call
// to site() replaces tab and extender but keeps appending to the shared log, so tests clear the
// log before the step they check.
class SideTabHost : public ::testing::Test {
protected:
    // Sites a side tab under the given stored settings (none: a new
    // instance) and logs its events and change notifications in order.
    kpSideTab* site(const PropertyBag* stored)
    {
        // Each panel of a test is one more element of the control array.
        const QString name = QStringLiteral("rightAccor");
        // The counter gives each call a new array index under the same name, so stored settings
        // given for one index reach only that panel.
        const int index = m_sited++;
        if (stored)
            form.setStoredSettings(name, index, *stored);
        tab = new kpSideTab;
        com::Ref<com::Object> object(tab);
        // Change notifications go into the same log as the events, so a test can check their
        // relative order, e.g. "notify Expanded" after CompleteExpand but before CaptionMouseUp.
        object.query<com::ConnectionPoints>()->connectPropertyChanges(
            [this](const QString& property) { log.push_back("notify " + property.toStdString()); });
        extender = form.siteControl(object, name, index);
        // Events are named by indexing the table with their member number; slot 0 is unused.
        // Resize adds the extender's height in twips, and CaptionMouseUp adds its first argument,
        // which is 1 after a left click and 2 after a right click in these tests.
        extender->onEvent(kpSideTab::kEventInterfaceId, [this](com::MemberId n, com::Arguments& args) {
            static const char* const names[] = {"",         "CaptionMouseUp", "CompleteContract", "CompleteExpand",
                                                "Resize",   "CaptionClick",   "Click",            "BeforeExpand"};
            std::string entry = names[n];
            if (n == kpSideTab::Resize)
                entry += " " + std::to_string(int(extender->height()));
            if (n == kpSideTab::CaptionMouseUp)
                entry += " " + std::to_string(args.at(0).toInt());
            log.push_back(entry);
        });
        return tab;
    }

    // The main window's palette panel as it stores it.
    static PropertyBag paletteSettings()
    {
        // Keys are written in lower case, yet the tab still reads them, although SideTabSettings
        // shows it writes capitalised keys.
        PropertyBag bag;
        bag.writeProperty(QStringLiteral("caption"), QStringLiteral("Components "));
        QFont tahoma(QStringLiteral("Tahoma"));
        tahoma.setPointSizeF(8.25);
        tahoma.setBold(true);
        bag.writeProperty(QStringLiteral("font"), Variant(tahoma));
        bag.writeProperty(QStringLiteral("fontbold"), Variant(true));
        bag.writeProperty(QStringLiteral("fontname"), QStringLiteral("Tahoma"));
        bag.writeProperty(QStringLiteral("fontsize"), Variant(8.25f));
        bag.writeProperty(QStringLiteral("forecolor"), Variant::fromValue(OleColor(0xA0AAC)));
        // This maximum of 2865 twips lies below the stored height of 4560, so an expansion of this
        // panel starts already over its maximum and never resizes.
        bag.writeProperty(QStringLiteral("maxheight"), Variant(qint16(2865)));
        bag.writeProperty(QStringLiteral("bordercolor"), Variant::fromValue(OleColor(0xC5B6A3)));
        bag.writeProperty(QStringLiteral("contractedforecolor"), Variant::fromValue(OleColor(0x808080)));
        bag.writeProperty(QStringLiteral("expandedforecolor"), Variant::fromValue(OleColor(0x926747)));
        // Width and height are in twips: 4605 x 4560 becomes 307 x 304 pixels, as the layout test
        // checks.
        bag.setExtent(4605, 4560);
        return bag;
    }

    // captionBar() returns a const reference; the cast only lets MouseDriver take the bar as a
    // plain widget.
    QWidget* bar() const { return const_cast<forms::PictureBox*>(&tab->captionBar()); }
    // A click on the caption text, long enough after the one before not to
    // make a double click.
    void clickCaption(Qt::MouseButton button = Qt::LeftButton)
    {
        fake.advance(1000);
        // Both press and release land at (60, 8), on the caption text and well left of the pin
        // near the bar's right edge.
        MouseDriver::press(bar(), QPoint(60, 8), button);
        MouseDriver::release(bar(), QPoint(60, 8), button);
    }
    // The bar background shows one picture from the picture set; comparing it with contractedBar,
    // expandedBar or hoverBar tells the bar's state.
    QImage barPicture() const { return tab->barBackgroundPart().picture(); }

    testsupport::FakeServices fake;
    forms::Form form;
    kpSideTab* tab = nullptr;
    forms::Extender* extender = nullptr;
    Log log;

private:
    int m_sited = 0;
};

// The height 4560 is already above the maximum 2865, so each click raises BeforeExpand and the
// notification but no Resize or CompleteExpand. Expanded stays false and the colour stays the
// same, yet the expanded bar is shown. Because expanded is still false, the next click expands
// again instead of contracting, so all three clicks log alike.
TEST_F(SideTabHost, PalettePanelNeverResizesOnAClick)
{
    const PropertyBag stored = paletteSettings();
    site(&stored);
    auto* image = new QLineEdit;
    image->resize(40, 40);
    // The line edit is sited with the tab's extender as container, then placed at (150, 500)
    // twips, under the bar.
    forms::Extender* contained = form.siteWidget(image, QStringLiteral("imgComponent"), -1, extender);
    contained->move(150, 500, 600, 600);
    form.show();
    // The bar spans the panel's full 307-pixel width at a fixed 23-pixel height.
    EXPECT_EQ(tab->captionBar().geometry(), QRect(0, 0, 307, 23));
    EXPECT_EQ(tab->foreColor(), OleColor(0xA0AAC));
    EXPECT_EQ(barPicture(), kpcontrols::sidetab::contractedBar());

    for (int click = 0; click < 3; ++click) {
        SCOPED_TRACE(click);
        log.clear();
        clickCaption();
        EXPECT_EQ(log, (Log{"CaptionClick", "BeforeExpand", "notify Expanded", "CaptionMouseUp 1"}));
        EXPECT_EQ(extender->height(), 4560);
        EXPECT_FALSE(tab->expanded());
        EXPECT_EQ(barPicture(), kpcontrols::sidetab::expandedBar());
        EXPECT_EQ(tab->foreColor(), OleColor(0xA0AAC));
    }
    // The contained controls stay visible and usable below the bar.
    EXPECT_TRUE(image->isVisible());
    EXPECT_TRUE(image->isEnabled());
    EXPECT_GE(image->y(), tab->captionBar().height());
}

// Entering the bar sets the form's pointer to 99 with the hand picture, shows the hover bar and
// starts the timer. Each tick compares the faked cursor with the bar and ends the hover only once
// the cursor lies outside.
TEST_F(SideTabHost, CaptionBarHoverShowsTheHandUntilTheCursorLeavesTheBar)
{
    const PropertyBag stored = paletteSettings();
    site(&stored);
    form.show();
    fake.setCursorPos(bar()->mapToGlobal(QPoint(60, 8)));
    MouseDriver::move(bar(), QPoint(60, 8));
    EXPECT_EQ(form.mousePointer(), 99);
    EXPECT_EQ(form.mouseIcon(), kpcontrols::handPicture());
    EXPECT_EQ(barPicture(), kpcontrols::sidetab::hoverBar());
    EXPECT_TRUE(tab->hoverTimer().isEnabled());

    // The edges count as inside: the row just below the bar still does.
    fake.setCursorPos(bar()->mapToGlobal(QPoint(60, 23)));
    // Advancing virtual time by one interval lets the timer poll the new cursor position.
    fake.advance(tab->hoverTimer().interval());
    EXPECT_EQ(form.mousePointer(), 99);
    // Over the panel's body, outside the bar: the hover ends at the next tick.
    fake.setCursorPos(bar()->mapToGlobal(QPoint(60, 24)));
    fake.advance(tab->hoverTimer().interval());
    // Leaving resets the pointer to 0 instead of any earlier value, stops the poll and brings back
    // the contracted bar.
    EXPECT_EQ(form.mousePointer(), 0);
    EXPECT_FALSE(tab->hoverTimer().isEnabled());
    EXPECT_EQ(barPicture(), kpcontrols::sidetab::contractedBar());
}

// A 3000-twip panel is 200 pixels wide, so the pin sits near its right edge. Moving onto the pin's
// centre changes neither the pointer nor the timer.
TEST_F(SideTabHost, MovesOverThePinStartNoHover)
{
    site(nullptr);
    extender->move(0, 0, 3000, 3000);
    form.show();
    const QPoint onPin = tab->pinPart().bounds().center();
    MouseDriver::move(bar(), onPin);
    EXPECT_EQ(form.mousePointer(), 0);
    EXPECT_FALSE(tab->hoverTimer().isEnabled());
}

// Worked trace: the step is 2 x (2145 - 345) / 15 = 240 twips, the same at every step. The height
// goes 345, 585, ..., 2025, which is still below 2145, then one more step to 2265. The loop
// therefore stops only after passing the maximum, ending 120 twips above it.
TEST_F(SideTabHost, ExpansionGrowsInEightStepsAndContractionInOne)
{
    site(nullptr);
    extender->move(0, 0, 3000, 345);
    tab->setMaxHeight(2145);
    log.clear();
    const int dispatchesBefore = fake.doEventsCount();
    clickCaption();
    const Log expected{"CaptionClick", "BeforeExpand", "Resize 585",  "Resize 825",     "Resize 1065",
                       "Resize 1305",  "Resize 1545",  "Resize 1785", "Resize 2025",    "Resize 2265",
                       "CompleteExpand", "notify Expanded", "CaptionMouseUp 1"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(extender->height(), 2265);
    EXPECT_TRUE(tab->expanded());
    EXPECT_EQ(barPicture(), kpcontrols::sidetab::expandedBar());
    // A full expansion turns the caption white. After contracting it takes 0xC25418, the same
    // value SideTabSettings reads as the default contracted colour.
    EXPECT_EQ(tab->foreColor(), OleColor(0xFFFFFF));
    // One dispatch and one 4-ms spin per step.
    EXPECT_EQ(fake.doEventsCount() - dispatchesBefore, 8);
    // The faked spin list records each wait's length in milliseconds: eight waits of 4.
    EXPECT_EQ(fake.spins(), (std::vector<quint32>(8, 4)));

    log.clear();
    // A right click toggles too. Contraction returns to the starting 345 twips in a single Resize,
    // and the notification follows CompleteContract.
    clickCaption(Qt::RightButton);
    EXPECT_EQ(log, (Log{"CaptionClick", "Resize 345", "CompleteContract", "notify Expanded", "CaptionMouseUp 2"}));
    EXPECT_FALSE(tab->expanded());
    EXPECT_EQ(barPicture(), kpcontrols::sidetab::contractedBar());
    EXPECT_EQ(tab->foreColor(), OleColor(0xC25418));
}

TEST_F(SideTabHost, ExpansionWhoseStepCannotMoveEndsWhereItIs)
{
    // Three twips short of the maximum, the step (2 x 3 / 15 = 0.4) rounds
    // to nothing.
    site(nullptr);
    extender->move(0, 0, 3000, 345);
    // The maximum is above the height, so the expansion starts; even though the height never
    // moves, it reports CompleteExpand and leaves expanded true.
    tab->setMaxHeight(348);
    log.clear();
    // Setting the property directly logs no CaptionClick or CaptionMouseUp, only the expansion and
    // the notification.
    tab->setExpanded(true);
    EXPECT_EQ(log, (Log{"BeforeExpand", "CompleteExpand", "notify Expanded"}));
    EXPECT_EQ(extender->height(), 345);
    EXPECT_TRUE(tab->expanded());
}

// Starting exactly at the maximum differs from the zero-step case: no CompleteExpand, Expanded
// reads false, and the caption keeps the colour that was put, while the expanded bar is still
// shown.
TEST_F(SideTabHost, ExpandedPutAtOrAboveTheMaximumChangesNoSize)
{
    site(nullptr);
    extender->move(0, 0, 3000, 3000);
    tab->setMaxHeight(3000);
    tab->setForeColor(OleColor(0x123456));
    log.clear();
    extender->put(kpSideTab::idExpanded, Variant(true));
    EXPECT_EQ(log, (Log{"BeforeExpand", "notify Expanded"}));
    EXPECT_EQ(extender->height(), 3000);
    EXPECT_EQ(extender->get(kpSideTab::idExpanded), Variant(false));
    EXPECT_EQ(barPicture(), kpcontrols::sidetab::expandedBar());
    EXPECT_EQ(tab->foreColor(), OleColor(0x123456));
    // So the next caption release expands again instead of contracting.
    log.clear();
    clickCaption();
    EXPECT_EQ(log, (Log{"CaptionClick", "BeforeExpand", "notify Expanded", "CaptionMouseUp 1"}));
}

// With ResizeAni off the height is set to the maximum in a single Resize, whether that grows it,
// shrinks it (600 is below 1200) or makes it 0.
TEST_F(SideTabHost, WithoutAnimationTheHeightJumpsToTheMaximum)
{
    struct Case {
        const char* name;
        qint16 maxHeight;
    };
    const Case cases[] = {{"taller", 2145}, {"smaller than the height", 600}, {"new instance's 0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sites a fresh panel at the next array index, so state from one case does not
        // carry into the next.
        site(nullptr);
        extender->move(0, 0, 3000, 1200);
        tab->setResizeAni(false);
        tab->setMaxHeight(c.maxHeight);
        log.clear();
        clickCaption();
        EXPECT_EQ(log, (Log{"CaptionClick", "BeforeExpand", "Resize " + std::to_string(c.maxHeight),
                            "CompleteExpand", "notify Expanded", "CaptionMouseUp 1"}));
        EXPECT_EQ(extender->height(), c.maxHeight);
        EXPECT_TRUE(tab->expanded());
    }
}

TEST_F(SideTabHost, ClicksThatDoNotToggle)
{
    struct Case {
        const char* name;
        bool autoExpand;
        Log log;
    };
    const Case cases[] = {
        // A new instance's maximum is 0: the expansion finds nothing to do.
        {"new instance", true, {"CaptionClick", "BeforeExpand", "notify Expanded", "CaptionMouseUp 1"}},
        {"AutoExpand off", false, {"CaptionClick", "CaptionMouseUp 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site(nullptr);
        extender->move(0, 0, 3000, 1200);
        // AutoExpand decides whether a caption click starts an expansion at all; the 1200-twip
        // height stays the same in both cases.
        tab->setAutoExpand(c.autoExpand);
        log.clear();
        clickCaption();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(extender->height(), 1200);
    }
}

// A pin click toggles AutoContract and the pin picture and logs only the AutoContract
// notification: no caption events and no resize.
TEST_F(SideTabHost, PinClickFlipsAutoContractAndItsPictureOnly)
{
    site(nullptr);
    extender->move(0, 0, 3000, 1200);
    form.show();
    EXPECT_EQ(tab->pinPart().picture(), kpcontrols::sidetab::plainPin());
    log.clear();
    const QPoint onPin = tab->pinPart().bounds().center();
    MouseDriver::click(bar(), onPin);
    EXPECT_FALSE(tab->autoContract());
    EXPECT_EQ(tab->pinPart().picture(), kpcontrols::sidetab::framedPin());
    EXPECT_EQ(log, (Log{"notify AutoContract"}));
    // The second pin click waits 1000 ms of virtual time so the two clicks are not taken as a
    // double click.
    fake.advance(1000);
    MouseDriver::click(bar(), onPin);
    EXPECT_TRUE(tab->autoContract());
    EXPECT_EQ(tab->pinPart().picture(), kpcontrols::sidetab::plainPin());
    EXPECT_EQ(extender->height(), 1200);
    // The pin sits 19 pixels in from the right edge of the 200-pixel panel; in the 307-pixel
    // layout below it is at 288.
    EXPECT_EQ(tab->pinPart().left(), 200 - 19);
}

// A stored Enabled of false is read into the property but not passed to contained controls. Only a
// later put walks the contained controls and switches each one that has Enabled.
TEST_F(SideTabHost, EnabledSwitchesTheContainedControlsOnly)
{
    PropertyBag stored = paletteSettings();
    stored.writeProperty(QStringLiteral("enabled"), Variant(false));
    site(&stored);
    auto* edit = new QLineEdit;
    form.siteWidget(edit, QStringLiteral("txtInside"), -1, extender);
    // A library control inside has no Enabled: it is passed over.
    form.siteControl(com::Ref<com::Object>(new kpcontrols::kpGradLine), QStringLiteral("gradInside"), -1,
                     extender);
    EXPECT_FALSE(tab->enabled());
    EXPECT_TRUE(edit->isEnabled());

    extender->put(kpSideTab::idEnabled, Variant(false));
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(log.back(), "notify Enabled");
    // The bar itself still works.
    log.clear();
    clickCaption();
    EXPECT_EQ(log.front(), "CaptionClick");
    extender->put(kpSideTab::idEnabled, Variant(true));
    EXPECT_TRUE(edit->isEnabled());

    // ContainedControls returns an object whose dispatch interface answers Count by name; the line
    // edit and the gradient line both count.
    const Variant collection = extender->get(kpSideTab::idContainedControls);
    auto controls = collection.value<com::ObjectRef>().query<com::Dispatch>();
    ASSERT_TRUE(controls);
    EXPECT_EQ(controls->getByName(u"Count"), Variant(qint32(2)));
}

// With user mode off, a put of Expanded is refused with runtime error 387 before anything changes.
// The log stays empty, and the height and the expanded value read at siting stay as they were.
TEST_F(SideTabHost, ExpandedCannotBeSetInADesignEnvironment)
{
    form.setUserMode(false);
    PropertyBag stored;
    stored.writeProperty(QStringLiteral("expanded"), Variant(true));
    site(&stored);
    // Stored settings are still read in design mode, so the stored true is taken.
    EXPECT_TRUE(tab->expanded());
    extender->move(0, 0, 3000, 1200);
    log.clear();
    try {
        extender->put(kpSideTab::idExpanded, Variant(false));
        FAIL() << "the put was taken";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.number(), 387);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(tab->expanded());
    EXPECT_EQ(extender->height(), 1200);
}

// HideExpand runs the same expansion as a caption click but without the Expanded notification, and
// it waits differently. Its log holds BeforeExpand, eight Resize entries and CompleteExpand, ten
// in all.
TEST_F(SideTabHost, HideExpandTogglesDispatchingOnEveryTurnWithoutNotifying)
{
    site(nullptr);
    extender->move(0, 0, 3000, 345);
    tab->setMaxHeight(2145);
    log.clear();
    const int dispatchesBefore = fake.doEventsCount();
    // This call goes through the object's dispatch by member id; the later calls use the C++
    // method directly.
    extender->object()->call(kpSideTab::idHideExpand);
    EXPECT_EQ(log.size(), 10u);
    EXPECT_EQ(log.front(), "BeforeExpand");
    EXPECT_EQ(log.back(), "CompleteExpand");
    EXPECT_TRUE(tab->expanded());
    // Every turn of each 4-ms wait dispatches (virtual time moves 1 ms per
    // dispatch), and nothing spins without dispatching.
    EXPECT_EQ(fake.doEventsCount() - dispatchesBefore, 8 * 4);
    EXPECT_TRUE(fake.spins().empty());

    log.clear();
    // A second call on an expanded tab contracts it: one Resize back to 345 and CompleteContract,
    // again with no notification.
    tab->HideExpand();
    EXPECT_EQ(log, (Log{"Resize 345", "CompleteContract"}));

    // At or above the maximum the caption takes the contracted colour.
    tab->setForeColor(OleColor(0x123456));
    // The maximum 300 is now below the height 345, so HideExpand raises only BeforeExpand. The
    // caption path in ExpandedPutAtOrAboveTheMaximumChangesNoSize instead keeps the colour and
    // shows the expanded bar.
    tab->setMaxHeight(300);
    log.clear();
    tab->HideExpand();
    EXPECT_EQ(log, (Log{"BeforeExpand"}));
    EXPECT_EQ(tab->foreColor(), OleColor(0xC25418));
    EXPECT_EQ(barPicture(), kpcontrols::sidetab::contractedBar());
}

// The bar is 23 pixels high across the full width, the caption band covers rows 4 to 16, the
// 16-pixel pin sits 19 pixels from the right edge, and the outline surrounds the whole 307 x 304
// panel.
TEST_F(SideTabHost, LayoutStretchesTheBarAndTheOutline)
{
    site(nullptr);
    extender->move(0, 0, 4605, 4560);  // 307 x 304 pixels
    EXPECT_EQ(tab->captionBar().geometry(), QRect(0, 0, 307, 23));
    EXPECT_EQ(tab->barBackgroundPart().bounds(), QRect(0, 0, 307, 23));
    EXPECT_EQ(tab->captionPart().bounds(), QRect(0, 4, 307, 13));
    EXPECT_EQ(tab->pinPart().bounds(), QRect(288, 4, 16, 16));
    EXPECT_EQ(tab->borderPart().bounds(), QRect(0, 0, 307, 304));
    EXPECT_EQ(log.back(), "Resize 4560");
    // The bar shows its picture row by row; the body shows the outline.
    const QImage image = extender->window()->grab().toImage();
    EXPECT_EQ(image.pixel(100, 0), qRgb(0xDC, 0xDC, 0xDC));
    EXPECT_EQ(image.pixel(100, 22), qRgb(0xDB, 0xDB, 0xDB));
    // An OLE colour keeps red in its low byte, so the outline 0xC5B6A3 reads back as RGB A3 B6 C5
    // on the left, right and bottom edges, while the body's interior stays white.
    EXPECT_EQ(image.pixel(0, 200), qRgb(0xA3, 0xB6, 0xC5));
    EXPECT_EQ(image.pixel(306, 200), qRgb(0xA3, 0xB6, 0xC5));
    EXPECT_EQ(image.pixel(150, 303), qRgb(0xA3, 0xB6, 0xC5));
    EXPECT_EQ(image.pixel(150, 200), qRgb(0xFF, 0xFF, 0xFF));
}

TEST(SideTabSettings, ReadingAndWriting)
{
    testsupport::FakeServices fake;
    forms::Form form;
    QFont ambient(QStringLiteral("Arial"));
    ambient.setPointSize(10);
    form.setAmbientFont(ambient);

    // A bold stored font without "FontBold" gives a caption that is not bold.
    PropertyBag stored;
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPointSize(9);
    bold.setBold(true);
    stored.writeProperty(QStringLiteral("font"), Variant(bold));
    form.setStoredSettings(QStringLiteral("tabStored"), -1, stored);
    auto* read = new kpSideTab;
    form.siteControl(com::Ref<com::Object>(read), QStringLiteral("tabStored"));
    // The name and size come from the stored font, with 9 points reported as 9.0, but boldness
    // comes only from the separate FontBold key.
    EXPECT_FALSE(read->fontBold());
    EXPECT_EQ(read->fontName(), "Tahoma");
    EXPECT_EQ(read->fontSize(), 9.0f);
    // Properties missing from the bag take stored defaults, not a new instance's values: compare
    // the caption colour 0x30A0B8 here with 0x808080 below.
    EXPECT_EQ(read->caption(), "kpSideTab");
    EXPECT_EQ(read->foreColor(), OleColor(0x30A0B8));
    EXPECT_EQ(read->borderColor(), OleColor(0x80000008));
    EXPECT_TRUE(read->resizeAni());
    EXPECT_TRUE(read->autoExpand());
    EXPECT_TRUE(read->autoContract());
    EXPECT_EQ(read->contractedForeColor(), OleColor(0xC25418));

    // A new instance keeps its designed caption colour and outline, which
    // differ from the stored defaults, so a save writes them.
    auto* fresh = new kpSideTab;
    form.siteControl(com::Ref<com::Object>(fresh), QStringLiteral("tabNew"));
    EXPECT_EQ(fresh->foreColor(), OleColor(0x808080));
    EXPECT_EQ(fresh->borderColor(), OleColor(0xC5B6A3));
    EXPECT_TRUE(fresh->fontBold());
    PropertyBag written;
    // The cast reaches the writer on SitedControl. Keys come out capitalised and in this fixed
    // order, even though the bags in this file are stored in lower case.
    static_cast<forms::SitedControl*>(fresh)->runWriteProperties(written);
    EXPECT_EQ(written.keys(), (QStringList{"Font", "FontBold", "FontName", "FontSize", "ForeColor", "BorderColor"}));
    EXPECT_EQ(written.readProperty(QStringLiteral("FontName")), Variant(QStringLiteral("Tahoma")));
}

} // namespace

#include "controls/chrome/kpSBCenter.h"
#include "controls/library/Server.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/Control.h"

namespace {

// For each chrome class, the library's class object entry point must hand out a class factory, and
// the instance that factory creates must expose the control interface and own a window.
TEST(ChromeClasses, HostsCreateTheMainWindowsControlsThroughTheLibrary)
{
    const platform::com::Guid classes[] = {kpcontrols::kpGradLine::kClassId, kpcontrols::kpSBCenter::kClassId,
                                           kpSideTab::kClassId};
    for (const auto& classId : classes) {
        SCOPED_TRACE(classId.toString().toStdString());
        void* object = nullptr;
        ASSERT_EQ(kpcontrols::getClassObject(classId, com::ClassFactory::kInterfaceId, &object), com::result::Ok);
        auto factory = com::Ref<com::ClassFactory>::attach(static_cast<com::ClassFactory*>(object));
        auto control = factory->createInstance().query<com::Control>();
        ASSERT_TRUE(control);
        EXPECT_NE(control->window(), nullptr);
    }
}

} // namespace
