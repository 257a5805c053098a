#pragma once

#include "platform/gdi/PaintTarget.h"

#include <QPointer>

namespace platform::forms {

class PictureBox;

// A picture box handed to a painter: its window, and its device context,
// which draws into the box's persistent image.
class PictureBoxTarget final : public gdi::PaintTarget {
public:
    static com::Ref<PictureBoxTarget> create(PictureBox& box);

    QWidget* paintWindow() override;
    void paint(const std::function<void(gdi::LineDevice&)>& draw) override;
    void* queryInterface(const com::Guid& iid) noexcept override;

private:
    explicit PictureBoxTarget(PictureBox& box);
    ~PictureBoxTarget() override;

    QPointer<PictureBox> m_box;
};

} // namespace platform::forms
