/*
 * Drives a data-picker field sited on a test form through its properties, layout, saving and
 * loading, column records, and its drop and clear buttons. SitedField builds the field through the
 * SitedChooser fixture and clicks its two buttons. take() returns the raised events by name, and
 * takeNotified() returns the property-change notices, each prefixed with '~'. ScriptedWindow swaps
 * the library's drop window for a script, so a drop answers with a chosen bound and display text,
 * or none, without opening a modal window; its destructor puts the library's window back. Tests
 * that check events rely on both lists being drained before each step.
 */
#include "controls/grid/FernGrid3.h"
#include "controls/grid/frmDataPicker.h"
#include "controls/grid/kpDataPicker.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/TextBox.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/ModalShow.h"
#include "tests/controls/grid/ChooserFixture.h"

#include <QTest>

#include <gtest/gtest.h>

using kpcontrols::kpDataPicker;
using platform::OleColor;
using platform::PropertyBag;
using platform::Variant;
using namespace choosertest;

namespace {

using Events = std::vector<std::string>;

// Maps the field's BeforeDropDown and Change member ids to the names that take() reports. A null
// bag makes a new field, and a bag makes a field read from a stored form.
struct SitedField : SitedChooser<kpDataPicker> {
    explicit SitedField(const PropertyBag* stored = nullptr)
        : SitedChooser({{kpDataPicker::BeforeDropDown, "BeforeDropDown"}, {kpDataPicker::Change, "Change"}}, stored)
    {
        // Drains whatever construction raised and announced, so every test starts from two empty
        // lists.
        take();
        takeNotified();
    }
    kpDataPicker& field() { return *control; }

    // These are real mouse clicks, so the button's own enabled state decides whether anything
    // happens, which ADisabledDropButtonOpensNothing relies on.
    void clickDrop() { QTest::mouseClick(&field().cmdPicker(), Qt::LeftButton); }
    void clickClear() { QTest::mouseClick(&field().cmdClear(), Qt::LeftButton); }
};

// The drop window's part of a drop, scripted: records what the field looked
// like when the window was asked, and answers with a choice or none.
struct ScriptedWindow {
    // The library's own window comes back afterwards.
    kpDataPicker::ShowPickerFunction libraryWindow = kpDataPicker::showPicker();
    ~ScriptedWindow() { kpDataPicker::setShowPicker(libraryWindow); }

    // When choose is false, the script answers as a cancelled window and leaves the out-parameters
    // untouched, so the field keeps its texts.
    bool choose = true;
    QString bound;
    QString display;
    // shown counts how often the window was asked. filterWhenShown holds the field's filter text
    // at that moment, which shows whether the filter was reset before the window opened.
    int shown = 0;
    QString filterWhenShown;

    void install()
    {
        // The lambda captures this, so the ScriptedWindow must outlive every drop that can reach
        // it; the destructor restores the library function before this object goes away.
        kpDataPicker::setShowPicker([this](kpDataPicker& field, QString& b, QString& d) {
            ++shown;
            filterWhenShown = field.SQLFilterString();
            if (!choose)
                return false;
            b = bound;
            d = display;
            return true;
        });
    }
};

// geometry() is relative to the parent, so the expected rectangles below are in the field's own
// pixels.
QRect placeOf(const QWidget& w)
{
    return w.geometry();
}

} // namespace

