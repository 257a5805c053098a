#pragma once

#include "platform/core/Variant.h"
#include "platform/forms/InnerPart.h"

#include <QFont>

namespace platform::forms {

// A windowless text label. With AutoSize it takes the size of its text (and
// with WordWrap only its height follows, its width staying put); otherwise
// the text breaks at blanks within its box. An "&" marks the next letter as
// the access key, underlined; "&&" shows one "&".
class Label : public InnerPart {
public:
    enum Alignment { LeftJustify = 0, RightJustify = 1, Center = 2 };
    enum BackStyle { Transparent = 0, Opaque = 1 };

    explicit Label(const QString& name);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wordWrap);
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    bool useMnemonic() const { return m_useMnemonic; }
    void setUseMnemonic(bool useMnemonic);
    int backStyle() const { return m_backStyle; }
    void setBackStyle(int backStyle);
    OleColor backColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    OleColor foreColor() const { return m_foreColor; }
    void setForeColor(OleColor color);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);

    // The access-key letter, or a null character.
    QChar accessKey() const;

    bool takesMouse() const override { return true; }
    void paint(gdi::DeviceContext& dc) const override;

private:
    unsigned textFlags() const;
    void fit();

    QString m_caption;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    int m_alignment = LeftJustify;
    bool m_useMnemonic = true;
    int m_backStyle = Opaque;
    OleColor m_backColor{0x8000000F};
    OleColor m_foreColor{0x80000012};
    QFont m_font;
};

} // namespace platform::forms
