/*
 * Tests a data picker's drop window on its own and through PickerFixture: where the static
 * placement() puts it beside its field, how its parts are laid out and look, and how it loads,
 * filters, sorts and moves the focus. Sizes are given in the units setDropWinWidth takes, fifteen
 * to a pixel here, since 6000 by 3000 shows as 400 by 200. Load and filter tests count the
 * statements the fixture's log receives and step a fake clock, so the 400 millisecond filter wait
 * passes without real time. Sort tests click headers and read back SQLOrderBy() and the first
 * rows' texts.
 */
#include "tests/controls/grid/DataPickerWindowTestFixture.h"

#include "platform/core/Units.h"
#include "tests/support/PostgresCluster.h"

using namespace pickertest;
using platform::WindowRect;

namespace {

// The text each row holds until the grid first draws it.
const QString kLoading = QStringLiteral("Loading...");

// The texts of one column as the grid holds them now.
QStringList gridColumn(FernGrid3& grid, qint32 col, qint32 rows)
{
    // Rows not yet drawn give the placeholder in column 0 and an empty text elsewhere, so this
    // reads the grid as it stands, not the records.
    QStringList texts;
    for (qint32 row = 0; row < rows; ++row)
        texts << grid.CellText(row, col);
    return texts;
}

} // namespace

TEST(DataPickerWindow, ItOpensUnderTheFieldAndStaysOnTheFieldsScreen)
{
    const WindowRect screen1024{0, 0, 1024, 768};
    const WindowRect secondScreen{1920, 0, 3200, 1024};
    struct Case {
        const char* name;
        WindowRect field;
        WindowRect screen;
        double width;
        double height;
        QPoint expected;
    };
    // 6735 by 3510 is 449 by 234 pixels. Below: 227 + 234 = 461 fits under 768 and 100 + 449 = 549
    // under 1024. At 724 the right edge would be 1173, so right edges align at 1010 - 449 = 561;
    // at 575 it ends at exactly 1024 and stays. From 627, 627 + 234 = 861 passes 768, so the
    // window goes above at 366; 12000 is 800 pixels, more than the 600 above, so it sits at the
    // screen's top.
    const Case cases[] = {
        {"room below and to the right", {100, 200, 386, 227}, screen1024, 6735, 3510, {100, 227}},
        {"left edge 300 pixels from the right: right edges aligned", {724, 200, 1010, 227}, screen1024, 6735, 3510,
         {1010 - 449, 227}},
        {"exactly fits to the right", {575, 200, 861, 227}, screen1024, 6735, 3510, {575, 227}},
        {"near the bottom: above the field", {100, 600, 386, 627}, screen1024, 6735, 3510, {100, 600 - 234}},
        {"taller than the room above: at the top of the screen", {100, 600, 386, 627}, screen1024, 6735, 12000,
         {100, 0}},
        {"wider than the field's left: at the screen's left edge", {10, 200, 296, 227}, screen1024, 17000, 3510,
         {0, 227}},
        {"on a second screen: its own right edge", {3000, 200, 3150, 227}, secondScreen, 6735, 3510,
         {3150 - 449, 227}},
        {"on a second screen: never onto the first", {1925, 200, 2000, 227}, secondScreen, 20000, 3510,
         {1920, 227}},
    };
    // 17000 is 1133 pixels and 296 - 1133 is negative, so the first screen's left edge 0. On the
    // second screen 20000 is 1333 pixels and 2000 - 1333 = 667 lies left of that screen's 1920, so
    // the window stops at 1920.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frmDataPicker::placement(c.field, c.screen, c.width, c.height), c.expected);
    }
}

TEST(DataPickerWindow, ShowPickerPlacesTheWindowByTheFieldsRectangles)
{
    PickerFixture f;
    // A field 286 pixels wide near the bottom right of a 1024 by 768 screen.
    f.fake.setScreenRect({0, 0, 1024, 768});
    f.fake.setWindowRect(f.field().window(), {724, 700, 1010, 727});
    QPoint shownAt;
    QSize shownSize;
    f.field().setDropWinWidth(6000); // 400 x 200 pixels
    f.field().setDropWinHeight(3000);
    f.drop([&](frmDataPicker& window) {
        shownAt = window.pos();
        shownSize = window.size();
    });
    EXPECT_EQ(shownSize, QSize(400, 200));
    // 724 + 400 passes 1024, so right edges align at 1010 - 400 = 610; 727 + 200 passes 768, so
    // the window sits above at 700 - 200 = 500.
    EXPECT_EQ(shownAt, QPoint(1010 - 400, 700 - 200));
}

