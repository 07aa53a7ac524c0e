// The commands that make or change bars through a dialog: the properties of
// a bar (its own dialog, the globals sheet or an effect module's edit
// entry) or of an actor (Actor Info), and adding an action on a dragged or
// marked range, with the values the stage holds at the new bar's start.
#include "editors/stage/action/window/action_wnd.h"

#include "animation/bar_lookup.h"
#include "animation/frame_globals.h"
#include "animation/stage_evaluator.h"
#include "core/files/object_file.h"
#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "core/kernel/rotation.h"
#include "core/model/object.h"
#include "core/model/scene.h"
#include "editors/stage/action/add_action_rules.h"
#include "editors/stage/action/bar_write_back.h"
#include "editors/stage/action/dialogs/actor_info_dlg.h"
#include "editors/stage/action/dialogs/actor_name_dlgs.h"
#include "editors/stage/action/dialogs/globals_sheet.h"
#include "editors/stage/action/dialogs/light_camera_dlgs.h"
#include "editors/stage/action/dialogs/obj_file_info_dlg.h"
#include "editors/stage/action/dialogs/track_bar_dlgs.h"
#include "platform/ui/command_ids.h"
#include "render/modules/fx_host.h"
#include "render/ui/fx_ui_services.h"

#include <cstring>
#include <vector>

namespace {

// Rows 0 and 1 are flagged to the Actor Info dialog through edit_actor_info, and PickSubgroup
// returns nothing for them.
constexpr int FIRST_MOVABLE_ROW = 2;
// A light bar takes the object's kind bits where they already sit in the type word. A camera bar
// takes the lamp option bits shifted up by 6, so mask 0x00fc lands in 0x3f00.
constexpr uint16_t LIGHT_KIND_BITS = 0x0700;
constexpr uint16_t LAMP_OPTION_BITS = 0x00fc;
constexpr int LAMP_OPTION_SHIFT = 6;
// Colours are scaled and truncated, so a scene value of 0.5 becomes 128.0 in the bar.
constexpr float GLOBALS_COLOUR_SCALE = 256.0f;

constexpr const char* kEffectLoadFailure = "Error: Failed to load FX module - %s";

} // namespace

bool CActionWnd::NameTaken(const Actor* actor, const std::string& name) const
{
    return actor_name_in_use(name, &state.actors, actor);
}

// Loads the named module only to read its kind, then unloads it. A bar with no name, or whose
// module fails to load, never fits.
bool CActionWnd::EffectBarFits(const Bar* bar, const Actor* actor) const
{
    FxModule module;
    if (!bar->name || !fx_load_module(module, bar->name))
        return false;
    const bool fits = effect_fits_actor(module.kind == FX_KIND_GLOBAL, actor);
    fx_unload_module(module);
    return fits;
}

void CActionWnd::OnProperties()
{
    ActionFields& live = state.live;
    if (Bar* bar = live.selection.focus) {
        int lo = 1, hi = live.frameCount;
        bar_free_range(bar, live.frameCount, &lo, &hi);
        EditBarProperties(bar, live.selection.actor, live.selection.row, live.selection.track, lo,
                          hi, true);
    } else if (live.currentActor) {
        EditBarProperties(nullptr, live.currentActor, live.currentRow, -1, 0, 0, true);
    }
}

