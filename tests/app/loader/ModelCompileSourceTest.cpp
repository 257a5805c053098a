/*
 * Compiles projects built in the real block model and checks the bytes the compiler writes.
 * ModelProject drops blocks the way the palette does, which loads their initial attribute values,
 * and it can change a value or add an end part. Its `compile` first writes the tree table in
 * program order: START, the dropped rows, the DRAGDROP placeholder and then END. It then runs
 * Compiler over a ModelCompileSource on that model. The tests cover blocks at their initial
 * values, list values outside the catalogue and new IF blocks that have no values yet.
 */
#include "app/loader/ModelCompileSource.h"
#include "app/loader/CompileFlags.h"
#include "app/loader/Compiler.h"
#include "app/loader/ProgramBuffers.h"
#include "app/model/BlockKey.h"
#include "app/model/BlockModel.h"
#include "app/model/TableLayouts.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using Bytes = std::vector<quint8>;

// A new project in the real model, with blocks dropped as the palette drops
// them (their initial attribute values) and the tree table written in
// program order.
class ModelProject {
public:
    // Block 0's values are loaded and its baud rate is set to 57600, which gives the UART set-up
    // bytes 12, 5 at the head of the code.
    ModelProject() : m_model(m_tables, m_state)
    {
        resetTableLayouts(m_tables);
        m_model.LoadAttrValues(0);
        m_model.setAttrValue(0, QStringLiteral("UART Baud Rate"), QStringLiteral("57600"));
    }

    qint16 drop(const QString& kind)
    {
        // Ids start at 2 because 0 and 1 are the keys of START and END in `compile`.
        const qint16 block = m_next++;
        m_model.addComponentRow(componentKey(block), kind + QString::number(block), kind);
        m_model.LoadAttrValues(block);
        m_rows.push_back({componentKey(block), kind});
        return block;
    }
    void set(qint16 block, const QString& name, const QString& value)
    {
        m_model.setAttrValue(block, name, value);
    }
    // An end part is a tree row only; it gets no component row and no attribute values.
    void endPart(qint16 block, const QString& image) { m_rows.push_back({endPartKey(block), image}); }

    CompileResult compile(ProgramBuffers& buffers, bool uartUsed = false)
    {
        platform::TextTable& tree = m_tables.treeGrid;
        // The tree is cut back to its first row on every call, so compiling the same project twice
        // writes the rows afresh instead of after the old ones.
        tree.setRows(1);
        const auto append = [&tree](const QString& key, const QString& image) {
            const int row = tree.appendRow();
            tree.setText(row, TreeCol::NodeIndex, QString::number(row));
            tree.setText(row, TreeCol::NodeKey, key);
            tree.setText(row, TreeCol::NodeImage, image);
        };
        append(componentKey(0), QStringLiteral("START"));
        for (const auto& [key, image] : m_rows)
            append(key, image);
        append(QStringLiteral("DRAGDROP"), QStringLiteral("DRAGDROP"));
        append(componentKey(1), QStringLiteral("END"));

        CompileFlags flags;
        flags.uartUsed = uartUsed;
        flags.secondPassPending = true;
        ModelCompileSource source(m_model);
        return Compiler(source, buffers, flags).scanElements();
    }

private:
    ModelTables m_tables;
    EditorState m_state;
    BlockModel m_model;
    qint16 m_next = 2;
    std::vector<std::pair<QString, QString>> m_rows;
};

TEST(ModelCompileSource, NewBlocksCompileWithTheirInitialValues)
{
    testsupport::FakeServices services;
    ModelProject project;
    project.drop(QStringLiteral("MOTOR"));       // STOP at speed 0
    project.drop(QStringLiteral("LED"));         // LED1 OFF
    project.drop(QStringLiteral("BUZZER"));      // OFF
    project.drop(QStringLiteral("TIMER"));       // 0 microseconds
    project.drop(QStringLiteral("COUNTER"));     // CNT1 up
    project.drop(QStringLiteral("VAROPERATOR")); // CHAR1 = CHAR1 + 0
    project.drop(QStringLiteral("VARIABLE"));    // CHAR1 = CHAR1
    project.drop(QStringLiteral("LCD"));         // the text "LCD"
    project.drop(QStringLiteral("UART"));        // the text "UART" and the pause
    ProgramBuffers buffers;
    // With the UART flag set, the set-up bytes come first; the UART block's own text and pause
    // follow at the end.
    const CompileResult result = project.compile(buffers, true);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    // clang-format off
    EXPECT_EQ(buffers.code(), (Bytes{
        12, 5,                         // the UART set-up
        4, 8,                          // MOTOR
        3, 1,                          // LED
        3, 7,                          // BUZZER
        0, 0, 0,                       // TIMER
        22, 88, 1,                     // COUNTER
        21, 0, 0, 1, 0,                // VAROPERATOR
        21, 0, 0, 1, 0,                // VARIABLE
        16, 3, 76, 67, 68,             // LCD
        13, 4, 85, 65, 82, 84, 1, 10, 0 // UART
    }));
    // clang-format on
    EXPECT_TRUE(services.messageBoxes().empty());
}

TEST(ModelCompileSource, ChecksListAttributesAgainstTheCatalogue)
{
    testsupport::FakeServices services;
    ModelProject project;
    const qint16 motor = project.drop(QStringLiteral("MOTOR"));
    project.set(motor, QStringLiteral("Select Motor"), QStringLiteral("RIGHT MOTOR BACKWARD"));
    project.set(motor, QStringLiteral("Speed"), QStringLiteral("10"));
    const qint16 check = project.drop(QStringLiteral("IFVAR"));
    project.set(check, QStringLiteral("Select Variable"), QStringLiteral("INT4"));
    project.set(check, QStringLiteral("Variable Value"), QStringLiteral("-300"));
    project.endPart(check, QStringLiteral("ENDIF"));
    ProgramBuffers buffers;
    ASSERT_TRUE(project.compile(buffers).ok());
    // The IFVAR value -300 is written low byte first as 0xD4, 0xFE: 65536 - 300 = 65236 = 0xFED4.
    EXPECT_EQ(buffers.code(), (Bytes{4, 7, 255, 8, 255, 3, 37, 0, 0xD4, 0xFE, 11, 255}));

    // SPIN is not in the catalogue for Select Motor. The second compile reuses the same buffers
    // and must refuse the value as it refuses an empty one, with the standard message.
    project.set(motor, QStringLiteral("Select Motor"), QStringLiteral("SPIN"));
    const CompileResult refused = project.compile(buffers);
    EXPECT_EQ(refused.failure, CompileFailure::MissingAttribute);
    EXPECT_EQ(refused.message, QStringLiteral("Please Set Attribute Value Properly!"));
}

TEST(ModelCompileSource, NewIfBlocksWithoutValuesAreMissingAttributes)
{
    // Each kind gets a fresh project and services, and SCOPED_TRACE names the kind that failed.
    // With only initial values and its ENDIF, each IF block lacks a compared value.
    for (const char* kind :
         {"IFIR", "IFMOTORCNT", "IFSENSOR", "IFSWITCH", "IFVAR", "IFCNT", "IFLDR", "IFUART"}) {
        SCOPED_TRACE(kind);
        testsupport::FakeServices services;
        ModelProject project;
        const qint16 check = project.drop(QLatin1String(kind));
        project.endPart(check, QStringLiteral("ENDIF"));
        ProgramBuffers buffers;
        EXPECT_EQ(project.compile(buffers).failure, CompileFailure::MissingAttribute);
    }
}

} // namespace
} // namespace ostrel
