// The grid's stored properties: each setter stores the value, asks for the
// repaint the property needs and tells the host what changed.
#include "controls/grid/FernGrid3.h"

#include "platform/core/RuntimeError.h"

namespace kpcontrols {

using platform::OleColor;

namespace {

// The six colours a ThemeColor preset writes.
struct ThemePreset {
    // Each field is copied into the m_props colour of the same role by ApplyThemeColor.
    OleColor backColor, foreColor, backColorSel, foreColorSel, focusRectColor, gridColor;
};

// Returns a pointer to a function-local static preset for the three known theme values, or nullptr
// for any other value. A null result tells ApplyThemeColor to leave the current colours alone.
const ThemePreset* presetOf(qint32 themeColor)
{
    static const ThemePreset kDefault{OleColor(0x80000005), OleColor(0x80000008), OleColor(0x8000000D),
                                      OleColor(0x8000000E), OleColor(0x0000FFFF), OleColor(0x00C0C0C0)};
    static const ThemePreset kBlue{OleColor(0x80000005), OleColor(0x80000008), OleColor(0x00F1D8C9),
                                   OleColor(0x009C613B), OleColor(0x009C613B), OleColor(0x00EBEBEB)};
    static const ThemePreset kGreen{OleColor(0x80000005), OleColor(0x80000008), OleColor(0x008FC5B5),
                                    OleColor(0x00E1F9F7), OleColor(0x00385D3F), OleColor(0x00C0FFC0)};
    switch (themeColor) {
    case fgTCDefault:
        return &kDefault;
    case fgTCBlue:
        return &kBlue;
    case fgTCGreen:
        return &kGreen;
    default:
        return nullptr;
    }
}

} // namespace

// Runs the store step first and sends notifyChanged afterwards, so any repaint inside store
// happens before the host hears of the change. If store throws, no notice is sent.
template <class Store> void FernGrid3::storeAndNotify(const char* name, Store store)
{
    store();
    notifyChanged(QString::fromLatin1(name));
}

void FernGrid3::setAllowUserResizing(qint32 value)
{
    storeAndNotify("AllowUserResizing", [&] { m_props.AllowUserResizing = value; });
}

void FernGrid3::setBackColor(OleColor color)
{
    storeAndNotify("BackColor", [&] {
        m_props.BackColor = color;
        // Colours drawn directly by the grid are repainted at once through DrawGrid(false) instead
        // of RefreshOrDefer.
        DrawGrid(false);
    });
}

void FernGrid3::setBackColorBkg(OleColor color)
{
    storeAndNotify("BackColorBkg", [&] {
        m_props.BackColorBkg = color;
        // BackColorBkg also becomes the control's own background, matching what readProperties
        // does after a restore.
        UserControl::setBackColor(color);
        RefreshOrDefer();
    });
}

void FernGrid3::setBackColorEdit(OleColor color)
{
    storeAndNotify("BackColorEdit", [&] { m_props.BackColorEdit = color; });
}

void FernGrid3::setBackColorFixed(OleColor color)
{
    storeAndNotify("BackColorFixed", [&] { m_props.BackColorFixed = color; });
}

void FernGrid3::setBackColorSel(OleColor color)
{
    storeAndNotify("BackColorSel", [&] {
        m_props.BackColorSel = color;
        RefreshOrDefer();
    });
}

// The border itself is drawn with the control's frame.
void FernGrid3::setBorderStyle(qint32 style)
{
    storeAndNotify("BorderStyle", [&] {
        m_props.BorderStyle = style;
        UserControl::setBorderStyle(style);
    });
}

void FernGrid3::setCacheIncrement(qint32 spareSlots)
{
    // The value goes to the model, not m_props, and negative values become 1. So -5 stores 1,
    // while 0 is kept as 0.
    storeAndNotify("CacheIncrement", [&] { m_model.setCacheIncrement(spareSlots < 0 ? 1 : spareSlots); });
}

void FernGrid3::setCheckBoxes(bool on)
{
    storeAndNotify("CheckBoxes", [&] {
        m_props.CheckBoxes = on;
        RefreshOrDefer();
    });
}

void FernGrid3::setDisplayEllipsis(bool on)
{
    storeAndNotify("DisplayEllipsis", [&] {
        m_props.DisplayEllipsis = on;
        RefreshOrDefer();
    });
}

void FernGrid3::setEditable(bool on)
{
    // Stores only, with no repaint, and the same holds for the other store-only setters in this
    // file.
    storeAndNotify("Editable", [&] { m_props.Editable = on; });
}

void FernGrid3::setEditTrigger(qint32 bits)
{
    storeAndNotify("EditTrigger", [&] { m_props.EditTrigger = bits; });
}

void FernGrid3::setFocusRectColor(OleColor color)
{
    storeAndNotify("FocusRectColor", [&] { m_props.FocusRectColor = color; });
}

void FernGrid3::setFocusRectMode(qint32 mode)
{
    storeAndNotify("FocusRectMode", [&] {
        m_props.FocusRectMode = mode;
        RefreshOrDefer();
    });
}

void FernGrid3::setFocusRectStyle(qint32 style)
{
    storeAndNotify("FocusRectStyle", [&] {
        m_props.FocusRectStyle = style;
        RefreshOrDefer();
    });
}

void FernGrid3::setFont(const QFont& font)
{
    storeAndNotify("Font", [&] {
        m_props.Font = font;
        // The window may be absent, in which case only m_props keeps the font.
        if (window())
            window()->setFont(font);
        // The header height and the text flags follow the new font at once.
        if (m_entry.calcMetrics)
            m_entry.calcMetrics();
        RefreshOrDefer();
    });
}

void FernGrid3::setForeColor(OleColor color)
{
    storeAndNotify("ForeColor", [&] { m_props.ForeColor = color; });
}

void FernGrid3::setForeColorEdit(OleColor color)
{
    storeAndNotify("ForeColorEdit", [&] { m_props.ForeColorEdit = color; });
}

void FernGrid3::setForeColorFixed(OleColor color)
{
    storeAndNotify("ForeColorFixed", [&] { m_props.ForeColorFixed = color; });
}

void FernGrid3::setForeColorSel(OleColor color)
{
    storeAndNotify("ForeColorSel", [&] {
        m_props.ForeColorSel = color;
        RefreshOrDefer();
    });
}

void FernGrid3::setForeColorTotals(OleColor color)
{
    storeAndNotify("ForeColorTotals", [&] {
        m_props.ForeColorTotals = color;
        RefreshOrDefer();
    });
}

void FernGrid3::setFullRowSelect(bool on)
{
    storeAndNotify("FullRowSelect", [&] {
        m_props.FullRowSelect = on;
        RefreshOrDefer();
    });
}

void FernGrid3::setGridColor(OleColor color)
{
    storeAndNotify("GridColor", [&] {
        m_props.GridColor = color;
        DrawGrid(false);
    });
}

void FernGrid3::setProgressBarColor(OleColor color)
{
    storeAndNotify("ProgressBarColor", [&] {
        m_props.ProgressBarColor = color;
        DrawGrid(false);
    });
}

void FernGrid3::setGridLines(bool on)
{
    storeAndNotify("GridLines", [&] {
        m_props.GridLines = on;
        RefreshOrDefer();
    });
}

void FernGrid3::setGridLineWidth(qint32 width)
{
    storeAndNotify("GridLineWidth", [&] {
        m_props.GridLineWidth = width;
        DrawGrid(false);
    });
}

void FernGrid3::setHotHeaderTracking(bool on)
{
    storeAndNotify("HotHeaderTracking", [&] {
        m_props.HotHeaderTracking = on;
        // Only switching tracking off calls drawHeadersNormal, if that hook is set. Switching it
        // on just stores the flag.
        if (!on && m_entry.drawHeadersNormal)
            m_entry.drawHeadersNormal();
    });
}

// The list is the host's; the grid only keeps a reference and tells no one.
void FernGrid3::setImageList(const platform::com::ObjectRef& list)
{
    // Not routed through storeAndNotify, so no change notice is sent.
    m_imageList = list;
    RefreshOrDefer();
}

void FernGrid3::setMultiSelect(bool on)
{
    storeAndNotify("MultiSelect", [&] {
        m_props.MultiSelect = on;
        if (!on) {
            // Turning multi-select off clears the selection with SelectRange(false, -1, -1) and
            // repaints. Turning it on keeps the current selection and does not repaint.
            m_model.SelectRange(false, -1, -1);
            RefreshOrDefer();
        }
    });
}

void FernGrid3::setRedraw(bool on)
{
    storeAndNotify("Redraw", [&] {
        m_props.Redraw = on;
        // The redrawSet hook, when present, receives the new flag. The grid itself does not
        // repaint here.
        if (m_entry.redrawSet)
            m_entry.redrawSet(on);
    });
}

void FernGrid3::setRowHeightMin(qint32 height)
{
    storeAndNotify("RowHeightMin", [&] {
        m_props.RowHeightMin = height;
        RefreshOrDefer();
    });
}

// Widths and heights converted before stay as they are.
void FernGrid3::setScaleUnits(qint32 mode)
{
    storeAndNotify("ScaleUnits", [&] { m_props.ScaleUnits = mode; });
}

void FernGrid3::setScrollTrack(bool on)
{
    storeAndNotify("ScrollTrack", [&] { m_props.ScrollTrack = on; });
}

void FernGrid3::setSearchColumn(qint32 col)
{
    storeAndNotify("SearchColumn", [&] { m_props.SearchColumn = col; });
}

void FernGrid3::setTopRow(qint32 row)
{
    // Without the setTopRow hook this throws MemberNotSupported. In that case nothing is stored
    // and no notice is sent.
    if (!m_entry.setTopRow)
        throw platform::RuntimeError(platform::RuntimeError::MemberNotSupported);
    m_entry.setTopRow(row);
}

void FernGrid3::setThemeColor(qint32 preset)
{
    storeAndNotify("ThemeColor", [&] {
        m_props.ThemeColor = preset;
        // The preset overwrites six colours before DrawGrid(true). A value with no preset is still
        // stored but leaves the colours unchanged. Individual colour setters used afterwards win
        // until the next ThemeColor change or restore.
        ApplyThemeColor();
        DrawGrid(true);
    });
}

void FernGrid3::setThemeStyle(qint32 style)
{
    storeAndNotify("ThemeStyle", [&] {
        m_props.ThemeStyle = style;
        // ThemeStyle only triggers the full redraw. It changes no colours.
        DrawGrid(true);
    });
}

void FernGrid3::setIgnoreEmpty(bool on)
{
    storeAndNotify("IgnoreEmpty", [&] { m_props.IgnoreEmpty = on; });
}

// The striping flag and its two colours are stored without any repaint.
void FernGrid3::setStriped(bool on)
{
    storeAndNotify("Striped", [&] { m_props.Striped = on; });
}

void FernGrid3::setSBackColor1(OleColor color)
{
    storeAndNotify("SBackColor1", [&] { m_props.SBackColor1 = color; });
}

void FernGrid3::setSBackColor2(OleColor color)
{
    storeAndNotify("SBackColor2", [&] { m_props.SBackColor2 = color; });
}

void FernGrid3::ApplyThemeColor()
{
    // Writes the preset straight into m_props with no repaint or notices, so callers must redraw
    // themselves, as setThemeColor and readProperties do.
    const ThemePreset* preset = presetOf(m_props.ThemeColor);
    if (!preset)
        return;
    m_props.BackColor = preset->backColor;
    m_props.ForeColor = preset->foreColor;
    m_props.BackColorSel = preset->backColorSel;
    m_props.ForeColorSel = preset->foreColorSel;
    m_props.FocusRectColor = preset->focusRectColor;
    m_props.GridColor = preset->gridColor;
}

} // namespace kpcontrols
