/* Pin map of the Marlo robot's ATmega16 at 7.3728 MHz. Every driver names its
 * lines through these macros, so a board change touches this file only. */
#ifndef PINS_H
#define PINS_H

#include <avr/io.h>

/* Port A: line sensors and the light sensor in, buzzer out. */
#define SENSOR_BOTTOM_RIGHT_BIT 0
#define SENSOR_BOTTOM_CENTER_BIT 1
#define SENSOR_BOTTOM_LEFT_BIT 2
#define SENSOR_FRONT_LEFT_BIT 3
#define SENSOR_FRONT_CENTER_BIT 4
#define SENSOR_FRONT_RIGHT_BIT 5
#define LDR_ADC_CHANNEL 6
#define BUZZER_PORT PORTA
#define BUZZER_BIT 7

/* Port B: LCD bus on every pin but PB2, which carries the infrared receiver. */
#define LCD_PORT PORTB
#define LCD_DDR DDRB
#define LCD_PIN PINB
#define LCD_RS_BIT 0
#define LCD_RW_BIT 1
#define IR_PIN PINB
#define IR_BIT 2
#define LCD_E_BIT 3
#define LCD_D4_BIT 4
#define LCD_D5_BIT 5
#define LCD_D6_BIT 6
#define LCD_D7_BIT 7

/* Port C: motor direction lines, Switch1, LEDs. */
#define MOTOR_PORT PORTC
#define LEFT_BACKWARD_BIT 0
#define LEFT_FORWARD_BIT 1
#define RIGHT_FORWARD_BIT 2
#define RIGHT_BACKWARD_BIT 3
#define SWITCH1_PORT PORTC
#define SWITCH1_PIN PINC
#define SWITCH1_BIT 4
#define LED_PORT PORTC
#define LED1_BIT 5
#define LED2_BIT 6
#define LED3_BIT 7

/* Port D: serial port, wheel sensors on INT0/INT1, motor PWM, Switch2/3. */
#define WHEEL_PIN PIND
#define LEFT_WHEEL_BIT 2
#define RIGHT_WHEEL_BIT 3
#define SWITCH_D_PORT PORTD
#define SWITCH_D_PIN PIND
#define SWITCH3_BIT 6
#define SWITCH2_BIT 7

/* Direction registers after set-up: a set bit is an output. */
#define DDRA_SETUP 0x80
#define DDRB_SETUP 0xFB
#define DDRC_SETUP 0xEF
#define DDRD_SETUP 0x32

#endif
