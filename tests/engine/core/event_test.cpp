/*
 * Checks the equality of delegates and the event type built on them. Equality matters because an
 * event finds the handler to remove by comparing delegates, so a method delegate built afresh can
 * remove an earlier one.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Receiver {
    int hits = 0;
    void Hit(int n) { hits += n; }
    void Other(int n) { hits -= n; }
};

void Free(int) {}

TEST(Events, DelegatesCompareByReceiverAndOperation) {
    Receiver a, b;
    EXPECT_TRUE((Delegate<void(int)>(&a, &Receiver::Hit) == Delegate<void(int)>(&a, &Receiver::Hit)));
    EXPECT_FALSE((Delegate<void(int)>(&a, &Receiver::Hit) == Delegate<void(int)>(&b, &Receiver::Hit)));
    EXPECT_FALSE((Delegate<void(int)>(&a, &Receiver::Hit) == Delegate<void(int)>(&a, &Receiver::Other)));
    EXPECT_TRUE((Delegate<void(int)>(&Free) == Delegate<void(int)>(&Free)));
    Delegate<void(int)> lambda([](int) {});
    Delegate<void(int)> copy = lambda;
    EXPECT_TRUE(copy == lambda);
    // Two lambdas with the same text are still different handlers; only copies of one delegate
    // compare equal.
    EXPECT_FALSE((lambda == Delegate<void(int)>([](int) {})));
}

TEST(Events, AddRemoveAndInvokeOverASnapshot) {
    Receiver a;
    Event<int> e;
    e += Delegate<void(int)>(&a, &Receiver::Hit);
    e += Delegate<void(int)>(&a, &Receiver::Hit);
    e(2);
    EXPECT_EQ(a.hits, 4);
    // Takes out one of the two equal entries, so the next call adds 1 once: 4 + 1 = 5.
    e -= Delegate<void(int)>(&a, &Receiver::Hit);
    e(1);
    EXPECT_EQ(a.hits, 5);
    EXPECT_FALSE(e.Remove(Delegate<void(int)>(&a, &Receiver::Other)));
    // a handler removing itself while the event runs does not disturb the run
    Event<int> f;
    int calls = 0;
    Delegate<void(int)> self;
    // The lambda captures self by reference, so it sees the delegate assigned here when it runs
    // later.
    self = Delegate<void(int)>([&](int) { ++calls; f.Remove(self); });
    f += self;
    f += [&](int) { ++calls; };
    f(0);
    EXPECT_EQ(calls, 2);
    f(0);
    EXPECT_EQ(calls, 3);
}

}  // namespace
