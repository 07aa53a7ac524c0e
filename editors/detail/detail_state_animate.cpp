// States/Animate: the "State Animation" dialog on the first picked object.
// Each frame of its AVI is the object's copy alone in the editor, set to one
// state and blended toward the next, drawn in the perspective pane (wire or
// solid as the pane shows it) and captured from there as 24-bit pictures.
#include "editors/detail/detail_state_animate.h"
#include "core/model/object_cache.h"
#include "core/model/object_copy.h"
#include "core/model/state.h"
#include "core/model/state_restore.h"
#include "display/pane_canvas.h"
#include "editors/common/dialogs/state_anim_dlg.h"
#include "editors/common/editor_host.h"
#include "editors/common/state_dialog_request.h"
#include "editors/detail/detail_editor.h"
#include "geometry/mesh/bones.h"

#include <algorithm>

namespace {

// Every kind of state data.
constexpr uint16_t STATE_ANIM_MASK = 0x1f;
// The solid view finishes long before this; the bound only keeps a faulty
// view from hanging the run.
constexpr long SOLID_VIEW_STEP_LIMIT = 10000000;

class CDetailStateAnimHost : public StateAnimHost {
public:
    CDetailStateAnimHost(CDetailEditor& editor, Object* object) : editor_(editor), object_(object)
    {
    }

    bool SelectState(std::string* name) override
    {
        StateDialogRequest request;
        request.kind = STATE_DIALOG_SELECT;
        request.caption = "Select State";
        request.object = object_;
        request.group = editor_.pick_mode == PICK_GROUPS;
        if (!editor_.Host() || !editor_.Host()->RunStateDialog(request) || !request.state)
            return false;
        *name = request.state->name;
        return true;
    }

    bool CapturePicture(COffscreenBitmap* picture) override
    {
        CPaneCanvas* pane = Pane();
        if (!pane)
            return false;
        // The pane shows its composite picture when it has one.
        const CDisplayBuffer* shown = pane->compositeBuffer && pane->compositeBuffer->HasBits()
                                          ? pane->compositeBuffer.get()
                                          : &pane->buffer;
        return pane_picture_24(*shown, picture);
    }

    void RenderFrame(const std::string& from, const std::string& to, double fraction) override;

    void RestoreViews() override
    {
        Redraw();
        editor_.RedrawViews(0);
    }

    void PlayAvi(const std::string& fileName) override
    {
        if (editor_.Host())
            editor_.Host()->PlayAviFile(fileName);
    }

    std::string* AviDirectory() override
    {
        return editor_.Host() ? editor_.Host()->AviDirectory() : nullptr;
    }

    AviLastSettings* LastAviSettings() override
    {
        return editor_.Host() ? editor_.Host()->LastAviSettings() : nullptr;
    }

private:
    // The whole perspective pane in its single layout, else the first of the
    // four panes.
    CPaneCanvas* Pane()
    {
        EditorHost* host = editor_.Host();
        if (!host)
            return nullptr;
        const bool single = !host->QuadLayout() && editor_.layout == 0;
        return editor_.GetView(single ? 4 : 0);
    }

    void Redraw()
    {
        if (editor_.perspMode != PERSP_EDIT) {
            editor_.RestartSolidView();
            for (long i = 0; i < SOLID_VIEW_STEP_LIMIT && editor_.SolidViewIdleStep(); ++i) {
            }
        } else {
            editor_.RedrawScene(1, 1);
        }
    }

    CDetailEditor& editor_;
    Object* object_;
};

void CDetailStateAnimHost::RenderFrame(const std::string& from, const std::string& to,
                                       double fraction)
{
    Object* copy = copy_object(object_);
    if (copy && !editor_.EnsureObjectCache(copy)) {
        editor_.FreeObject(copy);
        copy = nullptr;
    }
    if (!copy) {
        editor_.RedrawViews(0);
        return;
    }
    editor_.ResetSolidView();

    // The copy is the only object of the editor while it is drawn.
    List objectsAside, picksAside;
    list_new(&objectsAside);
    list_new(&picksAside);
    list_append_all(&objectsAside, &editor_.objectList);
    list_append_all(&picksAside, &editor_.picked_objects);
    const int pickedCount = editor_.picked_count;
    list_add_tail(&editor_.objectList, &copy->node);
    list_add_tail(&editor_.picked_objects, &copy->pick_node);
    editor_.picked_count = 1;

    if (editor_.pick_mode == PICK_GROUPS) {
        state_restore_tree(copy, from.c_str(), STATE_ANIM_MASK, 1.0);
        if (fraction > 0)
            state_restore_tree(copy, to.c_str(), STATE_ANIM_MASK, fraction);
        if (check_bones(copy))
            apply_bones(copy, 0, editor_.Hooks());
    } else {
        state_restore(copy, from.c_str(), STATE_ANIM_MASK, 1.0, false);
        if (fraction > 0)
            state_restore(copy, to.c_str(), STATE_ANIM_MASK, fraction, false);
    }
    update_tree_caches(copy, editor_.Hooks());
    Redraw();

    list_remove(&copy->node);
    list_remove(&copy->pick_node);
    list_append_all(&editor_.objectList, &objectsAside);
    list_append_all(&editor_.picked_objects, &picksAside);
    editor_.picked_count = pickedCount;
    editor_.FreeObject(copy);
    editor_.RedrawViews(0);
}

} // namespace

void CDetailEditor::OnAnimate()
{
    Object* object = StateObject();
    if (!object)
        return;
    CDetailStateAnimHost host(*this, object);
    CStateAnimDlg dialog(&host, Host() ? Host()->Window() : nullptr);
    dialog.DoModal();
}
