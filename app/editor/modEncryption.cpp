#include "app/editor/modEncryption.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace ostrel::modEncryption {

namespace {
constexpr qint32 kFirstKeystreamIndex = 2;
constexpr qint32 kLastKeystreamIndex = 30;
constexpr qsizetype kMaxKeyLength = 4096;
constexpr double kMaxMultiplier = 1.0e6;

qint32 keyShiftOrThrow(const CipherKey& cipherKey)
{
    if (!isUsableKey(cipherKey))
        throw std::invalid_argument("project-file cipher key cannot drive the cipher");
    return KeyShift(cipherKey.key, cipherKey.multiplier);
}

// The code of one character p at a position whose keystream value is k.
char codeOf(qint32 p, qint32 k, qint32 shift, bool encipher)
{
    qint32 c = encipher ? p + shift - k : p + k - shift;
    c = WrapToRange(c, 0, 255);
    // The wrap steps by 255, so 0 and 255 encipher alike; a project text
    // never holds code 0, so a deciphered 0 can only have been 255.
    if (!encipher && c == 0)
        c = 255;
    return static_cast<char>(c);
}

QByteArray transform(const QByteArray& text, const CipherKey& cipherKey, bool encipher)
{
    const qint32 shift = keyShiftOrThrow(cipherKey);
    // The keystream repeats with the position, so the code of every
    // character at every position is worked out once per text, not once per
    // character: a project file runs to hundreds of kilobytes.
    constexpr qint32 kPositions = kLastKeystreamIndex - kFirstKeystreamIndex + 1;
    std::array<std::array<char, 256>, kPositions> codes{};
    for (qint32 position = 0; position < kPositions; ++position) {
        const qint32 k = KeystreamValue(kFirstKeystreamIndex + position, cipherKey.multiplier);
        for (qint32 p = 0; p < 256; ++p)
            codes[size_t(position)][size_t(p)] = codeOf(p, k, shift, encipher);
    }
    QByteArray result(text.size(), '\0');
    char* out = result.data();
    const char* in = text.constData();
    qint32 position = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = codes[size_t(position)][static_cast<quint8>(in[i])];
        if (++position == kPositions)
            position = 0;
    }
    return result;
}
} // namespace

qint32 KeystreamValue(qint32 n, double multiplier)
{
    const double product = std::cos(static_cast<double>(n)) * std::log(static_cast<double>(n)) * multiplier;
    return static_cast<qint32>(std::floor(product));
}

qint32 KeyShift(const QByteArray& key, double multiplier)
{
    qint32 sum = 0;
    for (char c : key)
        sum += static_cast<quint8>(c);
    const qint32 length = static_cast<qint32>(key.size());
    const double quotient = static_cast<double>(KeystreamValue(sum, multiplier)) /
                            static_cast<double>(KeystreamValue(length + 1, multiplier));
    return static_cast<qint32>(std::floor(quotient));
}

bool isUsableKey(const CipherKey& cipherKey)
{
    // The bounds keep every keystream value and the shift well inside 32 bits.
    if (cipherKey.key.isEmpty() || cipherKey.key.size() > kMaxKeyLength)
        return false;
    if (!std::isfinite(cipherKey.multiplier) || std::abs(cipherKey.multiplier) > kMaxMultiplier)
        return false;
    const qint32 length = static_cast<qint32>(cipherKey.key.size());
    return KeystreamValue(length + 1, cipherKey.multiplier) != 0;
}

QByteArray EncryptText(const QByteArray& text, const CipherKey& cipherKey)
{
    return transform(text, cipherKey, true);
}

QByteArray DecryptText(const QByteArray& text, const CipherKey& cipherKey)
{
    return transform(text, cipherKey, false);
}

} // namespace ostrel::modEncryption
