// When Undo, the clipboard and the grouping commands are enabled.
#include "editors/common/clipboard_rules.h"

#include "core/model/pick_modes.h"
#include "editors/common/edit_command_table.h"
#include "platform/ui/command_ids.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Each case runs one command against one state, and the expected results fall into groups: Cut,
// Copy and Delete are on for picked1, Paste and Undo only for none, and Group and Hook only for
// picked2, which differs from picked1 in its pick mode and a second field of 2 rather than 1.
TEST(EditCommandRules, Table)
{
    struct Case {
        unsigned id;
        EditCommandState s;
        bool enabled;
    };
    const EditCommandState picked1{PICK_OBJECT, 1, 0, 1, 0};
    const EditCommandState picked2{PICK_GROUPS, 2, 0, 1, 0};
    // faces has every field of picked1 but adds 5 to the pick mode, and Cut is expected off there;
    // tool changes the third and fifth fields and turns off Copy, Paste, Undo and Unhook.
    const EditCommandState faces{PICK_OBJECT + 5, 1, 0, 1, 0};
    const EditCommandState tool{PICK_OBJECT, 2, 1, 0, 1};
    const EditCommandState none{PICK_OBJECT, 0, 0, 0, 1};
    // Something on the clipboard while the element pick modes are on.
    const EditCommandState pointsFull{PICK_POINTS, 0, 0, 0, 1};
    const Case cases[] = {
        {ID_EDIT_CUT, picked1, true},       {ID_EDIT_COPY, picked1, true},
        {ID_EDIT_DELETE, picked1, true},    {ID_EDIT_CUT, none, false},
        {ID_EDIT_CUT, faces, false},        {ID_EDIT_COPY, tool, false},
        {ID_EDIT_PASTE, picked1, false},    {ID_EDIT_PASTE, none, true},
        {ID_EDIT_PASTE, tool, false},       {ID_EDIT_UNDO, none, true},
        {ID_EDIT_UNDO, picked1, false},     {ID_EDIT_UNDO, tool, false},
        {ID_GROUP, picked1, false},         {ID_GROUP, picked2, true},
        {ID_CASCADE_GROUP, picked2, true},  {ID_HOOK, picked2, true},
        {ID_HOOK, picked1, false},          {ID_UNGROUP, picked1, true},
        {ID_UNHOOK, none, false},           {ID_UNHOOK, tool, false},
        {ID_EDIT_PASTE, pointsFull, false},
    };
    // The command id is streamed into the failure message so that a failing row names its command.
    for (const Case& k : cases)
        EXPECT_EQ(edit_command_enabled(k.id, k.s), k.enabled) << k.id;
    // Transformation holds always; other ids are not ruled here.
    EXPECT_TRUE(edit_command_enabled(ID_TRANSFORMATION, tool));
    EXPECT_TRUE(edit_command_enabled(ID_VIEW_REDRAW, tool));
}

TEST(EditCommandRules, EveryRuleIsSomeCommands)
{
    std::set<int> rules;
    // A duplicate id would fail here, because find_edit_command would return the earlier row for
    // the later one.
    for (const EditCommand& row : edit_command_table()) {
        EXPECT_NE(row.handler, nullptr) << row.id;
        EXPECT_EQ(find_edit_command(row.id), &row);
        rules.insert(row.rule);
    }
    // The set must hold as many distinct rules as EDIT_RULE_COUNT, and the table must have 11
    // rows.
    EXPECT_EQ(rules.size(), size_t(EDIT_RULE_COUNT));
    EXPECT_EQ(edit_command_table().size(), 11u);
}

} // namespace
