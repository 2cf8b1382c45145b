#pragma once
// InlineCall: a `void()` callable kept in the object itself when it is small (up to 64 bytes of
// captures, which holds a few Refs and numbers), and on the heap only beyond that. Tween and timer
// actions are made in the middle of play, and std::function would allocate for most of them
// (anything not trivially copyable or over 16 bytes). Move-only. Captures are moved with their own
// constructors (a Ref's copy is not noexcept in name, but it only records itself during a hierarchy
// copy, which never moves an action).
//
//   InlineCall done = [this, gunRef, entryRef, j] { ... };  // no allocation
//   if (done) done();

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class InlineCall {
public:
    static constexpr std::size_t kRoom = 64;

    InlineCall() = default;
    InlineCall(std::nullptr_t) {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineCall> && std::is_invocable_v<D&>>>
    InlineCall(F&& f) {
        if constexpr (std::is_constructible_v<bool, const D&>) {
            if (!static_cast<bool>(f)) return;  // an empty std::function or null pointer stays empty
        }
        if constexpr (kInline<D>) {
            ::new (static_cast<void*>(room_)) D(std::forward<F>(f));
        } else {
            *reinterpret_cast<D**>(room_) = new D(std::forward<F>(f));
        }
        ops_ = &kOps<D>;
    }
    InlineCall(InlineCall&& other) noexcept { Take(other); }
    InlineCall& operator=(InlineCall&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    InlineCall& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    InlineCall(const InlineCall&) = delete;
    InlineCall& operator=(const InlineCall&) = delete;
    ~InlineCall() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() { ops_->call(room_); }

private:
    struct Ops {
        void (*call)(void* room);
        void (*move)(void* from, void* to);  // move-constructs into `to`, destroys `from`
        void (*destroy)(void* room);
    };
    template <class D>
    static constexpr bool kInline = sizeof(D) <= kRoom && alignof(D) <= alignof(std::max_align_t);
    template <class D>
    static D& Held(void* room) {
        if constexpr (kInline<D>) return *std::launder(reinterpret_cast<D*>(room));
        else return **reinterpret_cast<D**>(room);
    }
    template <class D>
    static constexpr Ops kOps{
        [](void* room) { Held<D>(room)(); },
        [](void* from, void* to) {
            if constexpr (kInline<D>) {
                D& f = Held<D>(from);
                ::new (to) D(std::move(f));
                f.~D();
            } else {
                *reinterpret_cast<D**>(to) = *reinterpret_cast<D**>(from);
            }
        },
        [](void* room) {
            if constexpr (kInline<D>) Held<D>(room).~D();
            else delete *reinterpret_cast<D**>(room);
        },
    };

    void Take(InlineCall& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.room_, room_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }
    void Reset() {
        if (ops_) ops_->destroy(room_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char room_[kRoom];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
