// Render-side brushes and textures: disabled entries removed, subgroup names
// numbered, the states that tacking maps follow, and the RenderMap of each
// entry that applies to an object.
#include "core/kernel/memory.h"
#include "core/model/object_attachments.h"
#include "core/model/state.h"
#include "core/model/state_convert.h"
#include "render/brushes/brush_image.h"
#include "render/renderer/map_subgroups.h"
#include "render/renderer/renderer.h"
#include "render/renderer/renderer_texture_loader.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

using Name = char[NAME_SIZE];

// Compares case-insensitively over at most NAME_SIZE bytes. qsort, the duplicate removal and
// bsearch all use it, so the table's order and its lookups agree.
int compare_names(const void* a, const void* b)
{
    return strncasecmp(static_cast<const char*>(a), static_cast<const char*>(b), NAME_SIZE);
}

// After this the field no longer holds a name: its first bytes hold the 16-bit index in the
// machine's byte order, and the rest is zeroed.
void write_index(char* field, uint16_t index)
{
    std::memset(field, 0, NAME_SIZE);
    std::memcpy(field, &index, sizeof index);
}

// The 1-based place of name in the sorted table, 0 when absent or empty.
uint16_t table_index(const Name* table, int count, const char* name)
{
    // An empty name is never looked up, so 0 means no subgroup.
    if (!name[0])
        return 0;
    const void* found = std::bsearch(name, table, count, sizeof(Name), compare_names);
    return found ? static_cast<uint16_t>(static_cast<const Name*>(found) - table + 1) : 0;
}

bool uses_subgroup(const Object* object, uint16_t index, bool inheritedOnly)
{
    // The list ends at the node whose next is null. The entries must already be numbered, since
    // their indices are what is compared.
    for (Node* n = object->maps.head; n->next; n = n->next) {
        auto* entry = reinterpret_cast<const MapEntry*>(n);
        if (map_subgroup_index(entry) == index && (!inheritedOnly || map_inherited(entry)))
            return true;
    }
    return false;
}

// Whether the subgroup (of object, numbered index) is needed: for its
// particles, or by a map of the object or an inherited map of an ancestor.
bool subgroup_needed(const Object* object, const Subgroup* subgroup, uint16_t index)
{
    // A subgroup with particles is kept whether or not any map names it.
    if (subgroup->words[0] & PARTICLE_KIND_MASK)
        return true;
    if (uses_subgroup(object, index, false))
        return true;
    for (const Object* a = object->parent; a; a = a->parent)
        if (uses_subgroup(a, index, true))
            return true;
    return false;
}

// The face list of a subgroup as a bit set of one bit per face of the
// object; face numbers out of range are dropped. False on memory failure.
bool faces_to_bits(const Object* object, Subgroup* subgroup)
{
    // The set takes one 16-bit word per 16 faces, rounded up, so 17 faces take 2 words; an object
    // with no faces still gets one word.
    int words = (object->face_count + 15) / 16;
    auto* bits = static_cast<uint16_t*>(mem_alloc(2u * (words ? words : 1), MEMF_CLEAR));
    if (!bits)
        return false;
    auto* bytes = reinterpret_cast<uint8_t*>(bits);
    for (int i = 0; i < subgroup->face_count; ++i) {
        int face = subgroup->faces[i];
        if (face < object->face_count)
            bytes[face / 8] |= static_cast<uint8_t>(1u << (face % 8));
    }
    // The old face list is freed only once the bit set exists, so a failed allocation leaves the
    // subgroup as it was. Afterwards face_count counts words, not faces.
    mem_free(subgroup->faces, 2u * subgroup->face_count);
    subgroup->faces = bits;
    subgroup->face_count = static_cast<uint16_t>(words);
    return true;
}

// --- Tacking states -------------------------------------------------------------------

