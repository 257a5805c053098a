/*
 * Implements a strip of window tabs with three pieces of state: a table m_forms of kTableSize
 * name-and-caption entries, one kpWinTab per used entry in the control array kpWT, and CurIndex
 * naming the current entry. An entry counts as used while its name is not blank. AddForm,
 * RemoveForm and ClsButtons edit the table, and the first two then call UpdateButtons.
 * UpdateButtons compacts the table, then loads, captions, places and shows buttons 0 to
 * GetUBound() and marks the current one. SetForm picks the current entry by name and raises
 * Change, and a button's Click is raised again with the entry's name and index.
 */
#include "controls/chrome/kpWinTabs.h"

#include "controls/chrome/WinTabPictures.h"
#include "controls/chrome/kpWinTab.h"
#include "controls/library/ConstituentClasses.h"
#include "controls/library/DesignedFont.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/VariantConvert.h"

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::ParameterInfo;
using platform::com::ValueType;

namespace {

// MaxButtonWidth in pixels until it is set or read from a bag.
constexpr qint16 kDefaultMaxButtonWidth = 157;
// The caption colour of button 0 from the design, and also the default when button 0 reads
// ForeColor.
constexpr OleColor kButtonForeColor{0x808080};
constexpr OleColor kLineColor{0xC0C0C0};
// The design extent, 396 x 24 pixels.
constexpr double kDesignWidth = 5940;
constexpr double kDesignHeight = 360;
// Button 0's design place and size in pixels.
const QRect kDesignedButton(0, 0, 133, 24);

// Button 0's stored settings in the design: no caption, so it reads "kpWinTab".
platform::PropertyBag designedButtonSettings()
{
    platform::PropertyBag bag;
    bag.writeProperty(QStringLiteral("Font"), Variant(designedFont()));
    bag.writeProperty(QStringLiteral("ForeColor"), Variant::fromValue(kButtonForeColor));
    return bag;
}

// A statement of the error idiom: skipped when it fails.
void skipOnError(const std::function<void()>& statement)
{
    // Runs the statement through runSuppressingErrors, so a throw ends only that statement and the
    // caller goes on.
    LibraryControl::runSuppressingErrors({statement});
}

} // namespace

kpWinTabs::kpWinTabs()
    : LibraryControl(kEventInterfaceId),
      kpWT(*this, QStringLiteral("kpWT"), constituentClass(QStringLiteral("kpControls4.kpWinTab")))
{
    // Button 0 is designed from these settings and kDesignedButton; the other buttons come from
    // kpWT.load in UpdateButtons.
    const platform::PropertyBag designed = designedButtonSettings();
    kpWT.design(0, &designed, kDesignedButton);
    // Only Click is passed on from a button, together with that button's index; other events are
    // dropped.
    kpWT.onEvent = [this](int index, platform::com::MemberId n, platform::com::Arguments&) {
        if (n == kpWinTab::Click)
            kpWT_Click(index);
    };

    Line1.setBorderColor(kLineColor);
    Line1.setEnds(0, 0, 1024, 0);
    Image1.setStretch(true);
    Image1.setPicture(wintab::stripBackground());
    Image1.move(0, 0, 1333, 24);
    addPart(&Line1);
    addPart(&Image1);

    declareMembers();
    setExtent(kDesignWidth, kDesignHeight);
}

kpWinTabs::~kpWinTabs() = default;

platform::com::Ref<platform::com::Object> kpWinTabs::create()
{
    return platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(new kpWinTabs));
}

