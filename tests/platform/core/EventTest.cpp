/*
 * Checks the order in which an Event calls its listeners, the ways to remove them, and what
 * happens when the list changes or a listener's object is destroyed. Listeners note their calls in
 * a vector or in the shared journal.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "support/RuntimeFixture.h"
#include "support/TestTypes.h"

using namespace engine;

namespace {

// The id goes in the hundreds, so 107 reads as listener 1 called with 7.
struct Listener {
    std::vector<int>* calls;
    int id;
    void On(int v) { calls->push_back(id * 100 + v); }
};

TEST(EventTest, OrderedAndRemovableByTokenOrMember) {
    Event<int> e;
    std::vector<int> calls;
    Listener a{&calls, 1}, b{&calls, 2};
    e.Add(&a, &Listener::On);
    auto t = e.Add([&](int v) { calls.push_back(v); });
    e.Add(&b, &Listener::On);
    e.Raise(7);
    EXPECT_EQ(calls, (std::vector<int>{107, 7, 207}));
    calls.clear();
    e.Remove(&a, &Listener::On);
    e.Remove(t);
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{201}));
    e.Remove(&b, &Listener::On);
    EXPECT_FALSE(e.HasListeners());
    e.Raise(1); // no listeners: nothing happens
}

TEST(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<> e;
    std::vector<std::string> calls;
    // Captured by reference: the first listener runs only at Raise, when both tokens have been
    // assigned.
    Event<>::Token second = 0, self = 0;
    self = e.Add([&] {
        calls.push_back("first");
        e.Remove(self);   // one-shot
        e.Remove(second); // removed, but this raise still reaches it
        e.Add([&] { calls.push_back("added"); });
    });
    second = e.Add([&] { calls.push_back("second"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    e.Raise();
    // Both removals and the addition have taken effect by now.
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

class EventObjects : public testing_support::RuntimeFixture {};

TEST_F(EventObjects, ListenerOnADestroyedObjectIsSkipped) {
    Event<> e;
    auto* r = Create("L")->AddComponent<testing_support::Recorder>();
    e.Add(r, &testing_support::Recorder::Ping);
    Object::Destroy(r->gameObject());
    Step();
    // Cleared after the Step that carries out the destruction, so only a call made by Raise could
    // fill it.
    testing_support::Journal().clear();
    e.Raise();
    EXPECT_TRUE(testing_support::Journal().empty());
    EXPECT_FALSE(e.HasListeners());
}

} // namespace
