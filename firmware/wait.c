#include "wait.h"

#include <avr/pgmspace.h>

/* Every wait is counted in whole timer instructions: from the fetch of the
 * timer opcode to the fetch of the next one, in cycles at 7.3728 MHz,
 *   n microseconds, n = 100 b + r:  690 + 8 r + kMicrosecondExtra[r] + 741 b
 *   n milliseconds, n = 10 b + r:   694 + 7373 r + kMillisecondExtra[r] + 73734 b
 *   n seconds:                      76 + 7373937 n
 * which is the robot's timing table. A 100 us block of 741 cycles (100.5 us)
 * gives the longest wait, 65,535 us, its 65.98 ms. The constants below hold
 * the rest of each term once fetch, dispatch, calls and loop control are
 * taken off; they were measured in the simulator, and the timer tests fail
 * when they drift. */

/* Cycles the robot spends on a remainder beyond its 8 cycles per
 * microsecond or 7,373 per millisecond: its arithmetic on the remainder took
 * longer for some values than for others. */
static const uint8_t kMicrosecondExtra[100] PROGMEM = {
    0, 199, 185, 186, 172, 177, 171, 160, 158, 159,
    161, 164, 156, 154, 143, 141, 142, 140, 141, 139,
    144, 144, 145, 143, 135, 136, 134, 117, 121, 116,
    120, 115, 119, 126, 118, 125, 117, 121, 116, 120,
    119, 113, 120, 112, 119, 111, 118, 110, 108, 115,
    107, 114, 106, 95, 87, 88, 92, 87, 85, 89,
    90, 82, 83, 87, 88, 86, 93, 91, 86, 84,
    91, 89, 81, 88, 86, 81, 79, 86, 84, 79,
    81, 84, 76, 74, 81, 79, 74, 72, 79, 71,
    72, 76, 77, 69, 70, 74, 66, 67, 71, 72,
};
static const uint8_t kMillisecondExtra[10] PROGMEM = {
    0, 184, 171, 156, 157, 148, 145, 140, 145, 126,
};

#define MICROSECOND_BASE_BURN 583U
#define MICROSECOND_BLOCK_BURN 715U
#define MILLISECOND_BASE_BURN 596U
#define MILLISECOND_BURN 7349U
/* A 10 ms block is longer than one count of the burner holds: two halves. */
#define MILLISECOND_HALF_BLOCK_BURN 36843U
#define SECOND_BASE_CYCLES 15
#define SECOND_BURN 911U

/* Spends exactly cycles + 9 cycles between the call and the return, whatever
 * the count: a 4-cycle loop, then the count's last two bits one cycle each. */
static void __attribute__((noinline)) burnCycles(uint16_t cycles)
{
    __asm__ volatile("1: sbiw %0, 4\n\t"
                     "brcc 1b\n\t"
                     "sbrc %A0, 1\n\t"
                     "rjmp .+0\n\t"
                     "sbrc %A0, 1\n\t"
                     "rjmp .+0\n\t"
                     "sbrc %A0, 0\n\t"
                     "rjmp .+0"
                     : "+w"(cycles));
}

void waitMicroseconds(uint16_t n)
{
    while (n >= 100) {
        n -= 100;
        burnCycles(MICROSECOND_BLOCK_BURN);
    }
    uint8_t remainder = (uint8_t)n;
    burnCycles(MICROSECOND_BASE_BURN + ((uint16_t)remainder << 3) +
               pgm_read_byte(&kMicrosecondExtra[remainder]));
}

/* Ten milliseconds less the control of the loop that repeats them. */
static void __attribute__((noinline)) waitMillisecondBlock(void)
{
    burnCycles(MILLISECOND_HALF_BLOCK_BURN);
    burnCycles(MILLISECOND_HALF_BLOCK_BURN);
}

void waitMilliseconds(uint16_t n)
{
    while (n >= 10) {
        n -= 10;
        waitMillisecondBlock();
    }
    uint8_t remainder = (uint8_t)n;
    burnCycles(MILLISECOND_BASE_BURN + pgm_read_byte(&kMillisecondExtra[remainder]));
    while (remainder--)
        burnCycles(MILLISECOND_BURN);
}

void waitSeconds(uint16_t n)
{
    while (n--) {
        for (uint8_t block = 0; block < 100; ++block)
            waitMillisecondBlock();
        burnCycles(SECOND_BURN);
    }
    __builtin_avr_delay_cycles(SECOND_BASE_CYCLES);
}