void kpWinTabs::declareMembers()
{
    auto& m = members();
    m = platform::com::DispatchMap(QStringLiteral("_kpWinTabs"), kDefaultInterfaceId);
    const ParameterInfo name{QStringLiteral("sName"), ValueType::String, true};
    const ParameterInfo caption{QStringLiteral("sCaption"), ValueType::String, true};
    // Every method returns an empty Variant except GetUBound, and string arguments are read with
    // toString.
    m.method(QStringLiteral("UpdateButtons"), idUpdateButtons, ValueType::Variant, {},
             [this](platform::com::Arguments&) {
                 UpdateButtons();
                 return Variant();
             });
    m.method(QStringLiteral("SetForm"), idSetForm, ValueType::Variant, {name}, [this](platform::com::Arguments& a) {
        SetForm(a.at(0).toString());
        return Variant();
    });
    m.method(QStringLiteral("ClsButtons"), idClsButtons, ValueType::Variant, {}, [this](platform::com::Arguments&) {
        ClsButtons();
        return Variant();
    });
    m.method(QStringLiteral("AddForm"), idAddForm, ValueType::Variant, {name, caption},
             [this](platform::com::Arguments& a) {
                 AddForm(a.at(0).toString(), a.at(1).toString());
                 return Variant();
             });
    m.method(QStringLiteral("RemoveForm"), idRemoveForm, ValueType::Variant, {name},
             [this](platform::com::Arguments& a) {
                 RemoveForm(a.at(0).toString());
                 return Variant();
             });
    m.method(QStringLiteral("GetUBound"), idGetUBound, ValueType::Integer, {},
             [this](platform::com::Arguments&) { return Variant(GetUBound()); });
    // CurIndex is set through setCurIndex, so a value outside 0 to GetUBound() is ignored.
    m.property(QStringLiteral("CurIndex"), idCurIndex, ValueType::Integer, [this] { return Variant(curIndex()); },
               [this](const Variant& v) { setCurIndex(platform::toInteger(v)); });
    m.property(QStringLiteral("ForeColor"), idForeColor, ValueType::Color,
               [this] { return Variant::fromValue(foreColor()); },
               [this](const Variant& v) { setForeColor(platform::toOleColor(v)); });
    m.property(QStringLiteral("Font"), idFont, ValueType::Font, [this] { return Variant(font()); },
               [this](const Variant& v) { setFont(platform::toFont(v)); });
    m.property(QStringLiteral("MaxButtonWidth"), idMaxButtonWidth, ValueType::Integer,
               [this] { return Variant(maxButtonWidth()); },
               [this](const Variant& v) { setMaxButtonWidth(platform::toInteger(v)); });
    // FormCaption is read-only, because the empty setter list gives it no put.
    m.indexedProperty(QStringLiteral("FormCaption"), idFormCaption, ValueType::String,
                      {ParameterInfo{QStringLiteral("Index"), ValueType::Integer, true}},
                      [this](const platform::com::Arguments& a) { return Variant(formCaption(platform::toInteger(a.at(0)))); },
                      {});
}

kpWinTab& kpWinTabs::button(int index) const
{
    // Reaches the kpWinTab behind a constituent so that members outside its dispatch map,
    // setCaptionBold and the plain caption getter, can be called directly.
    return *dynamic_cast<kpWinTab*>(kpWT[index].object().get());
}

// ---- The window table -----------------------------------------------------------

bool kpWinTabs::inUse(const tForm& form)
{
    // A name made only of spaces counts as free, so an entry named "  " never gets a button.
    return !form.Name.trimmed().isEmpty();
}

qint16 kpWinTabs::GetUBound() const
{
    // The table need not be compact here.
    int count = 0;
    // Example: entries 0 and 2 in use give 1, although entry 2 is the used one. Loops from 0 to
    // this value reach every used entry only once the table is compact.
    for (const tForm& form : m_forms)
        count += inUse(form) ? 1 : 0;
    return static_cast<qint16>(count - 1);
}

void kpWinTabs::CompactForms()
{
    // Used entries are copied in order, every entry is cleared, and the copies are written back
    // from index 0, so used entries at 1 and 3 end up at 0 and 1. m_curIndex is not moved here.
    std::array<tForm, kTableSize> compact;
    std::size_t k = 0;
    for (tForm& form : m_forms) {
        if (inUse(form))
            compact[k++] = form;
        form.Caption.clear();
        form.Name.clear();
    }
    for (std::size_t i = 0; i < k; ++i)
        m_forms[i] = compact[i];
}

qint16 kpWinTabs::buttonWidth(qint16 n) const
{
    // The n + 1 buttons share the strip equally: 396 px with n 3 gives 99, and with n 1 gives 198,
    // which a MaxButtonWidth of 157 caps to 157.
    qint32 w = platform::toInt32(static_cast<double>(widthInPixels()) / (n + 1));
    if (w > m_maxButtonWidth)
        w = m_maxButtonWidth;
    return platform::toInt16(w);
}

void kpWinTabs::placeButton(int i, qint16 w)
{
    // 16-bit arithmetic: a place beyond 32767 fails, and so does a width
    // below 0.
    const qint16 left = platform::toInt16(i * static_cast<int>(w));
    // Buttons sit w apart but are 2 px narrower, leaving a gap: with w 99, button 2 sits at 198
    // and is 97 wide.
    const qint16 width = platform::toInt16(static_cast<int>(w) - 2);
    kpWT[i].move(left, 0, width);
}

void kpWinTabs::markButton(int i, bool selected)
{
    // Value goes through the button's dispatch member, which sets its resting look; boldness is
    // set on the button directly.
    kpWT[i].put(kpWinTab::idValue, Variant(selected));
    button(i).setCaptionBold(selected);
}

