// Objects with states and an editor stand-in for the dialog tests.
#pragma once

#include "app/dialogs/prefs_rules.h"
#include "core/model/object.h"
#include "core/model/object_geometry.h"
#include "core/model/state.h"
#include "core/model/state_store.h"

#include <memory>
#include <string>
#include <vector>

struct ObjectFree {
    // Lets a unique_ptr release an Object through free_object instead of delete.
    void operator()(Object* o) const { free_object(o, nullptr); }
};
using OwnedObject = std::unique_ptr<Object, ObjectFree>;

// A triangle with states: "Shape" holds only the shape, "All" everything
// that an object without maps can hold.
inline OwnedObject object_with_states()
{
    // The arrays are padded before points, edges and a face are added and trimmed afterwards; the
    // three edges close the triangle the face spans.
    Object* o = new_object();
    set_name_field(o->name, "tri");
    pad_geometry_arrays(o);
    Vector p[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    for (const Vector& v : p)
        add_point(o, &v);
    add_edge(o, 0, 1);
    add_edge(o, 1, 2);
    add_edge(o, 2, 0);
    add_face(o, 0, 1, 2);
    trim_geometry_arrays(o);
    // Both states are stored from the object itself with STATE_NEW; they differ only in which
    // parts they hold.
    state_store(o, o, "Shape", STATE_SHAPE | STATE_NEW, false);
    state_store(o, o, "All",
                STATE_SHAPE | STATE_FACE_COLORS | STATE_PROPS | STATE_GROUPING | STATE_NEW, false);
    return OwnedObject(o);
}

// Records what the preference pages ask of the editor.
struct FakeEditor : PrefsEditor {
    EditorColors table;
    float fraction = 0.5f;
    int spheres = 8, grounds = 8;
    float size = 1000;
    List list;
    bool blobs = false;
    bool shown = true;
    ObjectEditorHooks editor_hooks;
    // Names of the side-effect calls in the order they were made: "colors", "restart", "finish",
    // "redraw".
    std::vector<std::string> calls;

    // The colour table starts initialized and the object list empty; objects added later are freed
    // with the list in the destructor.
    FakeEditor()
    {
        edit_colors_init(&table);
        list_new(&list);
    }
    ~FakeEditor() override { free_object_list(&list, nullptr); }

    const EditorColors& colors() const override { return table; }
    void apply_colors(const EditorColors& t) override
    {
        table = t;
        calls.push_back("colors");
    }
    float scroll_fraction() const override { return fraction; }
    void set_scroll_fraction(float f) override { fraction = f; }
    int sphere_points() const override { return spheres; }
    int ground_points() const override { return grounds; }
    float ground_size() const override { return size; }
    void set_mesh_settings(int s, int g, float z) override
    {
        spheres = s;
        grounds = g;
        size = z;
    }
    List* objects() override { return &list; }
    const ObjectEditorHooks* hooks() const override { return &editor_hooks; }
    bool blob_display() const override { return blobs; }
    void restart_solid_view() override { calls.push_back("restart"); }
    bool solid_view_shown() const override { return shown; }
    void finish_solid_view() override { calls.push_back("finish"); }
    void redraw_views() override { calls.push_back("redraw"); }

    // The object is appended to the list and stays owned by the fake; the pointer is only for
    // setting it up.
    Object* add(uint16_t shape)
    {
        Object* o = new_object();
        o->type = shape;
        list_add_tail(&list, &o->node);
        return o;
    }
};
