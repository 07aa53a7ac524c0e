// A Stage editor as the camera drag sees it: an actor list of the test's
// own and counters of the calls the drag makes.
#pragma once

#include "core/model/actor.h"
#include "core/model/object.h"
#include "editors/common/drag_tracker_stage.h"

#include <cstdio>

// Owns its actors: Add gives each a new object at the point with unturned axes and puts it at the
// end of the list, and the destructor frees every object and actor. The public fields set what the
// overrides answer, and pathSaves and records count the calls.
class FakeStage : public StageDragHost {
public:
    FakeStage() { list_new(&actors); }
    ~FakeStage() override
    {
        while (Node* n = list_rem_head(&actors)) {
            // The cast relies on the list node being at the start of Actor.
            Actor* a = reinterpret_cast<Actor*>(n);
            free_object(a->object, nullptr);
            free_actor(a);
        }
    }
    Actor* Add(const char* name, Vector origin)
    {
        Actor* a = new_actor();
        // Names longer than NAME_SIZE - 1 characters are cut.
        std::snprintf(a->name, NAME_SIZE, "%s", name);
        a->object = new_object();
        a->object->frame.origin = origin;
        a->object->frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        list_add_tail(&actors, &a->node);
        return a;
    }
    int CameraViewOn() override { return cameraView; }
    Actor* SelectedActor() override { return selected; }
    List* Actors() override { return &actors; }
    int CurrentFrame() override { return frame; }
    const char* CameraTargetName() override { return targetName; }
    int EditingPath() override { return editingPath; }
    // Counts the save and ends the path editing, so EditingPath answers 0 afterwards.
    void SavePathChanges(int) override
    {
        ++pathSaves;
        editingPath = 0;
    }
    void RecordPickedActors(int) override { ++records; }
    int QuickdrawFlag() override { return 1; }

    List actors;
    int cameraView = 1;
    Actor* selected = nullptr;
    int frame = 10;
    const char* targetName = "";
    int editingPath = 0;
    int pathSaves = 0;
    int records = 0;
};
