#include "program_reader.h"

#include "conditions.h"
#include "interpreter.h"
#include "variables.h"

int32_t nextProgramConstant(uint8_t width)
{
    uint32_t value = 0;
    for (uint8_t i = 0; i < width; ++i)
        value |= (uint32_t)nextProgramByte() << (8 * i);
    if (width == 2)
        return (int16_t)(uint16_t)value;
    return (int32_t)value;
}

void skipCondition(uint8_t count)
{
    walkCondition(count, 0);
}

static void skipBytes(uint8_t count)
{
    programCounter += count;
}

/* IF, ELSIF, ELS and ENDIF begin with their opcode and 0xFF. */
static void skipMarker(void)
{
    if (nextProgramByte() != 0xFF)
        haltProgram();
}

void skipInstruction(void)
{
    if (programCounter <= PROGRAM_START || programCounter >= FLASH_END)
        haltProgram();
    uint8_t opcode = nextProgramByte();
    switch (opcode) {
    case 0: /* wait, 16-bit duration */
    case 1:
        skipBytes(2);
        break;
    case 2: /* one-byte operand */
    case 3:
    case 5:
    case 12:
    case 17:
    case 18:
        skipBytes(1);
        break;
    case 4: /* MOTOR: a speed byte follows the sub-codes that move */
        skipBytes(nextProgramByte() < 8 ? 1 : 0);
        break;
    case 6: { /* WHILECNT with its condition, or ENDWHILECNT */
        uint8_t count = nextProgramByte();
        if (count != 0xFF)
            skipCondition(count);
        break;
    }
    case 7: { /* VARIABLE: value bytes by the destination */
        uint8_t number = nextProgramByte();
        if (variableWritable(number))
            skipBytes(constantWidth(number));
        break;
    }
    case 8: /* IF and ELSIF carry a condition */
    case 9:
        skipMarker();
        skipCondition(nextProgramByte());
        break;
    case 10:
    case 11:
        skipMarker();
        break;
    case 13: /* counted texts */
    case 16:
        skipBytes(nextProgramByte());
        break;
    case 15: /* LCD control: a position byte follows sub-code 3 */
        skipBytes(nextProgramByte() == 3 ? 1 : 0);
        break;
    case 20:
    case 21:
        skipBytes(4);
        break;
    case 22:
        skipBytes(2);
        break;
    case 23:
        break;
    default:
        haltProgram();
    }
}
