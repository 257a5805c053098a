/*
 * Runs byte programs on RobotSimulator to check the firmware's variable operator: opcode 20
 * combines two variables, and opcode 21 combines a variable with a one-byte constant. Each case
 * loads its setup assignments and the operation, then prints the destination with {17, variable}
 * and compares the serial text. This checks the result in the destination's width and signedness.
 * A second table holds operations the firmware refuses; each of those runs must halt with three
 * beeps before anything is printed.
 */
#include "tests/firmware/ByteProgram.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::test {
namespace {

// Operator codes, placed in the fourth byte of both instruction forms; the refusal table shows
// that 0 and 5 are rejected.
enum : std::uint8_t { kAdd = 1, kSubtract = 2, kMultiply = 3, kDivide = 4 };

Bytes withVariable(std::uint8_t destination, std::uint8_t first, std::uint8_t op, std::uint8_t second)
{
    // The layout is the opcode, the destination, the first operand variable, the operator and the
    // second operand variable.
    return {20, destination, first, op, second};
}

Bytes withConstant(std::uint8_t destination, std::uint8_t first, std::uint8_t op, std::uint8_t constant)
{
    return {21, destination, first, op, constant};
}

// setup may be empty, and unassigned variables read 0; for example "constants are never negative"
// subtracts 255 from an untouched INT and prints -255.
struct ArithmeticCase {
    const char* name;
    Bytes setup;
    Bytes instruction;
    std::uint8_t destination;
    std::string value; // as the serial variable output prints it
};

// Expected texts follow from truncating to the destination width: 200 + 100 = 300 keeps 300 - 256
// = 44 in a CHAR, 30000 + 10000 = 40000 becomes 40000 - 65536 = -25536 in an INT, and 100000 x
// 100000 = 10000000000 keeps 10000000000 - 2 x 4294967296 = 1410065408 in a LONG; a CHAR holding
// -1 prints as 255.
const ArithmeticCase kArithmeticCases[] = {
    {"CHAR keeps the low 8 bits of 200 + 100", assign(1, 200), withConstant(0, 1, kAdd, 100), 0, "44"},
    {"INT keeps the low 16 bits of 30000 + 10000", concat({assign(35, 30000), assign(36, 10000)}),
     withVariable(34, 35, kAdd, 36), 34, "-25536"},
    {"LONG wraps at 32 bits", assign(67, 2147483647), withConstant(66, 67, kAdd, 1), 66, "-2147483648"},
    {"constants are never negative", {}, withConstant(34, 35, kSubtract, 255), 34, "-255"},
    {"product keeps its low 32 bits", concat({assign(67, 100000), assign(68, 100000)}),
     withVariable(66, 67, kMultiply, 68), 66, "1410065408"},
    {"product 65536 x 65536 is 0", concat({assign(67, 65536), assign(68, 65536)}),
     withVariable(66, 67, kMultiply, 68), 66, "0"},
    {"negative product", assign(35, -300), withConstant(34, 35, kMultiply, 100), 34, "-30000"},
    {"-2 / 2 stored in a CHAR is 255", assign(kInt1, -2), withConstant(0, kInt1, kDivide, 2), 0, "255"},
    {"-7 / 2 truncates toward zero", assign(67, -7), withConstant(66, 67, kDivide, 2), 66, "-3"},
    {"7 / -2", concat({assign(67, 7), assign(68, -2)}), withVariable(66, 67, kDivide, 68), 66, "-3"},
    {"-7 / -2", concat({assign(67, -7), assign(68, -2)}), withVariable(66, 67, kDivide, 68), 66, "3"},
    {"lowest value / -1 wraps to itself", concat({assign(67, -2147483648LL), assign(68, -1)}),
     withVariable(66, 67, kDivide, 68), 66, "-2147483648"},
    {"destination may be an operand", assign(kInt1, 1200), withVariable(kInt1, kInt1, kAdd, kInt1), kInt1,
     "2400"},
    {"operand 200 reads 0", {}, withConstant(66, 200, kAdd, 7), 66, "7"},
    {"CHAR operand is zero-extended", assign(1, 255), withConstant(66, 1, kAdd, 1), 66, "256"},
    {"sets the left wheel count", assign(67, 123456), withConstant(kLeftCount, 67, kAdd, 0), kLeftCount,
     "123456"},
    {"a copy into a counter keeps the low 8 bits", assign(kInt1, 300), withConstant(kCnt1, kInt1, kAdd, 0),
     kCnt1, "44"},
    {"reads an input: Switch1 released is 0", {}, withConstant(0, kSwitch1, kAdd, 5), 0, "5"},
};

TEST(VariableOperator, ComputesAndStoresInTheDestinationWidth)
{
    for (const ArithmeticCase& c : kArithmeticCases) {
        SCOPED_TRACE(c.name);
        // A fresh simulator for each case, so no variable carries over from an earlier case.
        RobotSimulator robot;
        robot.loadProgram(concat({c.setup, c.instruction, {17, c.destination}, {2, 10}}));
        // Three simulated milliseconds are allowed for the whole program to run.
        robot.runMilliseconds(3);
        EXPECT_EQ(std::string(robot.serialOutput().begin(), robot.serialOutput().end()), c.value);
    }
}

struct RefusalCase {
    const char* name;
    Bytes instruction;
};

// Variable 68 is never assigned, so the first case divides by 0; destinations 32, 33, 80, 87 and
// 98 are refused as targets.
const RefusalCase kRefusalCases[] = {
    {"division by a variable holding 0", withVariable(66, 67, kDivide, 68)},
    {"division by the constant 0", withConstant(66, 67, kDivide, 0)},
    {"operator 0", withConstant(66, 67, 0, 1)},
    {"operator 5", withConstant(66, 67, 5, 1)},
    {"destination LDR_Value", withConstant(32, 67, kAdd, 1)},
    {"destination IR_Input", withConstant(33, 67, kAdd, 1)},
    {"destination a line sensor", withConstant(80, 67, kAdd, 1)},
    {"destination UART_Input", withConstant(87, 67, kAdd, 1)},
    {"destination 98", withConstant(98, 67, kAdd, 1)},
};

TEST(VariableOperator, RefusedOperationsHalt)
{
    for (const RefusalCase& c : kRefusalCases) {
        SCOPED_TRACE(c.name);
        RobotSimulator robot;
        // Variables 66 and 67 are preset to 11 and 5, so only the refused instruction can stop the
        // run, and the print of 66 comes after it.
        robot.loadProgram(concat({assign(66, 11), assign(67, 5), c.instruction, {17, 66}}));
        ASSERT_TRUE(robot.runUntilHalted());
        EXPECT_EQ(robot.beeps().size(), 3u);
        // Three beeps and no serial text mean the halt happened at the refused instruction, before
        // {17, 66} could print.
        EXPECT_TRUE(robot.serialOutput().empty());
    }
}

} // namespace
} // namespace ostrel::test
