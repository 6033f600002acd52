/*
 * Checks the order in which a Signal calls its receivers and what it does when they change things
 * while it is emitting. A receiver may disconnect another, connect a new one, free an owner or
 * destroy the signal itself. The tests count or list the calls that still get through.
 */
#include <gtest/gtest.h>

#include "platform/scene/Node.h"
#include "platform/base/Signal.h"

using namespace qm;

TEST(Signal, ReceiversRunInConnectionOrderWithTheirArguments) {
    Signal<int, const std::string&> changed;
    std::vector<std::string> heard;
    changed.connect([&](int n, const std::string& s) { heard.push_back("a" + std::to_string(n) + s); });
    changed.connect([&](int n, const std::string& s) { heard.push_back("b" + std::to_string(n) + s); });
    changed.emit(7, "x");
    EXPECT_EQ(heard, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(Signal, ChangesDuringAnEmissionAreSafe) {
    Signal<> s;
    std::vector<int> heard;
    // The first receiver captures this by reference, so it is declared ahead of it and gets the
    // real id before the first emission.
    ConnectionId second = 0;
    s.connect([&] {
        heard.push_back(1);
        s.disconnect(second);                   // a later receiver goes away
        s.connect([&] { heard.push_back(9); });  // a new one waits for the next emission
    });
    second = s.connect([&] { heard.push_back(2); });
    s.emit();
    EXPECT_EQ(heard, (std::vector<int>{1}));
    heard.clear();
    s.emit();
    // The 9 comes from the receiver added in the first emission. This emission adds another, which
    // has to wait in turn, so there is one 9 and not two.
    EXPECT_EQ(heard, (std::vector<int>{1, 9}));
}

TEST(Signal, AReceiverWhoseOwnerIsGoneIsNeverCalled) {
    Signal<> s;
    int calls = 0;
    auto owner = std::make_unique<Node>("Owner");
    s.connect(owner.get(), [&] { ++calls; });
    s.connect([&] { owner.reset(); });  // freed in the middle of an emission
    s.connect(owner.get(), [&] { ++calls; });
    s.emit();
    // The first owned receiver ran before the owner was freed, the last one was skipped. Both are
    // then dropped, which leaves the connection without an owner.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.connection_count(), 1u);
}

TEST(Signal, TheEmitterMayBeDestroyedByAReceiver) {
    auto s = std::make_unique<Signal<>>();
    int later = 0;
    s->connect([&] { s.reset(); });
    s->connect([&] { ++later; });
    s->emit();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(s, nullptr);
}

TEST(Signal, AOnceConnectionRunsOnce) {
    Signal<int> s;
    int sum = 0;
    s.connect_once(nullptr, [&](int n) { sum += n; });
    s.emit(3);
    s.emit(4);
    EXPECT_EQ(sum, 3);
}
