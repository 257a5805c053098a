/*
 * Implements the look-up field: its properties, column list, statement, record cursor, and the
 * drop button that hands the field to the library-wide show function. The drop window calls
 * LoadData to run the statement built from the field's SQL texts. It then draws each cell through
 * GetCellTextToDisplay, which moves the one shared cursor to the asked row and formats that field.
 * A chosen row comes back through the show function into the display text and BoundData, raising
 * Change when the bound text differs. terminate marks the field ended and unloads any attached
 * window; cmdPicker_Click checks that mark after each host or window call.
 */
#include "controls/grid/kpDataPicker.h"

#include "controls/grid/DataPickerPictures.h"
#include "controls/grid/FernGrid3.h"
#include "controls/grid/frmDataPicker.h"
#include "controls/library/DesignedFont.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/DatabaseConnection.h"
#include "platform/controls/RecordCursor.h"
#include "platform/controls/TextBox.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"
#include "platform/core/ValueFormat.h"
#include "platform/core/VariantConvert.h"

#include <QTime>

namespace kpcontrols {

using platform::FieldType;
using platform::OleColor;
using platform::Variant;

namespace {

// A new field, and the parts' designed sizes.
constexpr double kDesignWidth = 4290;
constexpr double kDesignHeight = 405;
constexpr double kButtonWidthTwips = 345;
constexpr OleColor kDesignBackColor{0x80000005};
// Below these the field snaps to its least size.
constexpr int kLeastWidthPixels = 58;
constexpr int kLeastHeightPixels = 21;
// At 15 twips per pixel these equal the pixel least sizes above (870 / 15 = 58, 315 / 15 = 21);
// they are twips because the extent is set in twips.
constexpr double kLeastWidthTwips = 870;
constexpr double kLeastHeightTwips = 315;

// Named here, not only registered by the window's own file, so that a
// program linking the field always links its window too.
kpDataPicker::ShowPickerFunction& libraryShowPicker()
{
    // A function-local static, built on its first use, so setShowPicker works whenever it is
    // called and every caller shares the one entry.
    static kpDataPicker::ShowPickerFunction show = &frmDataPicker::ShowPicker;
    return show;
}

// A Null shows what the field's type makes of "nothing": the number 0, the
// date 0, False, or an empty text.
Variant valueForNull(FieldType type)
{
    switch (type) {
    case FieldType::Double:
    case FieldType::Currency:
    case FieldType::Decimal:
    case FieldType::BigInt:
    case FieldType::Binary:
    case FieldType::Numeric:
        return Variant(0.0);
    case FieldType::Date:
    case FieldType::DatabaseDate:
    case FieldType::DatabaseTimeStamp:
        return Variant::fromValue(platform::Date(0));
    case FieldType::Boolean:
        return Variant(false);
    case FieldType::DatabaseTime:
        // A time field's Null shows as the text of time 0 in the long time format, not as a date
        // value.
        return Variant(platform::formatDate(0, QStringLiteral("Long Time")));
    default:
        return Variant(QString());
    }
}

// Whether the cursor is open and holds a record, left on the first. The
// load's own snapshot is fresh: running the statement again to ask would
// triple the load's cost on a large table.
bool holdsRecord(platform::RecordCursor& vRS)
{
    if (vRS.state() == platform::RecordCursor::Closed)
        return false;
    if (vRS.bof() && vRS.eof())
        return false;
    // True only when the move to the first record also succeeds.
    return vRS.moveFirst();
}

} // namespace

// Builds the three parts on the control's surface with the designed font, pictures and colour; the
// text box starts locked. m_columns starts with one empty record, which the first AddColumn fills
// instead of appending.
kpDataPicker::kpDataPicker()
    : LibraryControl(kEventInterfaceId),
      m_txtDisplay(new platform::TextBox(surface())),
      m_cmdPicker(new platform::CommandButton(QString(), surface())),
      m_cmdClear(new platform::CommandButton(QString(), surface())),
      m_columns(1)
{
    m_txtDisplay->setFont(designedFont());
    m_txtDisplay->setLocked(true);
    m_txtDisplay->setBackColor(kDesignBackColor);
    m_cmdPicker->setPicture(dataPickerListPicture());
    m_cmdClear->setPicture(dataPickerClearPicture());
    m_cmdPicker->Click = [this] { cmdPicker_Click(); };
    m_cmdClear->Click = [this] { cmdClear_Click(); };
    // Tab order runs text box, drop button, clear button.
    QWidget::setTabOrder(m_txtDisplay, m_cmdPicker);
    QWidget::setTabOrder(m_cmdPicker, m_cmdClear);
    m_txtDisplay->show();
    m_cmdPicker->show();
    m_cmdClear->show();
    setExtent(kDesignWidth, kDesignHeight);
}

kpDataPicker::~kpDataPicker() = default;

platform::com::Ref<platform::com::Object> kpDataPicker::create()
{
    return platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(new kpDataPicker));
}

