// The Spline editor's enable rules and check marks by table, and its
// command table: every row ruled, the mode commands and their marks.
#include "editors/common/pick_ops.h"
#include "editors/spline/spline_command_rules.h"
#include "editors/spline/spline_command_table.h"
#include "platform/ui/command_ids.h"
#include "tests/editors/spline/knot_mode_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Objects of the rule tests, freed with the fixture.
class SplineRules : public ::testing::Test {
protected:
    // objects owns every object the tests make, while picked links some of them through their
    // pick_node.
    SplineRules()
    {
        list_new(&objects);
        list_new(&picked);
    }
    ~SplineRules() override
    {
        // The picked list is emptied, clearing each pick node's links, before the objects are
        // freed.
        while (Node* n = list_rem_head(&picked))
            n->next = n->prev = nullptr;
        free_object_list(&objects, nullptr);
    }
    // Every object made here goes on the objects list, so the fixture frees it.
    Object* Axis()
    {
        Object* o = new_object();
        list_add_tail(&objects, &o->node);
        return o;
    }
    // Spline gives the object two KNOT_SPLINE knots and TYPE_PATH. withPoints adds one cleared
    // point and its mark.
    Object* Spline(bool withPoints = false)
    {
        Object* o = Axis();
        o->type |= TYPE_PATH;
        o->knot_count = 2;
        o->knots = static_cast<Knot*>(mem_alloc(sizeof(Knot) * 2, MEMF_CLEAR));
        o->knots[0].flags = o->knots[1].flags = KNOT_SPLINE;
        if (withPoints) {
            o->point_count = 1;
            o->points = static_cast<Vector*>(mem_alloc(sizeof(Vector), MEMF_CLEAR));
            o->point_marks = static_cast<uint8_t*>(mem_alloc(1, MEMF_CLEAR));
        }
        return o;
    }
    void Pick(Object* o)
    {
        list_add_tail(&picked, &o->pick_node);
        // pickedCount is kept equal to the length of the picked list.
        ++s.pickedCount;
    }
    SplineRuleState s;
    List objects;
    List picked;
};

} // namespace

