/*
 * Checks the pure rule functions behind the shaping dialogs against tables of inputs and expected
 * outputs, without opening any window. The deform rules give the two axis captions, the begin/end
 * gate, and each dialog kind's caption, template id and optional controls. The freeze rules map a
 * row and axis to one bit of a 16-bit word, unpack and repack that word as a grid of boxes, and
 * drive a three-state All box. The object list rules turn an object's counts into three info
 * texts, and the mold rules choose between Spin and Sweep wording.
 */
#include "editors/common/dialogs/object_list_rules.h"
#include "editors/detail/dialogs/deform_dialog_rules.h"
#include "editors/detail/dialogs/freeze_rules.h"
#include "editors/detail/dialogs/mold_dialog_rules.h"
#include "geometry/mesh/deform.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DeformDialogRules, AxisCaptionsFollowTheLengthAxisInCyclicOrder)
{
    struct Case {
        int length;
        const char* first;
        const char* second;
    };
    // The two captions name the axes that follow the length axis cyclically: length 1 (Y) gives Z
    // first, then X.
    const Case cases[] = {{0, "In &Y", "In &Z"}, {1, "In &Z", "In &X"}, {2, "In &X", "In &Y"}};
    for (const Case& c : cases) {
        std::string a, b;
        deform_axis_captions(c.length, &a, &b);
        EXPECT_EQ(a, c.first);
        EXPECT_EQ(b, c.second);
    }
    // Begin and end are enabled only when limits is nonzero: 0 disables them and 1 enables them.
    EXPECT_FALSE(deform_begin_end_enabled(0));
    EXPECT_TRUE(deform_begin_end_enabled(1));
}

TEST(DeformDialogRules, EachDialogsCaptionTemplateAndFields)
{
    struct Row {
        int kind;
        const char* caption;
        int id;
        bool axis, both, smooth;
    };
    const Row rows[] = {
        {DEFORM_STRETCH, "Stretch Controls", 179, false, false, false},
        {DEFORM_TWIST, "Twist Controls", 180, false, false, false},
        {DEFORM_TAPER, "Taper Controls", 178, true, true, true},
        {DEFORM_PINCH, "Pinch Controls", 181, true, true, true},
        {DEFORM_BEND, "Bend Controls", 182, true, false, true},
        {DEFORM_SHEAR, "Shear Controls", 183, true, false, true},
    };
    for (const Row& r : rows) {
        const DeformDialogLayout& l = deform_dialog_layout(r.kind);
        EXPECT_STREQ(l.caption, r.caption);
        EXPECT_EQ(l.template_id, r.id);
        // The optional controls are tested by whether their label is present. Stretch and Twist
        // have neither an axis nor a smooth control, while Bend and Shear have both labels but no
        // Both choice.
        EXPECT_EQ(l.axis_label != nullptr, r.axis);
        EXPECT_EQ(l.both_axes, r.both);
        EXPECT_EQ(l.smooth_label != nullptr, r.smooth);
    }
}

TEST(FreezeRules, BoxesAndBits)
{
    struct Row {
        int row;
        uint16_t bits[3];
    };
    const Row rows[] = {{0, {0x0008, 0x0010, 0x0020}},
                        {1, {0x0200, 0x0400, 0x0800}},
                        {2, {0x0001, 0x0002, 0x0004}},
                        {3, {0x0040, 0x0080, 0x0100}}};
    for (const Row& r : rows)
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(freeze_bit(r.row, a), r.bits[a]);
    bool boxes[FREEZE_ROWS][3];
    // Using the bit table above, 0xF238 splits into 0xF000, row 1 axis 0 (0x0200) and row 0's
    // three bits, 0x0008|0x0010|0x0020 = 0x0038.
    freeze_boxes_from_word(0xF238, boxes); // move local all, move world X, top bits
    EXPECT_TRUE(boxes[0][0] && boxes[0][1] && boxes[0][2]);
    EXPECT_TRUE(boxes[1][0]);
    EXPECT_FALSE(boxes[1][1]);
    // The top four bits, which no box shows, are kept.
    EXPECT_EQ(freeze_word_from_boxes(0xF238, boxes), 0xF238);
    boxes[0][1] = false;
    // Repacking takes the box bits only from the grid and keeps just the top four bits of the old
    // word. So 0xA000 plus row 0 X and Z (0x0028) plus row 1 X (0x0200) gives 0xA228.
    EXPECT_EQ(freeze_word_from_boxes(0xA000, boxes), 0xA228);
}

