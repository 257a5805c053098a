/*
 * Builds in-memory projects for the compiler tests and runs the compiler on them. FakeProject
 * implements CompileSource: it keeps block kinds and attribute values in maps and places the added
 * tree rows between fixed header, START, placeholder and FINISH rows. It answers choice lists from
 * a fixed catalogue. compileProject runs one Compiler over a project with the given flags, passes
 * a failure's message to showCompileRefusal, and collects the code bytes and the message boxes
 * recorded. The helpers build single-block and sample projects and trim the end part's bytes from
 * single-block code.
 */
#include "CompilerFixture.h"

#include "app/loader/BlockCoder.h"

namespace ostrel::testing {

namespace {

// numbered("CNT", 3) gives CNT1, CNT2, CNT3; a count of zero or less gives an empty list.
QStringList numbered(const QString& stem, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << stem + QString::number(i);
    return names;
}

// The split keeps empty pieces and trims nothing, so words(",0,1") gives "", "0", "1" with an
// empty string first.
QStringList words(const char* commaSeparated)
{
    return QString::fromLatin1(commaSeparated).split(u',');
}

// The choice lists of the catalogue that the compiler checks.
QMap<QPair<QString, QString>, QStringList> catalogueChoices()
{
    // 74 variable names: CHAR1–CHAR32, INT1–INT32 and LONG1–LONG10.
    const QStringList variables = numbered("CHAR", 32) + numbered("INT", 32) + numbered("LONG", 10);
    const QStringList counts = words("LEFT_MOTOR_COUNT,RIGHT_MOTOR_COUNT");
    const QStringList sensors =
        words("BOTTOM_LEFT,BOTTOM_RIGHT,BOTTOM_CENTER,FRONT_LEFT,FRONT_RIGHT,FRONT_CENTER");
    // Operands are shared by several VAROPERATOR, UART and LCD attributes, so a change here widens
    // or narrows all of them at once.
    const QStringList operands = variables + numbered("CNT", 10) + counts + sensors +
                                 words("LDR_Value,IR_Input,UART_Input") + numbered("Switch", 3);
    const QStringList comparisons = words("==,!=,<,>,<=,>=");
    // Keyed by (block kind, attribute name). A pair mapped to an empty list, such as IFVAR's
    // Select Variable, is still found. A pair left out makes attributeChoices return nullopt.
    return {
        {{"START", "LCD INIT"}, words("Yes,No")},
        {{"START", "UART Baud Rate"}, words("2400,4800,9600,19200,38400,57600,115200")},
        {{"VARIABLE", "VARIABLE NAME"},
         variables + counts + numbered("CNT", 10) + words("UART_Input,IR_Input")},
        {{"VARIABLE", "VAR Value Type"}, words("CONSTANT,VARIABLE")},
        {{"VARIABLE", "VARIABLE Value"},
         variables + numbered("CNT", 10) + counts + sensors + words("LDR_Value,UART_Input") +
             numbered("Switch", 3)},
        {{"VAROPERATOR", "VARIABLE NAME"}, variables + counts},
        {{"VAROPERATOR", "VARIABLE1"}, operands},
        {{"VAROPERATOR", "Operator"}, words("+,-,*,/")},
        {{"VAROPERATOR", "VARIABLE2"}, QStringList{"CONSTANT"} + operands},
        {{"COUNTER", "VARIABLE NAME"}, numbered("CNT", 10)},
        {{"COUNTER", "Operation"}, words("Increment,Decrement")},
        {{"TIMER", "Unit of Measure"}, words("Microsecond,Millisecond,Second")},
        {{"UART", "UART Output Type"}, words("TEXT,VARIABLE,NEWLINE")},
        {{"UART", "Output Variable"}, operands},
        {{"LED", "Select Output"},
         words("LED1 ON,LED1 OFF,LED2 ON,LED2 OFF,LED3 ON,LED3 OFF,TOGGLE LED1,TOGGLE LED2,TOGGLE LED3")},
        {{"BUZZER", "OUTPUT"}, words("ON,OFF,TOGGLE")},
        {{"MOTOR", "Select Motor"},
         words("TURN LEFT,TURN RIGHT,MOVE FORWARD,MOVE BACKWARD,LEFT MOTOR FORWARD,LEFT MOTOR BACKWARD,"
               "RIGHT MOTOR FORWARD,RIGHT MOTOR BACKWARD,STOP,LEFT MOTOR STOP,RIGHT MOTOR STOP")},
        {{"MOTOR", "Speed"}, words("10,9,8,7,6,5,4,3,2,1,0")},
        {{"LCD", "Clear Screen"}, words("Yes,No")},
        {{"LCD", "Home"}, words("Yes,No")},
        {{"LCD", "Goto X(0-15)"}, words(",0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15")},
        {{"LCD", "Goto Y(0-1)"}, words(",0,1")},
        {{"LCD", "LCD Output Type"}, words("TEXT,VARIABLE")},
        {{"LCD", "Output Variable"}, operands},
        {{"IFUART", "Operator"}, comparisons},
        {{"IFVAR", "Select Variable"}, QStringList{}},
        {{"IFVAR", "Operator"}, comparisons},
        {{"IFSENSOR", "Input Sensor"}, sensors},
        {{"IFSENSOR", "Sensor Value"}, words("ON,OFF")},
        {{"IFMOTORCNT", "Select Motor"}, counts},
        {{"IFMOTORCNT", "Operator"}, comparisons},
        {{"IFSWITCH", "Input Switch"}, numbered("Switch", 3)},
        {{"IFSWITCH", "Value"}, words("ON,OFF")},
        {{"IFLDR", "Operator"}, comparisons},
        {{"IFIR", "Operator"}, comparisons},
    };
}

} // namespace

FakeProject::FakeProject()
{
    // Blocks 0 and 1 are always START and FINISH, and added blocks are numbered from m_next = 2.
    // START gets LCD INIT "No" and 57600 baud unless a test overrides them.
    m_kinds.insert(blockKey(0), QStringLiteral("START"));
    m_kinds.insert(blockKey(1), QStringLiteral("FINISH"));
    setAttribute(0, QStringLiteral("LCD INIT"), QStringLiteral("No"));
    setAttribute(0, QStringLiteral("UART Baud Rate"), QStringLiteral("57600"));
}

qint16 FakeProject::addBlock(const QString& kind, const Attributes& attributes)
{
    // The post-increment hands out the current number and then advances, so the first added block
    // is 2, the next 3.
    const qint16 block = m_next++;
    m_kinds.insert(blockKey(block), kind);
    // Attributes are stored in order; a repeated name keeps its last value because QMap::insert
    // replaces.
    for (const auto& [name, value] : attributes)
        setAttribute(block, name, value);
    return block;
}

void FakeProject::setAttribute(qint16 block, const QString& name, const QString& value)
{
    m_values.insert({block, name}, value);
}

void FakeProject::addRow(qint16 block)
{
    // The row's image is the block's kind. A block never added through addBlock gets an empty
    // image, because QMap::value returns an empty string for an unknown key.
    m_rows.push_back({blockKey(block), getCompType(blockKey(block))});
}

void FakeProject::addEndRow(qint16 block, const QString& image)
{
    // "ELS" gives the key "else(n+1)", and any other image gives "endPartArray(n+1)". For example,
    // block 3 with "ENDIF" gives key "endPartArray(4)" with image "ENDIF".
    const QString stem =
        image == QLatin1String("ELS") ? QStringLiteral("else(") : QStringLiteral("endPartArray(");
    m_rows.push_back({stem + QString::number(block + 1) + u')', image});
}

qint16 FakeProject::add(const QString& kind, const Attributes& attributes)
{
    const qint16 block = addBlock(kind, attributes);
    addRow(block);
    return block;
}

int FakeProject::treeRowCount() const
{
    // Four fixed rows: header, START, the DRAGDROP placeholder and FINISH. With two added rows the
    // count is 6: row 0 header, row 1 START, rows 2–3 added, row 4 DRAGDROP, row 5 FINISH.
    return static_cast<int>(m_rows.size()) + 4;
}

QString FakeProject::treeNodeKey(int row) const
{
    const int last = treeRowCount() - 1;
    if (row == 0)
        return QStringLiteral("NodeKey");
    if (row == 1)
        return blockKey(0);
    if (row == last - 1)
        return QStringLiteral("DRAGDROP");
    if (row == last)
        return blockKey(1);
    // Rows 2 through last - 2 map to m_rows index row - 2; with no added rows, row 2 is already
    // the placeholder.
    return m_rows.at(row - 2).key;
}

QString FakeProject::treeNodeImage(int row) const
{
    const int last = treeRowCount() - 1;
    if (row == 0)
        return QStringLiteral("NodeImage");
    if (row == 1)
        return QStringLiteral("START");
    if (row == last - 1)
        return QStringLiteral("DRAGDROP");
    // The FINISH row's image is "END", although its block kind is "FINISH".
    if (row == last)
        return QStringLiteral("END");
    return m_rows.at(row - 2).image;
}

QString FakeProject::getCompType(const QString& key) const
{
    return m_kinds.value(key);
}

QString FakeProject::getAttrValue(qint16 index, const QString& attrName) const
{
    // An attribute never set reads as an empty string.
    return m_values.value({index, attrName});
}

std::optional<QStringList> FakeProject::attributeChoices(const QString& kind, const QString& attrName) const
{
    // The catalogue is built once, on the first call, and shared by every later call.
    static const auto choices = catalogueChoices();
    const auto it = choices.find({kind, attrName});
    if (it == choices.end())
        return std::nullopt;
    return *it;
}

CompileRun compileProject(const FakeProject& project, bool uartUsed, bool secondPass, ProgramBuffers* buffers)
{
    testsupport::FakeServices services;
    ProgramBuffers ownBuffers;
    // A caller's buffers are written when given, so a test can inspect them afterwards. Otherwise
    // local buffers are used and dropped once the code is copied.
    ProgramBuffers& target = buffers ? *buffers : ownBuffers;
    CompileRun run;
    // The flags start as the caller gives them. compileProject defaults to a second pass pending,
    // while compileSingleBlock passes false for both flags.
    run.flags.uartUsed = uartUsed;
    run.flags.secondPassPending = secondPass;
    run.result = Compiler(project, target, run.flags).scanElements();
    // The compile only gives its message; the box is the one the window shows.
    if (!run.result.ok())
        showCompileRefusal(run.result.message);
    run.code = target.code();
    // Only boxes recorded by the FakeServices created at the top of this call are returned, so no
    // box carries over from one run to the next.
    for (const auto& shown : services.messageBoxes())
        run.messages.push_back(shown.request);
    return run;
}

namespace {

// The end part that closes a block of `kind` in the tree; empty for a kind
// that opens no block.
QString endPartOf(const QString& kind)
{
    // Every kind starting with "IF" closes with "ENDIF", for example IFSENSOR. WHILE1 closes with
    // "ENDWHILE1" and WHILECNT with "ENDWHILECNT".
    if (kind.startsWith(QLatin1String("IF")))
        return QStringLiteral("ENDIF");
    if (kind == QLatin1String("WHILE1") || kind == QLatin1String("WHILECNT"))
        return QStringLiteral("END") + kind;
    return {};
}

// One block, closed by its end part where it opens a block, as the tree
// always closes it.
FakeProject singleBlockProject(const QString& kind, const Attributes& attributes)
{
    FakeProject project;
    const qint16 block = project.add(kind, attributes);
    // The end part is never "ELS", so the row's key is "endPartArray(n+1)".
    if (!endPartOf(kind).isEmpty())
        project.addEndRow(block, endPartOf(kind));
    return project;
}

} // namespace

std::optional<Bytes> compileSingleBlock(const QString& kind, const Attributes& attributes)
{
    // One pass: the block's own bytes, without a UART header it may cause.
    CompileRun run = compileProject(singleBlockProject(kind, attributes), false, false);
    if (!run.result.ok())
        return std::nullopt;
    if (!endPartOf(kind).isEmpty())
        run.code.resize(run.code.size() - 2); // the end part's opcode and operand
    return run.code;
}

CompileFailure singleBlockFailure(const QString& kind, const Attributes& attributes)
{
    // Unlike compileSingleBlock, this uses compileProject's defaults: no UART used, second pass
    // pending.
    return compileProject(singleBlockProject(kind, attributes)).result.failure;
}

FakeProject sensorLoopProject()
{
    FakeProject project;
    const qint16 endless = project.add("WHILE1");
    const qint16 sensor = project.add("IFSENSOR", {{"Input Sensor", "FRONT_CENTER"}, {"Sensor Value", "ON"}});
    project.add("MOTOR", {{"Select Motor", "STOP"}, {"Speed", "0"}});
    project.add("ELSIF", {{"Condition", "Switch1 == 1"}});
    project.add("MOTOR", {{"Select Motor", "TURN LEFT"}, {"Speed", "5"}});
    // The ELS row opens the else branch after the ELSIF branch; the ENDIF row then closes the
    // IFSENSOR chain.
    project.addEndRow(sensor, "ELS");
    project.add("MOTOR", {{"Select Motor", "MOVE FORWARD"}, {"Speed", "10"}});
    project.addEndRow(sensor, "ENDIF");
    // The counted loop follows the IF chain but still sits inside WHILE1, because ENDWHILE1 is
    // added last.
    const qint16 counted = project.add("WHILECNT", {{"Condition", "CNT1 < 3"}});
    project.add("COUNTER", {{"VARIABLE NAME", "CNT1"}, {"Operation", "Increment"}});
    project.addEndRow(counted, "ENDWHILECNT");
    project.addEndRow(endless, "ENDWHILE1");
    return project;
}

FakeProject countingLoopProject(const QString& waitUnit)
{
    FakeProject project;
    // These replace the constructor's defaults of "No" and 57600 on block 0.
    project.setAttribute(0, "LCD INIT", "Yes");
    project.setAttribute(0, "UART Baud Rate", "115200");
    // "CONSTANT Value" has no catalogue entry, so attributeChoices returns nullopt for it.
    project.add("VARIABLE",
                {{"VARIABLE NAME", "INT1"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "-2"}});
    project.add("LCD", {{"Clear Screen", "Yes"},
                        {"Home", "No"},
                        {"Goto X(0-15)", "2"},
                        {"Goto Y(0-1)", "1"},
                        {"LCD Output Type", "VARIABLE"},
                        {"Output Variable", "INT1"}});
    const qint16 loop = project.add("WHILECNT", {{"Condition", "INT1 < 10"}});
    project.add("VAROPERATOR", {{"VARIABLE NAME", "INT1"},
                                {"VARIABLE1", "INT1"},
                                {"Operator", "+"},
                                {"VARIABLE2", "CONSTANT"},
                                {"CONSTANT", "1"}});
    project.add("UART", {{"UART Output Type", "VARIABLE"}, {"Output Variable", "INT1"}});
    project.add("TIMER", {{"Unit of Measure", waitUnit}, {"Timer Value", "1"}});
    project.addEndRow(loop, "ENDWHILECNT");
    return project;
}

QString describe(const Attributes& attributes)
{
    // {{"Speed","5"},{"Select Motor","STOP"}} gives "Speed=5, Select Motor=STOP"; an empty list
    // gives an empty string.
    QStringList parts;
    for (const auto& [name, value] : attributes)
        parts << name + u'=' + value;
    return parts.join(QStringLiteral(", "));
}

} // namespace ostrel::testing
