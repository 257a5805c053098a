/*
 * Checks constituent controls sited inside an outer UserControl, either alone or as elements of a
 * ConstituentArray. The array designs elements from stored settings or loads copies of element 0
 * at run time, and it places their windows on the outer control's surface. It hands their events
 * to onEvent together with the element index. It unloads elements, and while a DispatchScope is
 * open their destruction waits until the scope ends. The fixture's form gives the outer control
 * the ambient font that the elements receive.
 */
#include "platform/core/RuntimeError.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/Constituent.h"
#include "platform/forms/EventDispatch.h"
#include "platform/forms/Form.h"
#include "platform/forms/UserControl.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::forms;

namespace {

constexpr com::Guid kInnerEvents = com::Guid::literal("{5C0A4E21-7D3B-4F6A-9E1C-2B8D7F0A3C11}");
constexpr com::MemberId kCaptionId = 0x68030000;
// The height in pixels that InnerControl keeps. resize sets it as 24 * 15 twips, which reads back
// as 24 pixels.
constexpr int kFixedHeight = 24;

// A control for siting inside another: a stored caption with a font whose
// default is the ambient one, a fixed height, and event 1 with a by-reference
// text argument. It counts its own destruction.
class InnerControl : public UserControl {
public:
    explicit InnerControl(int* destroyed) : UserControl(kInnerEvents), m_destroyed(destroyed)
    {
        // Caption is reached late-bound through kCaptionId. Its getter and setter capture this, so
        // they act on the caption field of this instance.
        members().property(QStringLiteral("Caption"), kCaptionId, com::ValueType::String,
                           [this] { return Variant(caption); }, [this](const Variant& v) { caption = toText(v); });
    }
    ~InnerControl() override
    {
        // Counting through a pointer lets the fixture observe the destruction after the control is
        // gone; a null pointer counts nothing.
        if (m_destroyed)
            ++*m_destroyed;
    }

    void poke(QString& text)
    {
        // The argument is read back after the event, so a handler that assigns args[0] changes the
        // caller's text, as with a by-reference argument.
        com::Arguments args{Variant(text)};
        raiseEvent(1, args);
        text = args[0].toString();
    }

    QString caption;
    QFont font;
    bool initialised = false;

protected:
    // Runs for an element that has no stored settings. Its defaults, "new" and the ambient font,
    // are the same ones readProperties and writeProperties use.
    void initProperties() override
    {
        initialised = true;
        caption = QStringLiteral("new");
        font = ambientFont();
    }
    void readProperties(const PropertyBag& bag) override
    {
        caption = bag.readString(QStringLiteral("Caption"), QStringLiteral("new"));
        font = toFont(bag.readProperty(QStringLiteral("Font"), Variant(ambientFont())));
    }
    void writeProperties(PropertyBag& bag) override
    {
        bag.writeProperty(QStringLiteral("Caption"), caption, QStringLiteral("new"));
        bag.writeProperty(QStringLiteral("Font"), Variant(font), Variant(ambientFont()));
    }
    void resize() override
    {
        // The check calls setExtent only when the height is wrong. The width is kept and only the
        // height is forced.
        if (scaleHeight() != kFixedHeight)
            setExtent(extentWidth(), kFixedHeight * 15);
    }

private:
    int* m_destroyed;
};

// An outer control with an ambient font of its own (from the form it sits
// on) and an array of inner controls whose events are recorded.
class ConstituentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ambient = QFont(QStringLiteral("Courier"), 14);
        form.setAmbientFont(ambient);
        // outer stays a raw pointer for direct calls, while outerObject holds the reference.
        // Siting the control on the form gives it the form's ambient font.
        outerObject = com::Ref<com::Object>(static_cast<com::Control*>(outer = new UserControl));
        form.siteControl(outerObject, QStringLiteral("ctlOuter"));
        array = std::make_unique<ConstituentArray>(*outer, QStringLiteral("ctlInner"), innerClass());
        // Each event is recorded before handler runs, so the record keeps the text as it arrived
        // even when the handler rewrites it.
        array->onEvent = [this](int index, com::MemberId n, com::Arguments& args) {
            events.push_back({index, n, args.at(0).toString()});
            if (handler)
                handler(index, args);
        };
    }

    ConstituentClass innerClass()
    {
        // Each call creates a fresh InnerControl that counts its destruction into destroyed.
        return {[this] {
                    auto* inner = new InnerControl(&destroyed);
                    return com::Ref<com::Object>(static_cast<com::Control*>(inner));
                },
                kInnerEvents};
    }

    // c must hold an InnerControl, because the result of the cast is dereferenced.
    static InnerControl& inner(const Constituent& c) { return *dynamic_cast<InnerControl*>(c.object().get()); }

    struct Event {
        int index;
        com::MemberId number;
        QString text;
        // The defaulted comparison lets a whole vector of events be checked in one EXPECT_EQ.
        bool operator==(const Event&) const = default;
    };

    Form form;
    QFont ambient;
    UserControl* outer = nullptr;
    com::Ref<com::Object> outerObject;
    std::unique_ptr<ConstituentArray> array;
    std::vector<Event> events;
    std::function<void(int, com::Arguments&)> handler;
    int destroyed = 0;
};

