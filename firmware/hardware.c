#include "hardware.h"

#include "motor.h"
#include "pins.h"
#include "uart.h"

#include <avr/interrupt.h>
#include <avr/io.h>

void initMotorPwm(void)
{
    /* 8-bit fast PWM on OC1A/OC1B, non-inverting, clock / 8: 3600 Hz. */
    TCCR1A = 0xA1;
    TCCR1B = 0x0A;
}

void initAdc(void)
{
    /* Converter on, single conversions without interrupt, clock / 128. */
    ADCSRA = 0x87;
}

void initHardware(void)
{
    DDRA = DDRA_SETUP;
    DDRB = DDRB_SETUP;
    DDRC = DDRC_SETUP;
    DDRD = DDRD_SETUP;
    SWITCH1_PORT |= _BV(SWITCH1_BIT);
    SWITCH_D_PORT |= _BV(SWITCH2_BIT);
    SWITCH_D_PORT |= _BV(SWITCH3_BIT);
    initMotorPwm();
    initWheelCounters();
    initAdc();
    uartInit(UART_SETUP_57600);
    sei();
}
