// What the interactive transform tool needs of the editor that runs it. The
// 3D editor base implements it; tests implement it with plain objects. The
// optional services (group motion, deformations, the Stage editor's camera
// and actors, Applique) have defaults that do nothing, for editors without
// them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTransformTool;
class QWidget;
struct Knot;
struct List;
struct Object;
struct ObjectEditorHooks;
struct Transform;
struct Vector;

// What the tool moves, from the pick mode and the group mode.
enum TransformTarget {
    TT_TARGET_OBJECTS = 0,
    TT_TARGET_POINTS = 1,
    TT_TARGET_KNOTS = 2,
    TT_TARGET_GROUP = 3,
};

class TransformToolHost {
public:
    virtual ~TransformToolHost() = default;

    // --- Editor state -------------------------------------------------------
    virtual int ToolEditorKind() = 0; // 1 Detail, 2 Spline, 3 Forms, 4 Stage
    virtual int ToolPickMode() = 0;
    virtual List* ToolPickedObjects() = 0; // linked through the pick nodes
    virtual Object* ToolCurrentObject() = 0;
    virtual const ObjectEditorHooks* ToolHooks() = 0;
    // The picked knots and segments of path editing, and the segment flags
    // (one a knot, may be empty).
    virtual void ToolPickedKnots(std::vector<uint16_t>* knots, std::vector<uint16_t>* segments,
                                 std::vector<uint8_t>* segmentFlags) = 0;
    virtual void ToolSetRunning(CTransformTool* tool) = 0;
    virtual int ToolCommandEnabled(unsigned id) = 0;
    virtual int ToolShiftDown() = 0;
    // One-level undo before the change; 0 when the user declined to go on.
    virtual int ToolAskUndo() = 0;
    virtual void ToolStatusText(const std::string& text) = 0; // pane 107

    // --- Mouse --------------------------------------------------------------
    // The world point under (x, y) on the pane's construction plane, snapped.
    virtual void ToolScreenToWorld(int pane, int x, int y, Vector* world) = 0;
    virtual void ToolShowCoordinates(const Vector* world) = 0;
    virtual int ToolSolidViewOn() = 0;
    // The perspective camera's screen axes (right and up) in the world.
    virtual void ToolCameraScreenAxes(Vector* right, Vector* up) = 0;
    virtual void ToolRedrawViews() = 0;

    // --- Drawing ------------------------------------------------------------
    virtual void ToolSetDrawScheme(int scheme) = 0;
    virtual void ToolEraseOverlay(int target) = 0;
    virtual void ToolDrawOverlay(int target, int camera) = 0;
    virtual void ToolCommitOverlay(int target) = 0;
    // From now on every redraw of the whole scene goes through the tool
    // (BeforeSceneRedraw, AfterSceneRedraw), until it is called with null.
    virtual void ToolDrawOverScene(CTransformTool* /*tool*/) {}
    // While on, the picked points or knots (with the edges or segments that
    // move with them) are left out of every redraw of the scene: the tool
    // draws them itself. Turning it off forgets the kept scene overlay.
    virtual void ToolLiftPicks(int /*on*/) {}
    // Keeps the overlay plane as the scene's redraw left it, before the tool
    // draws over it: erasing the points or knots puts it back.
    virtual void ToolKeepSceneOverlay() {}
    // The display of the targets as they now are, after the tool ends.
    virtual void ToolRedrawResult(int target, int camera) = 0;
    // The whole scene drawn again, once a command changed the targets
    // without a preview on screen (the Transformation dialog).
    virtual void ToolRedrawScene() {}
    // The knot work records made again from these knots (a preview) or from
    // the path object's own knots (knots null).
    virtual void ToolShowKnots(const Knot* knots, int count) = 0;
    virtual void ToolRestartSolidView() = 0;

    // --- Group motion (Detail editor) -----------------------------------------
    virtual int ToolBeginGroupMotion() { return 0; }
    // The Transformation command's group road: whether group motion is on
    // (the Detail editor with its constrain switch), the chain built for the
    // given goals, and one solved application of a transform.
    virtual int ToolGroupMotionOn() { return 0; }
    virtual int ToolBeginGroupMotionFor(int /*move*/, int /*rotate*/) { return 0; }
    virtual void ToolApplyGroupTransform(const Transform*, int /*move*/, int /*rotate*/) {}
    virtual void ToolPreviewGroupMotion(const Transform*, int /*move*/, int /*rotate*/) {}
    virtual void ToolSaveGroupFrames(Transform* /*total*/) {}
    virtual void ToolRestoreGroupFrames() {}
    virtual void ToolApplyGroupMotion(int /*move*/, int /*rotate*/) {}
    virtual void ToolEndGroupMotion() {}

    // --- Deformations (Detail editor) -----------------------------------------
    virtual void ToolPreviewDeformation(const CTransformTool&) {}
    virtual void ToolCommitDeformation(const CTransformTool&) {}

    // --- Stage editor -----------------------------------------------------------
    // The camera object (chosen camera actor's, else the first of the camera
    // list), or null.
    virtual Object* ToolCameraObject() { return nullptr; }
    virtual int ToolCameraViewOn() { return 0; }
    // Re-aims a tracking camera after its object moved.
    virtual void ToolRetrack(Object* /*camera*/, int /*preview*/) {}
    virtual void ToolSetupPerspCamera() {}
    virtual void ToolRecordPickedActors() {}
    virtual void ToolMarkPathChanged() {}

    // Called once the tool has finished (Applique and Edit Axes go on).
    virtual void ToolFinished(int /*applied*/) {}
};
