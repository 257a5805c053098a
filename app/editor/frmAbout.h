#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

#include <functional>

namespace platform::com {
class RegistrationStore;
}

namespace ostrel {

class Settings;

// The about box: the splash picture with the web site's address at its lower
// right, an OK button that unloads it, and a link area over the address that
// opens the web site. A fixed dialog of its own, not a child of the main
// window (a child would be disabled with it), and not in the taskbar.
class frmAbout : public platform::forms::Form {
    Q_OBJECT
public:
    frmAbout(const platform::com::RegistrationStore& store, const Settings& settings);
    ~frmAbout() override;

    // Runs when the box unloads (OK or its close box) and again when it is
    // destroyed: the window that opened it works again.
    std::function<void()> enableOwner;

    void cmdOK_Click();
    void Label1_Click();
    platform::forms::Label& Label1() { return m_label1; }
    platform::forms::Extender& cmdOK() { return *m_cmdOK; }

private:
    void Form_Load();
    void Form_Unload();

    const Settings& m_settings;
    platform::forms::Label m_label1{QStringLiteral("Label1")};
    platform::forms::Extender* m_cmdOK = nullptr;
};

} // namespace ostrel
