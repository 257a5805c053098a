#pragma once

#include <QByteArray>

namespace ostrel {

// The robot's start-up lines as they arrive, one byte per receive event: LF
// completes the line being received, CR is dropped, every other byte joins
// the line. The robot link looks for banners in the last completed line, the
// serial terminal in the line still being received.
class BannerLineReader {
public:
    // Takes one received byte; true when it was the LF that completed a line.
    bool take(quint8 byte);

    // The line being received, CR left out.
    const QByteArray& line() const { return m_line; }
    // The last line completed by LF.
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
