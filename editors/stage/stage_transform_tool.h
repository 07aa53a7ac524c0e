// The interactive transform tool and the Transformation command in the Stage
// editor: the editor base's services, with the stage's camera (it moves with
// the view in the camera view and turns toward what it tracks) and the
// recording of the moved actors into their bars when the tool finishes.
#pragma once

#include "editors/common/transform_tool_editor.h"

class CStageEditor;

class CStageTransformHost : public CEditorTransformHost {
public:
    explicit CStageTransformHost(CStageEditor& editor);

    Object* ToolCameraObject() override;
    int ToolCameraViewOn() override;
    void ToolRetrack(Object* camera, int preview) override;
    void ToolSetupPerspCamera() override;
    void ToolRecordPickedActors() override;
    void ToolMarkPathChanged() override;

private:
    CStageEditor& stage_;
};

// The host comes first so that it exists before the tool refers to it.
class CStageTransformTool : private CStageTransformHost, public CTransformTool {
public:
    explicit CStageTransformTool(CStageEditor& editor)
        : CStageTransformHost(editor), CTransformTool(static_cast<CStageTransformHost&>(*this))
    {
        deleteOnFinish = 1;
    }
};
