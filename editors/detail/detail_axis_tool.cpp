// The end of the transform tool in the Detail editor: Applique's wait for
// its axes goes on with the dialog; the attribute sheet's axis tool (the
// editor base's) stops waiting.
#include "editors/detail/detail_applique.h"
#include "editors/detail/detail_editor.h"

void CDetailEditor::OnTransformToolFinished(int applied)
{
    if (applique && !AxisToolRunning()) {
        applique_post_step(*this, applied);
        return;
    }
    C3DEditor::OnTransformToolFinished(applied);
}
