// The Stage editor's Object menu commands that make, load, delete and rename
// actors: Delete, Add Axis, Add Light Source, Add Open and Closed Path, Load,
// Attributes, Snapshot, Rename and Pick/Find.
#include "animation/bar_lookup.h"
#include "animation/picture_sequence.h"
#include "core/files/object_file.h"
#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "core/model/actor.h"
#include "core/model/object_cache.h"
#include "core/model/state_restore.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "editors/stage/dialogs/actor_list_dlg.h"
#include "editors/stage/stage_editor.h"
#include "editors/stage/stage_object_rules.h"
#include "geometry/mesh/display_mesh.h"
#include "geometry/path/path_objects.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/cursors.h"
#include "platform/ui/file_dialog.h"
#include "render/ui/attrib_command.h"
#include "render/ui/attrib_services.h"

#include <cstring>

namespace {

constexpr const char* OBJECT_FILTER = "Object files (*.qob)|*.qob|All Files (*.*)|*.*||";
// Offset and size of the state name in an object-file bar.
constexpr int STATE_NAME_OFFSET = 36;
// Light objects start as point sources; the lamp word of a plain light.
constexpr uint16_t LIGHT_TYPE = 0x0100;
constexpr uint16_t LIGHT_LAMP = 1;
// Every kind of state data.
constexpr uint16_t STATE_ALL_KINDS = 0x1f;

FileDialogRequest object_request(bool open)
{
    FileDialogRequest request;
    request.open = open;
    request.filter = OBJECT_FILTER;
    request.default_ext = "qob";
    request.must_exist = open;
    request.overwrite_prompt = !open;
    return request;
}

Bar* kind_bar(Actor* actor)
{
    return first_bar(&actor->bars[BARS_KIND]);
}

bool covers_frame(const Bar* bar, int frame)
{
    return bar && bar->start <= frame && frame <= bar->end;
}

} // namespace

bool CStageEditor::RunObjectDialog(FileDialogRequest& request)
{
    if (fileDialog)
        return fileDialog(request);
    if (EditorHost* host = Host())
        return host->RunObjectFileDialog(request);
    return run_file_dialog(nullptr, request);
}

void CStageEditor::AddActorAndObject(Actor* actor, Object* object)
{
    list_add_tail(&actors, &actor->node);
    if (object)
        list_add_tail(&objectList, &object->node);
}

void CStageEditor::AddAndShowActor(Actor* actor, Object* object)
{
    if (!AskUndoMemory()) {
        free_actor(actor);
        FreeObject(object);
        return;
    }
    AddActorAndObject(actor, object);
    CenterViewsOnObject(this, object, false);
    // The new object shows in the perspective pane's drawn views too.
    RestartSolidView();
    // Drawn over the picked objects, the new one would hide their lines
    // where they cross; the scene drawn anew keeps the picked on top.
    RedrawPicks();
}

// Takes the actor's object out of the frame (its bar does not cover the
// frame); the actor stays.
static void drop_frame_object(CStageEditor& editor, Actor* actor)
{
    Object* object = actor->object;
    if (!object)
        return;
    list_remove(&object->node);
    actor->object = nullptr;
    object->actor = nullptr;
    editor.FreeObject(object);
}

// --- Delete --------------------------------------------------------------------------

void CStageEditor::OnDelete()
{
    if (!AskUndoMemory())
        return;
    ClearHighlights();
    EraseDirtyRects();
    List work;
    list_new(&work);
    while (!list_is_empty(&picked_objects)) {
        Object* object = pick_node_object(picked_objects.head);
        list_remove(&object->pick_node);
        --picked_count;
        list_remove(&object->node);
        object->parent = nullptr;
        list_add_tail(&work, &object->node);
    }
    // A part of an actor's object goes from this frame only; an actor's own
    // object takes its actor with it.
    for (Object* o = first_object(&work); o; o = next_object(o, &work)) {
        if (Actor* actor = o->actor) {
            list_remove(&actor->node);
            o->actor = nullptr;
            free_actor(actor);
        }
    }
    FreeObjectList(&work);
    RefindViewFrom();
    SyncDrawing();
    RestartSolidView();
    RedrawScene(1, 1);
}

