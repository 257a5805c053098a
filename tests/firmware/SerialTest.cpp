/*
 * Checks the firmware's serial port through byte programs run on the simulator: sending text and
 * variables, setting the rate, and capturing received bytes from a ring that holds at most 31 of
 * them. Each test loads one program into a fresh RobotSimulator and runs it for a fixed time or
 * until it halts. It then compares what the simulated port sent, the rate registers or output
 * pins. Bytes queued with sendSerial arrive while the program runs, so programs that capture input
 * wait first.
 */
#include "tests/firmware/ByteProgram.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::test {
namespace {

// Keeps every byte, zeros included, so expected texts can hold 0x00.
std::string textOf(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Builds opcode 13, a one-byte length and then the text's bytes; uartText("Hi") gives 13, 2, 'H',
// 'i'.
Bytes uartText(const std::string& text)
{
    Bytes bytes{13, static_cast<std::uint8_t>(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Opcode 17 followed by the variable number; the variable goes out as decimal text.
Bytes printVariable(std::uint8_t variable)
{
    return {17, variable};
}

TEST(SerialPort, StartsAt57600AndSendsNothingOfItsOwn)
{
    RobotSimulator robot;
    // {1, 20, 0} is a 20 ms wait, after which the program ends and the simulator reports it
    // halted.
    robot.loadProgram(concat({kLed1On, {1, 20, 0}}));
    ASSERT_TRUE(robot.runUntilHalted());
    EXPECT_TRUE(robot.serialOutput().empty());
    // 7 in UBRRL at 7.3728 MHz gives 7372800 / (16 x 8) = 57600 baud.
    EXPECT_EQ(robot.baudRateRegisterLow(), 7);
    EXPECT_FALSE(robot.doubleSpeed());
    EXPECT_EQ(robot.dataByte(0x2A), 0x98); // UCSRB: receive interrupt, receiver, transmitter
}

TEST(UartTextInstruction, SendsTheBytesAsTheyStand)
{
    RobotSimulator robot;
    // {13, 0} sends nothing, and {23} sends the two bytes 0x00 0x0A that close the expected
    // output.
    robot.loadProgram(concat({uartText("Hi"), {13, 3, 0x41, 0x00, 0x0A}, {13, 0}, kLed1On, {23}, {2, 10}}));
    robot.runMilliseconds(5);
    EXPECT_EQ(robot.serialOutput(), (std::vector<std::uint8_t>{'H', 'i', 0x41, 0x00, 0x0A, 0x00, 0x0A}));
    EXPECT_TRUE(robot.outputBit('C', 5));
}

TEST(UartTextInstruction, LongTextWaitsForRoomInTheRing)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += static_cast<char>('a' + i % 26);
    RobotSimulator robot;
    robot.loadProgram(concat({uartText(text), kLed1On, {2, 10}}));
    robot.runMilliseconds(10);
    EXPECT_EQ(textOf(robot.serialOutput()), text);
    // The instruction returned once the 40th byte was queued: at most 31
    // bytes were still waiting, so LED1 came on before the 9th byte left.
    const std::uint64_t ledOn = robot.bitChanges('C', 5, true).front();
    EXPECT_LT(RobotSimulator::millisecondsOf(ledOn), 9 * 0.174 + 0.5);
}

struct PrintCase {
    const char* name;
    Bytes setup;
    std::uint8_t variable;
    std::string text;
};

// Each case prints one variable after its setup; a number that names nothing and a released switch
// both print "0".
const PrintCase kPrintCases[] = {
    {"INT1 = -5", assign(kInt1, -5), kInt1, "-5"},
    {"LONG1 lowest value", assign(kLong1, -2147483648LL), kLong1, "-2147483648"},
    {"LONG1 highest value", assign(kLong1, 2147483647), kLong1, "2147483647"},
    {"CHAR1 = 200", assign(kChar1, 200), kChar1, "200"},
    {"zero", {}, kChar1, "0"},
    {"number 98 names nothing", {}, 98, "0"},
    {"Switch1 released", {}, kSwitch1, "0"},
};

TEST(UartVariableInstruction, SendsSignedDecimalText)
{
    for (const PrintCase& c : kPrintCases) {
        SCOPED_TRACE(c.name);
        RobotSimulator robot;
        robot.loadProgram(concat({c.setup, printVariable(c.variable), {2, 10}}));
        robot.runMilliseconds(5);
        EXPECT_EQ(textOf(robot.serialOutput()), c.text);
    }
}

// At 7.3728 MHz: rate = clock / (16 x (UBRR + 1)), or / 8 with double speed.
struct BaudCase {
    std::uint8_t code;
    std::uint8_t ubrrl;
    bool doubleSpeed;
    int baud;
};

// Code 0: 7372800 / (16 x 192) = 2400. Code 6 keeps UBRRL at 7 but sets double speed: 7372800 / (8
// x 8) = 115200.
const BaudCase kBaudCases[] = {
    {0, 191, false, 2400}, {1, 95, false, 4800}, {2, 47, false, 9600}, {3, 23, false, 19200},
    {4, 11, false, 38400}, {5, 7, false, 57600}, {6, 7, true, 115200},
};

TEST(UartBaudInstruction, SetsTheRateOfTheCode)
{
    for (const BaudCase& c : kBaudCases) {
        SCOPED_TRACE(c.baud);
        RobotSimulator robot;
        robot.loadProgram(
            concat({{12, c.code}, uartText("0123456789"), printVariable(kChar1), {23}, {2, 10}}));
        // Thirteen bytes are the ten digits, CHAR1's "0", and the 0x00 0x0A that {23} sends.
        robot.runUntil([&] { return robot.serialOutput().size() == 13; }, RobotSimulator::cyclesOf(100));
        EXPECT_EQ(textOf(robot.serialOutput()), std::string("01234567890\0\n", 13));
        EXPECT_EQ(robot.baudRateRegisterLow(), c.ubrrl);
        EXPECT_EQ(robot.doubleSpeed(), c.doubleSpeed);
    }
}

TEST(UartBaudInstruction, UnknownCodeHaltsAndKeepsTheRate)
{
    RobotSimulator robot;
    // Code 7 is not in the table, so the program halts there before the text goes out, and UBRRL
    // keeps the starting 7.
    robot.loadProgram(concat({{12, 7}, uartText("x")}));
    ASSERT_TRUE(robot.runUntilHalted());
    EXPECT_TRUE(robot.serialOutput().empty());
    EXPECT_EQ(robot.baudRateRegisterLow(), 7);
}

TEST(UartInputCapture, TakesOneByteWithoutWaiting)
{
    RobotSimulator robot;
    // Queued before the program starts; the 2 ms wait at its start lets 'A' arrive before the
    // first capture.
    robot.sendSerial({'A'});
    robot.loadProgram(concat({{1, 2, 0},
                              {7, kUartInput},
                              printVariable(kUartInput),
                              uartText(","),
                              {7, kUartInput},
                              printVariable(kUartInput),
                              {2, 10}}));
    robot.runMilliseconds(5);
    // The first capture reads 'A' as 65; the second finds the ring empty and reads 256.
    EXPECT_EQ(textOf(robot.serialOutput()), "65,256");
}

TEST(UartInputCapture, EmptyRingGives256)
{
    RobotSimulator robot;
    robot.loadProgram(concat({{7, kUartInput},
                              ifThen(condition(kUartInput, kEq, 0)),
                              kLed1On,
                              kEndIf,
                              printVariable(kUartInput),
                              {2, 10}}));
    robot.runMilliseconds(3);
    // With nothing received the capture reads 256, not 0.
    EXPECT_EQ(textOf(robot.serialOutput()), "256");
}

TEST(UartInputCapture, FullRingDropsTheThirtySecondByteAndSaysSo)
{
    std::vector<std::uint8_t> bytes;
    // i = 30 gives 'a' + 4 = 'e', the 31st byte; the 32nd finds the ring full.
    for (int i = 0; i < 32; ++i)
        bytes.push_back(static_cast<std::uint8_t>('a' + i % 26));
    RobotSimulator robot;
    robot.sendSerial(bytes);
    // Wait until all 32 arrived (5.6 ms), then take one byte, then the other
    // thirty, then one more.
    robot.loadProgram(concat({{1, 10, 0},
                              {7, kUartInput},
                              printVariable(kUartInput),
                              uartText(","),
                              {6},
                              condition(kCnt1, kLt, 30),
                              {7, kUartInput},
                              {22, kCnt1, 1},
                              {6, 0xFF},
                              printVariable(kUartInput),
                              uartText(","),
                              {7, kUartInput},
                              printVariable(kUartInput),
                              {2, 10}}));
    robot.runMilliseconds(20);
    // 'a' + 0x0200, the 31st byte ('e') + 0x0200, then nothing waiting.
    EXPECT_EQ(textOf(robot.serialOutput()),
              std::to_string(0x200 + 'a') + "," + std::to_string(0x200 + 'e') + ",256");
}

TEST(UartBaudInstruction, DiscardsWhatWasReceivedBefore)
{
    RobotSimulator robot;
    robot.sendSerial({'X'});
    // 'X' arrives during the 2 ms wait; the baud instruction with code 5 then empties the ring, so
    // the capture reads 256.
    robot.loadProgram(concat({{1, 2, 0}, {12, 5}, {7, kUartInput}, printVariable(kUartInput), {2, 10}}));
    robot.runMilliseconds(5);
    EXPECT_EQ(textOf(robot.serialOutput()), "256");
}

} // namespace
} // namespace ostrel::test