void kpWinTabs::UpdateButtons()
{
    CompactForms();
    // After compacting, n is also the index of the last used entry.
    const qint16 n = GetUBound();
    // From here on every failing statement is skipped.
    if (n < 0) {
        // Button 0 belongs to the design: it stays loaded, hidden.
        const int highest = kpWT.upperBound();
        // With no entries every button, 0 included, is hidden, and unload(i) is tried for each one
        // and skipped where it fails.
        for (int i = 0; i <= highest; ++i) {
            skipOnError([&] { kpWT[i].setVisible(false); });
            skipOnError([&] { kpWT.unload(i); });
        }
        return;
    }
    qint16 w = 0;
    // If the width cannot be worked out, w stays 0 and placeButton is called with that 0.
    skipOnError([&] { w = buttonWidth(n); });
    // c is read once, before any button is touched.
    const qint16 c = m_curIndex;
    for (int i = 0; i <= n; ++i) {
        const std::size_t entry = static_cast<std::size_t>(i);
        skipOnError([&] { kpWT.load(i); });
        skipOnError([&] { kpWT[i].put(kpWinTab::idCaption, Variant(m_forms[entry].Caption)); });
        skipOnError([&] { placeButton(i, w); });
        skipOnError([&] {
            // The current button is marked only if its caption is not blank; otherwise it keeps
            // whatever mark it already had.
            if (i != c)
                markButton(i, false);
            else if (!button(i).caption().trimmed().isEmpty())
                markButton(i, true);
        });
        skipOnError([&] { kpWT[i].setVisible(true); });
    }
    // Buttons past n are hidden but stay loaded, unlike in the empty case above.
    const int highest = kpWT.upperBound();
    for (int i = n + 1; i <= highest; ++i)
        skipOnError([&] { kpWT[i].setVisible(false); });
}

void kpWinTabs::resize()
{
    // Resizing only moves buttons already loaded; it loads and marks none.
    const qint16 n = GetUBound();
    if (n < 0)
        return;
    qint16 w = 0;
    skipOnError([&] { w = buttonWidth(n); });
    for (int i = 0; i <= n; ++i)
        skipOnError([&] { placeButton(i, w); });
}

void kpWinTabs::SetForm(const QString& sName)
{
    const qint16 remembered = m_curIndex;
    const qint16 n = GetUBound();
    // Names are compared exactly here, case and spaces included, unlike in AddForm and RemoveForm.
    // With no match the current index stays as it was.
    for (int i = 0; i <= n; ++i) {
        if (m_forms[static_cast<std::size_t>(i)].Name == sName) {
            setCurIndex(static_cast<qint16>(i));
            break;
        }
    }
    // Buttons are rebuilt whether or not a match was found.
    UpdateButtons();
    // Change is raised only when the index moved, so naming the form that is already current
    // raises nothing.
    if (m_curIndex != remembered) {
        // The handler gets copies: what it assigns renames no entry and
        // moves no current index.
        platform::com::Arguments args{Variant(m_forms[static_cast<std::size_t>(m_curIndex)].Name),
                                      Variant(m_curIndex)};
        raiseEvent(Change, args);
    }
}

void kpWinTabs::AddForm(const QString& sName, const QString& sCaption)
{
    const qint16 n = GetUBound();
    // When the table is full the new form is ignored and nothing is reported.
    if (n >= kTableSize - 1)
        return;
    if (n >= 0) {
        // Duplicates are matched trimmed and in lower case, so " Main" and "main" are the same
        // form and the second one is ignored.
        const QString key = sName.trimmed().toLower();
        for (const tForm& form : m_forms)
            if (form.Name.trimmed().toLower() == key)
                return;
    }
    // Every method shown that edits the table leaves it compact, so n + 1 is the first free entry.
    tForm& entry = m_forms[static_cast<std::size_t>(n + 1)];
    entry.Name = sName;
    entry.Caption = sCaption;
    UpdateButtons();
}

void kpWinTabs::RemoveForm(const QString& sName)
{
    const qint16 n = GetUBound();
    // Names are matched in lower case but are not trimmed, and only the first match is removed.
    const QString key = sName.toLower();
    for (int i = 0; i <= n; ++i) {
        tForm& form = m_forms[static_cast<std::size_t>(i)];
        if (form.Name.toLower() != key)
            continue;
        form.Name.clear();
        form.Caption.clear();
        // The entries after it move down one place: so does the current
        // index, so that the same window stays current.
        if (i < m_curIndex) {
            // Example: removing entry 0 while entry 2 is current makes entry 1 current. Removing
            // the current entry leaves the index in place, so after compacting it names the entry
            // that followed.
            --m_curIndex;
            notifyChanged(QStringLiteral("CurIndex"));
        }
        break;
    }
    UpdateButtons();
}

void kpWinTabs::ClsButtons()
{
    // Unlike the empty case of UpdateButtons, button 0 is never unloaded here, and CurIndex is
    // left as it was.
    for (tForm& form : m_forms) {
        form.Caption.clear();
        form.Name.clear();
    }
    const int highest = kpWT.upperBound();
    for (int i = 0; i <= highest; ++i) {
        skipOnError([&] { kpWT[i].setVisible(false); });
        if (i != 0)
            skipOnError([&] { kpWT.unload(i); });
    }
}