void kpDataPicker::setShowPicker(ShowPickerFunction show)
{
    // Replaces the entry for every field in the program, including drops that start later; an
    // empty function makes the drop button show nothing.
    libraryShowPicker() = std::move(show);
}

const kpDataPicker::ShowPickerFunction& kpDataPicker::showPicker()
{
    return libraryShowPicker();
}

// ---- Properties -------------------------------------------------------------------

// The host hears of every change but those of the three texts that make up
// the statement's core, and of the chosen row's texts.
void kpDataPicker::setSQLFields(const QString& value)
{
    // No notifyChanged here, per the rule above; the same holds for SQLTable and SQLWhereFields.
    m_sqlFields = value;
}

void kpDataPicker::setSQLTable(const QString& value)
{
    m_sqlTable = value;
}

void kpDataPicker::setSQLWhere(const QString& value)
{
    m_sqlWhere = value;
    notifyChanged(QStringLiteral("SQLWhere"));
}

void kpDataPicker::setSQLWhereFields(const QString& value)
{
    m_sqlWhereFields = value;
}

void kpDataPicker::setSQLGroupBy(const QString& value)
{
    m_sqlGroupBy = value;
    notifyChanged(QStringLiteral("SQLGroupBy"));
}

void kpDataPicker::setSQLOrderBy(const QString& value)
{
    m_sqlOrderBy = value;
    notifyChanged(QStringLiteral("SQLOrderBy"));
}

void kpDataPicker::setSQLWhereSeparator(const QString& value)
{
    m_sqlWhereSeparator = value;
    notifyChanged(QStringLiteral("SQLWhereSeparator"));
}

void kpDataPicker::setSQLFilterString(const QString& value)
{
    m_sqlFilterString = value;
    notifyChanged(QStringLiteral("SQLFilterString"));
}

void kpDataPicker::setBoundFieldIndex(qint16 value)
{
    m_boundFieldIndex = value;
    notifyChanged(QStringLiteral("BoundFieldIndex"));
}

void kpDataPicker::setDisplayFieldIndex(qint16 value)
{
    m_displayFieldIndex = value;
    notifyChanged(QStringLiteral("DisplayFieldIndex"));
}

platform::forms::WindowHandle kpDataPicker::hwnd() const
{
    return platform::forms::handleOf(const_cast<kpDataPicker*>(this)->window());
}

QFont kpDataPicker::Font() const
{
    return m_txtDisplay->font();
}

void kpDataPicker::setFont(const QFont& font)
{
    m_txtDisplay->setFont(font);
    notifyChanged(QStringLiteral("Font"));
}

QString kpDataPicker::DisplayData() const
{
    return m_txtDisplay->text();
}

void kpDataPicker::setDisplayData(const QString& value)
{
    // Sets only the shown text: BoundData stays as it was and no Change is raised.
    m_txtDisplay->setText(value);
}

