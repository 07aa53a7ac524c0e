// Smoothed (Phong) normals of a mesh object: one normal per face corner,
// shared by the faces that meet smoothly at a point, and kept apart across
// sharp edges, across edges with more than two faces and between faces that
// only touch at a point.
#pragma once

#include <cstdint>

struct Object;
struct PhongFaceWork;
struct PhongFanCorner;
struct RenderArena;

// The working arrays of setup_phongs. A renderer keeps one for its frame, so
// that every object reuses the arrays of the largest one so far instead of
// taking and returning its own.
struct PhongScratch {
    PhongFaceWork* faces = nullptr;
    uint8_t* done = nullptr;       // three corners a face
    PhongFanCorner* fan = nullptr; // one entry a face
    int faceCapacity = 0;
    int32_t* edgeHead = nullptr;
    int edgeCapacity = 0;
};

// Frees the arrays; the scratch can be used again.
void free_phong_scratch(PhongScratch* scratch);

// Builds the object's corner normals (faces still as edge triples). Does
// nothing for a null object, one whose Phong property is off or one without
// faces. Faces with bad references are told about (with a message window)
// and left out; the rest of the object is smoothed. 0 only on memory
// failure. The working arrays come from the scratch, grown when the object
// needs more; without one they are taken and freed here. The normals come
// from the arena when one is given.
int setup_phongs(Object* object, void* messageWindow, PhongScratch* scratch = nullptr,
                 RenderArena* arena = nullptr);

// After the render faces exist: a zero corner normal becomes the face
// normal, one pointing away from the face normal is turned round.
void orient_corner_normals(Object* object);
