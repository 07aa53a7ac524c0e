// View/Perspective/Animate: the "Persp. View Animation" dialog records the
// perspective pane frame by frame. Each frame is the project evaluated at
// that frame and drawn as the pane draws it (wireframe, or the solid view
// run to its end), captured as a 24-bit picture.
#include "core/model/actor.h"
#include "display/pane_canvas.h"
#include "editors/common/editor_host.h"
#include "editors/common/pane_picture.h"
#include "editors/common/pick_ops.h"
#include "editors/stage/dialogs/persp_anim_dlg.h"
#include "editors/stage/stage_editor.h"

namespace {

// The solid view finishes long before this; the bound only keeps a faulty
// view from hanging the run.
constexpr long SOLID_VIEW_STEP_LIMIT = 10000000;

class CStageAnimHost : public PerspAnimHost {
public:
    explicit CStageAnimHost(CStageEditor& editor) : editor_(editor) {}

    int CurrentFrame() override { return editor_.currentFrame; }

    bool ShowFrame(int frame, QWidget* owner) override
    {
        // The picks go before the objects they name; the user's undo copy
        // stays.
        ClearAllPicks(&editor_);
        editor_.ClearHighlights();
        editor_.evaluator.FreeOutput();
        void* window = editor_.evaluator.messageWindow;
        if (owner)
            editor_.evaluator.messageWindow = owner;
        const int built = editor_.SetupFrame(frame, 1);
        editor_.evaluator.messageWindow = window;
        Draw();
        return built != 0;
    }

    bool CapturePicture(COffscreenBitmap* picture) override
    {
        CPaneCanvas* pane = editor_.GetView(editor_.layout == 0 ? 4 : PANE_PERSPECTIVE);
        if (!pane)
            return false;
        // The pane shows its composite picture when it has one.
        const CDisplayBuffer* shown = pane->compositeBuffer && pane->compositeBuffer->HasBits()
                                          ? pane->compositeBuffer.get()
                                          : &pane->buffer;
        return pane_picture_24(*shown, picture);
    }

    void RestoreFrame(int frame, QWidget* owner) override
    {
        ShowFrame(frame, owner);
        editor_.RedrawScene(1, 1);
    }

    void PlayAvi(const std::string& fileName) override
    {
        if (EditorHost* host = editor_.Host())
            host->PlayAviFile(fileName);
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
    void Draw()
    {
        if (editor_.perspMode != PERSP_EDIT) {
            editor_.RestartSolidView();
            for (long i = 0; i < SOLID_VIEW_STEP_LIMIT && editor_.SolidViewIdleStep(); ++i) {
            }
        } else {
            editor_.RedrawScene(1, 1);
        }
        editor_.RedrawViews(0);
    }

    CStageEditor& editor_;
};

} // namespace

void CStageEditor::OnAnimate()
{
    CStageAnimHost host(*this);
    CPerspAnimDlg dialog(&host, frameCount, looping, DialogParent());
    dialog.DoModal();
}
