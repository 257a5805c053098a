#pragma once

#include <QByteArray>

namespace ostrel {

// The robot's start-up lines as they arrive, one byte per receive event: LF
// completes the line being received, CR is dropped, every other byte joins
// the line. The robot link looks for banners in the last completed line, the
// serial terminal in the line still being received.
//
// A robot program may print without line ends for as long as it runs, so a
// long line keeps only its first kKeptEnd bytes and its last kKeptEnd to
// 2 * kKeptEnd - 1, with one LF, which no line holds otherwise, where the
// rest was dropped. A banner stands at an end of its line, so the test for
// it reads the same on what is kept, as long as fewer than kKeptEnd blanks
// stand between it and that end; the LF keeps the trimming of an end that
// is all blanks from reaching the other end's bytes.
class BannerLineReader {
public:
    static constexpr qsizetype kKeptEnd = 64;
    // The most of one line that is kept.
    static constexpr qsizetype kLongestKept = 3 * kKeptEnd;

    // Takes one received byte; true when it was the LF that completed a line.
    bool take(quint8 byte);

    // The line being received, CR left out, as kept.
    const QByteArray& line() const { return m_line; }
    // The last line completed by LF, as kept.
    const QByteArray& lastLine() const { return m_lastLine; }
    void clearLine() { m_line.clear(); }
    void clearLastLine() { m_lastLine.clear(); }

    // A banner stands in a line when the line, blanks trimmed at both ends,
    // begins or ends with it (which includes being equal to it).
    static bool holds(const QByteArray& line, const QByteArray& banner);

private:
    QByteArray m_line;
    QByteArray m_lastLine;
};

} // namespace ostrel
