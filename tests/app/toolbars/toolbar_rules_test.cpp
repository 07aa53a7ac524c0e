/*
 * Tests the rules behind the Toolbars dialog that are independent of any window: picking ids for
 * new bars, building a user layout, enabling and checking the dialog's controls for a selected
 * bar, moving the two right-button popup roles between bars, reset choices, and taking a command's
 * short name from its string. Role changes are two-step: set_popup_role records the change in a
 * PendingPopupRoles, and only apply_popup_roles takes the role from the other layouts.
 */
#include "app/toolbars/toolbar_rules.h"
#include "app/toolbars/toolbar_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ToolbarRules, NewBarsTakeTheFirstFreeIds)
{
    std::set<int> used{ID_TOOLBAR_EDITOR, ID_TOOLBAR_COMMON};
    // next_toolbar_id asks this predicate instead of holding a list, so inserting into used is
    // what moves the next id on.
    auto inUse = [&used](int id) { return used.count(id) != 0; };
    const int first = next_toolbar_id(inUse);
    used.insert(first);
    const int second = next_toolbar_id(inUse);
    EXPECT_EQ(first, 59440);
    EXPECT_EQ(second, 59441);

    // A new Stage user bar is titled "Toolbar", docks at the top and starts with the one
    // ID_VIEW_TOOLBAR button.
    auto layout = make_user_layout(EDITOR_STAGE, first);
    EXPECT_EQ(layout->title, "Toolbar");
    EXPECT_EQ(layout->barType, TOOLBAR_USER);
    EXPECT_EQ(layout->dockBarId, ID_DOCKBAR_TOP);
    EXPECT_EQ(layout->buttons, (std::vector<uint16_t>{ID_VIEW_TOOLBAR}));
}

TEST(ToolbarRules, DialogControlsFollowTheSelection)
{
    ToolBarLayout layout;
    // The expectations list deleteEnabled, customizeEnabled, objectModesEnabled,
    // otherModesEnabled, objectModesChecked and otherModesChecked. Only user bars may be deleted,
    // Forms disables the object-modes box, and rmb 1, 2 or 3 checks the object box, the other box
    // or both.
    const struct {
        int barType, kind, rmb;
        ToolbarsDlgControls expect;
    } cases[] = {
        {TOOLBAR_USER, EDITOR_DETAIL, 0, {true, true, true, true, false, false}},
        {TOOLBAR_EDITOR, EDITOR_DETAIL, 1, {false, true, true, true, true, false}},
        {TOOLBAR_COMMON, EDITOR_STAGE, 2, {false, true, true, true, false, true}},
        {TOOLBAR_INTERACTIVE, EDITOR_SPLINE, 3, {false, true, true, true, true, true}},
        {TOOLBAR_USER, EDITOR_FORMS, 0, {true, true, false, true, false, false}},
        {TOOLBAR_COMMON, EDITOR_FORMS, 0, {false, true, false, true, false, false}},
    };
    for (const auto& c : cases) {
        layout.barType = c.barType;
        layout.rmb = c.rmb;
        const ToolbarsDlgControls got = toolbars_dialog_controls(&layout, c.kind);
        EXPECT_EQ(got.deleteEnabled, c.expect.deleteEnabled);
        EXPECT_EQ(got.customizeEnabled, c.expect.customizeEnabled);
        EXPECT_EQ(got.objectModesEnabled, c.expect.objectModesEnabled);
        EXPECT_EQ(got.otherModesEnabled, c.expect.otherModesEnabled);
        EXPECT_EQ(got.objectModesChecked, c.expect.objectModesChecked);
        EXPECT_EQ(got.otherModesChecked, c.expect.otherModesChecked);
    }
    // With no selection, all four controls are disabled.
    const ToolbarsDlgControls none = toolbars_dialog_controls(nullptr, EDITOR_DETAIL);
    EXPECT_FALSE(none.deleteEnabled || none.customizeEnabled || none.objectModesEnabled ||
                 none.otherModesEnabled);
}

