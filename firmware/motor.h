/* Motor drive on Timer1 PWM with four direction lines, and the wheel counters
 * kept by INT0 and INT1. */
#ifndef MOTOR_H
#define MOTOR_H

#include <stdint.h>

void initWheelCounters(void);
int32_t getLeftCount(void);
int32_t getRightCount(void);
/* Foreground writes of a count, whole against the wheel interrupts. */
void setLeftCount(int32_t value);
void setRightCount(int32_t value);

void moveForward(uint8_t speed);
void moveBackward(uint8_t speed);
void turnLeft(uint8_t speed);
void turnRight(uint8_t speed);
void leftMotorForward(uint8_t speed);
void leftMotorBackward(uint8_t speed);
void rightMotorForward(uint8_t speed);
void rightMotorBackward(uint8_t speed);
void stopMotors(uint8_t speed);
void leftMotorStop(uint8_t speed);
void rightMotorStop(uint8_t speed);

/* Opcode 4. */
void motorInstruction(void);

#endif
