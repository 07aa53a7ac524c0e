/*
 * Moves an object's attributes into a sheet model and back again. The model owns its working map
 * list from construction to destruction. Loading copies the object's entries into that list, first
 * asking whether to drop the entries already there. Storing frees the object's list and rebuilds
 * it from the working list or from the open entry alone, then clears automatic axes on every
 * brush. The Edit Axes pair picks the axes the tool edits and ends that round.
 */
#include "render/ui/attrib_sheet_model.h"

#include "core/kernel/message_sink.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"

AttribSheetModel::AttribSheetModel()
{
    list_new(&maps);
}

AttribSheetModel::~AttribSheetModel()
{
    free_map_list(&maps);
}

int attrib_load_values(AttribSheetModel& model, const Object* object, int mode, void* window)
{
    List copied;
    list_new(&copied);
    // The object's entries are copied before the model is touched, so a failed copy returns 0 and
    // leaves the model's list and open entry as they were.
    if (!copy_map_list(&copied, &object->maps))
        return 0;
    if (!list_is_empty(&model.maps)) {
        MessageRequest ask;
        ask.window = window;
        ask.text = "Do you want keep the existing textures/brushes ?";
        ask.buttons = MESSAGE_YES_NO;
        ask.icon = ICON_QUESTION;
        // Any answer but Yes drops the existing entries; openEntry is cleared first because it
        // points into the list being freed.
        if (show_message(ask) != ANSWER_YES) {
            model.openEntry = nullptr;
            free_map_list(&model.maps);
        }
    }
    // The copied entries go after whatever was kept, and the list box is marked to be filled
    // again.
    list_append_all(&model.maps, &copied);
    model.mapsRefill = true;
    load_attrib_values(object, mode, model.surface);
    return 1;
}

int attrib_load_from_object(AttribSheetModel& model, const Object* object)
{
    if (!attrib_load_values(model, object, ATTRIB_LOAD_OWN, nullptr))
        return 0;
    model.bounds = object_attrib_bounds(object);
    model.object = object;
    return 1;
}

int attrib_store_to_object(AttribSheetModel& model, Object* object, int mode, bool strip,
                           const ReadModuleValues& readModule)
{
    // Stripping only applies to copies; a store into the sheet's own object never strips names.
    if (mode != STORE_COPY)
        strip = false;
    // The object's previous entries are freed in every mode, and each branch below rebuilds the
    // list.
    free_map_list(&object->maps);
    int ok = 1;
    if (mode == STORE_OWN) {
        if (!copy_map_list(&object->maps, &model.maps)) {
            // Keep the user's entries rather than lose them: the working
            // list moves into the object.
            list_append_all(&object->maps, &model.maps);
            // The open entry may be one of the nodes that just moved, so the sheet forgets it and
            // refills its list.
            model.openEntry = nullptr;
            model.mapsRefill = true;
        }
    } else if (!model.openEntry) {
        ok = copy_map_list(&object->maps, &model.maps);
    } else {
        MapEntry* copy = copy_map(model.openEntry);
        // The copy takes the edited values of the entry pages, not the values stored in the open
        // entry.
        if (!copy || !copy_entry_values(model.entry, copy)) {
            free_map(copy);
            ok = 0;
        } else {
            // Entries with kind 0 are textures, as the loop below shows; only they read module
            // pages, and only when a reader is given.
            if (!copy->kind && readModule)
                readModule(copy);
            list_add_tail(&object->maps, &copy->node);
        }
    }
    for (Node* n = object->maps.head; n->next; n = n->next) {
        auto* entry = reinterpret_cast<MapEntry*>(n);
        if (entry->kind) {
            // Every stored brush loses its automatic axes, whether or not strip is set.
            entry->brush.flags &= uint16_t(~BRUSH_AUTO_AXES);
            if (strip) {
                set_name_field(entry->brush.subgroup, "");
                set_name_field(entry->brush.tacking_state, "");
            }
        } else if (strip) {
            set_name_field(entry->texture.subgroup, "");
            set_name_field(entry->texture.tacking_state, "");
        }
    }
    store_attrib_values(model.surface, object, strip);
    return ok;
}

FrameSize* attrib_edit_axes_target(AttribSheetModel& model)
{
    if (!(model.entryMode & ENTRY_EDIT_AXES) || !model.openEntry)
        return nullptr;
    // Example: entryMode ENTRY_BRUSH|ENTRY_EDIT_AXES = 5, and 5 & ~4 = 1, so the entry pages' copy
    // is edited; entryMode 4 alone edits the open entry's own axes.
    if ((model.entryMode & ~ENTRY_EDIT_AXES) != ENTRY_NONE)
        return &model.entry.axes;
    return &model.openEntry->axes;
}

void attrib_finish_edit_axes(AttribSheetModel& model, bool changed)
{
    if (!(model.entryMode & ENTRY_EDIT_AXES))
        return;
    model.entryMode &= ~ENTRY_EDIT_AXES;
    // Only a changed brush stops following its wrap method; textures and unchanged axes keep their
    // flags.
    if (changed && model.openEntry && model.openEntry->kind) {
        model.openEntry->brush.flags &= uint16_t(~BRUSH_AUTO_AXES);
        model.autoAxes = 0;
    }
    // From the Maps page the entry was only lent to the tool.
    if (model.entryMode == ENTRY_NONE)
        model.openEntry = nullptr;
}
