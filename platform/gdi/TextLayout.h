#pragma once

#include <QFont>
#include <QString>
#include <vector>

namespace platform::gdi {

// One laid-out line: the text as shown (access-key markers removed) and the
// position of the underlined access key in it, or -1.
struct TextLine {
    QString text;
    int accessKey = -1;
    int width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    int width = 0;
    int lineHeight = 0;
    int ascent = 0;
    int height() const { return lineHeight * static_cast<int>(lines.size()); }
};

// The font as the device draws text: without smoothing, so that every text
// pixel has the text colour, and fully hinted. Unsmoothed glyphs are always
// hinted to whole pixels; only hinted advances set them at whole-pixel steps
// that fit their shapes, where the outline's fractional advances would leave
// gaps a pixel wider or narrower by turns. Text is measured with this font
// too, so that a measured caption holds what is drawn.
QFont drawnFont(const QFont& font);

// Splits text into lines by DrawTextFlag: hard breaks (CR, LF or CR LF)
// unless SingleLine, word breaks at blanks to fit wrapWidth with WordBreak,
// "&x" marks x as the access key and "&&" shows one "&" unless NoPrefix,
// tabs expand to eight average characters with ExpandTabs.
TextLayout layoutText(const QFont& font, const QString& text, unsigned flags, int wrapWidth);

// The text of a caption with its access-key markers removed.
QString stripAccessKeys(const QString& text);

// The character a caption underlines as its access key; null for none.
QChar accessKeyOf(const QString& text);

} // namespace platform::gdi
