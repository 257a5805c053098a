#pragma once

#include "app/loader/CompileFlags.h"
#include "app/loader/CompileSource.h"
#include "app/loader/Compiler.h"
#include "app/loader/ProgramBuffers.h"
#include "platform/services/Services.h"
#include "tests/support/FakeServices.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

namespace ostrel::testing {

using Attributes = std::vector<std::pair<QString, QString>>;
using Bytes = std::vector<quint8>;

// A project as the compiler reads it: blocks with their kinds and
// attributes, the tree table's rows between START and the placeholder, and
// the catalogue's choice lists of the attributes the compiler checks.
class FakeProject : public CompileSource {
public:
    FakeProject();

    // Adds block n (numbered on from 2) and returns its number.
    qint16 addBlock(const QString& kind, const Attributes& attributes);
    void setAttribute(qint16 block, const QString& name, const QString& value);
    // Appends a tree row for block n (its kind as the node image).
    void addRow(qint16 block);
    // Appends an end part or ELSE row of block n.
    void addEndRow(qint16 block, const QString& image);
    // Adds a block and its row.
    qint16 add(const QString& kind, const Attributes& attributes = {});

    int treeRowCount() const override;
    QString treeNodeKey(int row) const override;
    QString treeNodeImage(int row) const override;
    QString getCompType(const QString& key) const override;
    QString getAttrValue(qint16 index, const QString& attrName) const override;
    std::optional<QStringList> attributeChoices(const QString& kind, const QString& attrName) const override;

private:
    struct Row {
        QString key;
        QString image;
    };
    QMap<QString, QString> m_kinds;
    QMap<QPair<qint16, QString>, QString> m_values;
    std::vector<Row> m_rows;
    qint16 m_next = 2;
};

// One run of the compiler on a project, as the Program command starts it.
struct CompileRun {
    CompileResult result;
    Bytes code;
    CompileFlags flags;
    std::vector<platform::MessageBoxRequest> messages;
};

CompileRun compileProject(const FakeProject& project, bool uartUsed = false, bool secondPass = true,
                          ProgramBuffers* buffers = nullptr);

// The bytes of a program holding one block (with its IF prefix when it is
// an IF block), compiled in one pass; nothing when the compile failed.
std::optional<Bytes> compileSingleBlock(const QString& kind, const Attributes& attributes);
// The failure of that program.
CompileFailure singleBlockFailure(const QString& kind, const Attributes& attributes);

// An endless loop around an IF chain on the front sensor and Switch1 that
// drives the motors, followed in the loop by a counted loop on CNT1.
FakeProject sensorLoopProject();

// Both set-up headers (LCD, UART at 115200), INT1 = -2 shown at column 2 of
// the second line after a clear, then a counted loop that, while INT1 < 10,
// adds 1 to INT1, sends it and waits 1 of the given unit.
FakeProject countingLoopProject(const QString& waitUnit);

QString describe(const Attributes& attributes);

} // namespace ostrel::testing
