/*
 * Checks the text that the editor tree shows on each block's node. It covers the caption each
 * block kind shows when first dropped, how captions follow attribute values written through the
 * model, and the fixed words of ELSE and END parts. It also checks what a full refresh rewrites
 * and what it leaves alone. The fixture helper `set` writes a value and then refreshes that one
 * block. Each step therefore reads a caption that was rebuilt after its last write.
 */
#include "tests/app/editor/EditorFixture.h"

using namespace ostrel;

class NodeCaptionsTest : public ostrel::testing::EditorFixture {
protected:
    // Reads the caption from the node stored under the block's component key, so the block must
    // have a node in the tree.
    QString captionOf(int n) const { return node(componentKey(n))->text(); }
    void set(int n, const char* attribute, const char* value)
    {
        // The value goes through the model first, so the caption rebuilt on the next line reads
        // the value as stored.
        model.setAttrValue(static_cast<qint16>(n), attribute, value);
        captions.setToolTip(static_cast<qint16>(n));
    }
};

TEST_F(NodeCaptionsTest, NewBlocksShowTheirInitialValues)
{
    struct Case {
        const char* kind;
        const char* caption;
    };
    const Case cases[] = {
        {"VARIABLE", "CHAR1 = CHAR1"},
        {"VAROPERATOR", "CHAR1 = CHAR1 + 0"},
        {"COUNTER", "CNT1 Increment"},
        {"TIMER", "0 Microsecond"},
        {"UART", "UART"},
        {"LED", "LED1 OFF"},
        {"BUZZER", "OFF"},
        {"MOTOR", "STOP, Speed : 0"},
        {"LCD", "Clear Screen : No Home : No (X,Y) = (,) Output : LCD"},
        {"IFUART", "UART Input == "},
        {"IFVAR", " == "},
        {"IFLDR", "LDR == "},
        {"IFIR", "IR  "},
        {"IFMOTORCNT", "  "},
        {"IFSENSOR", " = "},
        {"IFSWITCH", " = "},
        {"IFCNT", "SET CONDITION HERE"},
        {"ELSIF", "SET CONDITION HERE"},
        {"WHILECNT", "SET CONDITION HERE"},
        {"WHILE1", "INFINITE LOOP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // dropAtEnd returns the new block's number, and captionOf uses it to find the block's
        // node.
        EXPECT_EQ(captionOf(dropAtEnd(c.kind)), c.caption);
    }
    // Block 0 joins two attributes in one caption: the LCD INIT choice and the baud rate of 57600.
    EXPECT_EQ(captionOf(0), "LCD INIT : No   UART BAUD RATE : 57600");
}

TEST_F(NodeCaptionsTest, CaptionsFollowTheStoredValues)
{
    struct Step {
        const char* kind;
        std::vector<std::pair<const char*, const char*>> values;
        const char* caption;
    };
    // Each row writes its values in order and then expects one caption. A condition made only of
    // blanks still shows the placeholder, an empty value type drops the constant, and a Timer
    // Value of 300 shows as 255.
    const Step steps[] = {
        {"VARIABLE", {{"VARIABLE NAME", "UART_Input"}, {"VAR Value Type", "CONSTANT"}}, "UART_Input"},
        {"VARIABLE", {{"VARIABLE NAME", "IR_Input"}}, "IR_Input"},
        {"VARIABLE", {{"VARIABLE NAME", "INT2"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "5"}}, "INT2 = 5"},
        {"VARIABLE", {{"VARIABLE NAME", "INT2"}, {"VAR Value Type", ""}}, "INT2 = "},
        {"VAROPERATOR", {{"VARIABLE2", "INT3"}, {"Operator", "*"}}, "CHAR1 = CHAR1 * INT3"},
        {"IFCNT", {{"Condition", "   "}}, "SET CONDITION HERE"},
        {"IFCNT", {{"Condition", " CHAR1 == 3"}}, " CHAR1 == 3"},
        {"UART", {{"UART Output Type", "NEWLINE"}}, "NEWLINE"},
        {"UART", {{"UART Output Type", ""}}, ""},
        {"UART", {{"UART Output Type", "VARIABLE"}, {"Output Variable", "INT1"}}, "INT1"},
        {"LCD", {{"LCD Output Type", "VARIABLE"}, {"Output Variable", "CNT2"}, {"Goto X(0-15)", "3"}},
         "Clear Screen : No Home : No (X,Y) = (3,) Output : CNT2"},
        {"LCD", {{"LCD Output Type", ""}, {"Output Variable", "LONG1"}},
         "Clear Screen : No Home : No (X,Y) = (,) Output : LONG1"},
        {"TIMER", {{"Unit of Measure", "Second"}, {"Timer Value", "300"}}, "255 Second"},
        {"IFMOTORCNT", {{"Select Motor", "LEFT_MOTOR_COUNT"}, {"Operator", ">="}, {"COUNT Value", "20"}},
         "LEFT_MOTOR_COUNT >= 20"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.caption);
        // Each step drops a new block, so no step's values carry over to the next.
        const int n = dropAtEnd(s.kind);
        for (const auto& [attribute, value] : s.values)
            set(n, attribute, value);
        EXPECT_EQ(captionOf(n), s.caption);
    }
}

TEST_F(NodeCaptionsTest, PartsCarryFixedWordsAndTheRefreshLeavesThePlaceholder)
{
    // partCaption maps a part kind to its fixed words, and gives an empty string for a kind that
    // has no part.
    EXPECT_EQ(NodeCaptions::partCaption("ELS"), "ELSE");
    EXPECT_EQ(NodeCaptions::partCaption("ENDIF"), "END IF");
    EXPECT_EQ(NodeCaptions::partCaption("ENDWHILE1"), "END INFINITE LOOP");
    EXPECT_EQ(NodeCaptions::partCaption("ENDWHILECNT"), "END WHILE");
    EXPECT_EQ(NodeCaptions::partCaption("LED"), "");

    const int n = dropAtEnd("IFVAR");
    const int w = dropAtEnd("WHILECNT");
    // DRAGDROP gets text the refresh must keep, and block n gets a stale caption the refresh must
    // replace.
    node("DRAGDROP")->setText("keep me");
    node(componentKey(n))->setText("stale");
    // setToolTip4All rebuilds every block and part caption but leaves the DRAGDROP node as it was.
    captions.setToolTip4All();
    EXPECT_EQ(node(elseKey(n))->text(), "ELSE");
    EXPECT_EQ(node(endPartKey(n))->text(), "END IF");
    EXPECT_EQ(node(endPartKey(w))->text(), "END WHILE");
    EXPECT_EQ(captionOf(n), " == ");
    EXPECT_EQ(node("DRAGDROP")->text(), "keep me");
    // After the refresh, block 1 shows an empty caption.
    EXPECT_EQ(captionOf(1), "");

    // A block whose node is not in the tree, and a key no node has.
    captions.setToolTip(77);
    // Neither call finds a node to write to, and neither may fail; the block with no row still
    // gives an empty caption.
    captions.setToolTip4Other("else(99)", "ELS");
    EXPECT_EQ(captions.blockCaption(77), "");
}
