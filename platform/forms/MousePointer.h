#pragma once

#include <QImage>

#include <optional>

class QCursor;

namespace platform::forms {

// The runtime's pointer kinds: 0 default (what lies below decides), 1 arrow,
// 2 cross, 3 I-beam, 4 icon, 5 size, 6 size NE-SW, 7 size N-S, 8 size NW-SE,
// 9 size W-E, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and
// hourglass, 14 arrow and question mark, 15 size all, 99 the custom picture.
namespace PointerKind {
constexpr int Default = 0;
constexpr int SizeWE = 9;
constexpr int Custom = 99;
} // namespace PointerKind

// A pointer kind with its custom picture, as a form, a control's surface
// or an inner part holds it.
class MousePointer {
public:
    int kind() const { return m_kind; }
    // RuntimeError 380 for a kind the runtime does not know.
    void setKind(int kind);
    const QImage& icon() const { return m_icon; }
    void setIcon(const QImage& icon) { m_icon = icon; }

    // The cursor to show; none for the default kind, and for the custom kind
    // without a picture, so that whatever lies below decides.
    std::optional<QCursor> cursor() const;

    static bool isValidKind(int kind);

private:
    int m_kind = PointerKind::Default;
    QImage m_icon;
};

} // namespace platform::forms
