/* HD44780 character display in 4-bit mode on port B. */
#ifndef LCD_H
#define LCD_H

#include <stdint.h>

#define LCD_INSTRUCTION_REGISTER 0
#define LCD_DATA_REGISTER 1
/* Display on, cursor hidden, no blinking. */
#define LCD_DISPLAY_ON 0x0C

void lcdInit(uint8_t displayControl);
void lcdCommand(uint8_t instruction);
void lcdClear(void);
void lcdHome(void);
void lcdGotoXY(uint8_t column, uint8_t line);
void lcdPutChar(uint8_t c);
void lcdPutString(const char* text);
uint8_t lcdWaitReady(void);
void lcdWrite(uint8_t byte, uint8_t registerChoice);
uint8_t lcdRead(uint8_t registerChoice);

#endif