// Extents are in twips at 15 per pixel, so 4290 x 405 is the designed 286 x 27 pixels. A new field
// gets icons and an empty separator, while a field read from an empty bag has null icons and ','.
TEST(DataPickerField, ANewFieldStartsWithItsDesignedValues)
{
    SitedField f;
    kpDataPicker& p = f.field();
    EXPECT_EQ(p.DropWinWidth(), 6735);
    EXPECT_EQ(p.DropWinHeight(), 3510);
    EXPECT_EQ(p.DropCaption(), "Select Entry");
    // Unlike a field read from a form that never stored it.
    EXPECT_EQ(p.SQLWhereSeparator(), "");
    EXPECT_TRUE(p.TextLocked());
    EXPECT_TRUE(p.Locked());
    EXPECT_TRUE(p.txtDisplay().isReadOnly());
    EXPECT_TRUE(p.ClearEnabled());
    EXPECT_TRUE(p.DropEnabled());
    EXPECT_TRUE(p.Enabled());
    EXPECT_FALSE(p.DropIcon().isNull());
    EXPECT_FALSE(p.ClearIcon().isNull());
    EXPECT_EQ(p.BackColor(), OleColor(0x80000005));
    EXPECT_EQ(p.GetCurRecCount(), 0);
    EXPECT_EQ(p.DropRS(), nullptr);
    EXPECT_EQ(p.DropGrid(), nullptr);
    EXPECT_NE(p.hwnd(), 0u);
    EXPECT_DOUBLE_EQ(p.extentWidth(), 4290);
    EXPECT_DOUBLE_EQ(p.extentHeight(), 405);
}

// Each case runs one setter and then requires exactly one notice, named '~' plus the property, or
// none. The five silent setters are the three statement parts SQLFields, SQLTable and
// SQLWhereFields, plus the two chosen texts.
TEST(DataPickerField, SettersNotifyTheHostExceptForTheStatementCoreAndTheChosenTexts)
{
    SitedField f;
    kpDataPicker& p = f.field();
    const struct {
        const char* name;
        std::function<void()> set;
        bool notifies;
    } cases[] = {
        {"SQLFields", [&] { p.setSQLFields("id"); }, false},
        {"SQLTable", [&] { p.setSQLTable("t"); }, false},
        {"SQLWhereFields", [&] { p.setSQLWhereFields("name"); }, false},
        {"BoundData", [&] { p.setBoundData("7"); }, false},
        {"DisplayData", [&] { p.setDisplayData("Nulls"); }, false},
        {"SQLWhere", [&] { p.setSQLWhere("id > 1"); }, true},
        {"SQLGroupBy", [&] { p.setSQLGroupBy("GROUP BY id"); }, true},
        {"SQLOrderBy", [&] { p.setSQLOrderBy("id"); }, true},
        {"SQLWhereSeparator", [&] { p.setSQLWhereSeparator(";"); }, true},
        {"SQLFilterString", [&] { p.setSQLFilterString("ab"); }, true},
        {"BoundFieldIndex", [&] { p.setBoundFieldIndex(1); }, true},
        {"DisplayFieldIndex", [&] { p.setDisplayFieldIndex(1); }, true},
        {"Font", [&] { p.setFont(QFont("Arial", 12)); }, true},
        {"ClearEnabled", [&] { p.setClearEnabled(false); }, true},
        {"DropEnabled", [&] { p.setDropEnabled(false); }, true},
        {"ClearIcon", [&] { p.setClearIcon(QImage()); }, true},
        {"DropIcon", [&] { p.setDropIcon(QImage()); }, true},
        {"TextLocked", [&] { p.setTextLocked(false); }, true},
        {"DropWinWidth", [&] { p.setDropWinWidth(9000); }, true},
        {"DropWinHeight", [&] { p.setDropWinHeight(4000); }, true},
        {"BackColor", [&] { p.setBackColorProperty(OleColor(0xFF)); }, true},
        {"Locked", [&] { p.setLocked(true); }, true},
        {"Enabled", [&] { p.setEnabledProperty(true); }, true},
        {"DropCaption", [&] { p.setDropCaption("Pick"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(f.takeNotified(), c.notifies ? Events{std::string("~") + c.name} : Events{});
    }
}

// Locked and TextLocked read and write the same flag, and that flag also decides whether the text
// box is read-only. The Font setter reaches the text box as well.
TEST(DataPickerField, TextLockedAndLockedAreOneFlag)
{
    SitedField f;
    kpDataPicker& p = f.field();
    p.setLocked(false);
    EXPECT_FALSE(p.TextLocked());
    EXPECT_FALSE(p.txtDisplay().isReadOnly());
    p.setTextLocked(true);
    EXPECT_TRUE(p.Locked());
    p.setBackColorProperty(OleColor(0x00C0FFFF));
    EXPECT_EQ(p.BackColor(), OleColor(0x00C0FFFF));
    p.setFont(QFont("Arial", 12));
    EXPECT_EQ(p.txtDisplay().font().family(), "Arial");
}

// Sizes go in as twips, pixels times 15. The field snaps to at least 58 x 21 pixels (870 x 315
// twips): 40 wide becomes 58, 20 high becomes 21, and 57 x 5 becomes 58 x 21. The text box is the
// width less 50 pixels and starts at y 1. Each button is 23 wide with a 2-pixel gap before it, and
// all three parts are as high as the field less one. For 286 wide this gives text 236, drop at 238
// and clear at 263.
TEST(DataPickerField, PartsFillTheFieldFromLeftToRightAndTinySizesSnap)
{
    const struct {
        int widthPixels;
        int heightPixels;
        double expectWidthTwips;
        double expectHeightTwips;
        QRect text;
        QRect drop;
        QRect clear;
    } cases[] = {
        // The designed size, 286 x 27 pixels.
        {286, 27, 4290, 405, {0, 1, 236, 26}, {238, 0, 23, 26}, {263, 0, 23, 26}},
        {58, 21, 870, 315, {0, 1, 8, 20}, {10, 0, 23, 20}, {35, 0, 23, 20}},
        {40, 27, 870, 405, {0, 1, 8, 26}, {10, 0, 23, 26}, {35, 0, 23, 26}},   // too narrow: 58 wide
        {200, 20, 3000, 315, {0, 1, 150, 20}, {152, 0, 23, 20}, {177, 0, 23, 20}}, // too low: 21 high
        {57, 5, 870, 315, {0, 1, 8, 20}, {10, 0, 23, 20}, {35, 0, 23, 20}},
    };
    // One field is resized through every row, so each row also shows that a new size replaces the
    // snapped one left by the row before.
    SitedField f;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.widthPixels) + " x " + std::to_string(c.heightPixels));
        f.ext->move(0, 0, c.widthPixels * 15, c.heightPixels * 15);
        EXPECT_DOUBLE_EQ(f.field().extentWidth(), c.expectWidthTwips);
        EXPECT_DOUBLE_EQ(f.field().extentHeight(), c.expectHeightTwips);
        EXPECT_EQ(placeOf(f.field().txtDisplay()), c.text);
        EXPECT_EQ(placeOf(f.field().cmdPicker()), c.drop);
        EXPECT_EQ(placeOf(f.field().cmdClear()), c.clear);
    }
}

