// The brush and texture entries of the attribute sheet: usage order, object
// bounds and brush axes, the entry pages' values, the Maps list operations
// and the enable rules of its buttons.
#include "render/ui/attrib_maps.h"

#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "render/modules/texture_loader.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Compares each component within 1e-4, which is enough for the sums of the margins below.
void expect_vector(const Vector& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

// These are bounds of 20 × 40 × 60 centred at the origin. Fitting grows them by the margin on each
// side, so x starts at -10.02 with size 20 + 2 × 0.02 = 20.04.
AttribBounds box_bounds()
{
    AttribBounds b;
    b.min = Vector{-10, -20, -30};
    b.max = Vector{10, 20, 30};
    b.margin = Vector{0.02f, 0.04f, 0.06f};
    return b;
}

// A working list of brushes labelled by the letters of `labels`.
struct MapList {
    // Entry n (from 0) gets the name /img/<letter>.png, a one-letter label, usage n, mix 0.5 and
    // axes size x = n, so entries stay distinguishable after moves. For example, "ABC" gives B
    // usage 1 and size x 1.
    explicit MapList(const char* labels)
    {
        list_new(&list);
        for (const char* c = labels; *c; ++c) {
            MapEntry* e = new_map(1);
            e->name = str_dup((std::string("/img/") + *c + ".png").c_str());
            const char label[2] = {*c, 0};
            set_name_field(e->brush.label, label);
            e->brush.usage = uint16_t(c - labels);
            e->brush.mix = 0.5f;
            e->axes.size = Vector{float(c - labels), 2, 3};
            list_add_tail(&list, &e->node);
        }
    }
    ~MapList() { free_map_list(&list); }
    // Walks from the head until a node with no next, joining the labels in list order.
    std::string labels() const
    {
        std::string s;
        for (Node* n = list.head; n->next; n = n->next)
            s += reinterpret_cast<MapEntry*>(n)->brush.label;
        return s;
    }
    List list;
};

// Index i of codes is the code of radio button i, and both directions of the mapping are checked.
// A radio index of -1 or 14, or a code of 14, gives -1.
TEST(AttribUsage, RadioOrderAndCodesAreOneTable)
{
    const int codes[USAGE_COUNT] = {0, 1, 2, 5, 12, 4, 13, 3, 6, 7, 9, 10, 11, 8};
    for (int radio = 0; radio < USAGE_COUNT; ++radio) {
        EXPECT_EQ(usage_code(radio), codes[radio]);
        EXPECT_EQ(usage_radio(codes[radio]), radio);
    }
    EXPECT_EQ(usage_code(-1), -1);
    EXPECT_EQ(usage_code(14), -1);
    EXPECT_EQ(usage_radio(14), -1);
}

// size.x = 5 is taken as the radius on all three axes, and the margin is 10 / 1000 = 0.01.
TEST(AttribBoundsTest, SpherePointsAndSizes)
{
    Object* sphere = new_object();
    sphere->type = SHAPE_SPHERE;
    sphere->size = Vector{5, 1, 1};
    AttribBounds b = object_attrib_bounds(sphere);
    expect_vector(b.min, -5, -5, -5);
    expect_vector(b.max, 5, 5, 5);
    expect_vector(b.margin, 0.01f, 0.01f, 0.01f);
    free_object(sphere, nullptr);

    // Points are measured along the object's own axes: a frame turned a
    // quarter round Z and moved.
    Object* mesh = new_object_geometry(2, 0, 0);
    mesh->frame.origin = Vector{100, 0, 0};
    mesh->frame.axes = Axes{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    mesh->points[0] = Vector{100, 0, 0};
    // Relative to the origin this point is (-1, 3, 0.5). Along X (0,1,0), Y (-1,0,0) and Z it
    // measures (3, 1, 0.5), and the first point measures 0.
    mesh->points[1] = Vector{99, 3, 0.5f};
    b = object_attrib_bounds(mesh);
    expect_vector(b.min, 0, 0, 0);
    expect_vector(b.max, 3, 1, 0.5f);
    // A thousandth of the extent, never below 0.001; 0.1 without extent.
    expect_vector(b.margin, 0.003f, 0.001f, 0.001f);
    free_object(mesh, nullptr);

    Object* ground = new_object_geometry(1, 0, 0);
    ground->type = SHAPE_GROUND;
    ground->size = Vector{0, 4, 6};
    b = object_attrib_bounds(ground);
    expect_vector(b.min, 0, -4, -6);
    // Extents of 0, 8 and 12 give margins of 0.1 (no extent), 0.008 and 0.012.
    expect_vector(b.margin, 0.1f, 0.008f, 0.012f);
    free_object(ground, nullptr);
}

TEST(AttribBrushAxes, FitTheWrapMethod)
{
    struct Case {
        int wrap;
        Vector origin, size;
    };
    // Flat fits all three axes to the grown bounds, and each cylinder fits only its named axis.
    // Sphere fits no axis, so the unfitted axes keep origin 0 and size 32, with 1 in y.
    const Case cases[] = {
        {WRAP_FLAT, {-10.02f, -20.04f, -30.06f}, {20.04f, 40.08f, 60.12f}},
        {WRAP_CYLINDER_X, {-10.02f, 0, 0}, {20.04f, 1, 32}},
        {WRAP_CYLINDER_Z, {0, 0, -30.06f}, {32, 1, 60.12f}},
        {WRAP_SPHERE, {0, 0, 0}, {32, 1, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrap);
        FrameSize axes{};
        // A turned frame shows that fitting changes origin and size but not the axis directions.
        axes.frame.axes = Axes{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        fit_brush_axes(axes, c.wrap, box_bounds());
        expect_vector(axes.frame.origin, c.origin.x, c.origin.y, c.origin.z);
        expect_vector(axes.size, c.size.x, c.size.y, c.size.z);
        expect_vector(axes.frame.axes.X, 0, 1, 0); // directions stay
    }
}

TEST(AttribEntryValues, BrushRoundTripAndEnvironmentWrap)
{
    MapEntry* e =
        new_brush_entry("/img/wood.avi", "a_title_much_longer_than_the_field", 20000, box_bounds());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->brush.max_sequence, MAX_SEQUENCE_NUMBER); // clamped to the field
    EXPECT_EQ(std::string(e->brush.label), "a_title_much_long");
    EXPECT_EQ(e->brush.word, 255);
    EXPECT_EQ(e->brush.flags, BRUSH_AUTO_AXES);
    EXPECT_FLOAT_EQ(e->brush.to, 300.0f);
    // With auto axes the new brush is fitted flat to the bounds, as in the flat case above.
    expect_vector(e->axes.frame.origin, -10.02f, -20.04f, -30.06f);

    EntryValues v;
    load_entry_values(e, v);
    EXPECT_EQ(v.wrap, 0);
    EXPECT_EQ(v.usage, 0);
    EXPECT_EQ(v.enabled, 1);
    // The sheet's usage is a radio index: radio 13 is stored as code 8, and loading turns it back
    // into 13.
    v.usage = 13; // Fog Length
    v.from = 5.0f;
    v.to = 50.0f;
    v.wrap = WRAP_CYLINDER_X;
    v.repeat = v.mirror = v.inverse = v.genlock = v.applyChildren = 1;
    v.enabled = 0;
    v.label = "LBL";
    v.subgroup = "TOP";
    v.file = "/img/other.png";
    v.maxSequence = 12;
    // Each checkbox set to 1 becomes its own flag bit, and enabled = 0 adds BRUSH_DISABLED, while
    // BRUSH_AUTO_AXES stays.
    ASSERT_EQ(copy_entry_values(v, e), 1);
    EXPECT_EQ(e->brush.usage, 8);
    EXPECT_EQ(e->brush.flags, BRUSH_AUTO_AXES | 1 | BRUSH_APPLY_CHILDREN | BRUSH_REPEAT |
                                  BRUSH_MIRROR | BRUSH_INVERSE | BRUSH_GENLOCK | BRUSH_DISABLED);
    EXPECT_EQ(std::string(e->name), "/img/other.png");
    EXPECT_EQ(e->brush.max_sequence, 12);
    EntryValues back;
    load_entry_values(e, back);
    EXPECT_EQ(back.usage, 13);
    EXPECT_EQ(back.wrap, WRAP_CYLINDER_X);
    EXPECT_EQ(back.subgroup, "TOP");
    EXPECT_FLOAT_EQ(back.from, 5.0f);

    // Environment always wraps as a sphere.
    v.usage = 5;
    v.wrap = WRAP_FLAT;
    copy_entry_values(v, e);
    // Radio 5 is stored as code 4, and the flat wrap asked for is replaced by WRAP_SPHERE.
    EXPECT_EQ(e->brush.usage, 4);
    EXPECT_EQ(e->brush.flags & BRUSH_WRAP_BITS, WRAP_SPHERE);
    free_map(e);
}

TEST(AttribEntryValues, TextureFromModuleAndBack)
{
    TextureModule module;
    module.mode = 2;
    // The module's tables are copied into the entry: param kind 3 becomes 4, param 2 becomes 5,
    // and the last axes vector (7, 8, 9) becomes the size.
    const uint8_t kinds[16] = {8, 1, 2, 4};
    const TextureParams defaults = {{3, 4, 5}};
    const TextureAxes axes = {{1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {7, 8, 9}};
    module.kinds = kinds;
    module.defaults = &defaults;
    module.axes = &axes;
    MapEntry* e =
        new_texture_entry("/mods/checker_squares_texture.qtx", "checker_squares_texture", module);
    ASSERT_NE(e, nullptr);
    // The texture entry has kind 0, and the module mode 2 becomes its flags.
    EXPECT_EQ(e->kind, 0);
    EXPECT_EQ(e->texture.flags, 2);
    EXPECT_FLOAT_EQ(e->texture.params[2], 5.0f);
    EXPECT_EQ(e->texture.param_kinds[3], 4);
    expect_vector(e->axes.size, 7, 8, 9);
    // No display name: the title, cut to 17 characters.
    EXPECT_EQ(std::string(e->texture.label), "checker_squares_t");

    EntryValues v;
    load_entry_values(e, v);
    v.enabled = 0;
    v.applyChildren = 1;
    v.mix = 0.25f;
    ASSERT_EQ(copy_entry_values(v, e), 1);
    // The disabled and apply-children bits are added to the mode bits without clearing them.
    EXPECT_EQ(e->texture.flags, 2 | TEXTURE_DISABLED | TEXTURE_APPLY_CHILDREN);
    EXPECT_FLOAT_EQ(e->texture.mix, 0.25f);
    // Without tables the entry can still be made, and the module name replaces the cut title as
    // the label.
    module.kinds = nullptr;
    module.defaults = nullptr;
    module.axes = nullptr;
    module.name = "Checker";
    MapEntry* named = new_texture_entry("/mods/c.qtx", "c", module);
    EXPECT_EQ(std::string(named->texture.label), "Checker");
    free_map(named);
    free_map(e);
}

TEST(AttribMapList, InsertMoveRemoveDuplicateKeepEntries)
{
    MapList m("ABC");
    // Indices count from 0, and map_index is the inverse of map_at.
    MapEntry* b = map_at(&m.list, 1);
    EXPECT_EQ(map_index(&m.list, b), 1);

    MapEntry* x = new_map(1);
    set_name_field(x->brush.label, "X");
    EXPECT_TRUE(insert_map_at(&m.list, x, 0));
    EXPECT_EQ(m.labels(), "XABC");
    MapEntry* y = new_map(1);
    set_name_field(y->brush.label, "Y");
    EXPECT_TRUE(insert_map_at(&m.list, y, 2));
    EXPECT_EQ(m.labels(), "XAYBC");
    MapEntry* z = new_map(1);
    set_name_field(z->brush.label, "Z");
    // With five entries, positions 0 to 5 are valid. 9 fails and leaves z out of the list, while
    // -1 appends it at the end.
    EXPECT_FALSE(insert_map_at(&m.list, z, 9));
    EXPECT_TRUE(insert_map_at(&m.list, z, -1));
    EXPECT_EQ(m.labels(), "XAYBCZ");

    // move_map fails going up from the top and going down from the bottom. Moving index 3 up swaps
    // Y and B.
    EXPECT_FALSE(move_map(&m.list, 0, -1));
    EXPECT_FALSE(move_map(&m.list, 5, 1));
    EXPECT_TRUE(move_map(&m.list, 3, -1));
    EXPECT_EQ(m.labels(), "XABYCZ");
    EXPECT_TRUE(move_map(&m.list, 0, 1));
    EXPECT_EQ(m.labels(), "AXBYCZ");

    // The moved entry is the same record with every field as it was.
    EXPECT_EQ(map_at(&m.list, 2), b);
    EXPECT_EQ(std::string(b->name), "/img/B.png");
    EXPECT_EQ(b->brush.usage, 1);
    EXPECT_FLOAT_EQ(b->axes.size.x, 1.0f);

    // The duplicate goes right after the original with its own copy of the name string, and its
    // brush and axes are bytewise equal.
    const int copy = duplicate_map_at(&m.list, 2);
    EXPECT_EQ(copy, 3);
    MapEntry* c = map_at(&m.list, 3);
    EXPECT_NE(c, b);
    EXPECT_NE(c->name, b->name);
    EXPECT_EQ(std::string(c->name), "/img/B.png");
    EXPECT_EQ(0, std::memcmp(&c->brush, &b->brush, sizeof b->brush));
    EXPECT_EQ(0, std::memcmp(&c->axes, &b->axes, sizeof b->axes));

    // After duplicating, the list is A X B B Y C Z. Removing row 0 returns the new row 0, and
    // removing Y at row 3 returns 2, the row above it.
    EXPECT_EQ(remove_map_at(&m.list, 0), 0); // the first goes: the new first
    EXPECT_EQ(remove_map_at(&m.list, 3), 2); // else the row above
    EXPECT_EQ(m.labels(), "XBBCZ");
    // Out-of-range rows return -1 for both remove and duplicate.
    EXPECT_EQ(remove_map_at(&m.list, 7), -1);
    EXPECT_EQ(duplicate_map_at(&m.list, 7), -1);
}

TEST(AttribMapList, ButtonRules)
{
    struct Case {
        const char* labels;
        int selection;
        bool listEnabled;
        MapsButtons expected;
    };
    // add brush, add texture, duplicate, up, down, properties, view, remove, edit, xform
    const Case cases[] = {
        {"", -1, true, {true, true, false, false, false, false, false, false, false, false}},
        {"", 0, true, {true, true, false, false, false, false, false, false, false, false}},
        {"A", 0, true, {true, true, true, false, false, true, true, true, true, true}},
        {"A", 1, true, {true, true, false, false, false, false, false, false, false, false}},
        {"AB", 0, true, {true, true, true, false, true, true, true, true, true, true}},
        {"AB", 1, true, {true, true, true, true, false, true, true, true, true, true}},
        {"ABC", 1, false, {false, false, true, true, true, true, true, true, true, true}},
    };
    // An empty list, or a selection past the end, enables only the two add buttons. One entry
    // allows everything but the moves. Up is off on the first row and down on the last. A disabled
    // list turns off only the adds.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.labels << " " << c.selection);
        MapList m(c.labels);
        const MapsButtons b = maps_buttons(&m.list, c.selection, c.listEnabled);
        const bool got[] = {b.addBrush,   b.addTexture, b.duplicate, b.moveUp,   b.moveDown,
                            b.properties, b.viewBrush,  b.remove,    b.editAxes, b.xformAxes};
        const bool want[] = {c.expected.addBrush,  c.expected.addTexture, c.expected.duplicate,
                             c.expected.moveUp,    c.expected.moveDown,   c.expected.properties,
                             c.expected.viewBrush, c.expected.remove,     c.expected.editAxes,
                             c.expected.xformAxes};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(got[i], want[i]) << "button " << i;
    }
    // View Brush only for a brush.
    MapList m("A");
    // Kind 0 is the kind texture entries get, and View Brush goes off for it.
    map_at(&m.list, 0)->kind = 0;
    EXPECT_FALSE(maps_buttons(&m.list, 0, true).viewBrush);
    // Sets the kind back to the brush kind the list was built with, before the list is freed.
    map_at(&m.list, 0)->kind = 1;
}

} // namespace
