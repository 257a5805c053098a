#include "lcd.h"

#include "pins.h"

#include <avr/io.h>
#include <util/delay_basic.h>

#define LCD_DATA_MASK (_BV(LCD_D4_BIT) | _BV(LCD_D5_BIT) | _BV(LCD_D6_BIT) | _BV(LCD_D7_BIT))
#define BUSY_FLAG 0x80
#define SECOND_LINE 0x40
#define SET_ADDRESS 0x80
#define LINE_FEED 0x0A

/* The busy poll gives up after about 4.5 ms (a status read with its loop takes
 * about 80 cycles), well beyond the controller's slowest instruction, so a
 * robot without a display, or a program that writes to a display it never
 * initialised, does not hang; the write then goes ahead. */
#define BUSY_POLL_LIMIT 400U

/* Every bus step is a single-bit operation: port B also carries the infrared
 * input on PB2, which the display never touches. */
#define SET(bit) (LCD_PORT |= _BV(bit))
#define CLEAR(bit) (LCD_PORT &= (uint8_t)~_BV(bit))

static void pause2Cycles(void)
{
    __asm__ __volatile__("rjmp .+0" ::);
}

static void strobe(void)
{
    SET(LCD_E_BIT);
    pause2Cycles();
    CLEAR(LCD_E_BIT);
}

static void selectRegister(uint8_t registerChoice)
{
    if (registerChoice != LCD_INSTRUCTION_REGISTER)
        SET(LCD_RS_BIT);
    else
        CLEAR(LCD_RS_BIT);
}

static void dataLinesOutput(void)
{
    LCD_DDR |= _BV(LCD_D4_BIT);
    LCD_DDR |= _BV(LCD_D5_BIT);
    LCD_DDR |= _BV(LCD_D6_BIT);
    LCD_DDR |= _BV(LCD_D7_BIT);
}

static void dataLinesInput(void)
{
    LCD_DDR &= (uint8_t)~_BV(LCD_D4_BIT);
    LCD_DDR &= (uint8_t)~_BV(LCD_D5_BIT);
    LCD_DDR &= (uint8_t)~_BV(LCD_D6_BIT);
    LCD_DDR &= (uint8_t)~_BV(LCD_D7_BIT);
}

/* Puts the high nibble of value on D7..D4. */
static void putNibble(uint8_t value)
{
    CLEAR(LCD_D7_BIT);
    CLEAR(LCD_D6_BIT);
    CLEAR(LCD_D5_BIT);
    CLEAR(LCD_D4_BIT);
    if (value & 0x80)
        SET(LCD_D7_BIT);
    if (value & 0x40)
        SET(LCD_D6_BIT);
    if (value & 0x20)
        SET(LCD_D5_BIT);
    if (value & 0x10)
        SET(LCD_D4_BIT);
}

void lcdWrite(uint8_t byte, uint8_t registerChoice)
{
    selectRegister(registerChoice);
    CLEAR(LCD_RW_BIT);
    dataLinesOutput();
    putNibble(byte);
    strobe();
    putNibble((uint8_t)(byte << 4));
    strobe();
    /* The data lines rest high. */
    SET(LCD_D4_BIT);
    SET(LCD_D5_BIT);
    SET(LCD_D6_BIT);
    SET(LCD_D7_BIT);
}

static uint8_t readNibble(void)
{
    SET(LCD_E_BIT);
    pause2Cycles();
    uint8_t nibble = LCD_PIN & LCD_DATA_MASK;
    CLEAR(LCD_E_BIT);
    return nibble;
}

uint8_t lcdRead(uint8_t registerChoice)
{
    selectRegister(registerChoice);
    SET(LCD_RW_BIT);
    dataLinesInput();
    uint8_t high = readNibble();
    pause2Cycles();
    uint8_t low = readNibble();
    return (uint8_t)(high | (low >> 4));
}

uint8_t lcdWaitReady(void)
{
    uint16_t polls = BUSY_POLL_LIMIT;
    while ((lcdRead(LCD_INSTRUCTION_REGISTER) & BUSY_FLAG) && --polls) {
    }
    /* The address counter is up to date a moment after the busy flag clears. */
    _delay_loop_2(3);
    return lcdRead(LCD_INSTRUCTION_REGISTER);
}

void lcdCommand(uint8_t instruction)
{
    lcdWaitReady();
    lcdWrite(instruction, LCD_INSTRUCTION_REGISTER);
}

void lcdClear(void)
{
    lcdCommand(0x01);
}

void lcdHome(void)
{
    lcdCommand(0x02);
}

void lcdGotoXY(uint8_t column, uint8_t line)
{
    if (line == 0)
        lcdCommand((uint8_t)(SET_ADDRESS + column));
    else
        lcdCommand((uint8_t)(SET_ADDRESS + SECOND_LINE + column));
}

void lcdPutChar(uint8_t c)
{
    uint8_t address = lcdWaitReady();
    if (c == LINE_FEED) {
        /* To the start of the other line; nothing is written. */
        if ((address & 0x7F) < SECOND_LINE)
            lcdCommand(SET_ADDRESS + SECOND_LINE);
        else
            lcdCommand(SET_ADDRESS);
        return;
    }
    lcdWrite(c, LCD_DATA_REGISTER);
}

void lcdPutString(const char* text)
{
    while (*text)
        lcdPutChar((uint8_t)*text++);
}

void lcdInit(uint8_t displayControl)
{
    LCD_DDR |= _BV(LCD_RS_BIT);
    LCD_DDR |= _BV(LCD_RW_BIT);
    LCD_DDR |= _BV(LCD_E_BIT);
    dataLinesOutput();
    /* RS and RW low for the start-up sequence, whatever an earlier write or
     * read left on them. */
    CLEAR(LCD_RS_BIT);
    CLEAR(LCD_RW_BIT);
    _delay_loop_2(29488); /* about 16 ms after power-up */
    putNibble(0x30);      /* function set, 8-bit interface */
    strobe();
    _delay_loop_2(9200); /* about 4.99 ms */
    strobe();
    _delay_loop_2(117); /* about 63.5 us */
    strobe();
    _delay_loop_2(117);
    CLEAR(LCD_D4_BIT); /* 0010: the controller takes the 4-bit interface */
    strobe();
    _delay_loop_2(117);
    lcdCommand(0x28); /* 4-bit, two lines, 5 x 8 dots */
    lcdCommand(0x08);
    lcdClear();
    lcdCommand(0x06); /* cursor moves right, no display shift */
    lcdCommand(displayControl);
}
