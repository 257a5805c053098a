/*
 * A text label's properties, with every change reported through changed(). The setters that affect
 * the text's size (caption, AutoSize, WordWrap, UseMnemonic and font) call fit() first, so the box
 * is resized before the change is reported. Alignment, back style and colours only report the
 * change. paint() fills the box when it is opaque and draws the caption with the flags that
 * textFlags() builds, which fit() also uses to measure the text.
 */
#include "platform/forms/Label.h"

#include "platform/core/OleColor.h"
#include "platform/core/RuntimeError.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"

namespace platform::forms {

Label::Label(const QString& name) : InnerPart(name) {}

void Label::setCaption(const QString& caption)
{
    m_caption = caption;
    fit();
    changed();
}

void Label::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fit();
    changed();
}

void Label::setWordWrap(bool wordWrap)
{
    m_wordWrap = wordWrap;
    fit();
    changed();
}

void Label::setAlignment(int alignment)
{
    // Only 0 to 2 are accepted; any other value throws and keeps the old alignment. Alignment does
    // not change the text's size, so fit() is not called.
    if (alignment < LeftJustify || alignment > Center)
        throw RuntimeError(RuntimeError::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_alignment = alignment;
    changed();
}

void Label::setUseMnemonic(bool useMnemonic)
{
    m_useMnemonic = useMnemonic;
    fit();
    changed();
}

void Label::setBackStyle(int backStyle)
{
    // Only Transparent (0) or Opaque (1) is accepted.
    if (backStyle != Transparent && backStyle != Opaque)
        throw RuntimeError(RuntimeError::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_backStyle = backStyle;
    changed();
}

void Label::setBackColor(OleColor color)
{
    m_backColor = color;
    changed();
}

void Label::setForeColor(OleColor color)
{
    m_foreColor = color;
    changed();
}

void Label::setFont(const QFont& font)
{
    m_font = font;
    fit();
    changed();
}

QChar Label::accessKey() const
{
    // With mnemonics off, an "&" in the caption names no key.
    return m_useMnemonic ? gdi::accessKeyOf(m_caption) : QChar();
}

unsigned Label::textFlags() const
{
    // Word breaking and tab expansion are always on. NoPrefix, added when mnemonics are off, makes
    // "&" show as itself.
    unsigned flags = gdi::DrawTextFlag::WordBreak | gdi::DrawTextFlag::ExpandTabs;
    if (m_alignment == RightJustify)
        flags |= gdi::DrawTextFlag::Right;
    else if (m_alignment == Center)
        flags |= gdi::DrawTextFlag::Center;
    if (!m_useMnemonic)
        flags |= gdi::DrawTextFlag::NoPrefix;
    return flags;
}

void Label::fit()
{
    // Without AutoSize the box stays as it was set.
    if (!m_autoSize)
        return;
    if (m_wordWrap) {
        // The text is laid out at the current width. The width can only grow: a 120-pixel word in
        // a 100-pixel box makes the box 120 wide. The height always follows the text.
        const gdi::TextLayout layout = gdi::layoutText(m_font, m_caption, textFlags(), width());
        move(left(), top(), qMax(width(), layout.width), layout.height());
    } else {
        // Without WordBreak and at width 0, lines break only where the caption breaks them. The
        // box takes the text's own width and height.
        const gdi::TextLayout layout =
            gdi::layoutText(m_font, m_caption, textFlags() & ~gdi::DrawTextFlag::WordBreak, 0);
        move(left(), top(), layout.width, layout.height());
    }
}

void Label::paint(gdi::DeviceContext& dc) const
{
    gdi::Rect box = gdi::Rect::fromQRect(bounds());
    if (m_backStyle == Opaque)
        dc.fillRect(box, toQColor(m_backColor));
    dc.selectFont(m_font);
    dc.setTextColor(toQColor(m_foreColor));
    // Text cells then leave untouched whatever lies under them, whether the fill above or nothing.
    dc.setBackgroundMode(gdi::BackgroundMode::Transparent);
    unsigned flags = textFlags();
    // This matches fit(), so an auto-sized label without WordWrap is not wrapped again inside the
    // box it was fitted to.
    if (m_autoSize && !m_wordWrap)
        flags &= ~gdi::DrawTextFlag::WordBreak;
    dc.drawText(m_caption, box, flags);
}

} // namespace platform::forms
