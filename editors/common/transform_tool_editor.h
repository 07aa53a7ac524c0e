// The interactive transform tool as the 3D editor runs it: the tool together
// with the editor's side of its services (picked list, path work arrays,
// drawing, status pane 107, undo). The editor makes one per Begin; the tool
// deletes itself when it finishes.
#pragma once

#include "editors/common/transform_tool.h"

class C3DEditor;
struct TransformToolStart;

class CEditorTransformHost : public TransformToolHost {
public:
    explicit CEditorTransformHost(C3DEditor& editor) : editor(editor) {}

    int ToolEditorKind() override;
    int ToolPickMode() override;
    List* ToolPickedObjects() override;
    Object* ToolCurrentObject() override;
    const ObjectEditorHooks* ToolHooks() override;
    void ToolPickedKnots(std::vector<uint16_t>* knots, std::vector<uint16_t>* segments,
                         std::vector<uint8_t>* segmentFlags) override;
    void ToolSetRunning(CTransformTool* tool) override;
    int ToolCommandEnabled(unsigned id) override;
    int ToolShiftDown() override;
    int ToolAskUndo() override;
    void ToolStatusText(const std::string& text) override;
    void ToolScreenToWorld(int pane, int x, int y, Vector* world) override;
    void ToolShowCoordinates(const Vector* world) override;
    int ToolSolidViewOn() override;
    void ToolCameraScreenAxes(Vector* right, Vector* up) override;
    void ToolRedrawViews() override;
    void ToolSetDrawScheme(int scheme) override;
    void ToolEraseOverlay(int target) override;
    void ToolDrawOverlay(int target, int camera) override;
    void ToolCommitOverlay(int target) override;
    void ToolDrawOverScene(CTransformTool* tool) override;
    void ToolLiftPicks(int on) override;
    void ToolKeepSceneOverlay() override;
    void ToolRedrawResult(int target, int camera) override;
    void ToolRedrawScene() override;
    void ToolShowKnots(const Knot* knots, int count) override;
    void ToolRestartSolidView() override;
    int ToolBeginGroupMotion() override;
    void ToolFinished(int applied) override;
    int ToolGroupMotionOn() override;
    int ToolBeginGroupMotionFor(int move, int rotate) override;
    void ToolApplyGroupTransform(const Transform* tf, int move, int rotate) override;
    void ToolPreviewGroupMotion(const Transform* tf, int move, int rotate) override;
    void ToolSaveGroupFrames(Transform* total) override;
    void ToolRestoreGroupFrames() override;
    void ToolApplyGroupMotion(int move, int rotate) override;
    void ToolEndGroupMotion() override;
    void ToolPreviewDeformation(const CTransformTool& tool) override;
    void ToolCommitDeformation(const CTransformTool& tool) override;

private:
    C3DEditor& editor;
    // The picked points and the edges that move with them have left their
    // plain drawing for the overlay (the first erase of a points tool).
    bool pointsLifted_ = false;
};

// The host comes first so that it exists before the tool refers to it.
class CEditorTransformTool : private CEditorTransformHost, public CTransformTool {
public:
    explicit CEditorTransformTool(C3DEditor& editor)
        : CEditorTransformHost(editor), CTransformTool(static_cast<CEditorTransformHost&>(*this))
    {
        deleteOnFinish = 1;
    }
};

// Makes and begins the tool for the editor; 0 (and nothing left running)
// when it cannot begin.
int begin_editor_transform_tool(C3DEditor& editor, const TransformToolStart& start);
