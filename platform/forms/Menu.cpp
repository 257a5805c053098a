/*
 * A tree of menus: each menu holds its items through references and is named in scripts through a
 * dispatch map with four properties. The host gets a snapshot of the whole tree from entries() and
 * reports a click back as a path of indexes, which clickEntry() follows down to the item whose
 * Click it runs. end() marks a menu and all of its descendants as ended, so no later click runs.
 */
#include "platform/forms/Menu.h"

#include "platform/core/VariantConvert.h"
#include "platform/forms/EventDispatch.h"

namespace platform::forms {

Menu::Menu(const QString& name, const QString& caption)
    : m_name(name), m_caption(caption), m_members(QStringLiteral("Menu"))
{
    using com::ValueType;
    // The lambdas capture this. The map is a member of the menu, so they go when the menu goes.
    m_members.property(
        QStringLiteral("Caption"), 1, ValueType::String, [this] { return Variant(m_caption); },
        [this](const Variant& v) { m_caption = toText(v); });
    m_members.property(
        QStringLiteral("Enabled"), 2, ValueType::Boolean, [this] { return Variant(m_enabled); },
        [this](const Variant& v) { m_enabled = toBoolean(v); });
    m_members.property(
        QStringLiteral("Checked"), 3, ValueType::Boolean, [this] { return Variant(m_checked); },
        [this](const Variant& v) { m_checked = toBoolean(v); });
    m_members.property(
        QStringLiteral("Visible"), 4, ValueType::Boolean, [this] { return Variant(m_visible); },
        [this](const Variant& v) { m_visible = toBoolean(v); });
}

Menu* Menu::addItem(const QString& name, const QString& caption)
{
    // The item stays in m_items, so the returned pointer lasts as long as this menu holds it.
    m_items.push_back(com::adopt(new Menu(name, caption)));
    return m_items.back().get();
}

void Menu::end()
{
    m_ended = true;
    // Dropping the handler releases whatever it captured. The loop below ends every item at each
    // level.
    onClick = nullptr;
    for (const auto& item : m_items)
        item->end();
}

MenuEntry Menu::entry() const
{
    // A snapshot made at the time of the call, items included, through entries().
    return MenuEntry{m_caption, m_enabled, m_checked, m_visible, entries()};
}

std::vector<MenuEntry> Menu::entries() const
{
    std::vector<MenuEntry> result;
    for (const auto& item : m_items)
        result.push_back(item->entry());
    return result;
}

void Menu::clickEntry(const std::vector<int>& path)
{
    // An ended menu ignores clicks entirely.
    if (m_ended)
        return;
    const Menu* menu = this;
    // Each index picks an item one level down: {1, 0} is the first item of the second item. An
    // empty path clicks this menu itself. Any index out of range, negative ones included, drops
    // the click.
    for (int index : path) {
        if (index < 0 || index >= int(menu->m_items.size()))
            return;
        menu = menu->m_items[std::size_t(index)].get();
    }
    // Copied: the handler may end the menu (unload its form) while it runs.
    if (std::function<void()> click = menu->onClick)
        runEventHandler(click);
}

Variant Menu::invoke(com::MemberId id, com::InvokeKind kind, com::Arguments& args)
{
    return m_members.invoke(id, kind, args);
}

std::optional<com::MemberId> Menu::memberId(QStringView name) const
{
    return m_members.memberId(name);
}

const com::InterfaceInfo* Menu::typeInfo() const
{
    return &m_members.info();
}

void* Menu::queryInterface(const com::Guid& iid) noexcept
{
    // The menu answers for its two interfaces, in this order, and for anything else the base
    // decides.
    if (auto* p = com::interfaceCast<com::Dispatch>(this, iid))
        return p;
    if (auto* p = com::interfaceCast<HostMenu>(this, iid))
        return p;
    return com::Object::queryInterface(iid);
}

} // namespace platform::forms