TEST(DataPickerWindow, LayoutFollowsTheWindowsSize)
{
    struct Case {
        const char* name;
        QSize size;
        QRect grid;
        int lineY;
        QRect filterBox;
        int filterButtonX;
        QPoint select;
        QPoint cancel;
    };
    // Each part keeps a fixed distance from the window's edges: at 449 by 234 the grid is 449 - 4
    // wide and 234 - 53 high, the line at 234 - 30, the filter box at 234 - 26 and 449 - 170 wide
    // with its button 2 pixels after it, Select at 449 - 113 and Cancel at 449 - 54. The 600 by
    // 300 row keeps the same offsets.
    const Case cases[] = {
        {"designed size", {449, 234}, {2, 22, 445, 181}, 204, {4, 208, 279, 23}, 285, {336, 208}, {395, 208}},
        {"larger", {600, 300}, {2, 22, 596, 247}, 270, {4, 274, 430, 23}, 436, {487, 274}, {546, 274}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmDataPicker window;
        window.resize(c.size);
        window.show();
        EXPECT_EQ(window.shpMB().bounds(), QRect(QPoint(0, 0), c.size));
        EXPECT_EQ(window.shpCapBor().bounds(), QRect(0, 0, c.size.width(), 21));
        EXPECT_EQ(window.lblCaption().bounds(), QRect(0, 4, c.size.width(), 17));
        EXPECT_EQ(window.listEntries().window()->geometry(), c.grid);
        EXPECT_EQ(window.line2().y1(), c.lineY);
        EXPECT_EQ(window.line2().x2(), c.size.width());
        EXPECT_EQ(window.txtFilter().geometry(), c.filterBox);
        EXPECT_EQ(window.cmdFilter().geometry(), QRect(c.filterButtonX, c.filterBox.y(), 25, 23));
        EXPECT_EQ(window.cmdSelect().pos(), c.select);
        EXPECT_EQ(window.cmdCancel().pos(), c.cancel);
        // The border runs round the whole window.
        const QImage shown = window.grab().toImage();
        // The left, right and bottom edges are sampled at their midpoints.
        const QColor border(0x47, 0x67, 0x92);
        for (QPoint at : {QPoint(0, c.size.height() / 2), QPoint(c.size.width() - 1, c.size.height() / 2),
                          QPoint(c.size.width() / 2, c.size.height() - 1)}) {
            SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
            EXPECT_EQ(shown.pixelColor(at), border);
        }
    }
}

TEST(DataPickerWindow, ItsPartsHaveTheirDesignedLook)
{
    // A window with no field attached, so every value read below is one the window sets itself.
    frmDataPicker window;
    FernGrid3& grid = window.listEntries();
    EXPECT_EQ(grid.Font().family(), "Tahoma");
    EXPECT_EQ(grid.BackColorBkg(), platform::OleColor(0xF4FFFF));
    EXPECT_EQ(grid.BackColorSel(), platform::OleColor(0x80C0FF));
    EXPECT_EQ(grid.ForeColorSel(), platform::OleColor(0));
    EXPECT_EQ(grid.GridColor(), platform::OleColor(0xA9EEFF));
    EXPECT_EQ(grid.BorderStyle(), 0);
    EXPECT_EQ(grid.FocusRectColor(), platform::OleColor(0x80FF));
    EXPECT_EQ(grid.AllowUserResizing(), 4);
    EXPECT_TRUE(grid.Striped());
    EXPECT_EQ(grid.SBackColor1(), platform::OleColor(0xF4FFFF));
    EXPECT_EQ(grid.SBackColor2(), platform::OleColor(0xE3F9FB));
    EXPECT_FALSE(grid.ColumnSort()) << "a header click only raises ColumnClick";
    EXPECT_EQ(window.backColor(), platform::OleColor(0xEDEBE9));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.txtFilter().text(), frmDataPicker::kPrompt);
    EXPECT_EQ(window.cmdSelect().text(), "&Select");
    EXPECT_TRUE(window.cmdSelect().font().bold());
    EXPECT_TRUE(window.cmdCancel().isCancel());
    EXPECT_EQ(window.cmdFilter().picture().size(), QSize(16, 16));
    EXPECT_EQ(window.lblCaption().caption(), "Select Entry");
}

