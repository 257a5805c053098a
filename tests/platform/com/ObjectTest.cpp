/*
 * Checks reference counting of COM-style objects and the module-wide counts that decide whether
 * the module can unload. Counter is a Dispatch whose one property is served by a DispatchMap, and
 * it reports its destruction through an int the caller owns. The tests adopt instances into Ref
 * handles, query interfaces through them, and compare Module's instance and lock counts before and
 * after the handles go out of scope.
 */
#include "platform/com/ClassFactory.h"
#include "platform/com/Dispatch.h"
#include "platform/com/DispatchMap.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::com;

namespace {

class Counter final : public Dispatch {
public:
    explicit Counter(int* destroyed) : m_destroyed(destroyed)
    {
        // Registers Value under an explicit member id with a getter and a setter; the test reaches
        // it by the name "value" and by the id, so name lookup ignores case.
        m_map.property(
            QStringLiteral("Value"), 0x68030000, ValueType::Long,
            [this] { return Variant::fromValue(m_value); },
            [this](const Variant& v) { m_value = v.value<qint32>(); });
    }
    ~Counter() override { ++*m_destroyed; }

    Variant invoke(MemberId id, InvokeKind kind, Arguments& args) override
    {
        return m_map.invoke(id, kind, args);
    }
    std::optional<MemberId> memberId(QStringView name) const override { return m_map.memberId(name); }
    // Answers only for Dispatch and hands every other interface id to Object, which is why the
    // query for ClassFactory comes back empty.
    void* queryInterface(const Guid& iid) noexcept override
    {
        if (auto* p = interfaceCast<Dispatch>(this, iid))
            return p;
        return Object::queryInterface(iid);
    }

private:
    int* m_destroyed;
    qint32 m_value = 0;
    DispatchMap m_map;
};

} // namespace

TEST(Object, LivesWhileReferencedAndCountsInItsModule)
{
    const long before = Module::instanceCount();
    int destroyed = 0;
    {
        // adopt takes over the reference that new made, so this Ref holds the only one, and the
        // module counts one more instance.
        Ref<Object> object = adopt<Object>(new Counter(&destroyed));
        EXPECT_EQ(Module::instanceCount(), before + 1);
        Ref<Dispatch> dispatch = object.query<Dispatch>();
        ASSERT_TRUE(dispatch);
        object.reset();
        EXPECT_EQ(destroyed, 0); // the interface reference keeps it alive
        dispatch->putByName(u"value", Variant(42));
        EXPECT_EQ(dispatch->get(0x68030000).toInt(), 42);
        EXPECT_FALSE(dispatch.query<ClassFactory>());
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Module::instanceCount(), before);
}

TEST(Object, FactoriesMakeCountedInstancesAndLocksKeepTheModule)
{
    int destroyed = 0;
    auto factory =
        adopt<ClassFactory>(new FunctionClassFactory([&] { return adopt<Object>(new Counter(&destroyed)); }));
    // The exact count of 2 below depends on no instances being alive when the test starts.
    ASSERT_TRUE(Module::canUnload()) << "another test left objects alive"; // the factory alone does not count
    {
        Ref<Object> a = factory->createInstance();
        Ref<Object> b = factory->createInstance();
        EXPECT_NE(a, b);
        EXPECT_EQ(Module::instanceCount(), 2);
        EXPECT_FALSE(Module::canUnload());
    }
    EXPECT_TRUE(Module::canUnload());
    factory->lockServer(true);
    EXPECT_FALSE(Module::canUnload());
    factory->lockServer(false);
    factory->lockServer(false); // an unbalanced unlock does not go below zero
    // The second unlock left the count at zero rather than taking it to minus one.
    EXPECT_EQ(Module::lockCount(), 0);
    EXPECT_TRUE(Module::canUnload());
}
