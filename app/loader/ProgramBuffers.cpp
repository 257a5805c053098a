/*
 * Carries the compiler's output to the page transfer. A pass clears the length and slots; write
 * and advance move the length on, and overwrite patches earlier slots. layProgramImage then copies
 * the code behind the marker into the image. The length may count past the buffer's end, so every
 * reader clamps it to kCodeSlots.
 */
#include "app/loader/ProgramBuffers.h"

#include <algorithm>

namespace ostrel {

namespace {
constexpr int kClearedSlots = 15000;   // slots 0 to 14,999 are cleared per pass
constexpr int kErasedImageEnd = 14000; // entries 1 to 14,000 start as erased flash
} // namespace

ProgramBuffers::ProgramBuffers() : m_codeBuffer(kCodeSlots, 0), m_programImage(kImageSize, 0)
{
    // Entry 0 stays 0; entries 1 to 14,000 become 0xFF.
    std::fill(m_programImage.begin() + 1, m_programImage.begin() + kErasedImageEnd + 1, 0xFF);
}

void ProgramBuffers::clearForPass()
{
    m_codeLength = 0;
    std::fill(m_codeBuffer.begin(), m_codeBuffer.begin() + kClearedSlots, 0);
}

void ProgramBuffers::write(int byte)
{
    if (m_codeLength < kCodeSlots)
        m_codeBuffer[m_codeLength] = static_cast<qint16>(byte & 0xFF);
    ++m_codeLength;
}

void ProgramBuffers::advance()
{
    ++m_codeLength;
}

void ProgramBuffers::overwrite(int slot, int byte)
{
    if (slot >= 0 && slot < kCodeSlots)
        m_codeBuffer[slot] = static_cast<qint16>(byte & 0xFF);
}

int ProgramBuffers::slot(int index) const
{
    if (index < 0 || index >= std::min(m_codeLength, kCodeSlots))
        return 0;
    return m_codeBuffer[index] & 0xFF;
}

std::vector<quint8> ProgramBuffers::code() const
{
    std::vector<quint8> bytes;
    const int length = std::min(m_codeLength, kCodeSlots);
    bytes.reserve(length);
    for (int i = 0; i < length; ++i)
        bytes.push_back(static_cast<quint8>(m_codeBuffer[i] & 0xFF));
    return bytes;
}

bool ProgramBuffers::layProgramImage()
{
    // Index of the second end-mark byte: a length of 10 gives 9217 + 12 = 9229.
    const int lastIndex = kMarkerIndex + m_codeLength + 2;
    // The code plus two end-mark bytes must fit inside the cleared slots, which also keeps the
    // fill range below in order.
    if (lastIndex >= kImageSize || m_codeLength + 2 > kClearedSlots)
        return false;
    // The slots behind the code become the end mark; the copy below takes
    // the first two of them.
    std::fill(m_codeBuffer.begin() + m_codeLength, m_codeBuffer.begin() + kClearedSlots, 0xFF);
    m_programImage[kMarkerIndex] = 0xFF;
    for (int k = 1; k <= m_codeLength + 2; ++k)
        m_programImage[kMarkerIndex + k] = static_cast<quint8>(m_codeBuffer[k - 1] & 0xFF);
    return true;
}

} // namespace ostrel
