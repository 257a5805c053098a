#include "motor.h"

#include "pins.h"

#include <avr/interrupt.h>
#include <avr/io.h>
#include <util/atomic.h>

/* Unsigned so that counting past either end wraps instead of overflowing. */
static volatile uint32_t leftCount;
static volatile uint32_t rightCount;

void initWheelCounters(void)
{
    leftCount = 0;
    rightCount = 0;
    GICR |= _BV(INT0);
    GICR |= _BV(INT1);
    MCUCR |= _BV(ISC01);
    MCUCR |= _BV(ISC11);
    /* Each counter's first interrupt comes at the first change of its line. */
    if (WHEEL_PIN & _BV(LEFT_WHEEL_BIT))
        MCUCR &= (uint8_t)~_BV(ISC00);
    else
        MCUCR |= _BV(ISC00);
    if (WHEEL_PIN & _BV(RIGHT_WHEEL_BIT))
        MCUCR &= (uint8_t)~_BV(ISC10);
    else
        MCUCR |= _BV(ISC10);
}

/* Every edge counts: the handler waits for the opposite edge next. The count
 * follows the commanded direction, so a stopped motor counts down. */
ISR(INT0_vect)
{
    MCUCR ^= _BV(ISC00);
    if (MOTOR_PORT & _BV(LEFT_FORWARD_BIT))
        ++leftCount;
    else
        --leftCount;
}

ISR(INT1_vect)
{
    MCUCR ^= _BV(ISC10);
    if (MOTOR_PORT & _BV(RIGHT_FORWARD_BIT))
        ++rightCount;
    else
        --rightCount;
}

int32_t getLeftCount(void)
{
    uint32_t value;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE) { value = leftCount; }
    return (int32_t)value;
}

int32_t getRightCount(void)
{
    uint32_t value;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE) { value = rightCount; }
    return (int32_t)value;
}

void setLeftCount(int32_t value)
{
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE) { leftCount = (uint32_t)value; }
}

void setRightCount(int32_t value)
{
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE) { rightCount = (uint32_t)value; }
}

/* Line states of one motor action, in the order the lines are written. */
enum { LOW = 0, HIGH = 1, KEEP = 2 };

static void setLine(uint8_t bit, uint8_t state)
{
    if (state == HIGH)
        MOTOR_PORT |= _BV(bit);
    else if (state == LOW)
        MOTOR_PORT &= (uint8_t)~_BV(bit);
}

/* The new direction is in place before the new speed. */
static void driveMotors(uint8_t leftBackward, uint8_t leftForward, uint8_t rightForward,
                        uint8_t rightBackward, uint8_t setLeft, uint8_t setRight, uint8_t speed)
{
    setLine(LEFT_BACKWARD_BIT, leftBackward);
    setLine(LEFT_FORWARD_BIT, leftForward);
    setLine(RIGHT_FORWARD_BIT, rightForward);
    setLine(RIGHT_BACKWARD_BIT, rightBackward);
    if (setLeft)
        OCR1A = speed;
    if (setRight)
        OCR1B = speed;
}

void moveForward(uint8_t speed) { driveMotors(LOW, HIGH, HIGH, LOW, 1, 1, speed); }
void moveBackward(uint8_t speed) { driveMotors(HIGH, LOW, LOW, HIGH, 1, 1, speed); }
void turnLeft(uint8_t speed) { driveMotors(HIGH, LOW, HIGH, LOW, 1, 1, speed); }
void turnRight(uint8_t speed) { driveMotors(LOW, HIGH, LOW, HIGH, 1, 1, speed); }
void leftMotorForward(uint8_t speed) { driveMotors(LOW, HIGH, KEEP, KEEP, 1, 0, speed); }
void leftMotorBackward(uint8_t speed) { driveMotors(HIGH, LOW, KEEP, KEEP, 1, 0, speed); }
void rightMotorForward(uint8_t speed) { driveMotors(KEEP, KEEP, HIGH, LOW, 0, 1, speed); }
void rightMotorBackward(uint8_t speed) { driveMotors(KEEP, KEEP, LOW, HIGH, 0, 1, speed); }
void stopMotors(uint8_t speed)
{
    (void)speed;
    driveMotors(LOW, LOW, LOW, LOW, 1, 1, 0);
}
void leftMotorStop(uint8_t speed)
{
    (void)speed;
    driveMotors(LOW, LOW, KEEP, KEEP, 1, 0, 0);
}
void rightMotorStop(uint8_t speed)
{
    (void)speed;
    driveMotors(KEEP, KEEP, LOW, LOW, 0, 1, 0);
}
