/* TIMER instructions (opcodes 0 to 2) and the output bit instruction (opcode 3). */
#ifndef TIMER_OUTPUT_H
#define TIMER_OUTPUT_H

#include "pins.h"

#include <stdint.h>

void timerMicrosecondsInstruction(void);
void timerMillisecondsInstruction(void);
void timerSecondsInstruction(void);

/* Sub-codes 0 to 11 of the output bit instruction; any other halts. */
#define OUTPUT_BIT_SUB_CODES 12

/* Each action is one single-bit instruction on the output register, so the
 * other lines of the port (motor directions, a switch pull-up) stay as they are. */
#define SET_BIT(port, bit) ((port) |= _BV(bit))
#define CLEAR_BIT(port, bit) ((port) &= (uint8_t)~_BV(bit))
#define TOGGLE_BIT(port, bit)                                                  \
    do {                                                                       \
        if ((port) & _BV(bit))                                                 \
            CLEAR_BIT(port, bit);                                              \
        else                                                                   \
            SET_BIT(port, bit);                                                \
    } while (0)

/* The action of one output bit sub-code. The interpreter dispatches on the
 * opcode and the sub-code together and calls this with a constant, so each
 * action compiles to its own bit instruction with no switch left at run time. */
static inline __attribute__((always_inline)) void outputBitAction(uint8_t subCode)
{
    switch (subCode) {
    case 0: SET_BIT(LED_PORT, LED1_BIT); break;
    case 1: CLEAR_BIT(LED_PORT, LED1_BIT); break;
    case 2: SET_BIT(LED_PORT, LED2_BIT); break;
    case 3: CLEAR_BIT(LED_PORT, LED2_BIT); break;
    case 4: SET_BIT(LED_PORT, LED3_BIT); break;
    case 5: CLEAR_BIT(LED_PORT, LED3_BIT); break;
    case 6: SET_BIT(BUZZER_PORT, BUZZER_BIT); break;
    case 7: CLEAR_BIT(BUZZER_PORT, BUZZER_BIT); break;
    case 8: TOGGLE_BIT(LED_PORT, LED1_BIT); break;
    case 9: TOGGLE_BIT(LED_PORT, LED2_BIT); break;
    case 10: TOGGLE_BIT(LED_PORT, LED3_BIT); break;
    case 11: TOGGLE_BIT(BUZZER_PORT, BUZZER_BIT); break;
    }
}

#endif
