// A transform tool host over plain objects: it records what the tool asks
// of the editor (status texts, schemes, overlays) and answers from fields the
// test sets.
#pragma once

#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "editors/common/group_motion.h"
#include "editors/common/transform_tool.h"
#include "platform/ui/command.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ToolTestHost : public TransformToolHost {
public:
    // The picked list has to be initialised before pick() links anything into it or the tool reads
    // it through ToolPickedObjects.
    ToolTestHost() { list_new(&picked); }
    ~ToolTestHost() override
    {
        // Only objects made by add() are freed. Their pick nodes sit inside them, so the picked
        // list needs no separate clearing.
        for (Object* o : owned)
            free_object(o, nullptr);
    }

    // Builds a two-point, one-edge object at the origin. For an origin of (5, 0, 2), the points
    // are (5, 0, 2) and (6, 0, 2). The cache is updated so its world values exist. The host owns
    // the object, but it is not picked until pick().
    Object* add(Vector origin)
    {
        Object* o = new_object_geometry(2, 1, 0);
        o->type = SHAPE_PLAIN;
        o->frame.origin = origin;
        o->points[0] = origin;
        vset(&o->points[1], origin.x + 1.0, origin.y, origin.z);
        o->edges[0] = {{0, 1}};
        o->size = {1, 1, 1};
        update_object_cache(o, nullptr);
        owned.push_back(o);
        return o;
    }
    void pick(Object* o) { list_add_tail(&picked, &o->pick_node); }

    int ToolEditorKind() override { return editorKind; }
    int ToolPickMode() override { return pickMode; }
    List* ToolPickedObjects() override { return &picked; }
    Object* ToolCurrentObject() override { return current; }
    const ObjectEditorHooks* ToolHooks() override { return nullptr; }
    // Hands back the test's knot and segment indices; the flags always come back empty.
    void ToolPickedKnots(std::vector<uint16_t>* k, std::vector<uint16_t>* s,
                         std::vector<uint8_t>* f) override
    {
        *k = knots;
        *s = segments;
        f->clear();
    }
    void ToolSetRunning(CTransformTool* tool) override { running = tool; }
    // Gives 0 until ToolSetRunning has named a tool; after that, the running tool's own update
    // handler decides.
    int ToolCommandEnabled(unsigned id) override
    {
        if (!running)
            return 0;
        CQueryCmdUI ui(id);
        running->OnUpdateCommand(&ui);
        return ui.enabled;
    }
    int ToolShiftDown() override { return shift; }
    // Counts every question and answers with undoAnswer, which is 1 unless the test changes it.
    int ToolAskUndo() override
    {
        ++undoAsked;
        return undoAnswer;
    }
    void ToolStatusText(const std::string& text) override { status.push_back(text); }
    // Pixel (30, 40) becomes world (30, 0, -40).
    void ToolScreenToWorld(int, int x, int y, Vector* world) override
    {
        // The front pane at one unit a pixel: x across, z up.
        vset(world, x, 0, -y);
    }
    void ToolShowCoordinates(const Vector*) override { ++coordinatesShown; }
    int ToolSolidViewOn() override { return solidViewOn; }
    void ToolCameraScreenAxes(Vector* right, Vector* up) override
    {
        *right = {1, 0, 0};
        *up = {0, 0, 1};
    }
    void ToolRedrawViews() override { ++redraws; }
    void ToolSetDrawScheme(int scheme) override { schemes.push_back(scheme); }
    void ToolEraseOverlay(int) override {}
    void ToolDrawOverlay(int, int) override { ++overlays; }
    void ToolCommitOverlay(int) override {}
    void ToolRedrawResult(int, int) override { ++results; }
    void ToolRedrawScene() override { ++scenes; }
    void ToolShowKnots(const Knot*, int) override {}
    void ToolRestartSolidView() override {}
    void ToolFinished(int applied) override { finished.push_back(applied); }
    // Group motion on the real solver, with no freeze words.
    int ToolGroupMotionOn() override { return groupOn; }
    // Records the requested move/rotate pair. Any earlier chain is replaced by a fresh one, and
    // the picked objects start on it with a freeze callback of 0 for each.
    int ToolBeginGroupMotionFor(int move, int rotate) override
    {
        groupBegun.emplace_back(move, rotate);
        chain = std::make_unique<MotionChain>();
        return begin_group_motion(
            chain.get(), &picked, move, rotate, [](const Object*, void*) -> uint16_t { return 0; },
            nullptr);
    }
    // Does nothing before a begin or after an end, since the chain is empty then.
    void ToolApplyGroupTransform(const Transform* tf, int move, int rotate) override
    {
        if (chain)
            apply_group_motion(chain.get(), tf, move, rotate, nullptr);
    }
    // Resetting the chain makes later group transforms no-ops until the next begin.
    void ToolEndGroupMotion() override
    {
        chain.reset();
        ++groupEnded;
    }

    int editorKind = 1;
    int pickMode = 1;
    Object* current = nullptr;
    List picked;
    std::vector<uint16_t> knots, segments;
    CTransformTool* running = nullptr;
    int shift = 0;
    int undoAnswer = 1;
    int undoAsked = 0;
    int solidViewOn = 0;
    int coordinatesShown = 0;
    int redraws = 0;
    int overlays = 0;
    int results = 0;
    int scenes = 0;
    // These three vectors keep the tool's calls in the order they were made.
    std::vector<std::string> status;
    std::vector<int> schemes;
    std::vector<int> finished;
    int groupOn = 0;
    std::vector<std::pair<int, int>> groupBegun;
    int groupEnded = 0;
    std::unique_ptr<MotionChain> chain;

private:
    // The objects add() created, freed by the destructor.
    std::vector<Object*> owned;
};
