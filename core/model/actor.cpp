/*
 * Builds, copies, frees and names stage actors and their nine bar lists. new_actor_for_object
 * picks a name (the object's, the file's last component or UNNAMED), makes it unique with
 * make_unique_actor_name, then adds a chain of bars in which each bar is made only when the one
 * before it was. The object is written to only after every step has succeeded. copy_actor_list can
 * record each copy in the source actor's copy field and clears every one of them again when a copy
 * fails.
 */
#include "core/model/actor.h"

#include "core/kernel/memory.h"
#include "core/kernel/rotation.h"
#include "core/model/object.h"
#include "core/model/object_names.h"

#include <cstdlib>
#include <cstring>

namespace {

// Suffix numbers stay far below the point where counting on would overflow.
constexpr long MAX_SUFFIX = 999999999L;

Actor* node_actor(Node* node)
{
    // Relies on node being the first member of Actor.
    return reinterpret_cast<Actor*>(node);
}

// The name may itself be a name field; a damaged one has no terminator, so
// its length is measured only as far as a field reaches.
bool name_equals(const char* field, const char* name)
{
    // Both texts must agree in their first NAME_SIZE bytes and name must end inside that span, so
    // a name that fills the whole field without a terminator never matches.
    return std::strncmp(field, name, NAME_SIZE) == 0 && strnlen(name, NAME_SIZE) < NAME_SIZE;
}

bool actor_name_taken(const char* name, const List* list, const Actor* self)
{
    // The walk stops at the sentinel, whose next is null. The actor passed as self is skipped, so
    // an actor never clashes with its own name.
    for (Node* n = list->head; n->next; n = n->next) {
        const Actor* other = node_actor(n);
        if (other != self && name_equals(other->name, name))
            return true;
    }
    return false;
}

// Cuts a trailing "." and digits off base and returns their value, or 0 when
// the name has no such suffix.
long cut_numeric_suffix(char* base)
{
    int length = static_cast<int>(strnlen(base, NAME_SIZE));
    int i = length;
    while (i > 0 && base[i - 1] >= '0' && base[i - 1] <= '9')
        --i;
    // No suffix when the name has no trailing digits, is all digits, or has no '.' before them.
    // Example: "BOX.12" becomes "BOX" and gives 12; "BOX12" and "12" are left alone and give 0;
    // ".5" becomes "" and gives 5.
    if (i == length || i == 0 || base[i - 1] != '.')
        return 0;
    long value = std::strtol(base + i, nullptr, 10);
    base[i - 1] = '\0';
    // A suffix too long for strtol, or above the cap, is clamped to MAX_SUFFIX, which also ends
    // the counting loop in make_unique_actor_name.
    return value > MAX_SUFFIX ? MAX_SUFFIX : value;
}

// The last component of a file name (after the last '\\', '/' or ':').
const char* last_component(const char* file_name)
{
    const char* start = file_name;
    for (const char* p = file_name; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':')
            start = p + 1;
    }
    // Returns an empty string when the name ends in a separator; new_actor_for_object checks for
    // that.
    return start;
}

// Makes a bar and links it at the head of one of the actor's lists.
Bar* add_bar(Actor* actor, int list, unsigned type, const char* name, int start, int end)
{
    Bar* bar = new_bar(type, name);
    if (!bar)
        return nullptr;
    bar->start = static_cast<uint16_t>(start);
    bar->end = static_cast<uint16_t>(end);
    list_add_head(&actor->bars[list], &bar->node);
    return bar;
}

} // namespace

Actor* new_actor()
{
    // The cleared block leaves flags, name, object, copy and layer zero, but a zeroed List is not
    // a valid empty list, so each bar list is set up below.
    auto* actor = static_cast<Actor*>(mem_alloc(sizeof(Actor), MEMF_CLEAR));
    if (!actor)
        return nullptr;
    for (List& bars : actor->bars)
        list_new(&bars);
    return actor;
}

void free_actor(Actor* actor)
{
    if (!actor)
        return;
    for (List& bars : actor->bars)
        free_bar_list(&bars);
    mem_free(actor, sizeof(Actor));
}

void free_actor_list(List* list)
{
    // Taking actors from the tail unlinks each one before it is freed, as free_actor requires.
    while (Node* node = list_rem_tail(list))
        free_actor(node_actor(node));
}

Actor* find_actor(const char* name, const List* list)
{
    if (!name || !name[0])
        return nullptr;
    for (Node* n = list->head; n->next; n = n->next) {
        Actor* actor = node_actor(n);
        if (actor->name[0] && name_equals(actor->name, name))
            return actor;
    }
    return nullptr;
}

