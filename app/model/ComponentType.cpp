/*
 * Lists the block kinds in two fixed orders: every kind that has a tree picture, and the palette's
 * kinds in the order they are shown; FINISH is in neither.
 */
#include "app/model/ComponentType.h"

namespace ostrel::ComponentType {

QStringList treeKinds()
{
    return {START,  END,   DRAGDROP, VARIABLE, VAROPERATOR, COUNTER,  TIMER,      LED,   BUZZER,
            MOTOR,  LCD,   UART,     IFVAR,    IFCNT,       IFUART,   IFLDR,      IFIR,  IFSENSOR,
            IFSWITCH, IFMOTORCNT, ELSIF, ELS,   ENDIF,       WHILE1,   WHILECNT,   ENDWHILE1, ENDWHILECNT};
}

QStringList paletteKinds()
{
    // The palette leaves out START, END, DRAGDROP, ELS and the three end parts.
    return {VARIABLE, TIMER, VAROPERATOR, COUNTER, BUZZER, LED,   LCD,   MOTOR,      UART,     IFCNT,
            ELSIF,    IFSENSOR, IFVAR,    IFLDR,   IFUART, IFIR,  IFSWITCH, IFMOTORCNT, WHILECNT, WHILE1};
}

} // namespace ostrel::ComponentType
