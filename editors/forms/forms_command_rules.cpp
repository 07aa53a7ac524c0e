/*
 * Works out each Forms command's enabled state and check mark from a FormsRuleState snapshot
 * alone. forms_rule_enabled maps a rule to a boolean. forms_check turns a command id into its mode
 * through one of the three id lookups and marks it 1 when that mode equals the snapshot's.
 * forms_second_view_item_text swaps a menu label's view name to match the section plane.
 */
#include "editors/forms/forms_command_rules.h"

#include "platform/ui/command_ids.h"

bool forms_rule_enabled(FormsRule rule, const FormsRuleState& s)
{
    switch (rule) {
    case FORMS_NEVER:
        return false;
    case FORMS_ALWAYS:
        return true;
    case FORMS_HAS_OBJECT:
        return s.hasObject != 0;
    case FORMS_SNAP:
        // Snap needs no section pick pending, Edit mode (0) and at least one picked point.
        return s.sectionPick == 0 && s.editMode == 0 && s.pickedPoints > 0;
    case FORMS_NOT_SPACER:
        return s.formsType != 4;
    case FORMS_TWO_VIEWS:
        return s.formsType == 0;
    case FORMS_TWO_KEYS:
        return s.hasObject && s.keyCount >= 2;
    case FORMS_MAKE_KEY:
        // Make Key needs a slice that is not yet a key: with S = 5 and K = 2 it is enabled, with S
        // = K = 3 it is not.
        return s.hasObject && s.sliceCount > s.keyCount;
    case FORMS_PICK_PENDING:
        return s.sectionPick != 0;
    case FORMS_UNDO:
        return s.basePending == 0;
    case FORMS_HIGHLIGHTED:
        return s.hasHighlight != 0;
    default:
        // Any value outside the listed rules, FORMS_RULE_COUNT included, stays disabled.
        return false;
    }
}

int forms_edit_mode_of_command(unsigned id)
{
    switch (id) {
    case ID_FORMS_EDIT:
        return 0;
    case ID_FORMS_ADD:
        return 1;
    case ID_FORMS_DELETE:
        return 2;
    default:
        // The -1 never equals an editMode of 0 to 2, so no other command gets this check mark.
        return -1;
    }
}

int forms_symmetry_of_command(unsigned id)
{
    switch (id) {
    case ID_SYMMETRY_OFF:
        return 0;
    case ID_SYMMETRY_FRONT:
        return 1;
    case ID_SYMMETRY_RIGHT:
        return 2;
    case ID_SYMMETRY_BOTH:
        return 3;
    case ID_SYMMETRY_90:
        return 4;
    default:
        return -1;
    }
}

int forms_section_pick_of_command(unsigned id)
{
    switch (id) {
    case ID_CROSS_SELECT:
        return 1;
    case ID_CROSS_MAKE_KEY:
        return 2;
    case ID_CROSS_UNMAKE_KEY:
        return 3;
    case ID_CROSS_COPY_FROM:
        return 4;
    default:
        return -1;
    }
}

int forms_check(FormsCheck check, const FormsRuleState& s, unsigned id)
{
    switch (check) {
    case FORMS_CHECK_EDIT_MODE:
        return forms_edit_mode_of_command(id) == s.editMode ? 1 : 0;
    case FORMS_CHECK_SYMMETRY:
        return forms_symmetry_of_command(id) == s.symmetryMode ? 1 : 0;
    case FORMS_CHECK_SECTION_PICK:
        // With sectionPick 2 only ID_CROSS_MAKE_KEY is checked; with no pick pending none is.
        return s.sectionPick != 0 && forms_section_pick_of_command(id) == s.sectionPick ? 1 : 0;
    default:
        return 0;
    }
}

std::string forms_second_view_item_text(const std::string& text, int sectionsXY)
{
    static const std::string right = "&Right View";
    static const std::string top = "&Top View";
    // A nonzero sectionsXY turns a "&Top View" label into "&Right View", and zero turns "&Right
    // View" into "&Top View"; the text after the prefix is appended unchanged.
    const std::string& from = sectionsXY ? top : right;
    const std::string& to = sectionsXY ? right : top;
    // A text shorter than the prefix, or one that already names the wanted view, fails this
    // comparison and comes back as it was.
    if (text.compare(0, from.size(), from) != 0)
        return text;
    return to + text.substr(from.size());
}