TEST(DataPickerWindow, ATinyWindowSkipsThePlacesItCannotGiveAndKeepsTheRest)
{
    frmDataPicker window;
    window.show();
    const QRect gridBefore = window.listEntries().window()->geometry();
    // At 120 by 40 the grid's height would be 40 - 53 and the filter box's width 120 - 170, both
    // negative, so those two keep their old geometry; Cancel, 51 by 23, still moves to 3 pixels in
    // from the bottom right corner.
    window.resize(120, 40);
    EXPECT_EQ(window.listEntries().window()->geometry(), gridBefore) << "a negative height is skipped";
    EXPECT_EQ(window.txtFilter().width(), 279) << "a negative width is skipped";
    EXPECT_EQ(window.cmdCancel().pos(), QPoint(120 - 51 - 3, 40 - 23 - 3)) << "later steps still run";
    EXPECT_EQ(window.shpMB().bounds(), QRect(0, 0, 120, 40));
}

TEST(DataPickerWindow, ItLoadsOnceShownWithOnePlaceholderRowPerRecord)
{
    PickerFixture f;
    f.drop([&](frmDataPicker& window) {
        FernGrid3& grid = window.listEntries();
        EXPECT_EQ(window.lblCaption().caption(), "Select Entry");
        EXPECT_EQ(grid.Cols(), 2) << "three columns";
        EXPECT_EQ(grid.ColHeading(1), "Name");
        ASSERT_EQ(grid.RowCount(), 40);
        EXPECT_EQ(grid.RowHeightMin(), 21);
        // Row 39 is never drawn, yet it has the same fore colours and item image as row 0, so
        // these are set for every row at load time.
        for (qint32 row : {0, 39}) {
            SCOPED_TRACE(row);
            EXPECT_EQ(grid.CellForeColor(row, 1), platform::OleColor(0xC00000));
            EXPECT_NE(grid.CellForeColor(row, 0), platform::OleColor(0xC00000));
            EXPECT_EQ(platform::toLong(grid.ItemImage(row)), 1);
        }
        // Drawn rows hold their records' texts; rows never drawn keep the
        // placeholder in the first column only.
        EXPECT_EQ(gridColumn(grid, 1, 3), (QStringList{"O'Neil", "50%_off", "a!b"}));
        EXPECT_EQ(grid.CellText(2, 2), "Oslo");
        // Row 39 was never drawn, so its first column keeps the placeholder and the others stay
        // empty.
        EXPECT_EQ(grid.CellText(39, 0), kLoading);
        EXPECT_EQ(grid.CellText(39, 1), "");
        // After loading the window puts the focus on the grid.
        EXPECT_TRUE(gridWindowHasFocus(window));
    });
    // The drawn rows' values came from the load's cursor with no further logged statement.
    EXPECT_EQ(f.log->take().size(), 1u) << "one execution for the first load";
}

TEST(DataPickerWindow, CellsShowTheRecordsTextsWhateverTheColumnsFormat)
{
    // The grid formats what it holds; the record's own text replaces that
    // before it is drawn. A check-box column draws no text at all.
    PickerFixture g(false);
    g.field().setSQLFields(QStringLiteral("id, name, active"));
    g.field().AddColumn(QStringLiteral("Id"), 60, kpcontrols::fgAlignLeftCenter, kpcontrols::fgNumeric,
                        QStringLiteral("0.00"));
    g.field().AddColumn(QStringLiteral("Name"), 150, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, {});
    g.field().AddColumn(QStringLiteral("Active"), 60, kpcontrols::fgAlignLeftCenter, kpcontrols::fgBoolean, {});
    g.drop([&](frmDataPicker& window) {
        FernGrid3& grid = window.listEntries();
        EXPECT_EQ(grid.ColFormat(0), "0.00");
        // The grid's own "0.00" format would give 2.00; the record's text "2" replaces it before
        // drawing.
        EXPECT_EQ(grid.CellText(1, 0), "2") << "not 2.00";
        EXPECT_EQ(grid.CellText(1, 2), "") << "no text from the records";
    });
}

