/* Reading operands of the byte program and passing over whole instructions. */
#ifndef PROGRAM_READER_H
#define PROGRAM_READER_H

#include <stdint.h>

/* A little-endian constant of 1, 2 or 4 bytes at the program counter, widened
 * as a condition or an assignment reads it: 1 byte unsigned, 2 and 4 signed. */
int32_t nextProgramConstant(uint8_t width);

/* Moves the program counter past the instruction that starts at it, decoding
 * its length from its opcode and operands, so that operand bytes are never
 * taken for instructions. An opcode without a defined length (the 0xFF that
 * ends a program among them), a marker instruction without its 0xFF, or a
 * program counter outside the program area halts the program. */
void skipInstruction(void);

/* Moves the program counter past the tokens of a condition with this count. */
void skipCondition(uint8_t count);

#endif
