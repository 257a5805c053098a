/*
 * Drives the compiler through the fixture's fake project and program buffers, then checks what it
 * hands back: the code bytes, the image laid into the buffers, the result with its failure and
 * refused block, the flags, and the messages shown to the user. Each test builds a project in
 * program order with add, setAttribute and addEndRow, then calls compileProject, which returns a
 * CompileRun. The image tests read from the marker index on, where a 0xFF marker, the code and a
 * two-byte 0xFF end mark are laid. The failure tests set out which refusal is shown when several
 * apply, and that a refusal leaves the image as it was.
 */
#include "CompilerFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace ostrel::testing {
namespace {

// Index in the program image of the byte that leads the laid program. The code follows it, and the
// byte before it is the firmware's last byte.
constexpr int kMarker = ProgramBuffers::kMarkerIndex;

// Copies count bytes from the marker on, so that marker, code and end mark can be compared in one
// vector. kMarker + count must stay inside the image.
Bytes imageFromMarker(const ProgramBuffers& buffers, int count)
{
    const auto& image = buffers.programImage();
    return Bytes(image.begin() + kMarker, image.begin() + kMarker + count);
}

// The tests give an LED block only this one attribute, holding the output to select.
Attributes led(const char* output)
{
    return {{"Select Output", output}};
}

// A refused compile tells the user once, with the compile's message, and
// leaves the program image as it found it.
void expectRefusedWithNothingLaid(const CompileRun& run, CompileFailure failure, const ProgramBuffers& buffers,
                                  const std::vector<quint8>& imageBefore)
{
    EXPECT_EQ(run.result.failure, failure);
    // An ASSERT failing here returns from this helper only, so the caller's loop goes on with its
    // next case.
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].text, QStringLiteral("Please Set Attribute Value Properly!"));
    EXPECT_EQ(run.messages[0].icon, platform::MessageIcon::Critical);
    // imageBefore is a copy taken before the compile, so any byte a refused compile wrote would
    // show up here.
    EXPECT_EQ(buffers.programImage(), imageBefore);
}

