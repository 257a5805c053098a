#include "interpreter.h"
#include "motor.h"

/* Sub-codes below this one carry a speed byte; the three stops do not. */
#define FIRST_STOP_SUB_CODE 8

void motorInstruction(void)
{
    uint8_t operand = nextProgramByte();
    /* The byte after a stop's sub-code is already the next opcode: read, not consumed. */
    uint8_t speed = peekProgramByte();
    switch (operand) {
    case 0: moveForward(speed); break;
    case 1: moveBackward(speed); break;
    case 2: turnLeft(speed); break;
    case 3: turnRight(speed); break;
    case 4: leftMotorForward(speed); break;
    case 5: leftMotorBackward(speed); break;
    case 6: rightMotorForward(speed); break;
    case 7: rightMotorBackward(speed); break;
    case 8: stopMotors(speed); break;
    case 9: leftMotorStop(speed); break;
    case 10: rightMotorStop(speed); break;
    default: haltProgram();
    }
    if (operand < FIRST_STOP_SUB_CODE)
        ++programCounter;
}
