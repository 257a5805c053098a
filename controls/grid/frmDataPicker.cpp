/*
 * Provides the frameless modal drop-down window that lists a kpDataPicker field's records in a
 * FernGrid3. ShowPicker creates the window, serve binds it to the field, placement puts it below
 * or above the field, and the choice is read back after the modal show. Form_Activate arms a zero
 * timer for the first load, which fills "Loading..." rows; the grid then asks the field for each
 * cell's real text through BeforeDrawText. Filter typing is delayed by a deadline timer, header
 * clicks re-sort, and choosing copies the bound and display texts before unloading. bActive gates
 * the handlers, and Form_Unload stops the timers, closes the record cursor and detaches the grid.
 */
#include "controls/grid/frmDataPicker.h"

#include "controls/grid/DataPickerPictures.h"
#include "controls/grid/DataPickerStatement.h"
#include "controls/grid/FernGrid3.h"
#include "controls/grid/frmDataPickerPictures.h"
#include "controls/grid/kpDataPicker.h"
#include "controls/library/LibraryControl.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/ImageListObject.h"
#include "platform/controls/RecordCursor.h"
#include "platform/controls/TextBox.h"
#include "platform/core/OleColor.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/EventDispatch.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/KeyPreview.h"
#include "platform/forms/ModalShow.h"

#include <QPointer>

#include <algorithm>

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
namespace KeyCode = platform::forms::KeyCode;

// The filter box shows this prompt when empty. The focus handlers swap it in and out, and
// filterText treats it as no filter.
const QString frmDataPicker::kPrompt = QStringLiteral("Enter search text here. - [ Ctrl + F ]");
const QString frmDataPicker::kLoadFailed = QStringLiteral("The list could not be loaded.");

