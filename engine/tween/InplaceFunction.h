// A move-only callable that keeps its captures inside itself and never touches the heap.
// Tweens keep their getters, setters and callbacks in these, so starting and finishing
// tweens in steady play allocates nothing. A capture that does not fit is a compile error.
#pragma once

#include <cstddef>
#include <functional>  // Required for: std::function (a null one converts to an empty callable)
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature, std::size_t Capacity>
class InplaceFunction;

namespace detail {
template <typename T>
struct IsStdFunction : std::false_type {};
template <typename S>
struct IsStdFunction<std::function<S>> : std::true_type {};

// True for a null function pointer or an empty std::function; false for anything else.
template <typename F>
[[nodiscard]] bool IsNullCallable(const F& f)
{
    if constexpr (std::is_pointer_v<F> || IsStdFunction<F>::value) {
        return !f;
    } else {
        return false;
    }
}
}  // namespace detail

template <typename R, typename... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    // Bytes of captures this callable can hold.
    static constexpr std::size_t k_Capacity = Capacity;

    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}  // NOLINT: empty like a null std::function

    // Stores `f` in place. A null function pointer or an empty std::function gives an empty callable.
    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, InplaceFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InplaceFunction(F&& f)  // NOLINT: converts from a lambda like std::function does
    {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity,
                      "capture too large for an in-place tween callable: capture a pointer or a Ref instead");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "over-aligned capture");
        static_assert(std::is_nothrow_move_constructible_v<Fn>, "captures must move without throwing");
        if (detail::IsNullCallable(f)) {
            return;
        }
        ::new (static_cast<void*>(m_Storage)) Fn(std::forward<F>(f));
        m_Invoke = &Invoke<Fn>;
        m_Manage = &Manage<Fn>;
    }

    InplaceFunction(InplaceFunction&& other) noexcept { TakeFrom(other); }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept
    {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    ~InplaceFunction() { Reset(); }

    // Destroys the stored callable (and its captures); the callable is empty afterwards.
    void Reset() noexcept
    {
        if (m_Manage) {
            m_Manage(Op::Destroy, m_Storage, nullptr);
        }
        m_Invoke = nullptr;
        m_Manage = nullptr;
    }

    [[nodiscard]] explicit operator bool() const noexcept { return m_Invoke != nullptr; }

    // Calls the stored callable; calling an empty one is a programming error.
    R operator()(Args... args) const { return m_Invoke(const_cast<std::byte*>(m_Storage), std::forward<Args>(args)...); }

private:
    enum class Op { MoveTo, Destroy };

    template <typename Fn>
    static R Invoke(void* storage, Args... args)
    {
        return (*static_cast<Fn*>(storage))(std::forward<Args>(args)...);
    }

    template <typename Fn>
    static void Manage(Op op, void* self, void* destination) noexcept
    {
        Fn* fn = static_cast<Fn*>(self);
        if (op == Op::MoveTo) {
            ::new (destination) Fn(std::move(*fn));
        }
        fn->~Fn();
    }

    void TakeFrom(InplaceFunction& other) noexcept
    {
        if (!other.m_Manage) {
            return;
        }
        other.m_Manage(Op::MoveTo, other.m_Storage, m_Storage);
        m_Invoke = other.m_Invoke;
        m_Manage = other.m_Manage;
        other.m_Invoke = nullptr;
        other.m_Manage = nullptr;
    }

    alignas(std::max_align_t) std::byte m_Storage[Capacity];
    R (*m_Invoke)(void*, Args...) = nullptr;
    void (*m_Manage)(Op, void*, void*) noexcept = nullptr;
};

}  // namespace engine
