/*
 * Tests FakeServices, which installs itself as the process-wide services while it lives and puts
 * the previous services back when destroyed. Time is virtual: advance, doEvents and busySpin move
 * the tick count and decide when timers fire. Message boxes and file dialogs answer as scripted,
 * and are recorded. URL and help openers, beeps and HTTP requests are recorded too. HTTP requests
 * wait until the test replies to them or fails them.
 */
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

using namespace platform;
using testsupport::FakeServices;

TEST(FakeServices, InstallsItselfAndPutsThePreviousServicesBack)
{
    const Services before = services();
    {
        FakeServices outer;
        {
            FakeServices inner;
            // Installs nest: the innermost instance is current while it lives.
            EXPECT_EQ(services().clock, static_cast<Clock*>(&inner));
        }
        // Once inner is destroyed, outer is current again, and at the end the services that were
        // there before return.
        EXPECT_EQ(services().dialogs, static_cast<Dialogs*>(&outer));
    }
    EXPECT_EQ(services().clock, before.clock);
    EXPECT_EQ(services().http, before.http);
}

TEST(FakeServices, TimersFireInDueOrderOnVirtualTime)
{
    FakeServices fake;
    fake.setTickCount(1000);
    std::vector<std::pair<char, quint32>> fired;
    startTimer(30, [&] { fired.push_back({'a', tickCount()}); });
    const auto b = startTimer(20, [&] { fired.push_back({'b', tickCount()}); });
    // The trailing true makes c a one-shot timer.
    startTimer(20, [&] { fired.push_back({'c', tickCount()}); }, true);

    fake.advance(60);
    stopTimer(b);
    fake.advance(30);

    const std::vector<std::pair<char, quint32>> expected = {
        {'b', 1020}, {'c', 1020}, {'a', 1030}, {'b', 1040}, {'a', 1060}, {'b', 1060}, {'a', 1090}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(tickCount(), 1090u);
    // Only a is still running at the end.
    EXPECT_EQ(fake.activeTimerCount(), 1);
}

TEST(FakeServices, ATimerMayStopItselfAndIsNotReenteredByNestedWaits)
{
    FakeServices fake;
    int calls = 0;
    Clock::TimerId id = 0;
    id = startTimer(1, [&] {
        ++calls;
        // A nested wait that dispatches events, as the loader's delays do.
        for (int i = 0; i < 10; ++i)
            doEvents();
        if (calls == 2)
            stopTimer(id);
    });
    fake.advance(100);
    // The nested doEvents calls never re-enter the callback, which runs once per expiry and stops
    // itself on the second run. The recorded doEvents count is therefore 2 × 10 = 20.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(fake.activeTimerCount(), 0);
    EXPECT_EQ(fake.doEventsCount(), 20);
}

TEST(FakeServices, SpinsMoveTimeWithoutFiringAndDoEventsCatchesUp)
{
    FakeServices fake;
    fake.setProcessQtEvents(false);
    int ticks = 0;
    startTimer(1, [&] { ++ticks; });
    busySpin(40);
    // busySpin moves time forward by 40 ms but fires nothing; the spin length is recorded.
    EXPECT_EQ(tickCount(), 40u);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(fake.spins(), std::vector<quint32>{40});
    doEvents(); // the ticks missed during the spin come as one
    // A single doEvents advances time by 1 ms to 41. The 40 missed ticks fire once, and the tick
    // due at 41 fires again, giving 2.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(tickCount(), 41u);
}

TEST(FakeServices, AWaitThatDispatchesEventsEndsAfterItsVirtualTime)
{
    FakeServices fake;
    fake.setProcessQtEvents(false);
    int arrivals = 0;
    fake.onDoEvents = [&] { ++arrivals; };
    bool fired = false;
    startTimer(100, [&] { fired = true; }, true);
    while (!fired)
        doEvents();
    EXPECT_EQ(tickCount(), 100u);
    // Each doEvents advances 1 ms and calls onDoEvents, so reaching the one-shot at 100 takes
    // exactly 100 calls.
    EXPECT_EQ(arrivals, 100);
}

TEST(FakeServices, TickCountWrapsAroundWhileTimersKeepTheirOrder)
{
    FakeServices fake;
    fake.setTickCount(0xFFFFFFF0u);
    std::vector<quint32> fired;
    startTimer(10, [&] { fired.push_back(tickCount()); });
    fake.advance(25);
    // Starting 16 ms before the wrap, the timer fires at 0xFFFFFFFA and then at 4, after wrapping.
    // The last tick, 0xFFFFFFF0 + 25, wraps to 9.
    EXPECT_EQ(fired, (std::vector<quint32>{0xFFFFFFFAu, 4u}));
    EXPECT_EQ(tickCount(), 9u);
}

TEST(FakeServices, MessageBoxesAnswerAsScriptedAndAreRecorded)
{
    FakeServices fake;
    // A scripted answer is used by the next message box only.
    fake.answerNextMessageBox(MessageResult::Cancel);
    EXPECT_EQ(messageBox(QStringLiteral("Do you want to save ?"), MessageButtons::YesNoCancel),
              MessageResult::Cancel);
    // Unscripted: the first button.
    EXPECT_EQ(messageBox(QStringLiteral("x"), MessageButtons::YesNo), MessageResult::Yes);
    // Unscripted, RetryCancel answers Retry, its first button; the explicit title is recorded
    // instead of the application display name.
    EXPECT_EQ(messageBox(QStringLiteral("y"), MessageButtons::RetryCancel, MessageIcon::Critical,
                         QStringLiteral("Ostrel")),
              MessageResult::Retry);
    // The onMessageBox hook decides the answer for later boxes.
    fake.onMessageBox = [](const MessageBoxRequest&) { return MessageResult::No; };
    EXPECT_EQ(messageBox(QStringLiteral("z"), MessageButtons::YesNo), MessageResult::No);

    ASSERT_EQ(fake.messageBoxes().size(), 4u);
    EXPECT_EQ(fake.messageBoxes()[0].request.text, QStringLiteral("Do you want to save ?"));
    EXPECT_EQ(fake.messageBoxes()[0].title, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(fake.messageBoxes()[2].title, QStringLiteral("Ostrel"));
    EXPECT_EQ(fake.messageBoxes()[2].request.icon, MessageIcon::Critical);
    EXPECT_EQ(fake.messageBoxes()[3].result, MessageResult::No);
}

TEST(FakeServices, FileDialogsReturnTheScriptedPathOrCancel)
{
    FakeServices fake;
    fake.answerNextFileDialog(QStringLiteral("/tmp/a.orx"));
    const QString filter = QStringLiteral("Ostrel Files (*.orx)|*.orx");
    EXPECT_EQ(openFileDialog(QStringLiteral("Open Ostrel File"), filter), QStringLiteral("/tmp/a.orx"));
    // The scripted path was used up by the open dialog, so the save dialog is cancelled and
    // returns nullopt.
    EXPECT_EQ(saveFileDialog(QStringLiteral("Save Ostrel File As"), filter), std::nullopt);
    ASSERT_EQ(fake.fileDialogs().size(), 2u);
    EXPECT_FALSE(fake.fileDialogs()[0].save);
    EXPECT_TRUE(fake.fileDialogs()[1].save);
    EXPECT_EQ(fake.fileDialogs()[1].request.title, QStringLiteral("Save Ostrel File As"));
    EXPECT_EQ(fake.fileDialogs()[1].request.filter, filter);
}

TEST(FakeServices, RecordsBeepsOpenersAndHttpRequests)
{
    FakeServices fake;
    beep();
    beep();
    EXPECT_EQ(fake.beepCount(), 2);
    openUrl(QStringLiteral("http://example.invalid/?page_id=57"));
    openHelp(QStringLiteral("marlo.chm"));
    EXPECT_EQ(fake.openedUrls(), QStringList{QStringLiteral("http://example.invalid/?page_id=57")});
    EXPECT_EQ(fake.openedHelpFiles(), QStringList{QStringLiteral("marlo.chm")});

}

TEST(FakeServices, HoldsHttpRequestsPendingUntilTheTestCompletesThem)
{
    FakeServices fake;
    std::vector<HttpResult> results;
    const auto record = [&](const HttpResult& r) { results.push_back(r); };
    startHttpGet(QStringLiteral("http://site/update.txt"), record);
    const Http::RequestId dropped = startHttpGet(QStringLiteral("http://other/"), record);
    startHttpGet(QStringLiteral("http://down/update.txt"), record);
    EXPECT_EQ(fake.httpRequests(), (QStringList{QStringLiteral("http://site/update.txt"),
                                                QStringLiteral("http://other/"),
                                                QStringLiteral("http://down/update.txt")}));
    EXPECT_EQ(fake.pendingHttpCount(), 3);
    // Virtual time alone never completes a request.
    fake.advance(60'000);
    EXPECT_TRUE(results.empty());

    cancelHttpGet(dropped);
    cancelHttpGet(dropped); // twice is harmless
    // The second cancel of the same request is not counted again.
    EXPECT_EQ(fake.cancelledHttpCount(), 1);

    // Completed oldest first; the cancelled one never completes.
    EXPECT_TRUE(fake.replyHttp(QStringLiteral("V4.00")));
    EXPECT_TRUE(fake.failHttp(QStringLiteral("Host not found")));
    // Only two requests are still pending, and they are completed oldest first, so a third reply
    // has nothing to complete and returns false.
    EXPECT_FALSE(fake.replyHttp(QStringLiteral("late")));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].text, QStringLiteral("V4.00"));
    EXPECT_FALSE(results[1].ok);
    EXPECT_EQ(results[1].errorDescription, QStringLiteral("Host not found"));
}

TEST(FakeServices, OpenersCanBeMadeToFail)
{
    FakeServices fake;
    EXPECT_TRUE(openHelp(QStringLiteral("marlo.html")));
    fake.setHelpOpens(false);
    EXPECT_FALSE(openHelp(QStringLiteral("marlo.html")));
    // Failed opens are still recorded, so both attempts appear.
    EXPECT_EQ(fake.openedHelpFiles().size(), 2);

    const QString page = QStringLiteral("http://example.invalid/");
    EXPECT_TRUE(openUrl(page));
    fake.setUrlOpens(false);
    EXPECT_FALSE(openUrl(page));
    EXPECT_EQ(fake.openedUrls(), QStringList(2, page));
}

TEST(FakeServices, CursorWindowRectsAndDragThresholds)
{
    FakeServices fake;
    fake.setCursorPos(QPoint(110, 5));
    EXPECT_EQ(cursorPos(), QPoint(110, 5));
    QWidget widget;
    widget.setGeometry(100, 0, 10, 10);
    fake.setWindowRect(&widget, WindowRect{100, 0, 110, 10});
    // The cursor at x 110 lies on the right edge, which containsWithEdges includes.
    EXPECT_TRUE(windowRect(widget).containsWithEdges(cursorPos()));
    // Without a setting, the fake reports a 4 by 4 threshold.
    EXPECT_EQ(dragThreshold(), QSize(4, 4));
    fake.setDragThreshold(QSize(6, 7));
    EXPECT_EQ(dragThreshold(), QSize(6, 7));
}

TEST(FakeServices, NowIsTheSetDateMovedOnByVirtualTime)
{
    FakeServices fake;
    fake.setNow(combine(dateSerial(2024, 2, 29), timeFraction(15, 30, 0)));
    EXPECT_EQ(civilDate(now()), (CivilDate{2024, 2, 29}));
    fake.advance(8 * 3600 * 1000 + 30 * 60 * 1000);
    // 2024 is a leap year, so 15:30 on 29 February plus 8 hours 30 minutes lands on midnight, 1
    // March.
    EXPECT_EQ(civilDate(now()), (CivilDate{2024, 3, 1}));
    EXPECT_EQ(civilTime(now()), (CivilTime{0, 0, 0}));

    // Before 30 December 1899 time still runs forwards.
    fake.setNow(combine(dateSerial(1899, 12, 29), timeFraction(6, 0, 0)));
    fake.advance(6 * 3600 * 1000);
    // Day 0 is 30 December 1899, so the 29th is day -1. Before day 0 the time fraction counts away
    // from zero, so 06:00 is -1.25, and after 6 hours noon is -1.5.
    EXPECT_DOUBLE_EQ(now().days, -1.5);
}
