/*
 * Tests the event connection points of a Connections source built for one event interface.
 * Handlers join per interface and get a cookie, and events reach them in connection order with
 * shared arguments. A handler may disconnect others or itself, or add new ones, during a raise.
 */
#include "platform/com/Connections.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::com;

namespace {

constexpr Guid kEvents = Guid::literal("{A7A20567-06F6-4891-B4B2-2146B3D7FCCC}");

class Source final : public Connections {
public:
    // kEvents is the one interface this source accepts.
    Source() : Connections(kEvents) {}
};

} // namespace

TEST(Connections, EventsReachHandlersByNumberAndByReferenceArgumentsComeBack)
{
    auto source = adopt(new Source);
    std::vector<int> seen;
    // Both handlers receive the same Arguments, so the second builds on what the first wrote.
    source->connectEvents(kEvents, [&](MemberId number, Arguments& args) {
        seen.push_back(number);
        if (number == 2)
            args[0] = QStringLiteral("changed by the first");
    });
    source->connectEvents(kEvents, [&](MemberId number, Arguments& args) {
        seen.push_back(number * 10);
        if (number == 2)
            args[0] = args[0].toString() + QStringLiteral(" and the second");
    });

    source->raiseEvent(1);
    Arguments args{Variant(QStringLiteral("original"))};
    source->raiseEvent(2, args);
    // Each raise calls the handlers in the order they connected: 1 then 10, 2 then 20.
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2, 20}));
    EXPECT_EQ(args[0].toString(), QStringLiteral("changed by the first and the second"));
}

TEST(Connections, RefusesAForeignEventInterfaceAndStopsAfterDisconnect)
{
    auto source = adopt(new Source);
    int calls = 0;
    // A foreign interface gets cookie 0 and no connection.
    EXPECT_EQ(source->connectEvents(Guid::literal("{C112432C-4468-4779-98C4-59E6F2699E52}"),
                                    [&](MemberId, Arguments&) { ++calls; }),
              0);
    const int cookie = source->connectEvents(kEvents, [&](MemberId, Arguments&) { ++calls; });
    ASSERT_NE(cookie, 0);
    // A handler that disconnects the other one during a raise: the other is not called.
    int second = 0;
    // Removes the first counting handler, so it never adds to calls.
    source->disconnect(cookie);
    const int first =
        source->connectEvents(kEvents, [&](MemberId, Arguments&) { source->disconnect(second); });
    second = source->connectEvents(kEvents, [&](MemberId, Arguments&) { ++calls; });
    source->raiseEvent(1);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(first, 0);
}

TEST(Connections, PropertyChangeSinksHearThePropertyName)
{
    auto source = adopt(new Source);
    QStringList names;
    const int cookie = source->connectPropertyChanges([&](const QString& name) { names << name; });
    source->propertyChanged(QStringLiteral("Caption"));
    source->disconnect(cookie);
    source->propertyChanged(QStringLiteral("Enabled"));
    EXPECT_EQ(names, QStringList{QStringLiteral("Caption")});
    // Disconnecting the only sink leaves the source with no handlers.
    EXPECT_FALSE(source->hasEventHandlers());
}

TEST(Connections, AHandlerMayEndItselfOrAddOthersWhileItRuns)
{
    auto source = adopt(new Source);
    std::vector<std::string> seen;
    int self = 0;
    // Its captured text must outlive its own disconnection.
    self = source->connectEvents(kEvents, [&, text = std::string("once")](MemberId, Arguments&) {
        source->disconnect(self);
        // Added during the raise, so it is first called on the second raise.
        source->connectEvents(kEvents, [&](MemberId, Arguments&) { seen.push_back("added"); });
        seen.push_back(text);
    });
    source->raiseEvent(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"once"})) << "one added during a raise waits for the next";
    source->raiseEvent(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"once", "added"}));
}