// --- New actors ------------------------------------------------------------------------

void CStageEditor::OnAddAxis()
{
    Object* object = new_named_object("TRACK");
    Actor* actor =
        object ? new_actor_for_object(object, &actors, currentFrame, frameCount, BAR_AXIS, nullptr)
               : nullptr;
    if (!actor || !EnsureObjectCache(object)) {
        free_actor(actor);
        FreeObject(object);
        error_no_memory();
        return;
    }
    AddAndShowActor(actor, object);
}

void CStageEditor::OnAddLight()
{
    Object* object = new_named_object("LIGHTSOURCE");
    Actor* actor =
        object ? new_actor_for_object(object, &actors, currentFrame, frameCount, BAR_LIGHT, nullptr)
               : nullptr;
    Bar* bar = actor ? kind_bar(actor) : nullptr;
    if (!bar || !EnsureObjectCache(object)) {
        free_actor(actor);
        FreeObject(object);
        error_no_memory();
        return;
    }
    object->intensity = bar_vector(bar, 0);
    object->type = LIGHT_TYPE;
    object->lamp = LIGHT_LAMP;
    if (!AskUndoMemory()) {
        free_actor(actor);
        FreeObject(object);
        return;
    }
    AddActorAndObject(actor, object);
    if (companions)
        companions->EditLightBar(bar, 1, frameCount, DialogParent());
    if (!covers_frame(bar, currentFrame)) {
        // The light shows in the frames its bar covers.
        drop_frame_object(*this, actor);
        RedrawScene(1, 1);
        return;
    }
    set_light_from_bar(object, bar);
    UpdateObjectCache(object);
    CenterViewsOnObject(this, object, false);
    RestartSolidView();
    // As for a new axis: the picked objects stay drawn on top.
    RedrawPicks();
}

void CStageEditor::OnAddPath()
{
    const bool closed = RunningCommand() == ID_NEW_CLOSED_PATH;
    error_message("You must specify a filename for the path object");
    FileDialogRequest request = object_request(false);
    if (!RunObjectDialog(request) || request.file_name.empty())
        return;
    Object* path = create_path_object(closed ? 1 : 0);
    if (!path)
        return;
    // The file exists before the actor that names it joins the project.
    int written;
    {
        CWaitCursor wait;
        written = save_object_file(request.file_name.c_str(), path, DialogParent(), 0);
    }
    if (!written) {
        FreeObject(path);
        return;
    }
    Actor* actor = new_actor_for_object(path, &actors, currentFrame, frameCount,
                                        BAR_OBJECT_FILE | BAR_NAMED, request.file_name.c_str());
    if (!actor) {
        FreeObject(path);
        error_no_memory();
        return;
    }
    AddAndShowActor(actor, path);
}

// --- Load ------------------------------------------------------------------------------

int CStageEditor::LoadObjectActor(const std::string& fileName)
{
    List read;
    list_new(&read);
    int loaded;
    {
        CWaitCursor wait;
        loaded = load_object_file(fileName.c_str(), &read, DialogParent(), 0);
    }
    if (!loaded)
        return 0;
    Node* head = list_rem_head(&read);
    FreeObjectList(&read);
    if (!head) {
        error_message(("No object in file \"" + fileName + "\"").c_str());
        return 0;
    }
    Object* object = node_object(head);
    List one;
    list_new(&one);
    list_add_tail(&one, &object->node);
    const int prepared = PrepareBuiltObjects(&one);
    list_remove(&object->node);
    if (!prepared) {
        FreeObject(object);
        return 0;
    }
    Actor* actor = new_actor_for_object(object, &actors, currentFrame, frameCount,
                                        BAR_OBJECT_FILE | BAR_NAMED, fileName.c_str());
    if (!actor) {
        FreeObject(object);
        error_no_memory();
        return 0;
    }
    hand_down_display_mode(actor, object);

    char name[NAME_SIZE];
    std::memcpy(name, actor->name, NAME_SIZE);
    uint16_t layer = actor->layer;
    if (companions &&
        companions->EditActorInfo(name, &layer, &actors, actor, DialogParent()) == 1) {
        set_name_field(actor->name, name);
        set_name_field(object->name, name);
        actor->layer = layer;
    }
    show_layer(&layers, effective_layer(actor->layer), true);

    if (!AskUndoMemory()) {
        free_actor(actor);
        FreeObject(object);
        return 0;
    }
    AddActorAndObject(actor, object);
    Bar* bar = kind_bar(actor);
    if (companions)
        companions->EditObjectFileBar(bar, 1, frameCount, object, Host(), DialogParent());
    if (!covers_frame(bar, currentFrame)) {
        drop_frame_object(*this, actor);
        RedrawScene(1, 1);
        return 1;
    }
    // Animated brushes show their picture of this frame; the bar's state is
    // the object's.
    advance_pictures(object, bar, currentFrame, 0);
    char state[NAME_SIZE];
    read_bar_name(state, NAME_SIZE, bar, STATE_NAME_OFFSET, NAME_SIZE);
    if (state[0]) {
        state_restore_tree(object, state, STATE_ALL_KINDS, 1.0);
        UpdateObjectCache(object);
    }
    CenterViewsOnObject(this, object, false);
    DrawObjectTree(object);
    RedrawViews(1);
    RestartSolidView();
    return 1;
}

