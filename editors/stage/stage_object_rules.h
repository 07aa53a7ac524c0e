// Small rules of the Stage editor's object commands: the light object a
// light bar describes, and the display mode an actor hands down to the parts
// of its object.
#pragma once

#include <cstdint>

struct Actor;
struct Bar;
struct Object;

// The type word of the light object a light bar's flags describe: 0x0100
// for a point source, else 0x0500, plus 0x0100 for a round shape or else
// 0x0200 for a rectangular one.
uint16_t light_object_type(uint16_t barType);
// The lamp word: the bar's light settings (type word & 0x6f00) moved down a
// byte, 0x80 for shadows and 0x10 for no lens flare.
uint16_t light_lamp_word(uint16_t barType);
// A light object takes its bar's colour, type and lamp word.
void set_light_from_bar(Object* light, const Bar* bar);

// The parts below a newly loaded object take the actor's display mode: the
// object's display byte, object flag 0x0200 from actor flag 0x0100 and 0x0040
// from 0x0200; grounds always have 0x0040, perfect spheres never.
void hand_down_display_mode(const Actor* actor, Object* object);
