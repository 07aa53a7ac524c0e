// The Detail editor's command table: every row's enable rule and check mark
// over the pick situations A-Q (detail_rules_fixture.h), the greying of rows
// whose worker is not built, and the shape of the table itself.
#include "core/model/state_store.h"
#include "editors/detail/detail_command_table.h"
#include "platform/ui/command_ids.h"
#include "resources/commands/command_table.h"
#include "tests/editors/detail/detail_rules_fixture.h"

#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

//                     situation: ABCDEFGHIJKLMNOPQ
const std::map<DetailRule, std::string> kRuleRows = {
    {RULE_NEVER, "................."},
    {RULE_ALWAYS, "11111111111111111"},
    {RULE_UNDO, ".1....1.........."},
    {RULE_OBJECT_MODES, "111111.........1."},
    {RULE_OBJECT_PICKED, ".11111.........1."},
    {RULE_OBJECT_TWO_PICKED, "..1.1............"},
    {RULE_OBJECTS_LISTED, ".11111.........1."},
    {RULE_DELETE, ".111111111.....11"},
    {RULE_TRANSFORMATION, ".11111..11.....1."},
    {RULE_JOIN, "..1.1...1........"},
    {RULE_MERGE, ".11111..1......1."},
    {RULE_SLICE, ".11.11..........."},
    {RULE_FRACTURE, ".11...1111......1"},
    {RULE_SPLIT, "......111.......1"},
    {RULE_MESH_BLOBS, "...1............."},
    {RULE_MAKE_PATH, "....1............"},
    {RULE_MAGNETISM_SETUP, "..........1......"},
    {RULE_APPLY_ATTRIBUTES, "..111............"},
    {RULE_FIRST_SPHERE, "...............1."},
    {RULE_FIRST_PLAIN, ".11111..........."},
    {RULE_PICKED_FACES, "......1.........1"},
    {RULE_RANDOMIZE_COLORS, ".11...1.........1"},
    {RULE_PICKED_EDGES_ANYTIME, ".......1.....1..."},
    {RULE_MAKE_SUBGROUP, "......1.........1"},
    {RULE_UNMAKE_SUBGROUP, ".11...111.11..1.."},
    {RULE_BONE_SUBGROUP, "................1"},
    {RULE_EXTRUDE, ".1111111........1"},
    {RULE_DEFORM, ".11111..1........"},
    {RULE_LATTICIZE, ".11...1.........1"},
    {RULE_SMOOTHING_TOOL, ".1....111.......1"},
    {RULE_SNAP_TO_GRID, "........1.1......"},
    {RULE_TAUT, "........1........"},
    {RULE_EDGES_MODE, ".......1........."},
    {RULE_EDGES_MODE_ANYTIME, ".......1.....1..."},
    {RULE_FILL_TO_EDGE_LINE, ".......1........."},
    {RULE_THREE_EDGES_ANYTIME, ".......1.....1..."},
    {RULE_PICK_ALL, ".1111111111....11"},
    {RULE_PICK_SUBGROUP, "......111.11....."},
    {RULE_UNPICK_SUBGROUP, "......111.1......"},
    {RULE_PICK_RANGE, "......111.1.....1"},
    {RULE_UNPICK_RANGE, "......111.......1"},
    {RULE_PICK_MORE, "......111.......1"},
    {RULE_HIDE_UNPICKED, "......111.......1"},
    {RULE_UNHIDE_ALL, "......111.11.1..1"},
    {RULE_STATES_OF_FIRST, ".11.............."},
    {RULE_STATE_IMPORT, ".11111.........1."},
    {RULE_STATE_ANIMATE, ".1..............."},
    {RULE_HOOK, "..1.............."},
    {RULE_BONE_AXIS, ".....1..........."},
    {RULE_BONES_UPDATE, "................."}, // no skin of the situations has bones
};

// The Mode menu by pick mode.
const std::string kModeRows[12] = {
    "111111111111...11", // Groups
    "111111111111...11", // Object
    ".11...111.11....1", // Faces
    ".11...111.11....1", // Edges
    ".11...111.11....1", // Points
    ".11...111.11....1", // Add Faces
    ".11...111.11....1", // Add Edges
    ".11111111.11....1", // Add Points
    ".11111111.11....1", // Add Lines
    ".11...111.11....1", // Drag Points
    "......111.11....1", // Hide Points
    ".........1.......", // Edit Path
};

// The rows' expected rule, or a pick mode's: what every row is enabled in
// once its worker is built.
std::string expected_rule_row(const DetailCommand& row)
{
    if (row.rule == RULE_PICK_MODE)
        return kModeRows[detail_mode_of_command(row.id)];
    auto it = kRuleRows.find(row.rule);
    return it == kRuleRows.end() ? std::string() : it->second;
}

