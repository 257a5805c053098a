#pragma once

#include <array>
#include <cstdint>

namespace ostrel {

// The fixed values of the scrambler. The robot's boot loader holds the same
// values; changing one here makes every robot refuse the transfer.
struct ScramblerSettings {
    // What the host answers to each 0xFF of the robot while the handshake is open.
    static constexpr std::uint8_t handshakeAnswer = 0x5A;
    // The key that scrambles every page's checksum byte.
    static constexpr std::uint8_t checksumKey = 0xA7;
    // A program byte takes key position imageIndex - userKeyOffset: the first
    // program page (image index 9,217) starts at position 2,047 and the last
    // page the key table still covers is page 112.
    static constexpr int userKeyOffset = 7170;
    // A firmware byte takes key position imageIndex up to the threshold and
    // imageIndex - firmwareKeyFold beyond it, so that all 9,216 firmware
    // bytes find a position from 1 to 7,170.
    static constexpr int firmwareKeyThreshold = 7170;
    static constexpr int firmwareKeyFold = 7170;

    // Where each of the 16 wire digits comes from: the data byte's or the
    // key's digit, counted from the most significant (0) to the least (7).
    // Wire digits 0 to 7 form the first wire byte, 8 to 15 the second, each
    // most significant first; every data and key digit is used exactly once.
    struct WireDigit {
        bool fromKey;
        int digit;
    };
    // clang-format off
    static constexpr std::array<WireDigit, 16> bitInterleave = {{
        {false, 3}, {true, 6}, {false, 0}, {true, 1}, {false, 5}, {true, 4}, {false, 6}, {true, 3},
        {true, 7}, {false, 2}, {true, 0}, {false, 7}, {true, 5}, {false, 1}, {true, 2}, {false, 4},
    }};
    // clang-format on
};

} // namespace ostrel