// Fails the test when call returns without a RuntimeError; otherwise it checks the error's number.
void expectError(int number, const std::function<void()>& call)
{
    try {
        call();
        ADD_FAILURE() << "no error " << number;
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), number);
    }
}

TEST_F(ConstituentFixture, DesignedElementsReadTheirSettingsOrInitialiseAndSitInTheOuterWindow)
{
    PropertyBag designed;
    designed.writeProperty(QStringLiteral("Caption"), QStringLiteral("designed"));
    // Element 0 reads its caption from the bag. Element 2 has no bag, so it runs initProperties,
    // and the final false leaves it hidden.
    Constituent& zero = array->design(0, &designed, QRect(4, 5, 133, 40));
    Constituent& two = array->design(2, nullptr, QRect(0, 30, 50, 10), false);

    EXPECT_EQ(inner(zero).caption, "designed");
    EXPECT_EQ(inner(zero).font, ambient); // absent key: the outer control's ambient font
    EXPECT_TRUE(inner(two).initialised);
    EXPECT_EQ(inner(two).font, ambient);
    EXPECT_EQ(zero.window()->parentWidget(), outer->surface());
    EXPECT_EQ(zero.geometry(), QRect(4, 5, 133, kFixedHeight)); // the control fixed its own height
    EXPECT_EQ(zero.window()->geometry(), zero.geometry());
    EXPECT_TRUE(zero.isVisible());
    EXPECT_FALSE(two.isVisible());
    EXPECT_EQ(zero.ambientProperty(u"DisplayName").toString(), "ctlInner(0)");
    // Index 1 was never designed, so the bounds run from 0 to 2 while count is 2.
    EXPECT_EQ(array->lowerBound(), 0);
    EXPECT_EQ(array->upperBound(), 2);
    EXPECT_EQ(array->count(), 2);
}

TEST_F(ConstituentFixture, ALoadedElementCopiesTheFirstElementAsItIsNowAndStartsHidden)
{
    array->design(0, nullptr, QRect(0, 0, 133, 24));
    inner((*array)[0]).caption = QStringLiteral("changed");
    inner((*array)[0]).font = QFont(QStringLiteral("Tahoma"), 8);
    (*array)[0].move(3, 4, 90);

    Constituent& one = array->load(1);
    EXPECT_EQ(inner(one).caption, "changed");
    EXPECT_EQ(inner(one).font.family(), "Tahoma");
    EXPECT_EQ(one.geometry(), QRect(3, 4, 90, kFixedHeight));
    EXPECT_FALSE(one.isVisible());
    EXPECT_EQ(array->upperBound(), 1);
}

