#include "interpreter.h"

#include "arithmetic.h"
#include "assignment.h"
#include "conditions.h"
#include "hardware.h"
#include "lcd_instructions.h"
#include "loops.h"
#include "motor.h"
#include "pins.h"
#include "serial_instructions.h"
#include "timer_output.h"
#include "wait.h"

#include <avr/interrupt.h>
#include <avr/pgmspace.h>

uint16_t fetchedByte;
char textBuffer[15];

void haltProgram(void)
{
    for (uint8_t beep = 0; beep < 3; ++beep) {
        BUZZER_PORT |= _BV(BUZZER_BIT);
        waitMilliseconds(100);
        BUZZER_PORT &= (uint8_t)~_BV(BUZZER_BIT);
        waitMilliseconds(100);
    }
    /* Interrupts stay on: wheel counts and queued serial bytes go on. */
    for (;;) {
    }
}

static void dispatch(uint8_t opcode)
{
    switch (opcode) {
    case 0:
        timerMicrosecondsInstruction();
        break;
    case 1:
        timerMillisecondsInstruction();
        break;
    case 2:
        timerSecondsInstruction();
        break;
    case 3:
        outputBitInstruction();
        break;
    case 4:
        motorInstruction();
        break;
    case 5:
        endlessLoopInstruction();
        break;
    case 6:
        conditionalLoopInstruction();
        break;
    case 7:
        variableInstruction();
        break;
    case 8:
        ifInstruction();
        break;
    case 9:
        elsifInstruction();
        break;
    case 10:
        elsInstruction();
        break;
    case 11:
        endifInstruction();
        break;
    case 12:
        uartBaudInstruction();
        break;
    case 13:
        uartTextInstruction();
        break;
    case 15:
        lcdControlInstruction();
        break;
    case 16:
        lcdTextInstruction();
        break;
    case 17:
        uartVariableInstruction();
        break;
    case 18:
        lcdVariableInstruction();
        break;
    case 20:
        variableOperatorInstruction();
        break;
    case 21:
        constantOperatorInstruction();
        break;
    case 22:
        counterInstruction();
        break;
    case 23:
        uartLineEndInstruction();
        break;
    default:
        /* Every opcode without a handler, the 0xFF that ends each program among them. */
        haltProgram();
    }
}

void runtimeMain(void)
{
    programCounter = PROGRAM_START;
    uint8_t marker = nextProgramByte();
    initHardware();
    if (marker != 0xFF)
        haltProgram();
    resetLoopState();
    resetIfState();
    for (;;) {
        /* Kept in RAM as every instruction fetches: the waits' timing table
         * counts this store in each timer instruction's length. */
        fetchedByte = nextProgramByte();
        dispatch((uint8_t)fetchedByte);
    }
}

int main(void)
{
    runtimeMain();
}
