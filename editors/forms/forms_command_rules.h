// When the Forms editor's commands are enabled and checked: the rules as
// plain functions of a snapshot of the editor, so that every rule is tested
// without a window. The command table (forms_command_table.h) names one rule
// and one check for each command.
#pragma once

#include <string>

// What the rules read of the editor.
struct FormsRuleState {
    int hasObject = 0;    // a forms object is in the editor
    int formsType = 0;    // 0 two former views, 2 one, 4 a spacer
    int keyCount = 0;     // K
    int sliceCount = 0;   // S
    int editMode = 0;     // 0 Edit, 1 Add, 2 Delete
    int sectionPick = 0;  // the pending section pick, 0 none
    int symmetryMode = 0; // 0 Off, 1 Front View, 2 Right View, 3 Both, 4 90 Degree
    int pickedPoints = 0;
    int basePending = 0;  // the base's Recenter or Zone Set waits for its click
    int hasHighlight = 0; // a point is highlighted
};

enum FormsRule : int {
    FORMS_NEVER, // while the Forms editor is current
    FORMS_ALWAYS,
    FORMS_HAS_OBJECT,   // Save
    FORMS_SNAP,         // no section pick pending, Edit mode, picked points
    FORMS_NOT_SPACER,   // the first-view symmetries: not for a spacer object
    FORMS_TWO_VIEWS,    // the other symmetries: two former views only
    FORMS_TWO_KEYS,     // Select, Unmake Key, Copy From: an object with two keys
    FORMS_MAKE_KEY,     // an object with a slice that is no key
    FORMS_PICK_PENDING, // Cancel of a section pick
    FORMS_UNDO,         // the base has no pending mode
    FORMS_HIGHLIGHTED,  // Pick Highlighted
    FORMS_RULE_COUNT
};

enum FormsCheck : int {
    FORMS_NO_CHECK,
    FORMS_CHECK_EDIT_MODE,    // the command's edit mode is the editor's
    FORMS_CHECK_SYMMETRY,     // the command's symmetry mode is the editor's
    FORMS_CHECK_SECTION_PICK, // the command's section pick pends
};

bool forms_rule_enabled(FormsRule rule, const FormsRuleState& s);
// The check mark (0 or 1) of a command id under its check.
int forms_check(FormsCheck check, const FormsRuleState& s, unsigned id);

// The edit mode, symmetry mode and section pick of the commands that set
// them, or -1.
int forms_edit_mode_of_command(unsigned id);
int forms_symmetry_of_command(unsigned id);
int forms_section_pick_of_command(unsigned id);

// The menu text of the Symmetry menu's second-view item: "&Right View" while
// the sections lie in the X-Y plane (the second former view is Right), and
// "&Top View" while they lie in the Y-Z plane; what follows those 11
// characters (the accelerator text) stays. Another text is kept.
std::string forms_second_view_item_text(const std::string& text, int sectionsXY);