// Whether a stored name block holds the entry's file name (any case).
bool same_file(const StateBlock* nameBlock, const MapEntry* entry)
{
    // The stored name must end inside its block, so strcasecmp never reads past it; an entry
    // without a name never matches.
    const char* stored = reinterpret_cast<const char*>(state_block_data(nameBlock));
    return entry->name && strnlen(stored, nameBlock->size) < nameBlock->size &&
           strcasecmp(stored, entry->name) == 0;
}

void keep_block(State* state, uint16_t kind)
{
    // Clears the BLOCK_ADDED mark that PrepareTackingStates puts on every block, for each block of
    // this kind, and marks the state as no longer new.
    for (Node* n = state->blocks.head; n->next; n = n->next) {
        auto* block = reinterpret_cast<StateBlock*>(n);
        if (block->kind == kind && (block->extra & BLOCK_ADDED)) {
            block->extra &= static_cast<uint16_t>(~BLOCK_ADDED);
            state->flags &= static_cast<uint16_t>(~STATE_NEW);
        }
    }
}

// Keeps the stored copy of the entry (its name block and the parameter block
// after it), which BuildRenderMap reads the entry's stored axes from.
void keep_entry_blocks(State* state, const MapEntry* entry)
{
    // Blocks are read as pairs: a name block followed by a parameter block of the entry's map
    // kind. On such a pair the walk also steps over the parameter block, even when the file
    // differs.
    for (Node* n = state->blocks.head; n->next && n->next->next; n = n->next) {
        auto* name = reinterpret_cast<StateBlock*>(n);
        auto* params = reinterpret_cast<StateBlock*>(n->next);
        if (name->kind != KIND_MAP_NAME ||
            params->kind != (entry->kind ? KIND_BRUSH : KIND_TEXTURE))
            continue;
        if (same_file(name, entry)) {
            name->extra &= static_cast<uint16_t>(~BLOCK_ADDED);
            params->extra &= static_cast<uint16_t>(~BLOCK_ADDED);
            state->flags &= static_cast<uint16_t>(~STATE_NEW);
        }
        n = n->next;
    }
}

void keep_tacking_blocks(Object* object, const char* name, bool points, uint16_t subgroup)
{
    State* state = find_state(object, name);
    if (!state)
        return;
    keep_block(state, KIND_FRAME);
    // Points are kept only for a map without a subgroup, or for one whose subgroup can still be
    // found by its index; the frame is kept either way.
    if (points && (subgroup == 0 || find_subgroup_by_index(object, subgroup)))
        keep_block(state, KIND_POINTS);
}

// The stored copy of the entry's axes in owner's state: the stored entries
// and the owner's entries are taken side by side by file name, so that the
// n-th entry of a file finds the n-th stored copy of that file (entries
// removed for this render do not shift the others).
bool stored_entry_axes(const Object* owner, const State* state, const MapEntry* entry,
                       FrameSize* out)
{
    // Counts the owner's entries before this one that have the same kind and file name, then skips
    // that many matching stored pairs. Example: for the second entry naming a file, before is 1,
    // so the first stored pair of that file is skipped and the axes are copied from the second.
    uint16_t kind = entry->kind ? KIND_BRUSH : KIND_TEXTURE;
    int before = 0;
    for (Node* n = owner->maps.head; n->next && n != &entry->node; n = n->next) {
        auto* other = reinterpret_cast<const MapEntry*>(n);
        if (other->kind == entry->kind && other->name && entry->name &&
            strcasecmp(other->name, entry->name) == 0)
            ++before;
    }
    for (Node* n = state->blocks.head; n->next && n->next->next; n = n->next) {
        auto* name = reinterpret_cast<const StateBlock*>(n);
        auto* params = reinterpret_cast<const StateBlock*>(n->next);
        if (name->kind != KIND_MAP_NAME || params->kind != kind || !same_file(name, entry))
            continue;
        n = n->next;
        if (before-- > 0)
            continue;
        uint32_t axesAt = kind == KIND_BRUSH ? brush_block::AXES : texture_block::AXES;
        // A parameter block too short for the axes gives false and leaves out untouched, so the
        // caller keeps the entry's current axes.
        if (params->size < axesAt + sizeof(FrameSize))
            return false;
        std::memcpy(out, state_block_data(params) + axesAt, sizeof(FrameSize));
        return true;
    }
    return false;
}

