/*
 * Builds meshes from parsed DXF entities. dxf_store_group fills one DxfEntity field per group
 * pair; DxfBuilder::handle then sends each complete entity by kind to an add_ routine, which picks
 * its mesh through choose and adds points, edges and triangles. A POLYLINE is spread over records:
 * the header opens polyline_, VERTEX records add to current, and SEQEND, any other entity or
 * finish_polyline closes it through end_polyline. A failed mesh add goes through check, which
 * reports it and sets status before false is returned; INSERT entities become meshes holding block
 * references instead of geometry.
 */
#include "core/files/dxf_entities.h"

#include "core/kernel/messages.h"

#include <algorithm>
#include <cmath>

namespace {

// Upper limit on columns x rows of one INSERT: 32 x 32 passes, 33 x 32 is rejected.
constexpr long MAX_INSERT_GRID = 1024; // columns x rows of one INSERT

Vector vec(double x, double y, double z)
{
    return Vector{float(x), float(y), float(z)};
}

Vector raised(const Vector& p, const Vector& n, double by)
{
    return vec(p.x + n.x * by, p.y + n.y * by, p.z + n.z * by);
}

Vector extrusion_of(const DxfEntity& e)
{
    return vec(e.extrusion[0], e.extrusion[1], e.extrusion[2]);
}

} // namespace

void dxf_store_group(DxfEntity& e, const DxfPair& pair)
{
    const int code = pair.code;
    if (code >= 1 && code <= 3)
        e.names[code - 1] = pair.text;
    else if (code == 8)
        e.layer = pair.text;
    else if (code >= 10 && code <= 13)
        e.x[code - 10] = pair.real;
    else if (code >= 20 && code <= 23)
        e.y[code - 20] = pair.real;
    else if (code >= 30 && code <= 33)
        e.z[code - 30] = pair.real;
    else if (code == 38)
        e.elevation = pair.real;
    else if (code == 39)
        e.thickness = pair.real;
    else if (code == 40)
        e.radius = pair.real;
    else if (code >= 41 && code <= 43)
        e.scale[code - 41] = pair.real;
    else if (code == 44 || code == 45)
        e.spacing[code - 44] = pair.real;
    else if (code == 50 || code == 51)
        e.angles[code - 50] = pair.real;
    else if (code == 62)
        e.colour = int(std::clamp(pair.integer, -32768L, 32767L));
    else if (code == 66)
        e.follow = pair.integer;
    else if (code == 70)
        e.flags = pair.integer;
    else if (code >= 71 && code <= 75)
        e.counts[code - 71] = pair.integer;
    else if (code == 210 || code == 220 || code == 230)
        e.extrusion[(code - 210) / 10] = pair.real;
}

bool DxfBuilder::skipped(const DxfEntity& e) const
{
    // An entity without thickness counts as 2D data and one with thickness as 3D, each checked
    // against its own ignore option.
    return e.thickness == 0 ? options->ignore_2d : options->ignore_3d;
}

bool DxfBuilder::check(DxfMesh* mesh)
{
    static const char* const messages[] = {"", "Too many points in object",
                                           "Too many edges in object", "Too many faces in object"};
    if (mesh->failure == DXF_ADDED)
        return true;
    // failure indexes the four-entry table, so a failed mesh must carry one of the codes for too
    // many points, edges or faces.
    error_message(messages[mesh->failure]);
    status = DXF_TOO_MANY;
    return false;
}

// The mesh that takes the entity, by the grouping options.
DxfMesh* DxfBuilder::choose(const DxfEntity& e, const char* name)
{
    const int mode = options->object_mode;
    const bool custom = mode == DXF_CUSTOMIZE;
    const bool by_layer = mode == DXF_PER_LAYER || (custom && options->new_layer_object);
    const bool by_colour = mode == DXF_PER_COLOR || (custom && options->new_color_object);
    // The current mesh is kept unless it is closed, every entity gets its own object, or the layer
    // or colour differs under a mode that groups by it.
    DxfMesh* mesh = current;
    if (mesh && (mesh->closed || (custom && options->new_entity_object) ||
                 (by_layer && mesh->layer != e.layer) || (by_colour && mesh->colour != e.colour)))
        mesh = nullptr;
    // Only the per-layer and per-colour modes reuse an earlier mesh of the same layer or colour;
    // INSERT placeholders and closed meshes are never chosen.
    if (!mesh && (mode == DXF_PER_LAYER || mode == DXF_PER_COLOR)) {
        for (auto& earlier : meshes) {
            if (earlier->insert || earlier->closed)
                continue;
            if (mode == DXF_PER_LAYER ? earlier->layer == e.layer : earlier->colour == e.colour) {
                mesh = earlier.get();
                break;
            }
        }
    }
    if (!mesh) {
        meshes.push_back(std::make_unique<DxfMesh>());
        mesh = meshes.back().get();
        mesh->name = name;
        mesh->layer = e.layer;
        mesh->colour = e.colour;
        mesh->tagged = by_layer;
    }
    current = mesh;
    return mesh;
}

