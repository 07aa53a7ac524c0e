// Particles: faces of an object replaced by small solids. Every face gets a
// particle word (bits 0-3 shape kind: 0 none, 1-6 a polyhedron, 7 a sphere,
// 8 a random polyhedron, 9 a particle object; bits 4-7 orientation mode;
// bits 8-11 size mode), from the object and then from the subgroups that
// carry particles; the render faces of the object are then made from them.
#pragma once

#include <cstdint>

class CrtRand;
class TraceRand;
struct BoundsPair;
struct List;
struct Object;
struct RenderFace;

constexpr int PARTICLE_SPHERE = 7;
constexpr int PARTICLE_RANDOM = 8;
constexpr int PARTICLE_OBJECT = 9;

struct FaceParticle {
    uint16_t word;
    uint16_t seed;
    float size;
    Object* particle; // kind 9: the loaded particle object, else null
};

// Whether the object or one of its subgroups carries a particle kind.
bool object_has_particles(const Object* object);

// The particle of every face, or null on memory failure. Subgroup face sets
// must already be bit sets. Kind 7 becomes 6 when variant is set; kind 8
// draws a kind 1..6 per face from rand, seeded with the seed value x 0x9824
// once per object or subgroup; kind 9 finds its object in particles by file
// name.
FaceParticle* assign_face_particles(const Object* object, int variant, CrtRand* rand,
                                    const List* particles);
void free_face_particles(FaceParticle* particles, int faceCount);

// The number of render faces the object's faces become.
long count_face_primitives(const Object* object, const FaceParticle* particles);

// Writes the object's render faces in face order: each face without a
// particle as one triangle (kind 1 when its references are bad), each face
// with one as its primitives. box, when given, grows by every point written.
// Every field of every record written is set; returns the end of what was
// written.
RenderFace* expand_face_particles(const Object* object, const FaceParticle* particles,
                                  RenderFace* out, CrtRand* rand, TraceRand* traceRand,
                                  BoundsPair* box);

// The sizes of a triangle: the radius of its inscribed circle and the radius
// of the smallest circle that holds it, and its three corner heights.
void triangle_sizes(const float p0[3], const float p1[3], const float p2[3], double* inscribed,
                    double* enclosing, double heights[3]);
