/*
 * Gives an object a quickdraw kind by writing three places together: the object's flags, its
 * quickdraw property byte and, when it has an actor, the actor's flags. apply_quickdraw walks a
 * list, picks a target kind for each object, calls set_object_quickdraw, and compares look_of
 * snapshots taken before and after to count only the objects whose look really changed.
 */
#include "editors/common/quickdraw.h"

#include "core/model/actor.h"
#include "core/model/object.h"

namespace {

// The actor's own flag bits for the two kinds, written alongside the object's flags.
constexpr uint16_t ACTOR_QUICK_BOX = 0x0100;
constexpr uint16_t ACTOR_QUICK_EDGES = 0x0200;

// The object's look as quickdraw sets it, for telling whether it changed.
struct QuickLook {
    uint16_t flags;
    uint8_t byte;
    uint16_t actorFlags;
    bool operator==(const QuickLook&) const = default;
};

QuickLook look_of(const Object* o)
{
    // An object without an actor compares as actor flags 0, so such objects still compare before
    // and after.
    return QuickLook{o->flags, o->properties[QUICKDRAW_PROPERTY],
                     o->actor ? o->actor->flags : uint16_t(0)};
}

} // namespace

void set_object_quickdraw(Object* object, int kind)
{
    // Both quickdraw bits are cleared first on the object and the actor, so switching from box to
    // edges never leaves both set.
    uint16_t flags = object->flags & uint16_t(~(OBJ_BOX_DISPLAY | OBJ_QUICK_EDGES));
    uint16_t actorFlags = object->actor ? object->actor->flags : 0;
    actorFlags &= uint16_t(~(ACTOR_QUICK_BOX | ACTOR_QUICK_EDGES));
    if (kind == QUICKDRAW_BOX) {
        flags |= OBJ_BOX_DISPLAY;
        actorFlags |= ACTOR_QUICK_BOX;
    } else if (kind == QUICKDRAW_EDGES) {
        flags |= OBJ_QUICK_EDGES;
        actorFlags |= ACTOR_QUICK_EDGES;
    } else {
        // Any other kind clears quickdraw and stores 0 in the byte.
        kind = 0;
    }
    // Applied after the kind, so it wins: a ground given QUICKDRAW_BOX ends with both
    // OBJ_BOX_DISPLAY and OBJ_QUICK_EDGES set and byte 1.
    if (object->type == SHAPE_GROUND)
        flags |= OBJ_QUICK_EDGES;
    else if (object->type == SHAPE_SPHERE)
        flags &= uint16_t(~OBJ_QUICK_EDGES);
    object->flags = flags;
    object->properties[QUICKDRAW_PROPERTY] = uint8_t(kind);
    if (object->actor)
        object->actor->flags = actorFlags;
}

int apply_quickdraw(List* objects, int operation, int kind)
{
    int changed = 0;
    for (Object* o = first_object(objects); o; o = next_object(o, objects)) {
        // Objects with any of these type bits set are skipped and never counted.
        if (o->type & 0x0f00)
            continue;
        int target;
        if (operation == QUICKDRAW_OP_ALL) {
            target = kind;
        } else if (operation == QUICKDRAW_OP_TOGGLE) {
            if (!(o->flags & OBJ_PICKED))
                continue;
            // A byte of 2 with kind 2 clears it to 0; a byte of 1 with kind 2 becomes 2.
            target = o->properties[QUICKDRAW_PROPERTY] == kind ? 0 : kind;
        } else {
            target = 0;
        }
        const QuickLook before = look_of(o);
        set_object_quickdraw(o, target);
        // An object already in its target state is not counted.
        if (!(look_of(o) == before))
            ++changed;
    }
    return changed;
}
