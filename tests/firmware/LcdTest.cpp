/*
 * Checks the display instructions through a display model attached to the simulator: opcode 15
 * with sub-codes for start-up, clear, home and cursor placement, opcode 16 for a counted text, and
 * opcode 18 for a variable's value. Most tests build a program with the helpers below and run it
 * through LcdRun, which puts the start-up instruction first and a wait last, then compare the
 * model's lines, padded to 16 columns, with what the program should leave. The busy-poll tests
 * time the firmware when the display never reports ready or is absent.
 */
#include "tests/firmware/ByteProgram.h"
#include "tests/support/simulator/LcdModel.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::test {
namespace {

const Bytes kLcdInit{15, 0};
const Bytes kLcdClear{15, 1};
const Bytes kLcdHome{15, 2};

// The position byte holds the column in its high nibble and the line in its low nibble;
// PlacesTheCursor shows how it maps to a display address.
Bytes lcdGoto(std::uint8_t position)
{
    return {15, 3, position};
}

Bytes lcdText(const std::string& text)
{
    // The count byte is the text length cut to eight bits, so texts must stay under 256
    // characters.
    Bytes bytes{16, static_cast<std::uint8_t>(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

std::string padded(const std::string& text, std::size_t width = 16)
{
    // The text must be no longer than width, or the size_t subtraction wraps.
    return text + std::string(width - text.size(), ' ');
}

// Runs an LCD program behind the start-up instruction and returns the robot.
struct LcdRun {
    explicit LcdRun(const Bytes& program, double milliseconds = 40)
    {
        // Calling lcd() before the program loads is what gives the robot a display;
        // RobotWithoutDisplayRunsOn leaves this out.
        robot.lcd();
        // The closing wait keeps the program from ending, and the default 40 ms covers the
        // start-up and the writes.
        robot.loadProgram(concat({kLcdInit, program, {2, 10}}));
        robot.runMilliseconds(milliseconds);
    }
    RobotSimulator robot;
    LcdModel& lcd() { return robot.lcd(); }
};

TEST(LcdControlInstruction, InitialisesAnEmptyDisplayWithHiddenCursor)
{
    LcdRun run({});
    EXPECT_EQ(run.lcd().instructions(),
              (std::vector<std::uint8_t>{0x30, 0x30, 0x30, 0x20, 0x28, 0x08, 0x01, 0x06, 0x0C}));
    EXPECT_TRUE(run.lcd().fourBitInterface());
    EXPECT_TRUE(run.lcd().twoLines());
    EXPECT_TRUE(run.lcd().displayOn());
    EXPECT_FALSE(run.lcd().cursorShown());
    EXPECT_FALSE(run.lcd().blinking());
    EXPECT_EQ(run.lcd().addressCounter(), 0);
    EXPECT_EQ(run.lcd().line(0), padded(""));
    EXPECT_EQ(run.lcd().line(1), padded(""));
    // The display shares port B with the infrared input, which stays alone.
    EXPECT_EQ(run.robot.directionRegister('B') & 0x04, 0);
    EXPECT_EQ(run.robot.portRegister('B') & 0x04, 0);
}

TEST(LcdControlInstruction, InitialisationSetsRsAndRwLowItself)
{
    // A data write before the start-up leaves RS high.
    RobotSimulator robot;
    robot.lcd();
    // The "A" written before start-up is lost, and the "B" after it only lands as text if the
    // start-up drove RS and RW low itself.
    robot.loadProgram(concat({lcdText("A"), kLcdInit, lcdText("B"), {2, 10}}));
    robot.runMilliseconds(40);
    EXPECT_TRUE(robot.lcd().displayOn());
    EXPECT_EQ(robot.lcd().line(0), padded("B"));
}

struct GotoCase {
    std::uint8_t position;
    std::uint8_t address;
};

TEST(LcdControlInstruction, PlacesTheCursor)
{
    // Column in the high nibble; any line value but 0 is the second line.
    const GotoCase cases[] = {{0x51, 0x45}, {0x72, 0x47}, {0xF0, 0x0F}, {0x00, 0x00}, {0x01, 0x40}};
    for (const GotoCase& c : cases) {
        SCOPED_TRACE(int(c.position));
        LcdRun run(lcdGoto(c.position));
        EXPECT_EQ(run.lcd().addressCounter(), c.address);
    }
}

TEST(LcdControlInstruction, ClearAndHome)
{
    LcdRun cleared(concat({lcdText("Hello"), lcdGoto(0x31), lcdText("x"), kLcdClear, lcdText("Z")}));
    EXPECT_EQ(cleared.lcd().line(0), padded("Z"));
    EXPECT_EQ(cleared.lcd().line(1), padded(""));

    // Home moves the cursor to address 0 without clearing, so "J" replaces only the "H" of
    // "Hello".
    LcdRun home(concat({lcdText("Hello"), kLcdHome, lcdText("J")}));
    EXPECT_EQ(home.lcd().line(0), padded("Jello"));
}

TEST(LcdControlInstruction, UnknownSubCodeHalts)
{
    RobotSimulator robot;
    robot.lcd();
    // Sub-code 4 is not handled, so the program halts with the three end beeps before the text is
    // written.
    robot.loadProgram(concat({kLcdInit, {15, 4}, lcdText("A")}));
    ASSERT_TRUE(robot.runUntilHalted());
    EXPECT_EQ(robot.beeps().size(), 3u);
    EXPECT_EQ(robot.lcd().line(0), padded(""));
}

struct TextCase {
    const char* name;
    Bytes program;
    std::string line0;
    std::string line1;
};

// In the third case 0x51 puts Q at column 5 of the second line, and the line feed returns to
// column 0 of the first, where R overwrites the "a".
const TextCase kTextCases[] = {
    {"text at the cursor", lcdText("Marlo"), "Marlo", ""},
    {"line feed moves to the other line's start and keeps the rest",
     concat({lcdText("XXXXXX"), kLcdHome, {16, 3, 'A', 0x0A, 'B'}}), "AXXXXX", "B"},
    {"line feed on the second line returns to the first",
     concat({lcdText("abc"), lcdGoto(0x51), {16, 3, 'Q', 0x0A, 'R'}}), "Rbc", "     Q"},
    {"count 0 writes nothing and the next instruction follows", concat({{16, 0}, lcdText("ok")}), "ok", ""},
    {"shorter text over a longer one", concat({lcdText("123456"), kLcdHome, lcdText("ab")}), "ab3456", ""},
    {"position then text", concat({lcdGoto(0x21), lcdText("hi")}), "", "  hi"},
};

TEST(LcdTextInstruction, WritesCharactersAndLineFeeds)
{
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        LcdRun run(c.program);
        EXPECT_EQ(run.lcd().line(0), padded(c.line0));
        EXPECT_EQ(run.lcd().line(1), padded(c.line1));
    }
}

TEST(LcdTextInstruction, CarriageReturnAndZeroAreCharacters)
{
    LcdRun run({16, 2, 0x0D, 0x00});
    // Both bytes are stored as characters rather than acted on, and the address counter moves past
    // both.
    EXPECT_EQ(run.lcd().memoryLine(0).substr(0, 3), std::string("\x0D\x00 ", 3));
    EXPECT_EQ(run.lcd().addressCounter(), 2);
}

TEST(LcdTextInstruction, CharactersPastColumn15GoToHiddenMemory)
{
    LcdRun run(lcdText("ABCDEFGHIJKLMNOPQRST"));
    // Only 16 columns are shown; QRST go to the rest of the first line's memory, not to the second
    // line.
    EXPECT_EQ(run.lcd().line(0), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(run.lcd().memoryLine(0).substr(16, 4), "QRST");
    EXPECT_EQ(run.lcd().line(1), padded(""));
}

struct ValueCase {
    const char* name;
    Bytes setup;
    std::uint8_t variable;
    std::string text;
};

// Variable 150 names nothing, and the instruction shows 0 for it, as it does for a released
// Switch1.
const ValueCase kValueCases[] = {
    {"INT holding -1", assign(kInt1, -1), kInt1, "-1"},
    {"CHAR holding 255", assign(kChar1, 255), kChar1, "255"},
    {"Switch1 released", {}, kSwitch1, "0"},
    {"LONG lowest value", assign(kLong1, -2147483648LL), kLong1, "-2147483648"},
    {"number with no meaning", {}, 150, "0"},
};

TEST(LcdVariableInstruction, ShowsTheValueAsDecimalText)
{
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(c.name);
        LcdRun run(concat({c.setup, {18, c.variable}}));
        EXPECT_EQ(run.lcd().line(0), padded(c.text));
    }
}

TEST(LcdBusyPoll, DisplayThatStaysBusyDoesNotHangTheRobot)
{
    RobotSimulator robot;
    robot.lcd().setStuckBusy(true);
    robot.loadProgram(concat({kLcdInit, lcdText("hello"), kLed1On, {2, 10}}));
    robot.runMilliseconds(200);
    ASSERT_TRUE(robot.outputBit('C', 5));
    // Ten ready checks (five instructions, five characters), each given up
    // after a few milliseconds.
    const double ledOn = RobotSimulator::millisecondsOf(robot.bitChanges('C', 5, true).front());
    // 21.2 ms is the part of LED1's switch-on time not spent in ready checks; worked: LED1 on at
    // 61.2 ms gives (61.2 − 21.2) / 10 = 4 ms per check, inside the 2 to 6 ms range.
    const double perCheck = (ledOn - 21.2) / 10;
    EXPECT_GT(perCheck, 2.0);
    EXPECT_LT(perCheck, 6.0);
}

TEST(LcdBusyPoll, RobotWithoutDisplayRunsOn)
{
    RobotSimulator robot; // nothing answers on port B
    // With no display, text written without a start-up and a value display must both return, which
    // LED1 lighting proves.
    robot.loadProgram(concat({lcdText("no init"), {18, kChar1}, kLed1On, {2, 10}}));
    robot.runMilliseconds(100);
    EXPECT_TRUE(robot.outputBit('C', 5));
}

} // namespace
} // namespace ostrel::test
