/* VAROPERATOR instructions: variable operand (20) and constant operand (21). */
#ifndef ARITHMETIC_H
#define ARITHMETIC_H

void variableOperatorInstruction(void);
void constantOperatorInstruction(void);

#endif
