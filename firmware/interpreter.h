/* Fetch and dispatch of the byte program that the compiler writes behind the
 * firmware, and the one stop path of a run. */
#ifndef INTERPRETER_H
#define INTERPRETER_H

#include <avr/pgmspace.h>
#include <stdint.h>

/* The byte program starts here with its marker byte; the firmware lies below. */
#define PROGRAM_START 0x2400UL
/* The chip's 16 KB of flash end here; nothing of a program lies at or beyond it. */
#define FLASH_END 0x4000UL

/* The whole flash lies below 64 KB, so a 16-bit counter addresses all of it.
 * It lives in the register pair r2:r3, which every file of the firmware is
 * built to leave alone, so that a fetch is a single flash read through Z. */
register uint16_t programCounter asm("r2");
extern char textBuffer[15];

void runtimeMain(void) __attribute__((noreturn));
void haltProgram(void) __attribute__((noreturn));

/* The byte at any flash address of the program area. */
static inline uint8_t programByteAt(uint16_t address)
{
    return pgm_read_byte(address);
}
/* The byte at the program counter, without moving it. */
static inline uint8_t peekProgramByte(void)
{
    return programByteAt(programCounter);
}
/* The byte at the program counter; the counter moves past it. A single
 * post-incrementing flash read, where the compiler would add to the counter
 * apart from the read. */
static inline __attribute__((always_inline)) uint8_t nextProgramByte(void)
{
    uint8_t byte;
    uint16_t address = programCounter;
    __asm__ volatile("lpm %0, Z+" : "=r"(byte), "+z"(address));
    programCounter = address;
    return byte;
}

#endif