// The focus chain runs text box, then drop button, then clear button. The two Focused calls each
// move focus onto their own button.
TEST(DataPickerField, TabOrderIsTextDropClear)
{
    SitedField f;
    EXPECT_EQ(f.field().txtDisplay().nextInFocusChain(), &f.field().cmdPicker());
    EXPECT_EQ(f.field().cmdPicker().nextInFocusChain(), &f.field().cmdClear());
    f.field().FocusedClearButton();
    EXPECT_TRUE(f.field().cmdClear().hasFocus());
    f.field().FocusedDropButton();
    EXPECT_TRUE(f.field().cmdPicker().hasFocus());
}

// Turning Enabled off greys all three parts. Turning it back on re-enables both buttons as well,
// so DropEnabled and ClearEnabled read true again.
TEST(DataPickerField, EnabledSwitchesEveryPartAtRunTime)
{
    SitedField f;
    kpDataPicker& p = f.field();
    p.setEnabledProperty(false);
    EXPECT_FALSE(p.Enabled());
    EXPECT_FALSE(p.txtDisplay().isEnabled());
    EXPECT_FALSE(p.cmdPicker().isEnabled());
    EXPECT_FALSE(p.cmdClear().isEnabled());
    p.setEnabledProperty(true);
    EXPECT_TRUE(p.txtDisplay().isEnabled());
    EXPECT_TRUE(p.DropEnabled());
    EXPECT_TRUE(p.ClearEnabled());
}

