/*
 * Implements the preference sheet's rules without a window. A fixed item table maps each
 * Colors-page entry to a base colour or a colour set of an EditorColors table. Palette helpers
 * convert between grid cells, pixel positions and indices of the 6x6x6 colour cube. The Settings
 * path copies the scroll step and mesh counts into a PrefsEditor, then rebuilds each sphere or
 * ground whose mesh the new counts affect. Each rebuild goes through a scratch object, and the new
 * geometry is swapped in only once it and its cache array exist.
 */
#include "app/dialogs/prefs_rules.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/display_meshes.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"

#include <algorithm>

// Rows follow the Colors list order. Items 0 to 4 edit sets 0 to 4 in four states, items 5 and 6
// edit the base entries COLOR_PICKED and COLOR_NORMAL, and item 7 edits GRID_COLOR_SET in one
// state.
const PrefsItem PREFS_ITEMS[PREFS_ITEM_COUNT] = {
    {"Edges/Paths", 0, 0, true},
    {"Object Axes", 1, 0, true},
    {"Grouping Lines", 2, 0, true},
    {"Points/Knots", 3, 0, true},
    {"Path Axes", 4, 0, true},
    {"Active Items", -1, COLOR_PICKED, false},
    {"Background", -1, COLOR_NORMAL, false},
    {"Grid Lines", GRID_COLOR_SET, 0, false},
};

const PrefsItem& prefs_item(int index)
{
    // An out-of-range index falls back to item 0, so -1 and 8 both read as "Edges/Paths" and the
    // table is never read past its end.
    return PREFS_ITEMS[index >= 0 && index < PREFS_ITEM_COUNT ? index : 0];
}

RgbQuad& prefs_item_color(EditorColors& table, int index, int use)
{
    const PrefsItem& item = prefs_item(index);
    // A negative set selects a base entry, and use is then ignored.
    if (item.set < 0)
        return table.base[item.base];
    // Four-state items clamp use into 0..3, so a use of 5 edits state 3; one-state items always
    // edit colors[0].
    return table.sets[item.set].colors[item.four_states ? std::clamp(use, 0, 3) : 0];
}

ColorRef colorref_of(const RgbQuad& quad)
{
    return make_colorref(quad.red, quad.green, quad.blue);
}

RgbQuad quad_of(ColorRef colour)
{
    return rgb_quad(uint8_t(colorref_red(colour)), uint8_t(colorref_green(colour)),
                    uint8_t(colorref_blue(colour)));
}

int palette_index(int row, int column)
{
    // Counts down from the last cube index, so row 0, column 0 gives 215 and row 17, column 11
    // gives 215 - 204 - 11 = 0.
    return 215 - PALETTE_COLUMNS * row - column;
}

ColorRef cube_color(int index)
{
    // Each cube step is 51, so channels take 0, 51, ..., 255; for example index 42 = 1*36 + 1*6 +
    // 0 gives (51, 51, 0).
    return make_colorref(index / 36 * 51, index % 36 / 6 * 51, index % 6 * 51);
}

int cube_index_of(ColorRef colour)
{
    const int channels[3] = {colorref_red(colour), colorref_green(colour), colorref_blue(colour)};
    for (int c : channels) {
        // A channel that is not a multiple of 51 puts the colour outside the cube, so (128, 0, 0)
        // gives -1.
        if (c % 51 != 0)
            return -1;
    }
    // Inverse of cube_color: (51, 51, 0) gives 36 + 6 + 0 = 42.
    return channels[0] / 51 * 36 + channels[1] / 51 * 6 + channels[2] / 51;
}

CellRect palette_cell(int width, int height, int row, int column)
{
    // Multiplying before dividing makes neighbouring cells share their edges exactly. With width
    // 100, column 0 spans 0..8 and column 1 spans 8..16.
    return CellRect{width * column / PALETTE_COLUMNS, height * row / PALETTE_ROWS,
                    width * (column + 1) / PALETTE_COLUMNS, height * (row + 1) / PALETTE_ROWS};
}

int palette_index_at(int width, int height, int x, int y)
{
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height)
        return -1;
    // Scales the point into the 12 by 18 grid; the min keeps the column at most 11 and the row at
    // most 17.
    const int column = std::min(x * PALETTE_COLUMNS / width, PALETTE_COLUMNS - 1);
    const int row = std::min(y * PALETTE_ROWS / height, PALETTE_ROWS - 1);
    return palette_index(row, column);
}

bool prefs_pick_color(EditorColors& table, int item, int use, int index)
{
    RgbQuad& entry = prefs_item_color(table, item, use);
    // The cube colour goes through a ColorRef and back, so the entry receives exactly the channels
    // that cube_color defines.
    const RgbQuad colour = quad_of(cube_color(index));
    // Only red, green and blue are compared and copied; the rest of the entry's RgbQuad is left as
    // it was.
    if (entry.red == colour.red && entry.green == colour.green && entry.blue == colour.blue)
        return false;
    entry.red = colour.red;
    entry.green = colour.green;
    entry.blue = colour.blue;
    return true;
}

int percentage_of(float fraction)
{
    // Rounds half up for non-negative fractions: 0.125 gives 12.5 + 0.5, which truncates to 13.
    return int(double(fraction) * 100 + 0.5);
}

