// Intrusive doubly linked lists, which hold every collection of the data
// model. A listed record starts with a Node; the list never owns its nodes:
// owners unlink each record and free it with its own free routine.
#pragma once

struct Node {
    Node* next;
    Node* prev;
};

// The header holds two sentinel nodes: `front` stands before the first
// element and `back` after the last one. Their links are also readable under
// the names head (the first element, or the back sentinel when the list is
// empty), tail (always null) and tailpred (the last element, or the front
// sentinel when empty). Invariants:
//   - empty list: head == &back and tailpred == &front;
//   - the first element's prev is &front, the last element's next is &back;
//   - a node is a real element exactly when its next is non-null (back.next
//     is null), and walking back, when its prev is non-null (front.prev is
//     null).
// So a forward walk is `for (Node* n = list->head; n->next; n = n->next)` and a
// backward walk `for (Node* n = list->tailpred; n->prev; n = n->prev)`.
// The names head, tail and tailpred share the sentinels' storage (a union of
// layout-compatible members); they are for reading. The links are written
// only through Node pointers, by the routines below.
struct List {
    union {
        Node front;
        struct {
            Node* head;
            Node* front_prev; // always null
        };
    };
    union {
        Node back;
        struct {
            Node* tail; // always null
            Node* tailpred;
        };
    };
};

// Makes list empty. A List must be set up with list_new before any other use.
void list_new(List* list);

bool list_is_empty(const List* list);
// The number of elements in the list.
int list_count(const List* list);

// Links node first or last.
void list_add_head(List* list, Node* node);
void list_add_tail(List* list, Node* node);

// Links node directly after the element after; with a null after, at the head.
void list_insert(List* list, Node* node, Node* after);

// Unlinks node from whatever list holds it; its own links are left as they were.
void list_remove(Node* node);

// Unlinks and returns the first or last node, or null when the list is empty.
Node* list_rem_head(List* list);
Node* list_rem_tail(List* list);

// Order of two elements: > 0 when a must come after b.
using ListCompare = int (*)(const Node* a, const Node* b);
using ListCompareWith = int (*)(const Node* a, const Node* b, void* context);

// Sorts the list in place with a stable bottom-up merge sort on the links:
// elements that compare equal keep their order. Allocates nothing; compare
// only ever sees real elements.
void list_sort(List* list, ListCompare compare);
void list_sort(List* list, ListCompareWith compare, void* context);

// Moves every node of source to the end of target, in order; source ends empty.
void list_append_all(List* target, List* source);