TEST(ToolbarRules, PopupRolesAreExclusive)
{
    std::vector<std::unique_ptr<ToolBarLayout>> layouts;
    for (int i = 0; i < 3; ++i)
        layouts.push_back(std::make_unique<ToolBarLayout>());
    // The third bar starts out holding the other-modes role.
    layouts[2]->rmb = RMB_OTHER_MODES;
    PendingPopupRoles pending;

    set_popup_role(*layouts[0], RMB_OBJECT_MODES, true, pending);
    apply_popup_roles(layouts, pending);
    set_popup_role(*layouts[1], RMB_OBJECT_MODES, true, pending);
    // Until the selection moves, the earlier bar keeps its role.
    EXPECT_EQ(layouts[0]->rmb, RMB_OBJECT_MODES);
    apply_popup_roles(layouts, pending);
    // Applying moves the object role from bar 0 to bar 1 and leaves bar 2 untouched.
    EXPECT_EQ(layouts[0]->rmb, 0);
    EXPECT_EQ(layouts[1]->rmb, RMB_OBJECT_MODES);
    EXPECT_EQ(layouts[2]->rmb, RMB_OTHER_MODES);

    // Taking the other role moves it, and the first role stays where it is.
    set_popup_role(*layouts[1], RMB_OTHER_MODES, true, pending);
    // The other-modes role moves from bar 2 to bar 1, and bar 1 keeps its object role.
    apply_popup_roles(layouts, pending);
    EXPECT_EQ(layouts[1]->rmb, RMB_OBJECT_MODES | RMB_OTHER_MODES);
    EXPECT_EQ(layouts[2]->rmb, 0);

    // Clearing a role takes nothing from the others.
    layouts[0]->rmb = 0;
    set_popup_role(*layouts[1], RMB_OBJECT_MODES, false, pending);
    apply_popup_roles(layouts, pending);
    EXPECT_EQ(layouts[1]->rmb, RMB_OTHER_MODES);
    // Applying also clears the pending record.
    EXPECT_EQ(pending.layout, nullptr);
}

TEST(ToolbarRules, ResetChoices)
{
    ToolBarLayout predefined;
    predefined.editorKind = EDITOR_SPLINE;
    predefined.barType = TOOLBAR_INTERACTIVE;
    predefined.id = ID_TOOLBAR_INTERACTIVE;
    const std::vector<uint16_t> initial{32786};
    std::vector<uint16_t> result;
    // RESET_INITIAL restores the given list, RESET_DEFAULT gives the Spline Interactive bar's 12
    // defaults, and RESET_CANCEL returns false without touching result.
    EXPECT_TRUE(reset_buttons(predefined, initial, RESET_INITIAL, result));
    EXPECT_EQ(result, initial);
    EXPECT_TRUE(reset_buttons(predefined, initial, RESET_DEFAULT, result));
    EXPECT_EQ(result.size(), 12u);
    result.clear();
    EXPECT_FALSE(reset_buttons(predefined, initial, RESET_CANCEL, result));
    EXPECT_TRUE(result.empty());

    ToolBarLayout user;
    user.barType = TOOLBAR_USER;
    // A user bar has no default list, so RESET_DEFAULT gives back the initial buttons.
    EXPECT_TRUE(reset_buttons(user, initial, RESET_DEFAULT, result));
    EXPECT_EQ(result, initial);
}

TEST(ToolbarRules, ShortCommandName)
{
    // The short name is everything after the first newline; with no newline it is empty, and later
    // newlines stay in it.
    EXPECT_EQ(short_command_name("Zooms in\nZoom In"), "Zoom In");
    EXPECT_EQ(short_command_name("No short name"), "");
    EXPECT_EQ(short_command_name(""), "");
    EXPECT_EQ(short_command_name("a\nb\nc"), "b\nc");
}

} // namespace
