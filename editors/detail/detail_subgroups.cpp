// Subgroups of the current object's picked faces and the bone subgroup
// commands: Make Subgroup, Make Big/Small Bone Subgroup with their axis
// click, and Bone Subgrps.
#include "editors/detail/detail_subgroups.h"

#include "core/kernel/messages.h"
#include "core/kernel/strings.h"
#include "core/model/object_attachments.h"
#include "editors/common/editor_host.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/subgroup_dialogs.h"
#include "editors/detail/dialogs/subgroup_rules.h"
#include "geometry/mesh/shaping_targets.h"
#include "platform/ui/command_ids.h"

#include <cstring>
#include <string>

namespace {

// The skin of a bone axis: its nearest ancestor with faces.
Object* skin_of(Object* bone)
{
    // The search starts at the parent, so the bone's own faces never count. The result is null
    // when no ancestor has faces or when bone is null.
    Object* skin = bone ? bone->parent : nullptr;
    while (skin && skin->face_count == 0)
        skin = skin->parent;
    return skin;
}

} // namespace

int make_face_subgroup(CDetailEditor* editor, Object* bone, int kind)
{
    Object* object = editor->current_object;
    if (!object)
        return 0;
    CSubgroupNameDlg dialog(editor->ShapingDialogParent());
    dialog.object = object;
    char* field = nullptr;
    if (bone) {
        // Kind 1 writes the small-name field and any other kind the big one, matching Small (1),
        // Big (2) and the big field of Bone Subgrps.
        field = kind == 1 ? bone->bone_subgroup2 : bone->bone_subgroup1;
        // The field is read up to NAME_SIZE bytes, since it may not end in a terminator. An empty
        // field gets a proposed name instead.
        dialog.name = field[0] ? std::string(field, strnlen(field, NAME_SIZE))
                               : proposed_bone_subgroup_name(bone->name, kind);
    }
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    // A subgroup made in place of one of the same name keeps that one's
    // particle settings; only the faces are new.
    const int count = editor->picks.faces.count;
    // These are the settings of a brand-new subgroup: zeroed apart from a value of 10.
    Subgroup blank{};
    blank.value = 10.0f;
    Subgroup* made =
        copy_subgroup(dialog.name.c_str(), count, dialog.replace ? dialog.replace : &blank);
    if (!made) {
        error_message("Not enough memory");
        return 0;
    }
    // With no picked faces, the subgroup is made empty and nothing is copied.
    if (count > 0)
        std::memcpy(made->faces, editor->picks.faces.items, count * sizeof(uint16_t));
    // Undo is asked only after the copy succeeds. A refusal frees the copy, leaving the object and
    // any subgroup it would replace as they were.
    if (!editor->AskUndoMemory()) {
        free_subgroup(made);
        return 0;
    }
    if (dialog.replace) {
        list_remove(&dialog.replace->node);
        free_subgroup(dialog.replace);
    }
    list_add_head(&object->subgroups, &made->node);
    // The bone's field takes the name the new subgroup stored, so a later bone subgroup command on
    // this axis proposes that name again.
    if (field)
        set_name_field(field, made->name);
    return 1;
}

void CDetailEditor::OnMakeSubgroup()
{
    make_face_subgroup(this, nullptr, 0);
}

void CDetailEditor::OnMakeBigBoneSubgroup()
{
    BeginBoneSubgroup(2);
}

void CDetailEditor::OnMakeSmallBoneSubgroup()
{
    BeginBoneSubgroup(1);
}

void CDetailEditor::BeginBoneSubgroup(int kind)
{
    // The kind waits in boneWait until ClickBoneAxis reads it.
    boneWait = kind;
    if (EditorHost* host = Host())
        host->SetStatusMessage("Click on the (bone) axis for the subgroup ... ESC to cancel", true);
    SetDrawScheme(DETAIL_SCHEME_BONE_AXIS);
    Drawing().DrawCurrentObjectGroup();
}

int CDetailEditor::ClickBoneAxis(Object* axis)
{
    // Only an axis below the current object answers the wait.
    if (!axis || axis == current_object)
        return 0;
    // The kind is kept in a local before the pending mode is cancelled, so the subgroup still goes
    // to the field its command chose.
    const int kind = boneWait;
    CancelPendingMode();
    return make_face_subgroup(this, axis, kind);
}

void CDetailEditor::OnBoneSubgroups()
{
    Object* bone = first_picked_object(&picked_objects);
    if (!bone)
        return;
    CBoneSubgroupsDlg dialog(ShapingDialogParent());
    dialog.skin = skin_of(bone);
    dialog.big.assign(bone->bone_subgroup1, strnlen(bone->bone_subgroup1, NAME_SIZE));
    dialog.small.assign(bone->bone_subgroup2, strnlen(bone->bone_subgroup2, NAME_SIZE));
    // These are copies of the names as shown. When OK leaves both unchanged, no undo is asked and
    // the bone is not written.
    const std::string big = dialog.big, small = dialog.small;
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return;
    if ((dialog.big == big && dialog.small == small) || !AskUndoMemory())
        return;
    set_name_field(bone->bone_subgroup1, dialog.big.c_str());
    set_name_field(bone->bone_subgroup2, dialog.small.c_str());
}