PrefsSettings prefs_settings_of(const PrefsEditor& editor)
{
    // Snapshot of the editor's current values for filling the Settings page, with the scroll
    // fraction turned into a whole percentage.
    return PrefsSettings{percentage_of(editor.scroll_fraction()), editor.sphere_points(),
                         editor.ground_points(), editor.ground_size()};
}

namespace {

// Builds the new mesh on a scratch object and a display cache array for it
// before touching the object, so that a failure leaves the old mesh.
bool rebuild_mesh(Object* object, bool sphere, int points, float size,
                  const ObjectEditorHooks* hooks)
{
    Object* scratch = new_object();
    if (!scratch)
        return false;
    // The scratch takes the object's type, frame and size before building, so the builders work
    // from the same values the object has.
    scratch->type = object->type;
    scratch->frame = object->frame;
    scratch->size = object->size;
    const int built =
        sphere ? build_sphere_mesh(scratch, points) : build_ground_mesh(scratch, points, size);
    // The slot count is read from the scratch before the swaps move the new point count onto the
    // object.
    const std::size_t slot_count = scratch->point_count;
    // The cache array is allocated only when the build succeeded and the object has a display
    // cache.
    CachePoint* cache_points =
        built && object->cache
            ? static_cast<CachePoint*>(mem_alloc(slot_count * sizeof(CachePoint), MEMF_CLEAR))
            : nullptr;
    // Either failure discards the scratch and returns before free_object_geometry, so the object
    // still has its old mesh.
    if (!built || (object->cache && !cache_points)) {
        free_object(scratch, nullptr);
        return false;
    }
    // Past this point no step reports failure. The old geometry is released through the hooks, and
    // the swaps move the built arrays and counts onto the object. The scratch is left with what
    // the object held, and free_object then disposes of it.
    free_object_geometry(object, hooks);
    std::swap(object->points, scratch->points);
    std::swap(object->point_marks, scratch->point_marks);
    std::swap(object->edges, scratch->edges);
    std::swap(object->edge_marks, scratch->edge_marks);
    std::swap(object->faces, scratch->faces);
    std::swap(object->face_marks, scratch->face_marks);
    std::swap(object->face_colors, scratch->face_colors);
    std::swap(object->face_reflects, scratch->face_reflects);
    std::swap(object->face_filters, scratch->face_filters);
    std::swap(object->point_count, scratch->point_count);
    std::swap(object->edge_count, scratch->edge_count);
    std::swap(object->face_count, scratch->face_count);
    free_object(scratch, nullptr);
    // The new array and a slot count equal to the new point count go into the cache, and
    // update_object_cache refills it from the new mesh.
    if (object->cache) {
        object->cache->points = cache_points;
        object->cache->point_slots = uint32_t(slot_count);
        update_object_cache(object, hooks);
    }
    return true;
}

} // namespace

int apply_prefs_settings(PrefsEditor& editor, bool redraw, const PrefsSettings& s)
{
    // The change flags are taken before the setters run, because afterwards the editor already
    // reports the new values.
    const bool sphere_changed = s.sphere_points != editor.sphere_points();
    const bool ground_changed =
        s.ground_points != editor.ground_points() || s.ground_size != editor.ground_size();
    // The scroll step and mesh settings are stored even when no mesh needs rebuilding; a
    // percentage of 50 becomes a fraction of 0.5.
    editor.set_scroll_fraction(float(s.percentage * 0.01));
    editor.set_mesh_settings(s.sphere_points, s.ground_points, s.ground_size);
    if (!sphere_changed && !ground_changed)
        return 0;
    List* list = editor.objects();
    // A sphere is skipped when it has a blob and blob display is on. A ground needs rebuilding
    // when either its point count or its size changed.
    auto needs = [&](const Object* o) {
        const uint16_t shape = object_shape(o);
        if (shape == SHAPE_SPHERE)
            return sphere_changed && (!o->blob || !editor.blob_display());
        return shape == SHAPE_GROUND && ground_changed;
    };
    bool any = false;
    // The first pass stops at the first object that qualifies, so a list with no affected object
    // never restarts the solid view.
    for (Object* o = first_object(list); o && !any; o = next_object(o, list))
        any = needs(o);
    if (!any)
        return 0;
    // The solid view is restarted both before the rebuild pass and after it.
    editor.restart_solid_view();
    int rebuilt = 0;
    bool told = false;
    for (Object* o = first_object(list); o; o = next_object(o, list)) {
        if (!needs(o))
            continue;
        const bool sphere = object_shape(o) == SHAPE_SPHERE;
        // Spheres take the sphere point count, and grounds take the ground point count. The ground
        // size is passed in both cases.
        if (rebuild_mesh(o, sphere, sphere ? s.sphere_points : s.ground_points, s.ground_size,
                         editor.hooks())) {
            rebuilt++;
        } else if (!told) {
            error_no_memory();
            told = true;
        }
    }
    editor.restart_solid_view();
    // With redraw, a shown solid view is run to completion before the views are redrawn.
    if (redraw) {
        if (editor.solid_view_shown())
            editor.finish_solid_view();
        editor.redraw_views();
    }
    // Only successful rebuilds are counted, so 0 can mean that nothing needed rebuilding or that
    // every rebuild failed.
    return rebuilt;
}
