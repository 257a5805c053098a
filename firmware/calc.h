/* The arithmetic of the VAROPERATOR instructions, free of any hardware so
 * that the host can test it. */
#ifndef CALC_H
#define CALC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CALC_ADD 1
#define CALC_SUBTRACT 2
#define CALC_MULTIPLY 3
#define CALC_DIVIDE 4

/* 32-bit two's complement: sums, differences and products wrap; division
 * truncates toward zero. Returns 0 for an operator other than 1 to 4 and for
 * a division by zero, leaving *result alone. */
uint8_t calculate(uint8_t operatorCode, int32_t first, int32_t second, int32_t* result);

#ifdef __cplusplus
}
#endif

#endif