TEST_F(SplineRules, RulesByTable)
{
    // The rule state reads the fixture's own lists.
    s.objects = &objects;
    s.picked = &picked;
    Object* axis = Axis();
    Object* spline = Spline();
    Object* meshed = Spline(true);
    Object* child = Spline(true);
    Object* meshedPlain = Axis();
    meshedPlain->face_count = 1; // counted only
    // child moves from the top-level list into axis's children. This gives axis a member with
    // points for the group-member cases.
    list_remove(&child->node);
    child->parent = axis;
    list_add_tail(&axis->children, &child->node);
    // knots, controlled and tool go into pickedKnots, controlledKnot and toolRunning.
    struct Case {
        const char* what;
        SplineRule rule;
        int mode;
        std::vector<Object*> picks;
        int knots;
        int controlled;
        int tool;
        bool enabled;
    };
    // clang-format off
    const Case cases[] = {
        {"always", SPLINE_RULE_ALWAYS, PICK_EDIT_PATH, {}, 0, 0, 0, true},
        {"always, not while the tool runs", SPLINE_RULE_ALWAYS, 0, {}, 0, 0, 1, false},
        {"never", SPLINE_RULE_NEVER, 0, {spline}, 0, 0, 0, false},
        {"object modes in Groups", SPLINE_RULE_OBJECT_MODES, PICK_GROUPS, {}, 0, 0, 0, true},
        {"object modes not in Add Knots", SPLINE_RULE_OBJECT_MODES, PICK_ADD_KNOT, {}, 0, 0, 0, false},
        {"picked needs a pick", SPLINE_RULE_PICKED, PICK_OBJECT, {}, 0, 0, 0, false},
        {"picked", SPLINE_RULE_PICKED, PICK_OBJECT, {axis}, 0, 0, 0, true},
        {"two picked with one", SPLINE_RULE_TWO_PICKED, PICK_OBJECT, {axis}, 0, 0, 0, false},
        {"two picked", SPLINE_RULE_TWO_PICKED, PICK_GROUPS, {axis, spline}, 0, 0, 0, true},
        {"delete objects", SPLINE_RULE_DELETE, PICK_OBJECT, {spline}, 0, 0, 0, true},
        {"delete knots", SPLINE_RULE_DELETE, PICK_EDIT_PATH, {spline}, 2, 0, 0, true},
        {"delete without knots", SPLINE_RULE_DELETE, PICK_EDIT_PATH, {spline}, 0, 0, 0, false},
        {"delete in Knot Control", SPLINE_RULE_DELETE, PICK_KNOT_CONTROL, {spline}, 0, 1, 0, false},
        {"add points to a spline", SPLINE_RULE_ADD_POINTS, PICK_OBJECT, {spline}, 0, 0, 0, true},
        {"add points to an axis", SPLINE_RULE_ADD_POINTS, PICK_OBJECT, {axis}, 0, 0, 0, false},
        {"add points to a group's member", SPLINE_RULE_ADD_POINTS, PICK_GROUPS, {axis}, 0, 0, 0, true},
        {"remove points without points", SPLINE_RULE_REMOVE_POINTS, PICK_OBJECT, {spline}, 0, 0, 0, false},
        {"remove points", SPLINE_RULE_REMOVE_POINTS, PICK_OBJECT, {meshed}, 0, 0, 0, true},
        {"remove points of a member", SPLINE_RULE_REMOVE_POINTS, PICK_GROUPS, {axis}, 0, 0, 0, true},
        {"remove points of a member in Object", SPLINE_RULE_REMOVE_POINTS, PICK_OBJECT, {axis}, 0, 0, 0, false},
        {"pick knots on a spline", SPLINE_RULE_SPLINE_PICKED, PICK_OBJECT, {spline}, 0, 0, 0, true},
        {"pick knots on an axis", SPLINE_RULE_SPLINE_PICKED, PICK_OBJECT, {axis}, 0, 0, 0, false},
        {"pick knots with nothing picked", SPLINE_RULE_SPLINE_PICKED, PICK_OBJECT, {}, 0, 0, 0, false},
        {"add knots to an axis with a member", SPLINE_RULE_ADD_KNOTS, PICK_OBJECT, {axis}, 0, 0, 0, true},
        {"add knots to a mesh", SPLINE_RULE_ADD_KNOTS, PICK_OBJECT, {meshedPlain}, 0, 0, 0, false},
        {"add knots to a spline", SPLINE_RULE_ADD_KNOTS, PICK_GROUPS, {spline}, 0, 0, 0, true},
        {"picked knots", SPLINE_RULE_PICKED_KNOTS, PICK_EDIT_PATH, {spline}, 1, 0, 0, true},
        {"picked knots in Object", SPLINE_RULE_PICKED_KNOTS, PICK_OBJECT, {spline}, 1, 0, 0, false},
        {"continuity of picked knots", SPLINE_RULE_CONTINUITY, PICK_EDIT_PATH, {spline}, 1, 0, 0, true},
        {"continuity of a controlled knot", SPLINE_RULE_CONTINUITY, PICK_KNOT_CONTROL, {spline}, 0, 1, 0, true},
        {"continuity of a controlled knot, tool running", SPLINE_RULE_CONTINUITY, PICK_KNOT_CONTROL, {spline}, 0, 1, 1, true},
        {"continuity without a controlled knot", SPLINE_RULE_CONTINUITY, PICK_KNOT_CONTROL, {spline}, 0, 0, 0, false},
        {"pick all with objects", SPLINE_RULE_PICK_ALL, PICK_GROUPS, {}, 0, 0, 0, true},
        {"pick all of knots", SPLINE_RULE_PICK_ALL, PICK_EDIT_PATH, {spline}, 0, 0, 0, true},
        {"pick all in Add Knots", SPLINE_RULE_PICK_ALL, PICK_ADD_KNOT, {spline}, 0, 0, 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The pick list is rebuilt from empty for each case, so picks never leak between rows.
        while (Node* n = list_rem_head(&picked))
            n->next = n->prev = nullptr;
        s.pickedCount = 0;
        for (Object* o : c.picks)
            Pick(o);
        s.pickMode = c.mode;
        s.pickedKnots = c.knots;
        s.controlledKnot = c.controlled;
        s.toolRunning = c.tool;
        // The current object is the first pick, or null when nothing is picked.
        s.current = c.picks.empty() ? nullptr : c.picks.front();
        EXPECT_EQ(spline_rule_enabled(c.rule, s), c.enabled) << c.what;
    }
    // face_count goes back to 0 before teardown, since no face array was ever allocated for it.
    meshedPlain->face_count = 0;
    // Undo follows the copy.
    s.undoAvailable = 1;
    // SPLINE_RULE_UNDO follows undoAvailable alone.
    EXPECT_TRUE(spline_rule_enabled(SPLINE_RULE_UNDO, s));
    s.undoAvailable = 0;
    EXPECT_FALSE(spline_rule_enabled(SPLINE_RULE_UNDO, s));
}

TEST_F(SplineRules, ObjectsTheEditorAccepts)
{
    Object* axis = Axis();
    Object* spline = Spline();
    Object* mesh = Axis();
    // The mesh has a point count but no point array. The count is cleared again at the end.
    mesh->point_count = 1;
    Object* path = Axis();
    path->type |= TYPE_PATH;
    path->knot_count = 1;
    // The cleared knot lacks KNOT_SPLINE, which is what separates this path from spline.
    path->knots = static_cast<Knot*>(mem_alloc(sizeof(Knot), MEMF_CLEAR)); // a path knot
    Object* sphere = Axis();
    sphere->type = SHAPE_SPHERE;
    Object* light = Axis();
    // The light uses the type value given here.
    light->type = 0x0102;
    Object* keyed = Spline();
    auto* cell = static_cast<KeyCell*>(mem_alloc(sizeof(KeyCell), MEMF_CLEAR));
    // A spline that carries one key cell is expected to be refused.
    list_add_tail(&keyed->key_cells, &cell->node);
    EXPECT_TRUE(is_spline_editor_object(axis));
    EXPECT_TRUE(is_spline_editor_object(spline));
    spline->type |= TYPE_CLOSED_PATH;
    EXPECT_TRUE(is_spline_editor_object(spline));
    EXPECT_FALSE(is_spline_editor_object(mesh));
    EXPECT_FALSE(is_spline_editor_object(path));
    EXPECT_FALSE(is_spline_editor_object(sphere));
    EXPECT_FALSE(is_spline_editor_object(light));
    EXPECT_FALSE(is_spline_editor_object(keyed));
    mesh->point_count = 0;
}

TEST(SplineCommandTable, EveryRowHasAHandlerAndTheModesTheirMarks)
{
    std::set<unsigned> ids;
    // Every row needs a handler, a rule below SPLINE_RULE_COUNT and an id not seen before.
    // find_spline_command must return that very row.
    for (const SplineCommand& row : spline_command_table()) {
        EXPECT_NE(row.handler, nullptr) << row.id;
        EXPECT_LT(row.rule, SPLINE_RULE_COUNT) << row.id;
        EXPECT_TRUE(ids.insert(row.id).second) << "twice: " << row.id;
        EXPECT_EQ(find_spline_command(row.id), &row);
    }
    // A command that is not in the table is not found.
    EXPECT_EQ(find_spline_command(ID_VIEW_REDRAW), nullptr);
    struct Mode {
        unsigned id;
        int mode;
    };
    // Each mode command is paired with the pick mode it selects.
    const Mode modes[] = {{ID_PICK_GROUPS, 0},
                          {ID_PICK_OBJECT, 1},
                          {ID_PICK_KNOTS, 11},
                          {ID_ADD_KNOTS, 12},
                          {ID_KNOT_CONTROL, 13}};
    for (const Mode& m : modes) {
        EXPECT_EQ(spline_mode_of_command(m.id), m.mode);
        SplineRuleState s;
        s.pickMode = m.mode;
        const CommandUiState ui = spline_command_ui(*find_spline_command(m.id), s);
        EXPECT_EQ(ui.check, 1) << m.id;
        // The other mode (1 for mode 0, else 0) differs from every listed mode, so the mark must
        // clear.
        s.pickMode = m.mode == 0 ? 1 : 0;
        EXPECT_EQ(spline_command_ui(*find_spline_command(m.id), s).check, 0) << m.id;
    }
    // -1 marks a command with no mode, and a check of -1 means no mark at all.
    EXPECT_EQ(spline_mode_of_command(ID_ADD_POINTS), -1);
    // Commands without a mark carry none.
    EXPECT_EQ(spline_command_ui(*find_spline_command(ID_ADD_POINTS), SplineRuleState{}).check, -1);
}
