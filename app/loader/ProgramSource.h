#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace ostrel {

// What the link needs of the compiler: the project compiled as it stands at
// the moment the robot answers, laid into the program image.
class ProgramSource {
public:
    virtual ~ProgramSource() = default;

    // The Program command's preparation: the tree flattened into the tree
    // table, the UART flag cleared before that and a second pass asked for.
    virtual void prepareRun() = 0;

    // Compiles both passes. True when the program image holds the new program;
    // false after a compile error, whose message has not been shown yet.
    virtual bool scanElements() = 0;

    // The message of the last failed compile, verbatim.
    virtual QString refusalMessage() const = 0;

    // The block that the last failed compile's message is about; -1 when it
    // named none.
    virtual qint16 refusedBlock() const { return -1; }

    // The code length of the last good compile.
    virtual int codeLength() const = 0;

    // Entries 0 to 15,000; entry a + 1 holds flash address a.
    virtual const std::vector<quint8>& programImage() const = 0;
};

} // namespace ostrel
