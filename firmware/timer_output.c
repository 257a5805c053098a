/*
 * Reads the duration operand of each TIMER instruction and busy-waits that long: two little-endian
 * bytes for microseconds and milliseconds, one byte for seconds.
 */
#include "timer_output.h"

#include "interpreter.h"
#include "wait.h"

static uint16_t nextProgramWord(void)
{
    uint8_t low = nextProgramByte();
    uint8_t high = nextProgramByte();
    return (uint16_t)(low | ((uint16_t)high << 8));
}

void timerMicrosecondsInstruction(void)
{
    waitMicroseconds(nextProgramWord());
}

void timerMillisecondsInstruction(void)
{
    waitMilliseconds(nextProgramWord());
}

void timerSecondsInstruction(void)
{
    waitSeconds(nextProgramByte());
}
