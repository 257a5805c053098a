#pragma once

#include "platform/com/DispatchMap.h"
#include "platform/forms/Label.h"
#include "platform/forms/PropertyBag.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"

#include <QPointer>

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
// rules, the font attributes of a caption, and the hover, press and error
// idioms.
class LibraryControl : public platform::forms::UserControl {
public:
    // The attributes of a caption's font that a control offers as properties
    // of their own.
    enum class FontAttribute { Bold, Italic, Name, Size, Strikethru, Underline };

    // Most controls put the pointer kind before its picture and reset the
    // pointer after their normal look returns; the side tab's caption bar
    // does both the other way round.
    enum class HandOrder { PointerFirst, IconFirst };

    explicit LibraryControl(const platform::com::Guid& eventInterface, WindowKind kind = WindowKind::Plain);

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
    // The control's stored keys in reading and writing order, through which
    // ReadProperties and WriteProperties go.
    virtual std::vector<StoredSetting> storedSettings() { return {}; }
    void readProperties(const platform::PropertyBag& bag) override { readSettings(bag, storedSettings()); }
    void writeProperties(platform::PropertyBag& bag) override { writeSettings(bag, storedSettings()); }

    // Tells the host that a property changed; the last step of every put.
    void notifyChanged(const QString& propertyName) { propertyChanged(propertyName); }

    // The caption whose font the font attributes read and change; a control
    // that offers them names it once and re-exports the accessors below.
    void keepFontIn(platform::forms::Label& caption) { m_fontCaption = &caption; }
    bool fontBold() const { return m_fontCaption->font().bold(); }
    void setFontBold(bool bold) { putFontAttribute(FontAttribute::Bold, platform::Variant(bold)); }
    bool fontItalic() const { return m_fontCaption->font().italic(); }
    void setFontItalic(bool italic) { putFontAttribute(FontAttribute::Italic, platform::Variant(italic)); }
    QString fontName() const { return m_fontCaption->font().family(); }
    void setFontName(const QString& name) { putFontAttribute(FontAttribute::Name, platform::Variant(name)); }
    float fontSize() const { return static_cast<float>(m_fontCaption->font().pointSizeF()); }
    void setFontSize(float points) { putFontAttribute(FontAttribute::Size, platform::Variant(points)); }
    bool fontStrikethru() const { return m_fontCaption->font().strikeOut(); }
    void setFontStrikethru(bool on) { putFontAttribute(FontAttribute::Strikethru, platform::Variant(on)); }
    bool fontUnderline() const { return m_fontCaption->font().underline(); }
    void setFontUnderline(bool on) { putFontAttribute(FontAttribute::Underline, platform::Variant(on)); }
    // The put: the caption's font changes (a size not above 0 raises error
    // 380 and changes nothing), then the host is notified.
    void putFontAttribute(FontAttribute attribute, const platform::Variant& value);
    // The attribute's property, by its fixed member id.
    void declareFontProperty(platform::com::DispatchMap& members, FontAttribute attribute,
                             platform::com::MemberId id, const QString& description = {});
    // The attribute's stored setting. The flags default to false; the name
    // and the size are read with what the caption's font holds at that
    // moment and written against "" and 0, so both are always stored; a
    // stored size not above 0 is passed over.
    StoredSetting fontSetting(FontAttribute attribute);

    // Hover idiom. The hover timer is designed with kHoverInterval and
    // disabled; its polls test the window rectangle of the hover area (the
    // control's own window when none is given).
    void designHoverTimer(platform::forms::Timer& hoverTimer, const QWidget* hoverArea = nullptr,
                          HandOrder order = HandOrder::PointerFirst);
    // A move over the control puts the hand pointer on the host, shows the
    // hover look unless pressed, and starts polling.
    void startHover();
    // Press idiom: the pressed look, shown at once and held for 40 ms after
    // the pending events (a release among them) have been handled.
    void showPressed();
    // The pressed look ends; Click when the cursor is inside (edges inclusive).
    void endPress();

    // Whether the cursor lies within the window's rectangle, all four edges
    // counted as inside.
    bool cursorInside(const QWidget* area = nullptr) const;
    // Sets the host's pointer, and its picture in the hand order; a host
    // without the pointer properties is left alone.
    void setHostPointer(int pointer, const QImage* icon = nullptr);

    virtual void showNormalLook() = 0;
    virtual void showHoverLook() = 0;
    virtual void showPressedLook() = 0;
    virtual void raiseClick() = 0;

    // Every poll asks the display server where the cursor is. The controls
    // were designed on a system whose timers tick about 64 times a second,
    // whatever finer interval they ask for; at that rate a hover still ends
    // within a frame of the cursor leaving, where 1-ms ticks here would make
    // a thousand round trips a second for as long as the pointer rests on a
    // control.
    static constexpr int kHoverInterval = 16;
    static constexpr quint32 kPressHold = 40;

private:
    void applyFontAttribute(FontAttribute attribute, const platform::Variant& value);
    // A poll: with the cursor outside the hover area (edges inclusive) the
    // polling stops, the normal look returns and the host pointer is reset.
    void pollHover();

    bool m_pressed = false;
    platform::forms::Label* m_fontCaption = nullptr;
    platform::forms::Timer* m_hoverTimer = nullptr;
    QPointer<const QWidget> m_hoverArea;
    HandOrder m_handOrder = HandOrder::PointerFirst;
};

} // namespace kpcontrols
