#pragma once

#include "controls/grid/FernGrid3.h"
#include "controls/grid/frmDataPicker.h"
#include "controls/grid/kpDataPicker.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/DatabaseConnection.h"
#include "platform/controls/RecordCursor.h"
#include "platform/core/VariantConvert.h"
#include "platform/controls/TextBox.h"
#include "platform/forms/ModalShow.h"
#include "tests/controls/grid/ChooserFixture.h"
#include "tests/support/SampleDatabase.h"

#include <QApplication>
#include <QSqlDriver>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pickertest {

using kpcontrols::FernGrid3;
using kpcontrols::frmDataPicker;
using kpcontrols::kpDataPicker;

// The statements the database ran, with their bound values written in.
class StatementLog {
public:
    explicit StatementLog(platform::DatabaseConnection& connection)
    {
        auto* handle = *static_cast<sqlite3* const*>(connection.database().driver()->handle().data());
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &StatementLog::trace, this);
    }

    // The statements since the last call.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        std::swap(taken, m_statements);
        return taken;
    }

private:
    static int trace(unsigned, void* self, void* statement, void*)
    {
        char* text = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        if (text && std::string(text).rfind("SELECT", 0) == 0)
            static_cast<StatementLog*>(self)->m_statements.emplace_back(text);
        sqlite3_free(text);
        return 0;
    }

    std::vector<std::string> m_statements;
};

// Whether the grid (its window, or a part inside it) has the window's focus.
inline bool gridWindowHasFocus(frmDataPicker& window)
{
    QWidget* grid = window.listEntries().window();
    QWidget* focus = window.focusWidget();
    return focus && (focus == grid || grid->isAncestorOf(focus));
}

// A look-up field on a form, reading the sample customers from a SQLite
// file (id, name, city; bound id, display name), with its drop window
// driven by a script in virtual time.
struct PickerFixture : choosertest::SitedChooser<kpDataPicker> {
    testsupport::SampleDatabase sample{testsupport::SampleEngine::SQLite};
    std::shared_ptr<platform::DatabaseConnection> connection = std::make_shared<platform::DatabaseConnection>();
    std::unique_ptr<StatementLog> log;
    // The result of the last ShowPicker and the texts it handed out.
    bool chosen = false;
    QString chosenBound = QStringLiteral("untouched");
    QString chosenDisplay = QStringLiteral("untouched");

    // Without its columns, the test adds its own.
    explicit PickerFixture(bool withColumns = true)
        : SitedChooser({{kpDataPicker::BeforeDropDown, "BeforeDropDown"}, {kpDataPicker::Change, "Change"}}),
          m_previousShow(kpDataPicker::showPicker())
    {
        kpDataPicker::setShowPicker([this](kpDataPicker& picker, QString& bound, QString& display) {
            chosenBound = chosenDisplay = QStringLiteral("untouched");
            chosen = frmDataPicker::ShowPicker(picker, chosenBound, chosenDisplay);
            bound = chosenBound;
            display = chosenDisplay;
            return chosen;
        });
        sample.open(*connection);
        log = std::make_unique<StatementLog>(*connection);
        ext->move(600, 450, 4290, 405);
        kpDataPicker& p = field();
        p.setDropDBCon(connection);
        p.setSQLFields(QStringLiteral("id, name, city"));
        p.setSQLTable(QStringLiteral("customers"));
        p.setSQLWhereFields(QStringLiteral("name"));
        p.setSQLWhereSeparator(QStringLiteral(","));
        p.setSQLOrderBy(QStringLiteral("id"));
        p.setBoundFieldIndex(0);
        p.setDisplayFieldIndex(1);
        if (withColumns) {
            p.AddColumn(QStringLiteral("Id"), 40, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, {});
            p.AddColumn(QStringLiteral("Name"), 150, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, {});
            p.AddColumn(QStringLiteral("City"), 100, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, {});
        }
        take();
    }

    // The library's own window stays installed for later tests.
    ~PickerFixture() { kpDataPicker::setShowPicker(m_previousShow); }

    kpDataPicker& field() { return *control; }

    // Clicks the drop button; `user` acts in the shown window once its
    // first load has run. Whatever the script leaves open is closed as
    // the window manager closes a window.
    void drop(const std::function<void(frmDataPicker&)>& user)
    {
        platform::forms::ScopedModalHook hook([&](platform::forms::Form& shown) {
            auto& window = dynamic_cast<frmDataPicker&>(shown);
            QApplication::setActiveWindow(&window);
            fake.advance(1);
            user(window);
        });
        QTest::mouseClick(&field().cmdPicker(), Qt::LeftButton);
    }

    // A key as the keyboard sends it: pressed to the control with the focus
    // and released to the one that has it then.
    static void key(frmDataPicker& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        auto focus = [&]() -> QWidget* { return window.focusWidget() ? window.focusWidget() : &window; };
        QTest::keyPress(focus(), key, modifiers);
        if (!window.isUnloaded())
            QTest::keyRelease(focus(), key, modifiers);
    }

    static void type(frmDataPicker& window, const char* text)
    {
        QTest::keyClicks(window.focusWidget(), QString::fromLatin1(text));
    }

    // Two clicks within the double-click time: virtual time stands still.
    static void doubleClick(QWidget& widget, QPoint at)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
        QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
    }

    // A click on a column's header, well after any click before it.
    void clickHeader(frmDataPicker& window, qint32 col)
    {
        fake.advance(1000);
        QTest::mouseClick(&gridWindow(window), Qt::LeftButton, {}, headerCentre(window, col));
    }

    static QWidget& gridWindow(frmDataPicker& window) { return *window.listEntries().surface(); }

    // The middle of a row's cell in a column, in the grid's window.
    static QPoint cellCentre(frmDataPicker& window, qint32 row, qint32 col)
    {
        FernGrid3& grid = window.listEntries();
        const auto [left, width] = grid.entryPoints().cellBounds(col);
        return QPoint(left + width / 2, grid.entryPoints().rowTop(row) + 10);
    }

    // The middle of a column's header.
    static QPoint headerCentre(frmDataPicker& window, qint32 col)
    {
        const auto [left, width] = window.listEntries().entryPoints().cellBounds(col);
        return QPoint(left + width / 2, 5);
    }

private:
    kpDataPicker::ShowPickerFunction m_previousShow;
};

} // namespace pickertest
