/*
 * Clones actors in three passes. The first makes deep copies linked to their sources, the second
 * names each copy against the project and the earlier copies, and the third raises positions and
 * points references among the copies at the copies.
 */
#include "editors/stage/stage_clone.h"

#include "core/kernel/strings.h"
#include "core/model/actor.h"

#include <cstring>

namespace {

Actor* node_actor(Node* n)
{
    return reinterpret_cast<Actor*>(n);
}

void raise_positions(Actor* actor)
{
    for (Node* n = actor->bars[BARS_POSITION].head; n->next; n = n->next) {
        Bar* bar = reinterpret_cast<Bar*>(n);
        // Only position bars in the position track move; the z of their first vector rises by
        // CLONE_RAISE.
        if (bar_type(bar) != BAR_POSITION)
            continue;
        Vector p = bar_vector(bar, 0);
        p.z += CLONE_RAISE;
        bar_set_vector(bar, 0, &p);
    }
}

// The bars of the type in the track that name `from` name `to` instead. 0
// when a name could not be copied.
int rename_references(List* track, unsigned type, const char* from, const char* to)
{
    for (Node* n = track->head; n->next; n = n->next) {
        Bar* bar = reinterpret_cast<Bar*>(n);
        if (bar_type(bar) != type || !bar->name || std::strcmp(bar->name, from) != 0)
            continue;
        char* name = str_dup(to);
        if (!name)
            return 0;
        str_free(bar->name);
        bar->name = name;
    }
    return 1;
}

} // namespace

int clone_actors(const std::vector<Actor*>& sources, List* actors, List* copies)
{
    List made;
    list_new(&made);
    for (Actor* source : sources) {
        Actor* copy = copy_actor(source);
        // Any failure frees the copies made so far, leaving the project's list untouched.
        if (!copy) {
            free_actor_list(&made);
            return 0;
        }
        // The copy link is how the rename pass finds the source's name.
        copy->copy = source;
        list_add_tail(&made, &copy->node);
    }
    // Each copy joins the project for the while, so that the names of the
    // later copies are unique against the earlier ones too.
    int count = 0;
    for (Node* n = made.head; n->next;) {
        Actor* copy = node_actor(n);
        n = n->next;
        list_remove(&copy->node);
        make_unique_actor_name(copy, actors);
        list_add_tail(actors, &copy->node);
        ++count;
    }
    // Taking the tail count times and adding each one at the head gives back the copies in their
    // order and leaves the project's list as it was.
    for (int i = 0; i < count; ++i)
        list_add_head(&made, list_rem_tail(actors));

    for (Node* c = made.head; c->next; c = c->next) {
        Actor* copy = node_actor(c);
        const char* original = copy->copy->name;
        raise_positions(copy);
        for (Node* d = made.head; d->next; d = d->next) {
            Actor* other = node_actor(d);
            // Each copy is raised once here for every copy and once more above, so with two copies
            // every position bar rises by 3 × 10 = 30.
            raise_positions(other);
            if (!rename_references(&other->bars[BARS_POSITION], BAR_FOLLOW_PATH, original,
                                   copy->name) ||
                !rename_references(&other->bars[BARS_ALIGNMENT], BAR_TRACK, original, copy->name) ||
                !rename_references(&other->bars[BARS_ASSOCIATION], BAR_ASSOCIATION, original,
                                   copy->name)) {
                free_actor_list(&made);
                return 0;
            }
        }
    }
    list_append_all(copies, &made);
    return 1;
}