namespace {

constexpr OleColor kBackColor{0xEDEBE9};
constexpr OleColor kDisplayColumnColor{0xC00000};
constexpr qint32 kRowHeight = 21;
// Form_KeyUp compares the shift state for equality, so Ctrl+F matches only with this exact state
// and no other modifier held.
constexpr int kShiftCtrl = 2;
// Text put in each row until the grid asks the field for the real text while drawing.
const QString kLoading = QStringLiteral("Loading...");

// Designed places, pixels at 15 twips per pixel.
constexpr QRect kCaptionStrip{0, 0, 447, 21};
constexpr QRect kCaptionLabel{-2, 4, 447, 17};
constexpr QRect kBorder{0, 2, 447, 231};
constexpr QRect kGrid{0, 22, 321, 157};
constexpr QRect kFilterBox{4, 206, 205, 23};
constexpr QRect kFilterButton{210, 206, 25, 23};
constexpr QRect kSelectButton{318, 208, 59, 23};
constexpr QRect kCancelButton{376, 208, 51, 23};
// The initial size; serve resizes the window to the field's drop-down size.
constexpr int kDesignWidth = 449;
constexpr int kDesignHeight = 234;

QFont tahoma(bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

// The grid's designed settings, as the form stores them.
platform::PropertyBag designedGrid()
{
    platform::PropertyBag bag;
    auto colour = [&](const char* key, quint32 value) {
        // Colours are written as signed 32-bit variants.
        bag.writeProperty(QString::fromLatin1(key), Variant(qint32(value)));
    };
    bag.writeProperty(QStringLiteral("Font"), Variant(tahoma()));
    colour("BackColorBkg", 0xF4FFFF);
    colour("BackColorSel", 0x80C0FF);
    colour("ForeColorSel", 0);
    colour("GridColor", 0xA9EEFF);
    bag.writeProperty(QStringLiteral("BorderStyle"), Variant(qint32(0)));
    colour("FocusRectColor", 0x80FF);
    bag.writeProperty(QStringLiteral("AllowUserResizing"), Variant(qint32(4)));
    bag.writeProperty(QStringLiteral("Striped"), Variant(true));
    colour("SBackColor1", 0xF4FFFF);
    colour("SBackColor2", 0xE3F9FB);
    return bag;
}

// A place that a very small window cannot give: the layout skips it.
void requireSize(int width, int height)
{
    // Zero passes; only a negative size throws, and Form_Resize's error suppression then skips
    // just that step.
    if (width < 0 || height < 0)
        throw platform::RuntimeError(platform::RuntimeError::InvalidPropertyValue);
}

} // namespace

// ---- Building ------------------------------------------------------------------

frmDataPicker::frmDataPicker()
    : m_txtFilter(new platform::TextBox(this)),
      m_cmdFilter(new platform::CommandButton(QString(), this)),
      m_cmdSelect(new platform::CommandButton(QStringLiteral("&Select"), this)),
      m_cmdCancel(new platform::CommandButton(QStringLiteral("&Cancel"), this))
{
    // Frameless, so the caption strip and label drawn as parts stand in for a title bar.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setScaleMode(3); // pixels: the image list draws at pixel positions
    setBackColor(kBackColor);
    siteParts();
    siteGrid();
    setTabOrder();
    listenToGrid();
    resize(kDesignWidth, kDesignHeight);
    onUnload = [this] { Form_Unload(); };
}

frmDataPicker::~frmDataPicker()
{
    // A window destroyed while shown has not unloaded: its field must not
    // keep its grid, nor its timers run on.
    if (!isUnloaded())
        Form_Unload();
    // The form's own end runs after this object's members are gone.
    onUnload = nullptr;
}

void frmDataPicker::siteParts()
{
    m_shpCapBor.move(kCaptionStrip.x(), kCaptionStrip.y(), kCaptionStrip.width(), kCaptionStrip.height());
    m_shpCapBor.setBackStyle(1);
    m_shpCapBor.setFillStyle(platform::forms::Shape::Solid);
    m_shpCapBor.setFillColor(OleColor(0xF5F5F5));
    m_shpCapBor.setBorderColor(OleColor(0xC0C0C0));

    m_lblCaption.move(kCaptionLabel.x(), kCaptionLabel.y(), kCaptionLabel.width(), kCaptionLabel.height());
    m_lblCaption.setBackStyle(platform::forms::Label::Transparent);
    m_lblCaption.setAlignment(platform::forms::Label::Center);
    m_lblCaption.setFont(tahoma(true));
    m_lblCaption.setForeColor(OleColor(0));
    m_lblCaption.setCaption(QStringLiteral("Select Entry"));

    m_shpMB.move(kBorder.x(), kBorder.y(), kBorder.width(), kBorder.height());
    m_shpMB.setBorderColor(OleColor(0x926747));

    m_line2.setEnds(16, 202, 408, 202);
    m_line2.setBorderColor(OleColor(0xC0C0C0));

    // Each part added goes below those before it: the caption over the
    // strip, the strip over the window's border, the line at the bottom.
    addPart(&m_lblCaption);
    addPart(&m_shpCapBor);
    addPart(&m_shpMB);
    addPart(&m_line2);

    m_txtFilter->setGeometry(kFilterBox);
    m_txtFilter->setFont(tahoma());
    m_txtFilter->setText(kPrompt);
    m_txtFilter->GotFocus = [this] { txtFilter_GotFocus(); };
    m_txtFilter->LostFocus = [this] { txtFilter_LostFocus(); };
    m_txtFilter->Change = [this] { txtFilter_Change(); };

    m_cmdFilter->setGeometry(kFilterButton);
    m_cmdFilter->setPicture(filterButtonPicture());
    m_cmdFilter->Click = [this] { cmdFilter_Click(); };

    m_cmdSelect->setGeometry(kSelectButton);
    m_cmdSelect->setFont(tahoma(true));
    m_cmdSelect->Click = [this] { cmdSelect_Click(); };

    m_cmdCancel->setGeometry(kCancelButton);
    m_cmdCancel->setFont(tahoma());
    m_cmdCancel->setCancel(true);
    m_cmdCancel->Click = [this] { cmdCancel_Click(); };

    m_keyPreview = std::make_unique<platform::forms::KeyPreview>(*this);
    m_keyPreview->KeyPress = [this](qint16& keyAscii) { Form_KeyPress(keyAscii); };
    m_keyPreview->KeyUp = [this](qint16& keyCode, qint16 shift) { Form_KeyUp(keyCode, shift); };
}

void frmDataPicker::siteGrid()
{
    // The settings are stored under the same name as the control sited next, before it is sited.
    setStoredSettings(QStringLiteral("listEntries"), -1, designedGrid());
    platform::forms::Extender* grid = siteControl(FernGrid3::create(), QStringLiteral("listEntries"));
    // The rest of the form uses m_listEntries without a null check.
    m_listEntries = dynamic_cast<FernGrid3*>(grid->sited());
    // The grid is placed in twips, converted from the designed pixel rectangle.
    grid->move(platform::pixelsToTwipsX(kGrid.x()), platform::pixelsToTwipsY(kGrid.y()),
               platform::pixelsToTwipsX(kGrid.width()), platform::pixelsToTwipsY(kGrid.height()));

    ilList = platform::ImageListObject::create(QSize(16, 16));
    ilList->setParent(platform::com::Ref<platform::com::Dispatch>(hostObject()));
    // This is the only picture in the list; FillPlaceholderRows gives every row image 1.
    ilList->add(dataPickerListPicture());
}

void frmDataPicker::setTabOrder()
{
    // Tab order: grid, Select, Cancel, filter box, filter button.
    QWidget* grid = m_listEntries->window();
    QWidget::setTabOrder(grid, m_cmdSelect);
    QWidget::setTabOrder(m_cmdSelect, m_cmdCancel);
    QWidget::setTabOrder(m_cmdCancel, m_txtFilter);
    QWidget::setTabOrder(m_txtFilter, m_cmdFilter);
}

void frmDataPicker::listenToGrid()
{
    control(QStringLiteral("listEntries"))
        ->onEvent(FernGrid3::kEventInterfaceId, [this](platform::com::MemberId event, platform::com::Arguments& args) {
            switch (event) {
            case FernGrid3::Events::DblClick:
                listEntries_DblClick();
                break;
            case FernGrid3::Events::ColumnClick:
                listEntries_ColumnClick(platform::toLong(args[0]));
                break;
            case FernGrid3::Events::BeforeDrawText: {
                QString text = platform::toText(args[2]);
                listEntries_BeforeDrawText(platform::toLong(args[0]), platform::toLong(args[1]), text);
                // BeforeDrawText's third argument is written back, so the text the field supplies
                // reaches the grid.
                args[2] = Variant(text);
                break;
            }
            default:
                break;
            }
        });
}

// ---- Showing -------------------------------------------------------------------

QPoint frmDataPicker::placement(const platform::WindowRect& field, const platform::WindowRect& screen,
                                double widthTwips, double heightTwips)
{
    using platform::TwipsPerPixel;
    // Field and screen edges are converted to twips to match the field's drop-down size.
    const double fieldLeft = field.left * TwipsPerPixel::x();
    const double fieldRight = field.right * TwipsPerPixel::x();
    const double fieldTop = field.top * TwipsPerPixel::y();
    const double fieldBottom = field.bottom * TwipsPerPixel::y();
    // The screen that holds the field: on a second screen its edges are not
    // at 0, and the window must not spill onto its neighbour.
    const double screenLeft = screen.left * TwipsPerPixel::x();
    const double screenRight = screen.right * TwipsPerPixel::x();
    const double screenTop = screen.top * TwipsPerPixel::y();
    const double screenBottom = screen.bottom * TwipsPerPixel::y();

    double left = fieldLeft;
    // The window is left-aligned with the field. If that spills past the screen's right edge, it
    // is right-aligned with the field's right edge instead.
    if (left + widthTwips > screenRight)
        left = fieldRight - widthTwips;
    double top = fieldBottom;
    // The window goes below the field, or above it if it would pass the screen bottom. At 15 twips
    // per pixel, a field spanning pixels 980 to 1000, a window 3510 twips high and a screen bottom
    // at 1080 give a top of 14700 - 3510 = 11190 twips, which is 746 pixels.
    if (top + heightTwips > screenBottom) {
        top = fieldTop - heightTwips;
        if (top < screenTop)
            top = screenTop;
    }
    // Rounded half-even and then kept within the screen's left and top edges.
    left = std::max(platform::roundHalfEven(left), screenLeft);
    top = std::max(platform::roundHalfEven(top), screenTop);
    return QPoint(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top));
}

