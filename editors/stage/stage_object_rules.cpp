/*
 * Turns a light bar's type flags into the type and lamp words of its light object, and copies an
 * actor's display flags and its object's quickdraw byte onto the parts below that object.
 */
#include "editors/stage/stage_object_rules.h"

#include "core/model/actor.h"
#include "core/model/object.h"

uint16_t light_object_type(uint16_t barType)
{
    // The point-source bit picks the base, and bit 0x0400 wins over 0x0800. For example, 0x0500
    // gives base 0x0100, and its 0x0400 bit adds 0x0100, so the result is 0x0200.
    uint16_t type = (barType & 0x0100) ? 0x0100 : 0x0500;
    if (barType & 0x0400)
        type = uint16_t(type + 0x0100);
    else if (barType & 0x0800)
        type = uint16_t(type + 0x0200);
    return type;
}

uint16_t light_lamp_word(uint16_t barType)
{
    // The mask leaves out 0x1000 and 0x8000, so those two bits only add their own values. For
    // example, 0x9500 gives 0x05, plus 0x80, plus 0x10, which is 0x95.
    uint16_t lamp = uint16_t((barType & 0x6f00) >> 8);
    if (barType & 0x1000)
        lamp = uint16_t(lamp + 0x80);
    if (barType & 0x8000)
        lamp = uint16_t(lamp + 0x10);
    return lamp;
}

void set_light_from_bar(Object* light, const Bar* bar)
{
    light->intensity = bar_vector(bar, 0);
    light->type = light_object_type(bar->type);
    light->lamp = light_lamp_word(bar->type);
}

void hand_down_display_mode(const Actor* actor, Object* object)
{
    // The two display bits are worked out once from the actor and then applied to every part.
    uint16_t bits = 0;
    if (actor->flags & ACTOR_DISPLAY_1)
        bits |= OBJ_BOX_DISPLAY;
    if (actor->flags & ACTOR_DISPLAY_2)
        bits |= OBJ_QUICK_EDGES;
    const uint8_t mode = object->properties[PROPERTY_QUICKDRAW];
    // The walk starts past the object itself, whose quickdraw byte is the source that each part
    // copies.
    for (Object* o = next_in_subtree(object, object); o; o = next_in_subtree(o, object)) {
        o->properties[PROPERTY_QUICKDRAW] = mode;
        o->flags = uint16_t((o->flags & ~(OBJ_BOX_DISPLAY | OBJ_QUICK_EDGES)) | bits);
        // The shape rules come after the actor's bits, so they override them for grounds and
        // spheres.
        if (object_shape(o) == SHAPE_GROUND)
            o->flags |= OBJ_QUICK_EDGES;
        else if (object_shape(o) == SHAPE_SPHERE)
            o->flags &= uint16_t(~OBJ_QUICK_EDGES);
    }
}
