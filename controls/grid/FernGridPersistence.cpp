// The grid's stored settings: keys, defaults, and the life of a restored
// instance.
#include "controls/grid/FernGrid3.h"

#include "platform/core/VariantConvert.h"
#include "platform/forms/PropertyBag.h"

#include <algorithm>

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;

namespace {

// ReadProperties reads in this order; the font comes after the rest.
const char* const kReadOrder[] = {
    "BackColor",      "BackColorBkg",     "BackColorEdit", "BackColorFixed",  "BackColorSel",
    "ForeColor",      "ForeColorEdit",    "ForeColorFixed", "ForeColorSel",   "ForeColorTotals",
    "GridColor",      "ProgressBarColor", "BorderStyle",   "DisplayEllipsis", "FocusRectColor",
    "FocusRectMode",  "FocusRectStyle",   "GridLines",     "GridLineWidth",   "ThemeColor",
    "ThemeStyle",     "AllowUserResizing", "Checkboxes",   "ColumnHeaders",   "ColumnSort",
    "Editable",       "EditTrigger",      "FullRowSelect", "HotHeaderTracking", "MultiSelect",
    "Redraw",         "ScrollTrack",      "CacheIncrement", "Enabled",        "FormatString",
    "Locked",         "RowHeightMin",     "ScaleUnits",    "SearchColumn",    "IgnoreEmpty",
    "Striped",        "SBackColor1",      "SBackColor2",
};

// Builds a setting that binds a key to one colour field by reference, so the field must outlive
// the returned setting. The default is kept as the colour's 32-bit integer value, both as a fixed
// Variant and from the default getter. Reading converts the incoming Variant with toOleColor, and
// the last getter reports the current field as an integer.
StoredSetting colourSetting(const char* key, OleColor& field, OleColor defaultValue)
{
    const Variant d(static_cast<qint32>(defaultValue.value));
    return {QString::fromLatin1(key), [d] { return d; }, d,
            [&field](const Variant& v) { field = platform::toOleColor(v); },
            [&field] { return Variant(static_cast<qint32>(field.value)); }};
}

// Same pattern as colourSetting for a bool field: the default is kept as a bool Variant, and
// values read in pass through toBoolean.
StoredSetting booleanSetting(const char* key, bool& field, bool defaultValue)
{
    const Variant d(defaultValue);
    return {QString::fromLatin1(key), [d] { return d; }, d,
            [&field](const Variant& v) { field = platform::toBoolean(v); }, [&field] { return Variant(field); }};
}

// The default arrives as a ready-made Variant, so the caller picks its stored type. ScaleUnits,
// for example, passes a qint16 while the others pass the field's own type.
StoredSetting numberSetting(const char* key, qint32& field, Variant defaultValue)
{
    return {QString::fromLatin1(key), [defaultValue] { return defaultValue; }, defaultValue,
            [&field](const Variant& v) { field = platform::toLong(v); }, [&field] { return Variant(field); }};
}

} // namespace

