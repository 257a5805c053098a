/*
 * Runs the robot firmware on a simavr ATmega16 core for tests and records what the chip does. The
 * constructor loads the image into erased flash and hooks each port's output register, the USART
 * output and Timer1's two PWM outputs into recorded vectors. step() first fires scheduled actions
 * that are due, then hands over at most one queued serial byte, then calls avr_run; run, runUntil
 * and runUntilHalted are loops over step(). Queries either read data space directly or scan the
 * recorded port writes for pulses and the stop signal. Callbacks receive pointers to m_hooks,
 * m_pwm and the object itself, so these must keep their addresses, which is why copying is
 * deleted.
 */
#include "tests/support/simulator/RobotSimulator.h"

#include "tests/support/simulator/LcdModel.h"

#include <simavr/avr_adc.h>
#include <simavr/avr_extint.h>
#include <simavr/avr_ioport.h>
#include <simavr/avr_timer.h>
#include <simavr/avr_uart.h>
#include <simavr/sim_avr.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ostrel::test {

namespace {

// Data-space addresses of the ATmega16 registers the bench looks at.
constexpr std::uint16_t kPinAddress[4] = {0x39, 0x36, 0x33, 0x30};
// These tables are indexed by portIndex, port A first; within one port, PIN, DDR and PORT sit at
// consecutive addresses.
constexpr std::uint16_t kDdrAddress[4] = {0x3A, 0x37, 0x34, 0x31};
constexpr std::uint16_t kPortAddress[4] = {0x3B, 0x38, 0x35, 0x32};
// USART registers in data space; UBRRH is not listed because only UBRRL is read.
constexpr std::uint16_t kUbrrl = 0x29;
constexpr std::uint16_t kUcsrb = 0x2A;
constexpr std::uint16_t kUcsra = 0x2B;
// Low bytes of the Timer1 compare registers; each high byte sits at the next address.
constexpr std::uint16_t kOcr1al = 0x4A;
constexpr std::uint16_t kOcr1bl = 0x48;
// RXEN is bit 4 of UCSRB and U2X is bit 1 of UCSRA.
constexpr std::uint8_t kRxen = 1 << 4;
constexpr std::uint8_t kU2x = 1 << 1;

// Maps 'A'..'D' to 0..3 for the address tables and the external pin arrays; anything else,
// lowercase included, throws.
int portIndex(char port)
{
    if (port < 'A' || port > 'D')
        throw std::invalid_argument("the ATmega16 has ports A to D");
    return port - 'A';
}

// The library logs every peripheral quirk to stderr; the tests read state instead.
void quietLogger(avr_t*, const int, const char*, va_list) {}

} // namespace