bool kpDataPicker::ClearEnabled() const
{
    return m_cmdClear->isEnabled();
}

void kpDataPicker::setClearEnabled(bool value)
{
    m_cmdClear->setEnabled(value);
    notifyChanged(QStringLiteral("ClearEnabled"));
}

bool kpDataPicker::DropEnabled() const
{
    return m_cmdPicker->isEnabled();
}

void kpDataPicker::setDropEnabled(bool value)
{
    m_cmdPicker->setEnabled(value);
    notifyChanged(QStringLiteral("DropEnabled"));
}

QImage kpDataPicker::ClearIcon() const
{
    return m_cmdClear->picture();
}

void kpDataPicker::setClearIcon(const QImage& picture)
{
    m_cmdClear->setPicture(picture);
    notifyChanged(QStringLiteral("ClearIcon"));
}

QImage kpDataPicker::DropIcon() const
{
    return m_cmdPicker->picture();
}

void kpDataPicker::setDropIcon(const QImage& picture)
{
    m_cmdPicker->setPicture(picture);
    notifyChanged(QStringLiteral("DropIcon"));
}

bool kpDataPicker::TextLocked() const
{
    return m_txtDisplay->locked();
}

void kpDataPicker::setTextLocked(bool value)
{
    m_txtDisplay->setLocked(value);
    notifyChanged(QStringLiteral("TextLocked"));
}

// Locked and TextLocked write the same text-box lock and differ only in the property name the host
// hears.
void kpDataPicker::setLocked(bool value)
{
    m_txtDisplay->setLocked(value);
    notifyChanged(QStringLiteral("Locked"));
}

void kpDataPicker::setDropWinWidth(qint16 twips)
{
    m_dropWinWidth = twips;
    notifyChanged(QStringLiteral("DropWinWidth"));
}

void kpDataPicker::setDropWinHeight(qint16 twips)
{
    m_dropWinHeight = twips;
    notifyChanged(QStringLiteral("DropWinHeight"));
}

OleColor kpDataPicker::BackColor() const
{
    return m_backColor;
}

void kpDataPicker::setBackColorProperty(OleColor color)
{
    // The text box shows the colour, and m_backColor keeps it for BackColor and the stored
    // setting.
    m_txtDisplay->setBackColor(color);
    m_backColor = color;
    notifyChanged(QStringLiteral("BackColor"));
}

void kpDataPicker::setEnabledProperty(bool value)
{
    // Enables or disables the text box and both buttons together with the field itself, overriding
    // any earlier ClearEnabled or DropEnabled.
    m_txtDisplay->setEnabled(value);
    m_cmdPicker->setEnabled(value);
    m_cmdClear->setEnabled(value);
    setEnabled(value);
    notifyChanged(QStringLiteral("Enabled"));
}

void kpDataPicker::setDropCaption(const QString& value)
{
    m_dropCaption = value;
    notifyChanged(QStringLiteral("DropCaption"));
}

// ---- Columns -------------------------------------------------------------------------

qint32 kpDataPicker::AddColumn(const QString& Caption, float Width, qint32 Alignment, qint32 DataType,
                               const QString& Format)
{
    // Alignment and type narrow to 16 bits and the width to 32; the float width is kept as given
    // in dCustomWidth, the integer one in lWidth.
    const qint16 alignment = platform::toInt16(Alignment);
    const qint16 type = platform::toInt16(DataType);
    const qint32 width = platform::toInt32(double(Width));
    // Record 0 is in use from the first column on, whatever its alignment:
    // a left-top first column used to be overwritten by the second.
    if (m_columnZeroInUse)
        m_columns.emplace_back();
    // Example: the first call fills record 0 and returns 0; the second appends, the size becomes 2
    // and it returns 1; each later call returns the new last index.
    const qint32 index = m_columnZeroInUse ? qint32(m_columns.size()) - 1 : 0;
    udtColumn& target = m_columns[std::size_t(index)];
    target.sCaption = Caption;
    target.dCustomWidth = Width;
    target.lWidth = width;
    target.nAlignment = alignment;
    target.nType = type;
    // Each column starts unsorted.
    target.nSortOrder = 0;
    target.sFormat = Format;
    target.bVisible = true;
    m_columnZeroInUse = true;
    return index;
}