// Saves a field with every stored property changed, then builds a second field from that bag and
// reads each value back.
TEST(DataPickerField, SettingsRoundTripThroughTheHostForm)
{
    PropertyBag saved;
    {
        SitedField f;
        kpDataPicker& p = f.field();
        // Disabling the whole field at run time disables the buttons too; the
        // buttons are then set one by one.
        p.setEnabledProperty(false);
        p.setSQLFields("id, name");
        p.setSQLTable("customers");
        p.setSQLWhere("active");
        p.setSQLWhereFields("name;city");
        p.setSQLGroupBy("GROUP BY id, name");
        p.setSQLOrderBy("name DESC");
        p.setSQLWhereSeparator(";");
        p.setBoundFieldIndex(0);
        p.setDisplayFieldIndex(1);
        p.setFont(QFont("Arial", 12));
        p.setClearEnabled(false);
        p.setDropEnabled(true);
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        p.setDropIcon(icon);
        p.setClearIcon(QImage());
        p.setTextLocked(false);
        p.setDropWinWidth(9000);
        p.setDropWinHeight(4500);
        p.setBackColorProperty(OleColor(0x00C0FFFF));
        p.setDropCaption("Choose a customer");
        // These three are run-time texts, and the checks below find none of them among the saved
        // keys.
        p.setSQLFilterString("not stored");
        p.setBoundData("not stored");
        p.setDisplayData("not stored");
        saved = f.saved();
    }
    EXPECT_FALSE(saved.contains("SQLFilterString"));
    EXPECT_FALSE(saved.contains("BoundData"));
    EXPECT_FALSE(saved.contains("DisplayData"));
    // Written in the order in which they are read.
    const QStringList order = {"SQLFields", "SQLTable", "SQLWhere", "SQLWhereFields", "SQLGroupBy", "SQLOrderBy",
                               "SQLWhereSeparator", "DisplayFieldIndex", "Font", "ClearEnabled", "DropIcon",
                               "TextLocked", "DropWinWidth", "DropWinHeight", "BackColor", "Locked", "Enabled",
                               "DropCaption"};
    QStringList written;
    // Keys starting with an underscore are left out of the comparison. The rest must match the
    // list in full and in the order keys() yields them.
    for (const QString& key : saved.keys())
        if (!key.startsWith(u'_'))
            written << key;
    EXPECT_EQ(written.join(' ').toStdString(), order.join(' ').toStdString());

    // The bag goes to the constructor, so this field is read from the stored form rather than made
    // new.
    SitedField g(&saved);
    kpDataPicker& q = g.field();
    EXPECT_EQ(q.SQLFields(), "id, name");
    EXPECT_EQ(q.SQLTable(), "customers");
    EXPECT_EQ(q.SQLWhere(), "active");
    EXPECT_EQ(q.SQLWhereFields(), "name;city");
    EXPECT_EQ(q.SQLGroupBy(), "GROUP BY id, name");
    EXPECT_EQ(q.SQLOrderBy(), "name DESC");
    EXPECT_EQ(q.SQLWhereSeparator(), ";");
    EXPECT_EQ(q.DisplayFieldIndex(), 1);
    EXPECT_EQ(q.Font().family(), "Arial");
    EXPECT_FALSE(q.ClearEnabled());
    EXPECT_TRUE(q.DropEnabled());
    // The red icon comes back as an image, and the null clear icon stays null.
    EXPECT_EQ(q.DropIcon().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_TRUE(q.ClearIcon().isNull());
    EXPECT_FALSE(q.TextLocked());
    EXPECT_EQ(q.DropWinWidth(), 9000);
    EXPECT_EQ(q.DropWinHeight(), 4500);
    EXPECT_EQ(q.BackColor(), OleColor(0x00C0FFFF));
    EXPECT_EQ(q.DropCaption(), "Choose a customer");
    EXPECT_EQ(q.SQLFilterString(), "");
    EXPECT_EQ(q.BoundData(), "");
    // Stored as disabled: the field takes no input, the buttons keep their
    // own stored states, and the text box is not greyed.
    EXPECT_FALSE(q.Enabled());
    EXPECT_TRUE(q.txtDisplay().isEnabled());
    EXPECT_TRUE(q.cmdPicker().isEnabled());
    EXPECT_FALSE(q.cmdClear().isEnabled());
}

// An empty bag holding only an extent gives the read defaults. These are the separator ',' instead
// of a new field's empty one, null icons instead of a new field's own, and the host form's ambient
// font.
TEST(DataPickerField, AFormThatStoredNothingGivesTheStoredDefaults)
{
    PropertyBag empty;
    empty.setExtent(4290, 405);
    SitedField f(&empty);
    kpDataPicker& p = f.field();
    EXPECT_EQ(p.SQLWhereSeparator(), ",");
    EXPECT_EQ(p.DropWinWidth(), 6735);
    EXPECT_EQ(p.DropWinHeight(), 3510);
    EXPECT_EQ(p.DropCaption(), "Select Entry");
    EXPECT_TRUE(p.ClearIcon().isNull());
    EXPECT_TRUE(p.DropIcon().isNull());
    EXPECT_EQ(p.Font(), f.form.ambientFont());
    EXPECT_TRUE(p.TextLocked());
    EXPECT_TRUE(p.Enabled());
}

// Both flags are written, TextLocked first, and because they are one flag the later Locked
// decides. So {true,false} reads back false and {false,true} reads back true.
TEST(DataPickerField, TheLaterStoredLockedDecides)
{
    const struct {
        bool textLocked;
        bool locked;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.textLocked) + "/" + std::to_string(c.locked));
        PropertyBag bag;
        bag.setExtent(4290, 405);
        bag.writeProperty("TextLocked", Variant(c.textLocked));
        bag.writeProperty("Locked", Variant(c.locked));
        SitedField f(&bag);
        EXPECT_EQ(f.field().TextLocked(), c.locked);
    }
}

