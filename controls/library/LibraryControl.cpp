#include "controls/library/LibraryControl.h"

#include "controls/library/HandPicture.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"
#include "platform/services/Services.h"

namespace kpcontrols {

using platform::Variant;

LibraryControl::LibraryControl(const platform::com::Guid& eventInterface) : UserControl(eventInterface) {}

qint16 LibraryControl::widthInPixels() const
{
    return platform::twipsToPixelsX(extentWidth());
}

qint16 LibraryControl::heightInPixels() const
{
    return platform::twipsToPixelsY(extentHeight());
}

void LibraryControl::readSettings(const platform::PropertyBag& bag, const std::vector<StoredSetting>& table)
{
    for (const StoredSetting& setting : table)
        setting.apply(bag.readProperty(setting.key, setting.readDefault()));
}

void LibraryControl::writeSettings(platform::PropertyBag& bag, const std::vector<StoredSetting>& table)
{
    for (const StoredSetting& setting : table)
        bag.writeProperty(setting.key, setting.take(), setting.writeDefault);
}

void LibraryControl::runSuppressingErrors(std::initializer_list<std::function<void()>> statements)
{
    for (const auto& statement : statements) {
        try {
            statement();
        } catch (const std::exception&) {
            // The idiom: a failing statement is skipped and nothing is shown.
        }
    }
}

bool LibraryControl::cursorInside(const QWidget* area) const
{
    const QWidget* target = area ? area : const_cast<LibraryControl*>(this)->window();
    if (!target)
        return false;
    return platform::windowRect(*target).containsWithEdges(platform::cursorPos());
}

void LibraryControl::setHostPointer(int pointer, const QImage* icon)
{
    platform::com::Dispatch* host = hostObject();
    if (!host)
        return;
    try {
        host->putByName(u"MousePointer", Variant(qint32(pointer)));
        if (icon)
            host->putRefByName(u"MouseIcon", Variant(*icon));
    } catch (const platform::RuntimeError& error) {
        // A host without the pointer properties keeps its own pointer.
        if (error.number() != platform::RuntimeError::MemberNotSupported)
            throw;
    }
}

void LibraryControl::startHover(platform::forms::Timer& hoverTimer)
{
    setHostPointer(99, &handPicture());
    if (!m_pressed)
        showHoverLook();
    hoverTimer.setEnabled(true);
}

void LibraryControl::pollHover(platform::forms::Timer& hoverTimer, const QWidget* hoverArea)
{
    if (cursorInside(hoverArea))
        return;
    hoverTimer.setEnabled(false);
    showNormalLook();
    setHostPointer(0);
}

void LibraryControl::showPressed()
{
    m_pressed = true;
    showPressedLook();
    refresh();
    // A release that is already queued is handled here, Click included,
    // before the hold; nothing at all is handled during the hold.
    platform::doEvents();
    platform::busySpin(kPressHold);
}

void LibraryControl::endPress()
{
    m_pressed = false;
    const bool inside = cursorInside();
    showNormalLook();
    if (inside)
        raiseClick();
}

} // namespace kpcontrols
