/*
 * Evaluates the blob field of a hierarchy and manages the blob records of its objects. blob_field
 * adds up the contributions of the sphere elements it reaches through next_in_hierarchy.
 * blob_radius_factor converts the visible radius the user edits into the field radius the field
 * uses. The record functions create records for, align the density of, or free the records of a
 * whole hierarchy, starting from its root.
 */
#include "geometry/mesh/blob_field.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/object_hierarchy.h"

#include <cmath>

float blob_strength(const Object* element)
{
    return element->blob ? element->blob->strength : BLOB_DEFAULT_STRENGTH;
}

double blob_field(const Object* first, const Vector* point)
{
    float sum = 0.0f;
    bool any = false;
    for (const Object* e = first; e; e = next_in_hierarchy(e)) {
        if (object_shape(e) != SHAPE_SPHERE)
            continue;
        const double dx = double(e->frame.origin.x) - point->x;
        const double dy = double(e->frame.origin.y) - point->y;
        const double dz = double(e->frame.origin.z) - point->z;
        const float d2 = float(dx * dx + dy * dy + dz * dz);
        const double r = e->size.x;
        // Only an element whose radius is larger than its distance to the point contributes.
        // Example: a radius of 2, a distance of 1 and a strength of 1 give t = 0.75 and a square
        // of 0.5625; minus 0.6 that is -0.0375, just outside.
        if (r * r > d2) {
            const float r2 = float(r * r);
            const double t = 1.0 - double(d2) / r2;
            const float square = float(t * t);
            sum += blob_strength(e) * square;
            any = true;
        }
    }
    return any ? double(sum) - BLOB_THRESHOLD : -1.0;
}

bool blob_inside(double value)
{
    // A zero of either sign is on the surface and counts as inside.
    return !(float(value) < 0.0f);
}

double blob_radius_factor(float strength)
{
    // Compared as stored: an entered 0.6 is no stronger than the threshold.
    if (strength == 0.0f || !(strength > float(BLOB_THRESHOLD)))
        return 0.0;
    // With f as this factor, a lone element of field radius R/f has s·(1 - f²)² = 0.6 at distance
    // R, so its surface lies at the visible radius. A strength of 1 gives f ≈ 0.475, which about
    // doubles the radius.
    return std::sqrt(1.0 - std::sqrt(BLOB_THRESHOLD / std::fabs(double(strength))));
}

BlobAttributes* new_blob_attributes()
{
    auto* record = static_cast<BlobAttributes*>(mem_alloc(sizeof(BlobAttributes), MEMF_CLEAR));
    if (record)
        *record =
            BlobAttributes{BLOB_DEFAULT_STRENGTH, float(BLOB_THRESHOLD), BLOB_DEFAULT_DENSITY};
    return record;
}

int set_blob_defaults(Object* object)
{
    Object* root = hierarchy_root(object);
    if (!root)
        return 1;
    // The density is read before the loop, so the root's value (or 8) reaches every object,
    // starting with the root itself.
    const uint16_t density = root->blob ? root->blob->density : BLOB_DEFAULT_DENSITY;
    for (Object* o = root; o; o = next_in_hierarchy(o)) {
        if (!o->blob && !(o->blob = new_blob_attributes())) {
            error_no_memory();
            return 0;
        }
        o->blob->density = density;
    }
    return 1;
}

void free_blob_attributes(Object* object)
{
    for (Object* o = hierarchy_root(object); o; o = next_in_hierarchy(o)) {
        mem_free(o->blob, sizeof(BlobAttributes));
        o->blob = nullptr;
    }
}
