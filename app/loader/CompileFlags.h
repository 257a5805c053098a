#pragma once

namespace ostrel {

// The flags that the Program command, the tree flattening and the compiler
// share for one programming run.
struct CompileFlags {
    // The program needs the UART set-up header. Cleared by the Program
    // command, set by the flattening for a UART block and by the coders for
    // anything else that talks to the serial port.
    bool uartUsed = false;
    // No required attribute was missing in the current pass.
    bool compileOk = false;
    // The compiler runs once more after a good first pass, so that a UART
    // use found late in the tree still gets its header.
    bool secondPassPending = false;
};

} // namespace ostrel
