/*
 * Checks the catalogue of block kinds that compPropGrid holds after a reset, with its Type,
 * Attribute and Default columns, and the choice lists built from defaults written as List(...).
 * kCatalogue gives the expected rows in order from row 1. The long variable lists are left to a
 * test of their own, which compares them by names and by length. Further tests cover how Catalogue
 * splits a List text and how the IFVAR variable list is rebuilt from names in the value grid. They
 * also cover how the model's split lists follow edits to the catalogue and a new reset.
 */
#include "app/model/Catalogue.h"

#include "ModelFixture.h"

#include <QSet>

#include <functional>

using namespace ostrel;

namespace {

// One expected catalogue row; defaultValue is compared only when it is not nullptr.
struct CatalogueCase {
    const char* type;
    const char* attribute;
    const char* defaultValue; // nullptr: a variable list checked elsewhere
};

// The whole catalogue in its fixed order.
const CatalogueCase kCatalogue[] = {
    {"START", "LCD INIT", "List(Yes,No)"},
    {"START", "UART Baud Rate", "List(2400,4800,9600,19200,38400,57600,115200)"},
    {"VARIABLE", "VARIABLE NAME", nullptr},
    {"VARIABLE", "VAR Value Type", "List(CONSTANT, VARIABLE)"},
    {"VARIABLE", "VARIABLE Value", nullptr},
    {"VARIABLE", "CONSTANT Value", ""},
    {"VAROPERATOR", "VARIABLE NAME", nullptr},
    {"VAROPERATOR", "VARIABLE1", nullptr},
    {"VAROPERATOR", "Operator", "List(+,-,*,/)"},
    {"VAROPERATOR", "VARIABLE2", nullptr},
    {"VAROPERATOR", "CONSTANT", ""},
    {"COUNTER", "VARIABLE NAME", "List(CNT1,CNT2,CNT3,CNT4,CNT5,CNT6,CNT7,CNT8,CNT9,CNT10)"},
    {"COUNTER", "Operation", "List(Increment,Decrement)"},
    {"TIMER", "Unit of Measure", "List(Microsecond,Millisecond,Second)"},
    {"TIMER", "Timer Value", ""},
    {"UART", "UART Output Type", "List(TEXT,VARIABLE,NEWLINE)"},
    {"UART", "Output Text", ""},
    {"UART", "Output Variable", nullptr},
    {"LED", "Select Output",
     "List(LED1 ON,LED1 OFF,LED2 ON,LED2 OFF,LED3 ON,LED3 OFF,TOGGLE LED1,TOGGLE LED2,TOGGLE LED3)"},
    {"BUZZER", "OUTPUT", "List(ON,OFF,TOGGLE)"},
    {"MOTOR", "Select Motor",
     "List(TURN LEFT,TURN RIGHT,MOVE FORWARD,MOVE BACKWARD,LEFT MOTOR FORWARD, LEFT MOTOR BACKWARD,RIGHT MOTOR "
     "FORWARD, RIGHT MOTOR BACKWARD, STOP, LEFT MOTOR STOP, RIGHT MOTOR STOP)"},
    {"MOTOR", "Speed", "List(10,9,8,7,6,5,4,3,2,1,0)"},
    {"LCD", "Clear Screen", "List(Yes,No)"},
    {"LCD", "Home", "List(Yes,No)"},
    {"LCD", "Goto X(0-15)", "List(,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15)"},
    {"LCD", "Goto Y(0-1)", "List(,0,1)"},
    {"LCD", "LCD Output Type", "List(TEXT,VARIABLE)"},
    {"LCD", "Output Text", ""},
    {"LCD", "Output Variable", nullptr},
    {"IFUART", "Operator", "List(==,!=,>,<,<=,>=)"},
    {"IFUART", "UART Input", ""},
    {"IFVAR", "Select Variable", "List()"},
    {"IFVAR", "Operator", "List(==,!=,>,<,<=,>=)"},
    {"IFVAR", "Variable Value", ""},
    {"IFSENSOR", "Input Sensor", "List(BOTTOM_LEFT,BOTTOM_RIGHT,BOTTOM_CENTER,FRONT_LEFT,FRONT_RIGHT,FRONT_CENTER)"},
    {"IFSENSOR", "Sensor Value", "List(ON,OFF)"},
    {"IFMOTORCNT", "Select Motor", "List(LEFT_MOTOR_COUNT,RIGHT_MOTOR_COUNT)"},
    {"IFMOTORCNT", "Operator", "List(==,!=,<,>,<=,>=)"},
    {"IFMOTORCNT", "COUNT Value", ""},
    {"IFSWITCH", "Input Switch", "List(Switch1,Switch2,Switch3)"},
    {"IFSWITCH", "Value", "List(ON,OFF)"},
    {"IFLDR", "Operator", "List(==,!=,<,>,<=,>=)"},
    {"IFLDR", "LDR Value", ""},
    {"IFIR", "Operator", "List(==,!=,<,>,<=,>=)"},
    {"IFIR", "IR Value", ""},
    {"IFCNT", "Condition", ""},
    {"ELSIF", "Condition", ""},
    {"WHILECNT", "Condition", ""},
};

// Returns prefix followed by each number from from to to, both included: run("CNT", 1, 3) gives
// CNT1, CNT2, CNT3, and from greater than to gives an empty list.
QStringList run(const char* prefix, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::fromLatin1(prefix) + QString::number(i);
    return out;
}

// names lists a variable list's entries in order and length is the whole default text's size;
// empty names means the text must equal UART's Output Variable list.
struct VariableListCase {
    const char* type;
    const char* attribute;
    QStringList names;
    int length;
};

} // namespace

