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

/* Opcodes 0 to 23 have entries of their own (14 and 19 halt); the output
 * bit instruction's sub-codes follow them and stand in for its opcode, so
 * that an instruction of either kind costs one dispatch. */
#define OPCODE_COUNT 24
#define OUTPUT_BIT_OPCODE 3
#define FIRST_OUTPUT_BIT_ENTRY OPCODE_COUNT
#define ENTRY_COUNT (FIRST_OUTPUT_BIT_ENTRY + OUTPUT_BIT_SUB_CODES)

/* The flash word at an entry of the dispatch table, read straight into Z, where
 * the indirect jump takes it from. */
static inline __attribute__((always_inline)) const void* entryTarget(const void* const* entry)
{
    const void* target = entry;
    __asm__("lpm __tmp_reg__, Z+\n\t"
            "lpm r31, Z\n\t"
            "mov r30, __tmp_reg__"
            : "+z"(target));
    return target;
}

void runtimeMain(void)
{
    /* Labels taken as values (a GNU C extension): each entry jumps back to
     * the fetch where a handler table would add a call and a return. */
    static const void* const kEntries[ENTRY_COUNT] PROGMEM = {
        /* Opcode 3 never reaches its own entry: its sub-code's is taken. */
        &&timerMicroseconds, &&timerMilliseconds, &&timerSeconds, &&undefined,
        &&motor, &&endlessLoop, &&conditionalLoop, &&variable,
        &&ifChain, &&elsifChain, &&elsChain, &&endifChain,
        &&uartBaud, &&uartText, &&undefined, &&lcdControl,
        &&lcdText, &&uartVariable, &&lcdVariable, &&undefined,
        &&variableOperator, &&constantOperator, &&counter, &&uartLineEnd,
        &&led1On, &&led1Off, &&led2On, &&led2Off,
        &&led3On, &&led3Off, &&buzzerOn, &&buzzerOff,
        &&led1Toggle, &&led2Toggle, &&led3Toggle, &&buzzerToggle,
    };

    programCounter = PROGRAM_START;
    uint8_t marker = nextProgramByte();
    initHardware();
    if (marker != 0xFF)
        haltProgram();
    resetLoopState();
    resetIfState();
    for (;;) {
        uint8_t entry = nextProgramByte();
        if (entry != OUTPUT_BIT_OPCODE) {
            /* The 0xFF that ends each program among them. */
            if (entry >= OPCODE_COUNT)
                haltProgram();
        } else {
            uint8_t subCode = nextProgramByte();
            if (subCode >= OUTPUT_BIT_SUB_CODES)
                haltProgram();
            entry = FIRST_OUTPUT_BIT_ENTRY + subCode;
        }
        goto *entryTarget(&kEntries[entry]);

    timerMicroseconds: timerMicrosecondsInstruction(); continue;
    timerMilliseconds: timerMillisecondsInstruction(); continue;
    timerSeconds: timerSecondsInstruction(); continue;
    motor: motorInstruction(); continue;
    endlessLoop: endlessLoopInstruction(); continue;
    conditionalLoop: conditionalLoopInstruction(); continue;
    variable: variableInstruction(); continue;
    ifChain: ifInstruction(); continue;
    elsifChain: elsifInstruction(); continue;
    elsChain: elsInstruction(); continue;
    endifChain: endifInstruction(); continue;
    uartBaud: uartBaudInstruction(); continue;
    uartText: uartTextInstruction(); continue;
    lcdControl: lcdControlInstruction(); continue;
    lcdText: lcdTextInstruction(); continue;
    uartVariable: uartVariableInstruction(); continue;
    lcdVariable: lcdVariableInstruction(); continue;
    variableOperator: variableOperatorInstruction(); continue;
    constantOperator: constantOperatorInstruction(); continue;
    counter: counterInstruction(); continue;
    uartLineEnd: uartLineEndInstruction(); continue;
    led1On: outputBitAction(0); continue;
    led1Off: outputBitAction(1); continue;
    led2On: outputBitAction(2); continue;
    led2Off: outputBitAction(3); continue;
    led3On: outputBitAction(4); continue;
    led3Off: outputBitAction(5); continue;
    buzzerOn: outputBitAction(6); continue;
    buzzerOff: outputBitAction(7); continue;
    led1Toggle: outputBitAction(8); continue;
    led2Toggle: outputBitAction(9); continue;
    led3Toggle: outputBitAction(10); continue;
    buzzerToggle: outputBitAction(11); continue;
    undefined: haltProgram();
    }
}

int main(void)
{
    runtimeMain();
}
