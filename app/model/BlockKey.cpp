#include "app/model/BlockKey.h"

#include "platform/core/VariantConvert.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace ostrel {

QString componentKey(int number)
{
    // Every caption and attribute read names its block by this key, so it is
    // written in one allocation.
    static constexpr char16_t kPrefix[] = u"compArray(";
    constexpr int prefixLength = int(std::size(kPrefix)) - 1;
    char16_t text[prefixLength + 13];
    std::copy_n(kPrefix, prefixLength, text);
    int length = prefixLength;
    qint64 rest = number;
    if (rest < 0) {
        text[length++] = u'-';
        rest = -rest;
    }
    char16_t digits[11];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    while (count > 0)
        text[length++] = digits[--count];
    text[length++] = u')';
    return QString(reinterpret_cast<const QChar*>(text), length);
}

QString elseKey(int blockNumber)
{
    return QStringLiteral("else(") + QString::number(blockNumber + 1) + QLatin1Char(')');
}

QString endPartKey(int blockNumber)
{
    return QStringLiteral("endPartArray(") + QString::number(blockNumber + 1) + QLatin1Char(')');
}

std::optional<qint16> keyNumber(const QString& key)
{
    const qsizetype open = key.indexOf(QLatin1Char('('));
    if (open < 0 || !key.endsWith(QLatin1Char(')')) || open + 1 >= key.size() - 1)
        return std::nullopt;
    const QStringView digits = QStringView(key).mid(open + 1, key.size() - open - 2);
    // Read here rather than through the general conversion: a rebuild asks
    // for the number of every row. Past the last block number the answer is
    // none, whatever follows.
    int n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
        if (n > std::numeric_limits<qint16>::max())
            return std::nullopt;
    }
    return static_cast<qint16>(n);
}

qint16 blockNumberOfKey(const QString& key)
{
    // Plain digits, as every key the program writes holds, are read directly;
    // anything else takes the general conversion with its errors.
    if (key.size() > 11 && key.size() <= 16) {
        const QStringView digits = QStringView(key).mid(10, key.size() - 11);
        int n = 0;
        bool plain = true;
        for (QChar c : digits) {
            if (c < u'0' || c > u'9') {
                plain = false;
                break;
            }
            n = n * 10 + (c.unicode() - u'0');
        }
        if (plain && n <= std::numeric_limits<qint16>::max())
            return static_cast<qint16>(n);
    }
    return platform::toInteger(platform::Variant(key.mid(10, key.size() - 11)));
}

} // namespace ostrel