// Returns 1 when a change is applied, 0 on cancel or failure. Without a bar, the actor's name and
// layer are edited in local copies and written back only on confirmation. With a bar, the dialog
// for its type edits a copy, and write_back_bar moves the copy into the original, so a cancel
// leaves the bar as it was. Callers pass takeUndo false when they take one snapshot themselves.
int CActionWnd::EditBarProperties(Bar* bar, Actor* actor, int row, int track, int lo, int hi,
                                  bool takeUndo)
{
    (void)track;
    if (!bar) {
        char name[NAME_SIZE];
        std::memcpy(name, actor->name, NAME_SIZE);
        uint16_t layer = actor->layer;
        const auto taken = [this, actor](const std::string& n) { return NameTaken(actor, n); };
        // The snapshot is taken after the dialog but before anything is written, so it holds the
        // state before the change. If the snapshot fails, nothing is written.
        if (!edit_actor_info(name, &layer, row < FIRST_MOVABLE_ROW, taken, this) ||
            (takeUndo && !take_undo_snapshot(&state)))
            return 0;
        std::memcpy(actor->name, name, NAME_SIZE);
        actor->layer = layer;
        update();
        return 1;
    }
    Bar* copy = copy_bar(bar);
    if (!copy) {
        error_message("Not enough memory");
        return 0;
    }
    int result = 0;
    // Types with no case leave result at 0, so the copy is freed and the bar is unchanged.
    switch (bar_type(bar)) {
    case BAR_OBJECT_FILE: {
        CObjFileInfoDlg dialog(this);
        dialog.services = dialogServices;
        result = dialog.EditBar(copy, lo, hi);
        break;
    }
    case BAR_POSITION:
        result = CPositionInfoDlg(this).EditBar(copy, lo, hi);
        break;
    case BAR_ALIGNMENT:
        result = CAlignInfoDlg(this).EditBar(copy, lo, hi);
        break;
    case BAR_SIZE:
        result = CSizingInfoDlg(this).EditBar(copy, lo, hi);
        break;
    case BAR_ASSOCIATION: {
        CAssociationInfoDlg dialog(this);
        dialog.services = dialogServices;
        result = dialog.EditBar(copy, lo, hi, &state.actors, actor);
        break;
    }
    case BAR_EFFECT:
        // EditEffectBar reports a bool, which is mapped to IDOK so the common check below treats
        // it like a dialog result.
        result = EditEffectBar(copy, actor, lo, hi) ? int(IDOK) : 0;
        break;
    case BAR_GLOBALS: {
        CActionGlblSheet sheet(this);
        sheet.page2.host = dialogServices.host;
        result = sheet.EditBar(copy, lo, hi);
        break;
    }
    case BAR_FOLLOW_PATH: {
        CFollowPathInfoDlg dialog(this);
        dialog.services = dialogServices;
        result = dialog.EditBar(copy, lo, hi, &state.actors, actor);
        break;
    }
    case BAR_ALIGN_TO_PATH:
        result = CAlignPathInfoDlg(this).EditBar(copy, lo, hi);
        break;
    case BAR_LIGHT:
        result = CLightInfoDlg(this).EditBar(copy, lo, hi);
        break;
    case BAR_TRACK: {
        CTrackInfoDlg dialog(this);
        dialog.services = dialogServices;
        result = dialog.EditBar(copy, lo, hi, &state.actors, actor);
        break;
    }
    case BAR_AXIS:
        result = CAxisInfoDlg(this).EditBar(copy, lo, hi);
        break;
    case BAR_CAMERA:
        result = CCameraInfoDlg(this).EditBar(copy, lo, hi);
        break;
    default:
        break;
    }
    if (result != int(IDOK) || (takeUndo && !take_undo_snapshot(&state))) {
        free_bar(copy);
        return 0;
    }
    write_back_bar(bar, copy);
    update();
    return 1;
}

// Runs the effect module's own edit entry on the copy, after checking that the copy's size matches
// the block the module's field count implies. Fields go through fx_swap_data_block before the call
// and again after it, so the stored block keeps its own form. subgroupActor and subgroupFrame are
// set only for the duration of the call, so that PickSubgroup, reached through host.chooser, knows
// which actor and frame to look at. Returns false when there is no edit entry.
bool CActionWnd::EditEffectBar(Bar* copy, Actor* actor, int lo, int hi)
{
    FxHost host;
    fx_init_ui_services(host);
    host.window = this;
    // The module calls back with chooser_arg, which is cast back to this window.
    host.chooser = [](void* window) { return static_cast<CActionWnd*>(window)->PickSubgroup(); };
    host.chooser_arg = this;
    FxModule module;
    if (!copy->name || !fx_load_module(module, copy->name)) {
        error_printf(kEffectLoadFailure, copy->name ? copy->name : "");
        return false;
    }
    if (copy->size != fx_block_size(module.field_count)) {
        fx_unload_module(module);
        error_message("Error: Incorrect data block size specified in FX module");
        return false;
    }
    bool confirmed = false;
    if (module.edit) {
        int32_t* fields = fx_fields(copy);
        fx_swap_data_block(fields, module.codes, module.field_count);
        subgroupActor = actor;
        subgroupFrame = copy->start;
        // The module sees the upper byte of the type word as flags, and only their low 8 bits go
        // back. For example, type 0x0A12 passes flags 0x0A, and a returned 0x1F3 makes the type
        // 0xF312.
        uint32_t flags = copy->type >> 8;
        uint32_t start = copy->start;
        uint32_t end = copy->end;
        confirmed = module.edit(&host.services, fields, &flags, &start, &end, lo, hi) != 0;
        subgroupActor = nullptr;
        subgroupFrame = 0;
        fx_swap_data_block(fields, module.codes, module.field_count);
        int newStart = copy->start;
        int newEnd = copy->end;
        // The returned start and end are read as signed 32-bit values before clamp_effect_frames
        // checks them against lo..hi. If that call returns false, the copy keeps its old frames
        // while the flags still change.
        if (confirmed && clamp_effect_frames(int(int32_t(start)), int(int32_t(end)), lo, hi,
                                             &newStart, &newEnd)) {
            copy->start = uint16_t(newStart);
            copy->end = uint16_t(newEnd);
        }
        if (confirmed)
            copy->type = uint16_t((copy->type & 0x00ff) | ((flags & 0xff) << 8));
    }
    fx_unload_module(module);
    return confirmed;
}

