#include "arithmetic.h"

#include "calc.h"
#include "interpreter.h"
#include "variables.h"

/* Both operands are read before anything is stored, so the destination may
 * be an operand. A refused operator, a division by zero or a destination that
 * cannot be written stores nothing and ends the program; a counter keeps the
 * low 8 bits, as the assignment and COUNTER instructions store them. */
static void operate(uint8_t secondIsVariable)
{
    uint8_t destination = nextProgramByte();
    int32_t first = readVariable(nextProgramByte());
    uint8_t operatorCode = nextProgramByte();
    uint8_t operand = nextProgramByte();
    int32_t second = secondIsVariable ? readVariable(operand) : (int32_t)operand;
    int32_t result;
    if (!calculate(operatorCode, first, second, &result))
        haltProgram();
    if (!storeVariable(destination, result))
        haltProgram();
}

void variableOperatorInstruction(void)
{
    operate(1);
}

void constantOperatorInstruction(void)
{
    operate(0);
}