class CatalogueTest : public ostrel::testing::ModelFixture {};

TEST_F(CatalogueTest, ResetFillsEveryKindsAttributesInOrder)
{
    const platform::TextTable& t = tables.compPropGrid;
    // 49 rows: the title plus the 48 rows of kCatalogue.
    ASSERT_EQ(t.rows(), 49);
    // section(QChar(13), 0, 0) is the first line of clipText, the title row.
    EXPECT_EQ(t.clipText().section(QChar(13), 0, 0), QStringLiteral("Type\tAttribute\tDefault"));
    EXPECT_EQ(t.colWidth(0), 800);
    EXPECT_EQ(t.colWidth(2), 3500);
    // The catalogue starts at row 1, below the title, and follows kCatalogue row by row.
    int row = 1;
    for (const CatalogueCase& c : kCatalogue) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.attribute);
        EXPECT_EQ(t.text(row, 0), c.type);
        EXPECT_EQ(t.text(row, 1), c.attribute);
        if (c.defaultValue)
            EXPECT_EQ(t.text(row, 2), c.defaultValue);
        ++row;
    }
}

TEST_F(CatalogueTest, VariableListsNameTheirVariablesInOrder)
{
    // VARIABLE1's list; VARIABLE2 puts CONSTANT in front, and the extra "CONSTANT," is why its
    // length is 688 against 679.
    const QStringList operands = run("CHAR", 1, 32) + run("INT", 1, 32) + run("LONG", 1, 10) + run("CNT", 1, 10)
                                 + QStringList{"LEFT_MOTOR_COUNT", "RIGHT_MOTOR_COUNT", "BOTTOM_LEFT", "BOTTOM_RIGHT",
                                               "BOTTOM_CENTER", "FRONT_LEFT", "FRONT_RIGHT", "FRONT_CENTER",
                                               "LDR_Value", "IR_Input", "UART_Input"}
                                 + run("Switch", 1, 3);
    // Each list is compared exactly, order and repeats included, since the lists differ in content
    // and order from one attribute to the next.
    const VariableListCase cases[] = {
        {"VARIABLE", "VARIABLE NAME",
         run("CHAR", 1, 32) + run("INT", 1, 32) + run("LONG", 1, 10)
             + QStringList{"LEFT_MOTOR_COUNT", "RIGHT_MOTOR_COUNT"} + run("CNT", 1, 10)
             + QStringList{"UART_Input", "IR_Input"},
         570},
        {"VARIABLE", "VARIABLE Value",
         run("CHAR", 1, 32) + run("INT", 1, 32) + run("LONG", 1, 10) + run("CNT", 1, 10)
             + QStringList{"LEFT_MOTOR_COUNT", "RIGHT_MOTOR_COUNT", "BOTTOM_LEFT", "BOTTOM_RIGHT", "BOTTOM_CENTER",
                           "FRONT_LEFT", "FRONT_RIGHT", "FRONT_CENTER", "LDR_Value", "UART_Input"}
             + run("Switch", 1, 3),
         670},
        {"VAROPERATOR", "VARIABLE NAME",
         run("CHAR", 1, 32) + run("INT", 1, 32) + run("LONG", 1, 10)
             + QStringList{"LEFT_MOTOR_COUNT", "RIGHT_MOTOR_COUNT"},
         499},
        {"VAROPERATOR", "VARIABLE1", operands, 679},
        {"VAROPERATOR", "VARIABLE2", QStringList{"CONSTANT"} + operands, 688},
        {"UART", "Output Variable",
         run("CHAR", 1, 32) + run("INT", 1, 32) + run("LONG", 1, 10) + run("CNT", 1, 10)
             + QStringList{"LEFT_MOTOR_COUNT", "RIGHT_MOTOR_COUNT", "BOTTOM_LEFT", "BOTTOM_RIGHT", "BOTTOM_CENTER",
                           "FRONT_LEFT", "FRONT_RIGHT", "FRONT_CENTER", "LEFT_MOTOR_COUNT", "RIGHT_MOTOR_COUNT",
                           "LDR_Value", "IR_Input", "UART_Input"}
             + run("Switch", 1, 3),
         714},
        {"LCD", "Output Variable", {}, 714},
    };
    const platform::TextTable& t = tables.compPropGrid;
    QString uartOutput;
    for (const VariableListCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.attribute);
        QString found;
        // Scans every row; the last row with that kind and attribute supplies the text.
        for (int r = 1; r < t.rows(); ++r)
            if (t.text(r, 0) == c.type && t.text(r, 1) == c.attribute)
                found = t.text(r, 2);
        EXPECT_EQ(found.size(), c.length);
        // The LCD case comes after the UART one, so uartOutput is already set when it is compared.
        if (!c.names.isEmpty())
            EXPECT_EQ(found, "List(" + c.names.join(',') + ")");
        else
            EXPECT_EQ(found, uartOutput); // one text for both output lists
        if (QLatin1String(c.type) == "UART")
            uartOutput = found;
    }
}