// In the order WriteProperties writes them.
std::vector<StoredSetting> FernGrid3::storedSettings()
{
    // The default-constructed GridProperties supplies every default, and p aliases m_props so the
    // lambdas write into the live properties. The returned table is only usable while this grid
    // exists.
    const GridProperties d;
    GridProperties& p = m_props;
    return {
        {QStringLiteral("Font"), [this] { return Variant(ambientFont()); }, Variant(ambientFont()),
         [this](const Variant& v) { setFont(platform::toFont(v)); }, [this] { return Variant(m_props.Font); }},
        colourSetting("BackColor", p.BackColor, d.BackColor),
        colourSetting("BackColorBkg", p.BackColorBkg, d.BackColorBkg),
        colourSetting("BackColorEdit", p.BackColorEdit, d.BackColorEdit),
        colourSetting("BackColorFixed", p.BackColorFixed, d.BackColorFixed),
        colourSetting("BackColorSel", p.BackColorSel, d.BackColorSel),
        colourSetting("ForeColor", p.ForeColor, d.ForeColor),
        colourSetting("ForeColorEdit", p.ForeColorEdit, d.ForeColorEdit),
        colourSetting("ForeColorFixed", p.ForeColorFixed, d.ForeColorFixed),
        colourSetting("ForeColorSel", p.ForeColorSel, d.ForeColorSel),
        colourSetting("ForeColorTotals", p.ForeColorTotals, d.ForeColorTotals),
        colourSetting("GridColor", p.GridColor, d.GridColor),
        colourSetting("ProgressBarColor", p.ProgressBarColor, d.ProgressBarColor),
        numberSetting("BorderStyle", p.BorderStyle, Variant(d.BorderStyle)),
        booleanSetting("DisplayEllipsis", p.DisplayEllipsis, d.DisplayEllipsis),
        numberSetting("FocusRectMode", p.FocusRectMode, Variant(d.FocusRectMode)),
        colourSetting("FocusRectColor", p.FocusRectColor, d.FocusRectColor),
        numberSetting("FocusRectStyle", p.FocusRectStyle, Variant(d.FocusRectStyle)),
        booleanSetting("GridLines", p.GridLines, d.GridLines),
        numberSetting("GridLineWidth", p.GridLineWidth, Variant(d.GridLineWidth)),
        numberSetting("ThemeColor", p.ThemeColor, Variant(d.ThemeColor)),
        numberSetting("ThemeStyle", p.ThemeStyle, Variant(d.ThemeStyle)),
        numberSetting("AllowUserResizing", p.AllowUserResizing, Variant(d.AllowUserResizing)),
        booleanSetting("Checkboxes", p.CheckBoxes, d.CheckBoxes),
        booleanSetting("ColumnHeaders", p.ColumnHeaders, d.ColumnHeaders),
        booleanSetting("ColumnSort", p.ColumnSort, d.ColumnSort),
        booleanSetting("Editable", p.Editable, d.Editable),
        numberSetting("EditTrigger", p.EditTrigger, Variant(d.EditTrigger)),
        booleanSetting("FullRowSelect", p.FullRowSelect, d.FullRowSelect),
        booleanSetting("HotHeaderTracking", p.HotHeaderTracking, d.HotHeaderTracking),
        booleanSetting("MultiSelect", p.MultiSelect, d.MultiSelect),
        booleanSetting("Redraw", p.Redraw, d.Redraw),
        booleanSetting("ScrollTrack", p.ScrollTrack, d.ScrollTrack),
        {QStringLiteral("CacheIncrement"), [] { return Variant(qint32(10)); }, Variant(qint32(10)),
         [this](const Variant& v) { m_model.setCacheIncrement(platform::toLong(v)); },
         [this] { return Variant(m_model.CacheIncrement()); }},
        booleanSetting("Enabled", p.Enabled, d.Enabled),
        {QStringLiteral("FormatString"), [] { return Variant(QString()); }, Variant(QString()),
         [this](const Variant& v) { m_props.FormatString = platform::toText(v); },
         [this] { return Variant(m_props.FormatString); }},
        booleanSetting("Locked", p.Locked, d.Locked),
        numberSetting("RowHeightMin", p.RowHeightMin, Variant(d.RowHeightMin)),
        numberSetting("ScaleUnits", p.ScaleUnits, Variant(qint16(d.ScaleUnits))),
        numberSetting("SearchColumn", p.SearchColumn, Variant(d.SearchColumn)),
        booleanSetting("IgnoreEmpty", p.IgnoreEmpty, d.IgnoreEmpty),
        booleanSetting("Striped", p.Striped, d.Striped),
        colourSetting("SBackColor1", p.SBackColor1, d.SBackColor1),
        colourSetting("SBackColor2", p.SBackColor2, d.SBackColor2),
    };
}

// Restores the grid from a property bag by applying each stored setting, then performing the side
// effects that direct field writes skip.
void FernGrid3::readProperties(const platform::PropertyBag& bag)
{
    const std::vector<StoredSetting> table = storedSettings();
    // Every name passed here must appear in storedSettings(), because the iterator from find_if is
    // dereferenced without an end check.
    auto read = [&](const QString& key) {
        const auto it = std::find_if(table.begin(), table.end(), [&](const StoredSetting& s) { return s.key == key; });
        // The bag supplies its value or the setting's read default. Apart from Font,
        // CacheIncrement and FormatString, apply writes the field directly, with no repaint and no
        // change notice.
        it->apply(bag.readProperty(it->key, it->readDefault()));
    };
    // Reads follow kReadOrder, and Font is read last. Font goes through setFont, so its read also
    // runs calcMetrics and the repaint.
    for (const char* key : kReadOrder)
        read(QString::fromLatin1(key));
    read(QStringLiteral("Font"));
    // BackColorBkg and BorderStyle were written only to m_props, so they are pushed to the
    // control's own background and frame here, as their setters would do.
    UserControl::setBackColor(m_props.BackColorBkg);
    UserControl::setBorderStyle(m_props.BorderStyle);
    // FormatString was stored raw, so it is re-applied through its setter now that every other
    // setting is in place.
    setFormatString(m_props.FormatString);
    if (m_entry.calcMetrics)
        m_entry.calcMetrics();
    // Runs after all colours are read, so a known ThemeColor overrides them. If ThemeColor is
    // fgTCBlue, the stored BackColorSel is replaced by 0x00F1D8C9.
    ApplyThemeColor();
    // Outside user mode the grid stops here and goLive is never called.
    if (!ambientUserMode())
        return;
    if (m_entry.goLive)
        m_entry.goLive();
}

} // namespace kpcontrols
