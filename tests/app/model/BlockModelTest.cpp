/*
 * Exercises the block model. Most tests run on ModelFixture and use its tables, model and state,
 * with helpers such as addBlock, value, componentKey and resetModel. They cover the grids a new
 * project holds, lookups by key and attribute, and the attribute rows a new block takes from the
 * catalogue. They also cover writes into those rows, including the Timer Value limit set by its
 * unit, along with the attribute view and the UART baud rate rule. Grids are compared through
 * clipText, which joins cells with tabs and rows with a carriage return; the last two tests call
 * the free key helpers without a fixture.
 */
#include "ModelFixture.h"

#include "platform/core/RuntimeError.h"

#include <functional>

using namespace ostrel;

// Adds nothing to ModelFixture; gtest builds a new fixture object for each test, so changes made
// by one TEST_F do not reach the next.
class BlockModelTest : public ostrel::testing::ModelFixture {};

TEST_F(BlockModelTest, ResetLeavesStartAndFinishWithStartsAttributes)
{
    // Each count includes the title row: Start and Finish make 3 component rows, START's two
    // attributes make 3 value rows, the tree holds only its title, and the property grid lists
    // five properties below its title.
    EXPECT_EQ(tables.componentGrid.rows(), 3);
    EXPECT_EQ(tables.attrValuesGrid.rows(), 3);
    EXPECT_EQ(tables.treeGrid.rows(), 1);
    EXPECT_EQ(tables.propGrid.rows(), 6);
    // PosTop and PosLeft stay empty for both blocks, and Finish gets no value rows because the
    // catalogue lists no FINISH attributes.
    EXPECT_EQ(tables.componentGrid.clipText(),
              QStringLiteral("Sr.\tComponentId\tName\tType\tPosition\tisActive\tPosTop\tPosLeft\tLevel\r"
                             "1\tcompArray(0)\tStart\tSTART\t1\t1\t\t\t1\r"
                             "2\tcompArray(1)\tFinish\tFINISH\t1\t1\t\t\t1"));
    EXPECT_EQ(tables.attrValuesGrid.clipText(),
              QStringLiteral("Id\tType\tAttribute\tValue\r"
                             "compArray(0)\tSTART\tLCD INIT\tNo\r"
                             "compArray(0)\tSTART\tUART Baud Rate\t57600"));
    EXPECT_EQ(tables.propGrid.clipText(), QStringLiteral("Property\tValue\rId\t\rName\t\rType\t\rTop\t\rLeft\t"));
    EXPECT_EQ(tables.treeGrid.clipText(), QStringLiteral("NodeIndex\tNodeKey\tNodeImage\tRef.Start"));
}

TEST_F(BlockModelTest, LooksUpKindsNamesAndValuesExactly)
{
    struct Case {
        const char* key;
        const char* type;
        const char* name;
    };
    // A miss on a key, including one that differs only in letter case, answers "" for both kind
    // and name, while the title row's ComponentId cell matches like any key and answers the column
    // titles.
    const Case cases[] = {
        {"compArray(0)", "START", "Start"},
        {"compArray(1)", "FINISH", "Finish"},
        {"compArray(2)", "", ""},
        {"COMPARRAY(0)", "", ""},
        {"ComponentId", "Type", "Name"}, // the title row takes part in the scan
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(model.getCompType(c.key), c.type);
        EXPECT_EQ(model.getCompName(c.key), c.name);
    }
    // Attribute names match case-sensitively too, and block 1, Finish, has no value rows at all,
    // so both of the last reads answer "".
    EXPECT_EQ(value(0, "LCD INIT"), "No");
    EXPECT_EQ(value(0, "UART Baud Rate"), "57600");
    EXPECT_EQ(value(0, "lcd init"), "");
    EXPECT_EQ(value(1, "LCD INIT"), "");
}

