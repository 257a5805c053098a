#include "app/loader/Compiler.h"

#include "app/loader/AttributeChoices.h"
#include "app/loader/BlockCoder.h"
#include "app/loader/CompileFlags.h"
#include "app/loader/CompileSource.h"
#include "app/loader/CompileState.h"
#include "app/loader/ConditionCoder.h"
#include "app/loader/ConstantCoder.h"
#include "app/loader/ProgramBuffers.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <array>

namespace ostrel {

namespace {

const QString kApplicationTitle = QStringLiteral("Ostrel 4.0");
const QString kStart = QStringLiteral("START");
constexpr qint16 kStartBlock = 0;

// The rates of START's "UART Baud Rate", in the order of their codes.
constexpr std::array<int, 7> kBaudRates{2400, 4800, 9600, 19200, 38400, 57600, 115200};

int baudCode(double rate)
{
    const auto it = std::find(kBaudRates.begin(), kBaudRates.end(), rate);
    return it == kBaudRates.end() ? 0 : static_cast<int>(it - kBaudRates.begin());
}

// The block number of a tree row: the characters of "compArray(n)" from
// the 11th up to the closing parenthesis.
qint16 rowBlockNumber(const QString& nodeKey)
{
    return wholeNumber16(nodeKey.mid(10, std::max<qsizetype>(nodeKey.size() - 11, 0)));
}

void writeCondition(qint16 block, CompileState& state)
{
    const QString condition = state.source.getAttrValue(block, QStringLiteral("Condition"));
    if (trimBlanks(condition).isEmpty())
        state.missingAttribute();
    else
        anlyzeConditon(condition, state);
}

} // namespace

QString compileFailureText(CompileFailure failure, int codeLength, const QString& condition)
{
    switch (failure) {
    case CompileFailure::None:
        return {};
    case CompileFailure::MissingAttribute:
    case CompileFailure::UnpairedEndPart:
        return QStringLiteral("Please Set Attribute Value Properly!");
    case CompileFailure::NestingTooDeep:
        return QStringLiteral("Marlo can run IF blocks nested up to %1 deep and loops nested up to %2 deep. "
                              "Please nest fewer blocks.")
            .arg(Compiler::kMaxIfDepth)
            .arg(Compiler::kMaxLoopDepth);
    case CompileFailure::TextTooLong:
        return QStringLiteral("An Output Text may hold at most 255 characters. Please shorten it.");
    case CompileFailure::UnreadableCondition:
        return QStringLiteral("Marlo cannot read the condition \"%1\": each part must be a variable, an operator "
                              "(==, !=, <, >, <=, >=) and a value, and the parts must be joined by AND or OR. "
                              "Please build it again in the Condition dialog.")
            .arg(condition.trimmed());
    case CompileFailure::ProgramTooLong:
        return QStringLiteral("The program needs %1 bytes, but Marlo holds at most %2. "
                              "Please remove some blocks.")
            .arg(codeLength)
            .arg(ProgramBuffers::kMaxCodeLength);
    }
    return {};
}

void showCompileRefusal(const QString& message)
{
    platform::messageBox(message, platform::MessageButtons::Ok, platform::MessageIcon::Critical, kApplicationTitle);
}

Compiler::Compiler(const CompileSource& source, ProgramBuffers& buffers, CompileFlags& flags)
    : m_source(source), m_buffers(buffers), m_flags(flags)
{
}

bool Compiler::isLCDInclude() const
{
    return m_source.getAttrValue(kStartBlock, QStringLiteral("LCD INIT")) == QLatin1String("Yes");
}

CompileResult Compiler::scanElements()
{
    CompileResult result = runPass();
    if (result.ok() && m_flags.secondPassPending) {
        // The first pass may have found a UART use after its header was
        // written; the second starts again with what the first learnt.
        m_flags.secondPassPending = false;
        result = runPass();
    }
    if (result.ok() && m_buffers.codeLength() > ProgramBuffers::kMaxCodeLength)
        result.failure = CompileFailure::ProgramTooLong;
    if (result.ok() && !m_buffers.layProgramImage())
        result.failure = CompileFailure::ProgramTooLong;

    // The message is the caller's to show: the run says first that Program
    // failed, and the user may be typing when the compile ends.
    if (!result.ok())
        result.message = compileFailureText(result.failure, m_buffers.codeLength(), result.unreadableCondition);
    return result;
}

CompileResult Compiler::runPass()
{
    // 1. A fresh buffer; nothing is missing yet.
    m_buffers.clearForPass();
    m_flags.compileOk = true;
    CompileState state{m_source, m_buffers, m_flags};

    // 2. The LCD set-up.
    state.block = kStartBlock;
    const QString lcdInit = m_source.getAttrValue(kStartBlock, QStringLiteral("LCD INIT"));
    if (!isAttributeChoice(m_source, kStart, QLatin1String("LCD INIT"), lcdInit))
        state.missingAttribute();
    if (isLCDInclude()) {
        state.write(15);
        state.write(0);
    }

    // 3. The UART set-up.
    if (m_flags.uartUsed) {
        state.write(12);
        const QString rate = m_source.getAttrValue(kStartBlock, QStringLiteral("UART Baud Rate"));
        if (numberOf(rate) == 0 ||
            !isAttributeChoice(m_source, kStart, QLatin1String("UART Baud Rate"), rate))
            state.missingAttribute();
        else
            state.write(baudCode(numberOf(rate)));
    }

    // 4. The body: rows 2 to R - 3, between START and the placeholder and
    // end root.
    int ifDepth = 0;
    int loopDepth = 0;
    bool tooDeep = false;
    // The first block, in program order, that opens past the robot's depth.
    qint16 tooDeepBlock = -1;
    const auto nestDeeper = [&](int& depth, int deepest) {
        if (++depth > deepest && !tooDeep) {
            tooDeep = true;
            tooDeepBlock = state.block;
        }
    };
    // The robot halts at an end part that closes no block of its own, and
    // runs on past a block that is never closed.
    bool unpaired = false;
    const int rowCount = m_source.treeRowCount();
    for (int row = 2; row <= rowCount - 3; ++row) {
        const QString image = m_source.treeNodeImage(row);
        const QString key = m_source.treeNodeKey(row);
        state.block = -1;
        if (image.left(2) == QLatin1String("IF")) {
            const qint16 block = rowBlockNumber(key);
            state.block = block;
            state.write(8);
            state.write(255);
            if (image == QLatin1String("IFCNT")) {
                writeCondition(block, state);
            } else {
                state.write(3); // the token count of one comparison
                analyzeElement(block, state);
            }
            nestDeeper(ifDepth, kMaxIfDepth);
        } else if (image.left(5) == QLatin1String("WHILE")) {
            const qint16 block = rowBlockNumber(key);
            state.block = block;
            if (image == QLatin1String("WHILE1")) {
                state.write(5);
                state.write(0);
                nestDeeper(loopDepth, kMaxLoopDepth);
            } else if (image == QLatin1String("WHILECNT")) {
                state.write(6);
                writeCondition(block, state);
                nestDeeper(loopDepth, kMaxLoopDepth);
            }
        } else if (image == QLatin1String("ENDIF")) {
            state.write(11);
            state.write(255);
            unpaired = unpaired || --ifDepth < 0;
        } else if (image == QLatin1String("ENDWHILE1")) {
            state.write(5);
            state.write(1);
            unpaired = unpaired || --loopDepth < 0;
        } else if (image == QLatin1String("ENDWHILECNT")) {
            state.write(6);
            state.write(255);
            unpaired = unpaired || --loopDepth < 0;
        } else if (image == QLatin1String("ELS")) {
            state.write(10);
            state.write(255);
        } else if (key != QLatin1String("DRAGDROP")) {
            state.block = rowBlockNumber(key);
            analyzeElement(state.block, state);
        }
    }

    // 5. One report for everything the pass found, the missing attributes
    // first, with the block the report is about.
    CompileResult result;
    if (!m_flags.compileOk) {
        result.failure = CompileFailure::MissingAttribute;
        result.refusedBlock = state.refusedBlock;
    } else if (!state.unreadableCondition.isEmpty()) {
        result.failure = CompileFailure::UnreadableCondition;
        result.unreadableCondition = state.unreadableCondition;
        result.refusedBlock = state.unreadableConditionBlock;
    } else if (tooDeep) {
        result.failure = CompileFailure::NestingTooDeep;
        result.refusedBlock = tooDeepBlock;
    } else if (state.textTooLong) {
        result.failure = CompileFailure::TextTooLong;
        result.refusedBlock = state.longTextBlock;
    } else if (unpaired || ifDepth != 0 || loopDepth != 0) {
        // No block is named: the tree view keeps every part with its block
        // and Open refuses a tree that does not, so only a tree table made
        // elsewhere gets here, and no value of a block would mend it.
        result.failure = CompileFailure::UnpairedEndPart;
    }
    return result;
}

} // namespace ostrel