// The frame of c relative to its parent as the state stores it, else as it is now.
AxisFrame state_relative_frame(const Object* c, const char* stateName)
{
    // The stored frame is used only when its block holds a whole AxisFrame; otherwise the relative
    // frame is computed from c's current frame and its parent's.
    if (const State* state = find_state(c, stateName))
        if (const StateBlock* block = find_state_block(state, KIND_FRAME))
            if (block->size >= sizeof(AxisFrame)) {
                AxisFrame frame;
                std::memcpy(&frame, state_block_data(block), sizeof frame);
                return frame;
            }
    AxisFrame relative;
    frame_to_local(&relative, &c->parent->frame, &c->frame);
    return relative;
}

} // namespace

int CRenderer::PrepareMapSubgroups(List* objectList)
{
    // This pass removes disabled entries, ends each subgroup field with a zero byte, and counts
    // every remaining entry and every subgroup. That count is an upper bound on the names the
    // table will get.
    int names = 0;
    for (Object* o = first_object(objectList); o; o = next_object(o, objectList)) {
        Node* n = o->maps.head;
        while (n->next) {
            Node* next = n->next;
            auto* entry = reinterpret_cast<MapEntry*>(n);
            if (map_disabled(entry)) {
                list_remove(n);
                free_map(entry);
            } else {
                char* field = map_subgroup_field(entry);
                // With ignoreSubgroups set, every entry ends up with index 0, which means no
                // subgroup.
                if (ignoreSubgroups)
                    std::memset(field, 0, NAME_SIZE);
                field[NAME_SIZE - 1] = 0;
                ++names;
            }
            n = next;
        }
        for (Node* s = o->subgroups.head; s->next; s = s->next)
            ++names;
    }

    // At least one slot is allocated, so an empty scene still gets a table.
    auto* table = static_cast<Name*>(mem_alloc(sizeof(Name) * (names ? names : 1), MEMF_CLEAR));
    if (!table) {
        Report("Not enough memory");
        return 0;
    }
    int count = 0;
    auto add_name = [&](const char* name) {
        if (name[0] && count < names)
            std::memcpy(table[count++], name, NAME_SIZE);
    };
    for (Object* o = first_object(objectList); o; o = next_object(o, objectList)) {
        for (Node* n = o->maps.head; n->next; n = n->next)
            add_name(map_subgroup_field(reinterpret_cast<MapEntry*>(n)));
        for (Node* s = o->subgroups.head; s->next; s = s->next) {
            auto* subgroup = reinterpret_cast<Subgroup*>(s);
            subgroup->name[NAME_SIZE - 1] = 0;
            // Only particle subgroups add their own names. Any other subgroup gets an index only
            // if some map names it, and is otherwise removed below.
            if (subgroup->words[0] & PARTICLE_KIND_MASK)
                add_name(subgroup->name);
        }
    }
    // The names are sorted, then duplicates (in any case) are squeezed out in place. Example:
    // Tail, Wing, wing leave two names, with Tail numbered 1 and the Wing name numbered 2.
    std::qsort(table, count, sizeof(Name), compare_names);
    int distinct = 0;
    for (int i = 0; i < count; ++i)
        if (distinct == 0 || compare_names(table[distinct - 1], table[i]) != 0)
            std::memmove(table[distinct++], table[i], NAME_SIZE);

    // Number the entries in a first pass so that subgroup_needed can match
    // numbers; the subgroups' names are still names until they are kept.
    for (Object* o = first_object(objectList); o; o = next_object(o, objectList))
        for (Node* n = o->maps.head; n->next; n = n->next) {
            char* field = map_subgroup_field(reinterpret_cast<MapEntry*>(n));
            write_index(field, table_index(table, distinct, field));
        }
    bool ok = true;
    for (Object* o = first_object(objectList); o && ok; o = next_object(o, objectList)) {
        Node* s = o->subgroups.head;
        while (s->next) {
            Node* next = s->next;
            auto* subgroup = reinterpret_cast<Subgroup*>(s);
            // The subgroup's name is still text here; it is overwritten with its index only once
            // the subgroup is kept and its face list converted.
            uint16_t index = table_index(table, distinct, subgroup->name);
            if (index && subgroup_needed(o, subgroup, index)) {
                // On memory failure the walk stops at once, and the subgroups it has not reached
                // keep their names and face lists.
                if (!faces_to_bits(o, subgroup)) {
                    ok = false;
                    break;
                }
                write_index(subgroup->name, index);
            } else {
                list_remove(s);
                free_subgroup(subgroup);
            }
            s = next;
        }
    }
    mem_free(table, sizeof(Name) * names);
    if (!ok) {
        Report("Not enough memory");
        return 0;
    }
    return 1;
}