// Returns the file's bytes unchanged, with no check of their format; an empty file gives an empty
// image.
std::vector<std::uint8_t> RobotSimulator::readImage(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read the firmware image " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> RobotSimulator::builtFirmwareImage()
{
    return readImage(OSTREL_FIRMWARE_BIN);
}

// The logger is installed before the core is made, so messages from creating the core are silenced
// as well.
RobotSimulator::RobotSimulator(const std::vector<std::uint8_t>& firmwareImage)
{
    avr_global_logger_set(quietLogger);
    m_avr = avr_make_mcu_by_name("atmega16");
    if (!m_avr)
        throw std::runtime_error("simavr has no ATmega16 core");
    avr_init(m_avr);
    // The voltages are in millivolts; setLightLevel's conversion relies on AVCC being 5000.
    m_avr->frequency = kClockHz;
    m_avr->avcc = 5000;
    m_avr->vcc = 5000;
    m_avr->aref = 5000;
    m_avr->log = 0;

    // Erased flash reads 0xFF; the image goes below the byte program.
    std::fill(m_avr->flash, m_avr->flash + m_avr->flashend + 1, 0xFF);
    // The image must end below the byte program: a size of exactly 0x2400 fills 0x0000..0x23FF and
    // passes.
    if (firmwareImage.size() > kProgramAddress)
        throw std::invalid_argument("firmware image reaches the byte program");
    // writeFlash also raises codeend to the image's last byte.
    writeFlash(0, firmwareImage);

    // The wheel sensors use edge triggering; simavr would otherwise repeat
    // interrupts while a line is held low.
    avr_extint_set_strict_lvl_trig(m_avr, 0, 0);
    // Both external interrupts, INT0 and INT1, are switched to edge triggering.
    avr_extint_set_strict_lvl_trig(m_avr, 1, 0);

    for (int i = 0; i < 4; ++i) {
        // Each port has its own hook so that onPortWrite knows which port wrote; the IRQ keeps a
        // pointer to the array element.
        m_hooks[i] = {this, static_cast<char>('A' + i)};
        avr_irq_register_notify(avr_io_getirq(m_avr, AVR_IOCTL_IOPORT_GETIRQ('A' + i), IOPORT_IRQ_REG_PORT),
                                &RobotSimulator::onPortWrite, &m_hooks[i]);
    }

    std::uint32_t flags = 0;
    avr_ioctl(m_avr, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
    // Without the stdio flag, simavr does not echo transmitted bytes to the console;
    // onSerialOutput collects them instead.
    flags &= ~AVR_UART_FLAG_STDIO;
    avr_ioctl(m_avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    avr_irq_register_notify(avr_io_getirq(m_avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT),
                            &RobotSimulator::onSerialOutput, this);

    // The infrared receiver's output is high while no burst arrives.
    setInputPin('B', 2, true);

    // PWM0 feeds m_pwm[0] (OC1A) and PWM1 feeds m_pwm[1] (OC1B), matching the channel numbers of
    // pwmHistory and pwmOutput.
    avr_irq_register_notify(avr_io_getirq(m_avr, AVR_IOCTL_TIMER_GETIRQ('1'), TIMER_IRQ_OUT_PWM0),
                            &RobotSimulator::onPwm, &m_pwm[0]);
    avr_irq_register_notify(avr_io_getirq(m_avr, AVR_IOCTL_TIMER_GETIRQ('1'), TIMER_IRQ_OUT_PWM1),
                            &RobotSimulator::onPwm, &m_pwm[1]);
}

RobotSimulator::~RobotSimulator()
{
    if (m_avr) {
        avr_terminate(m_avr);
        free(m_avr);
    }
}

// Rejects writes past the last flash byte; codeend is only ever raised, to the last byte written.
// An empty vector passes the check and changes nothing.
void RobotSimulator::writeFlash(std::uint32_t address, const std::vector<std::uint8_t>& bytes)
{
    if (address + bytes.size() > m_avr->flashend + 1)
        throw std::out_of_range("write beyond the end of flash");
    std::copy(bytes.begin(), bytes.end(), m_avr->flash + address);
    if (!bytes.empty() && address + bytes.size() - 1 > m_avr->codeend)
        m_avr->codeend = address + bytes.size() - 1;
}

// For code {c0, c1, c2}, it writes FF c0 c1 c2 FF FF at 0x2400..0x2405.
void RobotSimulator::loadProgram(const std::vector<std::uint8_t>& code)
{
    std::vector<std::uint8_t> area{0xFF};
    area.insert(area.end(), code.begin(), code.end());
    area.push_back(0xFF);
    area.push_back(0xFF);
    writeFlash(kProgramAddress, area);
}

std::uint64_t RobotSimulator::cycle() const
{
    return m_avr->cycle;
}

std::uint64_t RobotSimulator::cyclesOf(double milliseconds)
{
    // Rounds to the nearest cycle: 1 ms is 7372.8 cycles, which gives 7373.
    return static_cast<std::uint64_t>(std::llround(milliseconds * kClockHz / 1000.0));
}

double RobotSimulator::millisecondsOf(std::uint64_t cycles)
{
    return cycles * 1000.0 / kClockHz;
}

// Actions with the same cycle run in insertion order, because multimap inserts at the end of an
// equal range.
void RobotSimulator::at(std::uint64_t cycle, std::function<void()> action)
{
    m_events.emplace(cycle, std::move(action));
}

// Each due action is moved out and erased before it is called, so it can schedule further actions;
// one scheduled for the current cycle still runs in this same loop. Actions fire only between
// avr_run calls, so they can be late by the cycles of one instruction.
void RobotSimulator::step()
{
    while (!m_events.empty() && m_events.begin()->first <= m_avr->cycle) {
        auto action = std::move(m_events.begin()->second);
        m_events.erase(m_events.begin());
        action();
    }
    // At most one byte is handed over per step; feedSerial decides whether one is due.
    if (!m_serialInput.empty())
        feedSerial();
    const int state = avr_run(m_avr);
    if (state == cpu_Done || state == cpu_Crashed)
        throw std::runtime_error("the simulated robot stopped or crashed");
}

// Stops at the first step that reaches end, so it can overshoot by one instruction's cycles;
// cycles = 0 runs nothing.
void RobotSimulator::run(std::uint64_t cycles)
{
    const std::uint64_t end = m_avr->cycle + cycles;
    while (m_avr->cycle < end)
        step();
}

void RobotSimulator::runMilliseconds(double milliseconds)
{
    run(cyclesOf(milliseconds));
}

// done() is tested before every step, so a condition that already holds returns true without
// running; it returns false only once the budget is used up with done() still false.
bool RobotSimulator::runUntil(const std::function<bool()>& done, std::uint64_t maxCycles)
{
    const std::uint64_t end = m_avr->cycle + maxCycles;
    while (!done()) {
        if (m_avr->cycle >= end)
            return false;
        step();
    }
    return true;
}

// Every PORTx write is logged with the current cycle, including writes that change no bit. Port B
// writes reach the LCD model only once lcd() has created it; earlier writes are not replayed.
void RobotSimulator::onPortWrite(avr_irq_t*, std::uint32_t value, void* param)
{
    auto* hook = static_cast<PortHook*>(param);
    RobotSimulator* self = hook->simulator;
    self->m_portWrites.push_back({self->m_avr->cycle, hook->port, static_cast<std::uint8_t>(value)});
    if (hook->port == 'B' && self->m_lcd)
        self->m_lcd->portWritten(static_cast<std::uint8_t>(value));
}

void RobotSimulator::onSerialOutput(avr_irq_t*, std::uint32_t value, void* param)
{
    static_cast<RobotSimulator*>(param)->m_serialOutput.push_back(static_cast<std::uint8_t>(value));
}

void RobotSimulator::onPwm(avr_irq_t*, std::uint32_t value, void* param)
{
    // param is the m_pwm element that the constructor registered for this output.
    static_cast<std::vector<std::uint32_t>*>(param)->push_back(value);
}

std::uint32_t RobotSimulator::pwmOutput(int channel) const
{
    // The latest duty value reported, or 0 before any; channel must be 0 or 1.
    return m_pwm[channel].empty() ? 0 : m_pwm[channel].back();
}

// No bounds check: address must lie within the core's data space.
std::uint8_t RobotSimulator::dataByte(std::uint16_t address) const
{
    return m_avr->data[address];
}

bool RobotSimulator::interruptsEnabled() const
{
    // simavr keeps the status flags apart from the SREG byte in data space.
    return m_avr->sreg[S_I] != 0;
}

std::uint8_t RobotSimulator::portRegister(char port) const
{
    return m_avr->data[kPortAddress[portIndex(port)]];
}

std::uint8_t RobotSimulator::directionRegister(char port) const
{
    return m_avr->data[kDdrAddress[portIndex(port)]];
}

// Reads the PORT register, so it reports the driven output value, not the pin's input level.
bool RobotSimulator::outputBit(char port, int bit) const
{
    return (portRegister(port) >> bit) & 1;
}

std::uint16_t RobotSimulator::ocr1a() const
{
    return m_avr->data[kOcr1al] | (m_avr->data[kOcr1al + 1] << 8);
}

std::uint16_t RobotSimulator::ocr1b() const
{
    return m_avr->data[kOcr1bl] | (m_avr->data[kOcr1bl + 1] << 8);
}

// The bit is taken as low before the first write, so the first write with it set opens a pulse and
// the next write with it clear closes it; writes that leave the bit unchanged are ignored. For
// example, writes at cycles 10 (set), 20 (set) and 30 (clear) give one pulse {10, 30}; a pulse
// still open at the end keeps end = 0.
std::vector<HighPulse> RobotSimulator::highPulses(char port, int bit) const
{
    std::vector<HighPulse> pulses;
    bool level = false;
    for (const PortWrite& write : m_portWrites) {
        if (write.port != port)
            continue;
        const bool now = (write.value >> bit) & 1;
        if (now && !level)
            pulses.push_back({write.cycle, 0});
        else if (!now && level)
            pulses.back().end = write.cycle;
        level = now;
    }
    return pulses;
}

// The bit is taken as low at the start, so asking for low reports only falls that follow a rise,
// and an initial write with the bit clear is not counted.
std::vector<std::uint64_t> RobotSimulator::bitChanges(char port, int bit, bool level) const
{
    std::vector<std::uint64_t> cycles;
    bool current = false;
    for (const PortWrite& write : m_portWrites) {
        if (write.port != port)
            continue;
        const bool now = (write.value >> bit) & 1;
        if (now != current && now == level)
            cycles.push_back(write.cycle);
        current = now;
    }
    return cycles;
}

// Only the last three pulses are checked, each within 99..101.5 ms (100 ms is 737280 cycles),
// along with the two gaps between them; the pause after the third pulse is not checked here, and a
// pulse that is still open fails.
bool RobotSimulator::haltBeepsSounded() const
{
    // The stop signal is the last three buzzer pulses: 100 ms on, 100 ms off.
    const std::vector<HighPulse> pulses = beeps();
    if (pulses.size() < 3)
        return false;
    const auto near100ms = [](std::uint64_t cycles) {
        const double ms = millisecondsOf(cycles);
        return ms > 99.0 && ms < 101.5;
    };
    for (std::size_t i = pulses.size() - 3; i < pulses.size(); ++i) {
        if (pulses[i].end == 0 || !near100ms(pulses[i].end - pulses[i].start))
            return false;
        if (i + 1 < pulses.size() && !near100ms(pulses[i + 1].start - pulses[i].end))
            return false;
    }
    return true;
}

// The default budget of 6,000,000 cycles is about 814 ms of chip time. The 100.5 ms run after
// detection lets the final pause pass as well.
bool RobotSimulator::runUntilHalted(std::uint64_t maxCycles)
{
    // Look again only when a port was written: the display alone writes
    // thousands of times.
    std::size_t seenWrites = 0;
    const auto halted = [this, &seenWrites] {
        if (m_portWrites.size() == seenWrites)
            return false;
        seenWrites = m_portWrites.size();
        return haltBeepsSounded();
    };
    if (!runUntil(halted, maxCycles))
        return false;
    // The last pause of the stop signal.
    run(cyclesOf(100.5));
    return true;
}

void RobotSimulator::setInputPin(char port, int bit, bool high)
{
    // portIndex throws on a bad port before any stored state changes.
    const int index = portIndex(port);
    // A pin whose pull-up is on reads the port's external value in simavr
    // 1.6; raising the pin's IRQ alone would be overruled by the pull-up. The
    // ioctl replaces the whole port's external state, so it carries every
    // pin driven so far.
    m_externalMask[index] |= static_cast<std::uint8_t>(1u << bit);
    if (high)
        m_externalValue[index] |= static_cast<std::uint8_t>(1u << bit);
    else
        m_externalValue[index] &= static_cast<std::uint8_t>(~(1u << bit));
    avr_ioport_external_t external{};
    external.name = static_cast<unsigned long>(port);
    external.mask = m_externalMask[index];
    external.value = m_externalValue[index];
    avr_ioctl(m_avr, AVR_IOCTL_IOPORT_SET_EXTERNAL(port), &external);
    // The pin's own IRQ is raised as well, so that level changes reach the IRQ's listeners, the
    // external interrupt edges among them.
    avr_raise_irq(avr_io_getirq(m_avr, AVR_IOCTL_IOPORT_GETIRQ(port), bit), high ? 1 : 0);
}

void RobotSimulator::setLightLevel(std::uint16_t adcValue)
{
    // simavr converts millivolts to mv * 1023 / AVCC, rounded down.
    const std::uint32_t millivolts = (adcValue * 5000u + 1022u) / 1023u;
    avr_raise_irq(avr_io_getirq(m_avr, AVR_IOCTL_ADC_GETIRQ, ADC_IRQ_ADC6), millivolts);
}

void RobotSimulator::sendSerial(const std::vector<std::uint8_t>& bytes)
{
    // Bytes are only queued here; step() hands them over through feedSerial.
    m_serialInput.insert(m_serialInput.end(), bytes.begin(), bytes.end());
}

std::uint8_t RobotSimulator::baudRateRegisterLow() const
{
    return m_avr->data[kUbrrl];
}

bool RobotSimulator::serialReceiverOn() const
{
    return m_avr->data[kUcsrb] & kRxen;
}

bool RobotSimulator::doubleSpeed() const
{
    return m_avr->data[kUcsra] & kU2x;
}

std::uint64_t RobotSimulator::serialFrameCycles() const
{
    // Ten bit times: start, eight data bits, stop. UBRRH shares its address
    // with UCSRC, which simavr keeps there; every rate of the robot has it 0.
    return 10ull * (doubleSpeed() ? 8 : 16) * (baudRateRegisterLow() + 1u);
}

// The first byte goes in as soon as the receiver is on, because m_nextSerialInputCycle starts at
// 0. The gap to the next byte uses the rate set at delivery, so a rate change applies from the
// following byte.
void RobotSimulator::feedSerial()
{
    // simavr drops bytes that arrive before the receiver is switched on.
    if (!serialReceiverOn() || m_avr->cycle < m_nextSerialInputCycle)
        return;
    const std::uint8_t byte = m_serialInput.front();
    m_serialInput.pop_front();
    avr_raise_irq(avr_io_getirq(m_avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT), byte);
    m_nextSerialInputCycle = m_avr->cycle + serialFrameCycles();
}

LcdModel& RobotSimulator::lcd()
{
    // Created on first use; port B writes made before that are never seen by the model.
    if (!m_lcd)
        m_lcd = std::make_unique<LcdModel>(*this);
    return *m_lcd;
}

// Fourteen bits: start 1, the second start bit, toggle, the low five bits of address and the low
// six bits of command, so higher bits are ignored. Only level changes are scheduled, starting from
// idle high; for a first bit of 1 the pin falls at 0.889 ms. Each offset is converted from
// startCycle, so rounding errors do not add up over the frame.
void RobotSimulator::sendRc5Frame(std::uint64_t startCycle, bool toggle, std::uint8_t address,
                                  std::uint8_t command, bool secondStartBit)
{
    // Fourteen bits of 1.778 ms, each in two halves: a 1 is quiet (high)
    // then burst (low), a 0 the other way round; most significant bit first.
    std::vector<bool> bits{true, secondStartBit, toggle};
    for (int bit = 4; bit >= 0; --bit)
        bits.push_back((address >> bit) & 1);
    for (int bit = 5; bit >= 0; --bit)
        bits.push_back((command >> bit) & 1);
    const double halfBit = 0.889;
    bool level = true;
    double offset = 0;
    for (bool bit : bits) {
        for (bool half : {!bit, bit}) {
            // half is true where the burst pulls the pin low
            const bool pin = !half;
            if (pin != level) {
                at(startCycle + cyclesOf(offset), [this, pin] { setInputPin('B', 2, pin); });
                level = pin;
            }
            offset += halfBit;
        }
    }
    // A frame whose last half is a burst ends low, so the pin is returned high after all 28
    // halves, 24.892 ms from the start.
    if (!level)
        at(startCycle + cyclesOf(offset), [this] { setInputPin('B', 2, true); });
}

void RobotSimulator::sendIrLow(std::uint64_t startCycle, double milliseconds)
{
    // With 0 ms both actions share one cycle and run in insertion order, low and then high.
    at(startCycle, [this] { setInputPin('B', 2, false); });
    at(startCycle + cyclesOf(milliseconds), [this] { setInputPin('B', 2, true); });
}

} // namespace ostrel::test
