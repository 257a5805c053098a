#include "CompilerFixture.h"

#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

constexpr int kLed1 = 5;
constexpr int kLed2 = 6;
constexpr int kLed3 = 7;

Attributes constant(const char* variable, const char* value)
{
    return {{"VARIABLE NAME", variable}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", value}};
}

Attributes led(const char* output)
{
    return {{"Select Output", output}};
}

// Runs a compiled program on the robot's firmware until it ends.
std::unique_ptr<ostrel::test::RobotSimulator> runOnRobot(const FakeProject& project)
{
    ProgramBuffers buffers;
    const CompileRun run = compileProject(project, false, true, &buffers);
    EXPECT_TRUE(run.result.ok()) << run.result.message.toStdString();
    auto robot = std::make_unique<ostrel::test::RobotSimulator>();
    const auto& image = buffers.programImage();
    const auto begin = image.begin() + ProgramBuffers::kMarkerIndex;
    robot->writeFlash(ostrel::test::RobotSimulator::kProgramAddress,
                      std::vector<std::uint8_t>(begin, begin + buffers.codeLength() + 3));
    EXPECT_TRUE(robot->runUntilHalted(20'000'000)) << "the program reaches its end mark";
    return robot;
}

// The robot reads every constant in its variable's width: a program whose
// widths were off would take constants for opcodes and stray.
TEST(CompiledProgramOnRobot, ConstantsAndConditionsReadAsWritten)
{
    FakeProject project;
    project.add("VARIABLE", constant("INT1", "-300"));
    project.add("VARIABLE", constant("LONG1", "70000"));
    project.add("VARIABLE", constant("CHAR1", "'A'"));
    const qint16 both = project.add("IFCNT", {{"Condition", "INT1 < -200 AND LONG1 == 70000"}});
    project.add("LED", led("LED1 ON"));
    project.addEndRow(both, "ELS");
    project.add("LED", led("LED3 ON"));
    project.addEndRow(both, "ENDIF");
    const qint16 character =
        project.add("IFVAR", {{"Select Variable", "CHAR1"}, {"Operator", "=="}, {"Variable Value", "65"}});
    project.add("LED", led("LED2 ON"));
    project.addEndRow(character, "ENDIF");
    const qint16 wide =
        project.add("IFVAR", {{"Select Variable", "INT1"}, {"Operator", "=="}, {"Variable Value", "'A'"}});
    project.add("LED", led("LED3 ON"));
    project.addEndRow(wide, "ENDIF");
    project.add("LED", led("TOGGLE LED3")); // reached only when every width was right

    const auto robot = runOnRobot(project);
    EXPECT_TRUE(robot->outputBit('C', kLed1));
    EXPECT_TRUE(robot->outputBit('C', kLed2));
    EXPECT_EQ(robot->bitChanges('C', kLed3, true).size(), 1u);
    EXPECT_TRUE(robot->outputBit('C', kLed3));
}

TEST(CompiledProgramOnRobot, CountedLoopRunsItsBodyUntilTheConditionFails)
{
    FakeProject project;
    const qint16 loop = project.add("WHILECNT", {{"Condition", "CNT1 < 3"}});
    project.add("COUNTER", {{"VARIABLE NAME", "CNT1"}, {"Operation", "Increment"}});
    project.add("LED", led("TOGGLE LED3"));
    project.addEndRow(loop, "ENDWHILECNT");
    const qint16 check = project.add(
        "IFMOTORCNT", {{"Select Motor", "LEFT_MOTOR_COUNT"}, {"Operator", "=="}, {"COUNT Value", "0"}});
    project.add("LED", led("LED1 ON"));
    project.addEndRow(check, "ENDIF");

    const auto robot = runOnRobot(project);
    EXPECT_EQ(robot->bitChanges('C', kLed3, true).size(), 2u) << "three toggles: on, off, on";
    EXPECT_TRUE(robot->outputBit('C', kLed3));
    EXPECT_TRUE(robot->outputBit('C', kLed1));
}

} // namespace
} // namespace ostrel::testing
