// Strip Object Data: removes or resets chosen kinds of data of an object,
// leaving its geometry.
#pragma once

struct Object;

// What to strip, one flag per kind (non-zero: strip), in the order the
// Strip Object Data dialog lists them.
struct StripDataChoice {
    int attributes = 0; // colours, properties, lamp, intensity, fog, face colours
    int bones = 0;      // the two bone subgroup names
    int brushes = 0;
    int forms = 0;
    int particles = 0; // of the object and of every subgroup
    int quickEdges = 0;
    int sharpEdges = 0;
    int states = 0;
    int subgroups = 0;
    int textures = 0;
};

void strip_object_data(const StripDataChoice& choice, Object* object);