using DetailCommandTable = DetailRuleSituations;

TEST_F(DetailCommandTable, EveryRuleIsTested)
{
    for (int r = 0; r < RULE_COUNT; ++r) {
        if (r == RULE_PICK_MODE)
            continue;
        EXPECT_TRUE(kRuleRows.count(DetailRule(r))) << "rule " << r;
    }
}

TEST_F(DetailCommandTable, EveryRowEnablesByItsRule)
{
    for (const DetailCommand& row : detail_command_table()) {
        const std::string rule = expected_rule_row(row);
        ASSERT_EQ(rule.size(), size_t(kCount)) << row.id;
        const int mode = detail_mode_of_command(row.id);
        EXPECT_EQ(
            Row([&](const DetailRuleState& s) { return detail_rule_enabled(row.rule, s, mode); }),
            rule)
            << "command " << row.id;
        // Greyed in every mode the worker is not built for.
        std::string shown = rule;
        for (int i = 0; i < kCount; ++i)
            if (!((row.built >> states[i].pickMode) & 1))
                shown[i] = '.';
        EXPECT_EQ(Row([&](const DetailRuleState& s) { return detail_command_enabled(row, s); }),
                  shown)
            << "command " << row.id;
    }
}

TEST_F(DetailCommandTable, CheckMarks)
{
    for (const DetailCommand& row : detail_command_table()) {
        std::string expected(kCount, '.');
        for (int i = 0; i < kCount; ++i) {
            const DetailRuleState& s = states[i];
            if (row.check == CHECK_PICK_MODE)
                expected[i] = s.pickMode == detail_mode_of_command(row.id) ? '1' : '.';
            else if (row.check == CHECK_MAGNETISM)
                expected[i] = s.magnetismOn ? '1' : '.';
            else if (row.check == CHECK_CONSTRAIN)
                expected[i] = s.constrain ? '1' : '.';
        }
        EXPECT_EQ(
            Row([&](const DetailRuleState& s) { return detail_command_checked(row, s) != 0; }),
            expected)
            << "command " << row.id;
    }
    // The marks that exist: the twelve modes, magnetism, constrain.
    EXPECT_EQ(find_detail_command(ID_MAGNETISM_ON_OFF)->check, CHECK_MAGNETISM);
    EXPECT_EQ(find_detail_command(ID_CONSTRAIN)->check, CHECK_CONSTRAIN);
    EXPECT_EQ(Row([](const DetailRuleState& s) { return s.magnetismOn != 0; }),
              "..........1......");
    EXPECT_EQ(Row([](const DetailRuleState& s) { return s.constrain != 0; }), "..1..............");
}

// The Interactive toolbar while the tool is not running.
TEST_F(DetailCommandTable, InteractiveOperations)
{
    const std::string deformation = ".11111......1..1.";
    const std::string motion = ".11111..11..1..1.";
    for (unsigned id = ID_INTERACTIVE_AXES_ONLY; id <= ID_INTERACTIVE_Z; ++id) {
        std::string expected(kCount, '.');
        if (id == ID_INTERACTIVE_MOVE || id == ID_INTERACTIVE_ROTATE || id == ID_INTERACTIVE_SCALE)
            expected = motion;
        else if (id == ID_INTERACTIVE_BEND || id == ID_INTERACTIVE_PINCH ||
                 id == ID_INTERACTIVE_TAPER || id == ID_INTERACTIVE_TWIST ||
                 id == ID_INTERACTIVE_SHEAR || id == ID_INTERACTIVE_STRETCH)
            expected = deformation;
        EXPECT_EQ(Row([&](const DetailRuleState& s) { return interactive_enabled(id, s); }),
                  expected)
            << id;
    }
}

