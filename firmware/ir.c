#include "ir.h"

#include "pins.h"

#include <avr/interrupt.h>
#include <avr/io.h>

/* Timer0, prescaler 8, from 151 to overflow: a 113.9 us decoder tick. */
#define TICK_PRESCALER_8 0x02
#define TICK_RELOAD 0x97
/* Timer2, prescaler 1024: 33.6 ms from 14, then 28.6 ms from 50; four
 * overflows make the 119.4 ms wait for a frame. */
#define WAIT_PRESCALER_1024 0x07
#define WAIT_START 0x0E
#define WAIT_RELOAD 0x32
#define WAIT_OVERFLOWS 4

/* Decoder tick counts. */
#define LEADER_MIN_TICKS 7
#define LEADER_MAX_TICKS 23
#define FIRST_SAMPLE_TICKS 24
#define TRANSITION_TICKS 16
#define NEXT_SAMPLE_TICKS 12
#define FRAME_BITS 12

static volatile uint8_t irTickFlag;
static volatile uint8_t irWaitOverflows;

/* irTickIsr */
ISR(TIMER0_OVF_vect)
{
    irTickFlag = 1;
    TCNT0 = TICK_RELOAD;
}

/* irWaitTimeoutIsr: the wait loop sees the end in TCCR2 itself. */
ISR(TIMER2_OVF_vect)
{
    if (++irWaitOverflows == WAIT_OVERFLOWS) {
        TCCR2 = 0;
        TIMSK &= (uint8_t)~_BV(TOIE2);
    } else {
        TCNT2 = WAIT_RELOAD;
    }
}

static uint8_t irPinHigh(void)
{
    return (IR_PIN & _BV(IR_BIT)) != 0;
}

static void waitForTick(void)
{
    while (!irTickFlag) {
    }
    irTickFlag = 0;
}

static uint16_t stopDecoder(uint16_t result)
{
    TCCR0 = 0;
    return result;
}

uint16_t readIrCode(void)
{
    TCCR0 = TICK_PRESCALER_8;
    TCNT0 = TICK_RELOAD;
    /* The tick on and the surrounding wait's time-out interrupt off. */
    TIMSK = _BV(TOIE0);
    irTickFlag = 0;

    /* The low after the first falling edge: half a bit or a whole bit. */
    uint8_t ticks = 0;
    while (!irPinHigh() && ticks != FIRST_SAMPLE_TICKS) {
        waitForTick();
        ++ticks;
    }
    if (ticks < LEADER_MIN_TICKS || ticks > LEADER_MAX_TICKS)
        return stopDecoder(IR_NO_CODE);
    while (ticks != FIRST_SAMPLE_TICKS) {
        waitForTick();
        ++ticks;
    }

    /* Toggle, five address and six command bits, each read in its first half. */
    uint16_t code = 1;
    for (uint8_t bit = 0; bit < FRAME_BITS; ++bit) {
        code <<= 1;
        uint8_t level = irPinHigh();
        if (level)
            code |= 1;
        uint8_t waited = 0;
        while (irPinHigh() == level) {
            if (waited == TRANSITION_TICKS)
                return stopDecoder(IR_NO_CODE);
            waitForTick();
            ++waited;
        }
        if (waited == TRANSITION_TICKS)
            return stopDecoder(IR_NO_CODE);
        for (uint8_t i = 0; i < NEXT_SAMPLE_TICKS; ++i)
            waitForTick();
    }
    /* The lowest address bit and the six command bits. */
    return stopDecoder(code & 0x7F);
}

uint8_t captureIrCode(void)
{
    TCCR2 = WAIT_PRESCALER_1024;
    TCNT2 = WAIT_START;
    irWaitOverflows = 0;
    TIFR = _BV(TOV2);
    TIMSK |= _BV(TOIE2);
    while (TCCR2 == WAIT_PRESCALER_1024 && irPinHigh()) {
    }
    if (TCCR2 == WAIT_PRESCALER_1024)
        return (uint8_t)readIrCode();
    return IR_NO_CODE;
}
