/*
 * Decides whether each Detail editor command, pick mode and interactive tool is available, working
 * only from a DetailRuleState snapshot: pick mode, picked counts, the picked list, the current
 * object and a few flags. detail_rule_enabled is the entry point for rules: while a tool runs it
 * refuses every rule that detail_rule_ignores_tool does not list, and otherwise hands the rule to
 * evaluate, which switches on it. Small helpers test single objects, and over_picked walks the
 * picked list for the rules that must look at every pick. pick_mode_enabled, detail_check and
 * interactive_enabled answer mode changes, check marks and the interactive tool ids.
 */
#include "editors/detail/detail_command_rules.h"

#include "core/model/pick_modes.h"
#include "geometry/mesh/bones.h"
#include "platform/ui/command_ids.h"

namespace {

// True in the two modes where whole objects, not elements, are picked.
bool object_modes(const DetailRuleState& s)
{
    return s.pickMode == PICK_GROUPS || s.pickMode == PICK_OBJECT;
}

// Several face rules also need no bone subgroup waiting for its axis click.
bool faces_without_bone_wait(const DetailRuleState& s)
{
    return s.pickMode == PICK_FACES && !s.boneWait;
}

// Null-tolerant, so it can take s.current or first_picked directly.
bool has_faces(const Object* o)
{
    return o && o->face_count > 0;
}

// Calls test on every picked object, and in Groups on every descendant of
// each too; true when test holds for all (all) or for one (!all).
template <typename Test> bool over_picked(const DetailRuleState& s, bool all, Test test)
{
    // With no picked list an all-test holds vacuously (true) and an any-test fails (false).
    if (!s.picked)
        return all;
    // The walk stops at the node with no next, which the loop never reads. Each object is tested
    // before its children, so the first disagreeing result ends the walk early.
    for (Node* n = s.picked->head; n && n->next; n = n->next) {
        Object* o = pick_node_object(n);
        // For all=true a failing object returns false at once; for all=false a passing one returns
        // true at once. Example: all=true with picks A (passes) and B (fails) returns false on B
        // without testing B's children.
        if (test(o) != all)
            return !all;
        if (s.pickMode != PICK_GROUPS)
            continue;
        for (Object* d = first_object(&o->children); d; d = next_object(d, &o->children))
            if (test(d) != all)
                return !all;
    }
    return all;
}

// True when the object or one of its children listed under it is a sphere; Mesh Blobs needs this
// of every picked tree.
bool tree_has_sphere(Object* o)
{
    if (object_shape(o) == SHAPE_SPHERE)
        return true;
    for (Object* d = first_object(&o->children); d; d = next_object(d, &o->children))
        if (object_shape(d) == SHAPE_SPHERE)
            return true;
    return false;
}

// A null list counts as zero objects.
int object_count(List* list)
{
    int n = 0;
    if (list)
        for (Object* o = first_object(list); o; o = next_object(o, list))
            ++n;
    return n;
}

// Null-tolerant, so an empty pick or missing current object reads as no subgroups.
bool has_subgroups(const Object* o)
{
    return o && !list_is_empty(&o->subgroups);
}

// Null-tolerant, like has_faces.
bool has_points(const Object* o)
{
    return o && o->point_count > 0;
}

// Picked items of the element modes that Delete, Fracture and the smoothing
// tool act on.
bool picked_elements_of_mode(const DetailRuleState& s)
{
    // Each mode is judged by its own count only; picked points do not enable Delete in Faces mode.
    switch (s.pickMode) {
    case PICK_FACES:
        return s.pickedFaces > 0 && !s.boneWait;
    case PICK_EDGES:
        return s.pickedEdges > 0;
    case PICK_POINTS:
        return s.pickedPoints > 0;
    default:
        return false;
    }
}

bool evaluate(DetailRule rule, const DetailRuleState& s, int mode)
{
    // first can be null even when pickedCount is positive, so picked requires both.
    Object* first = first_picked(s);
    const bool objects = object_modes(s);
    const bool picked = s.pickedCount > 0 && first;
    switch (rule) {
    case RULE_NEVER:
        return false;
    case RULE_ALWAYS:
        return true;
    case RULE_UNDO:
        return !s.pendingMode && s.undoAvailable;
    case RULE_OBJECT_MODES:
        return objects;
    case RULE_OBJECT_PICKED:
        return objects && picked;
    case RULE_OBJECT_TWO_PICKED:
        return objects && s.pickedCount >= 2;
    case RULE_OBJECTS_LISTED:
        return objects && s.objects && !list_is_empty(s.objects);
    case RULE_DELETE:
        // Delete follows the pick mode: whole objects, path knots, or the mode's picked elements.
        if (objects)
            return picked;
        if (s.pickMode == PICK_EDIT_PATH)
            return s.pickedKnots > 0;
        return picked_elements_of_mode(s);
    case RULE_TRANSFORMATION:
        return (objects && picked) || (s.pickMode == PICK_POINTS && s.pickedPoints > 0) ||
               (s.pickMode == PICK_EDIT_PATH && s.pickedKnots > 0);
    case RULE_JOIN:
        return (objects && s.pickedCount >= 2) ||
               (s.pickMode == PICK_POINTS && s.pickedPoints >= 2);
    case RULE_MERGE:
        return (objects && picked) || (s.pickMode == PICK_POINTS && s.pickedPoints >= 2);
    case RULE_SLICE:
        // Every picked object, and in Groups the objects under each, must be plain with no knots.
        return objects && picked && over_picked(s, true, [](const Object* o) {
                   return is_plain_object(o) && o->knot_count == 0;
               });
    case RULE_FRACTURE:
        switch (s.pickMode) {
        case PICK_GROUPS:
        case PICK_OBJECT:
            // Unlike Slice, one plain object with points among the picks is enough.
            return picked && over_picked(s, false, [](const Object* o) {
                       return is_plain_object(o) && has_points(o);
                   });
        case PICK_FACES:
        case PICK_EDGES:
            // Faces mode also goes by picked edges here.
            return s.pickedEdges > 0 && !s.boneWait;
        case PICK_POINTS:
            return s.pickedPoints > 0;
        case PICK_EDIT_PATH:
            return s.pickedKnots > 0;
        default:
            return false;
        }
    case RULE_SPLIT:
        return s.pickedPoints > 0 && (s.pickMode == PICK_POINTS || s.pickMode == PICK_EDGES ||
                                      faces_without_bone_wait(s));
    case RULE_MESH_BLOBS:
        // Only in Groups, and each picked tree must hold a sphere, or the command would have
        // nothing to mesh.
        if (s.pickMode != PICK_GROUPS || !picked)
            return false;
        for (Node* n = s.picked->head; n->next; n = n->next)
            if (!tree_has_sphere(pick_node_object(n)))
                return false;
        return true;
    case RULE_MAKE_PATH:
        if (!objects || s.pickedCount < 2 || !s.picked)
            return false;
        for (Node* n = s.picked->head; n->next; n = n->next) {
            const Object* o = pick_node_object(n);
            // Every pick must be an empty plain object: no points, no knots and nothing under it.
            if (object_shape(o) != SHAPE_PLAIN || o->point_count || o->knot_count ||
                !list_is_empty(&o->children))
                return false;
        }
        return true;
    case RULE_PICK_MODE:
        return pick_mode_enabled(mode, s);
    case RULE_MAGNETISM_SETUP:
        return s.pickMode == PICK_DRAG_POINTS;
    case RULE_APPLY_ATTRIBUTES:
        // Two or more picks, or in Groups a single pick that has children, so there is more than
        // one object to receive the attributes.
        return objects && (s.pickedCount >= 2 || (s.pickMode == PICK_GROUPS && picked &&
                                                  !list_is_empty(&first->children)));
    case RULE_FIRST_SPHERE:
        return objects && picked && object_shape(first) == SHAPE_SPHERE;
    case RULE_FIRST_PLAIN:
        return objects && picked && is_plain_object(first);
    case RULE_PICKED_FACES:
        return faces_without_bone_wait(s) && s.pickedFaces > 0;
    case RULE_RANDOMIZE_COLORS:
        if (objects)
            return picked && over_picked(s, false, [](const Object* o) {
                       return is_plain_object(o) && has_faces(o);
                   });
        return faces_without_bone_wait(s) && s.pickedFaces > 0;
    case RULE_PICKED_EDGES_ANYTIME:
        return s.pickMode == PICK_EDGES && s.pickedEdges > 0;
    case RULE_MAKE_SUBGROUP:
        return !s.pendingMode && faces_without_bone_wait(s) && s.pickedFaces > 0;
    case RULE_UNMAKE_SUBGROUP:
        if (s.pickMode == PICK_EDIT_PATH)
            return false;
        // Object modes look at the first pick, element modes at the current object.
        return has_subgroups(objects ? first : s.current);
    case RULE_BONE_SUBGROUP:
        return faces_without_bone_wait(s) && s.pickedFaces > 0 && s.current &&
               !list_is_empty(&s.current->children);
    case RULE_EXTRUDE:
        return (objects && picked && is_plain_object(first)) ||
               (s.pickMode == PICK_EDGES && s.pickedEdges > 0) ||
               (faces_without_bone_wait(s) && s.pickedFaces > 0);
    case RULE_DEFORM:
        return (objects && picked && is_plain_object(first)) ||
               (s.pickMode == PICK_POINTS && s.pickedPoints > 0);
    case RULE_LATTICIZE:
        return (objects && picked && is_plain_object(first) && has_faces(first)) ||
               (faces_without_bone_wait(s) && s.pickedFaces > 0);
    case RULE_SMOOTHING_TOOL:
        if (objects)
            return picked && over_picked(s, true, [](const Object* o) {
                       return is_plain_object(o) && has_points(o);
                   });
        return picked_elements_of_mode(s);
    case RULE_SNAP_TO_GRID:
        return (s.pickMode == PICK_POINTS || s.pickMode == PICK_DRAG_POINTS) && s.pickedPoints > 0;
    case RULE_TAUT:
        return s.pickMode == PICK_POINTS && s.pickedPoints >= 3;
    case RULE_EDGES_MODE:
    case RULE_EDGES_MODE_ANYTIME:
        return s.pickMode == PICK_EDGES;
    case RULE_FILL_TO_EDGE_LINE:
        return s.pickMode == PICK_EDGES && s.pickedEdges > 0 && s.edgeLine;
    case RULE_THREE_EDGES_ANYTIME:
        return s.pickMode == PICK_EDGES && s.pickedEdges >= 3;
    case RULE_PICK_ALL:
        switch (s.pickMode) {
        case PICK_GROUPS:
        case PICK_OBJECT:
            return s.objects && !list_is_empty(s.objects);
        case PICK_FACES:
            return has_faces(s.current) && !s.boneWait;
        case PICK_EDGES:
            return s.current && s.current->edge_count > 0;
        case PICK_POINTS:
        case PICK_DRAG_POINTS:
            return has_points(s.current);
        case PICK_EDIT_PATH:
            return s.current && s.current->knot_count > 0;
        default:
            return false;
        }
    case RULE_PICK_SUBGROUP:
        return s.pickMode >= PICK_FACES && s.pickMode <= PICK_HIDE_POINTS && !s.boneWait &&
               has_subgroups(s.current);
    case RULE_UNPICK_SUBGROUP: {
        // The range check relies on the enum order of the pick modes between Faces and Drag
        // Points.
        if (s.pickMode < PICK_FACES || s.pickMode > PICK_DRAG_POINTS || s.boneWait ||
            !has_subgroups(s.current))
            return false;
        // The count follows the mode: faces in Faces, edges in Edges, points otherwise. Example:
        // Edges mode with no picked edges but five picked points gives 0, so the rule is off.
        const int items = s.pickMode == PICK_FACES   ? s.pickedFaces
                          : s.pickMode == PICK_EDGES ? s.pickedEdges
                                                     : s.pickedPoints;
        return items > 0;
    }
    case RULE_PICK_RANGE:
        switch (s.pickMode) {
        case PICK_POINTS:
        case PICK_DRAG_POINTS:
            return has_points(s.current);
        case PICK_EDGES:
            return s.current && s.current->edge_count > 0;
        case PICK_FACES:
            return has_faces(s.current) && !s.boneWait;
        default:
            return false;
        }
    case RULE_UNPICK_RANGE:
        return !s.pendingMode && picked_elements_of_mode(s);
    case RULE_PICK_MORE:
        return s.pickedPoints > 0 && (faces_without_bone_wait(s) || s.pickMode == PICK_EDGES ||
                                      s.pickMode == PICK_POINTS);
    case RULE_HIDE_UNPICKED:
        return faces_without_bone_wait(s) || s.pickMode == PICK_EDGES || s.pickMode == PICK_POINTS;
    case RULE_UNHIDE_ALL:
        // Hidden elements can be shown again from Edges through Hide Points, and from Faces when
        // no bone axis is awaited.
        return faces_without_bone_wait(s) ||
               (s.pickMode >= PICK_EDGES && s.pickMode <= PICK_HIDE_POINTS);
    case RULE_STATES_OF_FIRST:
        return objects && picked && !list_is_empty(&first->states);
    case RULE_STATE_IMPORT:
        // Importing a state needs some other object in the scene to take it from.
        return objects && picked && object_count(s.objects) >= 2;
    case RULE_STATE_ANIMATE:
        // Animating states also needs the four-pane layout.
        return objects && picked && !list_is_empty(&first->states) && s.quadLayout;
    case RULE_HOOK:
        return s.pickMode == PICK_GROUPS && s.pickedCount >= 2;
    case RULE_BONE_AXIS:
        return objects && picked && is_bone_axis(first);
    case RULE_BONES_UPDATE:
        return objects && picked && check_bones(first);
    // RULE_COUNT is no real rule and falls out of the switch to false.
    case RULE_COUNT:
        break;
    }
    return false;
}

} // namespace