TEST(CompilerImage, EmptyProgramIsTheMarkerAndTheEndMark)
{
    FakeProject project;
    ProgramBuffers buffers;
    const CompileRun run = compileProject(project, false, true, &buffers);
    ASSERT_TRUE(run.result.ok());
    EXPECT_TRUE(run.code.empty());
    // With no blocks the code is empty, yet the image still gets the marker and the end mark, and
    // no message is shown.
    EXPECT_EQ(imageFromMarker(buffers, 3), (Bytes{0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(run.messages.empty());
}

TEST(CompilerImage, LcdSetUpLeadsTheProgram)
{
    FakeProject project;
    project.setAttribute(0, "LCD INIT", "Yes");
    ProgramBuffers buffers;
    const CompileRun run = compileProject(project, false, true, &buffers);
    ASSERT_TRUE(run.result.ok());
    // The LCD set-up pair 15, 0 is the whole code here, laid between the marker and the end mark.
    EXPECT_EQ(imageFromMarker(buffers, 5), (Bytes{0xFF, 15, 0, 0xFF, 0xFF}));
}

TEST(CompilerImage, LaysCodeBehindTheMarkerAndKeepsLaterBytes)
{
    ProgramBuffers buffers;
    FakeProject longer;
    // Three LED blocks give six code bytes, so this image runs nine bytes: the marker, six code
    // bytes and the end mark.
    for (int i = 0; i < 3; ++i)
        longer.add("LED", led("LED2 ON"));
    ASSERT_TRUE(compileProject(longer, false, true, &buffers).result.ok());
    EXPECT_EQ(imageFromMarker(buffers, 9), (Bytes{0xFF, 3, 2, 3, 2, 3, 2, 0xFF, 0xFF}));

    FakeProject shorter;
    // This compile uses the same buffers. The BUZZER's two bytes and their end mark rewrite only
    // the marker and the four bytes after it.
    shorter.add("BUZZER", {{"OUTPUT", "ON"}});
    ASSERT_TRUE(compileProject(shorter, false, true, &buffers).result.ok());
    // Behind the new end mark the earlier program's bytes stay.
    EXPECT_EQ(imageFromMarker(buffers, 9), (Bytes{0xFF, 3, 6, 0xFF, 0xFF, 3, 2, 0xFF, 0xFF}));
    EXPECT_EQ(buffers.programImage()[kMarker - 1], 0xFF) << "the firmware's last byte is not touched";
}

TEST(CompilerHeader, BaudCodeFollowsStartsRate)
{
    // Each rate's code is its place in this list, from 0 for 2400 up to 6 for 115200. With the
    // second argument true, the header carries 12 and that code even though the project has no
    // UART block.
    const std::pair<const char*, int> rates[] = {{"2400", 0},  {"4800", 1},  {"9600", 2},  {"19200", 3},
                                                 {"38400", 4}, {"57600", 5}, {"115200", 6}};
    for (const auto& [rate, code] : rates) {
        SCOPED_TRACE(rate);
        FakeProject project;
        project.setAttribute(0, "UART Baud Rate", rate);
        const CompileRun run = compileProject(project, true);
        ASSERT_TRUE(run.result.ok());
        EXPECT_EQ(run.code, (Bytes{12, static_cast<quint8>(code)}));
    }
}

TEST(CompilerHeader, LcdSetUpComesBeforeUartSetUp)
{
    FakeProject project;
    project.setAttribute(0, "LCD INIT", "Yes");
    project.setAttribute(0, "UART Baud Rate", "9600");
    project.add("UART", {{"UART Output Type", "NEWLINE"}});
    // The header comes first, in this order: the LCD pair 15, 0, then the UART pair 12, 2 for
    // 9600. The UART block's own bytes follow.
    EXPECT_EQ(compileProject(project, true).code, (Bytes{15, 0, 12, 2, 13, 2, 10, 13, 1, 10, 0}));
}

TEST(CompilerHeader, OnlyTheSecondPassCarriesALateUartUse)
{
    FakeProject project;
    // The UART is used only through this condition. The compiler reaches it after the header is
    // written, so the first pass has no UART header.
    const qint16 check = project.add("IFCNT", {{"Condition", "UART_Input == 'A'"}});
    project.addEndRow(check, "ENDIF");
    const Bytes body{8, 255, 3, 87, 0, 65, 11, 255};

    const CompileRun firstPassOnly = compileProject(project, false, false);
    ASSERT_TRUE(firstPassOnly.result.ok());
    EXPECT_EQ(firstPassOnly.code, body);

    // The second pass knows the UART is used and puts 12, 5 before the same body. After it, no
    // further pass is pending.
    const CompileRun bothPasses = compileProject(project, false, true);
    ASSERT_TRUE(bothPasses.result.ok());
    Bytes expected{12, 5};
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(bothPasses.code, expected);
    EXPECT_FALSE(bothPasses.flags.secondPassPending);
}

TEST(CompilerHeader, StartsListAttributesMustHoldTheirChoices)
{
    // Values are matched exactly. A lower-case yes, or a rate outside the table, is refused just
    // like an empty value.
    const std::pair<const char*, const char*> badValues[] = {{"LCD INIT", ""},
                                                             {"LCD INIT", "yes"},
                                                             {"UART Baud Rate", ""},
                                                             {"UART Baud Rate", "1200"},
                                                             {"UART Baud Rate", "abc"}};
    for (const auto& [attribute, value] : badValues) {
        SCOPED_TRACE(std::string(attribute) + "=" + value);
        FakeProject project;
        project.setAttribute(0, attribute, value);
        const CompileRun run = compileProject(project, true);
        EXPECT_EQ(run.result.failure, CompileFailure::MissingAttribute);
        EXPECT_EQ(run.result.refusedBlock, 0) << "START is the block to set";
    }
    // Without a UART use the rate is not read.
    FakeProject project;
    project.setAttribute(0, "UART Baud Rate", "");
    EXPECT_TRUE(compileProject(project, false).result.ok());
}

TEST(CompilerStructure, WritesLoopsAndIfChainsWhereTheirNodesStand)
{
    // sensorLoopProject comes from the fixture. The expected bytes follow its blocks and end rows
    // in program order, as the comments beside them name them.
    const FakeProject project = sensorLoopProject();
    const CompileRun run = compileProject(project);
    ASSERT_TRUE(run.result.ok());
    // clang-format off
    EXPECT_EQ(run.code, (Bytes{
                            5,  0,                         // WHILE1
                            8,  255, 3, 82, 0, 1,          // IF FRONT_CENTER == ON
                            4,  8,                         //   STOP
                            9,  255, 3, 84, 0, 1,          // ELSIF Switch1 == 1
                            4,  2, 127,                    //   TURN LEFT at 5
                            10, 255,                       // ELSE
                            4,  0, 255,                    //   MOVE FORWARD at 10
                            11, 255,                       // END IF
                            6,  3, 88, 2, 3,               // WHILE CNT1 < 3
                            22, 88, 1,                     //   CNT1 up
                            6,  255,                       // END WHILE
                            5,  1,                         // END WHILE1
                        }));
    // clang-format on
}

TEST(CompilerStructure, SkipsPlaceholderRowsAndOtherWhileImages)
{
    FakeProject project;
    project.add("LED", led("LED1 ON"));
    // An end row whose image the compiler does not know and a DRAGDROP row add no bytes, so only
    // the LED's pair 3, 0 is left.
    project.addEndRow(0, "WHILE9");
    project.add("DRAGDROP");
    EXPECT_EQ(compileProject(project).code, (Bytes{3, 0}));
}

// The robot halts at an end part that no block of its own leads to, and a
// block never closed runs on into whatever follows. The compile refuses
// both, with the message of a block that is not set properly.
TEST(CompilerStructure, NestingThatDoesNotReturnToZeroIsRefused)
{
    const Attributes switchOn{{"Input Switch", "Switch1"}, {"Value", "ON"}};
    struct Case {
        const char* name;
        std::function<void(FakeProject&)> build;
    };
    // Block number 20 is not among these projects' blocks, so an end row made with it leads back
    // to no block of its own.
    const Case cases[] = {
        {"an END IF alone", [](FakeProject& p) { p.addEndRow(20, "ENDIF"); }},
        {"an ENDWHILE1 alone", [](FakeProject& p) { p.addEndRow(20, "ENDWHILE1"); }},
        {"an ENDWHILECNT alone", [](FakeProject& p) { p.addEndRow(20, "ENDWHILECNT"); }},
        {"an IF never closed", [&](FakeProject& p) { p.add("IFSWITCH", switchOn); }},
        {"a loop never closed", [](FakeProject& p) { p.add("WHILE1"); }},
        {"an END IF before its IF",
         [&](FakeProject& p) {
             p.addEndRow(20, "ENDIF");
             p.add("IFSWITCH", switchOn);
         }},
        {"a loop closed twice",
         [](FakeProject& p) {
             // Both end rows lead to the same loop, so after the second one the nesting drops
             // below zero.
             const qint16 loop = p.add("WHILE1");
             p.addEndRow(loop, "ENDWHILE1");
             p.addEndRow(loop, "ENDWHILE1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProject project;
        // The leading LED gives the compile code it could lay. The image check shows that none of
        // it reaches the buffers.
        project.add("LED", led("LED1 ON"));
        c.build(project);
        ProgramBuffers buffers;
        const auto imageBefore = buffers.programImage();
        const CompileRun run = compileProject(project, false, true, &buffers);
        expectRefusedWithNothingLaid(run, CompileFailure::UnpairedEndPart, buffers, imageBefore);
    }
}

TEST(CompilerFailure, TwoMissingAttributesAreReportedOnceAndNothingIsLaid)
{
    FakeProject project;
    // MOTOR has only a speed and IFUART only an operator. Both lack attributes, yet only one
    // message is shown.
    project.add("MOTOR", {{"Speed", "5"}});
    project.add("LED", led("LED1 ON"));
    project.add("IFUART", {{"Operator", "=="}});
    ProgramBuffers buffers;
    const auto imageBefore = buffers.programImage();
    const CompileRun run = compileProject(project, false, true, &buffers);

    expectRefusedWithNothingLaid(run, CompileFailure::MissingAttribute, buffers, imageBefore);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(run.messages[0].title, QStringLiteral("Ostrel 4.0"));
    // The result carries the same text that the message box showed.
    EXPECT_EQ(run.result.message, run.messages[0].text);
    // A failed first pass runs no second pass.
    EXPECT_TRUE(run.flags.secondPassPending);
    EXPECT_FALSE(run.flags.compileOk);
}

// The compile names the block the user must set again: the first one in
// program order with an attribute missing or refused, inside any block.
TEST(CompilerFailure, TheFirstBlockWithAValueMissingOrRefusedIsNamed)
{
    struct Case {
        const char* name;
        std::function<qint16(FakeProject&)> build; // answers the block to be named; -1 none
        CompileFailure failure;
    };
    // Each build answers the block it expects to be named, or -1 when the refusal is about no
    // single block.
    const Case kCases[] = {
        {"a value the view would limit, behind a good block",
         [](FakeProject& p) {
             p.add("LED", led("LED1 ON"));
             // A timer of 300 seconds is refused although the attribute is present. The good LED
             // before it is not named.
             return p.add("TIMER", {{"Unit of Measure", "Second"}, {"Timer Value", "300"}});
         },
         CompileFailure::MissingAttribute},
        {"the first of two",
         [](FakeProject& p) {
             // LDR -1 is refused, so this IF is named ahead of the refused TIMER that comes after
             // it.
             const qint16 first = p.add("IFLDR", {{"Operator", "<"}, {"LDR Value", "-1"}});
             p.addEndRow(first, "ENDIF");
             p.add("TIMER", {{"Unit of Measure", "Second"}, {"Timer Value", "300"}});
             return first;
         },
         CompileFailure::MissingAttribute},
        {"in a loop's condition behind a closed IF",
         [](FakeProject& p) {
             const qint16 chain = p.add("IFCNT", {{"Condition", "CHAR1 == 1"}});
             p.add("LED", led("LED1 ON"));
             p.addEndRow(chain, "ENDIF");
             // CNT1 > -5 is refused for a counter, which takes no negative value. The closed IF
             // before it passes.
             const qint16 loop = p.add("WHILECNT", {{"Condition", "CNT1 > -5"}});
             p.addEndRow(loop, "ENDWHILECNT");
             return loop;
         },
         CompileFailure::MissingAttribute},
        {"an ELSIF's value",
         [](FakeProject& p) {
             const qint16 chain = p.add("IFCNT", {{"Condition", "CHAR1 == 1"}});
             // 0.5 is not a whole number, so the ELSIF is named, not the IF that leads its chain.
             const qint16 elsif = p.add("ELSIF", {{"Condition", "CHAR1 < 0.5"}});
             p.addEndRow(chain, "ENDIF");
             return elsif;
         },
         CompileFailure::MissingAttribute},
        {"a block inside a loop",
         [](FakeProject& p) {
             const qint16 loop = p.add("WHILE1");
             const qint16 inside = p.add(
                 "VARIABLE",
                 {{"VARIABLE NAME", "INT1"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "40000"}});
             p.addEndRow(loop, "ENDWHILE1");
             return inside;
         },
         CompileFailure::MissingAttribute},
        {"an end part without its block",
         [](FakeProject& p) {
             // An ENDIF tied to an LED pairs with no IF. That refusal is about structure, so no
             // block is named.
             p.addEndRow(p.add("LED", led("LED1 ON")), "ENDIF");
             return qint16(-1);
         },
         CompileFailure::UnpairedEndPart},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FakeProject project;
        const qint16 named = c.build(project);
        const CompileRun run = compileProject(project);
        EXPECT_EQ(run.result.failure, c.failure);
        EXPECT_EQ(run.result.refusedBlock, named);
    }
}

TEST(CompilerFailure, MissingAttributeIsReportedBeforeOtherFailures)
{
    FakeProject project;
    // The 300-character UART text would be too long. The BUZZER after it lacks OUTPUT, and the
    // missing attribute wins even though it comes later.
    project.add("UART", {{"UART Output Type", "TEXT"}, {"Output Text", QString(300, u'x')}});
    project.add("BUZZER");
    const CompileRun run = compileProject(project);
    EXPECT_EQ(run.result.failure, CompileFailure::MissingAttribute);
    EXPECT_EQ(run.messages.size(), 1u);
}

TEST(CompilerFailure, LongTextShowsItsOwnMessage)
{
    FakeProject project;
    // 256 characters is one over the limit of 255 that the message names.
    project.add("LCD", {{"Clear Screen", "No"},
                        {"Home", "No"},
                        {"LCD Output Type", "TEXT"},
                        {"Output Text", QString(256, u'x')}});
    const CompileRun run = compileProject(project);
    EXPECT_EQ(run.result.failure, CompileFailure::TextTooLong);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_TRUE(run.messages[0].text.contains(QStringLiteral("255")));
}

// Every refusal that is about one block names it, so that the window can show
// it after the message: the first such block in program order, of the failure
// whose message is shown. A refusal about the program as a whole names none.
TEST(CompilerFailure, ARefusalAboutOneBlockNamesTheFirstSuchBlock)
{
    // 300 and 256 characters are both over the 255-character limit. 255 itself passes, as the
    // second case shows.
    const QString tooLong(300, u'x');
    const Attributes longUart{{"UART Output Type", "TEXT"}, {"Output Text", tooLong}};
    const Attributes longLcd{{"Clear Screen", "No"},
                             {"Home", "No"},
                             {"LCD Output Type", "TEXT"},
                             {"Output Text", QString(256, u'x')}};
    // The lower-case and makes the first condition unreadable. The second carries the trailing
    // blank that the dialog writes.
    const Attributes unreadable{{"Condition", "CHAR1 == 5 and INT2 < 3 "}};
    const Attributes readable{{"Condition", "CHAR1 == 1 "}};
    const auto leds = [](FakeProject& p, int count) {
        for (int i = 0; i < count; ++i)
            p.add("LED", led("LED1 ON"));
    };
    // `depth` blocks of `kind`, each inside the one before; answers the innermost.
    const auto nest = [&](FakeProject& p, const char* kind, int depth) {
        // Blocks are never closed, so each one added stands inside the one before. WHILE1 takes no
        // attributes; every other kind gets the readable condition.
        qint16 innermost = -1;
        for (int i = 0; i < depth; ++i)
            innermost = p.add(kind, std::string_view(kind) == "WHILE1" ? Attributes{} : readable);
        return innermost;
    };
    struct Case {
        const char* name;
        std::function<qint16(FakeProject&)> build; // answers the block to be named; -1 none
        CompileFailure failure;
    };
    const Case kCases[] = {
        {"a UART text of 300 characters below 30 blocks",
         [&](FakeProject& p) {
             // The refusing block sits after 30 others, and the index named must be its own.
             leds(p, 30);
             const qint16 uart = p.add("UART", longUart);
             leds(p, 2);
             return uart;
         },
         CompileFailure::TextTooLong},
        {"an LCD text of 256 characters behind one of 255",
         [&](FakeProject& p) {
             p.add("UART", {{"UART Output Type", "TEXT"}, {"Output Text", QString(255, u'x')}});
             return p.add("LCD", longLcd);
         },
         CompileFailure::TextTooLong},
        {"the first of two long texts, in the ELSE of a loop's IF",
         [&](FakeProject& p) {
             const qint16 loop = p.add("WHILE1");
             const qint16 chain = p.add("IFCNT", readable);
             // ELS opens the chain's else part, so the LCD stands inside the loop's IF. It still
             // comes before the later UART text, which is not named.
             p.addEndRow(chain, "ELS");
             const qint16 first = p.add("LCD", longLcd);
             p.addEndRow(chain, "ENDIF");
             p.addEndRow(loop, "ENDWHILE1");
             p.add("UART", longUart);
             return first;
         },
         CompileFailure::TextTooLong},
        {"an IF's condition",
         [&](FakeProject& p) {
             leds(p, 3);
             const qint16 chain = p.add("IFCNT", unreadable);
             p.addEndRow(chain, "ENDIF");
             return chain;
         },
         CompileFailure::UnreadableCondition},
        {"an ELSIF's condition, the first of two",
         [&](FakeProject& p) {
             const qint16 chain = p.add("IFCNT", readable);
             const qint16 elsif = p.add("ELSIF", unreadable);
             p.addEndRow(chain, "ENDIF");
             const qint16 loop = p.add("WHILECNT", {{"Condition", "CHAR1 = 5"}});
             p.addEndRow(loop, "ENDWHILECNT");
             return elsif;
         },
         CompileFailure::UnreadableCondition},
        {"a counted loop's condition behind a long text",
         [&](FakeProject& p) {
             // The long text comes first in program order, yet the unreadable condition is the
             // failure shown.
             p.add("UART", longUart);
             const qint16 loop = p.add("WHILECNT", unreadable);
             p.addEndRow(loop, "ENDWHILECNT");
             return loop;
         },
         CompileFailure::UnreadableCondition},
        {"the IF one deeper than the robot tracks",
         [&](FakeProject& p) {
             // The nested IFs are never closed, yet nesting too deep is shown rather than an
             // unpaired part. The IFCNT after the named block is deeper still but is not named.
             leds(p, 30);
             nest(p, "IFCNT", Compiler::kMaxIfDepth);
             const qint16 tooDeep = p.add("IFSWITCH", {{"Input Switch", "Switch1"}, {"Value", "ON"}});
             p.add("IFCNT", readable); // deeper still
             return tooDeep;
         },
         CompileFailure::NestingTooDeep},
        {"the loop one deeper, IFs as deep as allowed inside it",
         [&](FakeProject& p) {
             nest(p, "WHILE1", Compiler::kMaxLoopDepth);
             // Loop depth and IF depth are counted apart. The IFs inside stay within their own
             // limit, so only this loop is named.
             const qint16 tooDeep = p.add("WHILECNT", readable);
             nest(p, "IFCNT", Compiler::kMaxIfDepth);
             return tooDeep;
         },
         CompileFailure::NestingTooDeep},
        {"nesting too deep behind a long text",
         [&](FakeProject& p) {
             p.add("LCD", longLcd);
             // nest answers the innermost loop, the only one over the limit. Nesting too deep wins
             // over the earlier long LCD text.
             return nest(p, "WHILE1", Compiler::kMaxLoopDepth + 1);
         },
         CompileFailure::NestingTooDeep},
        {"a missing value behind an unreadable condition",
         [&](FakeProject& p) {
             p.add("IFCNT", unreadable);
             // IFUART lacks its attributes, and that wins over the unreadable IF before it.
             return p.add("IFUART", {{"Operator", "=="}});
         },
         CompileFailure::MissingAttribute},
        {"a program longer than the robot holds",
         [&](FakeProject& p) {
             // 1700 waits of 3 bytes make 5100 bytes, over the 5054 that fit. This refusal is
             // about the whole program.
             for (int i = 0; i < 1700; ++i)
                 p.add("TIMER", {{"Unit of Measure", "Millisecond"}, {"Timer Value", "1"}});
             return qint16(-1);
         },
         CompileFailure::ProgramTooLong},
        // Open refuses a tree with a part out of place and the editor moves
        // and deletes parts with their blocks, so only a tree table made
        // elsewhere holds one; no block of it holds a value to set.
        {"an IF never closed",
         [&](FakeProject& p) {
             leds(p, 2);
             // This IF is left open, so it is an unpaired part and no block is named.
             p.add("IFSWITCH", {{"Input Switch", "Switch1"}, {"Value", "ON"}});
             return qint16(-1);
         },
         CompileFailure::UnpairedEndPart},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FakeProject project;
        const qint16 named = c.build(project);
        const CompileRun run = compileProject(project);
        EXPECT_EQ(run.result.failure, c.failure);
        // Exactly one message is shown, whichever failure it is.
        EXPECT_EQ(run.messages.size(), 1u);
        EXPECT_EQ(run.result.refusedBlock, named);
    }
}

// Conditions from older files or typed by hand that the robot would read
// as something else than they say.
TEST(CompilerFailure, UnreadableConditionsAreRefusedWithTheirText)
{
    // Each condition is tried in all three block kinds that take one.
    const char* const kUnreadable[] = {
        "FOO > bar",                 // no such variable
        "CHAR1 = 5",                 // no such operator
        "CHAR1 == 5 and INT2 < 3",   // connectives are upper case
        "CHAR1 ==",                  // no value
        "CHAR1 == 5 AND",            // nothing after the connective
        "CHAR1 == 5 INT2 < 3",       // clauses joined by nothing
        "CHAR1 == CHAR2",            // a variable where the value goes
        "INT1 == CHAR2",
        "LONG1 == Switch1",
        "CHAR33 == 1",               // beyond the robot's variables
        "char1 == 1",
        "== 5",
        "AND CHAR1 == 5",
    };
    for (const char* condition : kUnreadable) {
        for (const char* kind : {"IFCNT", "ELSIF", "WHILECNT"}) {
            SCOPED_TRACE(std::string(kind) + " \"" + condition + "\"");
            EXPECT_EQ(singleBlockFailure(QLatin1String(kind), {{"Condition", condition}}),
                      CompileFailure::UnreadableCondition);
        }
    }

    FakeProject project;
    project.add("IFCNT", {{"Condition", "CHAR1 == 5 and INT2 < 3 "}});
    ProgramBuffers buffers;
    const auto imageBefore = buffers.programImage();
    const CompileRun run = compileProject(project, false, true, &buffers);
    EXPECT_EQ(run.result.failure, CompileFailure::UnreadableCondition);
    ASSERT_EQ(run.messages.size(), 1u);
    // The message quotes the condition without its trailing blank.
    EXPECT_TRUE(run.messages[0].text.contains(QStringLiteral("\"CHAR1 == 5 and INT2 < 3\"")))
        << run.messages[0].text.toStdString();
    EXPECT_EQ(run.messages[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(buffers.programImage(), imageBefore);
}

TEST(CompilerFailure, ConditionsAsTheDialogBuildsThemStillCompile)
{
    // Conditions with the trailing blank the dialog leaves, or with doubled blanks, still compile.
    // Each gives 8, 255 and then the coder's bytes, with the token count first.
    const struct {
        const char* condition;
        Bytes bytes;
    } kReadable[] = {
        {"CHAR1 == 5 AND INT2 < 300 ", {8, 255, 7, 0, 0, 5, 7, 35, 2, 44, 1}},
        {"UART_Input == 'A' ", {8, 255, 3, 87, 0, 65}},
        {"CHAR1 == 0 ", {8, 255, 3, 0, 0, 0}}, // a word typed: the dialog stores 0
        {"CHAR1 == 'a' ", {8, 255, 3, 0, 0, 97}},
        {"Switch1 != 0 OR LONG10 >= -5 ", {8, 255, 7, 84, 1, 0, 6, 75, 5, 0xFB, 0xFF, 0xFF, 0xFF}},
        {" CNT10  <  3", {8, 255, 3, 97, 2, 3}},
    };
    // In these cases -5 in a four-byte variable is written low byte first as 0xFB, 0xFF, 0xFF,
    // 0xFF, and 300 in INT2 as 44, 1.
    for (const auto& c : kReadable) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(compileSingleBlock(QStringLiteral("IFCNT"), {{"Condition", c.condition}}), c.bytes);
    }
}

// A program of `timers` 3-byte waits and, when `led`, one 2-byte output.
FakeProject programOfLength(int timers, bool led)
{
    FakeProject project;
    for (int i = 0; i < timers; ++i)
        project.add("TIMER", {{"Unit of Measure", "Millisecond"}, {"Timer Value", "1"}});
    if (led)
        project.add("LED", {{"Select Output", "LED1 ON"}});
    return project;
}

TEST(CompilerLimits, AProgramOf5054BytesFitsAndOneMoreIsRefused)
{
    ProgramBuffers buffers;
    // 1684 waits of 3 bytes make 5052, and the LED's 2 bytes bring the code to 5054, the most that
    // fits.
    const CompileRun fits = compileProject(programOfLength(1684, true), false, true, &buffers);
    ASSERT_TRUE(fits.result.ok());
    ASSERT_EQ(fits.code.size(), 5054u);
    // The code fills kMarker + 1 through kMarker + 5054. Its last byte is the LED's 0, and the end
    // mark takes the next two.
    EXPECT_EQ(buffers.programImage()[kMarker + 5054], 0);
    EXPECT_EQ(buffers.programImage()[kMarker + 5055], 0xFF);
    EXPECT_EQ(buffers.programImage()[kMarker + 5056], 0xFF);

    ProgramBuffers fresh;
    const auto imageBefore = fresh.programImage();
    // 1685 waits make 5055 bytes, one over the limit. The code is still returned whole, but
    // nothing reaches the image.
    const CompileRun refused = compileProject(programOfLength(1685, false), false, true, &fresh);
    EXPECT_EQ(refused.code.size(), 5055u);
    EXPECT_EQ(refused.result.failure, CompileFailure::ProgramTooLong);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_TRUE(refused.messages[0].text.contains(QStringLiteral("5055")));
    EXPECT_EQ(fresh.programImage(), imageBefore);
}

TEST(CompilerLimits, ProgramsBeyondTheBufferAreRefusedWithoutOverrun)
{
    // 5100 waits would make 15300 bytes. The returned code stops at exactly kCodeSlots bytes.
    const CompileRun run = compileProject(programOfLength(5100, false));
    EXPECT_EQ(run.result.failure, CompileFailure::ProgramTooLong);
    EXPECT_EQ(run.code.size(), static_cast<size_t>(ProgramBuffers::kCodeSlots));
}

// Opens depth blocks of one kind, each inside the last, then closes them innermost first with
// endImage. The nesting always pairs up, and only its depth varies.
FakeProject nested(const QString& kind, const Attributes& attributes, const QString& endImage, int depth)
{
    FakeProject project;
    std::vector<qint16> open;
    for (int i = 0; i < depth; ++i)
        open.push_back(project.add(kind, attributes));
    while (!open.empty()) {
        project.addEndRow(open.back(), endImage);
        open.pop_back();
    }
    return project;
}

TEST(CompilerLimits, NestingDeeperThanTheRobotTracksIsRefused)
{
    const Attributes condition{{"Condition", "CHAR1 == 1"}};
    const Attributes switchOn{{"Input Switch", "Switch1"}, {"Value", "ON"}};
    struct Case {
        const char* kind;
        Attributes attributes;
        const char* end;
        int deepest;
    };
    // deepest is the greatest depth that still compiles: 19 for both IF kinds and 20 for both loop
    // kinds. One more is refused with a single message.
    const Case cases[] = {
        {"IFCNT", condition, "ENDIF", 19},
        {"IFSWITCH", switchOn, "ENDIF", 19},
        {"WHILE1", {}, "ENDWHILE1", 20},
        {"WHILECNT", condition, "ENDWHILECNT", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_TRUE(compileProject(nested(c.kind, c.attributes, c.end, c.deepest)).result.ok());
        const CompileRun tooDeep = compileProject(nested(c.kind, c.attributes, c.end, c.deepest + 1));
        EXPECT_EQ(tooDeep.result.failure, CompileFailure::NestingTooDeep);
        EXPECT_EQ(tooDeep.messages.size(), 1u);
    }
    // Chains and loops one after another do not add up.
    FakeProject sideBySide;
    // Thirty closed chains stand one after another, each only one deep.
    for (int i = 0; i < 30; ++i) {
        const qint16 chain = sideBySide.add("IFCNT", condition);
        sideBySide.addEndRow(chain, "ENDIF");
    }
    EXPECT_TRUE(compileProject(sideBySide).result.ok());
}

TEST(CompilerProgram, SmallProgramToExactBytes)
{
    FakeProject project = countingLoopProject(QStringLiteral("Second"));
    project.add("BUZZER", {{"OUTPUT", "TOGGLE"}});

    // The code follows the fixture's counting loop, a one-second wait and then the BUZZER toggle.
    // INT1 = -2 is written low byte first, 0xFE then 0xFF.
    ProgramBuffers buffers;
    const CompileRun run = compileProject(project, true, true, &buffers);
    ASSERT_TRUE(run.result.ok());
    // clang-format off
    const Bytes expected{
        15, 0, 12, 6,            // header
        7,  34, 0xFE, 0xFF,      // INT1 = -2
        15, 1,  15, 3, 33, 18, 34, // clear, go to (2, 1), show INT1
        6,  3,  34, 2, 10, 0,    // WHILE INT1 < 10
        21, 34, 34, 1, 1,        //   INT1 = INT1 + 1
        17, 34, 1, 10, 0,        //   send INT1, pause
        2,  1,                   //   wait 1 s
        6,  255,                 // END WHILE
        3,  11,                  // toggle the buzzer
    };
    // clang-format on
    EXPECT_EQ(run.code, expected);
    // The laid image is the 0xFF marker, then the code, then the two-byte 0xFF end mark.
    Bytes image{0xFF};
    image.insert(image.end(), expected.begin(), expected.end());
    image.insert(image.end(), {0xFF, 0xFF});
    EXPECT_EQ(imageFromMarker(buffers, static_cast<int>(image.size())), image);
}

} // namespace
} // namespace ostrel::testing
