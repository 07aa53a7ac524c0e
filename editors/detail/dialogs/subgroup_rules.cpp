/*
 * Holds the subgroup rules that need no window: lookup by name, the refusal text for a typed name,
 * and the proposed bone subgroup name.
 */
#include "editors/detail/dialogs/subgroup_rules.h"

#include <cstring>

Subgroup* find_subgroup_named(const Object* object, const char* name)
{
    if (!object)
        return nullptr;
    for (Node* n = object->subgroups.head; n->next; n = n->next) {
        auto* s = reinterpret_cast<Subgroup*>(n);
        // The comparison is exact and case-sensitive. The first match in list order wins, and a
        // null object finds nothing.
        if (std::strncmp(s->name, name, NAME_SIZE) == 0)
            return s;
    }
    return nullptr;
}

const char* subgroup_name_refusal(const std::string& name)
{
    if (name.empty())
        return "Please enter a subgroup name";
    // size() counts bytes, so a non-ASCII name reaches the limit with fewer visible characters.
    if (name.size() > size_t(SUBGROUP_NAME_LIMIT))
        return "Enter no more than 17 characters.";
    return nullptr;
}

std::string proposed_bone_subgroup_name(const char* boneName, int kind)
{
    // Any kind other than 1 gets the big ending.
    const char* ending = kind == 1 ? ".SM" : ".BG";
    // A bounded copy: the name field of the bone may lack its zero.
    const size_t room = SUBGROUP_NAME_LIMIT - std::strlen(ending);
    std::string name(boneName, strnlen(boneName, NAME_SIZE));
    // With the 17-character limit and a three-character ending, room is 14. A 20-character bone
    // name is cut to 14 characters and gives 17 with ".SM".
    if (name.size() > room)
        name.resize(room);
    return name + ending;
}
