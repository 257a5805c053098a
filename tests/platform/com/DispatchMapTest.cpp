/*
 * Tests DispatchMap, a table of named members with numeric ids that late-bound callers reach
 * through invoke. The fixture fills one map with properties, a read-only property, an indexed
 * property and two methods, all working on the fixture's own fields. The tests check get and put
 * by id and by name, type conversion, by-reference arguments and optional defaults. They also
 * check the error numbers and descriptions raised on misuse and the type information the map
 * reports.
 */
#include "platform/com/DispatchMap.h"

#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace platform::com;

namespace {

// Returns the number of the RuntimeError the action raised, or 0 when it raised none; other
// exceptions pass through.
int errorNumberOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RuntimeError& error) {
        return error.number();
    }
    return 0;
}

// A small member table shaped like a control's default interface.
struct Fixture {
    QString caption = QStringLiteral("kpToolButton");
    qint16 width = 1;
    bool enabled = true;
    QImage picture;
    QString lastMethodText;
    QString names[3];
    // The member lambdas capture this, so the map acts on the Fixture it was built in.
    DispatchMap map{QStringLiteral("_Sample"), Guid::literal("{DC7D3CD8-8AD6-4F36-BBF8-17356FA2C43E}")};

    Fixture()
    {
        // Members are added in this order, which is the order info() lists them: Picture first,
        // GetUBound eighth.
        map.property(
               QStringLiteral("Picture"), 0x68030003, ValueType::Picture,
               [this] { return Variant::fromValue(picture); },
               [this](const Variant& v) { picture = v.value<QImage>(); })
            .property(
                QStringLiteral("Caption"), 0x68030002, ValueType::String, [this] { return Variant(caption); },
                [this](const Variant& v) { caption = v.toString(); })
            .property(
                QStringLiteral("Enabled"), 0x68030001, ValueType::Boolean,
                [this] { return Variant(enabled); }, [this](const Variant& v) { enabled = v.toBool(); },
                QStringLiteral("Returns/sets a value that determines whether an object can respond to "
                               "user-generated events."))
            .property(
                QStringLiteral("BorderWidth"), 0x68030000, ValueType::Integer,
                [this] { return Variant::fromValue(width); },
                [this](const Variant& v) { width = v.value<qint16>(); })
            .readOnly(QStringLiteral("Count"), 0x68030004, ValueType::Long,
                      [] { return Variant::fromValue(qint32(3)); })
            .indexedProperty(
                QStringLiteral("FormCaption"), 0x68030005, ValueType::String,
                {{QStringLiteral("Index"), ValueType::Integer, true}},
                [this](const Arguments& i) { return Variant(names[i[0].value<qint16>()]); },
                [this](const Arguments& i, const Variant& v) { names[i[0].value<qint16>()] = v.toString(); })
            .method(QStringLiteral("AddForm"), 0x60030000, ValueType::Void,
                    {{QStringLiteral("sName"), ValueType::String, true},
                     {QStringLiteral("sCaption"), ValueType::String, false, true,
                      Variant(QStringLiteral("none"))}},
                    [this](Arguments& a) {
                        // Records both arguments as received, so tests can see the filled default.
                        lastMethodText = a[0].toString() + u'/' + a[1].toString();
                        a[0] = QStringLiteral("renamed"); // by reference: reaches the caller
                        a[1] = QStringLiteral("ignored"); // by value: does not
                        return Variant();
                    })
            .method(QStringLiteral("GetUBound"), 0x60030001, ValueType::Long, {},
                    [](Arguments&) { return Variant::fromValue(qint32(25)); });
    }
};

} // namespace

TEST(DispatchMap, GetsAndPutsPropertiesByIdAndByNameWithConversion)
{
    Fixture f;
    Arguments put{Variant(false)};
    f.map.invoke(0x68030001, InvokeKind::Put, put);
    EXPECT_FALSE(f.enabled);
    Arguments none;
    // A get takes no arguments and returns the stored value.
    EXPECT_EQ(f.map.invoke(0x68030001, InvokeKind::Get, none), Variant(false));

    // Values arrive converted to the property's type: -1 is true, "7" an Integer.
    Arguments minusOne{Variant::fromValue(qint32(-1))};
    // Name lookup ignores case: "ENABLED" and "caption" both find their ids, and an unknown name
    // gives an empty optional.
    f.map.invoke(*f.map.memberId(u"ENABLED"), InvokeKind::Put, minusOne);
    EXPECT_TRUE(f.enabled);
    Arguments seven{Variant(QStringLiteral("7"))};
    f.map.invoke(0x68030000, InvokeKind::Put, seven);
    // The text "7" was converted to the 16-bit BorderWidth.
    EXPECT_EQ(f.width, 7);

    EXPECT_EQ(f.map.memberId(u"caption"), 0x68030002);
    EXPECT_FALSE(f.map.memberId(u"Nothing").has_value());
}

TEST(DispatchMap, ObjectPropertiesArePutByReferenceOnly)
{
    Fixture f;
    QImage image(16, 15, QImage::Format_ARGB32);
    image.fill(Qt::red);
    Arguments byRef{Variant::fromValue(image)};
    // Picture is an object property: PutRef sets it, a plain Put raises 438, and PutRef on the
    // string Caption raises 438 too.
    f.map.invoke(0x68030003, InvokeKind::PutRef, byRef);
    EXPECT_EQ(f.picture.size(), QSize(16, 15));

    Arguments byValue{Variant::fromValue(image)};
    EXPECT_EQ(errorNumberOf([&] { f.map.invoke(0x68030003, InvokeKind::Put, byValue); }), 438);
    Arguments text{Variant(QStringLiteral("x"))};
    EXPECT_EQ(errorNumberOf([&] { f.map.invoke(0x68030002, InvokeKind::PutRef, text); }), 438);
}

