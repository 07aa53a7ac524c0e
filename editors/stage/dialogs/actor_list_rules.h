// Which actors the "Actor List" dialog lists and how: every actor in list
// order except an excluded one; an actor without an object in the current
// frame only on request (never GLOBALS), marked with "*" on request; a
// "- none -" entry first when offered.
#pragma once

#include <string>
#include <vector>

struct Actor;
struct List;

struct ActorListOptions {
    bool listWithoutObject = false;
    bool markWithoutObject = false;
    bool offerNone = false;
    const Actor* excluded = nullptr;
};

struct ActorListEntry {
    std::string text;
    Actor* actor = nullptr; // null for "- none -"
};

std::vector<ActorListEntry> actor_list_entries(const List* actors, const ActorListOptions& options);

// The entry selected when the dialog opens in single choice: the selected
// actor's, else "- none -" when offered, else none (-1).
int actor_list_initial_row(const std::vector<ActorListEntry>& entries, const Actor* selected);