// Called by an effect module during EditEffectBar. It finds the object-file bar of the actor's
// kind track that covers subgroupFrame, loads that file, and lets the user choose one of the
// file's subgroups. The name is kept in subgroupName, so the pointer returned stays valid until
// the next choice. Returns null on any failure or cancel.
const char* CActionWnd::PickSubgroup()
{
    const int row = actor_row(state, subgroupActor);
    if (!subgroupActor || row < FIRST_MOVABLE_ROW || subgroupFrame < 1 ||
        subgroupFrame > state.live.frameCount || !services.chooseSubgroup)
        return nullptr;
    const Bar* covering = nullptr;
    // Object-file bars are taken to lead the track: the walk stops at the first bar of another
    // type. The loop stops at the node whose next is null, so that node is never read as a bar.
    for (Node* n = subgroupActor->bars[BARS_KIND].head; n->next; n = n->next) {
        const Bar* bar = reinterpret_cast<const Bar*>(n);
        if (bar_type(bar) != BAR_OBJECT_FILE)
            break;
        // When bars overlap the frame, the later one in the list wins.
        if (bar->start <= subgroupFrame && subgroupFrame <= bar->end)
            covering = bar;
    }
    if (!covering || !covering->name)
        return nullptr;
    List read;
    list_new(&read);
    const char* chosen = nullptr;
    if (load_object_file(covering->name, &read, this, 0) && read.head->next) {
        Object* object = reinterpret_cast<Object*>(read.head);
        std::string name;
        if (object->subgroups.head->next && services.chooseSubgroup(this, object, name)) {
            // The buffer is zero-filled and the copy keeps one byte spare, so a long name is
            // truncated and always terminated.
            std::memset(subgroupName, 0, sizeof subgroupName);
            std::strncpy(subgroupName, name.c_str(), sizeof subgroupName - 1);
            chosen = subgroupName;
        }
    }
    free_object_list(&read, nullptr);
    return chosen;
}

