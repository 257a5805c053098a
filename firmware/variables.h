/* The program's variable store and the value of every variable number. */
#ifndef VARIABLES_H
#define VARIABLES_H

#include <stdint.h>

/* Variable numbers of the byte program. */
#define VAR_CHAR_FIRST 0
#define VAR_CHAR_LAST 31
#define VAR_LDR 32
#define VAR_IR_INPUT 33
#define VAR_INT_FIRST 34
#define VAR_INT_LAST 65
#define VAR_LONG_FIRST 66
#define VAR_LONG_LAST 75
#define VAR_LEFT_COUNT 76
#define VAR_RIGHT_COUNT 77
#define VAR_BOTTOM_LEFT 78
#define VAR_BOTTOM_CENTER 79
#define VAR_BOTTOM_RIGHT 80
#define VAR_FRONT_LEFT 81
#define VAR_FRONT_CENTER 82
#define VAR_FRONT_RIGHT 83
#define VAR_SWITCH1 84
#define VAR_SWITCH2 85
#define VAR_SWITCH3 86
#define VAR_UART_INPUT 87
#define VAR_CNT_FIRST 88
#define VAR_CNT_LAST 97

extern uint8_t charVars[32];
extern int16_t intVars[32];
extern int32_t longVars[10];
extern uint8_t counterVars[10];
extern uint8_t irValue;
extern int16_t uartInputValue;

int32_t readVariable(uint8_t number);
uint16_t readLdrValue(void);

/* Bytes of a constant compared with, or assigned to, the variable: 2 for INT,
 * 4 for LONG and the wheel counts, 1 for every other number. */
uint8_t constantWidth(uint8_t number);

/* CHAR, INT, LONG, the wheel counts and CNT: the numbers a store may write. */
uint8_t variableWritable(uint8_t number);

/* Stores the low bits of value that fit the destination; returns 0 and
 * stores nothing when the number names no writable variable. */
uint8_t storeVariable(uint8_t number, int32_t value);

#endif
