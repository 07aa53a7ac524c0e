// The Stage editor's camera drag: while its camera view is on, the camera
// object (the selected actor's, else the first actor's) follows the view. It
// turns about what the camera tracks (or the point it looks at), and an
// accepted drag records the camera's new place in its actor's bars.
#pragma once

#include "editors/common/drag_tracker.h"

struct Actor;
struct Bar;
struct List;
struct Object;

// What the camera drag needs of the Stage editor.
class StageDragHost {
public:
    virtual ~StageDragHost() = default;
    // The perspective pane looks through the camera actor.
    virtual int CameraViewOn() = 0;
    virtual Actor* SelectedActor() = 0;
    virtual List* Actors() = 0;
    virtual int CurrentFrame() = 0;
    // The name of the actor the camera looks at; empty for none.
    virtual const char* CameraTargetName() = 0;
    // A path is being edited; SavePathChanges asks about it and ends it.
    virtual int EditingPath() = 0;
    virtual void SavePathChanges(int flag) = 0;
    // Records the current frame of the picked actors into their bars.
    virtual void RecordPickedActors(int flag) = 0;
    // The editor's quickdraw flag: the drag draws the picked objects in its
    // overlay unless it is exactly 1.
    virtual int QuickdrawFlag() = 0;
};

// The bar of the alignment list in force at the frame: the first bar that
// starts after the frame or ends at or after it, when it has started, else
// the one before it; null when there is none.
const Bar* alignment_bar_at(const Actor* actor, int frame);

class CStageDragTracker : public CDragTracker {
public:
    explicit CStageDragTracker(StageDragHost& stage);

    void UpdateCamera() override;
    int BeginDrag() override;
    void EraseDragView() override;
    void DrawDragView() override;
    void EraseBeforeUpdate() override;
    void ApplyCamera() override;
    void DrawAfterUpdate() override;
    void EraseAfterDrag() override;
    int EndDrag(int result) override;
    // The camera object moved and took the picks: the scene is drawn anew,
    // so that the other panes show the camera where it went and not also
    // where it stood.
    bool ChangesOtherPanes() const override { return cameraObject != nullptr; }
    virtual void FindCameraTarget();
    virtual void UpdateCameraObject();

    int overlay = 0;
    Actor* actor = nullptr;
    Object* cameraObject = nullptr;
    int fromList = 0;
    FrameSize savedFrame{};
    Vector target{0, 0, 0};
    double distanceRatio = 1.0;

private:
    void DrawOverlay();
    void EraseOverlay();

    StageDragHost& stage_;
};
