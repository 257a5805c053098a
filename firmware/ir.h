/* RC-5 infrared capture on PB2 with Timer0 ticks and a Timer2 time-out. */
#ifndef IR_H
#define IR_H

#include <stdint.h>

/* irValue's meaning when no code arrived or the signal did not decode. */
#define IR_NO_CODE 0xFF

uint8_t captureIrCode(void);
uint16_t readIrCode(void);

#endif