bool is_plain_object(const Object* object)
{
    // Path objects are excluded even though their shape is plain; Edit Path tests its objects
    // separately.
    return object && object_shape(object) == SHAPE_PLAIN && !(object->type & TYPE_PATH);
}

Object* first_picked(const DetailRuleState& s)
{
    // Only the first pick matters to the first-object rules; an empty list gives null.
    if (!s.picked || list_is_empty(s.picked))
        return nullptr;
    return pick_node_object(s.picked->head);
}

bool is_bone_axis(const Object* object)
{
    // A bone axis is a plain object without faces.
    auto bare = [](const Object* o) { return is_plain_object(o) && o->face_count == 0; };
    if (!bare(object))
        return false;
    const Object* up = object->parent;
    // Climbs past faceless plain ancestors; the first ancestor that is not one must be a plain
    // object with faces. Example: faceless under faceless under a faced mesh gives true; a
    // faceless object at the top has no parent and gives false.
    while (up && bare(up))
        up = up->parent;
    return up && is_plain_object(up) && up->face_count > 0;
}

bool pick_mode_enabled(int mode, const DetailRuleState& s)
{
    // No mode change while a tool runs or a bone axis click is awaited.
    if (s.toolRunning || s.boneWait)
        return false;
    if (mode == PICK_GROUPS || mode == PICK_OBJECT)
        return true;
    // Hide Points cannot be entered straight from an object mode.
    if (mode == PICK_HIDE_POINTS && (s.pickMode == PICK_GROUPS || s.pickMode == PICK_OBJECT))
        return false;
    Object* first = first_picked(s);
    // The element modes need a first pick whose bone_subgroup1 and bone_subgroup2 both have a zero
    // first entry.
    if (!first || first->bone_subgroup1[0] || first->bone_subgroup2[0])
        return false;
    const bool plain = is_plain_object(first);
    switch (mode) {
    case PICK_FACES:
        return plain && first->face_count > 0;
    case PICK_EDGES:
        return plain && first->edge_count > 0;
    case PICK_POINTS:
    case PICK_ADD_FACES:
    case PICK_ADD_EDGES:
    case PICK_DRAG_POINTS:
    case PICK_HIDE_POINTS:
        // These modes act on existing points, so an object without points cannot enter them.
        return plain && first->point_count > 0;
    case PICK_ADD_POINTS:
    case PICK_ADD_LINES:
        // Adding points or lines works on an empty plain object too.
        return plain;
    case PICK_EDIT_PATH:
        // is_plain_object rejects paths, so the path test is written out: plain shape, path type
        // and at least one knot.
        return object_shape(first) == SHAPE_PLAIN && (first->type & TYPE_PATH) &&
               first->knot_count > 0;
    default:
        return false;
    }
}

