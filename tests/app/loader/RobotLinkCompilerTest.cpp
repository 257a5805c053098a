/*
 * Runs the real compiler behind the robot link, against a project each test builds, and checks
 * what reaches the robot's flash. ProjectProgram adapts the compiler to the link's program
 * interface, and CompilerThroughLink exposes its members by reference so tests can set them
 * directly. The link calls prepareRun first, then scanElements once the robot answers. A scan that
 * fails hands its message to the link, which sends no pages.
 */
#include "app/loader/CompileFlags.h"
#include "app/loader/Compiler.h"
#include "app/loader/ProgramBuffers.h"
#include "tests/app/loader/CompilerFixture.h"
#include "tests/app/loader/LinkFixture.h"

namespace ostrel::testing {
namespace {

// The compiler on a project that the test builds, as the link's program.
class ProjectProgram : public ProgramSource {
public:
    FakeProject project;
    ProgramBuffers buffers;
    CompileFlags flags;
    Compiler compiler{project, buffers, flags};
    CompileResult result;
    bool treeHoldsUart = false;
    int flattened = 0;

    // Each run resets the UART flag and then sets it only when the tree holds a UART element. It
    // counts each flattening and marks the second pass as pending, which the compiler clears once
    // it has run that pass.
    void prepareRun() override
    {
        flags.uartUsed = false;
        ++flattened;
        if (treeHoldsUart)
            flags.uartUsed = true;
        flags.secondPassPending = true;
    }
    bool scanElements() override
    {
        // The result is kept so that refusalMessage can report why the scan failed.
        result = compiler.scanElements();
        return result.ok();
    }
    QString refusalMessage() const override { return result.message; }
    int codeLength() const override { return buffers.codeLength(); }
    const std::vector<quint8>& programImage() const override { return buffers.programImage(); }
};

// The link with the real compiler behind it.
class CompilerThroughLink : public LinkFixture {
protected:
    // These references alias the members of compiled, so a test's settings reach the compiler the
    // link actually runs.
    ProjectProgram compiled;
    FakeProject& project = compiled.project;
    ProgramBuffers& buffers = compiled.buffers;
    CompileFlags& flags = compiled.flags;
    bool& treeHoldsUart = compiled.treeHoldsUart;
    int& flattened = compiled.flattened;

    void SetUp() override { link = makeLink(surface, endOfRun, compiled); }
};

TEST_F(CompilerThroughLink, TheProjectIsCompiledWhenTheRobotAnswersAndReachesItsFlash)
{
    robotWithFirmware();
    project.add("LED", {{"Select Output", "LED1 ON"}});
    project.add("UART", {{"UART Output Type", "NEWLINE"}});
    treeHoldsUart = true;
    flags.uartUsed = true; // left over from an earlier run: the Program command clears it first
    link->programCommand();
    EXPECT_EQ(flattened, 1);
    EXPECT_TRUE(flags.secondPassPending);
    ASSERT_TRUE(runUntilIdle());

    EXPECT_FALSE(flags.secondPassPending) << "the compiler ran its second pass";
    const std::vector<quint8> code = buffers.code();
    ASSERT_GE(code.size(), 4u);
    EXPECT_EQ(code[0], 12) << "the UART header";
    const auto& flash = robot.flash();
    // The code is laid from 0x2401, after a 0xFF at 0x2400, and is followed by at least two 0xFF
    // bytes.
    EXPECT_EQ(flash[0x2400], 0xFF);
    EXPECT_TRUE(std::equal(code.begin(), code.end(), flash.begin() + 0x2401));
    EXPECT_EQ(flash[0x2401 + code.size()], 0xFF);
    EXPECT_EQ(flash[0x2402 + code.size()], 0xFF);
    EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
}

TEST_F(CompilerThroughLink, AMissingAttributeIsReportedOnceAndNothingIsSent)
{
    robotWithFirmware();
    project.add("LED", {{"Select Output", ""}});
    project.add("MOTOR", {{"Select Motor", ""}, {"Speed", "5"}});
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    // Both elements lack a value, yet the user sees only one box, and the run ends without writing
    // a page.
    ASSERT_EQ(fake.messageBoxes().size(), 1u);
    EXPECT_EQ(fake.messageBoxes()[0].request.text, "Please Set Attribute Value Properly!");
    EXPECT_EQ(surface.statusText(), "Programming Failed, Compile Error!!!");
    EXPECT_TRUE(robot.pagesWritten().empty());
    EXPECT_TRUE(surface.programButtonEnabled());
    EXPECT_FALSE(link->port().CM1().isOpen());
}

} // namespace
} // namespace ostrel::testing