TEST_F(BlockModelTest, FirstDroppedBlockGetsRowThree)
{
    // The key doubles as the name here; Position and Level stay empty while isActive is 1.
    model.addComponentRow("compArray(2)", "compArray(2)", "LED");
    // section(QChar(13), 3) skips the title, Start and Finish rows, leaving the new block's row,
    // numbered 3.
    EXPECT_EQ(tables.componentGrid.clipText().section(QChar(13), 3),
              QStringLiteral("3\tcompArray(2)\tcompArray(2)\tLED\t\t1\t\t\t"));
}

TEST_F(BlockModelTest, DuplicateRowsAnswerFromTheUpperAndTakeWritesInBoth)
{
    // Row 0 is the title and rows 1 and 2 are START's, so the BUZZER's OUTPUT row is row 3 and the
    // copy made by LoadAttrValues is row 4.
    addBlock(2, "BUZZER");
    model.LoadAttrValues(2); // a second set of rows for the same block
    tables.attrValuesGrid.setText(4, 3, "ON");
    EXPECT_EQ(value(2, "OUTPUT"), "OFF"); // the upper row answers
    // The write reaches every row matching the key and attribute, not only the upper one that
    // reads answer from.
    model.setAttrValue(2, "OUTPUT", "TOGGLE");
    EXPECT_EQ(tables.attrValuesGrid.text(3, 3), "TOGGLE");
    EXPECT_EQ(tables.attrValuesGrid.text(4, 3), "TOGGLE");
}

// A block's values read together answer each attribute as a single read
// does: the upper of duplicate rows, "" for a name the block lacks, rows of
// other blocks between its own, and an Id filled in after the block was read.
TEST_F(BlockModelTest, ValuesReadTogetherAnswerAsSingleReads)
{
    // Rows after these steps: BUZZER at 3, TIMER at 4 and 5, block 2's second set at 6 with its
    // value changed to ON, and an empty row appended at 7.
    addBlock(2, "BUZZER");
    addBlock(3, "TIMER");
    model.LoadAttrValues(2); // a second set of rows for block 2, after block 3's
    tables.attrValuesGrid.setText(tables.attrValuesGrid.rows() - 1, 3, "ON");
    const int late = tables.attrValuesGrid.appendRow();
    (void)model.valuesOf(componentKey(2)); // the block was read while the new row had no Id
    // Filled only after that read, so the expectation on Late below shows the earlier read kept
    // nothing that hides the new row.
    tables.attrValuesGrid.setText(late, 0, componentKey(2));
    tables.attrValuesGrid.setText(late, 2, "Late");
    tables.attrValuesGrid.setText(late, 3, "here");

    struct Case {
        int block;
        const char* attribute;
    };
    // Block 9 has no rows, block 1 has none, and "lcd init" differs only in case, so those cases
    // compare "" with "".
    const Case cases[] = {
        {0, "LCD INIT"}, {0, "UART Baud Rate"}, {0, "lcd init"},      {1, "LCD INIT"}, {2, "OUTPUT"},
        {2, "Late"},     {3, "Timer Value"},    {3, "Unit of Measure"}, {3, "OUTPUT"},  {9, "OUTPUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.block) + " " + c.attribute);
        const BlockValues values = model.valuesOf(componentKey(c.block));
        // Each attribute is checked against the single read value(), whatever that answers.
        EXPECT_EQ(values.value(QLatin1String(c.attribute)), value(c.block, c.attribute));
    }
    // OFF comes from row 3, which lies above the ON copy at row 6.
    EXPECT_EQ(model.valuesOf(componentKey(2)).value(QLatin1String("OUTPUT")), "OFF");
    EXPECT_EQ(model.valuesOf(componentKey(2)).value(QLatin1String("Late")), "here");
}

// A new block takes one row per catalogue row of its kind, in catalogue
// order, whatever was changed in the catalogue since it was filled.
TEST_F(BlockModelTest, NewBlocksFollowTheCatalogueAsItStands)
{
    platform::TextTable& catalogue = tables.compPropGrid;
    // Collects block n's attribute names in row order from the value grid, skipping the title row.
    auto attributesOf = [&](int n) {
        QStringList out;
        for (int r = 1; r < tables.attrValuesGrid.rows(); ++r)
            if (tables.attrValuesGrid.text(r, AttrCol::Id) == componentKey(n))
                out << tables.attrValuesGrid.text(r, AttrCol::Attribute);
        return out;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList attributes; // of a BUZZER dropped afterwards
    };
    // The TIMER's Unit of Measure row, which the steps move to BUZZER and back again.
    const int timerUnit = catalogue.findRow(CatalogueCol::Attribute, "Unit of Measure");
    // Steps run in order and each keeps the changes before it, so every BUZZER dropped after the
    // append also gets Volume.
    const Step steps[] = {
        {"as filled", [] {}, {"OUTPUT"}},
        {"a row appended",
         [&] {
             // Appended below every other catalogue row, so Volume follows OUTPUT in each new
             // block.
             const int r = catalogue.appendRow();
             catalogue.setText(r, CatalogueCol::Type, "BUZZER");
             catalogue.setText(r, CatalogueCol::Attribute, "Volume");
             catalogue.setText(r, CatalogueCol::Default, "3");
         },
         {"OUTPUT", "Volume"}},
        {"a row moved to the kind", [&] { catalogue.setText(timerUnit, CatalogueCol::Type, "BUZZER"); },
         {"Unit of Measure", "OUTPUT", "Volume"}},
        {"the kind's first row moved away",
         [&] { catalogue.setText(timerUnit, CatalogueCol::Type, "TIMER"); }, {"OUTPUT", "Volume"}},
        {"a title named like the kind", [&] { catalogue.setText(0, CatalogueCol::Type, "BUZZER"); },
         {"OUTPUT", "Volume"}},
    };
    // Each step drops its BUZZER under a new block number, starting at 2 after Start and Finish.
    int n = 2;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Once the unit row is typed BUZZER it lies above OUTPUT in the catalogue, so it comes
        // first; a title row typed BUZZER adds nothing.
        s.change();
        addBlock(n, "BUZZER");
        EXPECT_EQ(attributesOf(n), s.attributes);
        ++n;
    }
}

