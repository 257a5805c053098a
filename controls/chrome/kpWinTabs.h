#pragma once

#include "controls/library/LibraryControl.h"
#include "platform/forms/Constituent.h"
#include "platform/forms/Image.h"
#include "platform/forms/Line.h"

#include <array>

namespace kpcontrols {

class kpWinTab;

// One entry of the tab strip's window table: a window's name, the key by
// which a host adds, selects and removes it, and the caption of its tab.
struct tForm {
    QString Name;
    QString Caption;
};

// A one-row strip of tab buttons over a fixed table of 26 window entries:
// one tab per entry in use, left to right in table order, all of one width
// that follows the strip's width up to MaxButtonWidth; the current entry's
// tab is selected with a bold caption. A click on a tab is reported, never
// acted on; SetForm changes the current entry and reports that.
class kpWinTabs : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{287E637C-7475-442D-A304-0A8E0F2225E0}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{B7E33DBB-B3E8-4D82-88B0-F0E66B1B09F5}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{D3763343-BB6C-45EF-A133-77C24C1E76B6}");

    enum Event { Click = 1, Change = 2 };

    enum MemberId : platform::com::MemberId {
        idUpdateButtons = 0x60030004,
        idSetForm = 0x60030005,
        idClsButtons = 0x60030006,
        idAddForm = 0x60030007,
        idRemoveForm = 0x60030009,
        idGetUBound = 0x6003000A,
        idCurIndex = 0x68030003,
        idForeColor = 0x68030002,
        idFont = platform::com::kFontMemberId,
        idMaxButtonWidth = 0x68030001,
        idFormCaption = 0x68030000,
    };

    static constexpr int kTableSize = 26;

    kpWinTabs();
    ~kpWinTabs() override;

    // A new instance for the library's class factory.
    static platform::com::Ref<platform::com::Object> create();

    void UpdateButtons();
    void SetForm(const QString& sName);
    void ClsButtons();
    void AddForm(const QString& sName, const QString& sCaption);
    void RemoveForm(const QString& sName);
    qint16 GetUBound() const;

    qint16 curIndex() const { return m_curIndex; }
    void setCurIndex(qint16 index);
    platform::OleColor foreColor() const { return m_foreColor; }
    void setForeColor(platform::OleColor color);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    qint16 maxButtonWidth() const { return m_maxButtonWidth; }
    void setMaxButtonWidth(qint16 width);
    // RuntimeError 9 for an index outside the table.
    QString formCaption(int index) const;

    const tForm& entry(int index) const { return m_forms.at(static_cast<std::size_t>(index)); }
    // The tab buttons, for hosts of tests that look at them.
    const platform::forms::ConstituentArray& buttons() const { return kpWT; }
    kpWinTab& button(int index) const;

protected:
    void initProperties() override;
    void readProperties(const platform::PropertyBag& bag) override;
    void writeProperties(platform::PropertyBag& bag) override;
    void resize() override;

    // The strip has no looks of its own.
    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    static bool inUse(const tForm& form);
    void declareMembers();
    void CompactForms();
    qint16 buttonWidth(qint16 n) const;
    void placeButton(int i, qint16 w);
    void markButton(int i, bool selected);
    void kpWT_Click(int index);

    platform::forms::ConstituentArray kpWT;
    platform::forms::Line Line1{QStringLiteral("Line1")};
    platform::forms::Image Image1{QStringLiteral("Image1")};

    std::array<tForm, kTableSize> m_forms;
    platform::OleColor m_foreColor{0};
    QFont m_font;
    qint16 m_maxButtonWidth = 0;
    qint16 m_curIndex = 0;
};

} // namespace kpcontrols
