#include "app/data/FirmwareImage.h"

namespace ostrel {

void buildFirmwareImage(FirmwareImage& firmwareImage)
{
    FirmwareParts firmwareParts;
    HInit1(firmwareParts);
    HInit2(firmwareParts);
    HInit3(firmwareParts);

    // Pieces 1 to 6 hold 1,357 bytes each while the image lasts (a piece may
    // be short or empty); piece 7 holds the rest.
    int entry = 0;
    for (const QStringList& piece : firmwareParts) {
        for (const QString& text : piece) {
            if (entry == kFirmwareImageEntries)
                break;
            firmwareImage[entry++] = static_cast<std::uint8_t>(text.toUInt());
        }
    }
    for (; entry < kFirmwareImageEntries; ++entry)
        firmwareImage[entry] = 0xFF;
}

} // namespace ostrel