bool DxfBuilder::handle(const DxfEntity& e)
{
    const std::string& kind = e.kind;
    // Any entity other than VERTEX or SEQEND ends an open polyline first, and a failure there
    // fails this entity too.
    if (polyline_.active && kind != "VERTEX" && kind != "SEQEND" && !end_polyline())
        return false;
    if (kind == "3DFACE")
        return add_3dface(e);
    if (kind == "POLYLINE")
        return add_polyline(e);
    // A VERTEX or SEQEND with no open polyline is ignored.
    if (kind == "VERTEX")
        return !polyline_.active || add_vertex(e);
    if (kind == "SEQEND")
        return !polyline_.active || end_polyline();
    if (kind == "LINE")
        return add_line(e);
    if (kind == "POINT")
        return add_point(e);
    if (kind == "CIRCLE")
        return add_circle(e, false);
    if (kind == "ARC")
        return add_circle(e, true);
    if (kind == "TRACE" || kind == "SOLID")
        return add_trace(e, kind.c_str());
    if (kind == "INSERT")
        return add_insert(e);
    return true; // entities without a mesh (texts, dimensions ...)
}

bool DxfBuilder::finish_polyline()
{
    // Closes a polyline still open when the entities run out; otherwise its closing edges and mesh
    // grid would never be made.
    return !polyline_.active || end_polyline();
}

bool DxfBuilder::add_3dface(const DxfEntity& e)
{
    DxfMesh* m = choose(e, "3DFACE");
    Vector c[4];
    for (int i = 0; i < 4; i++)
        c[i] = vec(e.x[i], e.y[i], e.z[i]);
    const int a = m->add_point(c[0], true);
    // Points are added in a chain: a negative index from one add skips the rest and goes straight
    // to check.
    const int b = a < 0 ? -1 : m->add_point(c[1], true);
    const int d = b < 0 ? -1 : m->add_point(c[2], true);
    if (d < 0 || !m->add_triangle(a, b, d))
        return check(m);
    // The fourth corner makes a second triangle only when it differs from the third, so a 3DFACE
    // that repeats its third corner yields one triangle.
    const bool fourth = c[3].x != c[2].x || c[3].y != c[2].y || c[3].z != c[2].z;
    if (fourth) {
        const int f = m->add_point(c[3], true);
        if (f < 0 || !m->add_triangle(d, f, a))
            return check(m);
    }
    return true;
}

bool DxfBuilder::add_polyline(const DxfEntity& e)
{
    polyline_ = Polyline();
    polyline_.active = true;
    polyline_.header = e;
    polyline_.ocs = dxf_ocs_axes(extrusion_of(e));
    // Flag 128 marks a type the builder does not know: it is reported, its vertices are skipped up
    // to SEQEND, and reading carries on.
    if (e.flags & 128) {
        error_message("Unknown POLYLINE type");
        polyline_.skip = true;
        return true;
    }
    // Meshes are surfaces whatever their thickness; only lines are 2D or 3D data.
    const bool surface = e.flags & (64 | 16);
    if (!surface && skipped(e)) {
        polyline_.skip = true;
        return true;
    }
    if (e.flags & 64) {
        // A polyface mesh always makes an object of its own.
        meshes.push_back(std::make_unique<DxfMesh>());
        current = meshes.back().get();
        current->name = "FMESH";
        current->layer = e.layer;
        current->colour = e.colour;
        const int mode = options->object_mode;
        current->tagged =
            mode == DXF_PER_LAYER || (mode == DXF_CUSTOMIZE && options->new_layer_object);
    } else {
        choose(e, e.flags & 16 ? "PMESH" : "PLINE");
    }
    // begin is the index of the first point this polyline adds; face records and mesh grids count
    // their vertices from it.
    polyline_.begin = int(current->points.size());
    return true;
}

