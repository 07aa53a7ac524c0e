// The Forms editor's command table: every command's enable rule and check
// mark over a set of editor situations, the Symmetry menu's second-view
// text, and the table's shape.
#include "editors/forms/forms_command_table.h"
#include "platform/ui/command_ids.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

// The situations the rows are read in, the record's fields in its order:
// object, forms type, K, S, edit mode, section pick, symmetry, picked
// points, base pending, highlight.
const FormsRuleState kSituations[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, // A empty editor
    {1, 0, 1, 8, 0, 0, 0, 0, 0, 0}, // B default object (two former views)
    {1, 4, 1, 8, 0, 0, 0, 0, 0, 0}, // C spacer object
    {1, 2, 2, 8, 0, 0, 0, 0, 0, 0}, // D one former view, K 2
    {1, 0, 1, 8, 0, 0, 0, 2, 0, 0}, // E points picked in Edit
    {1, 0, 1, 8, 1, 0, 0, 2, 0, 0}, // F points picked in Add
    {1, 2, 2, 8, 0, 3, 0, 2, 0, 0}, // G section pick pending
    {1, 0, 1, 8, 0, 0, 0, 0, 1, 0}, // H Recenter pending in the base
    {1, 0, 8, 8, 0, 0, 0, 0, 0, 0}, // I every slice a key
    {1, 0, 1, 8, 0, 0, 0, 0, 0, 1}, // J a highlighted point
};

//                               situation: ABCDEFGHIJ
const std::map<unsigned, std::string> kEnabled = {
    {ID_FORMS_EDITOR, /*                */ ".........."},
    {ID_EDIT_UNDO, /*                   */ "1111111.11"},
    {ID_PERSP_EDIT_MODE, /*             */ ".........."},
    {ID_FORMS_NEW, /*                   */ "1111111111"},
    {ID_OBJECT_LOAD, /*                 */ "1111111111"},
    {ID_OBJECT_SAVE, /*                 */ ".111111111"},
    {ID_SNAP_TO_GRID, /*                */ "....1....."},
    {ID_FORMS_EDIT, /*                  */ "1111111111"},
    {ID_FORMS_ADD, /*                   */ "1111111111"},
    {ID_FORMS_DELETE, /*                */ "1111111111"},
    {ID_SYMMETRY_OFF, /*                */ "11.1111111"},
    {ID_SYMMETRY_FRONT, /*              */ "11.1111111"},
    {ID_SYMMETRY_RIGHT, /*              */ "11..11.111"},
    {ID_SYMMETRY_BOTH, /*               */ "11..11.111"},
    {ID_SYMMETRY_90, /*                 */ "11..11.111"},
    {ID_CROSS_SELECT, /*                */ "...1..1.1."},
    {ID_CROSS_MAKE_KEY, /*              */ ".1111111.1"},
    {ID_CROSS_UNMAKE_KEY, /*            */ "...1..1.1."},
    {ID_CROSS_COPY_FROM, /*             */ "...1..1.1."},
    {ID_CROSS_CANCEL, /*                */ "......1..."},
    {ID_PICK_HIGHLIGHTED, /*            */ ".........1"},
};

} // namespace

TEST(FormsCommandTable, EveryRowIsEnabledByItsRule)
{
    std::set<unsigned> seen;
    for (const FormsCommand& row : forms_command_table()) {
        EXPECT_TRUE(seen.insert(row.id).second) << "twice: " << row.id;
        auto expected = kEnabled.find(row.id);
        ASSERT_NE(expected, kEnabled.end()) << "no expectation for " << row.id;
        for (size_t s = 0; s < std::size(kSituations); ++s) {
            const CommandUiState ui = forms_command_ui(row, kSituations[s]);
            EXPECT_EQ(ui.enabled, expected->second[s] == '1')
                << "command " << row.id << " situation " << char('A' + s);
        }
    }
    EXPECT_EQ(seen.size(), kEnabled.size());
    // Rows greyed for good have no handler; every other row has one.
    for (const FormsCommand& row : forms_command_table())
        EXPECT_EQ(row.handler == nullptr, row.rule == FORMS_NEVER) << row.id;
}

TEST(FormsCommandTable, ChecksFollowTheModes)
{
    FormsRuleState s;
    s.hasObject = 1;
    s.editMode = 2;
    s.symmetryMode = 4;
    s.sectionPick = 2;
    struct Case {
        unsigned id;
        int check;
    };
    const Case cases[] = {
        {ID_FORMS_EDIT, 0},   {ID_FORMS_ADD, 0},      {ID_FORMS_DELETE, 1},
        {ID_SYMMETRY_OFF, 0}, {ID_SYMMETRY_90, 1},    {ID_SYMMETRY_BOTH, 0},
        {ID_CROSS_SELECT, 0}, {ID_CROSS_MAKE_KEY, 1}, {ID_CROSS_COPY_FROM, 0},
        {ID_OBJECT_SAVE, -1}, {ID_CROSS_CANCEL, -1},
    };
    for (const Case& c : cases) {
        const FormsCommand* row = find_forms_command(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(forms_command_ui(*row, s).check, c.check) << c.id;
    }
    // No section pick pending: no CrossSection command is checked.
    s.sectionPick = 0;
    EXPECT_EQ(forms_command_ui(*find_forms_command(ID_CROSS_SELECT), s).check, 0);
    EXPECT_EQ(find_forms_command(ID_VIEW_REDRAW), nullptr) << "the base's";
}

TEST(FormsCommandTable, SecondViewItemNamesTheViewItShows)
{
    struct Case {
        std::string text;
        int sectionsXY;
        std::string shown;
    };
    const Case cases[] = {
        {"&Right View", 1, "&Right View"},
        {"&Right View", 0, "&Top View"},
        {"&Right View\tCtrl+R", 0, "&Top View\tCtrl+R"},
        {"&Top View\tCtrl+R", 1, "&Right View\tCtrl+R"},
        {"Something else", 0, "Something else"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forms_second_view_item_text(c.text, c.sectionsXY), c.shown) << c.text;
}
