#include "assignment.h"

#include "interpreter.h"
#include "program_reader.h"
#include "variables.h"

void assignVariable(uint8_t number)
{
    /* Numbers that name nothing writable take no value byte: the next byte
     * is the next opcode. */
    if (!variableWritable(number))
        return;
    /* The compiler laid the value out in the variable's width. */
    storeVariable(number, nextProgramConstant(constantWidth(number)));
}

void variableInstruction(void)
{
    operandByte = nextProgramByte();
    assignVariable((uint8_t)operandByte);
}