void kpDataPicker::LoadColumnHeaders()
{
    // Without an attached drop window there is no grid and nothing is sent; otherwise every column
    // record goes to the grid in order, with its integer width.
    FernGrid3* grid = DropGrid();
    if (!grid)
        return;
    for (const udtColumn& column : m_columns)
        grid->AddColumn(column.sCaption, float(column.lWidth), column.nAlignment, column.nType, column.sFormat);
}

// ---- The drop window --------------------------------------------------------------

void kpDataPicker::attachDropWindow(FernGrid3* grid, std::function<void()> unloadWindow)
{
    // The grid pointer is not owned by the field; the unload function is what terminate calls.
    m_dropGrid = grid;
    m_unloadDropWindow = std::move(unloadWindow);
}

void kpDataPicker::detachDropWindow()
{
    m_dropGrid = nullptr;
    m_unloadDropWindow = nullptr;
}

void kpDataPicker::cmdPicker_Click()
{
    // The host's handlers run while the window is shown and may end the
    // field; it must outlive this click.
    const platform::com::Ref<platform::com::Object> keep(static_cast<platform::com::Control*>(this));
    // The host's BeforeDropDown handler runs before anything else; if it ended the field, nothing
    // more is done.
    raiseEvent(BeforeDropDown);
    if (m_terminated)
        return;
    // Every drop starts unfiltered, whatever filter the last one left.
    m_sqlFilterString.clear();
    // A copy of the entry, so a setShowPicker during the show leaves the running function intact.
    const ShowPickerFunction show = showPicker();
    if (!show)
        return;
    QString chosenBound;
    QString chosenDisplay;
    // A cancelled drop, or one during which the field was ended, leaves both texts as they were.
    if (!show(*this, chosenBound, chosenDisplay) || m_terminated)
        return;
    const QString previous = m_boundData;
    m_txtDisplay->setText(chosenDisplay);
    m_boundData = chosenBound;
    // Change follows only a new bound text; a row with the same bound text but another display
    // text updates the box without an event.
    if (m_boundData != previous)
        raiseEvent(Change);
}

void kpDataPicker::ClearCurData()
{
    // Clears both texts and raises Change every time, even when they were already empty.
    m_txtDisplay->clear();
    m_boundData.clear();
    raiseEvent(Change);
}

void kpDataPicker::FocusedDropButton()
{
    m_cmdPicker->setFocus(Qt::OtherFocusReason);
}

void kpDataPicker::FocusedClearButton()
{
    m_cmdClear->setFocus(Qt::OtherFocusReason);
}

// ---- The statement and its records ----------------------------------------------

DataPickerQuery kpDataPicker::query() const
{
    DataPickerQuery q;
    q.SQLFields = m_sqlFields;
    q.SQLTable = m_sqlTable;
    q.SQLWhere = m_sqlWhere;
    q.SQLWhereFields = m_sqlWhereFields;
    q.SQLGroupBy = m_sqlGroupBy;
    q.SQLOrderBy = m_sqlOrderBy;
    q.SQLWhereSeparator = m_sqlWhereSeparator;
    q.SQLFilterString = m_sqlFilterString;
    // Qt's PostgreSQL driver gets ILike matching; other drivers, and a field with no connection
    // yet, keep the query's default.
    if (m_dropDBCon && m_dropDBCon->driverName() == QLatin1String("QPSQL"))
        q.matching = DataPickerQuery::Matching::ILike;
    return q;
}

