#pragma once

#include "app/loader/CompileFlags.h"
#include "app/loader/CompileSource.h"
#include "app/loader/ProgramBuffers.h"

#include <QString>

namespace ostrel {

// What the driver and the coders share while one pass runs.
struct CompileState {
    const CompileSource& source;
    ProgramBuffers& buffers;
    CompileFlags& flags;

    // A text of more than 255 characters: its count byte cannot hold it.
    bool textTooLong = false;
    // The first condition the robot would misread; empty when none.
    QString unreadableCondition;
    // The block whose attributes are being read; -1 while none is.
    qint16 block = -1;
    // The first block, in program order, with an attribute missing or
    // refused; -1 when none.
    qint16 refusedBlock = -1;
    // The first blocks, in program order, with a text too long and with a
    // condition the robot would misread; -1 when none.
    qint16 longTextBlock = -1;
    qint16 unreadableConditionBlock = -1;

    void write(int byte) { buffers.write(byte); }
    void advance() { buffers.advance(); }
    // A required attribute is missing, or a stored value refused; the walk
    // goes on and the driver reports the failed compile once, after it.
    void missingAttribute()
    {
        flags.compileOk = false;
        if (refusedBlock < 0)
            refusedBlock = block;
    }
    // A text its count byte cannot hold; nothing of it is written.
    void textTooLongFound()
    {
        if (!textTooLong)
            longTextBlock = block;
        textTooLong = true;
    }
    // A condition whose tokens do not form clauses; the first one is named.
    void unreadableConditionFound(const QString& condition)
    {
        if (!unreadableCondition.isEmpty())
            return;
        unreadableCondition = condition;
        unreadableConditionBlock = block;
    }
};

} // namespace ostrel
