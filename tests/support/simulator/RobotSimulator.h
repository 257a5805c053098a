#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct avr_t;
struct avr_irq_t;

namespace ostrel::test {

class LcdModel;

// One write to a port's output register, as the simulated chip made it.
struct PortWrite {
    std::uint64_t cycle;
    char port;
    std::uint8_t value;
};

// A stretch of time in which one output line was high.
struct HighPulse {
    std::uint64_t start;
    std::uint64_t end; // the cycle of the falling write; 0 while still high
};

// The robot's firmware running on a simulated ATmega16 at 7.3728 MHz: load
// the firmware image and a byte program into flash, run a number of cycles,
// watch the port writes and the serial line, and drive the robot's inputs.
class RobotSimulator {
public:
    static constexpr std::uint32_t kClockHz = 7372800;
    static constexpr std::uint32_t kProgramAddress = 0x2400;

    // The firmware's .bin as the build produced it.
    static std::vector<std::uint8_t> builtFirmwareImage();
    static std::vector<std::uint8_t> readImage(const std::string& path);

    // Starts from reset with the given image at flash address 0 and erased flash above it.
    explicit RobotSimulator(const std::vector<std::uint8_t>& firmwareImage = builtFirmwareImage());
    ~RobotSimulator();
    RobotSimulator(const RobotSimulator&) = delete;
    RobotSimulator& operator=(const RobotSimulator&) = delete;

    // Flash contents; write before running (the firmware reads flash only).
    void writeFlash(std::uint32_t address, const std::vector<std::uint8_t>& bytes);
    // The compiler's layout at 0x2400: the marker 0xFF, the code, two 0xFF.
    void loadProgram(const std::vector<std::uint8_t>& code);

    // Time.
    std::uint64_t cycle() const;
    void run(std::uint64_t cycles);
    void runMilliseconds(double milliseconds);
    // Runs until done() holds or maxCycles have passed; true when done() held.
    bool runUntil(const std::function<bool()>& done, std::uint64_t maxCycles);
    static std::uint64_t cyclesOf(double milliseconds);
    static double millisecondsOf(std::uint64_t cycles);
    // Calls action at the given cycle (or at once when it has passed).
    void at(std::uint64_t cycle, std::function<void()> action);

    // Outputs.
    const std::vector<PortWrite>& portWrites() const { return m_portWrites; }
    std::uint8_t portRegister(char port) const;
    std::uint8_t directionRegister(char port) const;
    bool outputBit(char port, int bit) const;
    // Every stretch in which the bit was high, from the recorded writes.
    std::vector<HighPulse> highPulses(char port, int bit) const;
    // Cycle of each write that changed the bit to the given level.
    std::vector<std::uint64_t> bitChanges(char port, int bit, bool level) const;
    // Buzzer (PA7) pulses.
    std::vector<HighPulse> beeps() const { return highPulses('A', 7); }
    // The stop signal: three beeps of 100 ms with 100 ms pauses have sounded.
    bool haltBeepsSounded() const;
    // Runs until the stop signal has sounded; false when it did not within maxCycles.
    bool runUntilHalted(std::uint64_t maxCycles = 6'000'000);
    bool interruptsEnabled() const;
    // An I/O register by its data-space address (0x20 + I/O address).
    std::uint8_t dataByte(std::uint16_t address) const;
    std::uint16_t ocr1a() const;
    std::uint16_t ocr1b() const;
    // Duty values Timer1 reported on its PWM outputs (0: OC1A, left motor;
    // 1: OC1B, right motor), in order.
    const std::vector<std::uint32_t>& pwmHistory(int channel) const { return m_pwm[channel]; }
    std::uint32_t pwmOutput(int channel) const;

    // Inputs.
    void setInputPin(char port, int bit, bool high);
    // Light sensor voltage on ADC6 as a 10-bit converter value at AVCC = 5 V.
    void setLightLevel(std::uint16_t adcValue);

    // Serial line (the chip's USART). Bytes sent to the robot arrive one per
    // frame time at the rate the firmware has set, once its receiver is on.
    void sendSerial(const std::vector<std::uint8_t>& bytes);
    const std::vector<std::uint8_t>& serialOutput() const { return m_serialOutput; }
    std::size_t pendingSerialInput() const { return m_serialInput.size(); }
    std::uint8_t baudRateRegisterLow() const; // UBRRL
    bool doubleSpeed() const;                 // U2X
    bool serialReceiverOn() const;            // RXEN

    // The LCD on port B; attached on first use (a robot without one reads
    // whatever the floating data lines give).
    LcdModel& lcd();

    // Infrared: an RC-5 frame on PB2 starting at the given cycle (the pin is
    // high while no burst arrives). The second start bit is 1 unless told.
    void sendRc5Frame(std::uint64_t startCycle, bool toggle, std::uint8_t address, std::uint8_t command,
                      bool secondStartBit = true);
    // Schedules PB2 low for the given time from startCycle.
    void sendIrLow(std::uint64_t startCycle, double milliseconds);

    avr_t* avr() const { return m_avr; }

private:
    static void onPortWrite(avr_irq_t* irq, std::uint32_t value, void* param);
    static void onSerialOutput(avr_irq_t* irq, std::uint32_t value, void* param);
    static void onPwm(avr_irq_t* irq, std::uint32_t value, void* param);
    void step();
    void feedSerial();
    std::uint64_t serialFrameCycles() const;

    struct PortHook {
        RobotSimulator* simulator;
        char port;
    };

    avr_t* m_avr = nullptr;
    PortHook m_hooks[4];
    std::vector<PortWrite> m_portWrites;
    std::vector<std::uint8_t> m_serialOutput;
    std::deque<std::uint8_t> m_serialInput;
    std::uint64_t m_nextSerialInputCycle = 0;
    std::uint8_t m_externalMask[4] = {0, 0, 0, 0};
    std::uint8_t m_externalValue[4] = {0, 0, 0, 0};
    std::unique_ptr<LcdModel> m_lcd;
    std::vector<std::uint32_t> m_pwm[2];
    std::multimap<std::uint64_t, std::function<void()>> m_events;
};

} // namespace ostrel::test