bool DxfBuilder::add_vertex(const DxfEntity& v)
{
    Polyline& pl = polyline_;
    if (pl.skip)
        return true;
    DxfMesh* m = current;
    const long pf = pl.header.flags, vf = v.flags;
    if (((vf & 16) && !(vf & 8)) || (vf & 4))
        return true; // spline frame and curve-fit points
    // In a polyface mesh only vertices with flag 128 count: those with 64 are positions and the
    // rest are face records.
    if (pf & 64) {
        if (!(vf & 128))
            return true;
        if (vf & 64) {
            if (m->add_point(vec(v.x[0], v.y[0], v.z[0]), false) < 0)
                return check(m);
            pl.vertices++;
            return true;
        }
        long index[4];
        for (int k = 0; k < 4; k++) {
            // A face record's counts are 1-based indices into this polyline's vertices with their
            // sign dropped; with begin 10, index 3 is mesh point 12.
            index[k] = std::labs(v.counts[k]);
            // Face records name vertices of this mesh only.
            if (index[k] > pl.vertices) {
                status = DXF_FORMAT;
                return false;
            }
        }
        if (!index[0] || !index[1] || !index[2])
            return true; // an edge record: no face
        const int a = pl.begin + int(index[0]) - 1, b = pl.begin + int(index[1]) - 1,
                  c = pl.begin + int(index[2]) - 1;
        if (!m->add_triangle(a, b, c))
            return check(m);
        // A fourth index makes the quad a second triangle a, c, d.
        if (index[3] && !m->add_triangle(a, c, pl.begin + int(index[3]) - 1))
            return check(m);
        return true;
    }
    Vector p;
    // Polygon mesh vertices need flag 64 and 3D polyline vertices flag 32; others are skipped.
    if (pf & 16) {
        if (!(vf & 64))
            return true;
        p = vec(v.x[0], v.y[0], v.z[0]);
    } else if (pf & 8) {
        if (!(vf & 32))
            return true;
        p = vec(v.x[0], v.y[0], v.z[0]);
    } else {
        // 2D vertices lie in the polyline's plane, at its elevation.
        p = dxf_ocs_to_world(pl.ocs, v.x[0], v.y[0], pl.header.z[0]);
    }
    const int n = m->add_point(p, false);
    if (n < 0)
        return check(m);
    pl.vertices++;
    // Polygon mesh vertices are only stored here; end_polyline joins them once rows and columns
    // are checked.
    if (pf & 16)
        return true;
    const double thickness = pl.header.thickness;
    // A thin polyline joins each vertex to the previous one; a thick one also raises a copy along
    // the plane's normal, joins the pair and walls the span from the previous vertex with two
    // triangles.
    if (thickness == 0) {
        if (pl.last >= 0 && !m->join(pl.last, n))
            return check(m);
    } else {
        const int top = m->add_point(raised(p, pl.ocs.Z, thickness), false);
        if (top < 0 || !m->join(n, top))
            return check(m);
        if (pl.last >= 0 &&
            (!m->add_triangle(pl.last, n, top) || !m->add_triangle(pl.last, top, pl.last_top)))
            return check(m);
        pl.last_top = top;
        if (pl.first_top < 0)
            pl.first_top = top;
    }
    if (pl.first < 0)
        pl.first = n;
    pl.last = n;
    return true;
}

bool DxfBuilder::end_polyline()
{
    // polyline_ is reset before any mesh work, so a failure returned below still leaves no
    // polyline open.
    Polyline pl = polyline_;
    polyline_ = Polyline();
    if (pl.skip)
        return true;
    DxfMesh* m = current;
    const long flags = pl.header.flags;
    if (flags & 64) {
        m->closed = true;
        // Marking the mesh closed and clearing current keeps choose from adding later entities to
        // this polyface.
        current = nullptr;
        return true;
    }
    if (flags & 16) {
        const long rows = pl.header.counts[0], columns = pl.header.counts[1];
        // Rows come from group 71 and columns from 72; a grid whose size does not match the stored
        // vertices gets no edges or faces.
        if (rows < 1 || columns < 1 || rows * columns != pl.vertices)
            return true;
        const bool close_columns = flags & 32, close_rows = flags & 1;
        // The modulo wraps a closed direction back to the first row or column: with 4 columns,
        // at(i, 4) is column 0.
        auto at = [&](long i, long j) {
            return pl.begin + int((i % rows) * columns + j % columns);
        };
        for (long i = 0; i < rows; i++) {
            for (long j = 0; j < columns; j++) {
                // A direction wraps only with more than two entries; with two, the wrap edge would
                // join the same pair again.
                const bool right = j + 1 < columns || (close_columns && columns > 2);
                const bool down = i + 1 < rows || (close_rows && rows > 2);
                if ((right && !m->join(at(i, j), at(i, j + 1))) ||
                    (down && !m->join(at(i, j), at(i + 1, j))))
                    return check(m);
                if (right && down &&
                    (!m->add_triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1)) ||
                     !m->add_triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j))))
                    return check(m);
            }
        }
        return true;
    }
    // A closed polyline of three or more vertices is finished by an edge from last to first, or
    // for a thick one by the wall quad between them.
    if ((flags & 1) && pl.vertices > 2) {
        if (pl.header.thickness == 0) {
            if (!m->join(pl.last, pl.first))
                return check(m);
        } else if (!m->add_triangle(pl.last, pl.first, pl.first_top) ||
                   !m->add_triangle(pl.last, pl.first_top, pl.last_top)) {
            return check(m);
        }
    }
    return true;
}

