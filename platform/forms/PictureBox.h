#pragma once

#include "platform/forms/PartSurface.h"

#include <QImage>
#include <functional>

namespace platform::forms {

// A child window with a picture and a persistent image: what is drawn into
// the persistent image stays until Cls, and is shown over the background and
// the picture and under the box's own windowless parts. As a window of its
// own it lies over every windowless part of whatever holds it.
class PictureBox : public PartSurface {
    Q_OBJECT
public:
    explicit PictureBox(const QString& name, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }

    QImage picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    // With AutoSize the box takes the size of its picture.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // Draws into the persistent image and shows the result.
    void drawPersistent(const std::function<void(gdi::DeviceContext&)>& draw);
    // Clears the persistent image.
    void cls();
    // What the box shows now, as one image.
    QImage image() const;

protected:
    void paintSurface(gdi::DeviceContext& dc) override;

private:
    void fitPicture();

    QString m_name;
    QImage m_picture;
    QImage m_persistent;
    bool m_autoSize = false;
};

} // namespace platform::forms
