/*
 * Checks the Program path on trees built through the editor fixture. Each test drops blocks, sets
 * their attributes through the model and compiles them with a CompiledProgram bound to the
 * fixture's model and flow. It then compares the code bytes, the image around them, the run flags
 * or the failure and its message.
 */
#include "app/loader/CompiledProgram.h"
#include "tests/app/editor/EditorFixture.h"

namespace ostrel::testing {
namespace {

using Bytes = std::vector<quint8>;

class CompiledProgramTest : public EditorFixture {
protected:
    void set(int block, const QString& name, const QString& value)
    {
        model.setAttrValue(static_cast<qint16>(block), name, value);
    }

    Bytes compiledCode()
    {
        // prepareRun comes first on every call, so a second call within one test compiles the
        // edited tree afresh; the UART test relies on this.
        program.prepareRun();
        // When the scan fails, the streamed message prints the compiler's reason, and the bytes
        // are still returned so the comparison also reports.
        EXPECT_TRUE(program.scanElements()) << program.lastResult().message.toStdString();
        return program.buffers().code();
    }

    CompiledProgram program{model, flow};
};

TEST_F(CompiledProgramTest, CompilesTheTreeAsItStandsWithItsElsePart)
{
    const int check = dropAtEnd("IFCNT");
    set(check, "Condition", "UART_Input == 'A'");
    set(dropInto("LED", componentKey(check)), "Select Output", "LED2 ON");
    EXPECT_EQ(compiledCode(), (Bytes{12, 5, 8, 255, 3, 87, 0, 65, 3, 2, 10, 255, 11, 255}));
    const int length = program.codeLength();
    // The image holds the code right after the marker. The byte at marker + 1 is the first code
    // byte (12, as in the expected code), and the byte just past the code's end is 0xFF.
    EXPECT_EQ(program.programImage()[ProgramBuffers::kMarkerIndex + length + 1], 0xFF);
    EXPECT_EQ(program.programImage()[ProgramBuffers::kMarkerIndex + 1], 12);
}

TEST_F(CompiledProgramTest, EachRunStartsWithoutTheUartUnlessTheTreeNeedsIt)
{
    state.uartUsed = true; // left over from an earlier run
    set(dropAtEnd("LED"), "Select Output", "LED3 ON");
    // Although uartUsed was left true, the code holds only the LED block's two bytes.
    EXPECT_EQ(compiledCode(), (Bytes{3, 4}));

    set(0, "UART Baud Rate", "9600");
    set(dropAtEnd("UART"), "Output Text", "A");
    EXPECT_EQ(compiledCode(), (Bytes{12, 2, 3, 4, 13, 1, 65, 1, 10, 0}));
    // Adding a UART block to the tree sets the flag again on this run.
    EXPECT_TRUE(program.flags().uartUsed);
}

// The link says first that Program failed, and the window may hold the
// message back while the user types: the compile shows no box of its own.
TEST_F(CompiledProgramTest, FailedCompileGivesItsMessageOnceAndShowsNoBox)
{
    dropAtEnd("IFIR");
    dropAtEnd("IFSWITCH");
    program.prepareRun();
    // Neither IF block has its attributes set, so the scan stops with MissingAttribute.
    EXPECT_FALSE(program.scanElements());
    EXPECT_EQ(program.lastResult().failure, CompileFailure::MissingAttribute);
    EXPECT_EQ(program.refusalMessage(), QStringLiteral("Please Set Attribute Value Properly!"));
    EXPECT_TRUE(services.messageBoxes().empty());
}

} // namespace
} // namespace ostrel::testing
