/*
 * Mixes a data byte and a key, each held as a text of binary digits, into two wire bytes by the
 * fixed interleave of ScramblerSettings, and writes them to the serial port; the handshake answer
 * takes the same path once its value is loaded into dataBits.
 */
#include "app/loader/Scrambler.h"

#include "app/loader/ScramblerSettings.h"
#include "platform/controls/SerialControl.h"

namespace ostrel {

QString GetDecBinStr(qint64 xDecimal)
{
    QString digits;
    // Digits come out least significant first and are prepended, so 6 gives 0, 1, 1 and reads as
    // 110.
    for (qint64 n = xDecimal; n > 0; n /= 2)
        digits.prepend(QLatin1Char(n % 2 ? '1' : '0'));
    return digits;
}

qint64 GetBinDecNum(const QString& sBinStr)
{
    qint64 value = 0;
    for (QChar c : sBinStr)
        value = value * 2 + (c.isDigit() ? c.digitValue() : 0);
    return value;
}

namespace {

// Left-pads to eight digits; a longer text keeps its length and its first
// eight characters count.
QString eightDigits(const QString& bits)
{
    return bits.size() >= 8 ? bits : QString(8 - bits.size(), QLatin1Char('0')) + bits;
}

int digitAt(const QString& bits, int index)
{
    return bits.at(index) == QLatin1Char('1') ? 1 : 0;
}

} // namespace

std::array<quint8, 2> Scrambler::scramble()
{
    const QString data = eightDigits(dataBits);
    keyBits = eightDigits(keyBits);
    std::array<quint8, 2> wire{0, 0};
    for (int i = 0; i < 16; ++i) {
        const auto& source = ScramblerSettings::bitInterleave[i];
        const int bit = digitAt(source.fromKey ? keyBits : data, source.digit);
        // Each new bit is shifted in from the right, so wire digit 0 ends as the top bit of
        // wire[0].
        wire[i / 8] = quint8((wire[i / 8] << 1) | bit);
    }
    return wire;
}

bool Scrambler::Encode(platform::SerialControl& port)
{
    const auto wire = scramble();
    return port.write(wire[0]) && port.write(wire[1]);
}

bool Scrambler::answerHandshake(platform::SerialControl& port)
{
    dataBits = GetDecBinStr(ScramblerSettings::handshakeAnswer);
    return Encode(port);
}

} // namespace ostrel
