// The interactive transform tool: moves, scales and turns the picked
// objects, the picked points of the current object or the picked knots with
// the mouse, and runs the Detail editor's deformations. Each drag is a modal
// capture loop; between drags commands and keys switch modes and axes;
// Finish keeps the change (with the undo question), Cancel brings the
// targets back. The editor holds the one running tool and routes its mouse,
// keys and commands to it.
#pragma once

#include "editors/common/transform_tool_host.h"
#include "editors/common/transform_tool_rules.h"

#include <vector>

class CCmdUI;

class CTransformTool {
public:
    explicit CTransformTool(TransformToolHost& host);
    virtual ~CTransformTool();

    // Starts the tool: 1, or 0 when it is already active or there is
    // nothing to transform.
    int Begin(int mode, int noDeformations, int axesOnly, int local, int groupMode, int askUndo);

    virtual void SetMode(int mode);
    // Ends the tool, keeping the change with apply. Refused (0) during a drag.
    // With deleteOnFinish the tool deletes itself.
    virtual int Finish(int apply);
    // The drag from (x, y) in the pane (0 perspective, 1 front, 2 right,
    // 3 top) shown by window: 1 when it ran, 0 when refused.
    virtual int Track(QWidget* window, int pane, int x, int y);
    virtual void OnMouseMove(int x, int y);
    virtual void IdleStep();
    virtual void EndDrag(int accepted);
    // 1 when id is one of the tool's commands.
    virtual int OnCommand(unsigned id);
    virtual int OnUpdateCommand(CCmdUI* ui);
    // 1 when the key is one of the tool's keys.
    virtual int OnKey(int key);
    virtual void DrawOverlay();
    virtual int Prepare();
    virtual void StartDrawing();
    virtual void EraseOverlay();
    virtual void ApplyWorking();
    virtual void ComputeWorking();
    virtual void DrawOverlayFull();
    virtual void AccumulateDrag();
    virtual void StopDrawing();
    virtual int Commit();
    virtual void UpdateCaches();
    virtual void RedrawResult();
    virtual void ShowStatus();

    // The whole scene is drawn again while the tool runs (View/Redraw, a new
    // layout, a resized window): before, the moved objects leave the overlay
    // and their caches go back to where the objects are, so that the scene
    // shows them as they are; after, the tool's preview and overlay are
    // drawn once more, where the tool has the objects now.
    void BeforeSceneRedraw();
    void AfterSceneRedraw();

    const TransformToolState& State() const { return state; }
    const Transform& Working() const { return working; }
    const Transform& Committed() const { return committed; }
    const FrameSize& Reference() const { return reference; }
    int Target() const { return target; }
    // The world drag vector of the bend and shear deformations: the
    // accepted drags of the mode so far, and the drag in progress while
    // tracking.
    Vector DeformDrag() const;

    int deleteOnFinish = 0;

protected:
    TransformToolHost& host;
    TransformToolState state;
    Transform working;
    Transform committed;
    FrameSize reference{};
    int target = TT_TARGET_OBJECTS;
    int pane = 1;
    int startX = 0;
    Vector startPoint{0, 0, 0};
    Vector currentPoint{0, 0, 0};
    Vector delta{0, 0, 0};
    Vector acceptedDelta{0, 0, 0}; // the accepted 3D-point drags of the mode
    int dirty = 0;
    int drawingOverScene = 0; // the editor's scene redraws go through the tool
    // The path object's knots as the tool shows them moved.
    std::vector<Knot> knotPreview;
};
