/*
 * Carries out the byte program's display instructions: each reads its operands at the program
 * counter and drives the display. Control operands 0 to 3 initialise, clear, home or place the
 * cursor; any other operand halts the run.
 */
#include "lcd_instructions.h"

#include "interpreter.h"
#include "lcd.h"
#include "variables.h"

#include <stdlib.h>

void lcdControlInstruction(void)
{
    uint8_t operand = nextProgramByte();
    switch (operand) {
    case 0:
        lcdInit(LCD_DISPLAY_ON);
        break;
    case 1:
        lcdClear();
        break;
    case 2:
        lcdHome();
        break;
    case 3: {
        /* Column in the high nibble, line in the low one (any non-zero: second line). */
        uint8_t position = nextProgramByte();
        /* For example, position 0x51 gives column 5 on the second line. */
        lcdGotoXY((uint8_t)(position >> 4), (uint8_t)(position & 0x0F));
        break;
    }
    default:
        haltProgram();
    }
}

void lcdTextInstruction(void)
{
    uint8_t count = nextProgramByte();
    /* A count of 0 prints nothing, and a 0x0A byte moves to the other line instead of printing. */
    while (count--)
        lcdPutChar(nextProgramByte());
}

void lcdVariableInstruction(void)
{
    ltoa(readVariable(nextProgramByte()), textBuffer, 10);
    lcdPutString(textBuffer);
}
