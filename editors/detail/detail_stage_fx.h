// Functions/Apply Stage F/X: an object effect module, of the kind the Stage
// editor attaches to actors, run once on the first picked object at a chosen
// frame; the changed object takes the picked one's place for good.
//
// The steps of the command that need no window are plain functions here, so
// that they can be checked on their own: the settings the effect dialog is
// offered, the frame clamp, the copy the effect works on, its run, the
// display meshes of the result and its splice into the editor's lists.
#pragma once

#include "geometry/mesh/display_mesh.h"

#include <cstdint>
#include <functional>

struct Bar;
struct FxModule;
struct FxServices;
struct List;
struct Object;
struct ObjectEditorHooks;

// What the module's effect dialog is run with: the fields in native order,
// the flags byte and the frame range; the dialog changes them on OK.
struct FxEditRequest {
    const FxServices* services = nullptr;
    int32_t* fields = nullptr;
    uint32_t count = 0;
    uint32_t flags = 0;
    uint32_t start = 1;
    uint32_t end = 100;
};

// What the frame dialog is run with, and on OK the frame chosen.
struct FxFrameRequest {
    int lowest = 1;
    int highest = 9999;
    int frame = 1;
};

// The frame offered with the settings of a module file not edited before.
constexpr int FX_DEFAULT_FRAME = 50;

// The remembered settings bar is reused for a new entry of the same module
// file: the same total size and the same module path, byte for byte.
bool fx_settings_reusable(const Bar* remembered, const Bar* fresh);

// A new entry of the loaded module for the chosen path, with the frame to
// offer: the module's defaults and FX_DEFAULT_FRAME, or, when the remembered
// bar is reusable, its fields, type word, start and end with the last frame.
// Null without memory.
Bar* fx_offered_settings(const FxModule& module, const char* path, const Bar* remembered,
                         int lastFrame, int* frame);

// Runs the effect dialog on the entry: fields turned to native order for the
// call and back, then the flags byte, start and end stored. 1 on OK, 0 on
// Cancel (the entry's fields are as they were).
int fx_edit_entry(Bar* entry, const FxModule& module,
                  const std::function<int(FxEditRequest&)>& edit);

// The frame moved into start .. end: below start it is start, else above
// end it is end.
int fx_clamp_frame(int frame, int start, int end);

// A copy of the target for the effect: in pick mode 1 (Object) the target
// alone, its children held aside during the copy and given back to it also
// when the copy fails; otherwise with its descendants. Sphere and ground
// objects of the copy lose their generated display meshes. Null without
// memory (nothing shown).
Object* fx_target_copy(Object* target, int pickMode);

// Why fx_run_effect gave no result.
enum FxRunFailure { FX_RUN_OK, FX_RUN_NO_MEMORY, FX_RUN_FAILED, FX_RUN_NOT_LOADED };

// Runs the entry's effect on the copy (not linked in any list) at the frame:
// temporary frame blocks (the copy's own origin, axes and size as the target
// the effect may move, and its axes), the effect, the object moved to the
// target and its own blocks back. The result, or null with the copy freed and
// the reason in `failure`.
Object* fx_run_effect(void* window, Object* copy, Bar* entry, int frame, FxRunFailure* failure);

// Display meshes for every object of the result that has no points: blob
// spheres, while blobs are shown, are marked for the blob mesher and
// `blobsCurrent` cleared; other spheres and grounds get their meshes. 0 when
// memory ran out.
int fx_build_display_meshes(Object* result, const DisplayMeshSettings& settings, int* blobsCurrent);

// Puts the result in the old object's place: its pick link after the old
// one's, in the home list (the parent's children, or `objects` at top level)
// after the old object, with the parent and its axis entry; in pick mode 1
// the old object's children move, in order, to the end of the result's.
// Pick links of objects that go with the old object are dropped. The old
// object is freed; the result is picked, with its descendants in pick mode 0.
void fx_splice_result(List* objects, Object* old, Object* result, List* picked, int* pickedCount,
                      int pickMode, const ObjectEditorHooks* hooks);

// The subgroup chooser the effect's module is offered: the Subgroup List of
// the first picked object of the editor (a CDetailEditor); the chosen name,
// kept in the editor's buffer, or null.
const char* detail_fx_pick_subgroup(void* editor);
