/*
 * Checks the small list-based containers and the helper functions for plain vectors. The queue and
 * the stack are driven through sequences of adds and removals, and the helpers are run on short
 * lists whose full contents are compared afterwards. A shared rule runs through the tests: reading
 * from an empty container gives the element type's empty value, and a position outside the list
 * changes nothing.
 */
#include "engine/time/Clock.h"
#include "foundation/ArrayHelper.h"
#include "foundation/CollectionExtend.h"
#include "foundation/ItsAlmostAStack.h"
#include "foundation/ListQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// These probes turn a missing or deleted method into false instead of a compile error, so a test
// can state that a call must not compile.
template <class Q>
concept CanAdd = requires(Q q) { q.Add(1); };
template <class Q>
concept CanInsert = requires(Q q) { q.Insert(0, 1); };
template <class Q>
concept CanSort = requires(Q q) { q.Sort(); };
template <class Q>
concept CanReverse = requires(Q q) { q.Reverse(); };
template <class Q>
concept CanAddRange = requires(Q q, std::vector<int> v) { q.AddRange(v); };
template <class Q>
concept CanInsertRange = requires(Q q, std::vector<int> v) { q.InsertRange(0, v); };

TEST(ListQueueTest, FirstInFirstOut) {
    ListQueue<int> q;
    for (int i : {1, 2, 3}) q.Enqueue(i);
    EXPECT_EQ(q.Peek(), 1);
    EXPECT_EQ(q.Dequeue(), 1);
    EXPECT_EQ(q.Dequeue(), 2);
    EXPECT_EQ(q.Count(), 1);
    EXPECT_EQ(q[0], 3);
}

TEST(ListQueueTest, ReadsAndRemovesLikeAList) {
    ListQueue<std::string> q;
    for (const char* s : {"a", "b", "c", "b"}) q.Enqueue(s);
    EXPECT_EQ(q.IndexOf("b"), 1);
    EXPECT_TRUE(q.Contains("c"));
    // Takes out the first equal item only: the "b" at position 1 goes and the one at the end
    // stays.
    EXPECT_TRUE(q.Remove("b"));
    EXPECT_EQ(Strings(q.begin(), q.end()), (Strings{"a", "c", "b"}));
    q.RemoveAt(0);
    // Position 7 is past the end, so this call leaves the list as it is.
    q.RemoveAt(7);
    EXPECT_EQ(Strings(q.begin(), q.end()), (Strings{"c", "b"}));
    q.Clear();
    EXPECT_EQ(q.Count(), 0);
}

TEST(ListQueueTest, EmptyQueueGivesTheEmptyValue) {
    ListQueue<std::string> q;
    EXPECT_EQ(q.Peek(), "");
    EXPECT_EQ(q.Dequeue(), "");
    EXPECT_EQ(q.Count(), 0);
}

TEST(ListQueueTest, OrderChangingListOperationsAreRefused) {
    // Checked while compiling: if one of these operations became callable, the test file would no
    // longer build.
    static_assert(!CanAdd<ListQueue<int>>);
    static_assert(!CanAddRange<ListQueue<int>>);
    static_assert(!CanInsert<ListQueue<int>>);
    static_assert(!CanInsertRange<ListQueue<int>>);
    static_assert(!CanReverse<ListQueue<int>>);
    static_assert(!CanSort<ListQueue<int>>);
    // The same probes do see the operations on a type that has them.
    struct Open {
        void Add(int) {}
        void Sort() {}
    };
    static_assert(CanAdd<Open> && CanSort<Open>);
    SUCCEED();
}

TEST(ItsAlmostAStackTest, LastInFirstOutWithRemovalAnywhere) {
    ItsAlmostAStack<std::string> s;
    for (const char* x : {"a", "b", "c"}) s.Push(x);
    EXPECT_EQ(s.Peek(), "c");
    s.Remove("b");
    EXPECT_EQ(s.items, (Strings{"a", "c"}));
    EXPECT_TRUE(s.Contains("a"));
    EXPECT_FALSE(s.Contains("b"));
    EXPECT_EQ(s.Pop(), "c");
    EXPECT_EQ(s.Pop(), "a");
    EXPECT_EQ(s.Pop(), "");
    EXPECT_EQ(s.Peek(), "");
    EXPECT_EQ(s.Count(), 0);
}

TEST(ItsAlmostAStackTest, RemovesByPositionAndFirstEqualFromTheBottom) {
    ItsAlmostAStack<int> s;
    for (int x : {5, 6, 5, 7}) s.Push(x);
    // The search starts at the bottom, so of the two fives the older one at position 0 goes.
    s.Remove(5);
    EXPECT_EQ(s.items, (std::vector<int>{6, 5, 7}));
    s.RemoveAt(2);
    EXPECT_EQ(s.items, (std::vector<int>{6, 5}));
    s.RemoveAt(-1);
    // With two items left, position 2 is one past the top and is ignored just like -1.
    s.RemoveAt(2);
    EXPECT_EQ(s.Count(), 2);
    ItsAlmostAStack<int*> ptrs;
    EXPECT_EQ(ptrs.Pop(), nullptr);
}

