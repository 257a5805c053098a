#include "wait.h"

#include <util/delay_basic.h>

/* Passes of the 4-cycle loop per millisecond and of the 3-cycle loop per
 * microsecond at 7.3728 MHz. The remainder of a wait is scaled at run time in
 * single precision, which is part of each wait's fixed cost. */
static const float kPassesPerMillisecond = 1843.2f;
static const float kPassesPerMicrosecond = 2.4576f;

/* 18,432 passes of the 4-cycle loop: exactly 10 ms. */
#define TEN_MILLISECOND_PASSES 18432U
/* 245 passes of the 3-cycle loop: about 100 us with the block's loop control. */
#define HUNDRED_MICROSECOND_PASSES 245U
/* The robot's wait lengths include 600 to 900 cycles of single-precision work
 * per call. This toolchain's float routines are about 230 cycles quicker, so
 * 58 passes of the 4-cycle loop keep every wait as long as the robot's timing
 * table says. */
#define FLOAT_COST_PASSES 58U

static uint16_t remainderPasses(uint16_t remainder, float passesPerUnit)
{
    float product = (float)remainder * passesPerUnit;
    _delay_loop_2(FLOAT_COST_PASSES);
    if (product < 1.0f)
        return 1;
    return (uint16_t)product;
}

void waitMilliseconds(uint16_t n)
{
    uint16_t blocks = n / 10;
    uint16_t remainder = n % 10;
    while (blocks--)
        _delay_loop_2(TEN_MILLISECOND_PASSES);
    _delay_loop_2(remainderPasses(remainder, kPassesPerMillisecond));
}

void waitMicroseconds(uint16_t n)
{
    uint16_t blocks = n / 100;
    uint16_t remainder = n % 100;
    while (blocks--)
        _delay_loop_1(HUNDRED_MICROSECOND_PASSES);
    /* Remainders below 100 give at most 243 passes: the 8-bit loop holds them. */
    _delay_loop_1((uint8_t)remainderPasses(remainder, kPassesPerMicrosecond));
}

void waitSeconds(uint16_t n)
{
    while (n--)
        waitMilliseconds(1000);
}
