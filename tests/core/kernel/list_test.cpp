/*
 * Tests the sentinel-based doubly linked list. Item puts its Node first, so a Node pointer from
 * the list can be cast back to its Item. The forward walk stops at the back sentinel, whose next
 * is null, and the backward walk stops at the front sentinel, whose prev is null. keys() runs both
 * walks and requires them to agree. The fixture starts with an empty list and eight unlinked items
 * whose key and order both equal their index. The sort tests use order to check that equal keys
 * keep their input order.
 */
#include "core/kernel/list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// node must stay the first member, because every cast between Node* and Item* depends on the two
// sharing one address.
struct Item {
    Node node;
    int key;
    int order;
};

int compare_keys(const Node* a, const Node* b)
{
    // The comparator returns a negative, zero or positive result by subtraction. The keys here are
    // small, so the difference cannot overflow.
    return reinterpret_cast<const Item*>(a)->key - reinterpret_cast<const Item*>(b)->key;
}

// Each call increments the int passed as context. This shows that list_sort forwards the context
// pointer to the comparator.
int compare_keys_counted(const Node* a, const Node* b, void* context)
{
    ++*static_cast<int*>(context);
    return compare_keys(a, b);
}

std::vector<int> forward_keys(const List* list)
{
    std::vector<int> keys;
    // The loop ends at the node whose next is null, which is the back sentinel. The sentinel is
    // therefore never read as an Item.
    for (Node* n = list->head; n->next; n = n->next)
        keys.push_back(reinterpret_cast<Item*>(n)->key);
    return keys;
}

std::vector<int> backward_keys(const List* list)
{
    std::vector<int> keys;
    // The walk starts at tailpred and ends at the front sentinel. The keys are reversed so they
    // compare directly with the forward walk.
    for (Node* n = list->tailpred; n->prev; n = n->prev)
        keys.push_back(reinterpret_cast<Item*>(n)->key);
    std::reverse(keys.begin(), keys.end());
    return keys;
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list_new(&list);
        for (int i = 0; i < 8; ++i)
            items[i] = Item{{nullptr, nullptr}, i, i};
    }

    // Both walks must agree: a broken back link shows up here.
    std::vector<int> keys() const
    {
        std::vector<int> forward = forward_keys(&list);
        EXPECT_EQ(forward, backward_keys(&list));
        return forward;
    }

    List list;
    Item items[8];
};

} // namespace

TEST_F(ListTest, EmptyListMeetsTheSentinelInvariants)
{
    EXPECT_TRUE(list_is_empty(&list));
    EXPECT_EQ(list.head, &list.back);
    EXPECT_EQ(list.tail, nullptr);
    // The address checks show the two sentinels overlap the header fields. front sits at head, so
    // its next is head and its prev is the null tail. back sits at tail, so its next is that same
    // null and its prev is tailpred.
    EXPECT_EQ(list.tailpred, &list.front);
    EXPECT_EQ(static_cast<void*>(list.tailpred), static_cast<void*>(&list.head));
    EXPECT_EQ(static_cast<void*>(list.head), static_cast<void*>(&list.tail));
    EXPECT_EQ(list.front.prev, nullptr);
    EXPECT_TRUE(keys().empty());
}

TEST_F(ListTest, ElementsLinkToTheSentinels)
{
    list_add_tail(&list, &items[1].node);
    list_add_tail(&list, &items[2].node);
    EXPECT_EQ(items[1].node.prev, &list.front);
    EXPECT_EQ(items[2].node.next, &list.back);
    EXPECT_EQ(list.head, &items[1].node);
    EXPECT_EQ(list.tailpred, &items[2].node);
    EXPECT_EQ(list.tail, nullptr);
}

