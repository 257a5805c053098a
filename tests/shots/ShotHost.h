#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <memory>
#include <vector>

// What the picture programs share: siting a control at a place in pixels,
// a pointer resting over a widget, and a caption written on the form.
namespace testsupport::shots {

constexpr double kTwipsPerPixel = 15;

// Sites a new control of the library's class; with stored settings it
// reads them instead of starting as a new instance.
template <typename Control>
Control* site(platform::forms::Form& form, const QString& name, QRect pixels,
              const platform::PropertyBag* stored = nullptr)
{
    if (stored)
        form.setStoredSettings(name, -1, *stored);
    auto* control = new Control;
    platform::forms::Extender* ext =
        form.siteControl(platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(control)), name);
    ext->move(pixels.x() * kTwipsPerPixel, pixels.y() * kTwipsPerPixel, pixels.width() * kTwipsPerPixel,
              pixels.height() * kTwipsPerPixel);
    return control;
}

// Puts the pointer over a widget as the user would: the cursor there and a
// move delivered.
inline void hover(FakeServices& fake, QWidget* window, QPoint local)
{
    fake.setCursorPos(window->mapToGlobal(local));
    MouseDriver::move(window, local);
}

inline void caption(platform::forms::Form& form, std::vector<std::unique_ptr<platform::forms::Label>>& labels,
                    const QString& text, QPoint at)
{
    labels.push_back(std::make_unique<platform::forms::Label>(QStringLiteral("lbl")));
    platform::forms::Label& label = *labels.back();
    label.setAutoSize(true);
    label.setBackStyle(platform::forms::Label::Transparent);
    label.setCaption(text);
    label.move(at.x(), at.y());
    form.addPart(&label);
}

} // namespace testsupport::shots
