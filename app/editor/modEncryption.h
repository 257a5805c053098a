#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace ostrel::modEncryption {

// What keys the cipher: the key's character codes and the multiplier of the
// keystream formula. Writer and reader must use the same pair.
struct CipherKey {
    QByteArray key;
    double multiplier = 0.0;
};

// K(n) = floor(cos(n) * ln(n) * multiplier).
qint32 KeystreamValue(qint32 n, double multiplier);

// S = floor(K(sum of the key's codes) / K(key length + 1)).
qint32 KeyShift(const QByteArray& key, double multiplier);

// Brings value into lo..hi by steps of (hi - lo). Inline, as the cipher wraps
// nearly every character of a project file.
inline qint32 WrapToRange(qint32 value, qint32 lo, qint32 hi)
{
    const qint64 step = qint64(hi) - lo;
    if (step <= 0)
        return value;
    // The same result as stepping one at a time, without the loop.
    qint64 v = value;
    if (v > hi)
        v -= ((v - hi + step - 1) / step) * step;
    else if (v < lo)
        v += ((lo - v + step - 1) / step) * step;
    return static_cast<qint32>(v);
}

// True when the key can drive the cipher: not empty, K(length + 1) not 0 so
// that the key shift is defined, and key and multiplier small enough for the
// cipher's 32-bit arithmetic.
bool isUsableKey(const CipherKey& cipherKey);

// Both work on 8-bit character codes, one code per character, and keep the
// length. The key must be usable.
QByteArray EncryptText(const QByteArray& text, const CipherKey& cipherKey);
QByteArray DecryptText(const QByteArray& text, const CipherKey& cipherKey);

} // namespace ostrel::modEncryption
