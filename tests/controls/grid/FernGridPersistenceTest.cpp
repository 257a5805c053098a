/*
 * Checks how FernGrid3 reads and writes its settings through a PropertyBag, and how each setter
 * reports changes and requests repaints. runReadProperties applies stored keys over the defaults,
 * and runWriteProperties writes only keys whose value differs from the default. A round trip of
 * storedCases must therefore give back exactly those keys and values. Other tests cover theme
 * presets overriding stored colours, a Form restoring settings when it sites the grid, and a host
 * creating the grid from the built library and driving it by member ids.
 */
#include "controls/grid/FernGrid3.h"

#include "controls/grid/FernGridMemberIds.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/Form.h"
#include "platform/forms/PropertyBag.h"
#include "tests/app/LibraryStore.h"
#include "tests/controls/grid/GridFixture.h"

#include <gtest/gtest.h>

namespace {

using gridtest::GridFixture;
using kpcontrols::FernGrid3;
using platform::OleColor;
using platform::PropertyBag;
using platform::Variant;
namespace com = platform::com;
namespace id = kpcontrols::ferngrid;

// Every stored key with a value other than its default, as written.
struct StoredCase {
    // The key as written in the bag. The stored key is Checkboxes, while the accessor is
    // CheckBoxes.
    const char* key;
    // The value is compared after saving with PropertyBag::sameValue, not by exact type.
    Variant value;
};

const std::vector<StoredCase>& storedCases()
{
    // Each value differs from its default, so every key must be written back on saving.
    // FormatString also builds two columns when it is read.
    static const std::vector<StoredCase> cases = {
        {"BackColor", qint32(0x010203)},        {"BackColorBkg", qint32(0xF4FFFF)},
        {"BackColorEdit", qint32(0x0A0B0C)},    {"BackColorFixed", qint32(0x0D0E0F)},
        {"BackColorSel", qint32(0x80C0FF)},     {"ForeColor", qint32(0x111111)},
        {"ForeColorEdit", qint32(0x222222)},    {"ForeColorFixed", qint32(0x333333)},
        {"ForeColorSel", qint32(0)},            {"ForeColorTotals", qint32(0x444444)},
        {"GridColor", qint32(0xA9EEFF)},        {"ProgressBarColor", qint32(0x555555)},
        {"BorderStyle", qint32(0)},             {"DisplayEllipsis", false},
        {"FocusRectMode", qint32(2)},           {"FocusRectColor", qint32(0x80FF)},
        {"FocusRectStyle", qint32(0)},          {"GridLines", false},
        {"GridLineWidth", qint32(3)},           {"ThemeColor", qint32(7)},
        {"ThemeStyle", qint32(3)},              {"AllowUserResizing", qint32(4)},
        {"Checkboxes", true},                   {"ColumnHeaders", false},
        {"ColumnSort", true},                   {"Editable", true},
        {"EditTrigger", qint32(12)},            {"FullRowSelect", false},
        {"HotHeaderTracking", false},           {"MultiSelect", true},
        {"Redraw", false},                      {"ScrollTrack", false},
        {"CacheIncrement", qint32(25)},         {"Enabled", false},
        {"FormatString", QStringLiteral("<A|>B")}, {"Locked", true},
        {"RowHeightMin", qint32(20)},           {"ScaleUnits", qint32(1)},
        {"SearchColumn", qint32(1)},            {"IgnoreEmpty", true},
        {"Striped", true},                      {"SBackColor1", qint32(0xF4FFFF)},
        {"SBackColor2", qint32(0xE3F9FB)},
    };
    return cases;
}

TEST(GridPersistence, NoKeysGivesEveryDefault)
{
    auto grid = com::Ref<FernGrid3>(new FernGrid3);
    grid->runReadProperties(PropertyBag());
    const kpcontrols::GridProperties defaults;
    const auto& p = grid->properties();
    // Reading an empty bag leaves every property at its default.
    EXPECT_EQ(p.BackColor, OleColor(0x80000005));
    EXPECT_EQ(p.BackColorBkg, OleColor(0x808080));
    EXPECT_EQ(p.BackColorSel, OleColor(0x8000000D));
    EXPECT_EQ(p.FocusRectColor, OleColor(0xFFFF));
    EXPECT_EQ(p.ForeColorFixed, OleColor(0x80000012));
    EXPECT_EQ(p.SBackColor2, OleColor(0xF5F5F5));
    EXPECT_EQ(p.BorderStyle, 1);
    EXPECT_EQ(p.EditTrigger, 2);
    EXPECT_EQ(p.ThemeStyle, 2);
    EXPECT_EQ(p.ScaleUnits, 3);
    EXPECT_TRUE(p.DisplayEllipsis);
    EXPECT_TRUE(p.FullRowSelect);
    EXPECT_TRUE(p.HotHeaderTracking);
    EXPECT_TRUE(p.Redraw);
    EXPECT_TRUE(grid->ColumnHeaders());
    EXPECT_TRUE(grid->EnabledSetting());
    EXPECT_FALSE(grid->Locked());
    EXPECT_EQ(grid->CacheIncrement(), 10);
    EXPECT_EQ(grid->FormatString(), "");
    // The lower-case backColor() gives 0x808080, the BackColorBkg default, rather than BackColor's
    // default.
    EXPECT_EQ(grid->backColor(), OleColor(0x808080));
    // Saving an untouched grid writes no key of its own.
    PropertyBag saved;
    // Defaults are not written, so the bag stays empty.
    grid->runWriteProperties(saved);
    EXPECT_TRUE(saved.isEmpty());
}

TEST(GridPersistence, EveryKeyRoundTrips)
{
    PropertyBag stored;
    for (const auto& c : storedCases())
        stored.writeProperty(QString::fromLatin1(c.key), c.value);
    auto grid = com::Ref<FernGrid3>(new FernGrid3);
    grid->runReadProperties(stored);
    EXPECT_EQ(grid->Cols(), 2); // the stored FormatString built the columns
    EXPECT_EQ(grid->ColHeading(1), "B");
    EXPECT_TRUE(grid->CheckBoxes());
    // backColor() follows the stored BackColorBkg.
    EXPECT_EQ(grid->backColor(), OleColor(0xF4FFFF));

    PropertyBag saved;
    grid->runWriteProperties(saved);
    for (const auto& c : storedCases()) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(saved.contains(QString::fromLatin1(c.key)));
        EXPECT_TRUE(PropertyBag::sameValue(saved.readProperty(QString::fromLatin1(c.key)), c.value));
    }
    // No extra key is written: the saved count equals the number of stored cases.
    EXPECT_EQ(saved.size(), static_cast<int>(storedCases().size()));
}

