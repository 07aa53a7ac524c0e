// The States submenu of the Detail editor: named states of the first picked
// object (in pick mode Object) or of it and its descendants (in Groups) are
// applied, blended toward, rewritten, created, deleted, imported from another
// object, cloned and edited. The dialogs are the frame's, reached through the
// host.
#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "core/kernel/strings.h"
#include "core/model/object_cache.h"
#include "core/model/state.h"
#include "core/model/state_copy.h"
#include "core/model/state_restore.h"
#include "core/model/state_store.h"
#include "editors/common/dialogs/object_list_dlg.h"
#include "editors/common/editor_host.h"
#include "editors/common/state_dialog_request.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/detail_states_rules.h"
#include "geometry/mesh/bones.h"
#include "geometry/mesh/shaping_targets.h"

#include <algorithm>
#include <vector>

namespace {

// Every group and "create": deleting with it removes the state itself.
constexpr uint16_t DELETE_WHOLE_STATE = STATE_NEW | STATE_ALL;

} // namespace

Object* CDetailEditor::StateObject()
{
    // The first picked object, or null when nothing is picked.
    return first_picked_object(&picked_objects);
}

int CDetailEditor::RunStateDialog(StateDialogRequest& request)
{
    // Object and group are always filled in here, so callers set only the kind and their own
    // fields; without a host the dialog counts as cancelled.
    request.object = StateObject();
    request.group = pick_mode != PICK_OBJECT;
    return Host() ? Host()->RunStateDialog(request) : 0;
}

// Returns 0 on Cancel, an empty name, a zero tween, an illegal percentage or refused undo memory;
// a tween of 25 percent blends a quarter of the way toward the state.
int CDetailEditor::ApplyState(int tween)
{
    StateDialogRequest data;
    data.kind = STATE_DIALOG_DATA;
    if (!RunStateDialog(data) || data.name.empty())
        return 0;
    double fraction = 1.0;
    if (tween) {
        float percent = 50.0f;
        if (!ask_float("Tween Percentage", &percent))
            return 0;
        switch (tween_fraction(percent, &fraction)) {
        case TWEEN_NOTHING:
            return 0;
        case TWEEN_ILLEGAL:
            error_message("Illegal value");
            return 0;
        case TWEEN_APPLY:
            break;
        }
    }
    // Undo memory is asked for only after every dialog has been answered and before anything
    // changes.
    if (!AskUndoMemory())
        return 0;
    FlushWireViews();
    Object* object = data.object;
    int ok = 1;
    if (!data.group) {
        ok = state_restore(object, data.name.c_str(), data.mask, fraction, true);
    } else {
        ok = state_restore_tree(object, data.name.c_str(), data.mask, fraction);
        // Without shape data in the state the skin follows its bones.
        if (ok && !state_has_shape(object, data.name.c_str()) && check_bones(object) &&
            !apply_bones(object, 1, Hooks())) {
            error_message("The bones could not be applied: the skin keeps the shape it had "
                          "before the update");
            ok = 0;
        }
    }
    // Caches and views are refreshed even when the restore failed, so the display shows whatever
    // the object now holds.
    update_tree_caches(object, Hooks());
    RedrawAllObjects();
    RestartSolidView();
    return ok;
}

void CDetailEditor::OnStateSetTo()
{
    ApplyState(0);
}

void CDetailEditor::OnStateTweenTo()
{
    ApplyState(1);
}

void CDetailEditor::OnStateUpdate()
{
    StateDialogRequest data;
    data.kind = STATE_DIALOG_DATA;
    if (!RunStateDialog(data) || data.name.empty())
        return;
    if (!AskUndoMemory())
        return;
    // Rewrites the chosen groups of the named state from the object's current data; the object is
    // both source and destination.
    if (data.group)
        state_store_tree(data.object, data.object, data.name.c_str(), data.mask);
    else
        state_store(data.object, data.object, data.name.c_str(), data.mask, false);
}

void CDetailEditor::OnStateCreate()
{
    StateDialogRequest create;
    create.kind = STATE_DIALOG_NEW;
    Object* object = StateObject();
    if (!object)
        return;
    // "DEFAULT" is offered only when the object has no states yet.
    create.name = list_is_empty(&object->states) ? "DEFAULT" : "";
    create.mask = STATE_GROUPING;
    if (!RunStateDialog(create) || !AskUndoMemory())
        return;
    // The new state gets the create flag plus the chosen groups, cut down to STATE_ALL.
    const uint16_t mask = STATE_NEW | (create.mask & STATE_ALL);
    if (create.group)
        state_store_tree(object, object, create.name.c_str(), mask);
    else
        state_store(object, object, create.name.c_str(), mask, false);
    RedrawAllObjects();
}