TEST(DetailCommandTableShape, RowsAreTheEditorsCommands)
{
    std::set<unsigned> ids;
    int built = 0;
    for (const DetailCommand& row : detail_command_table()) {
        EXPECT_TRUE(ids.insert(row.id).second) << "twice: " << row.id;
        EXPECT_GE(row.id, 32779u);
        EXPECT_LE(row.id, 33955u);
        EXPECT_NE(find_command(row.id), nullptr) << row.id;
        // A handler exactly when the worker is built in some mode.
        EXPECT_EQ(row.handler != nullptr, row.built != NOT_BUILT) << row.id;
        EXPECT_EQ(row.check == CHECK_PICK_MODE, row.rule == RULE_PICK_MODE) << row.id;
        built += row.built != NOT_BUILT;
        EXPECT_EQ(find_detail_command(row.id), &row);
    }
    // The Detail editor's own commands with Detail Editor and Undo, less the
    // Interactive toolbar's range, which has its own handler.
    EXPECT_EQ(ids.size(), 112u);
    EXPECT_GT(built, 0);
    EXPECT_EQ(find_detail_command(ID_INTERACTIVE_MOVE), nullptr);
    EXPECT_EQ(find_detail_command(ID_EDIT_CUT), nullptr);
    for (int mode = 0; mode < 12; ++mode) {
        unsigned id = detail_command_of_mode(mode);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(detail_mode_of_command(id), mode);
        EXPECT_EQ(find_detail_command(id)->rule, RULE_PICK_MODE);
    }
    EXPECT_EQ(detail_command_of_mode(12), 0u);
    EXPECT_EQ(detail_mode_of_command(ID_EDIT_UNDO), -1);
}

// Bones Update bends the first picked object by its bones, so it asks the
// bone check of that object: the skin with a valid bone enables it, its bone
// axis does not (the axis is Bone Subgrps' object).
TEST_F(DetailCommandTable, BonesUpdateTakesTheSkin)
{
    // The situations' skin made a real one: a subgroup and a rest shape,
    // and a bone naming subgroups with a rest frame.
    Subgroup* sub = new_subgroup("ALL");
    ASSERT_NE(sub, nullptr);
    list_add_tail(&skin->subgroups, &sub->node);
    ASSERT_EQ(state_store(skin, skin, "DEFAULT", STATE_NEW | STATE_SHAPE, false), 1);
    std::strcpy(bone->name, "ELBOW");
    std::strcpy(bone->bone_subgroup1, "ALL");
    std::strcpy(bone->bone_subgroup2, "ALL");
    ASSERT_EQ(state_store(bone, bone, "DEFAULT", STATE_NEW | STATE_GROUPING, false), 1);

    const DetailCommand* update = find_detail_command(ID_BONES_UPDATE);
    const DetailCommand* subgroups = find_detail_command(ID_BONE_SUBGROUPS);
    ASSERT_NE(update, nullptr);
    ASSERT_NE(subgroups, nullptr);
    struct Case {
        const char* what;
        int pickMode;
        std::vector<Object*> picked;
        int toolRunning;
        bool update, subgroups;
    } cases[] = {
        {"skin in Object", PICK_OBJECT, {skin}, 0, true, false},
        {"skin in Groups", PICK_GROUPS, {skin}, 0, true, false},
        {"skin first, then its bone", PICK_OBJECT, {skin, bone}, 0, true, false},
        {"bone axis", PICK_OBJECT, {bone}, 0, false, true},
        {"bone first, then its skin", PICK_OBJECT, {bone, skin}, 0, false, true},
        {"mesh without bones", PICK_OBJECT, {cube}, 0, false, false},
        {"bare axis", PICK_OBJECT, {axisA}, 0, false, false},
        {"skin while the tool runs", PICK_OBJECT, {skin}, 1, false, false},
        {"skin in Faces", PICK_FACES, {skin}, 0, false, false},
        {"nothing picked", PICK_OBJECT, {}, 0, false, false},
    };
    for (const Case& c : cases) {
        Unpick();
        for (Object* o : c.picked)
            list_add_tail(&pickList, &o->pick_node);
        DetailRuleState s;
        s.objects = &objects;
        s.picked = &pickList;
        s.pickMode = c.pickMode;
        s.pickedCount = int(c.picked.size());
        s.current = c.pickMode >= PICK_FACES ? skin : nullptr;
        s.toolRunning = c.toolRunning;
        EXPECT_EQ(detail_command_enabled(*update, s), c.update) << c.what;
        EXPECT_EQ(detail_command_enabled(*subgroups, s), c.subgroups) << c.what;
    }
}

TEST(DetailCommandTableShape, RulesThatHoldWhileTheToolRuns)
{
    std::set<DetailRule> anytime;
    for (int r = 0; r < RULE_COUNT; ++r)
        if (detail_rule_ignores_tool(DetailRule(r)))
            anytime.insert(DetailRule(r));
    const std::set<DetailRule> expected = {RULE_NEVER,
                                           RULE_ALWAYS,
                                           RULE_MAGNETISM_SETUP,
                                           RULE_PICKED_EDGES_ANYTIME,
                                           RULE_EDGES_MODE_ANYTIME,
                                           RULE_FILL_TO_EDGE_LINE,
                                           RULE_THREE_EDGES_ANYTIME,
                                           RULE_UNHIDE_ALL};
    EXPECT_EQ(anytime, expected);
}

} // namespace
