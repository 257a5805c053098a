#pragma once

#include <QLabel>

#include <functional>

namespace ostrel {

// A block picture of the palette, named as its block kind. Any mouse button
// presses it; the release ends the press wherever the pointer is, and a
// release over the picture is its click.
class PalettePicture : public QLabel {
    Q_OBJECT
public:
    PalettePicture(const QString& kind, QWidget* parent = nullptr);

    QString kind() const { return objectName(); }

    std::function<void()> onMouseDown;
    std::function<void()> onMouseUp;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace ostrel
