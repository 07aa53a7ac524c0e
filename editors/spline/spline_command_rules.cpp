/*
 * Decides from a SplineRuleState snapshot alone whether Spline editor commands are enabled and
 * checked. spline_rule_enabled first lets the continuity rule pass under Knot Control, then
 * refuses every other rule while the transform tool runs, and then switches on the rule. The
 * object tests sort out the objects the editor takes: spline objects with knots, and plain axes
 * with no geometry.
 */
#include "editors/spline/spline_command_rules.h"

#include "core/model/pick_modes.h"

namespace {

bool object_modes(const SplineRuleState& s)
{
    return s.pickMode == PICK_GROUPS || s.pickMode == PICK_OBJECT;
}

Object* first_picked(const SplineRuleState& s)
{
    // A node counts only when it has a next node, the same stop test any_picked uses, so an empty
    // list gives null.
    if (!s.picked || !s.picked->head || !s.picked->head->next)
        return nullptr;
    return pick_node_object(s.picked->head);
}

bool has_knots(const Object* o)
{
    return o->knots && o->knot_count > 0;
}

bool has_points(const Object* o)
{
    return o->points && o->point_count > 0;
}

// Whether a picked object, or in Groups one of its subtree, passes the test.
template <typename Test> bool any_picked(const SplineRuleState& s, Test test)
{
    if (!s.picked)
        return false;
    for (Node* n = s.picked->head; n && n->next; n = n->next) {
        Object* top = pick_node_object(n);
        if (test(top))
            return true;
        if (s.pickMode != PICK_GROUPS)
            continue;
        // In Groups mode the whole subtree under each picked object is tried as well, with the
        // walk bounded by top.
        for (Object* o = next_in_subtree(top, top); o; o = next_in_subtree(o, top))
            if (test(o))
                return true;
    }
    return false;
}

bool knot_picks(const SplineRuleState& s)
{
    return s.pickMode == PICK_EDIT_PATH && s.pickedKnots > 0;
}

} // namespace

bool spline_rule_enabled(SplineRule rule, const SplineRuleState& s)
{
    // Make Continuous and Discontinuous of a controlled knot hold while the
    // transform tool runs; every other rule needs it stopped.
    if (rule == SPLINE_RULE_CONTINUITY && s.pickMode == PICK_KNOT_CONTROL)
        return s.controlledKnot != 0;
    // NEVER gives false either way.
    if (s.toolRunning && rule != SPLINE_RULE_NEVER)
        return false;
    Object* first = first_picked(s);
    switch (rule) {
    case SPLINE_RULE_NEVER:
        return false;
    case SPLINE_RULE_ALWAYS:
        return true;
    case SPLINE_RULE_UNDO:
        return s.undoAvailable != 0;
    case SPLINE_RULE_OBJECT_MODES:
        return object_modes(s);
    case SPLINE_RULE_PICKED:
        return object_modes(s) && s.pickedCount > 0;
    case SPLINE_RULE_TWO_PICKED:
        return object_modes(s) && s.pickedCount >= 2;
    case SPLINE_RULE_DELETE:
        return (object_modes(s) && s.pickedCount > 0) || knot_picks(s);
    case SPLINE_RULE_ADD_POINTS:
        return object_modes(s) && any_picked(s, has_knots);
    case SPLINE_RULE_REMOVE_POINTS:
        return object_modes(s) &&
               any_picked(s, [](const Object* o) { return has_knots(o) && has_points(o); });
    case SPLINE_RULE_SPLINE_PICKED:
        return first && is_spline_object(first);
    case SPLINE_RULE_ADD_KNOTS:
        return first && (is_spline_object(first) || is_plain_axis(first));
    case SPLINE_RULE_PICKED_KNOTS:
    case SPLINE_RULE_CONTINUITY:
        return knot_picks(s);
    // In object modes the object list must be non-empty. In Pick Knots the current object needs
    // knots, and in any other mode the rule is false.
    case SPLINE_RULE_PICK_ALL:
        if (object_modes(s))
            return s.objects && !list_is_empty(s.objects);
        return s.pickMode == PICK_EDIT_PATH && s.current && has_knots(s.current);
    // COUNT is not a rule and falls through to false.
    case SPLINE_RULE_COUNT:
        break;
    }
    return false;
}

int spline_check(SplineCheck check, const SplineRuleState& s, int mode)
{
    return check == SPLINE_CHECK_MODE && s.pickMode == mode ? 1 : 0;
}

bool is_spline_object(const Object* o)
{
    // knots[0] is read only after has_knots confirms it exists.
    return o && (o->type & TYPE_PATH) && object_shape(o) == SHAPE_PLAIN && has_knots(o) &&
           (o->knots[0].flags & 1);
}

bool is_plain_axis(const Object* o)
{
    return o && object_shape(o) == SHAPE_PLAIN && !has_knots(o) && o->point_count == 0 &&
           o->edge_count == 0 && o->face_count == 0;
}

bool is_spline_editor_object(const Object* o)
{
    // Objects with key cells or Forms data are refused before the shape tests.
    if (!o || !list_is_empty(&o->key_cells) || o->forms)
        return false;
    return is_plain_axis(o) || is_spline_object(o);
}
