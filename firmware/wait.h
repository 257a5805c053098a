/* Busy waits counted in processor cycles; interrupts stay enabled. */
#ifndef WAIT_H
#define WAIT_H

#include <stdint.h>

void waitMicroseconds(uint16_t n);
void waitMilliseconds(uint16_t n);
void waitSeconds(uint16_t n);

#endif
