#include "loops.h"

#include "conditions.h"
#include "interpreter.h"
#include "program_reader.h"
#include "variables.h"

#define LOOP_STACK_ENTRIES 20
#define WHILE1_START 0
#define WHILE1_END 1
#define WHILECNT_END 0xFF

/* Return addresses of the open loops, oldest first: the low 16 bits of the
 * program counter, since the whole flash lies below 64 KB. */
static uint16_t loopStack[LOOP_STACK_ENTRIES];
static uint8_t loopDepth;

void resetLoopState(void)
{
    for (uint8_t i = 0; i < LOOP_STACK_ENTRIES; ++i)
        loopStack[i] = 0;
    loopDepth = 0;
}

/* Opening a loop beyond the stack, or ending one while none is open, would
 * read or write outside it. */
static void requireFreeEntry(void)
{
    if (loopDepth >= LOOP_STACK_ENTRIES)
        haltProgram();
}

static void requireOpenLoop(void)
{
    if (loopDepth == 0)
        haltProgram();
}

/* Passes over a loop body instruction by instruction, counting the
 * conditional loops nested in it, and stops after the loop's own end. */
static void skipToLoopEnd(void)
{
    uint8_t nested = 0;
    for (;;) {
        if (peekProgramByte() == 6 && programByteAt(programCounter + 1) == WHILECNT_END) {
            programCounter += 2;
            if (nested == 0)
                return;
            --nested;
            continue;
        }
        if (peekProgramByte() == 6)
            ++nested;
        skipInstruction();
    }
}

void endlessLoopInstruction(void)
{
    uint8_t part = nextProgramByte();
    if (part == WHILE1_START) {
        requireFreeEntry();
        loopStack[loopDepth++] = (uint16_t)programCounter;
    } else if (part == WHILE1_END) {
        requireOpenLoop();
        programCounter = loopStack[loopDepth - 1];
    }
}

void conditionalLoopInstruction(void)
{
    uint8_t count = nextProgramByte();
    if (count != WHILECNT_END) {
        /* Arrival: the entry points at the count, so the end can test again. */
        requireFreeEntry();
        loopStack[loopDepth] = (uint16_t)(programCounter - 1);
        if (evaluateCondition(count)) {
            ++loopDepth;
        } else {
            skipToLoopEnd();
            loopStack[loopDepth] = 0;
        }
        return;
    }
    requireOpenLoop();
    uint16_t entry = loopStack[loopDepth - 1];
    programCounter = entry;
    if (evaluateCondition(nextProgramByte()))
        return;
    skipToLoopEnd();
    loopStack[--loopDepth] = 0;
}

void counterInstruction(void)
{
    uint8_t number = nextProgramByte();
    uint8_t operation = nextProgramByte();
    /* Only CNT1 to CNT10 count; another number changes nothing. */
    if (number < VAR_CNT_FIRST || number > VAR_CNT_LAST)
        return;
    uint8_t* counter = &counterVars[number - VAR_CNT_FIRST];
    if (operation == 1)
        ++*counter;
    else if (operation == 2)
        --*counter;
}