bool frmDataPicker::ShowPicker(kpDataPicker& picker, QString& sBoundData, QString& sDisplayData)
{
    // The field's host may end the field while the window is shown.
    const platform::com::Ref<platform::com::Object> keepField(static_cast<platform::com::Control*>(&picker));
    // The QPointer becomes null if the window is destroyed during the modal show; deleting a null
    // pointer then does nothing.
    QPointer<frmDataPicker> window(new frmDataPicker);
    window->serve(picker);
    QWidget& fieldWindow = *picker.window();
    const QPoint topLeft = placement(platform::windowRect(fieldWindow), platform::screenRect(fieldWindow),
                                     picker.DropWinWidth(), picker.DropWinHeight());
    platform::forms::showModalAt(*window, fieldWindow, topLeft);

    // A window destroyed while shown chose nothing.
    const bool chosen = window && window->bSelected;
    if (chosen) {
        sBoundData = window->sChosenBound;
        sDisplayData = window->sChosenDisplay;
    }
    // Deleting the window runs Form_Unload through the destructor if it has not unloaded yet.
    delete window.data();
    return chosen;
}

void frmDataPicker::serve(kpDataPicker& picker)
{
    oPicker = &picker;
    bActive = true;
    // The field gives sizes in twips. Resizing here runs Form_Resize through resizeEvent.
    resize(platform::twipsToPixelsX(picker.DropWinWidth()), platform::twipsToPixelsY(picker.DropWinHeight()));
    m_lblCaption.setCaption(picker.DropCaption());
    // The field can close this window through the callback, which does nothing once the window is
    // gone.
    picker.attachDropWindow(m_listEntries, [window = QPointer<frmDataPicker>(this)] {
        if (window)
            window->unload();
    });
    m_listEntries->surface()->setFocus();
    Form_Activate();
}

