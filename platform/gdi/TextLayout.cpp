/*
 * Turns a caption into measured lines for drawing. layoutText passes each hard line through
 * removeMarkers (drop "&" markers, note the first access key), then expandTabs, then wrapLine when
 * word breaking, and measures every piece with the metrics of drawnFont. The access key's offset
 * is carried from the marker-free text, through tab expansion, to the piece whose span contains
 * it. stripAccessKeys and accessKeyOf use removeMarkers alone.
 */
#include "platform/gdi/TextLayout.h"

#include "platform/gdi/GdiTypes.h"

#include <QFontMetrics>
#include <QStringList>

namespace platform::gdi {

namespace {

struct Marked {
    QString text;
    // Index in text of the character that followed the first single marker, or -1 when there is
    // none.
    int accessKey = -1;
};

Marked removeMarkers(const QString& text, bool hasPrefixes)
{
    if (!hasPrefixes)
        return {text, -1};
    Marked out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            out.text += text[i];
            continue;
        }
        // A lone "&" as the last character is dropped without adding anything.
        if (i + 1 >= text.size())
            break; // a lone marker at the end shows nothing
        if (text[i + 1] == QLatin1Char('&')) {
            out.text += QLatin1Char('&');
            ++i;
            continue;
        }
        // Only the first single marker counts; its "&" is dropped and the next loop pass adds the
        // marked character. For example, "&File &Edit" gives "File Edit" with accessKey 0.
        if (out.accessKey < 0)
            out.accessKey = static_cast<int>(out.text.size());
    }
    return out;
}

QString expandTabs(const QString& text, const QFontMetrics& metrics)
{
    if (!text.contains(QLatin1Char('\t')))
        return text;
    // Tab stops every eight average characters, approximated with blanks.
    const int stop = 8 * metrics.averageCharWidth();
    // At least 1, so the division below cannot divide by zero.
    const int blank = qMax(1, metrics.horizontalAdvance(QLatin1Char(' ')));
    QString out;
    for (QChar c : text) {
        if (c != QLatin1Char('\t')) {
            out += c;
            continue;
        }
        const int x = metrics.horizontalAdvance(out);
        // The next stop beyond x. For example, with x 50 and stop 40 this gives 80. With an
        // average width of 0 a tab moves on by one blank.
        const int next = stop > 0 ? (x / stop + 1) * stop : x + blank;
        // Rounds the blank count up so the padding reaches the stop. For example, a gap of 30 with
        // 4-pixel blanks gives (30 + 3) / 4 = 8 blanks.
        out += QString((next - x + blank - 1) / blank, QLatin1Char(' '));
    }
    return out;
}

QStringList hardLines(const QString& text, bool singleLine)
{
    QString t = text;
    // CR LF is replaced first so that it counts as one break, not two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Single-line text drops its breaks, which joins the lines with nothing in between.
    if (singleLine)
        return {t.remove(QLatin1Char('\n'))};
    return t.split(QLatin1Char('\n'));
}

// Breaks one line at blanks so that each piece fits; a word wider than the
// width stays whole on a line of its own.
QStringList wrapLine(const QString& line, const QFontMetrics& metrics, int width)
{
    QStringList out;
    QString current;
    int i = 0;
    while (i < line.size()) {
        int end = i;
        // end stops at the next blank, and next skips the run of blanks after it.
        while (end < line.size() && line[end] != QLatin1Char(' '))
            ++end;
        int next = end;
        while (next < line.size() && line[next] == QLatin1Char(' '))
            ++next;
        const QString word = line.mid(i, end - i);
        const QString candidate = current + word;
        // The width test measures the word without its trailing blanks. There is never a break
        // before a line's first word, so an overlong word stays whole.
        if (!current.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
            out << current.trimmed();
            // A new line starts with the word that did not fit, together with its trailing blanks.
            current = word + line.mid(end, next - end);
        } else {
            current = candidate + line.mid(end, next - end);
        }
        i = next;
    }
    // The last piece is trimmed only if a break came before it, so an unwrapped line keeps its
    // leading blanks.
    out << (out.isEmpty() ? current : current.trimmed());
    // Trailing blanks are then cut from every piece.
    if (out.size() > 1 || !out.first().isEmpty())
        for (QString& s : out)
            while (s.endsWith(QLatin1Char(' ')))
                s.chop(1);
    return out;
}

} // namespace

QFont drawnFont(const QFont& font)
{
    QFont drawn = font;
    drawn.setStyleStrategy(QFont::NoAntialias);
    drawn.setHintingPreference(QFont::PreferFullHinting);
    return drawn;
}

TextLayout layoutText(const QFont& font, const QString& text, unsigned flags, int wrapWidth)
{
    const QFontMetrics metrics(drawnFont(font));
    TextLayout layout;
    layout.lineHeight = metrics.height();
    layout.ascent = metrics.ascent();
    const bool prefixes = !(flags & DrawTextFlag::NoPrefix);
    const bool showKeys = !(flags & DrawTextFlag::HidePrefix);
    const bool tabs = flags & DrawTextFlag::ExpandTabs;

    for (const QString& hard : hardLines(text, flags & DrawTextFlag::SingleLine)) {
        const Marked marked = removeMarkers(hard, prefixes);
        const QString raw = tabs ? expandTabs(marked.text, metrics) : marked.text;
        int keyOffset = marked.accessKey;
        // Tabs before the key move it. For example, in "\t&A" the key is at 1, and once "\t"
        // expands to eight blanks it is at 8.
        if (tabs && keyOffset >= 0)
            keyOffset = static_cast<int>(expandTabs(marked.text.left(keyOffset), metrics).size());
        const QStringList pieces = (flags & DrawTextFlag::WordBreak) && !(flags & DrawTextFlag::SingleLine)
                                       ? wrapLine(raw, metrics, wrapWidth)
                                       : QStringList{raw};
        int consumed = 0;
        for (const QString& piece : pieces) {
            TextLine line;
            line.text = piece;
            line.width = metrics.horizontalAdvance(piece);
            // Searching from consumed finds each piece after the one before it, so a repeated word
            // cannot match an earlier occurrence. A piece that is not found gives -1: it gets no
            // key and consumed does not move.
            const int start = static_cast<int>(raw.indexOf(piece, consumed));
            // A key on a blank that wrapping dropped falls in no piece's span, so no line
            // underlines it.
            if (showKeys && keyOffset >= 0 && start >= 0 && keyOffset >= start && keyOffset < start + piece.size())
                line.accessKey = keyOffset - start;
            if (start >= 0)
                consumed = start + static_cast<int>(piece.size());
            layout.width = qMax(layout.width, line.width);
            layout.lines.push_back(line);
        }
    }
    return layout;
}

QString stripAccessKeys(const QString& text)
{
    return removeMarkers(text, true).text;
}

QChar accessKeyOf(const QString& text)
{
    const Marked marked = removeMarkers(text, true);
    // The key always indexes a real character: a marker is kept only when another character
    // follows it.
    return marked.accessKey < 0 ? QChar() : marked.text.at(marked.accessKey);
}

} // namespace platform::gdi
