#pragma once

#include "platform/com/Object.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/Line.h"
#include "platform/forms/Shape.h"
#include "platform/services/Services.h"

#include <QPoint>
#include <QString>

#include <memory>

namespace platform {
class CommandButton;
class ImageListObject;
class TextBox;
namespace forms {
class KeyPreview;
}
} // namespace platform

namespace kpcontrols {

class FernGrid3;
class kpDataPicker;

// The look-up field's drop-down list: a borderless modal window under the
// field whose grid holds one placeholder row per record and asks the field
// for each cell's text as it draws the cell. The user narrows the list with
// a filter text, re-sorts it by a column click, and closes it by choosing a
// row or cancelling.
//
// Every showing builds a window of its own, which is destroyed when it
// closes; while it is shown the field's DropGrid is its grid.
class frmDataPicker : public platform::forms::Form {
public:
    // The filter box's text while the user has typed nothing.
    static const QString kPrompt;
    // The caption strip's text after a load that failed.
    static const QString kLoadFailed;
    // The re-query follows this long after the last change of the filter.
    static constexpr quint32 kFilterWait = 400;

    // Sizes and places a new window for the field, shows it modally and
    // returns once it has closed: true with the chosen row's texts when
    // Select closed it, false (texts untouched) on any other close.
    static bool ShowPicker(kpDataPicker& picker, QString& sBoundData, QString& sDisplayData);

    // Where the window goes for a field at `field` on `screen` (pixels): under
    // the field, else above it, kept on the screen. Sizes are twips.
    static QPoint placement(const platform::WindowRect& field, const platform::WindowRect& screen,
                            double widthTwips, double heightTwips);

    frmDataPicker();
    ~frmDataPicker() override;

    // The parts, for the library's tests and pictures.
    platform::forms::Shape& shpCapBor() { return m_shpCapBor; }
    platform::forms::Label& lblCaption() { return m_lblCaption; }
    FernGrid3& listEntries() const { return *m_listEntries; }
    platform::forms::Shape& shpMB() { return m_shpMB; }
    platform::forms::Line& line2() { return m_line2; }
    platform::TextBox& txtFilter() const { return *m_txtFilter; }
    platform::CommandButton& cmdFilter() const { return *m_cmdFilter; }
    platform::CommandButton& cmdSelect() const { return *m_cmdSelect; }
    platform::CommandButton& cmdCancel() const { return *m_cmdCancel; }

    bool isActive() const { return bActive; }
    bool isWaiting() const { return bWaiting; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void siteParts();
    void siteGrid();
    void setTabOrder();
    void listenToGrid();

    void serve(kpDataPicker& picker);
    void Form_Resize();
    void Form_Activate();
    void firstLoad();
    void Form_Unload();
    void FillPlaceholderRows(qint32 n);
    // The field loads with the filter and sort it holds now; the caption
    // strip tells when that failed.
    void showLoadOutcome(bool loaded);

    void txtFilter_GotFocus();
    void txtFilter_LostFocus();
    void txtFilter_Change();
    void armFilterWait(quint32 ms);
    void filterWaitTick();
    void cmdFilter_Click();
    void runFilter();
    QString filterText() const;

    void listEntries_ColumnClick(qint32 col);
    void listEntries_DblClick();
    void listEntries_BeforeDrawText(qint32 row, qint32 col, QString& text);
    void cmdSelect_Click();
    void cmdCancel_Click();

    void Form_KeyPress(qint16& keyAscii);
    void Form_KeyUp(qint16& keyCode, qint16 shift);
    bool gridHasFocus() const;

    platform::forms::Shape m_shpCapBor{QStringLiteral("shpCapBor")};
    platform::forms::Label m_lblCaption{QStringLiteral("lblCaption")};
    platform::forms::Shape m_shpMB{QStringLiteral("shpMB")};
    platform::forms::Line m_line2{QStringLiteral("line2")};
    FernGrid3* m_listEntries = nullptr;
    platform::com::Ref<platform::ImageListObject> ilList;
    platform::TextBox* m_txtFilter;
    platform::CommandButton* m_cmdFilter;
    platform::CommandButton* m_cmdSelect;
    platform::CommandButton* m_cmdCancel;
    std::unique_ptr<platform::forms::KeyPreview> m_keyPreview;

    kpDataPicker* oPicker = nullptr;
    bool bActive = false;
    bool bSelected = false;
    QString sChosenBound;
    QString sChosenDisplay;
    quint32 lDeadline = 0;
    bool bWaiting = false;
    platform::Clock::TimerId m_waitTimer = 0;
    platform::Clock::TimerId m_firstLoadTimer = 0;
};

} // namespace kpcontrols
