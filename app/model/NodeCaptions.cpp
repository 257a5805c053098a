/*
 * Builds the text of each code-flow tree node: for a block, a one-line summary chosen by its kind
 * and put together from its stored attribute values; for an ELSE or end part, a fixed phrase
 * chosen by its image. captionOfKey reads the kind and the values through the BlockModel, and the
 * setters find the node in the TreeModel by key and set its text. setToolTip4All walks every node,
 * sending ELSE and end parts to the part caption and every other node except the drop placeholder
 * through its block number to the block caption.
 */
#include "app/model/NodeCaptions.h"

#include "app/model/BlockKey.h"
#include "app/model/BlockModel.h"
#include "app/model/ComponentType.h"
#include "platform/controls/TreeModel.h"

#include <QStringBuilder>

#include <algorithm>

namespace ostrel {

namespace {
// Captions are built in one allocation each: a rebuild makes one per block.
using L = QLatin1String;
} // namespace

NodeCaptions::NodeCaptions(const BlockModel& model, platform::TreeModel& tree) : m_model(model), m_tree(tree) {}

QString NodeCaptions::blockCaption(qint16 n) const
{
    // The block number becomes a key with componentKey, the same key that captionOfKey and
    // setToolTip look up.
    return captionOfKey(componentKey(n));
}

QString NodeCaptions::captionOfKey(const QString& key) const
{
    using namespace ComponentType;
    const QString kind = m_model.getCompType(key);
    const BlockValues values = m_model.valuesOf(key);
    // V reads one stored attribute value by its name; every caption below is such values joined
    // with fixed words.
    auto V = [&](const char* attribute) { return values.value(L(attribute)); };

    if (kind == START)
        return L("LCD INIT : ") % V("LCD INIT") % L("   UART BAUD RATE : ") % V("UART Baud Rate");
    if (kind == LCD) {
        // Only the exact type TEXT shows the typed text; any other type, an empty one included,
        // shows the variable.
        const QString output = V("LCD Output Type") == QLatin1String("TEXT") ? V("Output Text") : V("Output Variable");
        return L("Clear Screen : ") % V("Clear Screen") % L(" Home : ") % V("Home") % L(" (X,Y) = (") %
               V("Goto X(0-15)") % L(",") % V("Goto Y(0-1)") % L(") Output : ") % output;
    }
    if (kind == LED)
        return V("Select Output");
    if (kind == TIMER)
        return V("Timer Value") % L(" ") % V("Unit of Measure");
    if (kind == VARIABLE) {
        const QString name = V("VARIABLE NAME");
        // Inputs the robot fills by itself are shown by name alone.
        if (name == QLatin1String("IR_Input") || name == QLatin1String("UART_Input"))
            return name;
        const QString type = V("VAR Value Type");
        // A value type other than VARIABLE or CONSTANT leaves rhs empty, giving a caption such as
        // "X = ".
        QString rhs;
        if (type == QLatin1String("VARIABLE"))
            rhs = V("VARIABLE Value");
        else if (type == QLatin1String("CONSTANT"))
            rhs = V("CONSTANT Value");
        return name % L(" = ") % rhs;
    }
    if (kind == VAROPERATOR) {
        // When VARIABLE2 holds the word CONSTANT, the CONSTANT attribute stands as the second
        // operand, as in "A = B + 5".
        const QString second = V("VARIABLE2") == QLatin1String("CONSTANT") ? V("CONSTANT") : V("VARIABLE2");
        return V("VARIABLE NAME") % L(" = ") % V("VARIABLE1") % L(" ") % V("Operator") % L(" ") % second;
    }
    if (kind == COUNTER)
        return V("VARIABLE NAME") % L(" ") % V("Operation");
    if (kind == BUZZER)
        return V("OUTPUT");
    if (kind == MOTOR)
        return V("Select Motor") % L(", Speed : ") % V("Speed");
    if (kind == UART) {
        const QString type = V("UART Output Type");
        if (type == QLatin1String("NEWLINE"))
            return QStringLiteral("NEWLINE");
        if (type == QLatin1String("TEXT"))
            return V("Output Text");
        if (type == QLatin1String("VARIABLE"))
            return V("Output Variable");
        // An unknown UART output type gives an empty caption.
        return {};
    }
    if (kind == IFCNT || kind == ELSIF || kind == WHILECNT) {
        const QString condition = V("Condition");
        // all_of is also true on an empty text, so an empty condition or one of spaces only shows
        // the placeholder; a tab does not count as blank here.
        const bool blank = std::all_of(condition.begin(), condition.end(), [](QChar c) { return c == u' '; });
        return blank ? QStringLiteral("SET CONDITION HERE") : condition;
    }
    if (kind == IFUART)
        return L("UART Input ") % V("Operator") % L(" ") % V("UART Input");
    if (kind == IFIR)
        return L("IR ") % V("Operator") % L(" ") % V("IR Value");
    if (kind == IFLDR)
        return L("LDR ") % V("Operator") % L(" ") % V("LDR Value");
    if (kind == IFMOTORCNT)
        return V("Select Motor") % L(" ") % V("Operator") % L(" ") % V("COUNT Value");
    if (kind == IFSENSOR)
        return V("Input Sensor") % L(" = ") % V("Sensor Value");
    if (kind == IFSWITCH)
        return V("Input Switch") % L(" = ") % V("Value");
    if (kind == IFVAR)
        return V("Select Variable") % L(" ") % V("Operator") % L(" ") % V("Variable Value");
    if (kind == WHILE1)
        return QStringLiteral("INFINITE LOOP");
    return {};
}

QString NodeCaptions::partCaption(const QString& image)
{
    using namespace ComponentType;
    if (image == ELS)
        return QStringLiteral("ELSE");
    if (image == ENDIF)
        return QStringLiteral("END IF");
    if (image == ENDWHILE1)
        return QStringLiteral("END INFINITE LOOP");
    if (image == ENDWHILECNT)
        return QStringLiteral("END WHILE");
    return {};
}

void NodeCaptions::setToolTip(qint16 n)
{
    const QString key = componentKey(n);
    if (platform::TreeNode* node = m_tree.find(key))
        node->setText(captionOfKey(key));
}

void NodeCaptions::setBlockNodeCaption(platform::TreeNode* node)
{
    node->setText(captionOfKey(node->key()));
}

void NodeCaptions::setPartNodeCaption(platform::TreeNode* node)
{
    if (!node->key().isEmpty())
        node->setText(partCaption(node->image()));
}

void NodeCaptions::setToolTip4Other(const QString& key, const QString& Image)
{
    if (platform::TreeNode* node = m_tree.find(key))
        node->setText(partCaption(Image));
}

void NodeCaptions::setToolTip4All()
{
    setToolTip4All([](const platform::TreeNode*) { return false; });
}

void NodeCaptions::setToolTip4All(const std::function<bool(const platform::TreeNode*)>& isCurrent)
{
    // Nodes are read from index 1 to count inclusive.
    for (int i = 1; i <= m_tree.count(); ++i) {
        platform::TreeNode* node = m_tree.item(i);
        if (isCurrent(node))
            continue;
        const QString image = node->image();
        // Part nodes are captioned by their image alone; a block node's key is turned back into a
        // block number, and setToolTip then looks the node up again by key.
        if (image == ComponentType::ELS || ComponentType::isEndPartKind(image))
            setToolTip4Other(node->key(), image);
        else if (node->key() != ComponentType::DRAGDROP)
            setToolTip(blockNumberOfKey(node->key()));
    }
}

} // namespace ostrel
