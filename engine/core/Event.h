#pragma once
// Delegates bind a receiver and an operation and compare equal for the same pair, so an event can
// remove exactly what was added. Lambdas compare equal only to copies of the same delegate.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
inline std::uint64_t NextDelegateId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace detail

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    Delegate(R (*f)(Args...)) : fn_(f) {
        static_assert(sizeof(f) <= sizeof(Key));
        std::memcpy(op_.data(), &f, sizeof(f));
    }

    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    Delegate(T* receiver, M method)
        : fn_([receiver, method](Args... args) -> R { return (receiver->*method)(std::forward<Args>(args)...); }),
          receiver_(static_cast<const void*>(receiver)) {
        static_assert(sizeof(M) <= sizeof(Key));
        std::memcpy(op_.data(), &method, sizeof(M));
    }

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> && std::is_invocable_r_v<R, F&, Args...> &&
                 !std::is_pointer_v<std::decay_t<F>>)
    Delegate(F&& f) : fn_(std::forward<F>(f)), unique_(detail::NextDelegateId()) {}

    // A callable with an explicit identity: delegates made with the same receiver and key are equal.
    template <class F>
    static Delegate Keyed(const void* receiver, const void* key, F&& f) {
        Delegate d;
        d.fn_ = std::forward<F>(f);
        d.receiver_ = receiver;
        std::memcpy(d.op_.data(), &key, sizeof(key));
        return d;
    }

    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* receiver() const { return receiver_; }

    bool operator==(const Delegate& o) const {
        if (unique_ || o.unique_) return unique_ == o.unique_;
        return receiver_ == o.receiver_ && op_ == o.op_ && static_cast<bool>(fn_) == static_cast<bool>(o.fn_);
    }

private:
    using Key = std::array<unsigned char, 16>;
    std::function<R(Args...)> fn_;
    const void* receiver_ = nullptr;
    Key op_{};
    std::uint64_t unique_ = 0;
};

// A multicast list. Invoke runs a snapshot, so handlers may add or remove handlers while it runs.
template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler h) {
        if (h) handlers_.push_back(std::move(h));
    }
    // Removes the last handler equal to h, as a multicast delegate does.
    bool Remove(const Handler& h) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (*it == h) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    Event& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }
    Event& operator-=(const Handler& h) {
        Remove(h);
        return *this;
    }
    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& h : snapshot) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
    void Clear() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }
    bool Contains(const Handler& h) const {
        for (auto& x : handlers_)
            if (x == h) return true;
        return false;
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