bool detail_rule_ignores_tool(DetailRule rule)
{
    // These rules are still evaluated while a tool runs.
    switch (rule) {
    case RULE_NEVER:
    case RULE_ALWAYS:
    case RULE_MAGNETISM_SETUP:
    case RULE_PICKED_EDGES_ANYTIME:
    case RULE_EDGES_MODE_ANYTIME:
    case RULE_FILL_TO_EDGE_LINE:
    case RULE_THREE_EDGES_ANYTIME:
    case RULE_UNHIDE_ALL:
        return true;
    default:
        return false;
    }
}

bool detail_rule_enabled(DetailRule rule, const DetailRuleState& s, int mode)
{
    // Every other rule is off during a tool, whatever evaluate would say.
    if (s.toolRunning && !detail_rule_ignores_tool(rule))
        return false;
    return evaluate(rule, s, mode);
}

int detail_check(DetailCheck check, const DetailRuleState& s, int mode)
{
    switch (check) {
    case CHECK_PICK_MODE:
        // Gives 1 for the menu item of the mode in use, 0 for the rest.
        return s.pickMode == mode ? 1 : 0;
    case CHECK_MAGNETISM:
        return s.magnetismOn ? 1 : 0;
    case CHECK_CONSTRAIN:
        return s.constrain ? 1 : 0;
    default:
        return 0;
    }
}

bool interactive_enabled(unsigned id, const DetailRuleState& s)
{
    // Same test as the object-picked rule: an object mode and a readable first pick.
    const bool objects = (s.pickMode == PICK_GROUPS || s.pickMode == PICK_OBJECT) &&
                         s.pickedCount > 0 && first_picked(s);
    switch (id) {
    case ID_INTERACTIVE_BEND:
    case ID_INTERACTIVE_PINCH:
    case ID_INTERACTIVE_TAPER:
    case ID_INTERACTIVE_TWIST:
    case ID_INTERACTIVE_SHEAR:
    case ID_INTERACTIVE_STRETCH:
        // The deforming tools work on whole objects only.
        return objects;
    case ID_INTERACTIVE_MOVE:
    case ID_INTERACTIVE_ROTATE:
    case ID_INTERACTIVE_SCALE:
        // Move, Rotate and Scale also take picked points or picked path knots.
        return objects || (s.pickMode == PICK_POINTS && s.pickedPoints > 0) ||
               (s.pickMode == PICK_EDIT_PATH && s.pickedKnots > 0);
    default:
        return false;
    }
}