DataPickerStatement kpDataPicker::BuildSQL() const
{
    return kpcontrols::BuildSQL(query());
}

platform::DatabaseConnection& kpDataPicker::DropDBCon()
{
    // Made on the first request only; later calls return the same connection until setDropDBCon
    // replaces it.
    if (!m_dropDBCon)
        m_dropDBCon = std::make_shared<platform::DatabaseConnection>();
    return *m_dropDBCon;
}

void kpDataPicker::setDropDBCon(std::shared_ptr<platform::DatabaseConnection> connection)
{
    m_dropDBCon = std::move(connection);
}

bool kpDataPicker::OpenRecordset(const DataPickerStatement& statement)
{
    // A new cursor replaces the last one before anything can fail, so after a failed load DropRS
    // is an unopened cursor rather than the old results.
    m_dropRS = std::make_unique<platform::RecordCursor>();
    if (!statement.ok()) {
        // A statement that could not be built carries its own error text, which becomes LastError
        // without touching the database.
        m_lastError = statement.error;
        return false;
    }
    if (!m_dropRS->open(DropDBCon(), statement.text, statement.values)) {
        m_lastError = m_dropRS->lastError();
        return false;
    }
    return true;
}

bool kpDataPicker::AnyRecExist(platform::RecordCursor& vRS)
{
    if (vRS.state() == platform::RecordCursor::Closed)
        return false;
    // Unlike holdsRecord, runs the statement again first, so it sees the database as it is now; a
    // failed requery counts as no records.
    if (!vRS.requery())
        return false;
    return holdsRecord(vRS);
}

qint32 kpDataPicker::GetRecordCount(platform::RecordCursor& vRS)
{
    // Zero when there is nothing; -1 with LastError set when the move to the last record fails. A
    // success leaves the cursor on the last record, where GetCellTextToDisplay's relative moves
    // begin after a load.
    if (!holdsRecord(vRS))
        return 0;
    if (!vRS.moveLast()) {
        m_lastError = vRS.lastError();
        return -1;
    }
    return vRS.recordCount();
}

bool kpDataPicker::LoadData()
{
    // Count and error reset first, so a failed load reports 0 records and only its own error.
    lCurRecCount = 0;
    m_lastError.clear();
    FernGrid3* grid = DropGrid();
    if (grid) {
        // Redraw is off while the grid empties and is turned back on below on every path,
        // including a failed open.
        grid->setRedraw(false);
        grid->Clear();
    }
    const DataPickerStatement statement = BuildSQL();
    const bool opened = OpenRecordset(statement);
    // One execution per load: the count comes from the snapshot just taken.
    const bool found = opened && holdsRecord(*m_dropRS);
    const qint32 count = found ? GetRecordCount(*m_dropRS) : 0;
    if (count > 0)
        lCurRecCount = count;
    if (grid) {
        grid->setRedraw(true);
        grid->Refresh();
    }
    if (!opened)
        return false;
    // Worked cases: an empty result returns true with a count of 0; records with a count of 5
    // return true; records whose count came back -1 or 0 return false, with the count left at 0.
    return count >= 1 || !found;
}

bool kpDataPicker::resortBy(const QString& orderBy)
{
    const QString previous = m_sqlOrderBy;
    setSQLOrderBy(orderBy);
    if (LoadData())
        return true;
    // Kept because the reload below clears LastError; afterwards LastError tells why the new sort
    // failed, not how the reload went. The host hears both changes of SQLOrderBy.
    const QString error = m_lastError;
    setSQLOrderBy(previous);
    LoadData();
    m_lastError = error;
    return false;
}

