#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace ostrel {

// Block keys (`ComponentId`) and the other node keys of the code-flow tree.
// A block's key is "compArray(" + n + ")" with n its number: 0 is START,
// 1 the end root, new blocks count on from there.

QString componentKey(int number);                // "compArray(17)"
QString elseKey(int blockNumber);                // "else(" + (n + 1) + ")" of IF block n
QString endPartKey(int blockNumber);             // "endPartArray(" + (n + 1) + ")" of block n

// The number written between the first "(" and the closing ")" of a key
// ("compArray(17)" and "else(17)" give 17); empty when the key has no such
// decimal number or it does not fit in 16 bits.
std::optional<qint16> keyNumber(const QString& key);

// The block number of a block key, read as the characters from the 11th up
// to, not including, the last one. Raises RuntimeError 13 when they are no
// number and 6 when the number does not fit in 16 bits, as the conversion
// to a 16-bit integer does.
qint16 blockNumberOfKey(const QString& key);

} // namespace ostrel
