#include "calc.h"

uint8_t calculate(uint8_t operatorCode, int32_t first, int32_t second, int32_t* result)
{
    /* Unsigned arithmetic wraps by definition where signed overflow would not. */
    uint32_t a = (uint32_t)first;
    uint32_t b = (uint32_t)second;
    switch (operatorCode) {
    case CALC_ADD:
        *result = (int32_t)(a + b);
        return 1;
    case CALC_SUBTRACT:
        *result = (int32_t)(a - b);
        return 1;
    case CALC_MULTIPLY:
        *result = (int32_t)(a * b);
        return 1;
    case CALC_DIVIDE:
        if (second == 0)
            return 0;
        /* The lowest value divided by -1 has no 32-bit quotient; it wraps
         * back to itself instead of trapping. */
        if (second == -1) {
            *result = (int32_t)(0u - a);
            return 1;
        }
        *result = first / second;
        return 1;
    default:
        return 0;
    }
}
