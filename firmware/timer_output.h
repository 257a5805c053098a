/* TIMER instructions (opcodes 0 to 2) and the output bit instruction (opcode 3). */
#ifndef TIMER_OUTPUT_H
#define TIMER_OUTPUT_H

void timerMicrosecondsInstruction(void);
void timerMillisecondsInstruction(void);
void timerSecondsInstruction(void);
void outputBitInstruction(void);

#endif
