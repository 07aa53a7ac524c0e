// Particle assignment and the render faces of particle objects.
#include "render/renderer/face_particles.h"

#include "core/kernel/crt_rand.h"
#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "render/renderer/map_subgroups.h"
#include "render/renderer/polyhedra.h"
#include "render/renderer/render_records.h"
#include "render/renderer/trace_rand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <strings.h>

namespace {

using V3 = std::array<double, 3>;

V3 v3(const Vector& v)
{
    return {v.x, v.y, v.z};
}
V3 sub(const V3& a, const V3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
V3 add_scaled(const V3& a, double s, const V3& b)
{
    return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
}
double dot(const V3& a, const V3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
V3 cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double length(const V3& a)
{
    return std::sqrt(dot(a, a));
}
V3 unit(const V3& a)
{
    double l = length(a);
    return l > 0.0 ? V3{a[0] / l, a[1] / l, a[2] / l} : V3{0, 0, 0};
}
Vector to_vector(const V3& a)
{
    Vector v;
    vset(&v, a[0], a[1], a[2]);
    return v;
}

// Length of from - to less its part along the unit direction dir.
double height(const V3& from, const V3& to, const V3& dirFrom, const V3& dirTo)
{
    // Measures the distance of `from` from the line through dirFrom and dirTo; `to` must lie on
    // that line. The code removes w's part along the unit edge direction and takes the length of
    // what remains.
    V3 d = unit(sub(dirTo, dirFrom));
    V3 w = sub(from, to);
    return length(add_scaled(w, -dot(w, d), d));
}

void rotate_about(V3 axes[3], int about, double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    // Turns the two axes other than `about` within their own plane; about = 0 turns axes 1 and 2.
    int i = (about + 1) % 3, j = (about + 2) % 3;
    V3 a = axes[i], b = axes[j];
    for (int k = 0; k < 3; ++k) {
        axes[i][k] = c * a[k] + s * b[k];
        axes[j][k] = c * b[k] - s * a[k];
    }
}

void put_triangle(RenderFace* out, const Object* object, int face, uint16_t kind, const V3& a,
                  const V3& b, const V3& c, BoundsPair* box)
{
    out->kind = kind;
    out->lamp = object->lamp;
    out->face = face;
    out->object = const_cast<Object*>(object);
    out->p[0] = to_vector(a);
    out->p[1] = to_vector(b);
    out->p[2] = to_vector(c);
    // The normal follows the winding a→b→c, so swapping b and c flips it.
    out->normal = to_vector(unit(cross(sub(b, a), sub(c, a))));
    out->n = 0.0f;
    out->m = 0.0f;
    out->k = 0.0f;
    out->color = 0;
    if (box)
        for (const Vector& p : out->p)
            box->add_inner(p);
}

int face_kind(const FaceParticle* particles, int f)
{
    // Without a particle array every face counts as kind 0.
    return particles ? particles[f].word & PARTICLE_KIND_MASK : 0;
}

} // namespace

void triangle_sizes(const float p0[3], const float p1[3], const float p2[3], double* inscribed,
                    double* enclosing, double heights[3])
{
    V3 p[3] = {{p0[0], p0[1], p0[2]}, {p1[0], p1[1], p1[2]}, {p2[0], p2[1], p2[2]}};
    // heights[i] is corner i's distance from the opposite edge; for example, h0 is p0's distance
    // from the line p1–p2.
    double h0 = height(p[0], p[2], p[1], p[2]);
    double h1 = height(p[1], p[0], p[2], p[0]);
    double h2 = height(p[2], p[1], p[0], p[1]);
    heights[0] = h0;
    heights[1] = h1;
    heights[2] = h2;
    // The result reduces to h0·h1·h2 / s, which is the inradius, since 1/r = 1/h0 + 1/h1 + 1/h2.
    // For an equilateral triangle of side 2, each h is √3, s = 9 and r = 3√3/9 ≈ 0.577.
    double s = h0 * h1 + h1 * h2 + h2 * h0;
    *inscribed =
        s > 0.0 ? (h0 * (h1 * h2 / s) + h1 * (h2 * h0 / s) + h2 * (h0 * h1 / s)) / 3.0 : 0.0;
    // When the angle at a corner is right or obtuse, the smallest enclosing circle has the
    // opposite edge as its diameter. For (0,0), (3,0), (0,4), the dot product at corner 0 is 0, so
    // the result is 5/2 = 2.5.
    for (int i = 0; i < 3; ++i) {
        const V3& a = p[(i + 1) % 3];
        const V3& b = p[(i + 2) % 3];
        if (dot(sub(a, p[i]), sub(b, p[i])) <= 0.0) {
            *enclosing = length(sub(a, b)) / 2.0;
            return;
        }
    }
    // Circumcentre of an acute triangle.
    V3 ab = sub(p[1], p[0]), ac = sub(p[2], p[0]);
    V3 n = cross(ab, ac);
    double nn = dot(n, n);
    // A zero cross product gives no circumcentre, so the enclosing radius is reported as 0.
    if (nn <= 0.0) {
        *enclosing = 0.0;
        return;
    }
    // Uses the circumcentre formula p0 + (|ac|²(n×ab) + |ab|²(ac×n)) / (2|n|²). The three
    // distances are equal in exact arithmetic and are averaged against rounding.
    V3 t = add_scaled(V3{0, 0, 0}, dot(ac, ac), cross(n, ab));
    t = add_scaled(t, dot(ab, ab), cross(ac, n));
    V3 centre = add_scaled(p[0], 1.0 / (2.0 * nn), t);
    *enclosing =
        (length(sub(centre, p[0])) + length(sub(centre, p[1])) + length(sub(centre, p[2]))) / 3.0;
}

bool object_has_particles(const Object* object)
{
    if (object->particle_kind & PARTICLE_KIND_MASK)
        return true;
    // The walk stops at the node whose next is null, so that end node is never read as a subgroup.
    for (Node* n = object->subgroups.head; n->next; n = n->next)
        if (reinterpret_cast<const Subgroup*>(n)->words[0] & PARTICLE_KIND_MASK)
            return true;
    return false;
}

static Object* find_particle(const List* particles, const char* name)
{
    // A null or empty name matches no particle object.
    if (!name || !name[0])
        return nullptr;
    for (Node* n = particles->head; n->next; n = n->next) {
        Object* o = node_object(n);
        // File names match without regard to case, and the first match wins.
        if (o->particle_file && strcasecmp(o->particle_file, name) == 0)
            return o;
    }
    return nullptr;
}

FaceParticle* assign_face_particles(const Object* object, int variant, CrtRand* rand,
                                    const List* particles)
{
    int faces = object->face_count;
    // At least one record is allocated, so an object with no faces still gets a non-null array;
    // MEMF_CLEAR leaves every record zeroed.
    auto* out = static_cast<FaceParticle*>(
        mem_alloc(sizeof(FaceParticle) * (faces ? faces : 1), MEMF_CLEAR));
    if (!out)
        return nullptr;
    auto give = [&](int f, uint16_t word, uint16_t seed, float size, Object* particle) {
        int kind = word & PARTICLE_KIND_MASK;
        // A random kind takes the top bits of the product with 6. For example, a draw of 16384
        // gives (98304 >> 15) + 1 = 4.
        if (kind == PARTICLE_SPHERE && variant)
            kind = 6;
        else if (kind == PARTICLE_RANDOM)
            kind = 1 + ((rand->next() * 6) >> 15);
        // The orientation and size bits are kept, and only the kind bits are replaced.
        out[f].word = static_cast<uint16_t>((word & ~PARTICLE_KIND_MASK) | kind);
        out[f].seed = seed;
        out[f].size = size;
        out[f].particle = kind == PARTICLE_OBJECT ? particle : nullptr;
    };
    {
        uint16_t word = object->particle_kind;
        uint16_t seed = object->particle_option;
        Object* particle = find_particle(particles, object->particle_file);
        // Reseeding from the seed value makes the kind-8 draws repeat from render to render,
        // independent of earlier draws.
        rand->seed(uint32_t{seed} * 0x9824u);
        for (int f = 0; f < faces; ++f)
            give(f, word, seed, object->particle_size, particle);
    }
    // Subgroups run after the object's own word and overwrite it for the faces they hold, so a
    // later subgroup beats an earlier one.
    for (Node* n = object->subgroups.head; n->next; n = n->next) {
        auto* subgroup = reinterpret_cast<const Subgroup*>(n);
        if (!(subgroup->words[0] & PARTICLE_KIND_MASK))
            continue;
        Object* particle = find_particle(particles, subgroup->text);
        rand->seed(uint32_t{subgroup->words[1]} * 0x9824u);
        for (int f = 0; f < faces; ++f)
            if (subgroup_has_face(subgroup, f))
                give(f, subgroup->words[0], subgroup->words[1], subgroup->value, particle);
    }
    return out;
}

void free_face_particles(FaceParticle* particles, int faceCount)
{
    // faceCount must be the same face count the array was allocated for.
    mem_free(particles, sizeof(FaceParticle) * faceCount);
}

// A kind 9 face without its object and a face of an unknown kind stay one
// triangle.
static int particle_kind(const FaceParticle* particles, int f)
{
    int kind = face_kind(particles, f);
    // A kind-9 face whose file name found no object falls back to one triangle.
    if (kind == PARTICLE_OBJECT && !particles[f].particle)
        return 0;
    // Kinds above 9 (from a damaged file) mean no particle.
    if (kind > PARTICLE_OBJECT || kind == PARTICLE_RANDOM)
        return 0;
    return kind;
}

// The same, and every face with bad references stays one triangle.
static int effective_kind(const Object* object, const FaceParticle* particles, int f)
{
    const Vector* p[3];
    // A face whose corners cannot be read stays one record.
    if (!face_points(object, f, p))
        return 0;
    return particle_kind(particles, f);
}

long count_face_primitives(const Object* object, const FaceParticle* particles)
{
    // Without particles every face is one primitive.
    if (!particles)
        return object->face_count;
    long count = 0;
    for (int f = 0; f < object->face_count; ++f) {
        int kind = effective_kind(object, particles, f);
        // Uses the same choice of kind as expand_face_particles, face by face, so that the count
        // matches the records written.
        count += kind == PARTICLE_OBJECT ? particles[f].particle->face_count
                                         : particle_primitive_count(kind);
    }
    return count;
}

RenderFace* expand_face_particles(const Object* object, const FaceParticle* particles,
                                  RenderFace* out, CrtRand* rand, TraceRand* traceRand,
                                  BoundsPair* box)
{
    for (int f = 0; f < object->face_count; ++f) {
        const Vector* corner[3];
        // A face with bad references still takes its slot, as a zeroed RFACE_NONE record, so each
        // kind-0 face writes exactly one record.
        bool good = face_points(object, f, corner);
        int kind = good ? particle_kind(particles, f) : 0;
        if (kind == 0) {
            if (good) {
                put_triangle(out, object, f, RFACE_TRIANGLE, v3(*corner[0]), v3(*corner[1]),
                             v3(*corner[2]), box);
            } else {
                *out = RenderFace{};
                out->kind = RFACE_NONE;
                out->lamp = object->lamp;
                out->face = f;
                out->object = const_cast<Object*>(object);
            }
            ++out;
            continue;
        }
        const FaceParticle& part = particles[f];
        V3 p0 = v3(*corner[0]), p1 = v3(*corner[1]), p2 = v3(*corner[2]);
        float fp[3][3] = {{corner[0]->x, corner[0]->y, corner[0]->z},
                          {corner[1]->x, corner[1]->y, corner[1]->z},
                          {corner[2]->x, corner[2]->y, corner[2]->z}};
        double s0, s1, h[3];
        triangle_sizes(fp[0], fp[1], fp[2], &s0, &s1, h);

        // Size mode 0 uses the inscribed radius, 1 the enclosing radius and 3 the stored size; any
        // other value blends the two radii by a draw.
        int sizeMode = (part.word >> 8) & 0xf;
        int orientMode = (part.word >> 4) & 0xf;
        // Adding the face index gives each face its own seed, so particles differ from face to
        // face yet repeat from render to render.
        uint32_t faceSeed = uint32_t{part.seed} + static_cast<uint32_t>(f);
        double size;
        if (sizeMode == 0) {
            size = s0;
        } else if (sizeMode == 1) {
            size = s1;
        } else if (sizeMode == 3) {
            size = part.size;
        } else {
            traceRand->seed(faceSeed * 0x7531u);
            double r = (traceRand->next() & 0x7fff) / 32768.0;
            // For example, a draw of r = 0.25 gives a size of 0.25·s0 + 0.75·s1.
            size = r * s0 + (1.0 - r) * s1;
        }
        double scale[3] = {size, size, size};
        double hs = h[0] + h[1] + h[2];
        // Kind 5 shrinks each axis by the heights of the other two corners: with h = 1, 1, 2 (hs =
        // 4), the scales become 0.75, 0.75 and 0.5 times size.
        if (kind == 5 && hs > 0.0) {
            scale[0] = size * (h[1] + h[2]) / hs;
            scale[1] = size * (h[0] + h[2]) / hs;
            scale[2] = size * (h[0] + h[1]) / hs;
        }

        // Centre: the centroid, or a point on the face from one draw.
        V3 centre;
        if (orientMode == 0) {
            const double third = 1.0 / 3.0;
            centre = {p0[0] * third + p1[0] * third + p2[0] * third,
                      p0[1] * third + p1[1] * third + p2[1] * third,
                      p0[2] * third + p1[2] * third + p2[2] * third};
        } else {
            rand->seed(faceSeed * 0x1357u);
            int r = rand->next();
            // The low 8 bits give a and the bits above them give b. Reflecting (a, b) to (1 − a, 1
            // − b) when a + b > 1 keeps the point inside the triangle; for example, 0.75 and 0.5
            // become 0.25 and 0.5.
            double a = (r & 0xff) / 256.0, b = (r >> 8) / 128.0;
            if (a + b > 1.0) {
                a = 1.0 - a;
                b = 1.0 - b;
            }
            centre = add_scaled(add_scaled(p0, a, sub(p1, p0)), b, sub(p2, p0));
        }

        // Frame: Z the face normal, X toward the first corner.
        V3 axes[3];
        axes[2] = unit(cross(sub(p1, p0), sub(p2, p0)));
        V3 x = sub(p0, centre);
        // Projects X into the face plane; when the centre sits on p0, the edge p0→p1 is used
        // instead.
        x = add_scaled(x, -dot(x, axes[2]), axes[2]);
        if (length(x) <= 0.0)
            x = sub(p1, p0);
        axes[0] = unit(x);
        // Z × X gives a Y that completes a right-handed frame.
        axes[1] = cross(axes[2], axes[0]);
        if (orientMode != 0) {
            rand->seed(faceSeed * 0x5432u);
            for (int about = 0; about < 3; ++about)
                rotate_about(axes, about, rand->next() * 2.0 * M_PI / 32768.0);
        }
        // Maps local coordinates into world space by scaling each axis separately and offsetting
        // from the centre.
        auto place = [&](double lx, double ly, double lz) {
            V3 w = centre;
            w = add_scaled(w, lx * scale[0], axes[0]);
            w = add_scaled(w, ly * scale[1], axes[1]);
            return add_scaled(w, lz * scale[2], axes[2]);
        };

        // A sphere is one record holding its centre in p[0] and its radius in n; the box grows by
        // the cube centre ± size.
        if (kind == PARTICLE_SPHERE) {
            *out = RenderFace{};
            out->kind = RFACE_SPHERE;
            out->lamp = object->lamp;
            out->face = f;
            out->object = const_cast<Object*>(object);
            out->p[0] = to_vector(centre);
            out->n = static_cast<float>(size);
            if (box) {
                box->add_inner(to_vector(add_scaled(centre, -size, V3{1, 1, 1})));
                box->add_inner(to_vector(add_scaled(centre, size, V3{1, 1, 1})));
            }
            ++out;
        } else if (kind == PARTICLE_OBJECT) {
            const Object* particle = part.particle;
            double largest = std::max({std::fabs(particle->size.x), std::fabs(particle->size.y),
                                       std::fabs(particle->size.z)});
            // Divides by the largest absolute extent so the particle object fits a unit size
            // before scaling; an object of zero size is left unscaled.
            double inv = largest > 0.0 ? 1.0 / largest : 1.0;
            for (int g = 0; g < particle->face_count; ++g) {
                const Vector* q[3];
                // A particle face with bad references still takes a slot as RFACE_NONE, which
                // keeps the record total equal to the particle's face count.
                if (!face_points(particle, g, q)) {
                    *out = RenderFace{};
                    out->kind = RFACE_NONE;
                    out->face = f;
                    out->object = const_cast<Object*>(object);
                    ++out;
                    continue;
                }
                V3 w[3];
                for (int k = 0; k < 3; ++k) {
                    Vector local;
                    world_to_local(&local, &particle->frame, q[k]);
                    w[k] = place(local.x * inv, local.y * inv, local.z * inv);
                }
                put_triangle(out++, object, f, RFACE_PARTICLE, w[0], w[1], w[2], box);
            }
        } else {
            const Polyhedron* solid = particle_polyhedron(kind);
            for (int t = 0; t < solid->triangleCount; ++t) {
                V3 w[3];
                for (int k = 0; k < 3; ++k) {
                    // Each polyhedron triangle indexes its three corners in the polyhedron's point
                    // table.
                    const float* q = solid->points[solid->triangles[t][k]];
                    w[k] = place(q[0], q[1], q[2]);
                }
                put_triangle(out++, object, f, RFACE_PARTICLE, w[0], w[1], w[2], box);
            }
        }
    }
    // Returns one past the last record written, which is where the next object's records go.
    return out;
}
