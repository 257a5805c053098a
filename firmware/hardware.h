/* Start-up set-up of every port, timer and converter the runtime uses. */
#ifndef HARDWARE_H
#define HARDWARE_H

void initHardware(void);
void initMotorPwm(void);
void initAdc(void);

#endif
