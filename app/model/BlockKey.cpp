#include "app/model/BlockKey.h"

#include "platform/core/VariantConvert.h"

#include <limits>

namespace ostrel {

QString componentKey(int number)
{
    return QStringLiteral("compArray(") + QString::number(number) + QLatin1Char(')');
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
    for (QChar c : digits) {
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    }
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok || n > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(n);
}

qint16 blockNumberOfKey(const QString& key)
{
    return platform::toInteger(platform::Variant(key.mid(10, key.size() - 11)));
}

} // namespace ostrel
