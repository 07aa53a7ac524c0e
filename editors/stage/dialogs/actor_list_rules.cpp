/*
 * Turns the project's actor list into the dialog's entries, in list order, and finds the row to
 * select first.
 */
#include "editors/stage/dialogs/actor_list_rules.h"

#include "core/model/actor.h"

#include <cstring>

std::vector<ActorListEntry> actor_list_entries(const List* actors, const ActorListOptions& options)
{
    std::vector<ActorListEntry> entries;
    if (options.offerNone)
        entries.push_back(ActorListEntry{"- none -", nullptr});
    if (!actors)
        return entries;
    // Walks until it reaches a node with no next, so that last node is never listed.
    for (Node* n = actors->head; n->next; n = n->next) {
        Actor* actor = reinterpret_cast<Actor*>(n);
        if (actor == options.excluded)
            continue;
        std::string text = actor->name;
        if (!actor->object) {
            // GLOBALS is never listed, even when actors without an object are requested.
            if (!options.listWithoutObject || std::strcmp(actor->name, GLOBALS_ACTOR_NAME) == 0)
                continue;
            if (options.markWithoutObject)
                text += "*";
        }
        entries.push_back(ActorListEntry{text, actor});
    }
    return entries;
}

int actor_list_initial_row(const std::vector<ActorListEntry>& entries, const Actor* selected)
{
    // With no selected actor the search is skipped. For example, with offerNone set and the actor
    // not found, row 0 ("- none -") is chosen.
    for (std::size_t i = 0; selected && i < entries.size(); ++i)
        if (entries[i].actor == selected)
            return int(i);
    if (!entries.empty() && !entries.front().actor)
        return 0;
    return -1;
}
