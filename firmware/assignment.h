/* The VARIABLE instruction (opcode 7): constants and input captures. */
#ifndef ASSIGNMENT_H
#define ASSIGNMENT_H

#include <stdint.h>

void assignVariable(uint8_t number);
void variableInstruction(void);

#endif