bool DxfBuilder::add_line(const DxfEntity& e)
{
    if (skipped(e))
        return true;
    DxfMesh* m = choose(e, "LINE");
    Vector p[2];
    for (int i = 0; i < 2; i++)
        p[i] = vec(e.x[i], e.y[i], e.elevation != 0 ? e.elevation : e.z[i]);
    const int a = m->add_point(p[0], true);
    const int b = a < 0 ? -1 : m->add_point(p[1], true);
    if (b < 0 || !m->join(a, b))
        return check(m);
    if (e.thickness == 0)
        return true;
    // A line's thickness raises it along world z, not along its extrusion.
    const Vector up = vec(0, 0, 1);
    const int a2 = m->add_point(raised(p[0], up, e.thickness), true);
    const int b2 = a2 < 0 ? -1 : m->add_point(raised(p[1], up, e.thickness), true);
    if (b2 < 0 || !m->add_triangle(a, b, b2) || !m->add_triangle(a, b2, a2))
        return check(m);
    return true;
}

bool DxfBuilder::add_point(const DxfEntity& e)
{
    // Points carry no thickness and are checked against ignore_2d alone.
    if (options->ignore_2d)
        return true;
    DxfMesh* m = choose(e, "POINT");
    return m->add_point(vec(e.x[0], e.y[0], e.z[0]), true) >= 0 || check(m);
}

// A filled disc (CIRCLE) or a rim strip (ARC) in the entity's plane; with a
// thickness also the raised copy and the wall between them.
bool DxfBuilder::add_circle(const DxfEntity& e, bool arc)
{
    if (skipped(e))
        return true;
    DxfMesh* m = choose(e, arc ? "ARC" : "CIRCLE");
    const Axes ocs = dxf_ocs_axes(extrusion_of(e));
    const double z = e.elevation != 0 ? e.elevation : e.z[0];
    double start = 0, sweep = 360;
    int segments = 36;
    if (arc) {
        start = e.angles[0];
        // The end angle raised by whole turns until it is not below the start.
        sweep = std::fmod(e.angles[1] - start, 360.0);
        if (sweep < 0)
            sweep += 360;
        // About one segment per 10 degrees, at least one: start 350 and end 10 give a sweep of 20
        // and 2 segments, and a 90-degree arc gets 9.
        segments = std::max(1, int((sweep + 5) / 10));
    }
    // A circle's last segment wraps to rim point 0, while an arc has one more rim point than
    // segments, so its ends stay apart.
    const int rim_count = arc ? segments + 1 : segments;
    std::vector<int> rim(rim_count, -1), top(rim_count, -1);
    for (int k = 0; k < rim_count; k++) {
        const double angle = (start + sweep * k / segments) * M_PI / 180.0;
        const double x = e.x[0] + e.radius * std::cos(angle),
                     y = e.y[0] + e.radius * std::sin(angle);
        rim[k] = m->add_point(dxf_ocs_to_world(ocs, x, y, z), true);
        if (rim[k] < 0)
            return check(m);
        if (e.thickness != 0 &&
            (top[k] = m->add_point(dxf_ocs_to_world(ocs, x, y, z + e.thickness), true)) < 0)
            return check(m);
    }
    int centre = -1, centre_top = -1;
    if (!arc) {
        centre = m->add_point(dxf_ocs_to_world(ocs, e.x[0], e.y[0], z), true);
        if (centre < 0 || (e.thickness != 0 &&
                           (centre_top = m->add_point(
                                dxf_ocs_to_world(ocs, e.x[0], e.y[0], z + e.thickness), true)) < 0))
            return check(m);
    }
    // A circle gets a fan of triangles from its centre and, with thickness, a second fan at the
    // top; both shapes get the wall between rim and raised rim.
    for (int k = 0; k < segments; k++) {
        const int a = rim[k], b = rim[(k + 1) % rim_count];
        if (!m->join(a, b))
            return check(m);
        if (!arc && !m->add_triangle(centre, a, b))
            return check(m);
        if (e.thickness == 0)
            continue;
        const int at = top[k], bt = top[(k + 1) % rim_count];
        if (!m->add_triangle(a, b, bt) || !m->add_triangle(a, bt, at))
            return check(m);
        if (!arc && !m->add_triangle(centre_top, at, bt))
            return check(m);
    }
    return true;
}