Actor* copy_actor(const Actor* actor)
{
    Actor* copy = new_actor();
    if (!copy)
        return nullptr;
    copy->flags = actor->flags;
    std::memcpy(copy->name, actor->name, NAME_SIZE);
    copy->layer = actor->layer;
    for (int i = 0; i < ACTOR_BAR_LISTS; ++i) {
        for (Node* n = actor->bars[i].head; n->next; n = n->next) {
            Bar* bar = copy_bar(reinterpret_cast<const Bar*>(n));
            if (!bar) {
                // free_actor also frees the bars already copied into the partial copy.
                free_actor(copy);
                return nullptr;
            }
            list_add_tail(&copy->bars[i], &bar->node);
        }
    }
    return copy;
}

int copy_actor_list(List* target, List* source, bool remember)
{
    for (Node* n = source->head; n->next; n = n->next) {
        Actor* actor = node_actor(n);
        Actor* copy = copy_actor(actor);
        if (!copy) {
            // This frees every actor in target, so target is expected to start empty.
            free_actor_list(target);
            // The copies are gone, so no source actor may keep pointing at one.
            if (remember) {
                for (Node* m = source->head; m->next; m = m->next)
                    node_actor(m)->copy = nullptr;
            }
            return 0;
        }
        if (remember)
            actor->copy = copy;
        list_add_tail(target, &copy->node);
    }
    return 1;
}

void make_unique_actor_name(Actor* actor, const List* list)
{
    if (actor->name[0] && !actor_name_taken(actor->name, list, actor))
        return;
    char base[NAME_SIZE];
    set_name_field(base, actor->name);
    // Example: a taken "BOX" gives base "BOX" and number 0, so "BOX.1" is tried first; a taken
    // "BOX.3" tries "BOX.4". The loop stops at MAX_SUFFIX even if that name is still taken.
    long number = cut_numeric_suffix(base);
    do
        format_suffix_name(actor->name, base, ++number);
    while (actor_name_taken(actor->name, list, actor) && number < MAX_SUFFIX);
}

Actor* new_actor_for_object(Object* object, const List* list, int frame, int end_frame,
                            int kind_type, const char* file_name)
{
    Actor* actor = new_actor();
    if (!actor)
        return nullptr;
    if (object->properties[5] == 1)
        actor->flags |= ACTOR_DISPLAY_1;
    else if (object->properties[5] == 2)
        actor->flags |= ACTOR_DISPLAY_2;

    if (object->name[0]) {
        std::memcpy(actor->name, object->name, NAME_SIZE);
    } else if (file_name && last_component(file_name)[0]) {
        set_name_field(actor->name, last_component(file_name));
        upcase_name(actor->name);
    } else {
        set_name_field(actor->name, UNNAMED_ACTOR_NAME);
    }
    if (list)
        make_unique_actor_name(actor, list);

    bool made = true;
    // A kind_type of -1 means no kind bar. BAR_NAMED is always requested, but new_bar makes a
    // string only for the types that carry one.
    if (kind_type != -1) {
        made = add_bar(actor, BARS_KIND, static_cast<unsigned>(kind_type) | BAR_NAMED, file_name,
                       frame, end_frame) != nullptr;
        unsigned kind = static_cast<unsigned>(kind_type) & BAR_TYPE_MASK;
        if (kind == BAR_LIGHT)
            actor->flags |= ACTOR_LIGHT;
        else if (kind == BAR_AXIS)
            actor->flags |= ACTOR_AXIS;
    }
    // Each bar is made only if the one before it was, so a null size means that some step failed,
    // and free_actor then frees the bars already made.
    Bar* position =
        made ? add_bar(actor, BARS_POSITION, BAR_POSITION, nullptr, frame, frame) : nullptr;
    Bar* alignment =
        position ? add_bar(actor, BARS_ALIGNMENT, BAR_ALIGNMENT, nullptr, frame, frame) : nullptr;
    Bar* size = alignment ? add_bar(actor, BARS_SIZE, BAR_SIZE, nullptr, frame, frame) : nullptr;
    if (!size) {
        free_actor(actor);
        return nullptr;
    }
    // The object's origin, its axes turned into angles and its size go into data word 0 of the
    // position, alignment and size bars.
    bar_set_vector(position, 0, &object->frame.origin);
    Vector angles;
    axis_to_angles(&angles, &object->frame.axes);
    bar_set_vector(alignment, 0, &angles);
    bar_set_vector(size, 0, &object->size);

    // The object changes only once nothing can fail any more.
    std::memcpy(object->name, actor->name, NAME_SIZE);
    actor->object = object;
    object->actor = actor;
    return actor;
}
