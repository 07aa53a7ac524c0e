#include "core/kernel/list.h"

namespace {

void link_between(Node* node, Node* before, Node* after)
{
    node->prev = before;
    node->next = after;
    before->next = node;
    after->prev = node;
}

// Moves the first count nodes of source to the end of target in one splice.
void move_front_nodes(List* target, List* source, int count)
{
    if (count <= 0)
        return;
    Node* first = source->front.next;
    Node* last = first;
    for (int i = 1; i < count; ++i)
        last = last->next;
    Node* after = last->next;
    source->front.next = after;
    after->prev = &source->front;
    Node* before = target->back.prev;
    before->next = first;
    first->prev = before;
    last->next = &target->back;
    target->back.prev = last;
}

// Merges the run of left_count nodes at the front of source with the
// right_count nodes that follow it onto the end of destination. The left node
// is taken unless it must come after the right one, so equal nodes keep
// their order.
template <typename Compare>
void merge_runs(List* destination, List* source, int left_count, int right_count, Compare&& compare)
{
    Node* a = source->front.next;
    Node* b = a;
    for (int i = 0; i < left_count; ++i)
        b = b->next;
    while (left_count > 0 && right_count > 0) {
        Node* taken;
        if (compare(a, b) > 0) {
            taken = b;
            b = b->next;
            --right_count;
        } else {
            taken = a;
            a = a->next;
            --left_count;
        }
        list_remove(taken);
        list_add_tail(destination, taken);
    }
    // One run is used up; the rest of the other follows unchanged.
    move_front_nodes(destination, source, left_count + right_count);
}

template <typename Compare> void merge_sort(List* list, Compare&& compare)
{
    List work;
    list_new(&work);
    const int count = list_count(list);
    list_append_all(&work, list);
    if (count <= 1) {
        list_append_all(list, &work);
        return;
    }

    // Runs of width w are merged pairwise from source into destination;
    // the two lists swap roles after each pass.
    List* source = &work;
    List* destination = list;
    for (int width = 1; width < count; width *= 2) {
        int remaining = count;
        while (remaining > 0) {
            if (remaining < width + 1) {
                // No partner run: the rest goes across unchanged.
                move_front_nodes(destination, source, remaining);
                break;
            }
            int right = remaining - width < width ? remaining - width : width;
            merge_runs(destination, source, width, right, compare);
            remaining -= width + right;
        }
        List* swap = source;
        source = destination;
        destination = swap;
    }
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

int list_count(const List* list)
{
    int count = 0;
    for (const Node* n = list->front.next; n->next; n = n->next)
        ++count;
    return count;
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
    before->next = first;
    first->prev = before;
    last->next = &target->back;
    target->back.prev = last;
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
