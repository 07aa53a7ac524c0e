// The actors of one evaluation by name: the tracks look up the actors their
// bars name (tracked objects, followed paths, associated actors) once per
// actor and frame, which on a long actor list costs a walk of the whole list
// each time. The index finds the same actor as find_actor (the first of the
// list with that exact name) in constant time; it holds pointers into the
// list, so it lives only while the list stays as it is.
#pragma once

#include <string_view>
#include <unordered_map>

struct Actor;
struct List;

class ActorNameIndex {
public:
    // Indexes every named actor of the list. False (and the index empty)
    // when memory ran out; lookups then walk the list.
    bool Build(const List* list);
    void Clear();
    bool Ready() const { return ready_; }

    // The first actor of the indexed list whose name equals `name`; null for
    // an empty or over-long name, or none.
    Actor* Find(const char* name) const;

private:
    std::unordered_map<std::string_view, Actor*> byName_;
    bool ready_ = false;
};