TEST(GridPersistence, CacheIncrementStoresNegativeAsOne)
{
    struct Case {
        qint32 set, read;
    };
    // A negative value becomes 1, while 0 and positive values stay as given, whether set directly
    // or read from a bag.
    for (const Case c : {Case{-5, 1}, Case{0, 0}, Case{7, 7}}) {
        SCOPED_TRACE(c.set);
        GridFixture f;
        f.g().setCacheIncrement(c.set);
        EXPECT_EQ(f.g().CacheIncrement(), c.read);
        // Read from stored settings the same way.
        PropertyBag stored;
        stored.writeProperty("CacheIncrement", c.set);
        auto grid = com::Ref<FernGrid3>(new FernGrid3);
        grid->runReadProperties(stored);
        EXPECT_EQ(grid->CacheIncrement(), c.read);
    }
}

TEST(GridPersistence, AStoredThemePresetWinsOverStoredColours)
{
    PropertyBag stored;
    stored.writeProperty("ThemeColor", qint32(kpcontrols::fgTCBlue));
    stored.writeProperty("BackColorSel", qint32(0x123456));
    stored.writeProperty("GridColor", qint32(0x123456));
    stored.writeProperty("SBackColor1", qint32(0x123456));
    auto grid = com::Ref<FernGrid3>(new FernGrid3);
    grid->runReadProperties(stored);
    // The blue preset replaces the stored BackColorSel and GridColor, and also sets ForeColorSel
    // and FocusRectColor, which were not stored.
    EXPECT_EQ(grid->BackColorSel(), OleColor(0xF1D8C9));
    EXPECT_EQ(grid->ForeColorSel(), OleColor(0x9C613B));
    EXPECT_EQ(grid->FocusRectColor(), OleColor(0x9C613B));
    EXPECT_EQ(grid->GridColor(), OleColor(0xEBEBEB));
    EXPECT_EQ(grid->SBackColor1(), OleColor(0x123456)); // not a preset colour
}

