/*
 * Reads attribute texts as numbers and writes constants into the program buffer, never failing on
 * odd input. wholeClamped is the shared step: it handles NaN, rounds and clamps before any integer
 * cast, so wholeNumber16 and appendInWidth never cast an out-of-range double. appendConstant takes
 * the width from the variable's number and passes it on to appendInWidth.
 */
#include "app/loader/ConstantCoder.h"

#include "app/loader/ProgramBuffers.h"
#include "app/loader/VariableNumbers.h"
#include "platform/core/Rounding.h"
#include "platform/core/TextNumber.h"
#include "platform/core/Windows1252.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrel {

double numberOf(const QString& text)
{
    // A number beyond every range stands at the end of the range of its
    // sign, past every limit a rule tests.
    return platform::readTextNumber(text).value;
}

bool isNumeric(const QString& text)
{
    return platform::isNumericText(text);
}

qint64 wholeClamped(double value, qint64 low, qint64 high)
{
    // NaN fails every comparison below and cannot be cast, so it becomes 0, pulled into range if 0
    // lies outside it; low 5 gives 5.
    if (std::isnan(value))
        return std::clamp<qint64>(0, low, high);
    const double rounded = platform::roundHalfEven(value);
    // The bounds are compared as doubles before the cast, so the cast only sees values in range;
    // 70000.0 with high 65535 returns 65535.
    if (rounded <= static_cast<double>(low))
        return low;
    if (rounded >= static_cast<double>(high))
        return high;
    return static_cast<qint64>(rounded);
}

qint16 wholeNumber16(const QString& text)
{
    return static_cast<qint16>(wholeClamped(numberOf(text), -32768, 32767));
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

int characterCode(QChar ch)
{
    const std::optional<char> byte = platform::windows1252::encodeChar(ch);
    // A character with no byte in the code page is written as '?'; the cast to quint8 keeps codes
    // above 127 positive.
    return static_cast<quint8>(byte.value_or('?'));
}

void appendInWidth(ProgramBuffers& buffers, double value, int width)
{
    qint64 whole = 0;
    switch (width) {
    case 2:
        whole = wholeClamped(value, -32768, 65535);
        break;
    case 4:
        whole = wholeClamped(value, std::numeric_limits<qint32>::min(), std::numeric_limits<quint32>::max());
        break;
    default:
        // Any width other than 2 or 4 is forced to 1, so the loop below writes exactly one byte.
        width = 1;
        whole = wholeClamped(value, -32768, 32767);
        break;
    }
    // The unsigned cast keeps the two's-complement bits, so -2 in width 2 is written as 0xFE then
    // 0xFF.
    const auto bits = static_cast<quint64>(whole);
    for (int i = 0; i < width; ++i)
        buffers.write(static_cast<int>((bits >> (8 * i)) & 0xFF));
}

void appendConstant(ProgramBuffers& buffers, double value, int varNumber)
{
    appendInWidth(buffers, value, constantWidth(varNumber));
}

} // namespace ostrel