TEST_F(ListTest, AddInsertAndRemove)
{
    list_add_tail(&list, &items[2].node);
    list_add_head(&list, &items[0].node);
    list_add_tail(&list, &items[4].node);
    // list_insert places the node after the one named. Passing null instead, as at the next
    // insert, puts the node at the head.
    list_insert(&list, &items[3].node, &items[2].node);
    list_insert(&list, &items[1].node, &items[0].node);
    list_insert(&list, &items[5].node, &items[4].node);
    EXPECT_EQ(keys(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    list_insert(&list, &items[6].node, nullptr);
    EXPECT_EQ(keys(), (std::vector<int>{6, 0, 1, 2, 3, 4, 5}));

    list_remove(&items[3].node);
    list_remove(&items[6].node);
    list_remove(&items[5].node);
    EXPECT_EQ(keys(), (std::vector<int>{0, 1, 2, 4}));

    EXPECT_EQ(list_rem_head(&list), &items[0].node);
    EXPECT_EQ(list_rem_tail(&list), &items[4].node);
    EXPECT_EQ(keys(), (std::vector<int>{1, 2}));
}

TEST_F(ListTest, RemovingFromAnEmptyListGivesNullAndKeepsItEmpty)
{
    EXPECT_EQ(list_rem_head(&list), nullptr);
    EXPECT_EQ(list_rem_tail(&list), nullptr);
    EXPECT_TRUE(list_is_empty(&list));

    list_add_head(&list, &items[0].node);
    EXPECT_EQ(list_rem_tail(&list), &items[0].node);
    // Removing the only node restores the empty sentinel state, so a further removal gives null.
    EXPECT_EQ(list_rem_head(&list), nullptr);
    EXPECT_EQ(list.head, &list.back);
    EXPECT_EQ(list.tailpred, &list.front);
}

TEST_F(ListTest, CountFollowsAddsAndRemoves)
{
    EXPECT_EQ(list_count(&list), 0);
    for (int i = 0; i < 5; ++i)
        list_add_tail(&list, &items[i].node);
    EXPECT_EQ(list_count(&list), 5);
    list_remove(&items[2].node);
    list_rem_head(&list);
    EXPECT_EQ(list_count(&list), 3);
    while (list_rem_tail(&list)) {
    }
    EXPECT_EQ(list_count(&list), 0);
}

TEST_F(ListTest, AppendAllMovesEveryNodeInOrder)
{
    List other;
    list_new(&other);
    list_add_tail(&list, &items[0].node);
    list_add_tail(&other, &items[1].node);
    list_add_tail(&other, &items[2].node);
    // Every node of other moves to the end of list in its order, and other is left empty.
    // Appending an empty list again changes nothing.
    list_append_all(&list, &other);
    EXPECT_TRUE(list_is_empty(&other));
    EXPECT_EQ(keys(), (std::vector<int>{0, 1, 2}));
    list_append_all(&list, &other);
    EXPECT_EQ(keys(), (std::vector<int>{0, 1, 2}));
}

TEST(ListSort, SortsEveryLengthAndKeepsEqualKeysInOrder)
{
    // Lengths around powers of two exercise the unpaired runs at a pass end.
    for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 100}) {
        std::vector<Item> items(static_cast<std::size_t>(n));
        List list;
        list_new(&list);
        for (int i = 0; i < n; ++i) {
            // Keys fall in 0..4, so any length above 5 has repeated keys. order records the input
            // position, so pairs sorted by key then order show that equal keys kept their order.
            items[i] = Item{{nullptr, nullptr}, (i * 7919) % 5, i};
            list_add_tail(&list, &items[i].node);
        }
        list_sort(&list, compare_keys);

        std::vector<std::pair<int, int>> sorted;
        for (Node* node = list.head; node->next; node = node->next) {
            auto* item = reinterpret_cast<Item*>(node);
            sorted.emplace_back(item->key, item->order);
        }
        ASSERT_EQ(sorted.size(), static_cast<std::size_t>(n)) << n;
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end())) << n;
        // Comparing both walks checks that the sort rebuilt the prev links as well as the next
        // links.
        EXPECT_EQ(forward_keys(&list), backward_keys(&list)) << n;
    }
}

TEST(ListSort, SortsDescendingInputAndPassesContext)
{
    Item items[6];
    List list;
    list_new(&list);
    for (int i = 0; i < 6; ++i) {
        items[i] = Item{{nullptr, nullptr}, 6 - i, i};
        list_add_tail(&list, &items[i].node);
    }
    int calls = 0;
    list_sort(&list, compare_keys_counted, &calls);
    EXPECT_EQ(forward_keys(&list), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_GT(calls, 0);
}

TEST(ListSort, AllEqualKeysKeepTheirOrder)
{
    Item items[5];
    List list;
    list_new(&list);
    for (int i = 0; i < 5; ++i) {
        items[i] = Item{{nullptr, nullptr}, 3, i};
        list_add_tail(&list, &items[i].node);
    }
    list_sort(&list, compare_keys);
    int expected = 0;
    // With every key equal, a stable sort must leave the nodes in insertion order 0..4.
    for (Node* node = list.head; node->next; node = node->next)
        EXPECT_EQ(reinterpret_cast<Item*>(node)->order, expected++);
}
