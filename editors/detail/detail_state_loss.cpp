// The question before an edit that would invalidate data kept in states.
#include "core/kernel/prompts.h"
#include "core/model/state.h"
#include "editors/detail/detail_editor.h"

namespace {

// True as soon as any state of the object has a flag in `groups`; the n->next test stops at the
// list's end node.
bool states_hold(const Object* object, uint16_t groups)
{
    for (Node* n = object->states.head; n && n->next; n = n->next)
        if (reinterpret_cast<const State*>(n)->flags & groups)
            return true;
    return false;
}

bool tree_states_hold(Object* object, uint16_t groups)
{
    if (states_hold(object, groups))
        return true;
    for (Object* d = first_object(&object->children); d; d = next_object(d, &object->children))
        if (states_hold(d, groups))
            return true;
    return false;
}

} // namespace

// Returns 1 to go on, either because no state would lose data or because the user chose OK, and 0
// on Cancel. Outside Groups and Object only the current object is checked. Otherwise the picked
// objects are checked, only the first unless allPicked is set, and descendants only in Groups with
// withDescendants.
int CDetailEditor::CheckStateLoss(uint16_t groups, int withDescendants, int allPicked)
{
    bool lost = false;
    if (pick_mode != PICK_GROUPS && pick_mode != PICK_OBJECT) {
        lost = current_object && states_hold(current_object, groups);
    } else {
        const bool descendants = withDescendants && pick_mode == PICK_GROUPS;
        for (Node* n = picked_objects.head; n->next && !lost; n = n->next) {
            Object* o = pick_node_object(n);
            lost = descendants ? tree_states_hold(o, groups) : states_hold(o, groups);
            if (!allPicked)
                break;
        }
    }
    if (!lost)
        return 1;
    return ask_ok_cancel("State data will be lost.") ? 1 : 0;
}