// Works in three passes. First every state and every block is marked as new. Then the blocks that
// tacking maps need lose the mark. Last, rollback_state runs on every state.
void CRenderer::PrepareTackingStates(List* objectList)
{
    for (Object* o = first_object(objectList); o; o = next_object(o, objectList))
        for (Node* s = o->states.head; s->next; s = s->next) {
            auto* state = reinterpret_cast<State*>(s);
            state->flags |= STATE_NEW;
            for (Node* b = state->blocks.head; b->next; b = b->next)
                reinterpret_cast<StateBlock*>(b)->extra |= BLOCK_ADDED;
        }
    for (Object* o = first_object(objectList); o; o = next_object(o, objectList))
        for (Node* n = o->maps.head; n->next; n = n->next) {
            auto* entry = reinterpret_cast<MapEntry*>(n);
            const char* name = map_tacking_state(entry);
            if (!name[0])
                continue;
            uint16_t subgroup = map_subgroup_index(entry);
            // The map's own object keeps its frame and its points, and the parent keeps only its
            // frame. With an inherited map, every descendant also keeps its frame and points.
            keep_tacking_blocks(o, name, true, subgroup);
            if (State* own = find_state(o, name))
                keep_entry_blocks(own, entry);
            if (o->parent)
                keep_tacking_blocks(o->parent, name, false, 0);
            if (map_inherited(entry))
                for (Object* d = next_in_subtree(o, o); d; d = next_in_subtree(d, o))
                    keep_tacking_blocks(d, name, true, subgroup);
        }
    for (Object* o = first_object(objectList); o; o = next_object(o, objectList)) {
        Node* s = o->states.head;
        while (s->next) {
            // next is read before rollback_state, so the walk does not depend on s staying in the
            // list.
            Node* next = s->next;
            rollback_state(o, reinterpret_cast<State*>(s));
            s = next;
        }
    }
}