TEST(DataPickerWindow, AFailedLoadSaysSoInTheCaptionStrip)
{
    PickerFixture f;
    // A table that does not exist makes the load fail: the caption shows kLoadFailed, the grid
    // keeps its columns with no rows, and Enter has nothing to choose.
    f.field().setSQLTable(QStringLiteral("no_such_table"));
    f.drop([&](frmDataPicker& window) {
        EXPECT_EQ(window.lblCaption().caption(), frmDataPicker::kLoadFailed);
        EXPECT_EQ(window.listEntries().RowCount(), 0);
        EXPECT_EQ(window.listEntries().Cols(), 2) << "the columns are there";
        PickerFixture::key(window, Qt::Key_Return);
        EXPECT_FALSE(window.isUnloaded()) << "nothing to choose";
    });
    EXPECT_FALSE(f.chosen);
    // chosenBound keeps the fixture's starting value, so no choice reached it.
    EXPECT_EQ(f.chosenBound, "untouched");
}

TEST(DataPickerWindow, ThreeKeysWithin400MillisecondsRunOneQuery400AfterTheLast)
{
    PickerFixture f;
    f.drop([&](frmDataPicker& window) {
        f.log->take();
        window.txtFilter().setFocus(Qt::MouseFocusReason);
        // Focusing the box clears the prompt; 400 fake milliseconds later that empty text runs one
        // unfiltered load.
        f.fake.advance(400);
        EXPECT_EQ(f.log->take().size(), 1u) << "emptying the prompt reloads, unfiltered";
        EXPECT_EQ(window.txtFilter().text(), "");

        // Keys fall at 0, 399 and 649 fake milliseconds, each restarting the wait, so the query
        // may only run at 649 + 400 = 1049: 399 more give nothing and the last millisecond gives
        // one statement with the typed text between LIKE wildcards.
        PickerFixture::type(window, "C");
        f.fake.advance(399);
        PickerFixture::type(window, "u");
        f.fake.advance(250);
        PickerFixture::type(window, "s");
        f.fake.advance(399);
        EXPECT_TRUE(f.log->take().empty());
        EXPECT_TRUE(window.isWaiting());
        f.fake.advance(1);
        const auto statements = f.log->take();
        ASSERT_EQ(statements.size(), 1u);
        EXPECT_NE(statements[0].find("'%Cus%'"), std::string::npos) << statements[0];
        // Of the sample records, 33 match "Cus", from Customer 08 on.
        EXPECT_EQ(window.listEntries().RowCount(), 33) << "Customer 08 to Customer 40";
        EXPECT_EQ(window.listEntries().CellText(0, 1), "Customer 08");
    });
}

TEST(DataPickerWindow, ThePromptComesBackWhenTheBoxIsLeftEmpty)
{
    PickerFixture f;
    f.drop([&](frmDataPicker& window) {
        window.txtFilter().setFocus(Qt::MouseFocusReason);
        f.fake.advance(400);
        f.log->take();
        // Three spaces and then leaving the box bring the prompt back; the one statement 400 later
        // carries no LIKE and returns all 40 rows, so neither the spaces nor the prompt filter the
        // list.
        PickerFixture::type(window, "   ");
        window.cmdSelect().setFocus(Qt::TabFocusReason); // leaves the box
        EXPECT_EQ(window.txtFilter().text(), frmDataPicker::kPrompt);
        f.fake.advance(400);
        const auto statements = f.log->take();
        ASSERT_EQ(statements.size(), 1u);
        EXPECT_EQ(statements[0].find("LIKE"), std::string::npos) << "the prompt is no filter: " << statements[0];
        EXPECT_EQ(window.listEntries().RowCount(), 40);
    });
}

TEST(DataPickerWindow, TheFilterButtonRunsTheFilterAtOnce)
{
    PickerFixture f;
    f.drop([&](frmDataPicker& window) {
        // setText starts the wait; the button runs the filter at once, so one statement is logged
        // without moving the clock.
        window.txtFilter().setText(QStringLiteral("ne"));
        f.log->take();
        QTest::mouseClick(&window.cmdFilter(), Qt::LeftButton);
        EXPECT_EQ(f.log->take().size(), 1u);
        EXPECT_EQ(gridColumn(window.listEntries(), 1, window.listEntries().RowCount()), (QStringList{"O'Neil"}));
    });
}

