#pragma once

#include <QStringList>

#include <array>
#include <cstdint>

namespace ostrel {

// The robot firmware's flash image as the program carries it built in: seven
// pieces of decimal byte texts in flash order, generated from the firmware's
// .bin when the program is built.
inline constexpr int kFirmwarePieceCount = 7;
inline constexpr int kFirmwarePieceLength = 1357;
using FirmwareParts = std::array<QStringList, kFirmwarePieceCount>;

// Flash bytes 0 to 9217; only the first 72 pages of 128 bytes are ever sent.
inline constexpr int kFirmwareImageEntries = 9218;
inline constexpr int kFirmwarePageSize = 128;
inline constexpr int kFirmwarePageCount = 72;
using FirmwareImage = std::array<std::uint8_t, kFirmwareImageEntries>;

// Size in bytes of the built-in firmware image (n).
extern const int kFirmwareSize;

void HInit1(FirmwareParts& firmwareParts);
void HInit2(FirmwareParts& firmwareParts);
void HInit3(FirmwareParts& firmwareParts);

// Fills firmwareImage from the built-in pieces, erased flash (0xFF) behind them.
void buildFirmwareImage(FirmwareImage& firmwareImage);

} // namespace ostrel
