// The records an object owns besides its geometry: subgroups, brush and
// texture entries, and the stage's key cells.
#include "core/model/object_attachments.h"
#include "core/kernel/memory.h"
#include "core/model/object.h"

#include <cstring>

// --- Subgroups ------------------------------------------------------------------

Subgroup* new_subgroup(const char* name)
{
    auto* subgroup = static_cast<Subgroup*>(mem_alloc(sizeof(Subgroup), MEMF_CLEAR));
    if (!subgroup)
        return nullptr;
    set_name_field(subgroup->name, name);
    subgroup->value = 10.0f;
    return subgroup;
}

// The source's words, value and text are copied, but its face numbers are not: the new faces array
// is zeroed for count entries and left for the caller to fill. A null name takes the source's
// name. Count must lie in 0..32767 so that it fits the 16-bit face_count.
Subgroup* copy_subgroup(const char* name, int count, const Subgroup* source)
{
    if (count < 0 || count > MAX_ELEMENTS)
        return nullptr;
    Subgroup* subgroup = new_subgroup(name ? name : source->name);
    if (!subgroup)
        return nullptr;
    subgroup->words[0] = source->words[0];
    subgroup->words[1] = source->words[1];
    subgroup->value = source->value;
    bool ok = true;
    if (source->text) {
        subgroup->text = str_dup(source->text);
        ok = subgroup->text != nullptr;
    }
    if (ok && count > 0) {
        subgroup->faces = static_cast<uint16_t*>(mem_alloc(count * sizeof(uint16_t), MEMF_CLEAR));
        ok = subgroup->faces != nullptr;
    }
    // On either allocation failure face_count is still 0 and faces is null or unallocated, so
    // free_subgroup releases only what was made.
    if (!ok) {
        free_subgroup(subgroup);
        return nullptr;
    }
    // Set only after success, because free_subgroup sizes the faces release by face_count.
    subgroup->face_count = static_cast<uint16_t>(count);
    return subgroup;
}

void free_subgroup(Subgroup* subgroup)
{
    if (!subgroup)
        return;
    // The size passed is face_count entries, so faces must have been allocated for exactly
    // face_count.
    mem_free(subgroup->faces, subgroup->face_count * sizeof(uint16_t));
    str_free(subgroup->text);
    mem_free(subgroup, sizeof(Subgroup));
}

void free_subgroups(Object* object)
{
    while (Node* node = list_rem_tail(&object->subgroups))
        free_subgroup(reinterpret_cast<Subgroup*>(node));
}

// --- Map entries ----------------------------------------------------------------

MapEntry* new_map(uint16_t kind)
{
    auto* entry = static_cast<MapEntry*>(mem_alloc(sizeof(MapEntry), MEMF_CLEAR));
    if (entry)
        entry->kind = kind;
    return entry;
}

// A bitwise copy of the whole entry, including the brush or texture parameters in the union, then
// a cleared node so that the copy is unlinked. Only the name string is duplicated, so each entry
// owns its own.
MapEntry* copy_map(const MapEntry* entry)
{
    auto* copy = static_cast<MapEntry*>(mem_alloc(sizeof(MapEntry), 0));
    if (!copy)
        return nullptr;
    std::memcpy(copy, entry, sizeof(MapEntry));
    copy->node = Node{nullptr, nullptr};
    if (entry->name) {
        copy->name = str_dup(entry->name);
        if (!copy->name) {
            // Here copy->name still holds the source's pointer, so the record is released with
            // mem_free rather than free_map, which would free the source's string.
            mem_free(copy, sizeof(MapEntry));
            return nullptr;
        }
    }
    return copy;
}

int copy_map_list(List* target, const List* source)
{
    // The target's tail before appending, or null when the target is empty: a node whose prev is
    // null is the list's own header. On failure the loop below removes entries from the tail back
    // to this node, leaving the target as it was. An empty source appends nothing and returns 1.
    Node* last_before = target->tailpred->prev ? target->tailpred : nullptr;
    for (Node* n = source->head; n->next; n = n->next) {
        MapEntry* copy = copy_map(reinterpret_cast<const MapEntry*>(n));
        if (!copy) {
            // Take back the copies appended so far.
            for (;;) {
                Node* tail = target->tailpred;
                if (!tail->prev || tail == last_before)
                    break;
                list_remove(tail);
                free_map(reinterpret_cast<MapEntry*>(tail));
            }
            return 0;
        }
        list_add_tail(target, &copy->node);
    }
    return 1;
}

void free_map(MapEntry* entry)
{
    if (!entry)
        return;
    str_free(entry->name);
    mem_free(entry, sizeof(MapEntry));
}

void free_map_list(List* list)
{
    while (Node* node = list_rem_tail(list))
        free_map(reinterpret_cast<MapEntry*>(node));
}

// --- Key cells ------------------------------------------------------------------

KeyCell* copy_key_cell(const KeyCell* cell)
{
    // A key cell holds no pointers, so a bitwise copy with a cleared node is a full copy.
    auto* copy = static_cast<KeyCell*>(mem_alloc(sizeof(KeyCell), 0));
    if (copy) {
        std::memcpy(copy, cell, sizeof(KeyCell));
        copy->node = Node{nullptr, nullptr};
    }
    return copy;
}

void free_key_cells(List* list)
{
    // The node is the record's first member, so its address is the record's address.
    while (Node* node = list_rem_tail(list))
        mem_free(node, sizeof(KeyCell));
}
