#pragma once

#include <QString>

namespace ostrel {

class CompileSource;
class ProgramBuffers;
struct CompileFlags;

enum class CompileFailure {
    None,
    MissingAttribute, // a required attribute is empty or not one of its choices
    NestingTooDeep,   // more IF levels or loops open than the robot can track
    TextTooLong,      // a text that its count byte cannot hold
    ProgramTooLong,   // more code than the transfer can send
    UnreadableCondition, // a condition whose tokens do not form clauses
    UnpairedEndPart,  // a block never closed, or an end part with no block of its kind open
};

struct CompileResult {
    CompileFailure failure = CompileFailure::None;
    // The one message the user is to be shown; empty on success.
    QString message;
    // The condition that failed an UnreadableCondition compile.
    QString unreadableCondition;
    // The block the failure is about, the first in program order: of an
    // attribute missing or refused, a condition the robot cannot read, an
    // IF or loop nested too deep, a text too long. -1 for a failure of the
    // program as a whole (its length, a part out of place).
    qint16 refusedBlock = -1;

    bool ok() const { return failure == CompileFailure::None; }
};

// The compile driver: turns the tree table into the robot's byte program.
class Compiler {
public:
    static constexpr int kMaxIfDepth = 19;
    static constexpr int kMaxLoopDepth = 20;

    Compiler(const CompileSource& source, ProgramBuffers& buffers, CompileFlags& flags);

    // Compiles the tree table, a second time when a second pass is pending
    // (so the header sees every UART use), and on success lays the program
    // into the image behind the firmware. A failed compile leaves the image
    // untouched and returns the failure with one message, whatever and
    // however much is wrong; the caller ends the run and shows the message
    // (showCompileRefusal).
    CompileResult scanElements();

    // START asks for the LCD set-up.
    bool isLCDInclude() const;

private:
    CompileResult runPass();

    const CompileSource& m_source;
    ProgramBuffers& m_buffers;
    CompileFlags& m_flags;
};

// The text shown for a failure.
QString compileFailureText(CompileFailure failure, int codeLength = 0, const QString& condition = {});

// The box that tells the user why the program was not sent: the message, OK,
// the critical icon and the program's title.
void showCompileRefusal(const QString& message);

} // namespace ostrel