TEST_F(BlockModelTest, TimerValueIsClampedByItsUnit)
{
    struct Case {
        const char* unit;
        const char* typed;
        const char* stored;
    };
    // Microsecond caps at 65535 and Second at 255; text without leading digits stores 0, blanks
    // are trimmed, leading zeros dropped and trailing non-digits cut, while 2.5 and -5 stay as
    // typed; an empty or unlisted unit stores the text unchanged.
    const Case cases[] = {
        {"Microsecond", "70000", "65535"}, {"Microsecond", "65535", "65535"}, {"Microsecond", "abc", "0"},
        {"Microsecond", " 12 ", "12"},     {"Millisecond", "0007", "7"},      {"Millisecond", "12abc", "12"},
        {"Millisecond", "2.5", "2.5"},     {"Millisecond", "-5", "-5"},       {"Second", "256", "255"},
        {"Second", "255", "255"},          {"", "40", "40"},                  {"Minute", "40", "40"},
    };
    addBlock(2, "TIMER");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.typed);
        // Each case starts from a known value of 1 and the Microsecond unit restored at the end of
        // the loop.
        model.setAttrValue(2, "Timer Value", "1");
        ASSERT_EQ(value(2, "Timer Value"), "1");
        model.setAttrValue(2, "Unit of Measure", c.unit);
        // Cleared after the unit write so the check below sees only the Timer Value write.
        state.isModified = false;
        model.setAttrValue(2, "Timer Value", c.typed);
        EXPECT_EQ(value(2, "Timer Value"), c.stored);
        EXPECT_TRUE(state.isModified);
        model.setAttrValue(2, "Unit of Measure", "Microsecond");
    }
}

