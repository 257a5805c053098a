// Compile time of a program of 1,000 blocks whose code (5,002 bytes) comes
// near the size limit, compiled from the real model tables in two passes as
// the Program command asks, image layout included.
#include "app/loader/CompileFlags.h"
#include "app/loader/Compiler.h"
#include "app/loader/ModelCompileSource.h"
#include "app/loader/ProgramBuffers.h"
#include "app/model/BlockKey.h"
#include "app/model/BlockModel.h"
#include "app/model/TableLayouts.h"

#include "bench/BenchTiming.h"
#include "tests/support/FakeServices.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using ostrel::BlockModel;
using ostrel::componentKey;
using ostrel::endPartKey;

struct Project {
    ostrel::ModelTables tables;
    ostrel::EditorState state;
    BlockModel model{tables, state};
    qint16 next = 2;
    int blocks = 0;

    Project()
    {
        ostrel::resetTableLayouts(tables);
        model.LoadAttrValues(0);
        model.setAttrValue(0, "UART Baud Rate", "57600");
        tables.treeGrid.setRows(1);
        row(componentKey(0), "START");
    }
    void row(const QString& key, const QString& image)
    {
        const int r = tables.treeGrid.appendRow();
        tables.treeGrid.setText(r, ostrel::TreeCol::NodeKey, key);
        tables.treeGrid.setText(r, ostrel::TreeCol::NodeImage, image);
    }
    qint16 drop(const QString& kind, const std::vector<std::pair<QString, QString>>& values)
    {
        const qint16 n = next++;
        model.addComponentRow(componentKey(n), kind, kind);
        model.LoadAttrValues(n);
        for (const auto& [name, value] : values)
            model.setAttrValue(n, name, value);
        row(componentKey(n), kind);
        ++blocks;
        return n;
    }
};

// Ten blocks, 50 bytes of code.
void addPattern(Project& p)
{
    p.drop("VARIABLE",
           {{"VARIABLE NAME", "INT1"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "300"}});
    p.drop("VAROPERATOR", {{"VARIABLE NAME", "INT1"}, {"VARIABLE1", "INT1"}, {"CONSTANT", "1"}});
    p.drop("TIMER", {{"Unit of Measure", "Millisecond"}, {"Timer Value", "250"}});
    p.drop("LED", {{"Select Output", "TOGGLE LED1"}});
    p.drop("MOTOR", {{"Select Motor", "TURN LEFT"}, {"Speed", "5"}});
    const qint16 check = p.drop("IFVAR", {{"Select Variable", "INT1"}, {"Variable Value", "5"}});
    p.row(endPartKey(check), "ENDIF");
    p.drop("LCD", {{"Goto X(0-15)", "1"}, {"Goto Y(0-1)", "1"}, {"Output Text", "Hi"}});
    p.drop("UART", {{"Output Text", "Hi"}});
    p.drop("COUNTER", {});
    const qint16 loop = p.drop("WHILECNT", {{"Condition", "CNT1 < 3"}});
    p.row(endPartKey(loop), "ENDWHILECNT");
}

} // namespace

int main()
{
    // The message box of a program too large for the robot is answered at once.
    testsupport::FakeServices services;
    // Programs of 2,000 blocks go past the robot's program space; the
    // compiler still codes every block before it says so, which is the work
    // the series measures.
    for (int blocks : bench::sized<std::vector<int>>({250, 500, 1000, 2000}, {20})) {
        Project project;
        for (int i = 0; i < blocks / 10; ++i)
            addPattern(project);
        project.row("DRAGDROP", "DRAGDROP");
        project.row(componentKey(1), "END");

        ostrel::ModelCompileSource source(project.model);
        ostrel::ProgramBuffers buffers;
        const double ms = bench::medianMs(15, [&](bench::Stopwatch& watch) {
            ostrel::CompileFlags flags;
            flags.uartUsed = true;
            flags.secondPassPending = true;
            watch.start();
            const ostrel::CompileResult result = ostrel::Compiler(source, buffers, flags).scanElements();
            watch.stop();
            if (!result.ok() && blocks <= 1000) {
                std::fprintf(stderr, "compile failed: %s\n", qPrintable(result.message));
                std::exit(1);
            }
        });
        std::fprintf(stderr, "compile of %d blocks: %d bytes of code\n", project.blocks, buffers.codeLength());
        bench::printFigure("compile_" + std::to_string(blocks) + "_ms", ms, "ms");
    }
    return 0;
}
