/*
 * Tests setVariableNames and the fixed word lists and isOnOffInput used to build conditions.
 * setVariableNames collects the names stored under VARIABLE NAME in the value grid, skipping empty
 * ones and repeats, and appends the fixed inputs in kFixed. Each case resets the model and
 * declares its blocks from number 2.
 */
#include "app/model/ConditionNames.h"

#include "tests/app/model/ModelFixture.h"

namespace ostrel::testing {
namespace {

// Fixed inputs, in the order setVariableNames appends them after the declared names.
const QStringList kFixed{"BOTTOM_LEFT", "BOTTOM_RIGHT", "BOTTOM_CENTER",    "FRONT_LEFT",
                         "FRONT_RIGHT", "FRONT_CENTER", "LEFT_MOTOR_COUNT", "RIGHT_MOTOR_COUNT",
                         "LDR_Value",   "Switch1",      "Switch2",          "Switch3"};

class VariableNames : public ModelFixture {
protected:
    // Adds block n of the given kind and stores name as its VARIABLE NAME.
    void declare(int n, const char* kind, const char* name)
    {
        addBlock(n, QString::fromLatin1(kind));
        model.setAttrValue(qint16(n), QStringLiteral("VARIABLE NAME"), QString::fromLatin1(name));
    }
};

TEST_F(VariableNames, DeclaredNamesOnceInStoreOrderThenTheFixedInputs)
{
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> declared; // kind, name
        QStringList offered;
    } kCases[] = {
        {"nothing declared", {}, {}},
        {"in the order of the store",
         {{"VARIABLE", "CHAR10"}, {"COUNTER", "CNT2"}, {"VAROPERATOR", "CHAR1"}},
         {"CHAR10", "CNT2", "CHAR1"}},
        {"a name declared twice is offered once", {{"VARIABLE", "INT4"}, {"VARIABLE", "INT4"}}, {"INT4"}},
        {"an empty name is not offered", {{"VARIABLE", ""}, {"VARIABLE", "LONG2"}}, {"LONG2"}},
        // Fixed inputs are appended without a test for duplicates.
        {"a declared fixed input is offered twice", {{"VARIABLE", "LEFT_MOTOR_COUNT"}}, {"LEFT_MOTOR_COUNT"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        resetModel();
        int n = 1;
        // ++n numbers the first declared block 2, after Start and Finish.
        for (const auto& [kind, name] : c.declared)
            declare(++n, kind, name);
        EXPECT_EQ(setVariableNames(tables.attrValuesGrid), c.offered + kFixed);
    }
}

TEST_F(VariableNames, DeletedBlocksStillDeclareTheirNames)
{
    declare(2, "VARIABLE", "INT9");
    // A deletion marks the block inactive; its attribute rows stay.
    tables.componentGrid.setText(tables.componentGrid.rows() - 1, BlockCol::IsActive,
                                 QStringLiteral("False"));
    EXPECT_EQ(setVariableNames(tables.attrValuesGrid).first(), "INT9");
}

TEST(ConditionWords, OperatorListsAndOnOffInputs)
{
    EXPECT_EQ(allOperator(), (QStringList{" == ", " != ", " < ", " > ", " <= ", " >= "}));
    EXPECT_EQ(someOperators(), (QStringList{" == ", " != "}));
    EXPECT_EQ(logicalOperators(), (QStringList{" AND ", " OR "}));
    EXPECT_EQ(onOffValues(), (QStringList{"0", "1"}));
    // Only the three switches and the six sensors read as on/off inputs; motor counts, LDR_Value,
    // the IR and UART inputs, variables and a lower-case switch1 do not.
    const QStringList onOff{"Switch1",     "Switch2",     "Switch3",       "FRONT_LEFT",  "FRONT_CENTER",
                            "FRONT_RIGHT", "BOTTOM_LEFT", "BOTTOM_CENTER", "BOTTOM_RIGHT"};
    for (const QString& name : kFixed + QStringList{"IR_Input", "UART_Input", "CHAR1", "switch1"}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(isOnOffInput(name), onOff.contains(name));
    }
}

} // namespace
} // namespace ostrel::testing