// Writes into a new bar the values the stage evaluates for actor at the bar's start frame. The
// GLOBALS actor is built as scene globals, which supply position, size or the globals fields. Any
// other actor is built as one object whose origin, angles, size or intensity are copied according
// to kind. Kinds with no case leave the bar as it was.
void CActionWnd::FillFromStage(Bar* bar, int kind, Actor* actor)
{
    CScene scene;
    // The evaluator points the scene's effect bars at the GLOBALS actor's own
    // bars; they must not go with the scene.
    struct ForgetBars {
        CScene& scene;
        ~ForgetBars() { scene.ForgetGlobalBars(); }
    } forget{scene};
    List output;
    list_new(&output);
    CStageEvaluator evaluator;
    evaluator.actorList = &state.actors;
    evaluator.outputList = &output;
    evaluator.scene = &scene;
    evaluator.firstFrame = 1;
    evaluator.lastFrame = int16_t(state.live.frameCount);
    evaluator.looping = uint16_t(state.live.looping);
    evaluator.messageWindow = this;
    evaluator.loadObjectFile = [this](const char* name, List* into) {
        return load_object_file(name, into, this, 0);
    };
    const int frame = bar->start;
    if (std::strcmp(actor->name, GLOBALS_ACTOR_NAME) == 0) {
        evaluator.BuildGlobals(actor, frame, 0);
        const SceneGlobals& g = scene.globals;
        const float* box = g.trace_bounds;
        if (kind == KIND_POSITION) {
            // The even entries of trace_bounds give the position. The odd entries, halved, give
            // the size.
            const Vector centre{box[0], box[2], box[4]};
            bar_set_vector(bar, 0, &centre);
        } else if (kind == KIND_SIZE) {
            const Vector half{box[1] / 2, box[3] / 2, box[5] / 2};
            bar_set_vector(bar, 0, &half);
        } else if (kind == KIND_GLOBALS) {
            // The scene keeps colours scaled to 0..1; the bar holds 0..255.
            const float* colours[4] = {g.ambient, g.horizon, g.zenith, g.nadir};
            const int words[4] = {GLOBALS_AMBIENT, GLOBALS_HORIZON, GLOBALS_ZENITH, GLOBALS_NADIR};
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i < 3; ++i)
                    bar_set_float(bar, words[c] + i,
                                  float(int(colours[c][i] * GLOBALS_COLOUR_SCALE)));
            // The fog entries map in reverse: fog[2] is the bottom, fog[1] the top and fog[0] the
            // length.
            bar_set_float(bar, GLOBALS_FOG_BOTTOM, g.fog[2]);
            bar_set_float(bar, GLOBALS_FOG_TOP, g.fog[1]);
            bar_set_float(bar, GLOBALS_FOG_LENGTH, g.fog[0]);
            bar_set_float(bar, GLOBALS_STAR_DENSITY, g.star_density);
            bar_set_float(bar, GLOBALS_STAR_SATURATION, g.star_saturation);
            bar_set_float(bar, GLOBALS_STAR_SIZE, g.star_size);
            bar_set_float(bar, GLOBALS_STAR_SPEED, g.star_speed);
            replace_bar_name(bar, g.global_brush);
            write_bar_name(bar, GLOBALS_BACKDROP_OFFSET, GLOBALS_BACKDROP_SIZE, g.backdrop);
        }
        evaluator.FreeOutput();
        return;
    }
    Object* object = evaluator.BuildActor(actor, frame, 0);
    if (object) {
        switch (kind) {
        case KIND_POSITION:
            bar_set_vector(bar, 0, &object->frame.origin);
            break;
        case KIND_ALIGNMENT: {
            Vector angles{};
            axis_to_angles(&angles, &object->frame.axes);
            bar_set_vector(bar, 0, &angles);
            break;
        }
        case KIND_SIZE:
            bar_set_vector(bar, 0, &object->size);
            break;
        case KIND_LIGHT:
        case KIND_CAMERA:
            bar_set_vector(bar, 0, &object->intensity);
            // The bits are ORed in, so whatever the new bar's type word already holds stays set.
            if (kind == KIND_LIGHT)
                bar->type = uint16_t(bar->type | (object->type & LIGHT_KIND_BITS));
            else
                bar->type =
                    uint16_t(bar->type | ((object->lamp & LAMP_OPTION_BITS) << LAMP_OPTION_SHIFT));
            break;
        default:
            break;
        }
        // The built object is released before the output list is freed, and each path frees the
        // output before returning.
        evaluator.ReleaseBuilt(actor, object);
    }
    evaluator.FreeOutput();
}

