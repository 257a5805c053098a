/*
 * Hands a picture box to painters as a paint target whose line drawing lands in the box's
 * persistent image.
 */
#include "platform/forms/PictureBoxTarget.h"

#include "platform/forms/PictureBox.h"
#include "platform/gdi/LineDevice.h"

namespace platform::forms {

com::Ref<PictureBoxTarget> PictureBoxTarget::create(PictureBox& box)
{
    return com::Ref<PictureBoxTarget>(new PictureBoxTarget(box));
}

PictureBoxTarget::PictureBoxTarget(PictureBox& box) : m_box(&box) {}

PictureBoxTarget::~PictureBoxTarget() = default;

QWidget* PictureBoxTarget::paintWindow()
{
    return m_box;
}

void PictureBoxTarget::paint(const std::function<void(gdi::LineDevice&)>& draw)
{
    // The QPointer turns null once the box is destroyed, so painting a vanished box does nothing.
    if (!m_box)
        return;
    m_box->drawPersistent([&draw](gdi::DeviceContext& dc) {
        // The wrapper lets the painter draw only lines on the box's context.
        gdi::DeviceContextLines lines(dc);
        draw(lines);
    });
}

void* PictureBoxTarget::queryInterface(const com::Guid& iid) noexcept
{
    if (auto* p = com::interfaceCast<gdi::PaintTarget>(this, iid))
        return p;
    return Object::queryInterface(iid);
}

} // namespace platform::forms
