/* Endless and conditional loops (opcodes 5 and 6) and COUNTER (opcode 22). */
#ifndef LOOPS_H
#define LOOPS_H

void resetLoopState(void);
void endlessLoopInstruction(void);
void conditionalLoopInstruction(void);
void counterInstruction(void);

#endif