// Adds a bar on start..end of track, placed after the node after; with no actor, it makes a new
// actor instead. It then opens the properties of what was added. Returns 1 only when every dialog
// is confirmed and the undo snapshot succeeds. Otherwise the new bar or actor is freed, and the
// tracks and actor list are as before.
int CActionWnd::AddAction(int row, int track, int start, int end, Actor* actor, Node* after)
{
    const ActionKindOffer offer = action_kind_offer(actor, track);
    ActionKind kind = offer.kind;
    // When several kinds are possible, the user picks one. ask_choice counts from 1, so 0 or less
    // means cancel, and choice 2 takes kinds[1].
    if (offer.count) {
        std::vector<const char*> labels(offer.labels, offer.labels + offer.count);
        const int chosen = ask_choice("Specify Type", labels.data(), offer.count, 0);
        if (chosen < 1)
            return 0;
        kind = offer.kinds[chosen - 1];
    }
    if (kind == KIND_NONE)
        return 0;
    Bar* bar = nullptr;
    Actor* made = nullptr;
    if (kind == KIND_OBJECT) {
        std::string path;
        if (actor) {
            // The suggested path is the name of the last kind bar starting at or before start. A
            // bar without a name suggests an empty path.
            for (Node* n = actor->bars[BARS_KIND].head; n->next; n = n->next) {
                const Bar* b = reinterpret_cast<const Bar*>(n);
                if (b->start > start)
                    break;
                path = b->name ? b->name : "";
            }
        }
        if (!services.openObjectFile || !services.openObjectFile(this, path))
            return 0;
        if (actor) {
            bar = new_bar(BAR_OBJECT_FILE | BAR_NAMED, path.c_str());
        } else {
            List read;
            list_new(&read);
            if (!load_object_file(path.c_str(), &read, this, 0) || !read.head->next) {
                free_object_list(&read, nullptr);
                return 0;
            }
            // Only the first object read is used; the rest of the list is freed.
            Object* object = reinterpret_cast<Object*>(list_rem_head(&read));
            free_object_list(&read, nullptr);
            made = new_actor_for_object(object, &state.actors, start, end,
                                        BAR_OBJECT_FILE | BAR_NAMED, path.c_str());
            // The actor's object pointer is cleared before free_object, so the actor keeps no
            // pointer to the object freed next.
            if (made)
                made->object = nullptr;
            free_object(object, nullptr);
            if (!made)
                return 0;
        }
    } else if (kind == KIND_EFFECT) {
        std::string path;
        if (!services.openEffectModule || !services.openEffectModule(this, path))
            return 0;
        FxModule module;
        if (!fx_load_module(module, path.c_str())) {
            error_printf(kEffectLoadFailure, path.c_str());
            return 0;
        }
        if (!effect_fits_actor(module.kind == FX_KIND_GLOBAL, actor)) {
            fx_unload_module(module);
            error_message("Improper F/X type (Globals -vs- Object)");
            return 0;
        }
        bar = fx_new_data_block(module, path.c_str());
        fx_unload_module(module);
    } else if (!actor && (kind == KIND_LIGHT || kind == KIND_AXIS)) {
        Object* object = new_object();
        if (!object) {
            error_message("Not enough memory");
            return 0;
        }
        std::strcpy(object->name, kind == KIND_LIGHT ? "LIGHTSOURCE" : "TRACK");
        made = new_actor_for_object(object, &state.actors, start, end,
                                    kind == KIND_LIGHT ? BAR_LIGHT : BAR_AXIS, nullptr);
        if (made)
            made->object = nullptr;
        free_object(object, nullptr);
        if (!made)
            return 0;
    } else if (actor) {
        bar = new_bar(action_kind_type_word(kind), nullptr);
    }
    // Every path that reaches here with an actor must have produced a bar.
    if (actor && !bar) {
        error_message("Not enough memory");
        return 0;
    }

    int confirmed = 0;
    if (actor) {
        bar->start = uint16_t(start);
        bar->end = uint16_t(end);
        // The stage is read before the new bar joins its track: the bar
        // takes what the stage shows at its start, not its own zeroes.
        if (kind == KIND_POSITION || kind == KIND_ALIGNMENT || kind == KIND_SIZE ||
            kind == KIND_LIGHT || kind == KIND_GLOBALS || kind == KIND_CAMERA)
            FillFromStage(bar, kind, actor);
        // The bar sits in the track while its dialog runs, so painting shows it. It is taken out
        // again before the snapshot, so the snapshot sees the track without it. It goes back in
        // only when both the dialog and the snapshot succeed.
        list_insert(&actor->bars[track], &bar->node, after);
        update();
        int lo = 1, hi = state.live.frameCount;
        bar_free_range(bar, state.live.frameCount, &lo, &hi);
        // takeUndo is false because the single snapshot below covers the whole addition.
        confirmed = EditBarProperties(bar, actor, row, track, lo, hi, false);
        list_remove(&bar->node);
        if (confirmed && take_undo_snapshot(&state)) {
            list_insert(&actor->bars[track], &bar->node, after);
            clear_selection(&state.live.selection);
            select_bar(&state.live.selection, bar, actor, row, track, false);
            update();
            return 1;
        }
        free_bar(bar);
        update();
        return 0;
    }
    list_add_tail(&state.actors, &made->node);
    Changed();
    // The new actor is edited first for its info, then for its first kind bar if it has one;
    // cancelling either discards the actor. first is only used when hasFirst shows that the kind
    // list holds a bar.
    Bar* first = reinterpret_cast<Bar*>(made->bars[BARS_KIND].head);
    const bool hasFirst = made->bars[BARS_KIND].head->next != nullptr;
    confirmed = EditBarProperties(nullptr, made, row, -1, 0, 0, false);
    if (confirmed && hasFirst) {
        int lo = 1, hi = state.live.frameCount;
        bar_free_range(first, state.live.frameCount, &lo, &hi);
        confirmed = EditBarProperties(first, made, row, 0, lo, hi, false);
    }
    // As with a bar, the actor is out of the list while the snapshot is taken and is re-added only
    // on success.
    list_remove(&made->node);
    if (confirmed && take_undo_snapshot(&state)) {
        list_add_tail(&state.actors, &made->node);
        clear_selection(&state.live.selection);
        if (hasFirst)
            select_bar(&state.live.selection, first, made, row, 0, false);
        Changed();
        // Layout runs after adding or dropping the actor, because the row count may have changed.
        Layout();
        return 1;
    }
    free_actor(made);
    Changed();
    Layout();
    return 0;
}