TEST(DataPickerWindow, CtrlFMovesTheFocusToTheFilterBoxAndCtrlShiftFDoesNot)
{
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool toFilter;
    };
    // Only Ctrl with F and no other modifier moves the focus; entering the box clears the prompt,
    // so its text is then empty.
    const Case cases[] = {
        {"Ctrl+F", Qt::ControlModifier, true},
        {"Ctrl+Shift+F", Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Alt+F", Qt::AltModifier, false},
        {"F alone", Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PickerFixture f;
        f.drop([&](frmDataPicker& window) {
            PickerFixture::key(window, Qt::Key_F, c.modifiers);
            EXPECT_EQ(window.txtFilter().hasFocus(), c.toFilter);
            EXPECT_EQ(window.txtFilter().text(), c.toFilter ? "" : frmDataPicker::kPrompt);
        });
    }
}

TEST(DataPickerWindow, TabGoesFromTheGridToSelectCancelTheFilterBoxAndItsButton)
{
    PickerFixture f;
    f.drop([&](frmDataPicker& window) {
        std::vector<QWidget*> order;
        // Four Tabs starting from the grid, which holds the focus once the window has loaded.
        for (int i = 0; i < 4; ++i) {
            PickerFixture::key(window, Qt::Key_Tab);
            order.push_back(window.focusWidget());
        }
        EXPECT_EQ(order, (std::vector<QWidget*>{&window.cmdSelect(), &window.cmdCancel(), &window.txtFilter(),
                                                &window.cmdFilter()}));
    });
}

TEST(DataPickerWindow, UpOrDownOutsideTheGridGoesBackToTheGrid)
{
    for (Qt::Key arrow : {Qt::Key_Up, Qt::Key_Down}) {
        SCOPED_TRACE(arrow);
        PickerFixture f;
        f.drop([&](frmDataPicker& window) {
            // An arrow key pressed while Cancel has the focus must hand the focus back to the
            // grid.
            window.cmdCancel().setFocus(Qt::TabFocusReason);
            PickerFixture::key(window, arrow);
            EXPECT_TRUE(gridWindowHasFocus(window));
        });
    }
}

TEST(DataPickerWindow, AColumnClickSortsByItsQuotedNameAscendingThenDescending)
{
    PickerFixture f;
    f.drop([&](frmDataPicker& window) {
        // A first click sorts ascending by the column's quoted name, a second click on the same
        // column descending, and a click on another column ascending again; the last order stays
        // on the field after the window closes.
        f.clickHeader(window, 1);
        EXPECT_EQ(f.field().SQLOrderBy(), "\"name\"");
        EXPECT_EQ(window.listEntries().CellText(0, 1), "50%_off");
        f.clickHeader(window, 1);
        EXPECT_EQ(f.field().SQLOrderBy(), "\"name\" DESC");
        EXPECT_EQ(window.listEntries().CellText(0, 1), "東京 Store");
        f.clickHeader(window, 2);
        EXPECT_EQ(f.field().SQLOrderBy(), "\"city\"");
        EXPECT_EQ(window.listEntries().CellText(0, 1), "Nulls") << "no city comes first";
        EXPECT_EQ(window.listEntries().CellText(1, 2), "Berlin");
    });
    EXPECT_EQ(f.field().SQLOrderBy(), "\"city\"") << "kept for the next drop";
}

TEST(DataPickerWindow, AColumnClickKeepsTheFilterAndIgnoresThePrompt)
{
    PickerFixture f;
    f.drop([&](frmDataPicker& window) {
        f.log->take();
        // With no typed filter the prompt adds no LIKE to the sort's statement.
        f.clickHeader(window, 1);
        auto statements = f.log->take();
        ASSERT_EQ(statements.size(), 1u);
        EXPECT_EQ(statements[0].find("LIKE"), std::string::npos) << statements[0];

        window.txtFilter().setText(QStringLiteral("Customer 1"));
        f.fake.advance(400);
        f.log->take();
        // This second click on column 1 reverses the sort; the filter stays in the statement, ten
        // rows match "Customer 1", and the highest sorts first.
        f.clickHeader(window, 1);
        statements = f.log->take();
        ASSERT_EQ(statements.size(), 1u);
        EXPECT_NE(statements[0].find("'%Customer 1%'"), std::string::npos) << statements[0];
        EXPECT_EQ(window.listEntries().RowCount(), 10);
        EXPECT_EQ(window.listEntries().CellText(0, 1), "Customer 19") << "descending";
    });
}

TEST(DataPickerWindow, AResultNameWithQuotesSortsByThatColumn)
{
    PickerFixture f;
    // The result name holds quotes, which the order clause doubles inside its own quotes, as SQL
    // identifiers require.
    f.field().setSQLFields(QStringLiteral("id, name AS \"the \"\"name\"\"\", city"));
    f.drop([&](frmDataPicker& window) {
        f.clickHeader(window, 1);
        f.clickHeader(window, 1);
        EXPECT_EQ(f.field().SQLOrderBy(), "\"the \"\"name\"\"\" DESC") << f.field().LastError().toStdString();
        EXPECT_EQ(window.listEntries().CellText(0, 1), "東京 Store");
    });
}

TEST(DataPickerWindow, ABadColumnGivesThePreviousSortBackAndTheListStillWorks)
{
    PickerFixture f;
    // In a compound statement a sort must name a result column; the third
    // result is named after its expression, which no sort can name.
    f.field().setSQLFields(QStringLiteral("id, name, upper(city)"));
    f.field().setSQLTable(QStringLiteral("customers UNION SELECT 0, 'zero', 'ZERO'"));
    f.drop([&](frmDataPicker& window) {
        // The UNION adds a row with id 0, hence 41 rows.
        ASSERT_EQ(window.listEntries().RowCount(), 41);
        // The sort by column 2 fails, so the order returns to "id" and the list keeps its rows in
        // that order, with the id 0 row first and "O'Neil" second.
        f.clickHeader(window, 2);
        EXPECT_EQ(f.field().SQLOrderBy(), "id");
        EXPECT_EQ(window.lblCaption().caption(), "Select Entry") << "the list is there";
        EXPECT_EQ(window.listEntries().RowCount(), 41);
        EXPECT_EQ(window.listEntries().CellText(1, 1), "O'Neil");
    });
    f.drop([&](frmDataPicker& window) { EXPECT_EQ(window.listEntries().RowCount(), 41) << "later drops work"; });
}

TEST(DataPickerWindow, OnPostgreSQLAColumnClickSortsAndARefusedSortIsRestored)
{
    PickerFixture f;
    // A PostgreSQL server from the test support code, filled by fillSampleCustomers and used in
    // place of the fixture's own connection.
    testsupport::PostgresCluster cluster;
    auto server = std::make_shared<platform::DatabaseConnection>();
    ASSERT_TRUE(server->open(cluster.settings())) << server->lastError().toStdString();
    testsupport::fillSampleCustomers(server->database());
    f.field().setDropDBCon(server);
    // Two results named "name": the server finds a sort by that name
    // ambiguous and refuses it.
    f.field().setSQLFields(QStringLiteral("id, name, city AS name"));
    f.drop([&](frmDataPicker& window) {
        // Two clicks on column 0 sort by id descending, so 40 comes first.
        f.clickHeader(window, 0);
        f.clickHeader(window, 0);
        EXPECT_EQ(f.field().SQLOrderBy(), "\"id\" DESC");
        EXPECT_EQ(window.listEntries().CellText(0, 0), "40");
        // The server refuses the ambiguous sort; the field keeps the earlier order, records
        // LastError, and the list stays as it was.
        f.clickHeader(window, 2);
        EXPECT_EQ(f.field().SQLOrderBy(), "\"id\" DESC") << "restored";
        EXPECT_FALSE(f.field().LastError().isEmpty());
        EXPECT_EQ(window.lblCaption().caption(), "Select Entry") << "the list is there";
        EXPECT_EQ(window.listEntries().RowCount(), 40);
        EXPECT_EQ(window.listEntries().CellText(0, 0), "40");
    });
}

TEST(DataPickerWindow, AClickBeyondTheStatementsFieldsChangesNothing)
{
    PickerFixture f;
    // A fourth column with no statement field behind it: a click on its header runs no statement
    // and leaves the order at "id".
    f.field().AddColumn(QStringLiteral("Extra"), 60, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, {});
    f.drop([&](frmDataPicker& window) {
        f.log->take();
        f.clickHeader(window, 3);
        EXPECT_TRUE(f.log->take().empty());
        EXPECT_EQ(f.field().SQLOrderBy(), "id");
        EXPECT_EQ(window.listEntries().CellText(0, 3), "") << "a column with no field shows nothing";
    });
}
