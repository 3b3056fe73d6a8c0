// A change handed to the preferences store owns what it uses: one that could reach back into its
// caller (a capturing lambda, a pointer, a reference, a view, something callable) cannot be
// made, and one that is made still works after everything of its caller is gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/MemoryPrefs.h"

namespace {

using eng::PrefsChange;
using eng::PrefsValues;

struct Game {
    int mode;
    float time;
};

void Store(const Game& g, PrefsValues& p) {
    p.setFloat("RecordTime0_" + std::to_string(g.mode), g.time);
}

// Whether a change can be made from data of type D and a function of type F.
template <class D, class F>
constexpr bool Makes = std::is_constructible_v<PrefsChange, std::string, D, F>;

using StoreFn = void (*)(const Game&, PrefsValues&);

bool flag = false;
auto capturesByReference = [](bool& f) { return [&f](const Game&, PrefsValues&) { f = true; }; };
auto capturesByValue = [](int n) { return [n](const Game&, PrefsValues& p) { p.setInt("n", n); }; };
auto capturesNothing = [](const Game&, PrefsValues& p) { p.setInt("n", 1); };

// A plain function, or a lambda that captures nothing, with data held by value.
static_assert(Makes<Game, StoreFn>);
static_assert(Makes<Game, decltype(capturesNothing)>);
static_assert(Makes<std::string, void (*)(const std::string&, PrefsValues&)>);
// A lambda that captures anything is no plain function, whatever it captures.
static_assert(!Makes<Game, decltype(capturesByReference(flag))>);
static_assert(!Makes<Game, decltype(capturesByValue(1))>);
static_assert(!Makes<Game, std::function<void(const Game&, PrefsValues&)>>);
// Data that points elsewhere, or that is itself a function to call, is refused.
static_assert(!Makes<bool*, void (*)(bool* const&, PrefsValues&)>);
static_assert(!Makes<const char*, void (*)(const char* const&, PrefsValues&)>);
static_assert(!Makes<std::reference_wrapper<bool>,
                     void (*)(const std::reference_wrapper<bool>&, PrefsValues&)>);
static_assert(!Makes<std::string_view, void (*)(const std::string_view&, PrefsValues&)>);
static_assert(!Makes<std::span<int>, void (*)(const std::span<int>&, PrefsValues&)>);
using Callable = std::function<void(PrefsValues&)>;
static_assert(!Makes<Callable, void (*)(const Callable&, PrefsValues&)>);
// And no change without a function.
static_assert(!Makes<Game, std::nullptr_t>);

// Made inside a function that has returned, from data that is gone: a store that applies it
// later (after a lock, at a retry) still writes what the caller meant.
PrefsChange MadeAndForgotten() {
    auto game = std::make_unique<Game>(Game{1, 61.5f});
    PrefsChange change("a finished game", *game, &Store);
    game.reset();
    return change;
}

}  // namespace

TEST(PrefsChange, AppliesItsOwnDataAsOftenAsAsked) {
    const PrefsChange change = MadeAndForgotten();
    EXPECT_EQ(change.what(), "a finished game");
    eng::PrefsImage first, again({{"RecordTime0_1", 90.0f}});
    change(first);
    const PrefsChange copy = change;
    copy(again);
    change(again);
    EXPECT_FLOAT_EQ(first.getFloat("RecordTime0_1"), 61.5f);
    EXPECT_FLOAT_EQ(again.getFloat("RecordTime0_1"), 61.5f);
    EXPECT_EQ(again.values().size(), 1u);
}
