#include "timer_output.h"

#include "interpreter.h"
#include "pins.h"
#include "wait.h"

static uint16_t nextProgramWord(void)
{
    uint8_t low = nextProgramByte();
    uint8_t high = nextProgramByte();
    return (uint16_t)(low | ((uint16_t)high << 8));
}

void timerMicrosecondsInstruction(void)
{
    fetchedByte = nextProgramWord();
    waitMicroseconds(fetchedByte);
}

void timerMillisecondsInstruction(void)
{
    fetchedByte = nextProgramWord();
    waitMilliseconds(fetchedByte);
}

void timerSecondsInstruction(void)
{
    fetchedByte = nextProgramByte();
    waitSeconds(fetchedByte);
}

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

void outputBitInstruction(void)
{
    switch (nextProgramByte()) {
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
    default: haltProgram();
    }
}