// ---- Layout --------------------------------------------------------------------

void frmDataPicker::resizeEvent(QResizeEvent* event)
{
    // The base class handles the resize first, then the parts are laid out for the new size.
    Form::resizeEvent(event);
    Form_Resize();
}

void frmDataPicker::Form_Resize()
{
    const int width = this->width();
    const int height = this->height();
    platform::forms::Extender& grid = *control(QStringLiteral("listEntries"));
    // Each step runs on its own, so a step that throws is skipped and the rest still run. The line
    // step reads the geometry the grid step has just set.
    LibraryControl::runSuppressingErrors({
        [&] { m_shpMB.move(0, 0, width, height); },
        [&] {
            m_lblCaption.move(0, m_lblCaption.top(), width, m_lblCaption.height());
            m_shpCapBor.move(0, 0, width, m_shpCapBor.height());
        },
        [&] {
            const int top = m_shpCapBor.top() + m_shpCapBor.height() + 1;
            // The grid's height leaves room for the Cancel button plus 8 pixels. With height 234,
            // a strip from 0 to 21 and a 23-pixel Cancel button: top 22, grid height 234 - (22 +
            // 23 + 8) = 181.
            const int gridHeight = height - (top + m_cmdCancel->height() + 8);
            requireSize(width - 4, gridHeight);
            grid.move(platform::pixelsToTwipsX(2), platform::pixelsToTwipsY(top), platform::pixelsToTwipsX(width - 4),
                      platform::pixelsToTwipsY(gridHeight));
        },
        [&] {
            const QRect placed = m_listEntries->window()->geometry();
            // The separator line sits two pixels below the grid's bottom edge.
            m_line2.setEnds(0, placed.bottom() + 2, width, placed.bottom() + 2);
        },
        [&] {
            requireSize(width - 170, m_txtFilter->height());
            // The filter box leaves 170 pixels on the right for the buttons; at width 449 it is
            // 279 wide. QRect::right is inclusive, hence the +1 before the 2-pixel gap.
            m_txtFilter->setGeometry(4, height - m_txtFilter->height() - 3, width - 170, m_txtFilter->height());
            m_cmdFilter->move(m_txtFilter->geometry().right() + 1 + 2, m_txtFilter->y());
        },
        [&] {
            // Cancel sits 3 pixels from the right and bottom, with Select just to its left. At
            // width 449 with buttons 51 and 59 wide, Cancel's x is 395 and Select's is 336.
            m_cmdCancel->move(width - m_cmdCancel->width() - 3, height - m_cmdCancel->height() - 3);
            m_cmdSelect->move(width - m_cmdCancel->width() - m_cmdSelect->width() - 3,
                              height - m_cmdSelect->height() - 3);
        },
    });
}

// ---- Loading -------------------------------------------------------------------

void frmDataPicker::Form_Activate()
{
    m_listEntries->setRowHeightMin(kRowHeight);
    m_listEntries->setImageList(platform::com::ObjectRef(ilList.get()));
    // The first load waits until the window is up and the events pending
    // now (its showing among them) have been handled; a timer, so that a
    // window closed before then never loads.
    m_firstLoadTimer =
        platform::startTimer(0, [this] { platform::forms::runEventHandler([this] { firstLoad(); }); }, true);
}

