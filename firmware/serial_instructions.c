/*
 * Carries out the serial instructions. Each one reads its operands at the program counter and
 * leaves the counter on the next opcode. Each hands its bytes to the transmit ring.
 */
#include "serial_instructions.h"

#include "interpreter.h"
#include "uart.h"
#include "variables.h"

#include <avr/pgmspace.h>
#include <stdlib.h>

/* Set-up words of the baud codes 0 to 6: 2400 to 115200 baud, all exact at 7.3728 MHz. */
static const uint16_t kBaudSetupWords[] PROGMEM = {
    191, 95, 47, 23, 11, UART_SETUP_57600, UART_SETUP_57600 | UART_DOUBLE_SPEED,
};
#define BAUD_CODES (sizeof kBaudSetupWords / sizeof kBaudSetupWords[0])

void uartBaudInstruction(void)
{
    /* A code of 7 or more halts before the port is touched. The code byte is stepped over only
       after the set-up word has been applied. */
    uint8_t baudCode = peekProgramByte();
    if (baudCode >= BAUD_CODES)
        haltProgram();
    uartInit(pgm_read_word(&kBaudSetupWords[baudCode]));
    ++programCounter;
}

void uartTextInstruction(void)
{
    uint8_t count = nextProgramByte();
    while (count--)
        uartPutChar(nextProgramByte());
}

void uartVariableInstruction(void)
{
    ltoa(readVariable(nextProgramByte()), textBuffer, 10);
    uartPutString(textBuffer);
}

void uartLineEndInstruction(void)
{
    uartPutChar(0x00);
    uartPutChar(0x0A);
}