bool DxfBuilder::add_trace(const DxfEntity& e, const char* name)
{
    DxfMesh* m = choose(e, name);
    const Axes ocs = dxf_ocs_axes(extrusion_of(e));
    const double z = e.elevation != 0 ? e.elevation : e.z[0];
    // As with a 3DFACE, a fourth corner equal to the third in x and y leaves a triangle.
    const bool fourth = e.x[3] != e.x[2] || e.y[3] != e.y[2];
    const int count = fourth ? 4 : 3;
    int p[4], t[4] = {-1, -1, -1, -1};
    for (int i = 0; i < count; i++) {
        p[i] = m->add_point(dxf_ocs_to_world(ocs, e.x[i], e.y[i], z), true);
        if (p[i] < 0)
            return check(m);
        if (e.thickness != 0 &&
            (t[i] = m->add_point(dxf_ocs_to_world(ocs, e.x[i], e.y[i], z + e.thickness), true)) < 0)
            return check(m);
    }
    // Corners run 1, 2, 4, 3 round the outline.
    if (!m->add_triangle(p[0], p[1], p[2]) || (fourth && !m->add_triangle(p[1], p[3], p[2])))
        return check(m);
    if (e.thickness == 0)
        return true;
    if (!m->add_triangle(t[0], t[1], t[2]) || (fourth && !m->add_triangle(t[1], t[3], t[2])))
        return check(m);
    // The walls follow the outline order, one quad of two triangles per side.
    const int outline4[] = {0, 1, 3, 2}, outline3[] = {0, 1, 2};
    const int* outline = fourth ? outline4 : outline3;
    for (int i = 0; i < count; i++) {
        const int a = outline[i], b = outline[(i + 1) % count];
        if (!m->add_triangle(p[a], p[b], t[b]) || !m->add_triangle(p[a], t[b], t[a]))
            return check(m);
    }
    return true;
}

bool DxfBuilder::add_insert(const DxfEntity& e)
{
    // Columns come from group 70 and rows from 71, with zero meaning one.
    const long columns = e.flags == 0 ? 1 : e.flags, rows = e.counts[0] == 0 ? 1 : e.counts[0];
    // names[1] is group 2; an INSERT without it, or with an empty or oversized grid, stops the
    // build with DXF_FORMAT.
    if (e.names[1].empty() || columns < 1 || rows < 1 || columns * rows > MAX_INSERT_GRID) {
        status = DXF_FORMAT;
        return false;
    }
    auto insert = std::make_unique<DxfInsert>();
    insert->block = e.names[1];
    insert->point = vec(e.x[0], e.y[0], e.z[0]);
    insert->ocs = dxf_ocs_axes(extrusion_of(e));
    insert->rotation = e.angles[0];
    std::copy(e.scale, e.scale + 3, insert->scale);
    insert->columns = int(columns);
    insert->rows = int(rows);
    insert->column_spacing = e.spacing[0];
    insert->row_spacing = e.spacing[1];
    // The INSERT gets its own mesh holding the reference; current is left as it was, and choose
    // never picks this mesh.
    meshes.push_back(std::make_unique<DxfMesh>());
    DxfMesh* mesh = meshes.back().get();
    // The mesh name keeps at most 17 characters of the block name.
    mesh->name = e.names[1].substr(0, 17);
    mesh->layer = e.layer;
    mesh->colour = e.colour;
    mesh->insert = std::move(insert);
    return true;
}