TEST(GridPersistence, ThemeColorAppliesItsPresetOnce)
{
    GridFixture f;
    const int forced = f.g().requests().drawGridForced;
    // One setThemeColor raises a single ThemeColor notice and one forced frame, though it changes
    // several colours.
    f.g().setThemeColor(kpcontrols::fgTCGreen);
    EXPECT_EQ(f.g().GridColor(), OleColor(0xC0FFC0));
    EXPECT_EQ(f.changes, QStringList{"ThemeColor"});
    EXPECT_EQ(f.g().requests().drawGridForced, forced + 1);
    f.g().setGridColor(OleColor(0x1));
    f.g().setThemeColor(kpcontrols::fgTCCustom);
    // fgTCCustom applies no preset of its own, so the GridColor set by hand stays.
    EXPECT_EQ(f.g().GridColor(), OleColor(0x1));
    EXPECT_EQ(f.g().BackColorSel(), OleColor(0x8FC5B5));
}

// The keys and defaults of the look-up window's grid.
TEST(GridPersistence, TheLookUpWindowsSettingsLoad)
{
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    PropertyBag stored;
    stored.writeProperty("Font", tahoma);
    stored.writeProperty("BackColorBkg", qint32(0xF4FFFF));
    stored.writeProperty("BackColorSel", qint32(0x80C0FF));
    stored.writeProperty("ForeColorSel", qint32(0));
    stored.writeProperty("GridColor", qint32(0xA9EEFF));
    stored.writeProperty("BorderStyle", qint32(0));
    stored.writeProperty("FocusRectColor", qint32(0x80FF));
    stored.writeProperty("AllowUserResizing", qint32(4));
    stored.writeProperty("Striped", true);
    stored.writeProperty("SBackColor1", qint32(0xF4FFFF));
    stored.writeProperty("SBackColor2", qint32(0xE3F9FB));

    platform::forms::Form form;
    form.setStoredSettings("listEntries", -1, stored);
    auto* grid = new FernGrid3;
    int live = 0;
    // goLive is counted before siting, because siteControl is where it gets called.
    grid->entryPoints().goLive = [&] { ++live; };
    form.siteControl(com::Ref<com::Object>(grid), "listEntries");
    EXPECT_EQ(grid->Font().family(), "Tahoma");
    EXPECT_EQ(grid->BackColorSel(), OleColor(0x80C0FF));
    EXPECT_EQ(grid->ForeColorSel(), OleColor(0));
    EXPECT_EQ(grid->BorderStyle(), 0);
    EXPECT_EQ(grid->AllowUserResizing(), 4);
    EXPECT_TRUE(grid->Striped());
    EXPECT_EQ(grid->SBackColor2(), OleColor(0xE3F9FB));
    // BackColor is not among the stored keys, so it keeps its default.
    EXPECT_EQ(grid->BackColor(), OleColor(0x80000005));
    EXPECT_EQ(live, 1); // a restored grid in a running host goes live
    PropertyBag saved;
    grid->runWriteProperties(saved);
    // Every stored key, the font included, is saved back with an equal value.
    for (const QString& key : stored.keys())
        EXPECT_TRUE(PropertyBag::sameValue(saved.readProperty(key), stored.readProperty(key))) << key.toStdString();
    form.unload();
}

struct NotifyCase {
    const char* property;
    std::function<void(FernGrid3&)> set;
    const char* notified; // empty: no notice
    // The number of drawGrid requests the setter is expected to add.
    int frames;
    // The number of refreshOrDefer requests the setter is expected to add.
    int refreshes;
};

