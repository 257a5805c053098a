#include "app/loader/BannerLineReader.h"

namespace ostrel {

namespace {

// Only blanks are trimmed; a tab or form feed beside a banner stays part of
// the line.
QByteArray trimmedBlanks(const QByteArray& line)
{
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && line.at(first) == ' ')
        ++first;
    while (last > first && line.at(last - 1) == ' ')
        --last;
    return line.mid(first, last - first);
}

} // namespace

bool BannerLineReader::take(quint8 byte)
{
    if (byte == '\n') {
        m_lastLine = m_line;
        m_line.clear();
        return true;
    }
    if (byte == '\r')
        return false;
    m_line.append(char(byte));
    // The middle goes once the end has grown by another kKeptEnd bytes, so
    // that a byte costs the same however long the line.
    if (m_line.size() > kLongestKept)
        m_line.replace(kKeptEnd, m_line.size() - 2 * kKeptEnd, "\n", 1);
    return false;
}

bool BannerLineReader::holds(const QByteArray& line, const QByteArray& banner)
{
    const QByteArray trimmed = trimmedBlanks(line);
    return trimmed.startsWith(banner) || trimmed.endsWith(banner);
}

} // namespace ostrel
