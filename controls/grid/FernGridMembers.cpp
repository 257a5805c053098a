// The grid's late-bound member table, in the order of its interface's
// function table.
#include "controls/grid/FernGrid3.h"

#include "controls/grid/FernGridMemberIds.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/VariantConvert.h"

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::Arguments;
using platform::com::DispatchMap;
using DispId = platform::com::MemberId;
using platform::com::ObjectRef;
using platform::com::ParameterInfo;
using platform::com::ValueType;
using namespace ferngrid;

namespace {

using Grid = FernGrid3;

// Builds a required parameter passed by value. The fields are name, type, by-reference, optional
// and default, as the AddItem and FindItem entries also spell out.
ParameterInfo in(const char* name, ValueType type)
{
    return ParameterInfo{QString::fromLatin1(name), type, false, false, {}};
}

// Builds a required parameter passed by reference, with no default value.
ParameterInfo byRef(const char* name, ValueType type)
{
    return ParameterInfo{QString::fromLatin1(name), type, true, false, {}};
}

ParameterInfo optionalByRef(const char* name, ValueType type, Variant defaultValue)
{
    return ParameterInfo{QString::fromLatin1(name), type, true, true, std::move(defaultValue)};
}

// A member served by code that is not part of this build raises 438, as
// any member the object lacks.
template <class F> const F& served(const F& entry)
{
    if (!entry)
        throw platform::RuntimeError(platform::RuntimeError::MemberNotSupported);
    return entry;
}

// Each helper turns a getter/setter pair of member pointers into map lambdas. The lambdas capture
// the grid pointer by copy (g = g), not the Declarer. This matters because d is a local of
// declareMembers and ends when it returns, while the lambdas stay in the map.
struct Declarer {
    DispatchMap& m;
    Grid* g;

    // Colour properties read the getter's OleColor into a Variant and convert incoming values with
    // toOleColor before the setter runs.
    void colour(const char* name, DispId id, OleColor (Grid::*get)() const, void (Grid::*set)(OleColor))
    {
        m.property(QString::fromLatin1(name), id, ValueType::Color,
                   [g = g, get] { return Variant::fromValue((g->*get)()); },
                   [g = g, set](const Variant& v) { (g->*set)(platform::toOleColor(v)); });
    }
    // Boolean properties convert incoming values with toBoolean. number below does the same with
    // toLong for Long properties.
    void boolean(const char* name, DispId id, bool (Grid::*get)() const, void (Grid::*set)(bool))
    {
        m.property(QString::fromLatin1(name), id, ValueType::Boolean, [g = g, get] { return Variant((g->*get)()); },
                   [g = g, set](const Variant& v) { (g->*set)(platform::toBoolean(v)); });
    }
    void number(const char* name, DispId id, qint32 (Grid::*get)() const, void (Grid::*set)(qint32))
    {
        m.property(QString::fromLatin1(name), id, ValueType::Long, [g = g, get] { return Variant((g->*get)()); },
                   [g = g, set](const Variant& v) { (g->*set)(platform::toLong(v)); });
    }
    // T is the getter's return type and the converter's result. Arg is the setter's parameter
    // type, so a setter taking const QString& can accept a converter that returns QString. Column
    // properties take one by-value Long index named Index.
    template <class T, class Arg>
    void column(const char* name, DispId id, ValueType type, T (Grid::*get)(qint32) const,
                void (Grid::*set)(qint32, Arg), T (*convert)(const Variant&))
    {
        m.indexedProperty(
            QString::fromLatin1(name), id, type, {in("Index", ValueType::Long)},
            [g = g, get](const Arguments& i) { return Variant::fromValue((g->*get)(platform::toLong(i[0]))); },
            [g = g, set, convert](const Arguments& i, const Variant& v) {
                (g->*set)(platform::toLong(i[0]), convert(v));
            });
    }
    // Cell properties take Row and Col, both declared by reference. Both are read with toLong
    // before the grid method is called.
    template <class T, class Arg>
    void cell(const char* name, DispId id, ValueType type, T (Grid::*get)(qint32, qint32) const,
              void (Grid::*set)(qint32, qint32, Arg), T (*convert)(const Variant&))
    {
        m.indexedProperty(
            QString::fromLatin1(name), id, type, {byRef("Row", ValueType::Long), byRef("Col", ValueType::Long)},
            [g = g, get](const Arguments& i) {
                return Variant::fromValue((g->*get)(platform::toLong(i[0]), platform::toLong(i[1])));
            },
            [g = g, set, convert](const Arguments& i, const Variant& v) {
                (g->*set)(platform::toLong(i[0]), platform::toLong(i[1]), convert(v));
            });
    }
    // A null get leaves the getter empty, and an empty getter is passed to indexedProperty.
    // ItemBackColor, ItemFontBold and ItemForeColor are declared this way. The setter is always
    // built.
    template <class T, class Arg>
    void item(const char* name, DispId id, ValueType type, T (Grid::*get)(qint32) const,
              void (Grid::*set)(qint32, Arg), T (*convert)(const Variant&))
    {
        platform::com::DispatchMap::IndexedGetter getter;
        if (get)
            getter = [g = g, get](const Arguments& i) {
                return Variant::fromValue((g->*get)(platform::toLong(i[0])));
            };
        m.indexedProperty(QString::fromLatin1(name), id, type, {in("Index", ValueType::Long)}, getter,
                          [g = g, set, convert](const Arguments& i, const Variant& v) {
                              (g->*set)(platform::toLong(i[0]), convert(v));
                          });
    }
};

// Plain functions give an exact T (*)(const Variant&) pointer for the convert parameter of the
// helpers above.
OleColor colourOf(const Variant& v)
{
    return platform::toOleColor(v);
}
QString textOf(const Variant& v)
{
    return platform::toText(v);
}

} // namespace