TEST(GridPersistence, SettersNotifyAndRepaintAsEachPropertyNeeds)
{
    using G = FernGrid3;
    const OleColor c(0x123456);
    // Each setter runs on a fresh grid. ColumnSort and ImageList raise no change notice.
    // MultiSelect depends on direction: turning it off asks for a refresh and turning it on does
    // not.
    const NotifyCase cases[] = {
        {"AllowUserResizing", [](G& g) { g.setAllowUserResizing(1); }, "AllowUserResizing", 0, 0},
        {"BackColor", [c](G& g) { g.setBackColor(c); }, "BackColor", 1, 0},
        {"BackColorBkg", [c](G& g) { g.setBackColorBkg(c); }, "BackColorBkg", 0, 1},
        {"BackColorEdit", [c](G& g) { g.setBackColorEdit(c); }, "BackColorEdit", 0, 0},
        {"BackColorFixed", [c](G& g) { g.setBackColorFixed(c); }, "BackColorFixed", 0, 0},
        {"BackColorSel", [c](G& g) { g.setBackColorSel(c); }, "BackColorSel", 0, 1},
        {"BorderStyle", [](G& g) { g.setBorderStyle(0); }, "BorderStyle", 0, 0},
        {"CacheIncrement", [](G& g) { g.setCacheIncrement(4); }, "CacheIncrement", 0, 0},
        {"CheckBoxes", [](G& g) { g.setCheckBoxes(true); }, "CheckBoxes", 0, 1},
        {"ColumnSort", [](G& g) { g.setColumnSort(true); }, "", 0, 0},
        {"DisplayEllipsis", [](G& g) { g.setDisplayEllipsis(false); }, "DisplayEllipsis", 0, 1},
        {"Editable", [](G& g) { g.setEditable(true); }, "Editable", 0, 0},
        {"EditTrigger", [](G& g) { g.setEditTrigger(8); }, "EditTrigger", 0, 0},
        {"FocusRectColor", [c](G& g) { g.setFocusRectColor(c); }, "FocusRectColor", 0, 0},
        {"FocusRectMode", [](G& g) { g.setFocusRectMode(2); }, "FocusRectMode", 0, 1},
        {"FocusRectStyle", [](G& g) { g.setFocusRectStyle(0); }, "FocusRectStyle", 0, 1},
        // The header height and text flags follow a new font at once.
        {"Font", [](G& g) { g.setFont(QFont("Arial")); }, "Font", 0, 1},
        {"ForeColor", [c](G& g) { g.setForeColor(c); }, "ForeColor", 0, 0},
        {"ForeColorEdit", [c](G& g) { g.setForeColorEdit(c); }, "ForeColorEdit", 0, 0},
        {"ForeColorFixed", [c](G& g) { g.setForeColorFixed(c); }, "ForeColorFixed", 0, 0},
        {"ForeColorSel", [c](G& g) { g.setForeColorSel(c); }, "ForeColorSel", 0, 1},
        {"ForeColorTotals", [c](G& g) { g.setForeColorTotals(c); }, "ForeColorTotals", 0, 1},
        {"FullRowSelect", [](G& g) { g.setFullRowSelect(false); }, "FullRowSelect", 0, 1},
        {"GridColor", [c](G& g) { g.setGridColor(c); }, "GridColor", 1, 0},
        {"ProgressBarColor", [c](G& g) { g.setProgressBarColor(c); }, "ProgressBarColor", 1, 0},
        {"GridLines", [](G& g) { g.setGridLines(false); }, "GridLines", 0, 1},
        {"GridLineWidth", [](G& g) { g.setGridLineWidth(2); }, "GridLineWidth", 1, 0},
        {"HotHeaderTracking", [](G& g) { g.setHotHeaderTracking(true); }, "HotHeaderTracking", 0, 0},
        {"ImageList", [](G& g) { g.setImageList({}); }, "", 0, 1},
        {"MultiSelect True", [](G& g) { g.setMultiSelect(true); }, "MultiSelect", 0, 0},
        {"MultiSelect False", [](G& g) { g.setMultiSelect(false); }, "MultiSelect", 0, 1},
        {"Redraw", [](G& g) { g.setRedraw(false); }, "Redraw", 0, 0},
        {"RowHeightMin", [](G& g) { g.setRowHeightMin(5); }, "RowHeightMin", 0, 1},
        {"ScaleUnits", [](G& g) { g.setScaleUnits(1); }, "ScaleUnits", 0, 0},
        {"ScrollTrack", [](G& g) { g.setScrollTrack(false); }, "ScrollTrack", 0, 0},
        {"SearchColumn", [](G& g) { g.setSearchColumn(2); }, "SearchColumn", 0, 0},
        {"ThemeStyle", [](G& g) { g.setThemeStyle(0); }, "ThemeStyle", 1, 0},
        {"IgnoreEmpty", [](G& g) { g.setIgnoreEmpty(true); }, "IgnoreEmpty", 0, 0},
        {"Striped", [](G& g) { g.setStriped(true); }, "Striped", 0, 0},
        {"SBackColor1", [c](G& g) { g.setSBackColor1(c); }, "SBackColor1", 0, 0},
        {"SBackColor2", [c](G& g) { g.setSBackColor2(c); }, "SBackColor2", 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.property);
        GridFixture f;
        const auto before = f.g().requests();
        k.set(f.g());
        // An empty notified text means f.changes must stay empty.
        EXPECT_EQ(f.changes, *k.notified ? QStringList{QString::fromLatin1(k.notified)} : QStringList{});
        EXPECT_EQ(f.g().requests().drawGrid - before.drawGrid, k.frames);
        EXPECT_EQ(f.g().requests().refreshOrDefer - before.refreshOrDefer, k.refreshes);
    }
}