void CDetailEditor::OnStateDelete()
{
    StateDialogRequest del;
    del.kind = STATE_DIALOG_DELETE;
    if (!RunStateDialog(del) || del.marked.empty() || !AskUndoMemory())
        return;
    // The marked states go in the order of the object's state list.
    std::vector<std::string> names;
    // Names are collected before any deletion, so the walk is not disturbed by states being
    // removed; each state appears at most once.
    for (Node* n = del.object->states.head; n->next; n = n->next) {
        const char* name = reinterpret_cast<State*>(n)->name;
        if (std::find(del.marked.begin(), del.marked.end(), name) != del.marked.end())
            names.push_back(name);
    }
    for (const std::string& name : names) {
        if (del.group)
            state_delete_data_tree(del.object, name.c_str(), DELETE_WHOLE_STATE);
        else
            state_delete_data(del.object, name.c_str(), DELETE_WHOLE_STATE);
    }
}

// The new state of the object named after the chosen one, holding its groups
// from the source (Import) or from the chosen state itself (Clone); then the
// state's properties are shown.
void CDetailEditor::OnStateImport()
{
    Object* object = StateObject();
    if (!object)
        return;
    // Group handling applies in every pick mode except Object, as in RunStateDialog.
    const bool group = pick_mode != PICK_OBJECT;
    Object* source = choose_object("Select Source Object", &objectList, ShapingDialogParent());
    if (!source)
        return;
    // The source is checked before its state dialog is shown, so a refused import asks nothing
    // more.
    if (const char* refusal = import_refusal(object, source, group)) {
        error_message(refusal);
        return;
    }
    StateDialogRequest select;
    select.kind = STATE_DIALOG_SELECT;
    select.caption = "Select Source State";
    select.object = source;
    if (!Host() || !Host()->RunStateDialog(select) || !select.state)
        return;
    char name[NAME_SIZE];
    set_name_field(name, select.state->name);
    const uint16_t mask = STATE_NEW | (select.state->flags & STATE_ALL);
    // Changes `name` until no state of the object (and, in group mode, of its tree) already bears
    // it.
    make_state_name_unique(name, object, group);
    if (!AskUndoMemory())
        return;
    // The new state holds the source state's groups, copied from the source object into `object`.
    const int ok = group ? state_store_tree(object, source, name, mask)
                         : state_store(object, source, name, mask, false);
    if (ok)
        ShowStateProps(object, group, name);
}

void CDetailEditor::OnStateClone()
{
    StateDialogRequest select;
    select.kind = STATE_DIALOG_SELECT;
    select.caption = "Select Source State";
    if (!RunStateDialog(select) || !select.state)
        return;
    char name[NAME_SIZE];
    set_name_field(name, select.state->name);
    const std::string from = select.state->name;
    const uint16_t mask = STATE_NEW | (select.state->flags & STATE_ALL);
    make_state_name_unique(name, select.object, select.group);
    if (!AskUndoMemory())
        return;
    const int ok = select.group ? state_copy_tree(select.object, from.c_str(), name, mask)
                                : state_copy(select.object, from.c_str(), name, mask);
    if (ok)
        ShowStateProps(select.object, select.group, name);
}

void CDetailEditor::OnStateInfo()
{
    StateDialogRequest props;
    props.kind = STATE_DIALOG_PROPS;
    RunStateDialog(props);
}

void CDetailEditor::ShowStateProps(Object* object, bool group, const char* name)
{
    StateDialogRequest props;
    props.kind = STATE_DIALOG_PROPS;
    props.object = object;
    props.group = group;
    // Looks the new state up by name, because the store calls return only success or failure.
    props.state = find_state(object, name);
    if (Host())
        Host()->RunStateDialog(props);
}

void CDetailEditor::OnBonesUpdate()
{
    // The first picked object is the skin whose bones bend it.
    Object* skin = StateObject();
    // Nothing is changed without a picked skin or when undo memory is refused.
    if (!skin || !AskUndoMemory())
        return;
    FlushWireViews();
    update_bones(skin, 1, Hooks());
    RedrawAllObjects();
    RestartSolidView();
}