void frmDataPicker::firstLoad()
{
    // The timer has fired, so its id is cleared before Form_Unload could try to stop it.
    m_firstLoadTimer = 0;
    // A window unloaded before the timer fired has no field and loads nothing.
    if (!oPicker)
        return;
    // The window draws nothing of its own, so it has no persistent drawing
    // to switch off around the load; the grid holds its own painting back.
    showLoadOutcome(oPicker->LoadData());
    oPicker->LoadColumnHeaders();
    // One placeholder row for each record the load reports.
    FillPlaceholderRows(oPicker->GetCurRecCount());
    bActive = true;
}

void frmDataPicker::showLoadOutcome(bool loaded)
{
    m_lblCaption.setCaption(loaded ? oPicker->DropCaption() : kLoadFailed);
}

void frmDataPicker::FillPlaceholderRows(qint32 n)
{
    FernGrid3& grid = *m_listEntries;
    // Redraw stays off while rows are added, then the grid refreshes once.
    grid.setRedraw(false);
    grid.Clear();
    const qint32 displayColumn = oPicker->DisplayFieldIndex();
    // A display index that names no column colours nothing.
    const bool colourDisplayColumn = displayColumn >= 0 && displayColumn <= grid.Cols();
    for (qint32 i = 0; i < n; ++i) {
        grid.AddItem(kLoading);
        if (colourDisplayColumn)
            grid.setCellForeColor(i, displayColumn, kDisplayColumnColor);
        grid.setItemImage(i, Variant(qint32(1)));
    }
    grid.setRedraw(true);
    grid.Refresh();
}

void frmDataPicker::listEntries_BeforeDrawText(qint32 row, qint32 col, QString& text)
{
    // The field looks up each cell's text only when the grid draws it.
    if (oPicker)
        oPicker->GetCellTextToDisplay(row, col, text);
}

// ---- The filter ----------------------------------------------------------------

void frmDataPicker::txtFilter_GotFocus()
{
    if (m_txtFilter->text() == kPrompt)
        m_txtFilter->clear();
}

void frmDataPicker::txtFilter_LostFocus()
{
    if (m_txtFilter->text().trimmed().isEmpty())
        m_txtFilter->setText(kPrompt);
}

void frmDataPicker::txtFilter_Change()
{
    if (!bActive)
        return;
    // Each change pushes the deadline kFilterWait ahead, and only one timer runs. With changes at
    // 0 and 300 ms, the timer fires at kFilterWait, finds 300 ms left and re-arms, so the filter
    // runs 300 ms after that.
    lDeadline = platform::tickCount() + kFilterWait;
    if (bWaiting)
        return; // the running wait sees the new deadline
    bWaiting = true;
    armFilterWait(kFilterWait);
}

void frmDataPicker::armFilterWait(quint32 ms)
{
    m_waitTimer = platform::startTimer(
        int(ms), [this] { platform::forms::runEventHandler([this] { filterWaitTick(); }); }, true);
}

void frmDataPicker::filterWaitTick()
{
    m_waitTimer = 0;
    // Signed, so that the deadline stays right across the counter's wrap.
    const qint32 remaining = qint32(lDeadline - platform::tickCount());
    if (remaining > 0) {
        // Re-armed for exactly the remaining time, not a full wait.
        armFilterWait(quint32(remaining));
        return;
    }
    bWaiting = false;
    runFilter();
}

void frmDataPicker::cmdFilter_Click()
{
    runFilter();
}

QString frmDataPicker::filterText() const
{
    const QString text = m_txtFilter->text();
    return text == kPrompt ? QString() : text;
}

void frmDataPicker::runFilter()
{
    if (!bActive)
        return;
    // The filter is applied, the data reloaded and the placeholder rows rebuilt for the new count.
    oPicker->setSQLFilterString(filterText());
    showLoadOutcome(oPicker->LoadData());
    FillPlaceholderRows(oPicker->GetCurRecCount());
}

// ---- Sorting -------------------------------------------------------------------