TEST(FreezeRules, TheAllBoxHasThreeStates)
{
    struct Case {
        bool row[3];
        int state;
    };
    const Case cases[] = {{{true, true, true}, FREEZE_ALL_CHECKED},
                          {{false, false, false}, FREEZE_ALL_CLEAR},
                          {{true, false, true}, FREEZE_ALL_PARTLY}};
    for (const Case& c : cases)
        EXPECT_EQ(freeze_all_state(c.row), c.state);
    bool row[3] = {true, false, false};
    // Clicking a partly checked All box checks the whole row, and clicking a checked one clears
    // it.
    EXPECT_EQ(freeze_click_all(FREEZE_ALL_PARTLY, row), FREEZE_ALL_CHECKED);
    EXPECT_TRUE(row[0] && row[1] && row[2]);
    EXPECT_EQ(freeze_click_all(FREEZE_ALL_CHECKED, row), FREEZE_ALL_CLEAR);
    EXPECT_FALSE(row[0] || row[1] || row[2]);
    // A row that is all checked but whose All box is still clear (as when
    // the dialog opens) is checked, not cleared, by the first click.
    bool full[3] = {true, true, true};
    EXPECT_EQ(freeze_click_all(FREEZE_ALL_CLEAR, full), FREEZE_ALL_CHECKED);
    EXPECT_TRUE(full[0] && full[1] && full[2]);
}

TEST(ObjectListRules, InfoTexts)
{
    Object* mesh = new_object_geometry(4, 5, 2);
    mesh->type = SHAPE_PLAIN;
    auto texts = object_list_info(mesh);
    // The counts given to new_object_geometry come back as 4 points, 5 edges and 2 faces, and the
    // texts list faces first, then edges, then points.
    EXPECT_EQ(texts[0], "Faces: 2");
    EXPECT_EQ(texts[1], "Edges: 5");
    EXPECT_EQ(texts[2], "Points: 4");

    Object* path = new_object();
    path->type = SHAPE_PLAIN | TYPE_PATH;
    path->knots = static_cast<Knot*>(mem_alloc(sizeof(Knot) * 3, MEMF_CLEAR));
    path->knot_count = 3;
    texts = object_list_info(path);
    // A path shows no face text and reports its knot count in the second text.
    EXPECT_EQ(texts[0], "");
    EXPECT_EQ(texts[1], "Axes: 3");
    path->knots[0].flags = 0x0001;
    // Once the first knot carries flag bit 0x0001, the same count is labelled Knots instead of
    // Axes.
    EXPECT_EQ(object_list_info(path)[1], "Knots: 3");

    Object* axis = new_object(); // no points: nothing to tell
    for (const std::string& t : object_list_info(axis))
        EXPECT_EQ(t, "");
    free_object(mesh, nullptr);
    free_object(path, nullptr);
    free_object(axis, nullptr);
}

TEST(MoldDialogRules, Captions)
{
    // A nonzero argument selects the Sweep wording and zero selects the Spin wording.
    EXPECT_STREQ(spin_dialog_caption(1), "Sweep Controls");
    EXPECT_STREQ(spin_dialog_caption(0), "Spin Controls");
    EXPECT_STREQ(spin_angle_label(1), "Sweep &Angle");
    EXPECT_STREQ(spin_angle_label(0), "Spin &Angle");
}

} // namespace