TEST_F(ConstituentFixture, LoadAndUnloadRefuseWhatTheArrayDoesNotAllow)
{
    array->design(0, nullptr, QRect(0, 0, 10, 10));
    // Loading index 3 leaves indexes 1 and 2 empty, which the missing-element cases rely on.
    array->load(3);
    struct Case {
        const char* what;
        int error;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"load a loaded element", ControlArrayError::AlreadyLoaded, [&] { array->load(3); }},
        {"load a designed element", ControlArrayError::AlreadyLoaded, [&] { array->load(0); }},
        {"load a negative index", ControlArrayError::ElementMissing, [&] { array->load(-1); }},
        {"unload a designed element", ControlArrayError::DesignedElement, [&] { array->unload(0); }},
        {"unload a missing element", ControlArrayError::ElementMissing, [&] { array->unload(2); }},
        {"reach a missing element", ControlArrayError::ElementMissing, [&] { (*array)[7]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectError(c.error, c.call);
    }
    // None of the refused calls changed the array: only elements 0 and 3 remain.
    EXPECT_EQ(array->count(), 2);

    array->unload(3);
    EXPECT_FALSE(array->isLoaded(3));
    // With no DispatchScope open, unload destroys the control before it returns.
    EXPECT_EQ(destroyed, 1);
    array->load(3); // an unloaded index can be loaded again
    EXPECT_TRUE(array->isLoaded(3));
}

TEST_F(ConstituentFixture, MoveTakesPixelsWithin16BitsAndRefusesNegativeSizes)
{
    Constituent& zero = array->design(0, nullptr, QRect(1, 2, 30, 24));
    struct Case {
        const char* what;
        double left, top, width;
        int error; // 0: placed
        QRect expected;
    };
    // The cases run in order on one element. A refused move keeps the geometry of the case before,
    // so each error case expects the zero-width rectangle. Every height stays 24 because the
    // control resizes itself.
    const Case cases[] = {
        {"placed", 10, 0, 77, 0, QRect(10, 0, 77, kFixedHeight)},
        {"halves to even", 10.5, 0, 76.5, 0, QRect(10, 0, 76, kFixedHeight)},
        {"zero width", 0, 0, 0, 0, QRect(0, 0, 0, kFixedHeight)},
        {"negative width", 5, 5, -2, RuntimeError::InvalidPropertyValue, QRect(0, 0, 0, kFixedHeight)},
        {"left beyond 16 bits", 32768, 0, 10, RuntimeError::Overflow, QRect(0, 0, 0, kFixedHeight)},
        {"width beyond 16 bits", 0, 0, 40000, RuntimeError::Overflow, QRect(0, 0, 0, kFixedHeight)},
        {"largest left", 32767, 0, 10, 0, QRect(32767, 0, 10, kFixedHeight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.error)
            expectError(c.error, [&] { zero.move(c.left, c.top, c.width); });
        else
            zero.move(c.left, c.top, c.width);
        EXPECT_EQ(zero.geometry(), c.expected);
        EXPECT_EQ(zero.window()->pos(), c.expected.topLeft());
    }
    // With no width given, the width of the last move, 10, is kept.
    zero.move(3, 4);
    EXPECT_EQ(zero.geometry(), QRect(3, 4, 10, kFixedHeight));
    // A negative fourth argument is refused just as a negative width is.
    expectError(RuntimeError::InvalidPropertyValue, [&] { zero.move(0, 0, 5, -1); });
}

TEST_F(ConstituentFixture, EventsArriveWithTheElementIndexAndHandBackByReferenceArguments)
{
    array->design(0, nullptr, QRect(0, 0, 10, 10));
    array->load(4);
    // The handler overwrites the first argument, and poke copies it back into text.
    handler = [](int index, com::Arguments& args) { args[0] = Variant(QStringLiteral("from %1").arg(index)); };
    QString text = QStringLiteral("zero");
    inner((*array)[0]).poke(text);
    EXPECT_EQ(text, "from 0");
    text = QStringLiteral("four");
    inner((*array)[4]).poke(text);
    EXPECT_EQ(text, "from 4");
    EXPECT_EQ(events, (std::vector<Event>{{0, 1, "zero"}, {4, 1, "four"}}));
}

TEST_F(ConstituentFixture, AnElementUnloadedByItsOwnHandlerLeavesAtOnceAndIsDestroyedAfterTheHandlers)
{
    array->design(0, nullptr, QRect(0, 0, 10, 10));
    Constituent& two = array->load(2);
    InnerControl& control = inner(two);
    bool loadedInHandler = true;
    int destroyedInHandler = -1;
    handler = [&](int index, com::Arguments&) {
        array->unload(index);
        loadedInHandler = array->isLoaded(index);
        destroyedInHandler = destroyed;
    };
    {
        // As the runtime dispatches a mouse event or a tick.
        DispatchScope dispatch;
        QString text;
        // Inside the scope, the element counts as unloaded at once, but its control is not
        // destroyed. control therefore stays valid while poke returns, and the destruction comes
        // when the scope ends.
        control.poke(text);
        EXPECT_FALSE(loadedInHandler);
        EXPECT_EQ(destroyedInHandler, 0);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(array->isLoaded(2));
}

TEST_F(ConstituentFixture, ASingleConstituentHasNoIndexAndReachesItsMembersLateBound)
{
    std::vector<com::MemberId> received;
    // With index -1 the constituent has no index: its display name is plain "ctlOne", and its
    // event callback receives only the member id.
    Constituent single(*outer, innerClass(), QStringLiteral("ctlOne"), -1, nullptr,
                       [&](com::MemberId n, com::Arguments&) { received.push_back(n); });
    single.put(kCaptionId, Variant(QStringLiteral("late")));
    EXPECT_EQ(single.get(kCaptionId).toString(), "late");
    EXPECT_EQ(single.ambientProperty(u"DisplayName").toString(), "ctlOne");
    // The ambient properties come from the outer control: the form's font and a UserMode that is
    // true.
    EXPECT_EQ(toFont(single.ambientProperty(u"Font")), ambient);
    EXPECT_TRUE(toBoolean(single.ambientProperty(u"UserMode")));
    QString text;
    inner(single).poke(text);
    EXPECT_EQ(received, (std::vector<com::MemberId>{1}));
    // A member id the control never registered raises MemberNotSupported.
    expectError(RuntimeError::MemberNotSupported, [&] { single.get(0x12345); });
}

} // namespace

TEST_F(ConstituentFixture, TheSiteGivesTheOuterControlsSurfacePointerAsHostObject)
{
    Constituent& zero = array->design(0, nullptr, QRect(0, 0, 10, 10));
    // Properties put through the host object land on the outer control. A MousePointer of 42 is
    // refused and leaves 99 in place.
    com::Dispatch* host = zero.hostObject();
    ASSERT_NE(host, nullptr);
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    host->putRefByName(u"MouseIcon", Variant(icon));
    host->putByName(u"MousePointer", Variant(qint32(99)));
    EXPECT_EQ(outer->mousePointer(), 99);
    EXPECT_EQ(outer->mouseIcon(), icon);
    EXPECT_EQ(toInteger(host->getByName(u"MousePointer")), 99);
    expectError(RuntimeError::InvalidPropertyValue, [&] { host->putByName(u"MousePointer", Variant(qint32(42))); });
    EXPECT_EQ(outer->mousePointer(), 99);
}