TEST(CatalogueChoices, ListsOfferTrimmedValues)
{
    struct Case {
        const char* defaultValue;
        QStringList values;
    };
    // Items are split on commas and trimmed, so a list holding one blank gives one empty item
    // while List() gives none, and a text that is not a list gives none.
    const Case cases[] = {
        {"List(CONSTANT, VARIABLE)", {"CONSTANT", "VARIABLE"}},
        {"List(,0,1)", {"", "0", "1"}},
        {"List()", {}},
        {"List( )", {""}},
        {"List(CHAR5 ,INT2 )", {"CHAR5", "INT2"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultValue);
        EXPECT_EQ(Catalogue::choiceListValues(c.defaultValue), c.values);
    }
    // isChoiceList tests for a leading "List" case-sensitively, so Listing counts and list(a) does
    // not.
    EXPECT_TRUE(Catalogue::isChoiceList("Listing"));
    EXPECT_FALSE(Catalogue::isChoiceList("list(a)"));
}

TEST_F(CatalogueTest, IfVarListCollectsStoredVariableNames)
{
    // Row 32 is IFVAR's Select Variable: the 31 rows from START through IFUART come before it.
    auto ifVarList = [&] { return tables.compPropGrid.text(32, 2); };
    EXPECT_EQ(ifVarList(), "List()");

    addBlock(2, "VARIABLE");   // CHAR1
    addBlock(3, "COUNTER");    // CNT1
    addBlock(4, "VAROPERATOR"); // CHAR1 again: listed once
    // Each stored name is followed by a blank, in store order, and a name already listed is left
    // out.
    EXPECT_EQ(ifVarList(), "List(CHAR1 ,CNT1 )");

    model.setAttrValue(2, "VARIABLE NAME", "CHAR10");
    model.setAttrValue(4, "VARIABLE NAME", "CHAR1");
    // Block 4's CHAR1 now comes last, behind block 2's new CHAR10, because block 2's row is first
    // in the store.
    EXPECT_EQ(ifVarList(), "List(CHAR10 ,CNT1 ,CHAR1 )");

    model.setAttrValue(2, "VARIABLE NAME", "");
    model.setAttrValue(3, "VARIABLE NAME", "");
    model.setAttrValue(4, "VARIABLE NAME", "");
    // With every name empty the text is List( ), which choiceListValues reads as a single empty
    // choice.
    EXPECT_EQ(ifVarList(), "List( )");

    // A block number without rows still rebuilds the list from the store.
    tables.attrValuesGrid.setText(tables.attrValuesGrid.findRow(2, "VARIABLE NAME"), 3, "INT7");
    // The store now holds INT7 under block 2, written straight into the grid; block 99 has no
    // rows, so its write stores nothing yet rebuilds the list and marks the project modified.
    state.isModified = false;
    model.setAttrValue(99, "VARIABLE NAME", "LONG1");
    EXPECT_EQ(ifVarList(), "List(INT7 )");
    EXPECT_TRUE(state.isModified);
}

// The model keeps the lists it has split, by kind; whichever way a caller
// names the attribute, and through a kind's lists read before the change, it
// gets the catalogue's list as the catalogue stands.
TEST_F(CatalogueTest, ChoicesFollowTheCatalogueWhicheverWayTheNameIsGiven)
{
    // Looks up one attribute by QString, by QLatin1String and through the kind's OfKind view,
    // expects all three to agree and returns one of them.
    auto both = [&](const char* kind, const char* attribute) {
        const std::optional<QStringList> byText = model.attributeChoices(kind, QString::fromLatin1(attribute));
        const std::optional<QStringList> byName = model.attributeChoices(kind, QLatin1String(attribute));
        const std::optional<QStringList> byKind = model.choicesOfKind(kind).choices(QLatin1String(attribute));
        EXPECT_EQ(byText, byName) << kind << " / " << attribute;
        EXPECT_EQ(byText, byKind) << kind << " / " << attribute;
        return byName;
    };
    const QStringList onOff = {"ON", "OFF"};
    EXPECT_EQ(both("IFSENSOR", "Sensor Value"), onOff);
    EXPECT_EQ(both("BUZZER", "OUTPUT"), QStringList({"ON", "OFF", "TOGGLE"}));
    // Timer Value's default is "", not a List text, so it offers no choices; an unknown attribute
    // or kind answers nullopt too.
    EXPECT_EQ(both("TIMER", "Timer Value"), std::nullopt); // a literal default
    EXPECT_EQ(both("TIMER", "No Such Attribute"), std::nullopt);
    EXPECT_EQ(both("NOSUCHKIND", "OUTPUT"), std::nullopt);

    struct Change {
        const char* what;
        std::function<void()> change;
        const char* kind;
        const char* attribute;
        std::optional<QStringList> after;
    };
    // BUZZER has a single catalogue row, its OUTPUT list.
    const int buzzer = tables.compPropGrid.findRow(CatalogueCol::Type, "BUZZER");
    ASSERT_GT(buzzer, 0);
    // Changes run in order and build on each other: once OUTPUT is renamed VOLUME, only the
    // appended row answers for BUZZER / OUTPUT, until the reset restores the catalogue.
    const Change changes[] = {
        {"a list rewritten",
         [&] { tables.compPropGrid.setText(buzzer, CatalogueCol::Default, "List(LOUD, SOFT)"); },
         "BUZZER", "OUTPUT", QStringList({"LOUD", "SOFT"})},
        {"a list turned literal", [&] { tables.compPropGrid.setText(buzzer, CatalogueCol::Default, "3"); },
         "BUZZER", "OUTPUT", std::nullopt},
        {"an attribute renamed", [&] { tables.compPropGrid.setText(buzzer, CatalogueCol::Attribute, "VOLUME"); },
         "BUZZER", "OUTPUT", std::nullopt},
        {"a row appended",
         [&] {
             const int r = tables.compPropGrid.appendRow();
             tables.compPropGrid.setText(r, CatalogueCol::Type, "BUZZER");
             tables.compPropGrid.setText(r, CatalogueCol::Attribute, "OUTPUT");
             tables.compPropGrid.setText(r, CatalogueCol::Default, "List(BEEP)");
         },
         "BUZZER", "OUTPUT", QStringList({"BEEP"})},
        {"a new project", [&] { resetModel(); }, "BUZZER", "OUTPUT", QStringList({"ON", "OFF", "TOGGLE"})},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // before is taken and read before the change, so the check on it shows that a view fetched
        // earlier answers with the catalogue as it now stands.
        const CatalogueChoices::OfKind before = model.choicesOfKind(c.kind);
        (void)before.choices(QLatin1String(c.attribute));
        c.change();
        (void)model.attributeChoices("LED", QLatin1String("Select Output")); // the cache is renewed
        EXPECT_EQ(before.choices(QLatin1String(c.attribute)), c.after);
        EXPECT_EQ(both(c.kind, c.attribute), c.after);
        EXPECT_EQ(both("IFSENSOR", "Sensor Value"), onOff); // other kinds unaffected
    }
}