// Columns() holds a blank record 0 before any column exists. The first AddColumn fills that record
// and returns 0; later calls append and return their index.
TEST(DataPickerField, ColumnRecordZeroIsInUseFromTheFirstColumnOn)
{
    SitedField f;
    kpDataPicker& p = f.field();
    ASSERT_EQ(p.Columns().size(), 1u); // the blank record 0
    EXPECT_EQ(p.AddColumn("Id", 40.5f, kpcontrols::fgAlignLeftTop, kpcontrols::fgNumeric, ""), 0);
    EXPECT_EQ(p.AddColumn("Name", 120.5f, kpcontrols::fgAlignLeftTop, kpcontrols::fgString, ""), 1);
    EXPECT_EQ(p.AddColumn("Seen", 99.7f, kpcontrols::fgAlignRightCenter, kpcontrols::fgDate, "yyyy"), 2);
    ASSERT_EQ(p.Columns().size(), 3u);
    const auto& id = p.Columns()[0];
    EXPECT_EQ(id.sCaption, "Id");
    EXPECT_FLOAT_EQ(id.dCustomWidth, 40.5f);
    EXPECT_EQ(id.lWidth, 40); // halves to even
    // 120.5 goes to the even 120, and 99.7 goes to 100.
    EXPECT_EQ(p.Columns()[1].lWidth, 120);
    const auto& seen = p.Columns()[2];
    EXPECT_EQ(seen.lWidth, 100);
    EXPECT_EQ(seen.nAlignment, kpcontrols::fgAlignRightCenter);
    EXPECT_EQ(seen.nType, kpcontrols::fgDate);
    EXPECT_EQ(seen.sFormat, "yyyy");
    EXPECT_EQ(seen.nSortOrder, 0);
    EXPECT_TRUE(seen.bVisible);
    // A value beyond the 16-bit range changes nothing.
    EXPECT_EQ(errorNumber([&] { p.AddColumn("Bad", 1, 70000, 0, ""); }), 6);
    EXPECT_EQ(p.Columns().size(), 3u);
}

