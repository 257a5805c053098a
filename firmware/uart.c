#include "uart.h"

#include <avr/interrupt.h>
#include <avr/io.h>

#define RING_SIZE 32
#define RING_MASK (RING_SIZE - 1)
#define RX_STATUS_RING_FULL 0x02
#define RX_STATUS_ERRORS (_BV(FE) | _BV(DOR))

/* Each index has one writer: the heads move where bytes are stored, the tails
 * where bytes are taken. A ring holds at most 31 bytes. */
static uint8_t uartTxBuffer[RING_SIZE];
static volatile uint8_t uartTxHead; /* uartPutChar */
static volatile uint8_t uartTxTail; /* uartDataEmptyIsr */
static uint8_t uartRxBuffer[RING_SIZE];
static volatile uint8_t uartRxHead; /* uartReceiveIsr */
static volatile uint8_t uartRxTail; /* uartGetChar */
static volatile uint8_t uartLastRxStatus;

void uartInit(uint16_t setupWord)
{
    /* Empty both rings by moving each foreground index onto its partner,
     * never writing an index an interrupt handler owns. With the transmit
     * interrupt off first, the handler cannot move the transmit tail meanwhile. */
    UCSRB &= (uint8_t)~_BV(UDRIE);
    uartTxHead = uartTxTail;
    uartRxTail = uartRxHead;

    if (setupWord & UART_DOUBLE_SPEED) {
        UCSRA = _BV(U2X);
        setupWord &= (uint16_t)~UART_DOUBLE_SPEED;
    }
    UBRRH = (uint8_t)(setupWord >> 8);
    UBRRL = (uint8_t)setupWord;
    UCSRB = _BV(RXCIE) | _BV(RXEN) | _BV(TXEN);
    UCSRC = _BV(URSEL) | _BV(UCSZ1) | _BV(UCSZ0); /* 8 data bits, no parity, 1 stop bit */
}

/* uartReceiveIsr */
ISR(USART_RXC_vect)
{
    /* The error flags belong to the byte in UDR and must be read before it. */
    uint8_t status = UCSRA;
    uint8_t byte = UDR;
    uint8_t next = (uint8_t)((uartRxHead + 1) & RING_MASK);
    if (next == uartRxTail) {
        status = RX_STATUS_RING_FULL;
    } else {
        status &= RX_STATUS_ERRORS;
        uartRxBuffer[next] = byte;
        uartRxHead = next;
    }
    uartLastRxStatus = status;
}

/* uartDataEmptyIsr */
ISR(USART_UDRE_vect)
{
    if (uartTxHead != uartTxTail) {
        uint8_t next = (uint8_t)((uartTxTail + 1) & RING_MASK);
        uartTxTail = next;
        UDR = uartTxBuffer[next];
    } else {
        UCSRB &= (uint8_t)~_BV(UDRIE);
    }
}

uint16_t uartGetChar(void)
{
    if (uartRxHead == uartRxTail)
        return UART_NO_BYTE;
    uint8_t next = (uint8_t)((uartRxTail + 1) & RING_MASK);
    uint8_t byte = uartRxBuffer[next];
    uartRxTail = next;
    return (uint16_t)(((uint16_t)uartLastRxStatus << 8) | byte);
}

void uartPutChar(uint8_t c)
{
    uint8_t next = (uint8_t)((uartTxHead + 1) & RING_MASK);
    while (next == uartTxTail) {
    }
    uartTxBuffer[next] = c;
    uartTxHead = next;
    UCSRB |= _BV(UDRIE);
}

void uartPutString(const char* text)
{
    while (*text)
        uartPutChar((uint8_t)*text++);
}
