/* Serial instructions: baud (12), text (13), variable value (17), line end (23). */
#ifndef SERIAL_INSTRUCTIONS_H
#define SERIAL_INSTRUCTIONS_H

void uartBaudInstruction(void);
void uartTextInstruction(void);
void uartVariableInstruction(void);
void uartLineEndInstruction(void);

#endif