TEST_F(BlockModelTest, WritingAMissingRowChangesNothingButMarksModified)
{
    const QString before = tables.attrValuesGrid.clipText();
    // Block 5 has no rows in any grid.
    model.setAttrValue(5, "OUTPUT", "ON");
    EXPECT_EQ(tables.attrValuesGrid.clipText(), before);
    EXPECT_TRUE(state.isModified);
}

// A file may leave a block without the row of an attribute its kind has,
// or hold it under another key or name. The view shows the attribute all
// the same, so a value written for it gets the row a new block would have;
// an attribute the kind lacks still stores nothing.
TEST_F(BlockModelTest, AValueOfAnAttributeOfItsKindThatTheStoreLacksGetsItsRow)
{
    struct Case {
        const char* name;
        const char* changed; // the TIMER's row whose cell is changed, nullptr for none
        int col;
        const char* cell;    // its text
        const char* attribute;
        const char* written;
        const char* stored;  // nullptr: nothing stored
    };
    // The first case's name has two blanks, so it no longer matches; the third renames Timer Value
    // while the unit row keeps Microsecond, so 70000 is capped at 65535; OUTPUT belongs to BUZZER,
    // not TIMER.
    const Case cases[] = {
        {"the unit under another name", "Unit of Measure", AttrCol::Attribute, "Unit  of Measure",
         "Unit of Measure", "Second", "Second"},
        {"the unit under another key", "Unit of Measure", AttrCol::Id, "compArray(3)", "Unit of Measure",
         "Millisecond", "Millisecond"},
        {"the value, under the unit's rule", "Timer Value", AttrCol::Attribute, "Timer", "Timer Value", "70000",
         "65535"},
        {"an attribute the kind lacks", nullptr, 0, "", "OUTPUT", "ON", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case so the cell altered in one case does not carry into the next.
        resetModel();
        addBlock(2, "TIMER");
        // c.changed in the loop condition skips the loop entirely for the case with nullptr.
        for (int r = 1; c.changed && r < tables.attrValuesGrid.rows(); ++r) {
            if (tables.attrValuesGrid.text(r, AttrCol::Attribute) == c.changed)
                tables.attrValuesGrid.setText(r, c.col, c.cell);
        }
        const QString before = tables.attrValuesGrid.clipText();
        const int rows = tables.attrValuesGrid.rows();

        model.setAttrValue(2, c.attribute, c.written);

        EXPECT_TRUE(state.isModified);
        if (!c.stored) {
            EXPECT_EQ(tables.attrValuesGrid.clipText(), before);
            continue;
        }
        // Exactly one row is appended, at index rows, the old row count.
        ASSERT_EQ(tables.attrValuesGrid.rows(), rows + 1);
        EXPECT_EQ(tables.attrValuesGrid.text(rows, AttrCol::Id), "compArray(2)");
        EXPECT_EQ(tables.attrValuesGrid.text(rows, AttrCol::Type), "TIMER");
        EXPECT_EQ(tables.attrValuesGrid.text(rows, AttrCol::Attribute), c.attribute);
        // The renamed or rekeyed row no longer matches, so value() answers from the new row.
        EXPECT_EQ(value(2, c.attribute), c.stored);
    }
}

TEST_F(BlockModelTest, NewBlocksStoreTheirInitialValuesInCatalogueOrder)
{
    struct Case {
        const char* kind;
        const char* rows; // attribute=value pairs joined by ';'
    };
    // Expected pairs are in catalogue order; nothing after = means the row is stored empty, and
    // WHILE1 gets no rows at all, so its text is empty.
    const Case cases[] = {
        {"VARIABLE", "VARIABLE NAME=CHAR1;VAR Value Type=VARIABLE;VARIABLE Value=CHAR1;CONSTANT Value="},
        {"VAROPERATOR", "VARIABLE NAME=CHAR1;VARIABLE1=CHAR1;Operator=+;VARIABLE2=CONSTANT;CONSTANT=0"},
        {"COUNTER", "VARIABLE NAME=CNT1;Operation=Increment"},
        {"TIMER", "Unit of Measure=Microsecond;Timer Value=0"},
        {"UART", "UART Output Type=TEXT;Output Text=UART;Output Variable="},
        {"LED", "Select Output=LED1 OFF"},
        {"BUZZER", "OUTPUT=OFF"},
        {"MOTOR", "Select Motor=STOP;Speed=0"},
        {"LCD", "Clear Screen=No;Home=No;Goto X(0-15)=;Goto Y(0-1)=;LCD Output Type=TEXT;Output Text=LCD;"
                "Output Variable="},
        {"IFUART", "Operator===;UART Input="},
        {"IFVAR", "Select Variable=;Operator===;Variable Value="},
        {"IFSENSOR", "Input Sensor=;Sensor Value="},
        {"IFMOTORCNT", "Select Motor=;Operator=;COUNT Value="},
        {"IFSWITCH", "Input Switch=;Value="},
        {"IFLDR", "Operator===;LDR Value="},
        {"IFIR", "Operator=;IR Value="},
        {"IFCNT", "Condition="},
        {"ELSIF", "Condition="},
        {"WHILECNT", "Condition="},
        {"WHILE1", ""},
    };
    int n = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The new block's rows are appended, so they start at the old row count.
        const int firstRow = tables.attrValuesGrid.rows();
        // Cleared per kind; the kinds expected below to leave it false are exactly those whose
        // rows all hold "" (IFIR stores an empty Operator while IFLDR stores ==), plus WHILE1 with
        // none.
        state.isModified = false;
        addBlock(n, c.kind);
        QStringList stored;
        for (int r = firstRow; r < tables.attrValuesGrid.rows(); ++r) {
            EXPECT_EQ(tables.attrValuesGrid.text(r, 0), componentKey(n));
            EXPECT_EQ(tables.attrValuesGrid.text(r, 1), c.kind);
            stored << tables.attrValuesGrid.text(r, 2) + "=" + tables.attrValuesGrid.text(r, 3);
        }
        EXPECT_EQ(stored.join(';'), c.rows);
        // Every kind with initial values stores them through setAttrValue.
        EXPECT_EQ(state.isModified, QLatin1String(c.kind) != "WHILE1" && QLatin1String(c.kind) != "IFCNT"
                                        && QLatin1String(c.kind) != "ELSIF"
                                        && QLatin1String(c.kind) != "WHILECNT"
                                        && QLatin1String(c.kind) != "IFSENSOR"
                                        && QLatin1String(c.kind) != "IFSWITCH"
                                        && QLatin1String(c.kind) != "IFMOTORCNT"
                                        && QLatin1String(c.kind) != "IFIR");
        n += 2;
    }
}