TEST(GridPersistence, HeadersGoBackToNormalOnlyWhenTrackingStops)
{
    GridFixture f;
    int redraws = 0;
    // drawHeadersNormal is replaced with a counter. Turning tracking on leaves it uncalled, and
    // turning it off calls it once.
    f.g().entryPoints().drawHeadersNormal = [&] { ++redraws; };
    f.g().setHotHeaderTracking(true);
    EXPECT_EQ(redraws, 0);
    f.g().setHotHeaderTracking(false);
    EXPECT_EQ(redraws, 1);
}

TEST(GridPersistence, MultiSelectOffClearsEverySelection)
{
    GridFixture f;
    f.g().setMultiSelect(true);
    f.addRows({"a", "b", "c"});
    f.g().setItemSelected(0, true);
    f.g().setItemSelected(2, true);
    f.events.clear();
    // Turning MultiSelect off drops every selection without raising SelectionChanged.
    f.g().setMultiSelect(false);
    EXPECT_EQ(f.g().SelectedCount(), 0);
    EXPECT_EQ(f.count(FernGrid3::Events::SelectionChanged), 0);
}

// Through the built library, as a host meets it.
TEST(GridLibrary, AHostCreatesItByItsProgrammaticId)
{
    platform::forms::Form form;
    platform::forms::Extender* ext =
        form.createControl(ostrel::testing::libraryStore(), QStringLiteral("kpControls4.FernGrid3"), QStringLiteral("listEntries"));
    ASSERT_NE(ext, nullptr);
    com::Dispatch& grid = *ext->object();
    com::Arguments column{Variant(QStringLiteral("Name")), Variant(80.0f)};
    // Methods are called by member id with Variant arguments, and each returns the new column's or
    // row's position.
    EXPECT_EQ(grid.call(id::idAddColumn, column).toInt(), 0);
    com::Arguments item{Variant(QStringLiteral("Ada"))};
    EXPECT_EQ(grid.call(id::idAddItem, item).toInt(), 0);
    // The same property can be read through the extender or through the dispatch interface.
    EXPECT_EQ(ext->get(id::idItemCount).toInt(), 1);
    EXPECT_EQ(grid.get(id::idCellText, {Variant(0), Variant(0)}).toString(), "Ada");
    // A put through the extender reaches the grid, and the form records Striped as a changed
    // property.
    ext->put(id::idStriped, Variant(true));
    EXPECT_EQ(form.changedProperties(), QStringList{"Striped"});
    int itemCountChanges = 0;
    // onEvent returns true once the handler is attached to the grid's event interface. The handler
    // counts only ItemCountChanged.
    EXPECT_TRUE(ext->onEvent(FernGrid3::kEventInterfaceId, [&](com::MemberId event, com::Arguments&) {
        itemCountChanges += event == FernGrid3::Events::ItemCountChanged;
    }));
    com::Arguments second{Variant(QStringLiteral("Grace"))};
    grid.call(id::idAddItem, second);
    // Adding the second item raises exactly one ItemCountChanged.
    EXPECT_EQ(itemCountChanges, 1);
    // The member table follows the interface's function table.
    const auto* info = grid.typeInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->members.front().name, "zSubclass_Proc");
    EXPECT_EQ(info->members.back().name, "FillBackColor");
    form.unload();
}

} // namespace
