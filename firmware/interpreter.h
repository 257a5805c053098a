/* Fetch and dispatch of the byte program that the compiler writes behind the
 * firmware, and the one stop path of a run. */
#ifndef INTERPRETER_H
#define INTERPRETER_H

#include <stdint.h>

/* The byte program starts here with its marker byte; the firmware lies below. */
#define PROGRAM_START 0x2400UL
/* The chip's 16 KB of flash end here; nothing of a program lies at or beyond it. */
#define FLASH_END 0x4000UL

extern uint32_t programCounter;
extern uint16_t fetchedByte;
extern uint16_t operandByte;
extern char textBuffer[15];

void runtimeMain(void) __attribute__((noreturn));
void haltProgram(void) __attribute__((noreturn));

/* The byte at the program counter, without moving it. */
uint8_t peekProgramByte(void);
/* The byte at the program counter; the counter moves past it. */
uint8_t nextProgramByte(void);
/* The byte at any flash address of the program area. */
uint8_t programByteAt(uint32_t address);

#endif