void kpDataPicker::GetCellTextToDisplay(qint32 lRow, qint32 lCol, QString& sNewValue)
{
    platform::RecordCursor* rs = DropRS();
    // Rows are 0-based and absolutePosition is taken as 1-based. Rows outside the count, or a
    // missing or closed cursor, draw an empty cell.
    if (!rs || rs->state() == platform::RecordCursor::Closed || lRow < 0 || lRow >= rs->recordCount()) {
        sNewValue.clear();
        return;
    }
    // d is how far the cursor sits past the wanted row. Example: on position 4 (row 3), asking row
    // 6 gives d = 4 - 1 - 6 = -3, a move of 3 forward; asking row 1 gives d = 2, so it goes to the
    // first record and moves 1 on; d = 0 reads in place.
    const qint32 d = rs->absolutePosition() - 1 - lRow;
    bool positioned = true;
    if (d > 0)
        positioned = rs->moveFirst() && (lRow == 0 || rs->move(lRow));
    else if (d < 0)
        positioned = rs->move(-d);
    // A failed move draws an empty cell rather than another record's text.
    sNewValue = positioned ? FieldTextOrDefault(lCol) : QString();
}

QString kpDataPicker::FieldTextOrDefault(qint32 lCol) const
{
    // Needs a cursor; GetCellTextToDisplay checks for one before calling.
    const platform::RecordCursor& rs = *m_dropRS;
    // A column the statement does not select, or a value that cannot be
    // read, shows as an empty cell.
    if (lCol < 0 || lCol >= rs.fieldCount())
        return {};
    try {
        const QVariant value = rs.value(int(lCol));
        if (!value.isNull())
            return platform::regionalText(value);
        // A Null becomes its type's "nothing" value and goes through the same formatting as a real
        // value.
        return platform::regionalText(valueForNull(rs.fieldType(int(lCol))));
    } catch (const platform::RuntimeError&) {
        return {};
    }
}

// ---- Layout and lifecycle ------------------------------------------------------------

void kpDataPicker::resize()
{
    // Each side snaps on its own: a field 40 pixels wide and 30 high gets 870 twips of width and
    // keeps its height.
    if (WidthInPixels() < kLeastWidthPixels)
        setExtent(kLeastWidthTwips, extentHeight());
    if (HeightInPixels() < kLeastHeightPixels)
        setExtent(extentWidth(), kLeastHeightTwips);
    const int w = WidthInPixels();
    const int h = HeightInPixels();
    // Both buttons are 345 twips wide in whole pixels, rounded half to even; at 15 twips per pixel
    // that is 23. A 300-pixel field then gets a 250-pixel text box, the drop button at 252 and the
    // clear button at 277, each 23 wide, with a 2-pixel gap before each button.
    const int buttonWidth = platform::toInt32(platform::roundHalfEven(kButtonWidthTwips / platform::TwipsPerPixel::x()));
    m_txtDisplay->setGeometry(0, 1, w - 2 * buttonWidth - 4, h - 1);
    m_cmdPicker->setGeometry(w - 2 * buttonWidth - 2, 0, buttonWidth, h - 1);
    m_cmdClear->setGeometry(w - buttonWidth, 0, buttonWidth, h - 1);
}

void kpDataPicker::initProperties()
{
    // The same values as the member defaults and the stored settings' defaults.
    m_dropWinWidth = 6735;
    m_dropWinHeight = 3510;
    m_dropCaption = QStringLiteral("Select Entry");
}