void CStageEditor::OnObjectLoad()
{
    FileDialogRequest request = object_request(true);
    if (!RunObjectDialog(request) || request.file_name.empty())
        return;
    LoadObjectActor(request.file_name);
}

// --- Attributes, Snapshot, Rename, Find -----------------------------------------------

void CStageEditor::OnAttributes()
{
    if (list_is_empty(&picked_objects))
        return;
    Object* object = pick_node_object(picked_objects.head);
    Actor* actor = object->actor;
    if (!actor)
        return;
    Bar* bar = nullptr;
    int bars = 0;
    for (Node* n = actor->bars[BARS_KIND].head; n->next; n = n->next, ++bars)
        if (!bar && reinterpret_cast<Bar*>(n)->end >= currentFrame)
            bar = reinterpret_cast<Bar*>(n);
    if (!bar)
        return;
    if (bar->end != currentFrame && bars > 1 &&
        !ask_ok_cancel("Warning: Not a morphing \"key frame.\""))
        return;
    EditorHost* host = Host();
    const AttribServices* given = host ? host->AttributeServices() : nullptr;
    const AttribServices services = given ? *given : AttribServices{};
    // Edit Axes moves an entry's axes with the interactive transform tool
    // in the panes, then the sheet shows again.
    const AttribAxisTool axisTool = [this](Object* owner, FrameSize& axes) {
        return RunAxisTool(owner, axes);
    };
    if (!edit_attributes(object, services, DialogParent(), axisTool))
        return;
    RestartSolidView();
    RedrawViews(1);
}

void CStageEditor::OnSnapshot()
{
    if (!list_is_empty(&picked_objects))
        SaveObjectAs(pick_node_object(picked_objects.head));
}

void CStageEditor::OnRename()
{
    if (list_is_empty(&picked_objects))
        return;
    Object* object = pick_node_object(picked_objects.head);
    Actor* actor = object->actor;
    if (!actor)
        return;
    char name[NAME_SIZE];
    std::memcpy(name, actor->name, NAME_SIZE);
    for (;;) {
        if (!ask_name("New Actor Name", name) || !name[0] || std::strcmp(name, actor->name) == 0)
            return;
        if (!find_actor(name, &actors))
            break;
        error_message("That name is already used");
    }
    if (!AskUndoMemory())
        return;
    // The undo copy holds copies; the live actor and object are these.
    actor = object->actor;
    const bool lookedFrom = viewFrom == actor;
    set_name_field(actor->name, name);
    set_name_field(object->name, name);
    if (lookedFrom)
        viewFromName = actor->name;
    RedrawViews(1);
}

void CStageEditor::OnFind()
{
    CActorListDlg dialog(DialogParent());
    dialog.actors = &actors;
    if (!RunActorList(dialog) || !dialog.selected || !dialog.selected->object)
        return;
    CenterViewsOnObject(this, dialog.selected->object, true);
    RedrawViews(1);
}
