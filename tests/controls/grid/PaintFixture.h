#pragma once

#include "controls/grid/GridParts.h"
#include "platform/core/OleColor.h"
#include "tests/controls/grid/GridFixture.h"
#include "tests/controls/grid/RecordingGridSurface.h"

#include <QFontMetrics>

namespace gridtest {

using Kind = testsupport::RecordingDevice::Kind;
using Call = testsupport::RecordingDevice::Call;

// A grid whose frames go to a recording device: client area width x height
// pixels, no border, so the client area is the extent.
struct PaintFixture : GridFixture {
    testsupport::RecordingDevice device;
    int presents = 0;

    explicit PaintFixture(int width = 300, int height = 200)
    {
        g().setBorderStyle(kpcontrols::fgBorderNone);
        painter().setSurface(std::make_unique<RecordingGridSurface>(device, presents));
        g().setExtent(width * 15.0, height * 15.0);
    }

    kpcontrols::GridPainter& painter() { return g().parts().painter; }
    kpcontrols::GridScrollBars& bars() { return g().parts().bars; }
    kpcontrols::GridMessages& messages() { return g().parts().messages; }

    // A forced frame, recorded alone.
    void frame()
    {
        device.clear();
        g().DrawGrid(true);
    }

    std::vector<Call> calls(Kind kind) const { return device.callsOf(kind); }
    std::vector<Call> texts() const { return device.callsOf(Kind::Text); }
    // The text call that drew a text, or nothing.
    const Call* textOf(const QString& text) const
    {
        for (const Call& c : device.calls())
            if (c.kind == Kind::Text && c.text == text)
                return &c;
        return nullptr;
    }
};

inline QColor rgb(quint32 colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

inline QColor systemRgb(quint32 ole)
{
    return platform::toQColor(platform::OleColor(ole));
}

// A font whose text height is `pixels`.
inline QFont fontOfHeight(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    for (int size = 4; size < 60; ++size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() == pixels)
            return font;
    }
    return font;
}

} // namespace gridtest
