/*
 * Checks pointer kinds against the runtime's set, 0 to 15 and 99, and maps each kind to a Qt
 * cursor. The default kind, and the custom kind without a picture, give no cursor at all.
 */
#include "platform/forms/MousePointer.h"

#include "platform/core/RuntimeError.h"

#include <QCursor>
#include <QPixmap>

namespace platform::forms {

bool MousePointer::isValidKind(int kind)
{
    // For example, -1, 16 and 98 are all rejected.
    return (kind >= 0 && kind <= 15) || kind == PointerKind::Custom;
}

void MousePointer::setKind(int kind)
{
    // A rejected kind leaves the current kind as it was.
    if (!isValidKind(kind))
        throw RuntimeError(RuntimeError::InvalidPropertyValue);
    m_kind = kind;
}

std::optional<QCursor> MousePointer::cursor() const
{
    // Kind 0 reaches the default case and gives no cursor.
    switch (m_kind) {
    case 1: return QCursor(Qt::ArrowCursor);
    case 2: return QCursor(Qt::CrossCursor);
    case 3: return QCursor(Qt::IBeamCursor);
    case 4: return QCursor(Qt::ArrowCursor);
    case 5: return QCursor(Qt::SizeAllCursor);
    case 6: return QCursor(Qt::SizeBDiagCursor);
    case 7: return QCursor(Qt::SizeVerCursor);
    case 8: return QCursor(Qt::SizeFDiagCursor);
    case 9: return QCursor(Qt::SizeHorCursor);
    case 10: return QCursor(Qt::UpArrowCursor);
    case 11: return QCursor(Qt::WaitCursor);
    case 12: return QCursor(Qt::ForbiddenCursor);
    case 13: return QCursor(Qt::BusyCursor);
    case 14: return QCursor(Qt::WhatsThisCursor);
    case 15: return QCursor(Qt::SizeAllCursor);
    case PointerKind::Custom:
        // A 32 by 32 picture puts the hot spot at (16,16).
        if (m_icon.isNull())
            return std::nullopt;
        // A picture used as a pointer has its hot spot in its centre.
        return QCursor(QPixmap::fromImage(m_icon), m_icon.width() / 2, m_icon.height() / 2);
    default: return std::nullopt;
    }
}

} // namespace platform::forms
