/* Conditions and the IF / ELSIF / ELS / ENDIF chain (opcodes 8 to 11). */
#ifndef CONDITIONS_H
#define CONDITIONS_H

#include <stdint.h>

/* Reads the condition's tokens at the program counter; 1 when it holds. */
uint8_t evaluateCondition(uint8_t count);
/* The one decoder behind evaluating and skipping: with evaluate 0 it only
 * moves past the tokens and reads no variable. */
uint8_t walkCondition(uint8_t count, uint8_t evaluate);

void resetIfState(void);
void ifInstruction(void);
void elsifInstruction(void);
void elsInstruction(void);
void endifInstruction(void);

#endif