// Returns 0 to stop the render (on memory failure, or on Cancel after a load error) and 1
// otherwise, including when the map is skipped.
int CRenderer::BuildRenderMap(Object* object, Object* owner, MapEntry* entry)
{
    auto* map = static_cast<RenderMap*>(mem_alloc(sizeof(RenderMap), MEMF_CLEAR));
    if (!map) {
        Report("Not enough memory");
        return 0;
    }
    list_add_head(object_render_maps(object), &map->node);
    map->kind = entry->kind ? RMAP_BRUSH : RMAP_TEXTURE;
    const char* name = entry->name ? entry->name : "";
    bool loaded;
    if (entry->kind) {
        const BrushMap& b = entry->brush;
        // A brush uses the renderer's genlock colour when its flag asks for it or when it is a
        // stencil; otherwise it gets NO_GENLOCK.
        int32_t genlock = ((b.flags & BRUSH_USE_GENLOCK) || b.usage == BRUSH_USAGE_STENCIL)
                              ? static_cast<int32_t>(genlockColor)
                              : NO_GENLOCK;
        map->brush = load_brush_image(&brushImages, messageWindow, name, b.usage, b.flags, b.word,
                                      genlock, b.sequence_frame);
        loaded = map->brush != nullptr;
        map->flags = b.flags;
        map->mix = b.mix;
        map->usage = b.usage;
        map->value = b.word;
        map->from = b.from;
        map->to = b.to;
    } else {
        const TextureMap& t = entry->texture;
        map->module =
            textureModules ? textureModules->Load(name, messageWindow, !messageWindow) : nullptr;
        loaded = map->module != nullptr;
        map->flags = t.flags;
        // The entry's TEXTURE_MODULE_MODE bits are replaced by bit 1 of the loaded module's mode.
        if (loaded)
            map->flags = static_cast<uint16_t>((t.flags & ~TEXTURE_MODULE_MODE) |
                                               (textureModules->Mode(map->module) & 2));
        map->mix = t.mix;
        std::memcpy(map->params, t.params, sizeof map->params);
        std::memcpy(map->param_kinds, t.param_kinds, sizeof map->param_kinds);
    }
    if (!loaded) {
        list_remove(&map->node);
        mem_free(map, sizeof(RenderMap));
        // Choosing Cancel returns 0 and stops the render; otherwise this returns 1 and the render
        // goes on without this map.
        return AskCancel(entry->kind ? "Error loading brush.\n\nCancel ?"
                                     : "Error loading texture.\n\nCancel ?",
                         0)
                   ? 0
                   : 1;
    }
    map->subgroup = map_subgroup_index(entry);

    const char* tacking = map_tacking_state(entry);
    if (!tacking[0]) {
        // Without a tacking state, the entry's axes, which are relative to the owner, are carried
        // into world coordinates through the owner's current frame.
        frame_to_world(&map->axes.frame, &entry->axes.frame, &owner->frame);
        map->axes.size = entry->axes.size;
        return 1;
    }
    // Tacking state: the points as the state holds them, the entry's axes as
    // stored with the owner, carried down to the object through the frames
    // the state stores for the objects between.
    if (const State* state = find_state(object, tacking))
        if (const StateBlock* block = find_state_block(state, KIND_POINTS))
            if (object->point_count > 0 && block->size == 12u * object->point_count) {
                // The stored points are used only when the block holds exactly 12 bytes for each
                // of the object's points.
                map->points = reinterpret_cast<const Vector*>(state_block_data(block));
                map->point_count = object->point_count;
            }
    FrameSize axes = entry->axes;
    if (const State* ownerState = find_state(owner, tacking))
        stored_entry_axes(owner, ownerState, entry, &axes);
    // depth counts the objects from object up to, but not including, owner. The loop below walks
    // them from the one just under owner down to object. Example: owner O, child P and object Q
    // give depth 2, so first i = 1 (P) and then i = 0 (Q), each step putting the axes into that
    // object's stored frame.
    int depth = 0;
    for (Object* c = object; c && c != owner; c = c->parent)
        ++depth;
    for (int i = depth - 1; i >= 0; --i) {
        Object* c = object;
        for (int up = 0; up < i; ++up)
            c = c->parent;
        AxisFrame relative = state_relative_frame(c, tacking);
        AxisFrame local;
        frame_to_local(&local, &relative, &axes.frame);
        axes.frame = local;
    }
    // With points, the axes stay in the object's local coordinates to match those points; without
    // them, they go to world coordinates through the object's current frame.
    if (!map->points) {
        AxisFrame world;
        frame_to_world(&world, &axes.frame, &object->frame);
        axes.frame = world;
    }
    map->axes = axes;
    return 1;
}
