#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/DispatchMap.h"
#include "platform/forms/HostMenu.h"

#include <functional>
#include <vector>

namespace platform::forms {

// A menu of a form, or an item of one: a caption, the switches Enabled,
// Checked and Visible, items of its own, and a Click the form handles. The
// form makes its menus and ends them when it unloads; a control that holds
// one then shows nothing for it.
class Menu final : public com::Dispatch, public HostMenu {
public:
    Menu(const QString& name, const QString& caption);

    const QString& name() const { return m_name; }
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Adds an item at the end; the menu keeps it.
    Menu* addItem(const QString& name, const QString& caption);
    const std::vector<com::Ref<Menu>>& items() const { return m_items; }

    std::function<void()> onClick;

    // The form is gone: the menu and its items pop up nothing from now on.
    void end();

    // HostMenu
    bool isAlive() const override { return !m_ended; }
    std::vector<MenuEntry> entries() const override;
    void clickEntry(const std::vector<int>& path) override;

    // com::Dispatch: Caption, Enabled, Checked, Visible by name.
    Variant invoke(com::MemberId id, com::InvokeKind kind, com::Arguments& args) override;
    std::optional<com::MemberId> memberId(QStringView name) const override;
    const com::InterfaceInfo* typeInfo() const override;
    void* queryInterface(const com::Guid& iid) noexcept override;

private:
    MenuEntry entry() const;

    QString m_name;
    QString m_caption;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_visible = true;
    bool m_ended = false;
    std::vector<com::Ref<Menu>> m_items;
    com::DispatchMap m_members;
};

} // namespace platform::forms
