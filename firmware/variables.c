/*
 * Holds the program's variables and maps each variable number to its storage or its hardware.
 * Reads come from the arrays, the ADC, input pins, the wheel counters, or the last infrared and
 * serial values. Stores reach only the array-backed numbers and the wheel counters. constantWidth
 * and variableWritable give skipInstruction the operand layout it needs to pass over a VARIABLE
 * instruction.
 */
#include "variables.h"

#include "motor.h"
#include "pins.h"

#include <avr/io.h>

uint8_t charVars[32];
int16_t intVars[32];
int32_t longVars[10];
uint8_t counterVars[10];
uint8_t irValue;
int16_t uartInputValue;

uint16_t readLdrValue(void)
{
    /* AVCC reference, right-adjusted, single-ended ADC6. */
    ADMUX = _BV(REFS0) | LDR_ADC_CHANNEL;
    /* Starts one conversion and spins until the hardware clears ADSC, so every read is a fresh
       sample. */
    ADCSRA |= _BV(ADSC);
    while (ADCSRA & _BV(ADSC)) {
    }
    uint8_t low = ADCL; /* ADCL first: reading it locks ADCH until ADCH is read */
    uint8_t high = ADCH;
    /* Dropping the two low bits of the 10-bit result leaves 0 to 255; a raw 1023 reads as 255. */
    return (uint16_t)(((uint16_t)high << 8) | low) >> 2;
}

static int32_t pinLevel(uint8_t pins, uint8_t bit)
{
    return (pins >> bit) & 1;
}

/* Switches pull their line low when pressed. */
static int32_t switchPressed(uint8_t pins, uint8_t bit)
{
    return pinLevel(pins, bit) ^ 1;
}

/* The tests rely on the number ranges ascending, so each <= test sees only numbers above the
   earlier ranges. For example, 40 fails the CHAR test and reads intVars[6]. Any number above 97
   reads as 0. */
int32_t readVariable(uint8_t number)
{
    if (number <= VAR_CHAR_LAST)
        return charVars[number];
    if (number == VAR_LDR)
        return readLdrValue();
    if (number == VAR_IR_INPUT)
        return irValue;
    if (number <= VAR_INT_LAST)
        return intVars[number - VAR_INT_FIRST];
    if (number <= VAR_LONG_LAST)
        return longVars[number - VAR_LONG_FIRST];
    if (number >= VAR_CNT_FIRST && number <= VAR_CNT_LAST)
        return counterVars[number - VAR_CNT_FIRST];
    switch (number) {
    case VAR_LEFT_COUNT: return getLeftCount();
    case VAR_RIGHT_COUNT: return getRightCount();
    case VAR_BOTTOM_LEFT: return pinLevel(PINA, SENSOR_BOTTOM_LEFT_BIT);
    case VAR_BOTTOM_CENTER: return pinLevel(PINA, SENSOR_BOTTOM_CENTER_BIT);
    case VAR_BOTTOM_RIGHT: return pinLevel(PINA, SENSOR_BOTTOM_RIGHT_BIT);
    case VAR_FRONT_LEFT: return pinLevel(PINA, SENSOR_FRONT_LEFT_BIT);
    case VAR_FRONT_CENTER: return pinLevel(PINA, SENSOR_FRONT_CENTER_BIT);
    case VAR_FRONT_RIGHT: return pinLevel(PINA, SENSOR_FRONT_RIGHT_BIT);
    case VAR_SWITCH1: return switchPressed(SWITCH1_PIN, SWITCH1_BIT);
    case VAR_SWITCH2: return switchPressed(SWITCH_D_PIN, SWITCH2_BIT);
    case VAR_SWITCH3: return switchPressed(SWITCH_D_PIN, SWITCH3_BIT);
    case VAR_UART_INPUT: return uartInputValue;
    default: return 0;
    }
}

uint8_t constantWidth(uint8_t number)
{
    if (number >= VAR_INT_FIRST && number <= VAR_INT_LAST)
        return 2;
    if (number >= VAR_LONG_FIRST && number <= VAR_RIGHT_COUNT)
        return 4;
    return 1;
}

uint8_t variableWritable(uint8_t number)
{
    /* Accepts exactly the numbers for which storeVariable returns 1. */
    return number <= VAR_CHAR_LAST || (number >= VAR_INT_FIRST && number <= VAR_RIGHT_COUNT)
        || (number >= VAR_CNT_FIRST && number <= VAR_CNT_LAST);
}

uint8_t storeVariable(uint8_t number, int32_t value)
{
    /* Narrow destinations keep only the low bits: 300 stores in a CHAR as 44, and 70000 stores in
       an INT as 4464. */
    if (number <= VAR_CHAR_LAST)
        charVars[number] = (uint8_t)value;
    else if (number >= VAR_INT_FIRST && number <= VAR_INT_LAST)
        intVars[number - VAR_INT_FIRST] = (int16_t)(uint16_t)value;
    else if (number >= VAR_LONG_FIRST && number <= VAR_LONG_LAST)
        longVars[number - VAR_LONG_FIRST] = value;
    else if (number == VAR_LEFT_COUNT)
        setLeftCount(value);
    else if (number == VAR_RIGHT_COUNT)
        setRightCount(value);
    else if (number >= VAR_CNT_FIRST && number <= VAR_CNT_LAST)
        counterVars[number - VAR_CNT_FIRST] = (uint8_t)value;
    else
        return 0;
    return 1;
}
