/*
 * Implements a doubly linked list with two sentinel nodes inside each List: front.prev and
 * back.next are null, so a node whose next (or prev) is null is a sentinel, and a list is empty
 * when front.next is &back. Nodes are linked in place and are never allocated or freed here.
 * list_sort empties the list into a work list, then runs a stable bottom-up merge sort that passes
 * runs back and forth between two lists through move_front_nodes and merge_runs.
 */
#include "core/list.h"

namespace {

void link_between(Node* node, Node* before, Node* after)
{
    node->prev = before;
    node->next = after;
    before->next = node;
    after->prev = node;
}

// Moves up to count nodes from the front of source to the end of target and
// returns how many were moved.
int move_front_nodes(List* target, List* source, int count)
{
    int moved = 0;
    while (moved < count) {
        Node* node = list_rem_head(source);
        if (!node)
            break;
        list_add_tail(target, node);
        ++moved;
    }
    return moved;
}

template <typename Compare>
void merge_runs(List* destination, List* left, List* right, Compare&& compare)
{
    for (;;) {
        Node* a = left->front.next;
        Node* b = right->front.next;
        // A null next means the front node is the back sentinel, so that run is used up and the
        // rest of the other run is spliced on whole.
        if (!a->next) {
            list_append_all(destination, right);
            return;
        }
        if (!b->next) {
            list_append_all(destination, left);
            return;
        }
        // On a tie (compare returns 0 or less) the left node is taken, and left always holds the
        // earlier run, so equal nodes keep their order.
        Node* taken = compare(a, b) > 0 ? b : a;
        list_remove(taken);
        list_add_tail(destination, taken);
    }
}

template <typename Compare>
void merge_sort(List* list, Compare&& compare)
{
    List work;
    list_new(&work);
    int count = 0;
    for (Node* node; (node = list_rem_head(list)) != nullptr; ++count)
        list_add_tail(&work, node);
    if (count <= 1) {
        list_append_all(list, &work);
        return;
    }

    List* source = &work;
    List* destination = list;
    List left;
    List right;
    list_new(&left);
    list_new(&right);
    // Each pass merges neighbouring runs of width nodes from source into destination, then the two
    // swap. With count 5: width 1 merges (1,1),(1,1) and moves the last node across; width 2
    // merges (2,2) and moves 1; width 4 merges (4,1).
    for (int width = 1; width < count; width *= 2) {
        int remaining = count;
        while (remaining > 0) {
            if (remaining < width + 1) {
                // No partner run: the rest goes across unchanged.
                move_front_nodes(destination, source, remaining);
                break;
            }
            // The right run may get fewer than width nodes when remaining lies between width + 1
            // and 2·width.
            remaining -= move_front_nodes(&left, source, width);
            remaining -= move_front_nodes(&right, source, width);
            merge_runs(destination, &left, &right, compare);
        }
        List* swap = source;
        source = destination;
        destination = swap;
    }
    // After the last swap the sorted nodes are in source, which is the work list after an odd
    // number of passes.
    if (source != list)
        list_append_all(list, source);
}

} // namespace

void list_new(List* list)
{
    list->front.next = &list->back;
    list->front.prev = nullptr;
    list->back.next = nullptr;
    list->back.prev = &list->front;
}

bool list_is_empty(const List* list)
{
    return list->front.next == &list->back;
}

void list_add_head(List* list, Node* node)
{
    link_between(node, &list->front, list->front.next);
}

void list_add_tail(List* list, Node* node)
{
    link_between(node, list->back.prev, &list->back);
}

void list_insert(List* list, Node* node, Node* after)
{
    if (!after) {
        list_add_head(list, node);
        return;
    }
    link_between(node, after, after->next);
}

void list_remove(Node* node)
{
    // The node's own links are left as they were; the node counts as unlinked only by convention.
    node->prev->next = node->next;
    node->next->prev = node->prev;
}

Node* list_rem_head(List* list)
{
    Node* node = list->front.next;
    if (!node->next)
        return nullptr;
    list_remove(node);
    return node;
}

Node* list_rem_tail(List* list)
{
    Node* node = list->back.prev;
    if (!node->prev)
        return nullptr;
    list_remove(node);
    return node;
}

void list_append_all(List* target, List* source)
{
    if (list_is_empty(source))
        return;
    Node* first = source->front.next;
    Node* last = source->back.prev;
    Node* before = target->back.prev;
    // Splices the whole chain in constant time; the empty check above matters because first would
    // otherwise be source's back sentinel.
    before->next = first;
    first->prev = before;
    last->next = &target->back;
    target->back.prev = last;
    // Resets source, whose sentinels would otherwise still point at nodes that now belong to
    // target.
    list_new(source);
}

void list_sort(List* list, ListCompare compare)
{
    merge_sort(list, [compare](const Node* a, const Node* b) { return compare(a, b); });
}

void list_sort(List* list, ListCompareWith compare, void* context)
{
    merge_sort(list,
               [compare, context](const Node* a, const Node* b) { return compare(a, b, context); });
}
