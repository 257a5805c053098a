/* Interrupt-driven serial port driver with a transmit and a receive ring. */
#ifndef UART_H
#define UART_H

#include <stdint.h>

/* Set-up word: bits 0 to 14 are UBRR, bit 15 asks for double speed. */
#define UART_DOUBLE_SPEED 0x8000U
#define UART_SETUP_57600 7U
/* uartGetChar's result when no byte is waiting. */
#define UART_NO_BYTE 0x0100U

void uartInit(uint16_t setupWord);
uint16_t uartGetChar(void);
void uartPutChar(uint8_t c);
void uartPutString(const char* text);

#endif
