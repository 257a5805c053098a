#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace platform {
class SerialControl;
}

namespace ostrel {

// A whole number as binary digits, most significant first, without leading
// zeros: 0 and negative numbers give the empty string.
QString GetDecBinStr(qint64 xDecimal);

// Binary digits to their value; the empty string gives 0.
qint64 GetBinDecNum(const QString& sBinStr);

// The byte scrambler: mixes the byte in dataBits with the key in keyBits into
// two wire bytes. The key register keeps its value between calls, so bytes
// sent without a key of their own take the key of the byte before them.
class Scrambler {
public:
    QString dataBits;
    // Empty at start-up, which counts as key 0.
    QString keyBits;

    // Brings both registers to eight digits (keyBits keeps the result) and
    // returns the two wire bytes.
    std::array<quint8, 2> scramble();

    // Scrambles and writes the two wire bytes to the port, first then second.
    // False when a write failed; the second byte is then not written.
    bool Encode(platform::SerialControl& port);
    // Answers one handshake byte of the robot: the handshake answer,
    // scrambled with the key register as it stands, written as Encode does.
    bool answerHandshake(platform::SerialControl& port);
};

} // namespace ostrel
