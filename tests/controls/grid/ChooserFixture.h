#pragma once

#include "platform/core/DateValue.h"
#include "platform/core/RuntimeError.h"
#include "platform/forms/Form.h"
#include "platform/forms/PropertyBag.h"
#include "tests/support/FakeServices.h"

#include <QApplication>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace choosertest {

// The injected today of every chooser test: 29 February 2024, 15:30.
inline platform::Date injectedNow()
{
    return platform::combine(platform::dateSerial(2024, 2, 29), platform::timeFraction(15, 30, 0));
}

// One chooser sited on a form under a faked clock, its events recorded by
// name (with the notifications of changed properties as "~Name"). The
// control is created through its class's factory function, with stored
// settings when given, and shown unless told otherwise.
template <typename Control> class SitedChooser {
public:
    SitedChooser(std::map<int, std::string> eventNames, const platform::PropertyBag* stored = nullptr,
                 bool show = true, platform::Date now = injectedNow())
        : m_eventNames(std::move(eventNames))
    {
        fake.setNow(now);
        form.resize(400, 300);
        if (stored)
            form.setStoredSettings(QStringLiteral("ctl"), -1, *stored);
        object = Control::create();
        control = dynamic_cast<Control*>(object.template query<platform::com::Control>().get());
        ext = form.siteControl(object, QStringLiteral("ctl"));
        ext->onEvent(Control::kEventInterfaceId, [this](platform::com::MemberId n, platform::com::Arguments& args) {
            events.push_back(m_eventNames.count(n) ? m_eventNames.at(n) : std::to_string(n));
            if (handler)
                handler(n, args);
        });
        if (show)
            showForm();
    }

    void showForm()
    {
        form.show();
        QApplication::setActiveWindow(&form);
    }

    // The events and notifications since the last call.
    std::vector<std::string> take()
    {
        std::vector<std::string> all;
        std::swap(all, events);
        return all;
    }
    std::vector<std::string> takeNotified()
    {
        std::vector<std::string> names;
        for (int i = m_notifiedSeen; i < form.changedProperties().size(); ++i)
            names.push_back("~" + form.changedProperties().at(i).toStdString());
        m_notifiedSeen = int(form.changedProperties().size());
        return names;
    }

    platform::PropertyBag saved()
    {
        form.saveSettings();
        return *form.storedSettings(QStringLiteral("ctl"));
    }

    testsupport::FakeServices fake;
    platform::forms::Form form;
    platform::com::Ref<platform::com::Object> object;
    Control* control = nullptr;
    platform::forms::Extender* ext = nullptr;
    std::vector<std::string> events;
    std::function<void(platform::com::MemberId, platform::com::Arguments&)> handler;

private:
    std::map<int, std::string> m_eventNames;
    int m_notifiedSeen = 0;
};

inline int errorNumber(const std::function<void()>& call)
{
    try {
        call();
    } catch (const platform::RuntimeError& error) {
        return error.number();
    }
    return 0;
}

// Moves the keyboard focus from one widget to another as a user's Tab would.
inline void moveFocus(QWidget& to)
{
    to.setFocus(Qt::TabFocusReason);
}

} // namespace choosertest