void FernGrid3::declareMembers()
{
    auto& m = members();
    // Assigns a fresh map with the interface name and id. Calling declareMembers again therefore
    // replaces everything declared before, rather than adding to it.
    m = DispatchMap(QStringLiteral("_FernGrid3"), kDefaultInterfaceId);
    Declarer d{m, this};
    // Short names for the value types used in most of the declarations below.
    const auto L = ValueType::Long;
    const auto B = ValueType::Boolean;
    const auto S = ValueType::String;
    const auto C = ValueType::Color;

    m.method(QStringLiteral("zSubclass_Proc"), idzSubclass_Proc, ValueType::Void,
             {in("bBefore", B), byRef("bHandled", B), byRef("lReturn", L), byRef("lng_hWnd", L),
              byRef("uMsg", L), byRef("wParam", L), byRef("lParam", L)},
             [this](Arguments& a) {
                 // The six by-reference arguments after bBefore are copied out and handed to the
                 // entry. They are then copied back into a from position 1, so any values the
                 // entry wrote into rest reach the caller.
                 Arguments rest(a.begin() + 1, a.end());
                 served(m_entry.subclassProc)(platform::toBoolean(a[0]), rest);
                 std::copy(rest.begin(), rest.end(), a.begin() + 1);
                 return Variant();
             });
    // If omitted, the caption and format are empty, the width is 0, the alignment is
    // fgAlignLeftCenter and the data type is fgString.
    m.method(QStringLiteral("AddColumn"), idAddColumn, L,
             {optionalByRef("Caption", S, QString()), optionalByRef("Width", ValueType::Single, 0.0f),
              optionalByRef("Alignment", L, qint32(fgAlignLeftCenter)), optionalByRef("DataType", L, qint32(fgString)),
              optionalByRef("Format", S, QString())},
             [this](Arguments& a) {
                 return Variant(AddColumn(textOf(a[0]), platform::toSingle(a[1]), platform::toLong(a[2]),
                                          platform::toLong(a[3]), textOf(a[4])));
             });
    // Item is passed by value and may be omitted. Index defaults to 0 and Checked to false, and
    // all three go to AddItem after conversion.
    m.method(QStringLiteral("AddItem"), idAddItem, L,
             {ParameterInfo{QStringLiteral("Item"), S, false, true, QString()}, optionalByRef("Index", L, qint32(0)),
              optionalByRef("Checked", B, false)},
             [this](Arguments& a) {
                 return Variant(AddItem(textOf(a[0]), platform::toLong(a[1]), platform::toBoolean(a[2])));
             });
    d.number("AllowUserResizing", idAllowUserResizing, &Grid::AllowUserResizing, &Grid::setAllowUserResizing);
    d.colour("BackColor", idBackColor, &Grid::BackColor, &Grid::setBackColor);
    d.colour("BackColorBkg", idBackColorBkg, &Grid::BackColorBkg, &Grid::setBackColorBkg);
    d.colour("BackColorEdit", idBackColorEdit, &Grid::BackColorEdit, &Grid::setBackColorEdit);
    d.colour("BackColorFixed", idBackColorFixed, &Grid::BackColorFixed, &Grid::setBackColorFixed);
    d.colour("BackColorSel", idBackColorSel, &Grid::BackColorSel, &Grid::setBackColorSel);
    // Col arrives by value and the control as an object reference. MoveControl's default is passed
    // through to the entry unchanged.
    m.method(QStringLiteral("BindControl"), idBindControl, ValueType::Void,
             {in("Col", L), byRef("Ctrl", ValueType::Object), optionalByRef("MoveControl", L, qint32(15))},
             [this](Arguments& a) {
                 served(m_entry.bindControl)(platform::toLong(a[0]), a[1].value<ObjectRef>(), platform::toLong(a[2]));
                 return Variant();
             });
    d.number("BorderStyle", idBorderStyle, &Grid::BorderStyle, &Grid::setBorderStyle);
    d.number("CacheIncrement", idCacheIncrement, &Grid::CacheIncrement, &Grid::setCacheIncrement);
    // Cell properties from here on pass Row and Col to the grid's cell accessors. Each uses the
    // converter named as its last argument.
    d.cell<qint32>("CellAlignment", idCellAlignment, L, &Grid::CellAlignment, &Grid::setCellAlignment,
                   &platform::toLong);
    d.cell<OleColor>("CellBackColor", idCellBackColor, C, &Grid::CellBackColor, &Grid::setCellBackColor, &colourOf);
    d.cell<bool>("CellChecked", idCellChecked, B, &Grid::CellChecked, &Grid::setCellChecked, &platform::toBoolean);
    d.cell<bool>("CellFontBold", idCellFontBold, B, &Grid::CellFontBold, &Grid::setCellFontBold,
                 &platform::toBoolean);
    d.cell<bool>("CellFontItalic", idCellFontItalic, B, &Grid::CellFontItalic, &Grid::setCellFontItalic,
                 &platform::toBoolean);
    d.cell<bool>("CellFontUnderline", idCellFontUnderline, B, &Grid::CellFontUnderline,
                 &Grid::setCellFontUnderline, &platform::toBoolean);
    d.cell<OleColor>("CellForeColor", idCellForeColor, C, &Grid::CellForeColor, &Grid::setCellForeColor, &colourOf);
    // Declared directly because setCellProgressValue needs a qint16 lvalue. The clamped value it
    // writes back lands in the local copy and is not returned to the caller.
    m.indexedProperty(
        QStringLiteral("CellProgressValue"), idCellProgressValue, ValueType::Integer,
        {byRef("Row", L), byRef("Col", L)},
        [this](const Arguments& i) {
            return Variant(CellProgressValue(platform::toLong(i[0]), platform::toLong(i[1])));
        },
        [this](const Arguments& i, const Variant& v) {
            qint16 value = platform::toInteger(v);
            setCellProgressValue(platform::toLong(i[0]), platform::toLong(i[1]), value);
        });
    d.cell<QString>("CellText", idCellText, S, &Grid::CellText, &Grid::setCellText, &textOf);
    d.boolean("CheckBoxes", idCheckBoxes, &Grid::CheckBoxes, &Grid::setCheckBoxes);
    // CheckedCount is exposed as a method with no parameters, not as a property.
    m.method(QStringLiteral("CheckedCount"), idCheckedCount, L, {},
             [this](Arguments&) { return Variant(CheckedCount()); });
    m.method(QStringLiteral("Clear"), idClear, ValueType::Void, {}, [this](Arguments&) {
        Clear();
        return Variant();
    });
    // Setting Col goes through setCol, which checks the range -1..Cols() and redraws only on a
    // change.
    d.number("Col", idCol, &Grid::Col, &Grid::setCol);
    d.column<qint32>("ColAlignment", idColAlignment, L, &Grid::ColAlignment, &Grid::setColAlignment,
                     &platform::toLong);
    d.column<QString>("ColFormat", idColFormat, S, &Grid::ColFormat, &Grid::setColFormat, &textOf);
    d.column<QString>("ColHeading", idColHeading, S, &Grid::ColHeading, &Grid::setColHeading, &textOf);
    m.method(QStringLiteral("ColLeft"), idColLeft, L, {in("Index", L)},
             [this](Arguments& a) { return Variant(ColLeft(platform::toLong(a[0]))); });
    // Writing Cols goes through setCols, which rebuilds the columns and tells the editor its cell
    // is gone.
    d.number("Cols", idCols, &Grid::Cols, &Grid::setCols);
    d.column<qint32>("ColType", idColType, L, &Grid::ColType, &Grid::setColType, &platform::toLong);
    d.boolean("ColumnSort", idColumnSort, &Grid::ColumnSort, &Grid::setColumnSort);
    d.column<QString>("ColTag", idColTag, S, &Grid::ColTag, &Grid::setColTag, &textOf);
    d.column<bool>("ColVisible", idColVisible, B, &Grid::ColVisible, &Grid::setColVisible, &platform::toBoolean);
    // ColWidth travels as Single, matching the float width stored in scale units.
    d.column<float>("ColWidth", idColWidth, ValueType::Single, &Grid::ColWidth, &Grid::setColWidth,
                    &platform::toSingle);
    d.boolean("DisplayEllipsis", idDisplayEllipsis, &Grid::DisplayEllipsis, &Grid::setDisplayEllipsis);
    // All four sort arguments default to -1 and are passed to Sort unchanged.
    m.method(QStringLiteral("Sort"), idSort, ValueType::Void,
             {optionalByRef("Sort", L, qint32(-1)), optionalByRef("SortType", L, qint32(-1)),
              optionalByRef("SubSort", L, qint32(-1)), optionalByRef("SubSortType", L, qint32(-1))},
             [this](Arguments& a) {
                 Sort(platform::toLong(a[0]), platform::toLong(a[1]), platform::toLong(a[2]), platform::toLong(a[3]));
                 return Variant();
             });
    // bForceRedraw defaults to false, so a bare DrawGrid call passes false.
    m.method(QStringLiteral("DrawGrid"), idDrawGrid, ValueType::Void, {optionalByRef("bForceRedraw", B, false)},
             [this](Arguments& a) {
                 DrawGrid(platform::toBoolean(a[0]));
                 return Variant();
             });
    d.boolean("Editable", idEditable, &Grid::Editable, &Grid::setEditable);
    // Row and Col are plain by-value Longs here, unlike the by-reference cell properties.
    m.method(QStringLiteral("EditCell"), idEditCell, ValueType::Void, {in("Row", L), in("Col", L)},
             [this](Arguments& a) {
                 served(m_entry.editCell)(platform::toLong(a[0]), platform::toLong(a[1]));
                 return Variant();
             });
    d.number("EditTrigger", idEditTrigger, &Grid::EditTrigger, &Grid::setEditTrigger);
    // An omitted SearchColumn arrives as -1, which FindItem replaces with the SearchColumn
    // property. The default mode is fgSMEqual, and MatchCase false makes the search ignore case.
    m.method(QStringLiteral("FindItem"), idFindItem, L,
             {in("SearchText", S), ParameterInfo{QStringLiteral("SearchColumn"), L, false, true, qint32(-1)},
              optionalByRef("SearchMode", L, qint32(fgSMEqual)), optionalByRef("MatchCase", B, false)},
             [this](Arguments& a) {
                 return Variant(FindItem(textOf(a[0]), platform::toLong(a[1]), platform::toLong(a[2]),
                                         platform::toBoolean(a[3])));
             });
    d.colour("FocusRectColor", idFocusRectColor, &Grid::FocusRectColor, &Grid::setFocusRectColor);
    d.number("FocusRectMode", idFocusRectMode, &Grid::FocusRectMode, &Grid::setFocusRectMode);
    d.number("FocusRectStyle", idFocusRectStyle, &Grid::FocusRectStyle, &Grid::setFocusRectStyle);
    // Font and FormatString below are declared directly because no helper handles their value
    // types.
    m.property(QStringLiteral("Font"), idFont, ValueType::Font, [this] { return Variant(Font()); },
               [this](const Variant& v) { setFont(platform::toFont(v)); });
    d.colour("ForeColor", idForeColor, &Grid::ForeColor, &Grid::setForeColor);
    d.colour("ForeColorEdit", idForeColorEdit, &Grid::ForeColorEdit, &Grid::setForeColorEdit);
    d.colour("ForeColorFixed", idForeColorFixed, &Grid::ForeColorFixed, &Grid::setForeColorFixed);
    d.colour("ForeColorSel", idForeColorSel, &Grid::ForeColorSel, &Grid::setForeColorSel);
    d.colour("ForeColorTotals", idForeColorTotals, &Grid::ForeColorTotals, &Grid::setForeColorTotals);
    m.property(QStringLiteral("FormatString"), idFormatString, S, [this] { return Variant(FormatString()); },
               [this](const Variant& v) { setFormatString(textOf(v)); });
    d.boolean("FullRowSelect", idFullRowSelect, &Grid::FullRowSelect, &Grid::setFullRowSelect);
    d.colour("GridColor", idGridColor, &Grid::GridColor, &Grid::setGridColor);
    d.colour("ProgressBarColor", idProgressBarColor, &Grid::ProgressBarColor, &Grid::setProgressBarColor);
    d.boolean("GridLines", idGridLines, &Grid::GridLines, &Grid::setGridLines);
    d.number("GridLineWidth", idGridLineWidth, &Grid::GridLineWidth, &Grid::setGridLineWidth);
    d.boolean("HotHeaderTracking", idHotHeaderTracking, &Grid::HotHeaderTracking, &Grid::setHotHeaderTracking);
    // The image list is stored and returned as an object reference, and ItemImage looks up keys in
    // it.
    m.property(QStringLiteral("ImageList"), idImageList, ValueType::Object,
               [this] { return Variant::fromValue(ImageList()); },
               [this](const Variant& v) { setImageList(v.value<ObjectRef>()); });
    // Write-only item colour: the null getter leaves this property with an empty getter.
    d.item<OleColor>("ItemBackColor", idItemBackColor, C, nullptr, &Grid::setItemBackColor, &colourOf);
    d.item<bool>("ItemChecked", idItemChecked, B, &Grid::ItemChecked, &Grid::setItemChecked, &platform::toBoolean);
    // ItemCount has only a getter, declared through readOnly.
    m.readOnly(QStringLiteral("ItemCount"), idItemCount, L, [this] { return Variant(ItemCount()); });
    d.item<qint32>("ItemData", idItemData, L, &Grid::ItemData, &Grid::setItemData, &platform::toLong);
    d.item<bool>("ItemFontBold", idItemFontBold, B, nullptr, &Grid::setItemFontBold, &platform::toBoolean);
    d.item<OleColor>("ItemForeColor", idItemForeColor, C, nullptr, &Grid::setItemForeColor, &colourOf);
    // Images pass as Variant in both directions, so a number comes back as an index and a key
    // comes back as its text.
    m.indexedProperty(
        QStringLiteral("ItemImage"), idItemImage, ValueType::Variant, {in("Index", L)},
        [this](const Arguments& i) { return ItemImage(platform::toLong(i[0])); },
        [this](const Arguments& i, const Variant& v) { setItemImage(platform::toLong(i[0]), v); });
    d.item<bool>("ItemSelected", idItemSelected, B, &Grid::ItemSelected, &Grid::setItemSelected,
                 &platform::toBoolean);
    d.item<QString>("ItemTag", idItemTag, S, &Grid::ItemTag, &Grid::setItemTag, &textOf);
    // Methods served by an entry raise MemberNotSupported through served when that entry is empty.
    m.method(QStringLiteral("ItemsVisible"), idItemsVisible, L, {},
             [this](Arguments&) { return Variant(served(m_entry.itemsVisible)()); });
    m.readOnly(QStringLiteral("MouseCol"), idMouseCol, L, [this] { return Variant(MouseCol()); });
    m.readOnly(QStringLiteral("MouseRow"), idMouseRow, L, [this] { return Variant(MouseRow()); });
    d.boolean("MultiSelect", idMultiSelect, &Grid::MultiSelect, &Grid::setMultiSelect);
    d.boolean("Redraw", idRedraw, &Grid::Redraw, &Grid::setRedraw);
    m.method(QStringLiteral("Refresh"), idRefresh, ValueType::Void, {}, [this](Arguments&) {
        Refresh();
        return Variant();
    });
    m.method(QStringLiteral("RemoveItem"), idRemoveItem, ValueType::Void, {in("Index", L)}, [this](Arguments& a) {
        RemoveItem(platform::toLong(a[0]));
        return Variant();
    });
    // Setting Row goes through setRow, which accepts -1 through LastRow and raises
    // SubscriptOutOfRange outside that range.
    d.number("Row", idRow, &Grid::Row, &Grid::setRow);
    d.number("RowHeightMin", idRowHeightMin, &Grid::RowHeightMin, &Grid::setRowHeightMin);
    // Index is declared by reference and read with toLong before the entry is called.
    m.method(QStringLiteral("RowTop"), idRowTop, L, {byRef("Index", L)},
             [this](Arguments& a) { return Variant(served(m_entry.rowTop)(platform::toLong(a[0]))); });
    d.number("ScaleUnits", idScaleUnits, &Grid::ScaleUnits, &Grid::setScaleUnits);
    d.boolean("ScrollTrack", idScrollTrack, &Grid::ScrollTrack, &Grid::setScrollTrack);
    d.number("SearchColumn", idSearchColumn, &Grid::SearchColumn, &Grid::setSearchColumn);
    m.method(QStringLiteral("SelectedCount"), idSelectedCount, L, {},
             [this](Arguments&) { return Variant(SelectedCount()); });
    m.method(QStringLiteral("ToggleEdit"), idToggleEdit, B, {},
             [this](Arguments&) { return Variant(served(m_entry.toggleEdit)()); });
    // TopRow has a setter only, declared through writeOnly.
    m.writeOnly(QStringLiteral("TopRow"), idTopRow, L, [this](const Variant& v) { setTopRow(platform::toLong(v)); });
    d.number("ThemeColor", idThemeColor, &Grid::ThemeColor, &Grid::setThemeColor);
    d.number("ThemeStyle", idThemeStyle, &Grid::ThemeStyle, &Grid::setThemeStyle);
    m.method(QStringLiteral("UpdateCell"), idUpdateCell, B, {}, [this](Arguments&) { return Variant(UpdateCell()); });
    d.boolean("IgnoreEmpty", idIgnoreEmpty, &Grid::IgnoreEmpty, &Grid::setIgnoreEmpty);
    m.method(QStringLiteral("RowCount"), idRowCount, L, {}, [this](Arguments&) { return Variant(RowCount()); });
    // ColIndex is passed by reference, and SortASC defaults to true.
    m.method(QStringLiteral("ColSort"), idColSort, ValueType::Void,
             {byRef("ColIndex", L), optionalByRef("SortASC", B, true)}, [this](Arguments& a) {
                 ColSort(platform::toLong(a[0]), platform::toBoolean(a[1]));
                 return Variant();
             });
    // X and Y are read as Single. The optional lCol and lRow go to the entry as the argument
    // Variants themselves, without conversion.
    m.method(QStringLiteral("HitTest"), idHitTest, S,
             {byRef("X", ValueType::Single), byRef("Y", ValueType::Single),
              optionalByRef("lCol", ValueType::Variant, Variant()), optionalByRef("lRow", ValueType::Variant, Variant())},
             [this](Arguments& a) {
                 return Variant(
                     served(m_entry.hitTest)(platform::toSingle(a[0]), platform::toSingle(a[1]), a[2], a[3]));
             });
    d.boolean("Striped", idStriped, &Grid::Striped, &Grid::setStriped);
    d.colour("SBackColor1", idSBackColor1, &Grid::SBackColor1, &Grid::setSBackColor1);
    d.colour("SBackColor2", idSBackColor2, &Grid::SBackColor2, &Grid::setSBackColor2);
    // The entry receives lNewRow as a Long.
    m.method(QStringLiteral("EnsureVisible"), idEnsureVisible, ValueType::Void, {in("lNewRow", L)},
             [this](Arguments& a) {
                 served(m_entry.ensureVisible)(platform::toLong(a[0]));
                 return Variant();
             });
    // lColor is declared Long but converted with toOleColor. FillBackColor then ignores reversed
    // or negative ranges without raising an error.
    m.method(QStringLiteral("FillBackColor"), idFillBackColor, ValueType::Void,
             {in("Row1", L), in("Row2", L), in("Col1", L), in("Col2", L), in("lColor", L)}, [this](Arguments& a) {
                 FillBackColor(platform::toLong(a[0]), platform::toLong(a[1]), platform::toLong(a[2]),
                               platform::toLong(a[3]), platform::toOleColor(a[4]));
                 return Variant();
             });
}

} // namespace kpcontrols
