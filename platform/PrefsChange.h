// A change of the preferences store: a plain function and the data it works with, held by value.
//
// A persistent store may apply a change after the call that handed it over has returned (when
// the lock between copies of the game is free, at the next write after a failed one, when the
// store closes), more than once, and to other values than the caller saw, since another copy of
// the game may have written meanwhile. So a change owns everything it uses: its function is a
// plain function (a lambda that captures nothing converts to one; one that captures does not),
// and its data is a value copied into the change, never a pointer, a reference, a view or
// something callable that could reach back into the caller.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

class PrefsValues;

namespace detail {

template <class T>
struct RefersElsewhere : std::false_type {};
template <class T>
struct RefersElsewhere<std::reference_wrapper<T>> : std::true_type {};
template <class C, class Tr>
struct RefersElsewhere<std::basic_string_view<C, Tr>> : std::true_type {};
template <class T, std::size_t N>
struct RefersElsewhere<std::span<T, N>> : std::true_type {};

}  // namespace detail

// What a change may carry: a value of its own, copied in whole.
template <class T>
concept PrefsChangeData =
    std::is_object_v<T> && std::copy_constructible<T> && !std::is_pointer_v<T> &&
    !std::is_member_pointer_v<T> && !std::is_array_v<T> &&
    !detail::RefersElsewhere<std::remove_cv_t<T>>::value &&
    !std::is_invocable_v<const T&, PrefsValues&>;

class PrefsChange {
  public:
    template <PrefsChangeData Data>
    using Apply = void (*)(const Data&, PrefsValues&);

    // `what` names the change in log lines ("a finished game", a key).
    template <PrefsChangeData Data>
    PrefsChange(std::string what, Data data, std::type_identity_t<Apply<Data>> apply)
        : what_(std::move(what)),
          body_(std::make_shared<const Body<Data>>(std::move(data), apply)) {}
    template <PrefsChangeData Data>
    PrefsChange(std::string what, Data data, std::nullptr_t) = delete;

    void operator()(PrefsValues& values) const { body_->apply(values); }
    const std::string& what() const { return what_; }

  private:
    struct Base {
        virtual ~Base() = default;
        virtual void apply(PrefsValues& values) const = 0;
    };
    template <class Data>
    struct Body final : Base {
        Body(Data d, Apply<Data> f) : data(std::move(d)), fn(f) {}
        void apply(PrefsValues& values) const override { fn(data, values); }
        const Data data;
        const Apply<Data> fn;
    };

    std::string what_;
    std::shared_ptr<const Base> body_;  // shared by copies: it never changes
};

}  // namespace eng
