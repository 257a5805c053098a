#pragma once

#include "platform/forms/InnerPart.h"

#include <QImage>

namespace platform::forms {

// A windowless picture. Without Stretch it takes the size of each picture
// put into it; with Stretch the picture fills the box. Removing the picture
// keeps the box.
class Image : public InnerPart {
public:
    explicit Image(const QString& name);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);

    bool takesMouse() const override { return true; }
    void paint(gdi::DeviceContext& dc) const override;

private:
    QImage m_picture;
    bool m_stretch = false;
};

} // namespace platform::forms