// Grid makes a real FernGrid3 through its object creation and runs its property initialisation
// before use. The field writes its column records into whichever grid is attached last.
TEST(DataPickerField, ColumnHeadersGoToTheDropGridAsDefined)
{
    struct Grid {
        platform::com::Ref<platform::com::Object> object = kpcontrols::FernGrid3::create();
        kpcontrols::FernGrid3& grid = *dynamic_cast<kpcontrols::FernGrid3*>(object.query<platform::com::Control>().get());
        Grid() { grid.runInitProperties(); }
    };
    SitedField f;
    kpDataPicker& p = f.field();

    // Without columns the grid gets one blank column.
    Grid blank;
    p.attachDropWindow(&blank.grid, {});
    p.LoadColumnHeaders();
    // Cols() is the last column index here: 0 with the one blank column and 1 with the two defined
    // ones.
    EXPECT_EQ(blank.grid.Cols(), 0);
    EXPECT_EQ(blank.grid.ColHeading(0), "");
    EXPECT_FLOAT_EQ(blank.grid.ColWidth(0), 0);

    Grid defined;
    p.attachDropWindow(&defined.grid, {});
    p.AddColumn("Id", 40, kpcontrols::fgAlignLeftTop, kpcontrols::fgNumeric, "");
    p.AddColumn("Name", 120.5f, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, "0.0");
    p.LoadColumnHeaders();
    ASSERT_EQ(defined.grid.Cols(), 1);
    EXPECT_EQ(defined.grid.ColHeading(0), "Id");
    EXPECT_EQ(defined.grid.ColAlignment(0), kpcontrols::fgAlignLeftTop);
    EXPECT_EQ(defined.grid.ColType(0), kpcontrols::fgNumeric);
    EXPECT_EQ(defined.grid.ColHeading(1), "Name");
    EXPECT_FLOAT_EQ(defined.grid.ColWidth(1), 120); // the whole pixels
    EXPECT_EQ(defined.grid.ColFormat(1), "0.0");
    // Detaching clears DropGrid; each grid stays held by its own Grid value.
    p.detachDropWindow();
    EXPECT_EQ(p.DropGrid(), nullptr);
}