// The target is the element found at "to" before the move. From 0 to 3, "a" lands in front of "d"
// and so ends at position 2. From 1 to 2, "b" already stands in front of "c", so nothing changes.
TEST(CollectionExtendTest, MoveEndsJustInFrontOfTheTargetElement) {
    struct Case {
        int from, to;
        Strings expected;
    };
    const Case cases[] = {
        {0, 3, {"b", "c", "a", "d"}},
        {3, 0, {"d", "a", "b", "c"}},
        {1, 2, {"a", "b", "c", "d"}},
        {2, 1, {"a", "c", "b", "d"}},
        {1, 1, {"a", "b", "c", "d"}},
        {0, 4, {"a", "b", "c", "d"}},   // outside: no change
        {-1, 2, {"a", "b", "c", "d"}},  // outside: no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Strings l{"a", "b", "c", "d"};
        CollectionExtend::Move(l, c.from, c.to);
        EXPECT_EQ(l, c.expected);
    }
}

TEST(CollectionExtendTest, MoveByItem) {
    int a = 1, b = 2, c = 3;
    std::vector<int*> l{&a, &b, &c};
    CollectionExtend::Move(l, &c, 0);
    EXPECT_EQ(l, (std::vector<int*>{&c, &a, &b}));
    int other = 0;
    CollectionExtend::Move(l, &other, 0);
    // An item that is not in the list, or a null one, leaves the order alone. The cast gives the
    // null its pointer type so that it is taken as an item.
    CollectionExtend::Move(l, static_cast<int*>(nullptr), 2);
    EXPECT_EQ(l, (std::vector<int*>{&c, &a, &b}));
    std::vector<int> ints{4, 5, 6};
    // In a list of ints, Move with two numbers would read the first as a position, so moving by
    // value goes through a separate name.
    CollectionExtend::MoveItem(ints, 6, 0);
    EXPECT_EQ(ints, (std::vector<int>{6, 4, 5}));
}

TEST(CollectionExtendTest, PeekPopCopy) {
    Strings l{"x", "y"};
    Strings copy = CollectionExtend::Copy(l);
    EXPECT_EQ(copy, l);
    // These helpers work on the front of the list, unlike the stack above, which takes from the
    // end.
    EXPECT_EQ(CollectionExtend::Peek(l), "x");
    EXPECT_EQ(CollectionExtend::Pop(l), "x");
    EXPECT_EQ(l, Strings{"y"});
    EXPECT_EQ(copy.size(), 2u);
    Strings empty;
    EXPECT_EQ(CollectionExtend::Peek(empty), "");
    EXPECT_EQ(CollectionExtend::Pop(empty), "");
    EXPECT_TRUE(empty.empty());
}

TEST(CollectionExtendTest, RandomElementCoversTheListAndIsEmptySafe) {
    std::vector<int> l{1, 2, 3};
    std::set<int> seen;
    // With 200 draws from three elements, missing one by chance is practically impossible, so a
    // gap means that an element cannot be reached.
    for (int i = 0; i < 200; ++i) seen.insert(CollectionExtend::RandomElement(l));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    std::array<int, 2> arr{7, 8};
    std::set<int> arrSeen;
    for (int i = 0; i < 100; ++i) arrSeen.insert(CollectionExtend::RandomElement(arr));
    EXPECT_EQ(arrSeen, (std::set<int>{7, 8}));
    EXPECT_EQ(CollectionExtend::RandomElement(std::vector<int>{}), 0);
}

TEST(CollectionExtendTest, ShuffleReordersACopy) {
    std::vector<int> src(20);
    for (int i = 0; i < 20; ++i) src[static_cast<size_t>(i)] = i;
    std::vector<int> before = src;
    std::vector<int> shuffled = CollectionExtend::Shuffle(src);
    EXPECT_EQ(src, before);
    // With 20 elements, a shuffle that lands on the starting order is too rare to matter.
    EXPECT_NE(shuffled, src);
    // Sorting the result shows that nothing was lost or doubled, since the source was already in
    // order.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, src);
}

// A positive count rotates to the right and wraps at the length: for three items, 4 acts like 1
// and -1 acts like 2.
TEST(ArrayHelperTest, ShiftRotates) {
    struct Case {
        long long n;
        Strings expected;
    };
    const Case cases[] = {
        {0, {"a", "b", "c"}}, {1, {"c", "a", "b"}}, {2, {"b", "c", "a"}},
        {3, {"a", "b", "c"}}, {4, {"c", "a", "b"}}, {-1, {"b", "c", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(ArrayHelper::Shift(Strings{"a", "b", "c"}, c.n), c.expected);
    }
    EXPECT_TRUE(ArrayHelper::Shift(Strings{}, 5).empty());
}

TEST(ArrayHelperTest, GetSafeGrowsTheList) {
    Strings l{"a"};
    EXPECT_EQ(ArrayHelper::GetSafe(l, 0), "a");
    EXPECT_EQ(ArrayHelper::GetSafe(l, 1), "");
    EXPECT_EQ(l.size(), 2u);
    // Reading position 4 fills the list up with empty values to size 5, whereas a negative
    // position gives the empty value without growing it.
    EXPECT_EQ(ArrayHelper::GetSafe(l, 4), "");
    EXPECT_EQ(l.size(), 5u);
    EXPECT_EQ(ArrayHelper::GetSafe(l, -1), "");
    EXPECT_EQ(l.size(), 5u);
}

}  // namespace
