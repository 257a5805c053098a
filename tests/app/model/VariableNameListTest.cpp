#include "app/model/Catalogue.h"
#include "app/model/VariableNameList.h"
#include "tests/app/model/ModelFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ostrel;

class VariableNameListTest : public ostrel::testing::ModelFixture {
protected:
    QString ifVarDefault() const { return tables.compPropGrid.text(32, CatalogueCol::Default); }
    // The list as a scan of the whole store gives it.
    QString scanned() const
    {
        platform::TextTable catalogue = tables.compPropGrid;
        Catalogue::setVariableNames(tables.attrValuesGrid, catalogue);
        return catalogue.text(32, CatalogueCol::Default);
    }
};

// A store of many blocks, where a rename and a deletion touch one row each:
// the list follows them and agrees with a scan of the whole store.
TEST_F(VariableNameListTest, ARenamedThenDeletedVariableLeavesTheList)
{
    for (int n = 2; n < 202; ++n)
        addBlock(n, n % 2 == 0 ? "VARIABLE" : "TIMER"); // every VARIABLE starts as CHAR1
    model.setAttrValue(150, "VARIABLE NAME", "INT3");

    struct Step {
        int block;
        const char* name;
        const char* list;
    };
    const Step steps[] = {
        {100, "LONG2", "List(CHAR1 ,LONG2 ,INT3 )"},
        {2, "CNT1", "List(CNT1 ,CHAR1 ,LONG2 ,INT3 )"},   // renamed: its name moves to the front
        {150, "", "List(CNT1 ,CHAR1 ,LONG2 )"},           // deleted: INT3 had no other row
        {100, "CHAR1", "List(CNT1 ,CHAR1 )"},             // renamed onto a listed name
        {2, "", "List(CHAR1 )"},
        {200, "INT3", "List(CHAR1 ,INT3 )"},              // the last row names a new variable
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.block) + " " + s.name);
        model.setAttrValue(static_cast<qint16>(s.block), "VARIABLE NAME", s.name);
        EXPECT_EQ(ifVarDefault(), s.list);
        EXPECT_EQ(scanned(), s.list);
    }
}

// Changes the model did not make (a project read in over the store, a cell
// written directly) are caught up with at its next write.
TEST_F(VariableNameListTest, ChangesMadeBehindTheModelAreCaughtUpWith)
{
    addBlock(2, "VARIABLE");
    addBlock(3, "VARIABLE");
    model.setAttrValue(3, "VARIABLE NAME", "INT1");
    ASSERT_EQ(ifVarDefault(), "List(CHAR1 ,INT1 )");

    platform::TextTable& store = tables.attrValuesGrid;
    const int row = store.findRow(AttrCol::Id, componentKey(3));
    store.setText(row, AttrCol::Value, "LONG4"); // not through the model
    model.setAttrValue(2, "VARIABLE NAME", "CHAR2");
    EXPECT_EQ(ifVarDefault(), "List(CHAR2 ,LONG4 )");

    store.selectAll();
    store.setClip(store.clip().replace("CHAR2", "CNT9"));
    store.resetSelection();
    model.setAttrValue(3, "Unit of Measure", "Second"); // no such row; names unchanged
    EXPECT_EQ(ifVarDefault(), "List(CHAR2 ,LONG4 )");
    model.setAttrValue(3, "VARIABLE NAME", "INT1");
    EXPECT_EQ(ifVarDefault(), "List(CNT9 ,INT1 )");
    EXPECT_EQ(scanned(), ifVarDefault());
}

// A store read in whole (a project just opened) lists each name once, in
// the order of its first row, the same as the list the model keeps: the
// header row, empty names and other attributes are passed over.
TEST(VariableNameListScan, ReadsTheStoreAsTheKeptListDoes)
{
    struct Case {
        const char* name;
        int cols;
        std::vector<std::pair<const char*, const char*>> rows; // attribute, value; the first is the header
        const char* list;
    };
    const Case cases[] = {
        {"no rows", AttrCol::Count, {}, "List( )"},
        {"header only", AttrCol::Count, {{"VARIABLE NAME", "HEAD1"}}, "List( )"},
        {"first rows first", AttrCol::Count,
         {{"Attribute", "Value"}, {"VARIABLE NAME", "INT2"}, {"Initial Value", "CHAR5"}, {"VARIABLE NAME", "CHAR5"},
          {"VARIABLE NAME", "INT2"}, {"", "LONG1"}, {"VARIABLE NAME", ""}, {"VARIABLE NAME", "CNT3"}},
         "List(INT2 ,CHAR5 ,CNT3 )"},
        {"too narrow a store", AttrCol::Value, {{"Attribute", "Value"}, {"VARIABLE NAME", "INT2"}}, "List( )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TextTable store(1, c.cols);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const int row = i == 0 ? 0 : store.appendRow();
            store.setText(row, AttrCol::Attribute, QString::fromLatin1(c.rows[i].first));
            if (c.cols > AttrCol::Value)
                store.setText(row, AttrCol::Value, QString::fromLatin1(c.rows[i].second));
        }
        VariableNameList kept(store);
        kept.update(false, {});
        EXPECT_EQ(VariableNameList::choiceListTextOf(store), c.list);
        EXPECT_EQ(kept.choiceListText(), c.list);
    }
}

} // namespace
