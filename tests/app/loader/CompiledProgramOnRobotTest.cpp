// The compiler and the robot's firmware agree: every block form the
// compiler's own tests write, compiled by the program and run on the real
// firmware in the simulator, has the effect the robot gives its bytes.

#include "CompilerFixture.h"

#include "app/model/ComponentType.h"
#include "app/model/StoredValueRule.h"
#include "tests/support/simulator/LcdModel.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>
#include <optional>
#include <string>
#include <tuple>

namespace ostrel::testing {
namespace {

using ostrel::test::RobotSimulator;

// Builds small block projects, compiles them as the Program command does, writes the result into a
// simulated robot's flash behind its firmware, and checks the pins, PWM registers, serial bytes
// and display that the robot then shows. loadRobot compiles, loads and sets the surroundings from
// an Inputs value. runBlocks and runOnRobot add the run, which stops at the stop signal's first
// buzzer note or at the robot's halt. Most cases put kMarker behind the block under test, and
// markerRanOnce then shows that the robot took the block's bytes whole. Condition cases read the
// branch taken from LED1 or LED2, and value cases print a variable over the serial line. These
// constants are bit numbers: the LEDs sit on port C, the buzzer on port A.
constexpr int kLed1 = 5;
constexpr int kLed2 = 6;
constexpr int kLed3 = 7;
// Shares bit number 7 with kLed3 but on port A, so every check pairs the bit with its port, as the
// other-LEDs loop in the output test does.
constexpr int kBuzzer = 7; // port A

// One block row as the tree holds it: kind is the block's type name, and the attributes are the
// name and value pairs the compiler reads. A null kind marks "no block" in the tables that allow
// it.
struct Block {
    const char* kind;
    Attributes attributes;
};

// The robot's surroundings while a program runs.
struct Inputs {
    // Applied after the released-switch defaults in loadRobot, so an entry here can press a switch
    // by driving its pin low.
    std::vector<std::tuple<char, int, bool>> pins; // port, bit, high
    // Only values of 0 and above reach the simulator; the condition tables read 396 as 99 and 400
    // as 100.
    int lightLevel = -1;                           // converter value; -1 leaves it alone
    // Scheduled at 2 ms so that it lands after the program's port set-up, which empties the
    // receive ring; the blocks that read it wait 5 ms first.
    QByteArray serial;                             // bytes the host sends 2 ms into the run
    // Sent as one RC-5 frame from 5 ms on; the two ints are cast to bytes before they are sent.
    std::optional<std::pair<int, int>> irFrame;    // RC-5 address and command, 5 ms into the run
};

// Attribute set of a VARIABLE block that assigns a constant; the value text goes to the compiler
// unchanged, so callers can pass forms such as "'A'" or "7e4".
Attributes constant(const char* variable, const char* value)
{
    return {{"VARIABLE NAME", variable}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", value}};
}

// A VARIABLE block that sets variable to the constant value.
Block assign(const char* variable, const char* value)
{
    return {"VARIABLE", constant(variable, value)};
}

// The single attribute an LED block carries, such as "LED1 ON" or "TOGGLE LED3".
Attributes led(const char* output)
{
    return {{"Select Output", output}};
}

// UART block that sends the variable's value as text; expectPrinted puts it behind the block under
// test to read the result back.
Block print(const char* variable)
{
    return {"UART", {{"UART Output Type", "VARIABLE"}, {"Output Variable", variable}}};
}

// A VARIABLE block with a constant type but no constant value. The tables use it on UART_Input and
// IR_Input to take in what the robot has received.
Block capture(const char* input)
{
    return {"VARIABLE", {{"VARIABLE NAME", input}, {"VAR Value Type", "CONSTANT"}}};
}

// A millisecond TIMER block. With pause("5") the robot waits past the serial bytes that loadRobot
// sends at 2 ms.
Block pause(const char* milliseconds)
{
    return {"TIMER", {{"Unit of Measure", "Millisecond"}, {"Timer Value", milliseconds}}};
}

// The marker the tables put behind the block under test: it runs only when
// the robot took the block's bytes as one whole instruction.
const Block kMarker{"LED", led("TOGGLE LED3")};

// Both conditions are needed. One rising edge on LED3 means the marker toggled once. The final
// high level rules out a later toggle that turned it off, as would happen if the robot ran on into
// stray bytes.
bool markerRanOnce(const RobotSimulator& robot)
{
    return robot.bitChanges('C', kLed3, true).size() == 1 && robot.outputBit('C', kLed3);
}

// Runs until the stop signal's first note sounds (the buzzer line goes
// high); false when it did not within the time given. Reads the line's
// register rather than the whole write history, which the display fills.
bool runUntilStopSignal(RobotSimulator& robot, double milliseconds)
{
    // The predicate reads the port A output register at each step; the cycle limit turns the
    // millisecond budget into simulator cycles.
    return robot.runUntil([&] { return robot.outputBit('A', kBuzzer); },
                          RobotSimulator::cyclesOf(milliseconds));
}

// Serial output as a string, byte for byte, so that an expected value can hold a NUL byte or bytes
// above 127.
std::string text(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The program as the Program command compiles it (with the UART set-up when
// the tree holds a UART block), laid into a fresh robot's flash behind the
// firmware.
std::unique_ptr<RobotSimulator> loadRobot(const FakeProject& project, bool treeHoldsUart,
                                          const Inputs& inputs)
{
    // Receives the compiled image; the true argument asks compileProject to build it as the
    // Program command does.
    ProgramBuffers buffers;
    const CompileRun run = compileProject(project, treeHoldsUart, true, &buffers);
    // A failed compile is reported but not fatal: the robot is still built from whatever image the
    // buffers hold.
    EXPECT_TRUE(run.result.ok()) << run.result.message.toStdString();
    auto robot = std::make_unique<RobotSimulator>();
    const auto& image = buffers.programImage();
    // The program image is copied from kMarkerIndex onward, for the code length plus three more
    // bytes, to the fixed program address behind the firmware.
    const auto begin = image.begin() + ProgramBuffers::kMarkerIndex;
    robot->writeFlash(RobotSimulator::kProgramAddress,
                      std::vector<std::uint8_t>(begin, begin + buffers.codeLength() + 3));
    robot->lcd();
    // Released switches: their pull-ups hold the pins high.
    for (auto [port, bit] : {std::pair{'C', 4}, {'D', 7}, {'D', 6}})
        robot->setInputPin(port, bit, true);
    for (auto [port, bit, high] : inputs.pins)
        robot->setInputPin(port, bit, high);
    if (inputs.lightLevel >= 0)
        robot->setLightLevel(std::uint16_t(inputs.lightLevel));
    // After the program's own port set-up, which empties the receive ring.
    if (!inputs.serial.isEmpty()) {
        // The scheduled action keeps a raw pointer. It is valid because the action lives inside
        // the same robot and runs only while that robot exists.
        RobotSimulator* chip = robot.get();
        const std::vector<std::uint8_t> bytes(inputs.serial.begin(), inputs.serial.end());
        // Delayed to 2 ms so the program's own port set-up does not clear the bytes from the
        // receive ring.
        robot->at(RobotSimulator::cyclesOf(2), [chip, bytes] { chip->sendSerial(bytes); });
    }
    // The RC-5 frame goes out at 5 ms with the false flag; address and command are cut to bytes.
    if (inputs.irFrame)
        robot->sendRc5Frame(RobotSimulator::cyclesOf(5), false, std::uint8_t(inputs.irFrame->first),
                            std::uint8_t(inputs.irFrame->second));
    return robot;
}

// Runs the blocks until the program ends: the first buzzer note is the stop
// signal, unless the program sounds the buzzer itself (then the robot runs
// for a second, past the whole signal). A little time after it lets queued
// serial bytes out.
std::unique_ptr<RobotSimulator> runBlocks(const std::vector<Block>& blocks, const Inputs& inputs = {},
                                          bool lcdInit = false, bool buzzerUsed = false)
{
    // Attribute row 0 holds the program-wide settings, such as LCD INIT and the baud rate.
    FakeProject project;
    if (lcdInit)
        project.setAttribute(0, "LCD INIT", "Yes");
    bool treeHoldsUart = false;
    for (const Block& block : blocks) {
        project.add(QLatin1String(block.kind), block.attributes);
        // Any UART block in the list makes the compile add the UART set-up header, as the Program
        // command does when the tree holds one.
        treeHoldsUart = treeHoldsUart || QLatin1String(block.kind) == QLatin1String("UART");
    }
    auto robot = loadRobot(project, treeHoldsUart, inputs);
    // The wait before "the program ends" fails; even the 1500 ms and 2 s timer waits fit well
    // within it.
    constexpr double kLimitMs = 3000;
    // When the program drives the buzzer itself, a high buzzer line no longer marks the end. The
    // run is fixed at one second instead, and three or more pulses show that the stop signal
    // sounded.
    if (buzzerUsed) {
        robot->runMilliseconds(1000);
        EXPECT_GE(robot->beeps().size(), 3u) << "the program reaches its end mark";
    } else {
        EXPECT_TRUE(runUntilStopSignal(*robot, kLimitMs)) << "the program ends";
        // Twenty more milliseconds let serial bytes still queued in the transmitter reach the
        // simulator's output record.
        robot->run(RobotSimulator::cyclesOf(20));
    }
    return robot;
}

// Whole programs whose bytes must line up over several blocks.
std::unique_ptr<RobotSimulator> runOnRobot(const FakeProject& project)
{
    auto robot = loadRobot(project, false, {});
    // Runs until the robot halts at the end mark, or until 20,000,000 cycles have passed.
    EXPECT_TRUE(robot->runUntilHalted(20'000'000)) << "the program reaches its end mark";
    return robot;
}

// ---- Timed waits -------------------------------------------------------------

TEST(CompiledProgramOnRobot, TimerBlocksWaitAsLongAsTheRobotTakesTheirBytes)
{
    // One timed wait, measured from the LED1 rising edge to the LED1 falling edge that surround
    // it.
    struct TimerCase {
        const char* unit;
        const char* value;
        double fromMs; // the wait between the two LED writes around it
        double toMs;
    };
    // The longest waits are only seen to go on past fromMs.
    constexpr double kStillWaiting = 1e9;
    // A wait lasts n ms plus 0.08 to 0.12 ms of arithmetic; n microseconds
    // about 1.005 n us plus that; n seconds n x 1000.17 ms. The LED writes
    // around it add a few microseconds.
    const TimerCase kCases[] = {
        {"Millisecond", "1500", 1500.075, 1500.4},
        {"Millisecond", "250", 250.075, 250.15},
        {"Millisecond", " 40 ", 40.075, 40.15},
        {"Millisecond", "0", 0.075, 0.15},
        {"Microsecond", "100", 0.175, 0.23},
        {"Microsecond", "65535", 65.9, 66.05},
        {"Second", "2", 2000.2, 2000.5},
        {"Second", "0", 0.0, 0.05}, // returns at once
        {"Millisecond", "65535", 500, kStillWaiting},
        {"Second", "255", 500, kStillWaiting},
    };
    for (const TimerCase& c : kCases) {
        SCOPED_TRACE(std::string(c.unit) + " '" + c.value + "'");
        FakeProject project;
        project.add("LED", led("LED1 ON"));
        project.add("TIMER", {{"Unit of Measure", c.unit}, {"Timer Value", c.value}});
        project.add("LED", led("LED1 OFF"));
        auto robot = loadRobot(project, false, {});
        // For a still-waiting case the run stops at fromMs (500 ms). Otherwise it is allowed 10 ms
        // beyond the upper bound, so that a too-long wait shows up as a failed comparison rather
        // than a missing falling edge.
        const double bound = c.toMs == kStillWaiting ? c.fromMs : c.toMs + 10;
        // Stops at the first falling edge on LED1, which is the LED1 OFF block after the timer.
        robot->runUntil([&] { return !robot->bitChanges('C', kLed1, false).empty(); },
                        RobotSimulator::cyclesOf(bound));
        const auto on = robot->bitChanges('C', kLed1, true);
        const auto off = robot->bitChanges('C', kLed1, false);
        EXPECT_EQ(on.size(), 1u);
        if (c.toMs == kStillWaiting) {
            EXPECT_TRUE(off.empty()) << "still waiting";
            continue;
        }
        EXPECT_EQ(off.size(), 1u);
        // The duration needs exactly one edge of each kind; the EXPECTs above already reported any
        // other count.
        if (on.size() != 1 || off.size() != 1)
            continue;
        // Converts the cycle gap between the two edges to milliseconds. Example: a 250 ms wait
        // must measure between 250.075 and 250.15.
        const double waited = RobotSimulator::millisecondsOf(off.front() - on.front());
        EXPECT_GE(waited, c.fromMs);
        EXPECT_LE(waited, c.toMs);
    }
}

// ---- Output bits ---------------------------------------------------------------

TEST(CompiledProgramOnRobot, LedAndBuzzerBlocksSwitchTheirPins)
{
    // One output block, optionally preceded by a set-up block that puts the pin in a known state
    // first. The expected level is the bit's level on the given port before the stop signal.
    struct OutputCase {
        Block setUp; // kind null: none
        Block block;
        char port;
        int bit;
        bool high;
    };
    const OutputCase kCases[] = {
        {{}, {"LED", led("LED1 ON")}, 'C', kLed1, true},
        {{"LED", led("LED1 ON")}, {"LED", led("LED1 OFF")}, 'C', kLed1, false},
        {{}, {"LED", led("LED2 ON")}, 'C', kLed2, true},
        {{"LED", led("LED2 ON")}, {"LED", led("LED2 OFF")}, 'C', kLed2, false},
        {{}, {"LED", led("LED3 ON")}, 'C', kLed3, true},
        {{"LED", led("LED3 ON")}, {"LED", led("LED3 OFF")}, 'C', kLed3, false},
        {{}, {"LED", led("TOGGLE LED1")}, 'C', kLed1, true},
        {{"LED", led("LED2 ON")}, {"LED", led("TOGGLE LED2")}, 'C', kLed2, false},
        {{}, {"LED", led("TOGGLE LED3")}, 'C', kLed3, true},
        {{}, {"BUZZER", {{"OUTPUT", "ON"}}}, 'A', kBuzzer, true},
        {{"BUZZER", {{"OUTPUT", "ON"}}}, {"BUZZER", {{"OUTPUT", "OFF"}}}, 'A', kBuzzer, false},
        {{}, {"BUZZER", {{"OUTPUT", "TOGGLE"}}}, 'A', kBuzzer, true},
    };
    for (const OutputCase& c : kCases) {
        // Uses the first attribute's value as the trace label, such as "LED1 OFF" or "ON".
        SCOPED_TRACE(std::string(c.block.kind) + " " + c.block.attributes.front().second.toStdString());
        std::vector<Block> blocks;
        if (c.setUp.kind)
            blocks.push_back(c.setUp);
        blocks.push_back(c.block);
        // The buzzer's state is read before the stop signal sounds on it.
        blocks.push_back(pause("30"));
        // buzzerUsed is true for every case, LED ones too: runBlocks then runs a fixed second
        // instead of stopping at the first buzzer high, which a buzzer block would trigger at
        // once.
        const auto robot = runBlocks(blocks, {}, false, true);
        const std::vector<ostrel::test::HighPulse> beeps = robot->beeps();
        ASSERT_GE(beeps.size(), 3u);
        // Takes the third pulse from the end as the stop signal's first note and places the
        // signal's start 100 ms before that pulse's end.
        const std::uint64_t signal = beeps[beeps.size() - 3].end - RobotSimulator::cyclesOf(100);
        // Probing 10 ms before the signal reads the state the block left, not one the stop signal
        // wrote.
        const std::uint64_t probe = signal - RobotSimulator::cyclesOf(10);
        bool level = false;
        // Replays the recorded port writes in order: the last write to the port at or before the
        // probe sets the level.
        for (const auto& write : robot->portWrites())
            if (write.port == c.port && write.cycle <= probe)
                level = write.value & (1u << c.bit);
        EXPECT_EQ(level, c.high);
        // The other LEDs stay dark.
        for (int other : {kLed1, kLed2, kLed3})
            if (c.port != 'C' || other != c.bit)
                EXPECT_FALSE(robot->outputBit('C', other)) << "LED bit " << other;
    }
}

// ---- Motors --------------------------------------------------------------------

TEST(CompiledProgramOnRobot, MotorBlocksSetDirectionLinesAndSpeeds)
{
    // One motor action. The expected speeds follow speed x 255 / 10, truncated: 9 gives 229, 5
    // gives 127, 1 gives 25.
    struct MotorCase {
        const char* action;
        const char* speed;
        bool afterFullForward; // both motors first run forward at full speed
        const char* lines;     // PORTC bits 0, 1, 2, 3
        int left;              // OCR1A
        int right;             // OCR1B
    };
    const MotorCase kCases[] = {
        {"MOVE FORWARD", "10", false, "0110", 255, 255},
        {"MOVE BACKWARD", "9", false, "1001", 229, 229},
        {"TURN LEFT", "5", false, "1010", 127, 127},
        {"TURN RIGHT", "8", false, "0101", 204, 204},
        {"LEFT MOTOR FORWARD", "1", false, "0100", 25, 0},
        {"LEFT MOTOR BACKWARD", "2", false, "1000", 51, 0},
        {"RIGHT MOTOR FORWARD", "3", false, "0010", 0, 76},
        {"RIGHT MOTOR BACKWARD", "4", false, "0001", 0, 102},
        {"MOVE FORWARD", "6", false, "0110", 153, 153},
        {"MOVE FORWARD", "7", false, "0110", 178, 178},
        {"MOVE FORWARD", "0", false, "0110", 0, 0},
        {"STOP", "10", true, "0000", 0, 0},
        {"LEFT MOTOR STOP", "5", true, "0010", 0, 255},
        {"RIGHT MOTOR STOP", "0", true, "0100", 255, 0},
        // One motor's action leaves the other running as it was.
        {"LEFT MOTOR BACKWARD", "2", true, "1010", 51, 255},
        {"RIGHT MOTOR BACKWARD", "4", true, "0101", 255, 102},
    };
    for (const MotorCase& c : kCases) {
        SCOPED_TRACE(std::string(c.action) + " at " + c.speed);
        std::vector<Block> blocks;
        if (c.afterFullForward)
            blocks.push_back({"MOTOR", {{"Select Motor", "MOVE FORWARD"}, {"Speed", "10"}}});
        blocks.push_back({"MOTOR", {{"Select Motor", c.action}, {"Speed", c.speed}}});
        // The marker after the motor block must run exactly once, so the robot has consumed
        // exactly the bytes this action has.
        blocks.push_back(kMarker);
        const auto robot = runBlocks(blocks);
        std::string lines;
        // Builds the direction pattern bit 0 first, so "0110" means bits 1 and 2 are high.
        for (int bit = 0; bit < 4; ++bit)
            lines += robot->outputBit('C', bit) ? '1' : '0';
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(robot->ocr1a(), c.left);
        EXPECT_EQ(robot->ocr1b(), c.right);
        // The duty the timer puts out on each motor's PWM pin.
        EXPECT_EQ(robot->pwmOutput(0), std::uint32_t(c.left));
        EXPECT_EQ(robot->pwmOutput(1), std::uint32_t(c.right));
        EXPECT_TRUE(markerRanOnce(*robot)) << "the stop actions carry no speed byte";
    }
}

// ---- Every value the attribute view stores -------------------------------------

// Typed texts around every limit the attribute view applies, and texts that
// are no numbers: what the view stores for each either fails the compile (a
// missing value, a constant divisor 0) or runs as one whole instruction, the
// robot going on to the marker and the end mark.
TEST(CompiledProgramOnRobot, EveryValueTheViewStoresRunsToTheEndMark)
{
    // Empty and blank texts, non-numeric texts, fractions, exponents, and the integers just around
    // the 8-, 16- and 32-bit signed and unsigned limits.
    const QStringList kTyped = {
        "",      " ",     "abc",   "12abc", "'A'xyz",     "-2147483649", "-32769",     "-256",  "-255",
        "-1",    "-0.5",  "0",     "0.5",   "1.5",        "254.5",       "255",        "255.4", "256",
        "32767", "32768", "65535", "65536", "2147483647", "2147483648",  "4294967296", "1e12"};
    // An attribute that accepts typed input: the block's kind, its other attributes, and the name
    // of the attribute that takes the typed text.
    struct Typed {
        const char* kind;
        Attributes others;
        const char* attribute;
    };
    // Shadows the file-level constant() inside this test; this version returns a Typed without a
    // value.
    const auto constant = [](const char* variable) {
        return Typed{
            "VARIABLE", {{"VARIABLE NAME", variable}, {"VAR Value Type", "CONSTANT"}}, "CONSTANT Value"};
    };
    const auto compared = [](const char* variable) {
        return Typed{"IFVAR", {{"Select Variable", variable}, {"Operator", "<"}}, "Variable Value"};
    };
    // Each variable width and each kind of IF block with a typed value. The VAROPERATOR row types
    // the constant divisor of an INT1 division.
    const Typed kAttributes[] = {
        constant("CHAR1"),
        constant("INT1"),
        constant("LONG1"),
        constant("CNT1"),
        constant("LEFT_MOTOR_COUNT"),
        {"VAROPERATOR",
         {{"VARIABLE NAME", "INT1"}, {"VARIABLE1", "INT1"}, {"Operator", "/"}, {"VARIABLE2", "CONSTANT"}},
         "CONSTANT"},
        {"TIMER", {{"Unit of Measure", "Microsecond"}}, "Timer Value"},
        {"UART", {{"UART Output Type", "TEXT"}}, "Output Text"},
        {"IFUART", {{"Operator", "=="}}, "UART Input"},
        compared("CHAR1"),
        compared("INT1"),
        compared("LONG1"),
        compared("CNT1"),
        compared("RIGHT_MOTOR_COUNT"),
        {"IFLDR", {{"Operator", "<"}}, "LDR Value"},
        {"IFIR", {{"Operator", "<"}}, "IR Value"},
        {"IFMOTORCNT", {{"Select Motor", "LEFT_MOTOR_COUNT"}, {"Operator", ">="}}, "COUNT Value"},
    };
    for (const Typed& t : kAttributes) {
        // Lets storedValueTarget look up the other attributes of the same block, as the view
        // would, since the rule may depend on them (for example, which variable is selected).
        const auto other = [&t](const QString& name) {
            for (const auto& [attribute, value] : t.others) {
                if (attribute == name)
                    return value;
            }
            return QString();
        };
        // Resolves what kind of value the attribute holds. Each typed text is then passed through
        // the view's rule, giving the text the view would store.
        const TypedTarget target =
            storedValueTarget(QLatin1String(t.kind), QLatin1String(t.attribute), other);
        // A set, so each distinct stored text is compiled and run once, however many typed inputs
        // it came from.
        QSet<QString> stored;
        for (const QString& typed : kTyped)
            stored.insert(typedValueRule(target, typed).value);
        for (const QString& value : stored) {
            SCOPED_TRACE(
                QStringLiteral("%1 {%2} %3 '%4'")
                    .arg(QLatin1String(t.kind), describe(t.others), QLatin1String(t.attribute), value)
                    .toStdString());
            Attributes attributes = t.others;
            // The typed attribute goes last, after the block's other attributes.
            attributes.emplace_back(QLatin1String(t.attribute), value);
            FakeProject project;
            const qint16 block = project.add(QLatin1String(t.kind), attributes);
            // IF kinds need their ELS and ENDIF rows; without them the compile could not close the
            // chain.
            if (ComponentType::isIfKind(QLatin1String(t.kind))) {
                project.addEndRow(block, "ELS");
                project.addEndRow(block, "ENDIF");
            }
            project.add(kMarker.kind, kMarker.attributes);
            // Only a UART block needs the set-up header here; no other block in the table uses the
            // serial line.
            const bool treeHoldsUart = QLatin1String(t.kind) == QLatin1String("UART");
            if (!compileProject(project, treeHoldsUart).result.ok()) {
                const bool divisorZero =
                    QLatin1String(t.kind) == QLatin1String("VAROPERATOR") && value == "0";
                // The only texts the compile may refuse are an empty or blank stored value, and 0
                // as the VAROPERATOR divisor.
                EXPECT_TRUE(value.trimmed().isEmpty() || divisorZero) << "refused";
                continue;
            }
            auto robot = loadRobot(project, treeHoldsUart, {});
            // A one-second budget is enough, since the longest microsecond timer here is 65.5 ms.
            EXPECT_TRUE(runUntilStopSignal(*robot, 1000)) << "the program ends";
            EXPECT_TRUE(markerRanOnce(*robot)) << "the robot took the block whole and ran on";
        }
    }
}

// ---- Variables, arithmetic and counters, read back over the serial line --------

struct ValueCase {
    // Blocks run before the block under test, for example an assignment that sets its operand or a
    // pause before a capture.
    std::vector<Block> setUp;
    Block block;
    // The block under test is followed by print(variable) and then the marker, so the serial
    // output holds only this variable's decimal text.
    const char* variable; // printed after the block
    const char* printed;
    Inputs inputs = {};
};

void expectPrinted(const std::vector<ValueCase>& cases)
{
    // Each case is a separate compile and a fresh robot, so no variable carries over from an
    // earlier case.
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 {%2} then %3")
                .arg(QLatin1String(c.block.kind), describe(c.block.attributes), QLatin1String(c.variable))
                .toStdString());
        std::vector<Block> blocks = c.setUp;
        blocks.push_back(c.block);
        blocks.push_back(print(c.variable));
        blocks.push_back(kMarker);
        const auto robot = runBlocks(blocks, c.inputs);
        EXPECT_EQ(text(robot->serialOutput()), c.printed);
        EXPECT_TRUE(markerRanOnce(*robot));
    }
}

TEST(CompiledProgramOnRobot, VariableConstantsReadBackAsTheRobotStoresThem)
{
    const auto set = [](const char* variable, const char* value, const char* printed) {
        // Set-up is empty and inputs are default; the assignment is the block under test.
        return ValueCase{{}, assign(variable, value), variable, printed};
    };
    expectPrinted({
        set("CHAR1", "5", "5"),
        set("CHAR1", "0", "0"),
        set("CHAR1", "255", "255"),
        set("CHAR2", "'A'", "65"),
        set("CHAR2", "'H'", "72"),
        set("CHAR2", "H", "72"),
        set("CNT10", "5", "5"),
        set("INT1", "300", "300"),
        set("INT3", "-2", "-2"),
        set("INT1", "32767", "32767"),
        set("INT1", "-32768", "-32768"),
        set("LONG1", "70000", "70000"),
        set("LONG10", "-1", "-1"),
        set("LONG1", "2147483647", "2147483647"),
        set("LONG1", "-2147483648", "-2147483648"),
        set("LONG1", "7e4", "70000"),
        set("LEFT_MOTOR_COUNT", "0", "0"),
        set("RIGHT_MOTOR_COUNT", "-3", "-3"),
        // Captures: nothing waiting on the serial line, no infrared frame.
        {{}, capture("UART_Input"), "UART_Input", "256"},
        {{}, capture("IR_Input"), "IR_Input", "255"},
        // Address 5 carries its lowest bit into bit 6 of the code.
        {{}, capture("IR_Input"), "IR_Input", "76", {{}, -1, {}, std::pair{5, 12}}},
        {{pause("5")}, capture("UART_Input"), "UART_Input", "65", {{}, -1, "A"}},
    });
}

TEST(CompiledProgramOnRobot, VariableCopiesArriveInTheirDestination)
{
    // A VARIABLE block of variable type, copying the source's current value into the destination.
    const auto copy = [](const char* destination, const char* source) {
        return Block{
            "VARIABLE",
            {{"VARIABLE NAME", destination}, {"VAR Value Type", "VARIABLE"}, {"VARIABLE Value", source}}};
    };
    expectPrinted({
        {{assign("CHAR1", "7")}, copy("INT1", "CHAR1"), "INT1", "7"},
        {{assign("LEFT_MOTOR_COUNT", "12345")}, copy("LONG2", "LEFT_MOTOR_COUNT"), "LONG2", "12345"},
        {{}, copy("CNT3", "Switch3"), "CNT3", "1", {{{'D', 6, false}}}}, // pressed
        {{}, copy("CNT3", "Switch3"), "CNT3", "0"},
    });
}

TEST(CompiledProgramOnRobot, VarOperatorBlocksComputeAsTheRobotDoes)
{
    // A VAROPERATOR block computing first oper second into destination. The CONSTANT attribute is
    // used only when VARIABLE2 is "CONSTANT".
    const auto op = [](const char* destination, const char* first, const char* oper, const char* second,
                       const char* constant) {
        return Block{"VAROPERATOR",
                     {{"VARIABLE NAME", destination},
                      {"VARIABLE1", first},
                      {"Operator", oper},
                      {"VARIABLE2", second},
                      {"CONSTANT", constant}}};
    };
    expectPrinted({
        {{assign("CHAR5", "6")}, op("INT1", "CHAR5", "*", "CONSTANT", "7"), "INT1", "42"},
        {{assign("CHAR5", "6"), assign("CNT2", "5")}, op("INT1", "CHAR5", "*", "CNT2", "7"), "INT1", "30"},
        {{assign("CHAR1", "255")}, op("CHAR1", "CHAR1", "+", "CONSTANT", "1"), "CHAR1", "0"},
        {{}, op("LONG1", "LDR_Value", "-", "IR_Input", ""), "LONG1", "100", {{}, 400, {}}},
        {{pause("5"), capture("UART_Input")},
         op("RIGHT_MOTOR_COUNT", "UART_Input", "/", "CONSTANT", "2"),
         "RIGHT_MOTOR_COUNT",
         "32",
         {{}, -1, "A"}},
        {{assign("CHAR2", "0")}, op("CHAR1", "CHAR2", "+", "CONSTANT", "255"), "CHAR1", "255"},
        {{assign("CHAR2", "3")}, op("CHAR1", "CHAR2", "+", "CONSTANT", "0"), "CHAR1", "3"},
        {{assign("CHAR2", "3")}, op("CHAR1", "CHAR2", "+", "CONSTANT", "8"), "CHAR1", "11"},
    });
}

TEST(CompiledProgramOnRobot, CounterBlocksStepInEightBits)
{
    // Counters are 8 bits wide: CNT1 steps from 0 to 1, and CNT10 decrementing from 0 wraps to
    // 255.
    expectPrinted({
        {{}, {"COUNTER", {{"VARIABLE NAME", "CNT1"}, {"Operation", "Increment"}}}, "CNT1", "1"},
        {{}, {"COUNTER", {{"VARIABLE NAME", "CNT10"}, {"Operation", "Decrement"}}}, "CNT10", "255"},
    });
}

// ---- Serial output -------------------------------------------------------------

TEST(CompiledProgramOnRobot, UartBlocksSendTheirBytes)
{
    // A UART block carrying all three output attributes; the output type decides which one the
    // robot sends.
    const auto uart = [](const char* type, const QString& value, const char* variable) {
        return Block{"UART",
                     {{"UART Output Type", type}, {"Output Text", value}, {"Output Variable", variable}}};
    };
    // The bytes the robot sends for é and €: each character goes out as one byte of the robot's
    // character set, not as its UTF-8 sequence.
    const std::string eAcuteEuro("\xE9\x80", 2);
    const struct {
        Block block;
        std::string sent;
    } kCases[] = {
        {uart("TEXT", "Hi", ""), "Hi"},
        {uart("TEXT", "65", ""), "A"},
        {uart("TEXT", "0", ""), std::string(1, '\0')},
        {uart("TEXT", "'A'", ""), "A"},
        {uart("TEXT", QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"), ""), eAcuteEuro},
        {uart("NEWLINE", "", ""), "\n\r"},
        {uart("VARIABLE", "", "INT1"), "0"},
        {uart("TEXT", "", ""), ""},
        {uart("TEXT", QString(255, u'x'), ""), std::string(255, 'x')},
    };
    for (const auto& c : kCases) {
        // Labels are cut to 60 characters so the 255-x case stays readable.
        SCOPED_TRACE(describe(c.block.attributes).left(60).toStdString());
        const auto robot = runBlocks({c.block, kMarker});
        EXPECT_EQ(text(robot->serialOutput()), c.sent);
        EXPECT_TRUE(markerRanOnce(*robot));
    }
    // A line break, a text and a variable, one block each, one behind the other.
    const auto robot =
        runBlocks({uart("NEWLINE", "", ""), uart("TEXT", "A", ""), uart("VARIABLE", "", "CHAR1"), kMarker});
    EXPECT_EQ(text(robot->serialOutput()), "\n\rA0");
    EXPECT_TRUE(markerRanOnce(*robot));
}

// START's rate reaches the robot's port through the program's set-up header.
TEST(CompiledProgramOnRobot, UartSetUpSwitchesThePortToStartsRate)
{
    // Each rate with the low byte of the baud rate register and the double-speed flag that the
    // set-up header must write. The register follows clock / (16 x rate) - 1, or clock / (8 x
    // rate) - 1 at double speed, so 57600 and 115200 with double speed both give 7.
    const struct {
        const char* rate;
        int ubrr;
        bool doubleSpeed;
    } kCases[] = {
        {"2400", 191, false}, {"4800", 95, false}, {"9600", 47, false}, {"19200", 23, false},
        {"38400", 11, false}, {"57600", 7, false}, {"115200", 7, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rate);
        FakeProject project;
        project.setAttribute(0, "UART Baud Rate", c.rate);
        project.add("UART", {{"UART Output Type", "TEXT"}, {"Output Text", "Hi"}});
        project.add(kMarker.kind, kMarker.attributes);
        // true adds the UART set-up header in which the START block's rate is applied.
        auto robot = loadRobot(project, true, {});
        // ASSERT, because the register checks mean nothing if the program never reached its end.
        ASSERT_TRUE(runUntilStopSignal(*robot, 100));
        EXPECT_EQ(robot->baudRateRegisterLow(), c.ubrr);
        EXPECT_EQ(robot->doubleSpeed(), c.doubleSpeed);
        // The set-up also switches the receiver on, not only the transmitter.
        EXPECT_TRUE(robot->serialReceiverOn());
        robot->run(RobotSimulator::cyclesOf(20));
        EXPECT_EQ(text(robot->serialOutput()), "Hi");
        EXPECT_TRUE(markerRanOnce(*robot));
    }
}

// ---- The display -----------------------------------------------------------------

TEST(CompiledProgramOnRobot, LcdBlocksWriteWhereTheyPlaceTheCursor)
{
    // An LCD block with every display attribute; the output type becomes VARIABLE only when text
    // is empty and a variable is given.
    const auto lcd = [](const char* clear, const char* home, const char* x, const char* y, const char* text,
                        const char* variable) {
        const bool variableOnly = !*text && *variable;
        return Block{"LCD",
                     {{"Clear Screen", clear},
                      {"Home", home},
                      {"Goto X(0-15)", x},
                      {"Goto Y(0-1)", y},
                      {"LCD Output Type", variableOnly ? "VARIABLE" : "TEXT"},
                      {"Output Text", text},
                      {"Output Variable", variable}}};
    };
    const Block written = lcd("No", "No", "", "", "XYZ", "");
    const std::string blank(16, ' ');
    const struct {
        std::vector<Block> setUp;
        Block block;
        std::string line0;
        std::string line1;
        // The controller's address counter after the block: the first line starts at 0x00 and the
        // second at 0x40.
        int cursor; // display address
    } kCases[] = {
        {{}, lcd("No", "No", "3", "1", "OK", ""), blank, "   OK" + std::string(11, ' '), 0x45},
        {{written}, lcd("Yes", "No", "", "", "", ""), blank, blank, 0x00},
        {{written}, lcd("No", "Yes", "", "", "", ""), "XYZ" + std::string(13, ' '), blank, 0x00},
        {{written}, lcd("Yes", "Yes", "15", "0", "", ""), blank, blank, 0x0F},
        {{written}, lcd("No", "No", "0", "0", "", ""), "XYZ" + std::string(13, ' '), blank, 0x00},
        {{assign("INT2", "-7")},
         lcd("No", "No", "", "", "", "INT2"),
         "-7" + std::string(14, ' '),
         blank,
         0x02},
        {{assign("CHAR3", "9"), lcd("No", "No", "", "", "A", "")},
         lcd("No", "No", "", "", "", "CHAR3"),
         "A9" + std::string(14, ' '),
         blank,
         0x02},
        {{written}, lcd("No", "No", "", "", "", ""), "XYZ" + std::string(13, ' '), blank, 0x03},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(describe(c.block.attributes).toStdString());
        std::vector<Block> blocks = c.setUp;
        blocks.push_back(c.block);
        blocks.push_back(kMarker);
        // lcdInit sets LCD INIT so the program's display set-up runs before the blocks.
        const auto robot = runBlocks(blocks, {}, true);
        ostrel::test::LcdModel& display = robot->lcd();
        EXPECT_EQ(display.line(0), c.line0);
        EXPECT_EQ(display.line(1), c.line1);
        EXPECT_EQ(display.addressCounter(), c.cursor);
        EXPECT_TRUE(markerRanOnce(*robot));
    }
}

// ---- Conditions ----------------------------------------------------------------

struct ConditionCase {
    std::vector<Block> setUp;
    // For an ELSIF case only the attributes are used: branches() puts the ELSIF behind its own
    // leading IFCNT.
    Block block; // an IF block, or an ELSIF behind a false IFCNT
    bool holds;
    Inputs inputs = {};
};

std::string caseName(const ConditionCase& c)
{
    // A trace label such as "IFVAR {...}", also used as the caption of stored-value cases.
    return QStringLiteral("%1 {%2}")
        .arg(QLatin1String(c.block.kind), describe(c.block.attributes))
        .toStdString();
}

// IF (or IF false, ELSIF) LED1 ON, ELSE LED2 ON, END IF, then the marker.
FakeProject branches(const ConditionCase& c)
{
    FakeProject project;
    for (const Block& b : c.setUp)
        project.add(QLatin1String(b.kind), b.attributes);
    const bool elsif = QLatin1String(c.block.kind) == QLatin1String("ELSIF");
    // The ELSIF shape leads with an IFCNT on the never-assigned CHAR32, whose branch lights LED3;
    // the block under test then acts as the chain's second condition.
    const qint16 chain = elsif ? project.add("IFCNT", {{"Condition", "CHAR32 == 99"}})
                               : project.add(QLatin1String(c.block.kind), c.block.attributes);
    if (elsif) {
        project.add("LED", led("LED3 ON")); // the first branch never runs
        project.add("ELSIF", c.block.attributes);
    }
    project.add("LED", led("LED1 ON"));
    // The ELS and ENDIF rows are attached to the chain's first block, which for the ELSIF shape is
    // the leading IFCNT.
    project.addEndRow(chain, "ELS");
    project.add("LED", led("LED2 ON"));
    project.addEndRow(chain, "ENDIF");
    project.add(kMarker.kind, kMarker.attributes);
    return project;
}

// The branches run on the robot: LED1 shows that the condition held, LED2
// that it did not.
void expectBranchTaken(const ConditionCase& c)
{
    auto robot = loadRobot(branches(c), false, c.inputs);
    // ASSERT stops this case early when the program never ends, since the LED checks would then
    // read a half-run program.
    ASSERT_TRUE(runUntilStopSignal(*robot, 1000));
    // Exactly one of LED1 and LED2 must be on, matching whether the condition held.
    EXPECT_EQ(robot->outputBit('C', kLed1), c.holds);
    EXPECT_EQ(robot->outputBit('C', kLed2), !c.holds);
    EXPECT_TRUE(markerRanOnce(*robot)) << "the chain ends where it should";
}

void expectBranches(const std::vector<ConditionCase>& cases)
{
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(caseName(c));
        expectBranchTaken(c);
    }
}

// Inputs holding only pin levels: no light value, no serial bytes and no IR frame.
Inputs pins(std::vector<std::tuple<char, int, bool>> levels)
{
    return Inputs{std::move(levels), -1, {}};
}

TEST(CompiledProgramOnRobot, IfBlocksBranchAsTheRobotComparesTheirValues)
{
    const auto ifVar = [](const char* variable, const char* op, const char* value) {
        return Block{"IFVAR", {{"Select Variable", variable}, {"Operator", op}, {"Variable Value", value}}};
    };
    const auto withOperator = [](const char* kind, const char* valueName, const char* op, const char* value) {
        return Block{kind, {{"Operator", op}, {valueName, value}}};
    };
    const auto onOff = [](const char* kind, const char* inputName, const char* input, const char* valueName,
                          const char* value) {
        return Block{kind, {{inputName, input}, {valueName, value}}};
    };
    const auto motorCount = [](const char* motor, const char* op, const char* value) {
        return Block{"IFMOTORCNT", {{"Select Motor", motor}, {"Operator", op}, {"COUNT Value", value}}};
    };
    // The pause lets the byte that arrives at 2 ms be in the ring when the capture runs.
    const std::vector<Block> receivedA = {pause("5"), capture("UART_Input")};
    const Inputs sendsA{{}, -1, "A"};
    expectBranches({
        {{assign("INT2", "300")}, ifVar("INT2", ">", "300"), false},
        {{assign("INT2", "301")}, ifVar("INT2", ">", "300"), true},
        {{assign("INT1", "0")}, ifVar("INT1", "<", "32767"), true},
        {{assign("CHAR1", "120")}, ifVar("CHAR1", "==", "'x'"), true},
        {{assign("CHAR3", "97")}, ifVar("CHAR3", "!=", "'a'"), false},
        {{assign("CHAR3", "97")}, ifVar("CHAR3", "!=", "a"), false},
        {{assign("LONG1", "-1")}, ifVar("LONG1", "<", "-1"), false},
        {{assign("LONG1", "-2")}, ifVar("LONG1", "<", "-1"), true},
        {{assign("CNT2", "7")}, ifVar("CNT2", ">=", "7"), true},
        {receivedA, withOperator("IFUART", "UART Input", "==", "'A'"), true, sendsA},
        // Nothing received reads 256, above every value the block holds.
        {{capture("UART_Input")}, withOperator("IFUART", "UART Input", ">", "255"), true},
        {{}, withOperator("IFUART", "UART Input", "<", "13"), true},
        {{}, withOperator("IFLDR", "LDR Value", "<", "100"), true, {{}, 396, {}}}, // 99
        {{}, withOperator("IFLDR", "LDR Value", "<", "100"), false, {{}, 400, {}}},
        {{}, withOperator("IFLDR", "LDR Value", ">", "255"), false, {{}, 1023, {}}},
        {{}, withOperator("IFIR", "IR Value", "==", "5"), false},
        {{}, withOperator("IFIR", "IR Value", ">=", "0"), true},
        {{capture("IR_Input")},
         withOperator("IFIR", "IR Value", "==", "12"),
         true,
         {{}, -1, {}, std::pair{0, 12}}},
        {{capture("IR_Input")},
         withOperator("IFIR", "IR Value", "<", "12"),
         false,
         {{}, -1, {}, std::pair{0, 12}}},
        {{},
         onOff("IFSENSOR", "Input Sensor", "BOTTOM_LEFT", "Sensor Value", "ON"),
         true,
         pins({{'A', 2, true}})},
        {{},
         onOff("IFSENSOR", "Input Sensor", "BOTTOM_CENTER", "Sensor Value", "OFF"),
         false,
         pins({{'A', 1, true}})},
        {{},
         onOff("IFSENSOR", "Input Sensor", "BOTTOM_RIGHT", "Sensor Value", "ON"),
         true,
         pins({{'A', 0, true}})},
        {{},
         onOff("IFSENSOR", "Input Sensor", "BOTTOM_RIGHT", "Sensor Value", "ON"),
         false,
         pins({{'A', 2, true}})},
        {{},
         onOff("IFSENSOR", "Input Sensor", "FRONT_LEFT", "Sensor Value", "OFF"),
         true,
         pins({{'A', 4, true}})},
        {{},
         onOff("IFSENSOR", "Input Sensor", "FRONT_CENTER", "Sensor Value", "ON"),
         true,
         pins({{'A', 4, true}})},
        {{},
         onOff("IFSENSOR", "Input Sensor", "FRONT_RIGHT", "Sensor Value", "ON"),
         true,
         pins({{'A', 5, true}})},
        {{}, onOff("IFSWITCH", "Input Switch", "Switch1", "Value", "ON"), true, pins({{'C', 4, false}})},
        {{}, onOff("IFSWITCH", "Input Switch", "Switch2", "Value", "OFF"), false, pins({{'D', 7, false}})},
        {{}, onOff("IFSWITCH", "Input Switch", "Switch3", "Value", "ON"), true, pins({{'D', 6, false}})},
        {{}, onOff("IFSWITCH", "Input Switch", "Switch3", "Value", "ON"), false, pins({{'D', 7, false}})},
        {{assign("RIGHT_MOTOR_COUNT", "1000")}, motorCount("RIGHT_MOTOR_COUNT", ">=", "1000"), true},
        {{assign("LEFT_MOTOR_COUNT", "-3")}, motorCount("LEFT_MOTOR_COUNT", "<", "-3"), false},
        {{assign("LEFT_MOTOR_COUNT", "-4")}, motorCount("LEFT_MOTOR_COUNT", "<", "-3"), true},
        {{assign("CHAR1", "5")}, {"IFCNT", {{"Condition", "CHAR1 == 5"}}}, true},
        {{assign("CHAR1", "4")},
         {"ELSIF", {{"Condition", "CHAR1 == 5 OR Switch1 == 1"}}},
         true,
         pins({{'C', 4, false}})},
        {{assign("CHAR1", "4")}, {"ELSIF", {{"Condition", "CHAR1 == 5 OR Switch1 == 1"}}}, false},
    });
}

// A character value and a one-byte input's value, typed into the attribute
// view: the text the view keeps is the number or the character the robot
// stores and compares.
TEST(CompiledProgramOnRobot, CharacterValuesTypedIntoTheViewRunAsShown)
{
    // The block as the view leaves it when its last attribute was typed.
    const auto typed = [](Block b, const char* shown) {
        // Looks up a sibling attribute by name, as the view does when it picks the value rule.
        const auto other = [&b](const QString& name) {
            for (const auto& [attribute, value] : b.attributes) {
                if (attribute == name)
                    return value;
            }
            return QString();
        };
        // Binds to the last attribute in place, so the block returned carries the value the view
        // would store, not the typed text.
        auto& [attribute, value] = b.attributes.back();
        value = typedValueRule(storedValueTarget(QLatin1String(b.kind), attribute, other), value).value;
        // Also checks what the view shows, so a change in the view's rule shows up here before the
        // robot's result does.
        EXPECT_EQ(value.toStdString(), shown) << "the view";
        return b;
    };
    const auto compared = [](const char* kind, const char* variable, const char* valueName,
                             const char* value) {
        // The variable selection, when there is one, is put first so that the compared value stays
        // the last attribute for typed().
        Attributes attributes{{"Operator", "=="}, {valueName, value}};
        if (variable)
            attributes.insert(attributes.begin(), {"Select Variable", variable});
        return Block{kind, attributes};
    };
    expectPrinted({
        {{}, typed(assign("CHAR1", "12abc"), "12"), "CHAR1", "12"},
        {{}, typed(assign("CHAR1", "1,5"), "1"), "CHAR1", "1"},
        {{}, typed(assign("CHAR1", "0x41"), "0"), "CHAR1", "0"},
        {{}, typed(assign("CHAR2", "'A'bc"), "'A'"), "CHAR2", "65"},
        {{}, typed(assign("CHAR2", "Hello"), "'H'"), "CHAR2", "72"},
        {{}, typed(assign("CHAR2", "'A"), "'''"), "CHAR2", "39"},
        {{}, typed(assign("CHAR2", " 'A'"), "' '"), "CHAR2", "32"},
        {{}, typed(assign("CHAR2", "Y  "), "Y  "), "CHAR2", "89"},
    });
    const std::vector<Block> receivedA = {pause("5"), capture("UART_Input")};
    const Inputs sendsA{{}, -1, "A"};
    expectBranches({
        {{assign("CHAR1", "12")}, typed(compared("IFVAR", "CHAR1", "Variable Value", "12abc"), "12"), true},
        {{assign("CHAR1", "1")}, typed(compared("IFVAR", "CHAR1", "Variable Value", "1,5"), "1"), true},
        {{assign("CHAR1", "65")}, typed(compared("IFVAR", "CHAR1", "Variable Value", "'A'bc"), "'A'"), true},
        {{assign("CHAR1", "97")}, typed(compared("IFVAR", "CHAR1", "Variable Value", "abc"), "'a'"), true},
        {{assign("CHAR1", "97")}, typed(compared("IFVAR", "CHAR1", "Variable Value", "a "), "a "), true},
        {{assign("CHAR1", "39")}, typed(compared("IFVAR", "CHAR1", "Variable Value", "''"), "'''"), true},
        {receivedA, typed(compared("IFUART", nullptr, "UART Input", "'A'bc"), "'A'"), true, sendsA},
        {receivedA, typed(compared("IFVAR", "UART_Input", "Variable Value", "'A'xyz"), "'A'"), true, sendsA},
    });
}

// Every IF kind that takes an operator, with each of the six against a value
// below, at and above what the robot reads.
TEST(CompiledProgramOnRobot, EveryOperatorOfEveryIfKindComparesAsItReads)
{
    // The expected pattern strings below index this array position by position.
    const char* kOperators[] = {"==", "!=", "<", ">", "<=", ">="};
    // Whether each operator above holds when the value read is above, at
    // or below the block's constant.
    const struct {
        // Offset -1 puts the constant below the value read; for example "010101" says only !=, >
        // and >= hold.
        int offset; // constant minus the value read
        const char* holds;
    } kSides[] = {{-1, "010101"}, {0, "100011"}, {1, "011010"}};
    const struct {
        const char* kind;
        const char* selectName; // empty: the kind has no selection
        const char* select;
        const char* valueName;
        // The value each kind reads from its set-up or inputs: INT2 set to 300, "A" received as
        // 65, converter value 400 read as 100, IR command 12, and the left count set to 1000.
        int read; // what the robot reads
        std::vector<Block> setUp;
        Inputs inputs;
    } kKinds[] = {
        {"IFVAR", "Select Variable", "INT2", "Variable Value", 300, {assign("INT2", "300")}, {}},
        {"IFUART", "", "", "UART Input", 65, {pause("5"), capture("UART_Input")}, {{}, -1, "A"}},
        {"IFLDR", "", "", "LDR Value", 100, {}, {{}, 400, {}}},
        {"IFIR", "", "", "IR Value", 12, {capture("IR_Input")}, {{}, -1, {}, std::pair{0, 12}}},
        {"IFMOTORCNT",
         "Select Motor",
         "LEFT_MOTOR_COUNT",
         "COUNT Value",
         1000,
         {assign("LEFT_MOTOR_COUNT", "1000")},
         {}},
    };
    // 5 kinds x 3 offsets x 6 operators gives 90 chain cases, each compiled and run on a fresh
    // robot.
    std::vector<ConditionCase> cases;
    for (const auto& kind : kKinds) {
        for (const auto& side : kSides) {
            for (int op = 0; op < 6; ++op) {
                Attributes attributes{{"Operator", kOperators[op]},
                                      {kind.valueName, QString::number(kind.read + side.offset)}};
                // An empty selectName means the kind compares a fixed input and takes no selection
                // attribute.
                if (*kind.selectName)
                    attributes.push_back({kind.selectName, kind.select});
                cases.push_back({kind.setUp, {kind.kind, attributes}, side.holds[op] == '1', kind.inputs});
            }
        }
    }
    expectBranches(cases);
}

TEST(CompiledProgramOnRobot, ConditionsHoldAsTheRobotEvaluatesThem)
{
    // Builds an IFCNT block whose whole condition is one typed text, parsed by the compiler.
    const auto when = [](const char* condition) { return Block{"IFCNT", {{"Condition", condition}}}; };
    const std::vector<Block> char1is5 = {assign("CHAR1", "5")};
    expectBranches({
        {char1is5, when("CHAR1 == 5"), true},
        {char1is5, when("CHAR1 != 5"), false},
        {char1is5, when("CHAR1 < 5"), false},
        {char1is5, when("CHAR1 > 5"), false},
        {char1is5, when("CHAR1 <= 5"), true},
        {char1is5, when("CHAR1 >= 5"), true},
        {char1is5, when("CHAR1  == 5"), true},
        {char1is5, when(" CHAR1 == 5 "), true},
        {{assign("INT1", "0"), assign("LEFT_MOTOR_COUNT", "99")},
         when("INT1 > -1 AND LEFT_MOTOR_COUNT < 100"),
         true},
        {{assign("INT2", "-301")}, when("INT2 >= -300 OR Switch1 == 1"), false},
        {{assign("INT2", "-300")}, when("INT2 >= -300 OR Switch1 == 1"), true},
        // Strictly from left to right: (true OR false) AND false.
        {{assign("CHAR1", "1"), assign("CHAR2", "0")},
         when("CHAR1 == 1 OR CHAR2 != 0 AND Switch1 == 1"),
         false},
        {{assign("RIGHT_MOTOR_COUNT", "70001")}, when("RIGHT_MOTOR_COUNT > 70000"), true},
        {{assign("RIGHT_MOTOR_COUNT", "70000")}, when("RIGHT_MOTOR_COUNT > 70000"), false},
        {{assign("LONG10", "-1")}, when("LONG10 == -1"), true},
        // Values at the ends of their variables.
        {{assign("INT1", "32767")}, when("INT1 == 32767"), true},
        {{assign("CNT1", "254")}, when("CNT1 < 255"), true},
        {{assign("CNT1", "255")}, when("CNT1 < 255"), false},
        {{}, when("CNT1 > 0"), false},
        {{}, when("LEFT_MOTOR_COUNT >= 2147483647"), false},
        {{}, when("LDR_Value > 100 AND IR_Input == 7"), false, {{}, 404, {}}},
        {{}, when("LDR_Value > 100 AND IR_Input == 0"), true, {{}, 404, {}}},
        {{},
         when("BOTTOM_LEFT == 1 AND BOTTOM_CENTER == 0 AND BOTTOM_RIGHT == 1"),
         true,
         pins({{'A', 2, true}, {'A', 0, true}})},
        {{}, when("FRONT_LEFT == 1 OR FRONT_CENTER == 1 OR FRONT_RIGHT == 1"), true, pins({{'A', 5, true}})},
        {{}, when("FRONT_LEFT == 1 OR FRONT_CENTER == 1 OR FRONT_RIGHT == 1"), false},
        {{}, when("Switch2 == 1 AND Switch3 == 0"), true, pins({{'D', 7, false}})},
        {{assign("CHAR1", "65")}, when("CHAR1 == 'A'"), true},
        {{pause("5"), capture("UART_Input")}, when("UART_Input == 'A'"), true, {{}, -1, "A"}},
    });
}

// Values that an older version of the program stored as typed, or that a
// hand-edited file holds, and that the attribute view or the condition
// dialog would not store as they stand: they would limit, round or cut
// them, read a word as 0, or not offer them. Sent, the robot would do
// otherwise than the caption says, every counter at its start value 0: such
// a project is refused with the compile message and nothing runs. Were one
// ever compiled, the robot must do what its caption says.
TEST(CompiledProgramOnRobot, StoredValuesTheViewWouldChangeAreRefusedNotRunOtherwise)
{
    // A stored project with its caption and the check that the robot does what the caption says.
    // The check is used only if the compile does not refuse the project.
    struct StoredCase {
        std::string shown; // the caption
        FakeProject project;
        bool treeHoldsUart;
        Inputs inputs;
        // Runs the robot and returns true when its effect matches the caption.
        std::function<bool(RobotSimulator&)> runsAsShown;
    };
    const auto branchCase = [](const ConditionCase& c) {
        return StoredCase{
            caseName(c), branches(c), false, c.inputs, [holds = c.holds](RobotSimulator& robot) {
                return runUntilStopSignal(robot, 1000) && robot.outputBit('C', kLed1) == holds &&
                       robot.outputBit('C', kLed2) != holds;
            }};
    };
    const auto when = [](const char* condition) { return Block{"IFCNT", {{"Condition", condition}}}; };
    const std::vector<Block> received255 = {pause("5"), capture("UART_Input")};
    // A single byte 255, so a comparison with 300, which does not fit a byte, is set against the
    // largest received value.
    const Inputs sends255{{}, -1, QByteArray(1, '\xFF')};

    std::vector<StoredCase> cases;
    // Each trailing note gives the comparison the robot would make, which differs from the
    // caption.
    cases.push_back(branchCase({{}, when("CNT1 > -5"), true}));   // the robot tests > 0
    cases.push_back(branchCase({{}, when("CNT1 != -1"), true}));  // != 0
    cases.push_back(branchCase({{}, when("CNT1 == -1"), false})); // == 0
    // The ELSIF form of the same stored condition must be refused too.
    cases.push_back(branchCase({{}, {"ELSIF", {{"Condition", "CNT1 > -5"}}}, true}));
    // A fractional constant against an 8-bit variable: the robot would compare with 0, which no
    // value is below.
    cases.push_back(branchCase({{}, when("CHAR1 < 0.5"), true})); // < 0, never true
    cases.push_back(branchCase({received255, when("UART_Input == 300"), false, sends255}));
    cases.push_back(branchCase(
        {received255, {"IFUART", {{"Operator", "=="}, {"UART Input", "300"}}}, false, sends255})); // == 255
    cases.push_back(
        branchCase({{assign("CNT10", "255")},
                    {"IFVAR", {{"Select Variable", "CNT10"}, {"Operator", ">="}, {"Variable Value", "256"}}},
                    false})); // >= 255
    // A word never equals a number; the robot would compare with 0.
    cases.push_back(branchCase({{}, when("CNT1 == abc"), false}));
    cases.push_back(branchCase({{}, when("CHAR1 == abc"), false}));
    cases.push_back(branchCase({{}, when("LONG2 == abc"), false}));
    cases.push_back(branchCase({{assign("CHAR1", "2")}, when("INT1 == abc AND CHAR1 == 2"), false}));
    // A word is sent as its first character, which the view quotes alone.
    cases.push_back(branchCase(
        {{assign("CHAR1", "97")},
         {"IFVAR", {{"Select Variable", "CHAR1"}, {"Operator", "=="}, {"Variable Value", "abc"}}},
         false})); // == 97
    // A released switch reads 0, a pressed one 1.
    cases.push_back(branchCase({{}, when("Switch1 == 256"), false})); // == 0
    // -15 as a byte is 241, which no switch value reaches, although the caption's >= -15 holds for
    // 0.
    cases.push_back(branchCase({{}, when("Switch1 >= -15"), true}));  // >= 241
    {
        FakeProject project;
        project.add("UART", {{"UART Output Type", "TEXT"}, {"Output Text", "'A'xyz"}});
        project.add(kMarker.kind, kMarker.attributes);
        // The caption is the raw text; the robot would send only "A" for it, as the trailing note
        // says.
        cases.push_back({"'A'xyz", std::move(project), true, {}, [](RobotSimulator& robot) {
                             runUntilStopSignal(robot, 1000);
                             robot.run(RobotSimulator::cyclesOf(20));
                             // Here the check expects the caption's full text on the serial line.
                             return text(robot.serialOutput()) == "'A'xyz"; // A
                         }});
    }
    {
        FakeProject project;
        project.setAttribute(0, "LCD INIT", "Yes");
        // An output type that is neither TEXT nor VARIABLE: the view shows the caption as "Output
        // : " with nothing after it.
        project.add("LCD", {{"Clear Screen", "No"},
                            {"Home", "No"},
                            {"Goto X(0-15)", ""},
                            {"Goto Y(0-1)", ""},
                            {"LCD Output Type", "xyz"},
                            {"Output Text", "Hi"}});
        project.add(kMarker.kind, kMarker.attributes);
        cases.push_back({"Output : ", std::move(project), false, {}, [](RobotSimulator& robot) {
                             runUntilStopSignal(robot, 1000);
                             // The caption shows no output, so the check expects the first line to
                             // stay blank, where the robot would show Hi.
                             return robot.lcd().line(0) == std::string(16, ' '); // Hi
                         }});
    }
    // Blocks that hold the output their type does not show: the robot
    // would send or show it too.
    const auto outputs = [](const char* kind, const char* type, const char* text, const char* variable) {
        if (kind == std::string("LCD"))
            return Block{kind,
                         {{"Clear Screen", "No"},
                          {"Home", "No"},
                          {"LCD Output Type", type},
                          {"Output Text", text},
                          {"Output Variable", variable}}};
        return Block{kind,
                     {{"UART Output Type", type}, {"Output Text", text}, {"Output Variable", variable}}};
    };
    // Every serial case sets treeHoldsUart, so the UART header is compiled in and bytes go out at
    // the configured rate.
    const auto serialCase = [&](std::string shown, const std::vector<Block>& blocks, std::string sent) {
        FakeProject project;
        for (const Block& block : blocks)
            project.add(block.kind, block.attributes);
        project.add(kMarker.kind, kMarker.attributes);
        // The check captures the expected bytes by value, because the local sent is gone once
        // serialCase returns.
        return StoredCase{std::move(shown), std::move(project), true, {}, [sent](RobotSimulator& robot) {
                              runUntilStopSignal(robot, 1000);
                              robot.run(RobotSimulator::cyclesOf(20));
                              return text(robot.serialOutput()) == sent;
                          }};
    };
    const auto displayCase = [&](std::string shown, const Block& block, std::string line) {
        FakeProject project;
        project.setAttribute(0, "LCD INIT", "Yes");
        project.add(block.kind, block.attributes);
        project.add(kMarker.kind, kMarker.attributes);
        // Pads the expected line to the display's 16 columns, matching how LcdModel reports a
        // line.
        line.resize(16, ' ');
        return StoredCase{std::move(shown), std::move(project), false, {}, [line](RobotSimulator& robot) {
                              runUntilStopSignal(robot, 1000);
                              return robot.lcd().line(0) == line;
                          }};
    };
    // The robot would send Hi0, then a line break and Hi0; then " 0"; then a
    // line break and 0; and show Hi0 twice.
    cases.push_back(serialCase(
        "Hi | NEWLINE", {outputs("UART", "TEXT", "Hi", "CHAR1"), outputs("UART", "NEWLINE", "Hi", "CHAR2")},
        "Hi\n\r"));
    cases.push_back(serialCase("INT1", {outputs("UART", "VARIABLE", " ", "INT1")}, "0"));
    cases.push_back(serialCase("NEWLINE", {outputs("UART", "NEWLINE", "", "INT1")}, "\n\r"));
    cases.push_back(displayCase("Output : Hi", outputs("LCD", "TEXT", "Hi", "CHAR1"), "Hi"));
    cases.push_back(displayCase("Output : CHAR1", outputs("LCD", "VARIABLE", "Hi", "CHAR1"), "0"));
    {
        FakeProject project;
        // A CHAR variable stored as a word; the robot would store its first character, 97, and
        // print that.
        project.add("VARIABLE", constant("CHAR1", "abc"));
        project.add(print("CHAR1").kind, print("CHAR1").attributes);
        project.add(kMarker.kind, kMarker.attributes);
        cases.push_back({"CHAR1 = abc", std::move(project), true, {}, [](RobotSimulator& robot) {
                             runUntilStopSignal(robot, 1000);
                             robot.run(RobotSimulator::cyclesOf(20));
                             return text(robot.serialOutput()) == "abc"; // 97
                         }});
    }
    {
        FakeProject project;
        // 40000 does not fit a 16-bit INT; the note gives 32767 as what the robot would print.
        project.add("VARIABLE", constant("INT1", "40000"));
        project.add(print("INT1").kind, print("INT1").attributes);
        project.add(kMarker.kind, kMarker.attributes);
        cases.push_back({"INT1 = 40000", std::move(project), true, {}, [](RobotSimulator& robot) {
                             runUntilStopSignal(robot, 1000);
                             robot.run(RobotSimulator::cyclesOf(20));
                             return text(robot.serialOutput()) == "40000"; // 32767
                         }});
    }
    {
        FakeProject project;
        project.add("LED", led("LED1 ON"));
        // 99999 exceeds the 16-bit millisecond limit; the robot would wait only 65535 ms, so LED1
        // would turn off within the 70-second run.
        project.add("TIMER", {{"Unit of Measure", "Millisecond"}, {"Timer Value", "99999"}});
        project.add("LED", led("LED1 OFF"));
        cases.push_back({"99999 Millisecond", std::move(project), false, {}, [](RobotSimulator& robot) {
                             robot.runUntil([&] { return !robot.bitChanges('C', kLed1, false).empty(); },
                                            RobotSimulator::cyclesOf(70'000));
                             // The caption's 99999 ms wait means LED1 should still be on after 70
                             // seconds.
                             return robot.bitChanges('C', kLed1, false).empty(); // 65535 ms
                         }});
    }
    for (StoredCase& c : cases) {
        SCOPED_TRACE(c.shown);
        const CompileRun run = compileProject(c.project, c.treeHoldsUart);
        // Each case must be refused with the missing-attribute failure and this exact message.
        EXPECT_EQ(run.result.failure, CompileFailure::MissingAttribute);
        EXPECT_EQ(run.result.message, "Please Set Attribute Value Properly!");
        // Only if a case slips through the refusal is it loaded and run, so its caption still
        // holds on the robot.
        if (run.result.ok()) {
            auto robot = loadRobot(c.project, c.treeHoldsUart, c.inputs);
            EXPECT_TRUE(c.runsAsShown(*robot)) << "the robot runs otherwise than the caption shows";
        }
    }
}

// ---- Whole programs ----------------------------------------------------------------

// The robot reads every constant in its variable's width: a program whose
// widths were off would take constants for opcodes and stray.
TEST(CompiledProgramOnRobot, ConstantsAndConditionsReadAsWritten)
{
    FakeProject project;
    // Constants of three widths in a row. A wrong width for any of them would throw off the
    // positions of the bytes that follow.
    project.add("VARIABLE", constant("INT1", "-300"));
    project.add("VARIABLE", constant("LONG1", "70000"));
    project.add("VARIABLE", constant("CHAR1", "'A'"));
    // -300 < -200 and 70000 == 70000 both hold, so LED1 lights and LED3 stays off in this chain.
    const qint16 both = project.add("IFCNT", {{"Condition", "INT1 < -200 AND LONG1 == 70000"}});
    project.add("LED", led("LED1 ON"));
    project.addEndRow(both, "ELS");
    project.add("LED", led("LED3 ON"));
    project.addEndRow(both, "ENDIF");
    // CHAR1 holds 'A', which compares equal to 65, so LED2 lights.
    const qint16 character =
        project.add("IFVAR", {{"Select Variable", "CHAR1"}, {"Operator", "=="}, {"Variable Value", "65"}});
    project.add("LED", led("LED2 ON"));
    project.addEndRow(character, "ENDIF");
    // INT1 holds -300, not 65, so this branch is skipped; LED3 stays off until the toggle after
    // it.
    const qint16 wide =
        project.add("IFVAR", {{"Select Variable", "INT1"}, {"Operator", "=="}, {"Variable Value", "65"}});
    project.add("LED", led("LED3 ON"));
    project.addEndRow(wide, "ENDIF");
    project.add("LED", led("TOGGLE LED3")); // reached only when every width was right

    const auto robot = runOnRobot(project);
    EXPECT_TRUE(robot->outputBit('C', kLed1));
    EXPECT_TRUE(robot->outputBit('C', kLed2));
    // Exactly one rising edge shows that neither earlier LED3 ON ran and that the final toggle
    // did.
    EXPECT_EQ(robot->bitChanges('C', kLed3, true).size(), 1u);
    EXPECT_TRUE(robot->outputBit('C', kLed3));
}

TEST(CompiledProgramOnRobot, CountedLoopRunsItsBodyUntilTheConditionFails)
{
    FakeProject project;
    // CNT1 starts at 0, so the loop body runs for 1, 2 and 3, toggling LED3 three times.
    const qint16 loop = project.add("WHILECNT", {{"Condition", "CNT1 < 3"}});
    project.add("COUNTER", {{"VARIABLE NAME", "CNT1"}, {"Operation", "Increment"}});
    project.add("LED", led("TOGGLE LED3"));
    project.addEndRow(loop, "ENDWHILECNT");
    // The left motor count was never touched, so == 0 holds and LED1 lights after the loop.
    const qint16 check = project.add(
        "IFMOTORCNT", {{"Select Motor", "LEFT_MOTOR_COUNT"}, {"Operator", "=="}, {"COUNT Value", "0"}});
    project.add("LED", led("LED1 ON"));
    project.addEndRow(check, "ENDIF");

    const auto robot = runOnRobot(project);
    EXPECT_EQ(robot->bitChanges('C', kLed3, true).size(), 2u) << "three toggles: on, off, on";
    EXPECT_TRUE(robot->outputBit('C', kLed3));
    EXPECT_TRUE(robot->outputBit('C', kLed1));
}

// Nested chains and loops, compiled from the tree: each program says, on the
// serial line, which of its bodies ran.
class StructureProgram {
public:
    FakeProject project;

    // A UART text block: each body tells, with one letter, that it ran.
    void say(const char* text) { project.add("UART", {{"UART Output Type", "TEXT"}, {"Output Text", text}}); }
    // Adds an IFCNT, ELSIF or WHILECNT block with a typed condition and returns its row id for
    // end().
    qint16 when(const char* kind, const char* condition)
    {
        return project.add(QLatin1String(kind), {{"Condition", condition}});
    }
    void set(const char* variable, const char* value) { project.add("VARIABLE", constant(variable, value)); }
    void step(const char* counter)
    {
        project.add("COUNTER", {{"VARIABLE NAME", counter}, {"Operation", "Increment"}});
    }
    // Appends an end row such as ELS, ENDIF or ENDWHILECNT, attached to the block that opened it.
    void end(qint16 block, const char* image) { project.addEndRow(block, QLatin1String(image)); }
};

// IF chains nested `depth` deep, every condition true; the innermost body says x.
void nestedChains(StructureProgram& p, int depth)
{
    // Row ids of the open chains, closed innermost first.
    std::vector<qint16> open;
    // CHAR1 is never assigned, and every case expects these conditions to hold, so "x" is sent
    // once.
    for (int i = 0; i < depth; ++i)
        open.push_back(p.when("IFCNT", "CHAR1 == 0"));
    p.say("x");
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        p.end(*it, "ENDIF");
}

// Counted loops nested `depth` deep that each run once; the innermost body says y.
void nestedLoops(StructureProgram& p, int depth)
{
    std::vector<qint16> open;
    // Each loop runs while CHAR2 is 0, and the innermost body sets it to 1. The inner loop then
    // ends, and each outer loop finds its condition false on its next test, so "y" is sent once.
    for (int i = 0; i < depth; ++i)
        open.push_back(p.when("WHILECNT", "CHAR2 == 0"));
    p.say("y");
    p.set("CHAR2", "1");
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        p.end(*it, "ENDWHILECNT");
}

TEST(CompiledProgramOnRobot, NestedChainsAndLoopsRunTheBodiesTheTreeSays)
{
    // A named program shape, the builder that adds its blocks, and the letters the serial line
    // must carry.
    const struct {
        const char* name;
        std::function<void(StructureProgram&)> build;
        const char* said;
    } kCases[] = {
        {"a false IF passes over a whole nested chain to its own ELS",
         [](StructureProgram& p) {
             // CHAR1 is 0, so the outer IF fails. The whole inner chain, with its ELSIF, ELS and
             // ENDIF, must be passed over to reach the outer ELS: "e" then "f".
             const qint16 outer = p.when("IFCNT", "CHAR1 == 1");
             const qint16 inner = p.when("IFCNT", "CHAR1 == 0");
             p.say("a");
             p.when("ELSIF", "CHAR1 == 0");
             p.say("b");
             p.end(inner, "ELS");
             p.say("c");
             p.end(inner, "ENDIF");
             p.say("d");
             p.end(outer, "ELS");
             p.say("e");
             p.end(outer, "ENDIF");
             p.say("f");
         },
         "ef"},
        {"after a taken branch a true ELSIF and the ELS are passed over",
         [](StructureProgram& p) {
             // The outer IF holds and the inner one fails, so "b" is sent. The outer ELSIF is true
             // but comes after a taken branch, so it and the outer ELS are skipped: "bf".
             const qint16 outer = p.when("IFCNT", "CHAR1 == 0");
             const qint16 inner = p.when("IFCNT", "CHAR1 == 1");
             p.say("a");
             p.end(inner, "ELS");
             p.say("b");
             p.end(inner, "ENDIF");
             p.when("ELSIF", "CHAR1 == 0");
             p.say("c");
             p.end(outer, "ELS");
             p.say("d");
             p.end(outer, "ENDIF");
             p.say("f");
         },
         "bf"},
        {"operands that look like IF marks in a skipped branch",
         [](StructureProgram& p) {
             // The outer condition fails. The blocks in its branch are constants whose bytes are
             // given beside them, and the skip must step over them whole to reach the ELS.
             const qint16 chain = p.when("IFCNT", "CHAR1 == 1");
             p.set("CHAR9", "255");                                // 7, 8, 255
             p.set("CHAR10", "255");                               // 7, 9, 255
             p.set("CHAR11", "255");                               // 7, 10, 255
             p.set("CHAR12", "255");                               // 7, 11, 255
             p.set("INT1", "-246");                                // 0x0A, 0xFF
             const qint16 inner = p.when("IFCNT", "INT1 == -245"); // 0x0B, 0xFF
             p.say("a");
             p.end(inner, "ENDIF");
             p.say("b");
             p.end(chain, "ELS");
             p.say("c");
             p.end(chain, "ENDIF");
             p.say("d");
         },
         "cd"},
        {"a false loop passes over a nested loop and a loop-end lookalike",
         [](StructureProgram& p) {
             // CNT1 is 0, so the outer loop never runs. Its skip passes the constant, shown with
             // its bytes, and the whole inner loop to land after the outer loop's end: only "c".
             const qint16 outer = p.when("WHILECNT", "CNT1 > 0");
             p.set("CHAR7", "255"); // 7, 6, 255
             const qint16 inner = p.when("WHILECNT", "CNT2 < 3");
             p.step("CNT2");
             p.say("a");
             p.end(inner, "ENDWHILECNT");
             p.say("b");
             p.end(outer, "ENDWHILECNT");
             p.say("c");
         },
         "c"},
        {"an inner loop runs in full on every pass of the outer one",
         [](StructureProgram& p) {
             // CNT2 is reset on each outer pass, so each outer pass sends three i's, then o.
             const qint16 outer = p.when("WHILECNT", "CNT1 < 2");
             p.set("CNT2", "0");
             const qint16 inner = p.when("WHILECNT", "CNT2 < 3");
             p.step("CNT2");
             p.say("i");
             p.end(inner, "ENDWHILECNT");
             p.say("o");
             p.step("CNT1");
             p.end(outer, "ENDWHILECNT");
             p.say("e");
         },
         "iiioiiioe"},
        {"a chain inside a loop, a loop inside a skipped branch",
         [](StructureProgram& p) {
             // CNT1 is 1, 2, 3 across the passes; only the second pass holds CNT1 == 2, giving
             // "f", "t", "f".
             const qint16 loop = p.when("WHILECNT", "CNT1 < 3");
             p.step("CNT1");
             const qint16 chain = p.when("IFCNT", "CNT1 == 2");
             p.say("t");
             p.end(chain, "ELS");
             p.say("f");
             p.end(chain, "ENDIF");
             p.end(loop, "ENDWHILECNT");
             // CNT1 ends at 3, so this IF fails. Its skip must pass a counted loop and an endless
             // WHILE1 loop; taking the endless loop would never let "e" be sent.
             const qint16 skipped = p.when("IFCNT", "CNT1 == 0");
             const qint16 inner = p.when("WHILECNT", "CNT2 < 3");
             p.step("CNT2");
             p.end(inner, "ENDWHILECNT");
             const qint16 endless = p.project.add("WHILE1");
             p.say("w");
             p.end(endless, "ENDWHILE1");
             p.end(skipped, "ENDIF");
             p.say("e");
         },
         "ftfe"},
        {"chains as deep as the compiler takes them", [](StructureProgram& p) { nestedChains(p, 19); }, "x"},
        {"loops as deep as the compiler takes them", [](StructureProgram& p) { nestedLoops(p, 20); }, "y"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StructureProgram program;
        c.build(program);
        // The marker after every program shows the whole structure ended where the tree ends.
        program.project.add(kMarker.kind, kMarker.attributes);
        // true, because each program's bodies speak over the serial line.
        auto robot = loadRobot(program.project, true, {});
        ASSERT_TRUE(runUntilStopSignal(*robot, 1000));
        robot->run(RobotSimulator::cyclesOf(20));
        EXPECT_EQ(text(robot->serialOutput()), c.said);
        EXPECT_TRUE(markerRanOnce(*robot)) << "the program ends where it should";
    }
}

// Both set-up headers, a counted loop over arithmetic and the serial line at
// 115200 baud, and a value on the display: the compiler's own whole program,
// with millisecond waits.
TEST(CompiledProgramOnRobot, HeadersLoopAndOutputsRunTogether)
{
    // Builds the compiler tests' counting-loop program with millisecond waits; it sets up both the
    // display and the serial port.
    FakeProject project = countingLoopProject(QStringLiteral("Millisecond"));
    project.add(kMarker.kind, kMarker.attributes);

    auto robot = loadRobot(project, true, {});
    ASSERT_TRUE(runUntilStopSignal(*robot, 1000));
    robot->run(RobotSimulator::cyclesOf(20));
    EXPECT_EQ(text(robot->serialOutput()), "-1012345678910");
    // 115200 baud shows as register value 7 with double speed on.
    EXPECT_EQ(robot->baudRateRegisterLow(), 7);
    EXPECT_TRUE(robot->doubleSpeed());
    EXPECT_EQ(robot->lcd().line(1), "  -2" + std::string(12, ' '));
    EXPECT_TRUE(markerRanOnce(*robot));
}

// The longest program the compiler takes lies below the boot loader, and the
// robot reads it to its last instruction.
TEST(CompiledProgramOnRobot, TheLongestProgramRunsToItsLastInstruction)
{
    FakeProject project;
    // This many zero-microsecond timers plus the LED block fills the code exactly to
    // kMaxCodeLength, as the assert below checks.
    for (int i = 0; i < 1684; ++i)
        project.add("TIMER", {{"Unit of Measure", "Microsecond"}, {"Timer Value", "0"}});
    project.add("LED", led("LED1 ON"));
    ProgramBuffers buffers;
    // ASSERT, because the length check and the run need a successful compile.
    ASSERT_TRUE(compileProject(project, false, true, &buffers).result.ok());
    ASSERT_EQ(buffers.codeLength(), ProgramBuffers::kMaxCodeLength);

    auto robot = loadRobot(project, false, {});
    // LED1 ON is the last block, so its pin shows that the robot read to the last instruction
    // before the end mark.
    ASSERT_TRUE(runUntilStopSignal(*robot, 1000));
    EXPECT_TRUE(robot->outputBit('C', kLed1));
}

// The compiler's structure program: the robot follows its inputs for as long
// as the endless loop runs.
TEST(CompiledProgramOnRobot, EndlessLoopFollowsTheSensorsThroughItsChain)
{
    // No marker is added: this program loops without end, and the test drives it step by step.
    auto robot = loadRobot(sensorLoopProject(), false, {});

    const struct {
        bool obstacle;
        bool switchPressed;
        const char* lines;
        int speed;
    } kSteps[] = {
        {false, false, "0110", 255}, {true, false, "0000", 0},    {false, true, "1010", 127},
        {true, true, "0000", 0},     {false, false, "0110", 255},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(std::string(step.lines));
        // Inputs change between steps and stay in place for the 5 ms the loop is given to react.
        robot->setInputPin('A', 4, step.obstacle);
        // A pressed switch pulls its pin low, so the pin level is the opposite of the pressed
        // flag.
        robot->setInputPin('C', 4, !step.switchPressed);
        robot->runMilliseconds(5);
        std::string lines;
        for (int bit = 0; bit < 4; ++bit)
            lines += robot->outputBit('C', bit) ? '1' : '0';
        EXPECT_EQ(lines, step.lines);
        EXPECT_EQ(robot->ocr1a(), step.speed);
        EXPECT_EQ(robot->ocr1b(), step.speed);
    }
    // No buzzer pulse means the stop signal never sounded, so the endless loop kept running
    // through every step.
    EXPECT_TRUE(robot->beeps().empty()) << "the loop never ends";
}

} // namespace
} // namespace ostrel::testing