std::vector<StoredSetting> kpDataPicker::storedSettings()
{
    // fixed turns a value into a function returning it, the form each setting's default producer
    // takes.
    auto fixed = [](Variant v) { return [v] { return v; }; };
    // Each setting is key, default producer, default value, apply and take. Text, number and
    // picture settings bind the member or button directly, so they hold only while the field
    // lives.
    auto text = [&](const char* key, const char* byDefault, QString& member) {
        const Variant d(QString::fromLatin1(byDefault));
        return StoredSetting{QString::fromLatin1(key), fixed(d), d,
                             [&member](const Variant& v) { member = platform::toText(v); },
                             [&member] { return Variant(member); }};
    };
    // Every flag defaults to true, including both locks and Enabled.
    auto flag = [&](const char* key, std::function<void(bool)> apply, std::function<bool()> take) {
        return StoredSetting{QString::fromLatin1(key), fixed(Variant(true)), Variant(true),
                             [apply](const Variant& v) { apply(platform::toBoolean(v)); },
                             [take] { return Variant(take()); }};
    };
    auto number = [&](const char* key, qint16 byDefault, qint16& member) {
        return StoredSetting{QString::fromLatin1(key), fixed(Variant(byDefault)), Variant(byDefault),
                             [&member](const Variant& v) { member = platform::toInteger(v); },
                             [&member] { return Variant(member); }};
    };
    auto picture = [&](const char* key, platform::CommandButton* button) {
        return StoredSetting{QString::fromLatin1(key), fixed(Variant(QImage())), Variant(QImage()),
                             [button](const Variant& v) { button->setPicture(platform::toPicture(v)); },
                             [button] { return Variant(button->picture()); }};
    };
    // The stored BackColor defaults to the designed colour, the same one the constructor gives the
    // text box.
    const Variant windowColour = Variant::fromValue(kDesignBackColor);
    return {
        text("SQLFields", "", m_sqlFields),
        text("SQLTable", "", m_sqlTable),
        text("SQLWhere", "", m_sqlWhere),
        text("SQLWhereFields", "", m_sqlWhereFields),
        text("SQLGroupBy", "", m_sqlGroupBy),
        text("SQLOrderBy", "", m_sqlOrderBy),
        text("SQLWhereSeparator", ",", m_sqlWhereSeparator),
        number("BoundFieldIndex", 0, m_boundFieldIndex),
        number("DisplayFieldIndex", 0, m_displayFieldIndex),
        {QStringLiteral("Font"), [this] { return Variant(ambientFont()); }, Variant(ambientFont()),
         [this](const Variant& v) { m_txtDisplay->setFont(platform::toFont(v)); },
         [this] { return Variant(m_txtDisplay->font()); }},
        flag("ClearEnabled", [this](bool on) { m_cmdClear->setEnabled(on); }, [this] { return m_cmdClear->isEnabled(); }),
        flag("DropEnabled", [this](bool on) { m_cmdPicker->setEnabled(on); }, [this] { return m_cmdPicker->isEnabled(); }),
        picture("ClearIcon", m_cmdClear),
        picture("DropIcon", m_cmdPicker),
        flag("TextLocked", [this](bool on) { m_txtDisplay->setLocked(on); }, [this] { return m_txtDisplay->locked(); }),
        number("DropWinWidth", 6735, m_dropWinWidth),
        number("DropWinHeight", 3510, m_dropWinHeight),
        {QStringLiteral("BackColor"), fixed(windowColour), windowColour,
         [this](const Variant& v) {
             m_backColor = platform::toOleColor(v);
             m_txtDisplay->setBackColor(m_backColor);
         },
         [this] { return Variant::fromValue(m_backColor); }},
        flag("Locked", [this](bool on) { m_txtDisplay->setLocked(on); }, [this] { return m_txtDisplay->locked(); }),
        // The whole field takes no input; its parts keep their look.
        flag("Enabled", [this](bool on) { setEnabled(on); }, [this] { return isEnabled(); }),
        text("DropCaption", "Select Entry", m_dropCaption),
    };
}

void kpDataPicker::terminate()
{
    // Set before anything else, so that cmdPicker_Click, returning from a host handler or the
    // window, sees the field ended and leaves it alone.
    m_terminated = true;
    if (m_unloadDropWindow) {
        // The unload function is moved out and the field detached before it runs, so a detach from
        // the window during unload finds nothing left, and a second terminate unloads nothing.
        const std::function<void()> unload = std::move(m_unloadDropWindow);
        detachDropWindow();
        // The window may already be on its way out.
        try {
            unload();
        } catch (...) {
        }
    }
}

} // namespace kpcontrols
