#include "animation/actor_index.h"

#include "core/model/actor.h"

#include <cstring>
#include <new>

namespace {

// A name field as text: up to its end, or the whole field when it fills it.
std::string_view field_text(const char* field)
{
    return std::string_view(field, strnlen(field, NAME_SIZE));
}

} // namespace

bool ActorNameIndex::Build(const List* list)
{
    Clear();
    try {
        for (Node* n = list->head; n->next; n = n->next) {
            Actor* actor = reinterpret_cast<Actor*>(n);
            if (actor->name[0])
                byName_.emplace(field_text(actor->name), actor); // the first one stays
        }
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    ready_ = true;
    return true;
}

void ActorNameIndex::Clear()
{
    byName_.clear();
    ready_ = false;
}

Actor* ActorNameIndex::Find(const char* name) const
{
    if (!name || !name[0] || strnlen(name, NAME_SIZE) >= NAME_SIZE)
        return nullptr;
    const auto found = byName_.find(std::string_view(name));
    return found == byName_.end() ? nullptr : found->second;
}
