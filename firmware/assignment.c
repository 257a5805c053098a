#include "assignment.h"

#include "interpreter.h"
#include "ir.h"
#include "program_reader.h"
#include "uart.h"
#include "variables.h"

void assignVariable(uint8_t number)
{
    /* Captures take no value byte: the robot reads the input itself. The
     * infrared capture waits up to 119.4 ms for a frame; the serial one
     * never waits. */
    if (number == VAR_IR_INPUT) {
        irValue = captureIrCode();
        return;
    }
    if (number == VAR_UART_INPUT) {
        uartInputValue = (int16_t)uartGetChar();
        return;
    }
    /* Numbers that name nothing writable take no value byte: the next byte
     * is the next opcode. */
    if (!variableWritable(number))
        return;
    /* The compiler laid the value out in the variable's width. */
    storeVariable(number, nextProgramConstant(constantWidth(number)));
}

void variableInstruction(void)
{
    assignVariable(nextProgramByte());
}
