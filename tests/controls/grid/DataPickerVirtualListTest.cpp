#include "controls/grid/kpDataPicker.h"
#include "platform/controls/DatabaseConnection.h"
#include "platform/controls/RecordCursor.h"
#include "platform/core/VariantConvert.h"
#include "tests/controls/grid/PaintFixture.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using kpcontrols::kpDataPicker;
using Events = kpcontrols::FernGrid3::Events;

namespace {

constexpr int kRecords = 10000;

// A SQLite file of `kRecords` records in a temporary folder.
QString writeLargeTable(const QString& folder)
{
    const QString path = folder + QStringLiteral("/large.sqlite");
    platform::DatabaseConnection connection;
    EXPECT_TRUE(connection.open({QStringLiteral("QSQLITE"), path}));
    QSqlDatabase db = connection.database();
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT)")));
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO items VALUES (?, ?)"));
    for (int id = 1; id <= kRecords; ++id) {
        q.bindValue(0, id);
        q.bindValue(1, QStringLiteral("Item %1").arg(id));
        EXPECT_TRUE(q.exec());
    }
    db.commit();
    return path;
}

// The drop list as the drop window holds it: the window's grid at its
// size (445 x 181 pixels, rows at least 21 high), one placeholder row per
// record, and each cell's text asked of the field as the grid draws it.
struct VirtualList : gridtest::PaintFixture {
    QTemporaryDir folder;
    std::shared_ptr<platform::DatabaseConnection> connection = std::make_shared<platform::DatabaseConnection>();
    platform::com::Ref<platform::com::Object> object = kpDataPicker::create();
    kpDataPicker& field = *dynamic_cast<kpDataPicker*>(object.query<platform::com::Control>().get());

    VirtualList() : PaintFixture(445, 181)
    {
        EXPECT_TRUE(connection->open({QStringLiteral("QSQLITE"), writeLargeTable(folder.path())}));
        field.setDropDBCon(connection);
        field.setSQLFields(QStringLiteral("id, name"));
        field.setSQLTable(QStringLiteral("items"));
        field.setSQLOrderBy(QStringLiteral("id"));
        field.AddColumn(QStringLiteral("Id"), 60, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, {});
        field.AddColumn(QStringLiteral("Name"), 200, kpcontrols::fgAlignLeftCenter, kpcontrols::fgString, {});
        g().setRowHeightMin(21);
        field.attachDropWindow(&g(), {});
        onEvent = [this](platform::com::MemberId id, platform::com::Arguments& args) {
            if (id != Events::BeforeDrawText)
                return;
            QString text = platform::toText(args[2]);
            field.GetCellTextToDisplay(platform::toLong(args[0]), platform::toLong(args[1]), text);
            args[2] = text;
        };
    }

    void load()
    {
        EXPECT_TRUE(field.LoadData());
        readsByLoad = valuesRead();
        field.LoadColumnHeaders();
        g().setRedraw(false);
        g().Clear();
        for (qint32 i = 0; i < field.GetCurRecCount(); ++i)
            g().AddItem(QStringLiteral("Loading..."));
        g().setRedraw(true);
    }

    qint64 readsByLoad = -1;

    qint64 valuesRead() const { return field.DropRS()->valuesRead(); }

    // The record ids whose texts the last frame drew.
    std::set<int> drawnIds() const
    {
        std::set<int> ids;
        for (const auto& call : texts())
            if (call.text.startsWith(QStringLiteral("Item ")))
                ids.insert(call.text.mid(5).toInt());
        return ids;
    }
};

} // namespace

TEST(DataPickerVirtualList, OnlyTheDrawnRowsAreRead)
{
    VirtualList list;
    list.load();
    ASSERT_EQ(list.field.GetCurRecCount(), kRecords);
    ASSERT_EQ(list.g().RowCount(), kRecords);
    // Loading counts the records and reads none of their values.
    EXPECT_EQ(list.readsByLoad, 0);

    const struct {
        const char* name;
        qint32 topRow;
        int firstId;
    } cases[] = {
        {"the top", 0, 1},
        {"the middle", 5000, 5001},
        {"back up", 120, 121},
        {"the end", kRecords - 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.g().setTopRow(c.topRow);
        const qint64 before = list.valuesRead();
        list.frame();
        const std::set<int> drawn = list.drawnIds();
        ASSERT_FALSE(drawn.empty());
        if (c.firstId > 0)
            EXPECT_EQ(*drawn.begin(), c.firstId);
        else
            EXPECT_EQ(*drawn.rbegin(), kRecords);
        // A screenful of rows, all in one run, two values each: nothing
        // beyond what the grid draws.
        EXPECT_LE(drawn.size(), 9u);
        EXPECT_EQ(*drawn.rbegin() - *drawn.begin() + 1, int(drawn.size()));
        EXPECT_EQ(list.valuesRead() - before, 2 * qint64(drawn.size()));
        EXPECT_EQ(list.g().CellText(*drawn.begin() - 1, 1), QStringLiteral("Item %1").arg(*drawn.begin()));
    }
    // Rows never drawn still hold their placeholder.
    EXPECT_EQ(list.g().CellText(3000, 0), "Loading...");
    EXPECT_EQ(list.g().CellText(3000, 1), "");
}