TEST_F(BlockModelTest, AttributeViewShowsTheStoredValuesInCatalogueOrder)
{
    // Block 0 is Start; the view holds a title row and one row per attribute with its stored
    // value.
    model.LoadAttributes(0);
    EXPECT_EQ(tables.attributeGrid.clipText(),
              QStringLiteral("Attribute\tValue\rLCD INIT\tNo\rUART Baud Rate\t57600"));
    EXPECT_EQ(tables.attributeGrid.colWidth(0), 1750);

    addBlock(2, "TIMER");
    // No unit has been written, so the default Microsecond caps 90000 at 65535.
    model.setAttrValue(2, "Timer Value", "90000");
    model.LoadAttributes(2);
    EXPECT_EQ(tables.attributeGrid.clipText(),
              QStringLiteral("Attribute\tValue\rUnit of Measure\tMicrosecond\rTimer Value\t65535"));

    struct Empty {
        int n;
        const char* kind;
    };
    addBlock(3, "WHILE1");
    // Block 1 is Finish, which has no attributes, and block 40 has no component row.
    for (const Empty& e : {Empty{3, "WHILE1"}, Empty{1, "end root"}, Empty{40, "no block row"}}) {
        SCOPED_TRACE(e.kind);
        model.LoadAttributes(static_cast<qint16>(e.n));
        EXPECT_EQ(tables.attributeGrid.rows(), 1);
    }
}