// ---- Properties ---------------------------------------------------------------

void kpWinTabs::setCurIndex(qint16 index)
{
    const qint16 n = GetUBound();
    // An index outside 0 to n is ignored silently, and so is any index while the table is empty.
    // CurIndex therefore starts at -1 and can only be set once forms exist.
    if (n < 0 || index < 0 || index > n)
        return;
    m_curIndex = index;
    notifyChanged(QStringLiteral("CurIndex"));
    // Every button from 0 to n is marked, the chosen one as selected and bold and all others as
    // not.
    for (int i = 0; i <= n; ++i)
        markButton(i, i == index);
}

void kpWinTabs::setForeColor(OleColor color)
{
    // The strip's ForeColor and Font are only stored and reported; nothing here passes them on to
    // the buttons.
    m_foreColor = color;
    notifyChanged(QStringLiteral("ForeColor"));
}

void kpWinTabs::setFont(const QFont& font)
{
    m_font = font;
    notifyChanged(QStringLiteral("Font"));
}

void kpWinTabs::setMaxButtonWidth(qint16 width)
{
    // A new cap takes effect at the next UpdateButtons or resize.
    m_maxButtonWidth = width;
    notifyChanged(QStringLiteral("MaxButtonWidth"));
}

QString kpWinTabs::formCaption(int index) const
{
    // Any entry of the table can be read, not just used ones, and a free entry gives an empty
    // caption.
    if (index < 0 || index >= kTableSize)
        throw platform::RuntimeError(platform::RuntimeError::SubscriptOutOfRange);
    return m_forms[static_cast<std::size_t>(index)].Caption;
}

// ---- Events -------------------------------------------------------------------

void kpWinTabs::kpWT_Click(int index)
{
    // An index outside the table gives an empty name rather than an error, and the index is sent
    // as a 16-bit value.
    const QString name = index >= 0 && index < kTableSize ? m_forms[static_cast<std::size_t>(index)].Name : QString();
    platform::com::Arguments args{Variant(name), Variant(static_cast<qint16>(index))};
    raiseEvent(Click, args);
}

// ---- Stored settings ----------------------------------------------------------

void kpWinTabs::initProperties()
{
    // A new strip has no current entry, ForeColor 0, the ambient font and the default width cap.
    m_curIndex = -1;
    m_foreColor = OleColor(0);
    m_font = ambientFont();
    m_maxButtonWidth = kDefaultMaxButtonWidth;
}

void kpWinTabs::readProperties(const platform::PropertyBag& bag)
{
    // Each key is read for button 0 and for the strip alike; only an absent
    // "ForeColor" gives the two different values.
    m_curIndex = platform::toInteger(bag.readProperty(QStringLiteral("CurIndex"), Variant(qint16(-1))));
    // Button 0 gets Font and ForeColor through its dispatch members, with Font assigned by
    // reference.
    kpWT[0].putRef(kpWinTab::idFont, bag.readProperty(QStringLiteral("Font"), Variant(ambientFont())));
    kpWT[0].put(kpWinTab::idForeColor,
                bag.readProperty(QStringLiteral("ForeColor"), Variant::fromValue(kButtonForeColor)));
    // The key is read again for the strip, now with 0 as the default. An absent key therefore
    // leaves button 0 at kButtonForeColor but the strip at 0.
    m_foreColor = platform::toOleColor(bag.readProperty(QStringLiteral("ForeColor"), Variant::fromValue(OleColor(0))));
    m_font = platform::toFont(bag.readProperty(QStringLiteral("Font"), Variant(ambientFont())));
    m_maxButtonWidth = platform::toInteger(
        bag.readProperty(QStringLiteral("MaxButtonWidth"), Variant(kDefaultMaxButtonWidth)));
}

void kpWinTabs::writeProperties(platform::PropertyBag& bag)
{
    // One value per key: the strip's own.
    bag.writeProperty(QStringLiteral("CurIndex"), Variant(m_curIndex), Variant(qint16(-1)));
    // Button 0's own settings are not written, so on the next read it takes the strip's Font and
    // ForeColor.
    bag.writeProperty(QStringLiteral("Font"), Variant(m_font), Variant(ambientFont()));
    bag.writeProperty(QStringLiteral("ForeColor"), Variant::fromValue(m_foreColor), Variant::fromValue(OleColor(0)));
    bag.writeProperty(QStringLiteral("MaxButtonWidth"), Variant(m_maxButtonWidth), Variant(kDefaultMaxButtonWidth));
}

} // namespace kpcontrols