void frmDataPicker::listEntries_ColumnClick(qint32 col)
{
    if (!bActive)
        return;
    platform::RecordCursor* rs = oPicker->DropRS();
    // Needs an open cursor and a column index that is within its fields.
    if (!rs || rs->state() != platform::RecordCursor::Open || col < 0 || col >= rs->fieldCount())
        return;
    // Quoted by us: the result may name a column with blanks, quotes or a
    // keyword.
    const QString name = quotedSqlName(rs->fieldName(int(col)));
    // A second click on the column already sorted adds DESC. After that, the stored order is "name
    // DESC", which no longer equals name, so a third click sorts ascending again.
    const QString orderBy = oPicker->SQLOrderBy() == name ? name + QStringLiteral(" DESC") : name;
    // The current filter is reapplied so the re-sort keeps it.
    oPicker->setSQLFilterString(filterText());
    // A sort the database refuses gives the previous one back, loaded: the
    // list is there, only in its old order.
    const bool sorted = oPicker->resortBy(orderBy);
    platform::RecordCursor* reloaded = oPicker->DropRS();
    // The caption reports success if the sort worked or the previous order reloaded with an open
    // cursor.
    showLoadOutcome(sorted || (reloaded && reloaded->state() == platform::RecordCursor::Open));
    FillPlaceholderRows(oPicker->GetCurRecCount());
}

// ---- Choosing and closing ------------------------------------------------------

void frmDataPicker::listEntries_DblClick()
{
    // Two quick clicks on a header sort the list twice; they do not also
    // choose whichever row happens to be current.
    if (m_listEntries->MouseRow() < 0)
        return;
    cmdSelect_Click();
}

void frmDataPicker::cmdSelect_Click()
{
    if (!bActive || m_listEntries->RowCount() < 1 || m_listEntries->Row() < 0)
        return;
    // The grid's current row is mapped through the model's storedIndex before the field is asked
    // for its texts.
    const qint32 row = m_listEntries->model().storedIndex(m_listEntries->Row());
    // The record's own texts: a row the grid has not drawn yet still holds
    // its placeholder.
    oPicker->GetCellTextToDisplay(row, oPicker->BoundFieldIndex(), sChosenBound);
    oPicker->GetCellTextToDisplay(row, oPicker->DisplayFieldIndex(), sChosenDisplay);
    // ShowPicker reads bSelected and the two texts after the modal show returns.
    bSelected = true;
    unload();
}

void frmDataPicker::cmdCancel_Click()
{
    bSelected = false;
    unload();
}

void frmDataPicker::Form_Unload()
{
    bActive = false;
    // Both timers are stopped and their ids cleared, so neither handler can run after unload.
    platform::stopTimer(m_waitTimer);
    platform::stopTimer(m_firstLoadTimer);
    m_waitTimer = 0;
    m_firstLoadTimer = 0;
    bWaiting = false;
    if (!oPicker)
        return;
    if (platform::RecordCursor* rs = oPicker->DropRS())
        rs->close();
    // The field may have let go of this window already (it ends), or serve
    // another one by now; only its own is detached.
    if (oPicker->DropGrid() == m_listEntries)
        oPicker->detachDropWindow();
    // With no field, firstLoad returns at once, and the other handlers are stopped by bActive
    // being false.
    oPicker = nullptr;
}

// ---- Keys ----------------------------------------------------------------------

bool frmDataPicker::gridHasFocus() const
{
    const QWidget* grid = m_listEntries ? m_listEntries->window() : nullptr;
    const QWidget* focus = focusWidget();
    // Focus on any child of the grid's window, such as its surface, counts as the grid having
    // focus.
    return grid && focus && (focus == grid || grid->isAncestorOf(focus));
}

void frmDataPicker::Form_KeyPress(qint16& keyAscii)
{
    // Return chooses a row only while the grid has focus, so Return in the filter box does not
    // close the window.
    if (keyAscii == KeyCode::Return && gridHasFocus())
        cmdSelect_Click();
}

void frmDataPicker::Form_KeyUp(qint16& keyCode, qint16 shift)
{
    if (keyCode == 'F' && shift == kShiftCtrl) {
        m_txtFilter->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // Up or Down pressed outside the grid moves focus to the grid's surface; the key itself is not
    // passed on.
    if ((keyCode == KeyCode::Up || keyCode == KeyCode::Down) && !gridHasFocus())
        m_listEntries->surface()->setFocus(Qt::OtherFocusReason);
}

} // namespace kpcontrols
