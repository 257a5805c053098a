/* LCD instructions: control (15), text (16) and variable value (18). */
#ifndef LCD_INSTRUCTIONS_H
#define LCD_INSTRUCTIONS_H

void lcdControlInstruction(void);
void lcdTextInstruction(void);
void lcdVariableInstruction(void);

#endif
