/*
 * Reads and writes numbers that are held as attribute text.
 */
#include "app/model/NumberText.h"

#include <QRegularExpression>

namespace ostrel {

double leadingNumber(const QString& text)
{
    // Blanks, a sign, digits or a bare fraction, then an exponent: "12abc" gives 12, and "-.5e2x"
    // gives -50.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace ostrel
