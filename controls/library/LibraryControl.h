#pragma once

#include "platform/forms/PropertyBag.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace kpcontrols {

// One stored setting of a control: its key, the default that reading
// yields when the key is absent (computed at that moment, as some defaults
// follow the control's state), the default below which nothing is written,
// and how the value is applied and taken.
struct StoredSetting {
    QString key;
    std::function<platform::Variant()> readDefault;
    platform::Variant writeDefault;
    std::function<void(const platform::Variant&)> apply;
    std::function<platform::Variant()> take;
};

// What every control of the library shares: the pixel conversions of its
// extent, the property-change notification after a put, the stored-settings
// rules, and the hover, press and error idioms.
class LibraryControl : public platform::forms::UserControl {
public:
    explicit LibraryControl(const platform::com::Guid& eventInterface);

    // The extent in pixels, rounded half to even, as 16-bit numbers.
    qint16 widthInPixels() const;
    qint16 heightInPixels() const;

    bool isPressed() const { return m_pressed; }

    // Every key in table order; an absent key yields its read default. The
    // values go straight to where they live: no change notification.
    static void readSettings(const platform::PropertyBag& bag, const std::vector<StoredSetting>& table);
    // Every key in table order, except values equal to their write default.
    static void writeSettings(platform::PropertyBag& bag, const std::vector<StoredSetting>& table);

    // Runs each statement; one that fails is skipped and the next runs, and
    // nothing is reported.
    static void runSuppressingErrors(std::initializer_list<std::function<void()>> statements);

protected:
    // Tells the host that a property changed; the last step of every put.
    void notifyChanged(const QString& propertyName) { propertyChanged(propertyName); }

    // Hover idiom: a move over the control puts the hand pointer on the
    // host, shows the hover look unless pressed, and starts polling (the
    // timer is designed with kHoverInterval and disabled).
    void startHover(platform::forms::Timer& hoverTimer);
    // A poll: with the cursor outside the hover area (edges inclusive) the
    // polling stops, the normal look returns and the host pointer is reset.
    void pollHover(platform::forms::Timer& hoverTimer, const QWidget* hoverArea = nullptr);
    // Press idiom: the pressed look, shown at once and held for 40 ms after
    // the pending events (a release among them) have been handled.
    void showPressed();
    // The pressed look ends; Click when the cursor is inside (edges inclusive).
    void endPress();

    // Whether the cursor lies within the window's rectangle, all four edges
    // counted as inside.
    bool cursorInside(const QWidget* area = nullptr) const;
    // Sets the host's pointer; a host without the pointer properties is
    // left alone.
    void setHostPointer(int pointer, const QImage* icon = nullptr);

    virtual void showNormalLook() = 0;
    virtual void showHoverLook() = 0;
    virtual void showPressedLook() = 0;
    virtual void raiseClick() = 0;

    static constexpr int kHoverInterval = 1;
    static constexpr quint32 kPressHold = 40;

private:
    bool m_pressed = false;
};

} // namespace kpcontrols