// The rows run in order on one field, so each row starts from the texts the last one left. Every
// drop raises BeforeDropDown, but Change follows only when the chosen bound text differs with case
// counted. '8' again, or '8' with a new display text, raises none, while 'a' after '8' and 'A'
// after 'a' both do. The display text is taken either way, and the cancelled drop keeps 'A'.
TEST(DataPickerField, TheDropButtonAsksTheWindowAndChangesOnlyOnANewBoundText)
{
    SitedField f;
    ScriptedWindow window;
    window.install();
    kpDataPicker& p = f.field();
    // A filter left from before shows that each drop clears it before the window is asked.
    p.setSQLFilterString("left from before");
    // Drops the notice this setter raised, so the final list holds only notices from the drops.
    f.takeNotified();
    // The handler sets SQLWhere on every BeforeDropDown. Each set raises one '~SQLWhere', which
    // makes six over the six drops.
    f.handler = [&](platform::com::MemberId n, platform::com::Arguments&) {
        // The host may still change the statement here.
        if (n == kpDataPicker::BeforeDropDown)
            p.setSQLWhere("id > 3");
    };

    const struct {
        const char* name;
        bool choose;
        const char* bound;
        const char* display;
        Events events;
        const char* boundAfter;
        const char* textAfter;
    } cases[] = {
        {"a first choice", true, "8", "Customer 08", {"BeforeDropDown", "Change"}, "8", "Customer 08"},
        {"the same row again", true, "8", "Customer 08", {"BeforeDropDown"}, "8", "Customer 08"},
        {"same bound, other text", true, "8", "eight", {"BeforeDropDown"}, "8", "eight"},
        {"bound differs in case", true, "a", "A", {"BeforeDropDown", "Change"}, "a", "A"},
        {"bound differs in case again", true, "A", "A", {"BeforeDropDown", "Change"}, "A", "A"},
        {"cancelled", false, "9", "Customer 09", {"BeforeDropDown"}, "A", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.choose = c.choose;
        window.bound = c.bound;
        window.display = c.display;
        f.clickDrop();
        EXPECT_EQ(f.take(), c.events);
        EXPECT_EQ(p.BoundData(), c.boundAfter);
        EXPECT_EQ(p.DisplayData(), c.textAfter);
        EXPECT_EQ(window.filterWhenShown, ""); // every drop starts unfiltered
        EXPECT_EQ(p.SQLWhere(), "id > 3");
    }
    EXPECT_EQ(window.shown, 6);
    // Only the host's own change was announced; the filter was reset quietly.
    EXPECT_EQ(f.takeNotified(), Events(6, "~SQLWhere"));
}

// Clicking the disabled button asks no window and raises not even BeforeDropDown.
TEST(DataPickerField, ADisabledDropButtonOpensNothing)
{
    SitedField f;
    ScriptedWindow window;
    window.install();
    f.field().setDropEnabled(false);
    f.clickDrop();
    EXPECT_EQ(window.shown, 0);
    EXPECT_EQ(f.take(), Events{});
}

// Change is raised even when both texts were already empty. ClearCurData does what the clear
// button does.
TEST(DataPickerField, ClearEmptiesBothTextsAndAlwaysRaisesChange)
{
    SitedField f;
    kpDataPicker& p = f.field();
    f.clickClear();
    EXPECT_EQ(f.take(), Events{"Change"});
    p.setBoundData("8");
    p.setDisplayData("Customer 08");
    f.clickClear();
    EXPECT_EQ(f.take(), Events{"Change"});
    EXPECT_EQ(p.BoundData(), "");
    EXPECT_EQ(p.DisplayData(), "");
    p.ClearCurData();
    EXPECT_EQ(f.take(), Events{"Change"});
}

// attachDropWindow takes an unload callback. Detaching forgets it without calling it, while ending
// the field with a window still attached calls it once.
TEST(DataPickerField, EndingTheFieldUnloadsItsOwnWindowOnly)
{
    int unloaded = 0;
    {
        SitedField f;
        f.field().attachDropWindow(nullptr, [&] { ++unloaded; });
        f.field().detachDropWindow();
    }
    EXPECT_EQ(unloaded, 0);
    {
        SitedField f;
        f.field().attachDropWindow(nullptr, [&] { ++unloaded; });
    }
    EXPECT_EQ(unloaded, 1);
}

// Here the library's own window opens. The modal hook sees the frmDataPicker with the field's
// DropCaption in its caption label and cancels it, so only BeforeDropDown is raised.
TEST(DataPickerField, TheDropButtonOpensTheLibrarysListWindow)
{
    SitedField f;
    f.showForm();
    f.field().setDropCaption("Pick a customer");
    f.field().setSQLFields("id");
    f.field().setSQLTable("customers");
    QString caption;
    bool opened = false;
    platform::forms::ScopedModalHook hook([&](platform::forms::Form& shown) {
        auto* window = dynamic_cast<kpcontrols::frmDataPicker*>(&shown);
        ASSERT_NE(window, nullptr);
        opened = true;
        caption = window->lblCaption().caption();
        window->cmdCancel().click();
    });
    f.clickDrop();
    EXPECT_TRUE(opened);
    EXPECT_EQ(caption, "Pick a customer");
    EXPECT_EQ(f.take(), Events{"BeforeDropDown"});
}
