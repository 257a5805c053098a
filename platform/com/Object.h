#pragma once

#include "platform/com/Guid.h"

#include <atomic>
#include <utility>

namespace platform::com {

// The root of every component object: an intrusive reference count and the
// look-up of the interfaces the object offers by interface identifier.
//
// Interfaces are plain abstract C++ classes that derive virtually from Object
// and carry their identifier as `static constexpr Guid kInterfaceId`. A class
// derives from the interfaces it offers (so it holds exactly one Object) and
// answers queryInterface() with the matching base pointer, usually through
// interfaceCast() below; queryInterface() adds no reference.
//
// Every live Object counts in its module's instance count (the binary that
// holds its code, see Module), which decides whether a library may be
// unloaded. Objects cross library boundaries as pointers to these abstract
// classes; code on one side must never dynamic_cast or qobject_cast an
// object that the other side created, because each binary carries its own
// copy of the platform layer: ask with queryInterface() instead.
class Object {
public:
    // The identity interface (the "unknown"): every object answers it.
    static constexpr Guid kInterfaceId = Guid::literal("{6F1B0001-5C2A-4E0B-9D1E-0A5C0E3B7A01}");

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void addRef() noexcept { m_references.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept;

    // The address of interface `iid` inside this object, or nullptr when the
    // object does not offer it. Overrides fall back to Object::queryInterface.
    virtual void* queryInterface(const Guid& iid) noexcept;

protected:
    // Class factories pass NotCounted: a factory alone does not keep a library
    // loaded, only the instances it made and the locks taken on it.
    enum class Counting { Counted, NotCounted };
    explicit Object(Counting counting = Counting::Counted);
    virtual ~Object();

private:
    std::atomic<long> m_references{0};
    bool m_counted;
};

// Owning pointer to an interface of an object; keeps the object alive.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Takes a new reference.
    explicit Ref(T* p) : m_ptr(p)
    {
        if (m_ptr)
            static_cast<Object*>(m_ptr)->addRef();
    }
    // Takes over a reference the caller already owns (the one an entry point
    // or factory hands out with an interface pointer).
    static Ref attach(T* p)
    {
        Ref ref;
        ref.m_ptr = p;
        return ref;
    }
    Ref(const Ref& other) : Ref(other.m_ptr) {}
    Ref(Ref&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    template <class U> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
    ~Ref() { reset(); }

    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_ptr, other.m_ptr);
        return *this;
    }

    void reset()
    {
        if (auto* p = std::exchange(m_ptr, nullptr))
            static_cast<Object*>(p)->release();
    }
    // Gives up ownership without releasing (for handing out through an entry point).
    T* detach() { return std::exchange(m_ptr, nullptr); }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

    // The same object seen through interface I, or an empty Ref when the
    // object does not offer it.
    template <class I> Ref<I> query() const
    {
        if (!m_ptr)
            return {};
        return Ref<I>(static_cast<I*>(static_cast<Object*>(m_ptr)->queryInterface(I::kInterfaceId)));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.m_ptr == b.m_ptr; }

private:
    T* m_ptr = nullptr;
};

// Wraps an object the caller just created with `new`.
template <class T> Ref<T> adopt(T* object)
{
    return Ref<T>(object);
}

// Helper for queryInterface overrides:
//   if (auto* p = interfaceCast<Dispatch>(this, iid)) return p;
template <class I, class Self> void* interfaceCast(Self* self, const Guid& iid) noexcept
{
    return iid == I::kInterfaceId ? static_cast<void*>(static_cast<I*>(self)) : nullptr;
}

// Per-binary counts of live objects and of factory locks. Each binary that
// holds the platform layer (a program, a control library) has its own copy,
// so a library's counts cover exactly the objects whose code it holds.
class Module {
public:
    static long instanceCount();
    static long lockCount();
    static void lock();
    static void unlock();
    // True when nothing keeps the module's code in use.
    static bool canUnload() { return instanceCount() == 0 && lockCount() == 0; }

private:
    friend class Object;
    static void instanceCreated();
    static void instanceDestroyed();
};

} // namespace platform::com
