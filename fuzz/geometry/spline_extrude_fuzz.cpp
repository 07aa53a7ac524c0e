// Object files of any content, every object with knots extruded with the
// bevel settings the input's last byte picks: the build either makes a
// mesh whose references all hold, or refuses with a message, and leaves the
// object's knots as they were but for their reversed marks.
#include "core/files/object_file.h"
#include "fuzz/files/fuzz_file.h"
#include "geometry/path/knot.h"
#include "geometry/path/spline_faces.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

BevelExtrudeParams params_of(uint8_t pick)
{
    BevelExtrudeParams p;
    p.frontBevel = pick % BEVEL_PROFILE_COUNT;
    p.backBevel = (pick / BEVEL_PROFILE_COUNT) % BEVEL_PROFILE_COUNT;
    p.extrudeIt = (pick & 0x40) ? 0 : 1;
    p.frontFaces = (pick & 0x80) ? 0 : 1;
    p.extraWidth = (pick & 0x20) ? -3.0 : 5.0;
    return p;
}

void check_mesh(const Object* mesh)
{
    for (int e = 0; e < mesh->edge_count; ++e)
        if (mesh->edges[e].p[0] >= mesh->point_count || mesh->edges[e].p[1] >= mesh->point_count)
            std::abort();
    for (int f = 0; f < mesh->face_count; ++f)
        for (int e : mesh->faces[f].e)
            if (e >= mesh->edge_count)
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (silence_messages(), true);
    (void)silenced;
    if (size == 0)
        return 0;
    const SplineBuild build = spline_build_from(params_of(data[size - 1]));
    FuzzFile file(data, size);
    List objects;
    list_new(&objects);
    if (!load_object_file(file.name(), &objects, nullptr, 0))
        return 0;
    for (Object* o = first_object(&objects); o; o = next_object(o, &objects)) {
        if (!o->knots || o->knot_count == 0)
            continue;
        // A segment's subdivision count may ask for thousands of points; caps
        // of that size are cut in quadratic time, which says nothing about
        // their soundness and only slows the search. Counts up to 64 keep
        // every path through the build.
        for (int k = 0; k < o->knot_count; ++k)
            o->knots[k].extra &= 63;
        std::vector<Knot> before(o->knots, o->knots + o->knot_count);
        Object* mesh = nullptr;
        if (make_spline_faces(o, build, &mesh) == SPLINE_FACES_BUILT)
            check_mesh(mesh);
        free_object(mesh, nullptr);
        for (int k = 0; k < o->knot_count; ++k) {
            Knot now = o->knots[k];
            now.flags = uint16_t((now.flags & ~KNOT_REVERSED) | (before[k].flags & KNOT_REVERSED));
            if (std::memcmp(&now, &before[k], sizeof(Knot)) != 0)
                std::abort();
        }
    }
    free_object_list(&objects, nullptr);
    return 0;
}