TEST(DispatchMap, RaisesTheRuntimeErrorsOfLateBinding)
{
    Fixture f;
    struct Case {
        const char* what;
        MemberId id;
        InvokeKind kind;
        Arguments args;
        int error;
    };
    // 40000 exceeds the 32767 a 16-bit BorderWidth holds; AddForm takes two arguments, so three
    // are too many; the Void AddForm read with Get gives 438.
    const Case cases[] = {
        {"unknown member", 0x68030099, InvokeKind::Get, {}, 438},
        {"put of a read-only property", 0x68030004, InvokeKind::Put, {Variant(1)}, 387},
        {"method read as a property without a result", 0x60030000, InvokeKind::Get, {}, 438},
        {"value out of the 16-bit range", 0x68030000, InvokeKind::Put, {Variant(40000)}, 6},
        {"text that is no number", 0x68030000, InvokeKind::Put, {Variant(QStringLiteral("abc"))}, 13},
        {"put without a value", 0x68030002, InvokeKind::Put, {}, 450},
        {"missing index", 0x68030005, InvokeKind::Get, {}, 450},
        {"too many arguments",
         0x60030000,
         InvokeKind::Method,
         {Variant(QStringLiteral("a")), Variant(QStringLiteral("b")), Variant(1)},
         450},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because invoke writes to its arguments and the cases are const.
        Arguments args = c.args;
        EXPECT_EQ(errorNumberOf([&] { f.map.invoke(c.id, c.kind, args); }), c.error);
    }
    // Neither the 40000 nor the "abc" put reached width.
    EXPECT_EQ(f.width, 1); // a failed put leaves the value
}

TEST(DispatchMap, MethodsFillOptionalArgumentsAndHandBackByReferenceOnes)
{
    Fixture f;
    Arguments args{Variant(QStringLiteral("frmMain"))};
    // Only sName is given, so sCaption takes its default "none"; the filled default is not
    // appended to the caller's arguments.
    f.map.invoke(0x60030000, InvokeKind::Method, args);
    EXPECT_EQ(f.lastMethodText, QStringLiteral("frmMain/none"));
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0].toString(), QStringLiteral("renamed"));

    Arguments two{Variant(QStringLiteral("a")), Variant(QStringLiteral("b"))};
    f.map.invoke(0x60030000, InvokeKind::Method, two);
    // The by-value argument keeps "b" although the method wrote "ignored".
    EXPECT_EQ(two[1].toString(), QStringLiteral("b"));

    Arguments none;
    // A method with a result may be read with Get, unlike the Void AddForm.
    EXPECT_EQ(f.map.invoke(0x60030001, InvokeKind::Get, none).toInt(), 25);
}

TEST(DispatchMap, IndexedPropertiesTakeTheirIndexesBeforeTheValue)
{
    Fixture f;
    // The index comes first and the value last; the index "2" given as text is converted to
    // Integer and finds names[2].
    Arguments put{Variant(2), Variant(QStringLiteral("Palette"))};
    f.map.invoke(0x68030005, InvokeKind::Put, put);
    Arguments index{Variant(QStringLiteral("2"))};
    EXPECT_EQ(f.map.invoke(0x68030005, InvokeKind::Get, index).toString(), QStringLiteral("Palette"));
}

TEST(DispatchMap, DescribesItsMembersAsTypeInformation)
{
    Fixture f;
    const InterfaceInfo& info = f.map.info();
    EXPECT_EQ(info.name, QStringLiteral("_Sample"));
    ASSERT_EQ(info.members.size(), 8u);
    EXPECT_EQ(info.members[0].name, QStringLiteral("Picture"));
    // Lookup by name ignores case here too; Count has a getter and no setter.
    const MemberInfo* count = info.member(u"count");
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->canGet);
    EXPECT_FALSE(count->canPut);
    // The description is the text given as the property's last argument.
    EXPECT_TRUE(info.member(0x68030001)->description.startsWith(QStringLiteral("Returns/sets")));
    EXPECT_EQ(info.member(0x60030000)->kind, MemberKind::Method);
}

TEST(DispatchMap, ErrorsCarryTheRuntimesOwnDescriptions)
{
    Fixture f;
    struct Case {
        MemberId id;
        InvokeKind kind;
        Arguments args;
        const char* description;
    };
    // The cases match the error numbers above: 438, 387 and 450.
    const Case cases[] = {
        {0x68030099, InvokeKind::Get, {}, "Object doesn't support this property or method"},
        {0x68030004, InvokeKind::Put, {Variant(1)}, "Set not permitted"},
        {0x68030002, InvokeKind::Put, {}, "Wrong number of arguments or invalid property assignment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        Arguments args = c.args;
        try {
            f.map.invoke(c.id, c.kind, args);
            ADD_FAILURE() << "no error raised";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.description(), QLatin1String(c.description));
        }
    }
    try {
        // Raises 380 on its own, without a map call.
        raiseInvalidPropertyValue();
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 380);
        EXPECT_EQ(error.description(), QStringLiteral("Invalid property value"));
    }
}