TEST_F(BlockModelTest, UartBaudRateStopsBeingFreeWithTheFirstUartBlock)
{
    // With no UART block the baud rate is still free; adding an LED changes nothing.
    EXPECT_TRUE(model.allowUARTBoud());
    addBlock(2, "LED");
    EXPECT_TRUE(model.allowUARTBoud());
    addBlock(3, "UART");
    EXPECT_FALSE(model.allowUARTBoud());
    // Row 4 is the UART block, after the title, Start, Finish and LED, and column 5 is isActive,
    // so "0" makes it inactive and it no longer counts.
    tables.componentGrid.setText(4, 5, "0");
    EXPECT_TRUE(model.allowUARTBoud());
}

// Key numbers are read digit by digit: zeros in front of any length, and
// digits that run past the last block number in any way.
TEST(BlockKey, LongDigitRunsInKeys)
{
    // keyNumber accepts any count of leading zeros but answers nullopt past 32767, for a 20-digit
    // run, or when a letter or a trailing blank follows the digits.
    const std::pair<const char*, std::optional<qint16>> cases[] = {
        {"compArray(0000000000000000000001)", qint16(1)},
        {"else(32767)", qint16(32767)},
        {"else(32768)", std::nullopt},
        {"compArray(99999999999999999999)", std::nullopt},
        {"compArray(99999999999x)", std::nullopt},
        {"compArray(1 )", std::nullopt},
    };
    for (const auto& [key, number] : cases)
        EXPECT_EQ(keyNumber(key), number) << key;
}

TEST(BlockKey, KeysAndTheirNumbers)
{
    // elseKey and endPartKey add one to their argument: 2 gives else(3), 6 gives endPartArray(7).
    EXPECT_EQ(componentKey(17), "compArray(17)");
    EXPECT_EQ(elseKey(2), "else(3)");
    EXPECT_EQ(endPartKey(6), "endPartArray(7)");
    EXPECT_EQ(blockNumberOfKey("compArray(17)"), 17);
    EXPECT_EQ(keyNumber("else(3)"), qint16(3));
    // keyNumber also rejects an empty number, trailing letters and a value past qint16.
    EXPECT_EQ(keyNumber("compArray()"), std::nullopt);
    EXPECT_EQ(keyNumber("compArray(1x)"), std::nullopt);
    EXPECT_EQ(keyNumber("compArray(40000)"), std::nullopt);
    struct Case {
        int number;
        const char* key;
    };
    // componentKey takes an int and writes it as given, negatives and values past qint16 included.
    for (const Case& c : {Case{0, "compArray(0)"}, Case{7, "compArray(7)"}, Case{32767, "compArray(32767)"},
                          Case{-12, "compArray(-12)"}, Case{2147483647, "compArray(2147483647)"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(componentKey(c.number), c.key);
    }
    struct NumberCase {
        const char* key;
        qint16 number;
    };
    // blockNumberOfKey reads more loosely than keyNumber: a leading blank, a minus sign and the
    // exponent form 1e2, read as 100, are all accepted.
    for (const NumberCase& c : {NumberCase{"compArray(007)", 7}, NumberCase{"compArray(32767)", 32767},
                                NumberCase{"compArray( 12)", 12}, NumberCase{"compArray(-3)", -3},
                                NumberCase{"compArray(1e2)", 100}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(blockNumberOfKey(c.key), c.number);
    }
    // Past 32767 it throws RuntimeError with Overflow instead of answering nullopt.
    try {
        blockNumberOfKey("compArray(32768)");
        ADD_FAILURE() << "no error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), platform::RuntimeError::Overflow);
    }
    // A text with no number in parentheses throws TypeMismatch.
    try {
        blockNumberOfKey("DRAGDROP");
        ADD_FAILURE() << "no error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), platform::RuntimeError::TypeMismatch);
    }
}
