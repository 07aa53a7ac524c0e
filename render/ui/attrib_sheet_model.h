// The state of one attribute sheet, apart from its widgets: the surface and
// light values, the working list of brushes and textures, the values of the
// entry whose pages are open, and the sheet's mode. The sheet's pages only
// exchange these members with their controls, so the state survives pages
// leaving the sheet and the sheet's window closing while the user edits the
// axes of an entry, and the whole road from an object to the sheet and back
// runs (and is tested) without a window.
#pragma once

#include "render/ui/attrib_maps.h"
#include "render/ui/attrib_values.h"

#include <functional>

struct MapEntry;
struct Object;

// Entry modes of the sheet.
constexpr int ENTRY_NONE = 0;
constexpr int ENTRY_BRUSH = 1;
constexpr int ENTRY_TEXTURE = 2;
// Added while the sheet has ended so that the user can edit an entry's axes.
constexpr int ENTRY_EDIT_AXES = 4;

// Store modes: into the sheet's own object after OK, or a sample or an
// attribute file (only the open entry while one is open).
constexpr int STORE_OWN = 0;
constexpr int STORE_COPY = 1;

struct AttribSheetModel {
    AttribSheetModel();
    ~AttribSheetModel();
    AttribSheetModel(const AttribSheetModel&) = delete;
    AttribSheetModel& operator=(const AttribSheetModel&) = delete;

    AttribValues surface;
    EntryValues entry;
    List maps;              // working list of the Maps page, owned
    bool mapsRefill = true; // the Maps list box must be filled again
    int mapsTop = -1;       // list position kept for the next refill
    int mapsSelection = -1;
    AttribBounds bounds;
    const Object* object = nullptr; // the object the sheet was opened for
    int entryMode = ENTRY_NONE;
    int startPage = 0;
    MapEntry* openEntry = nullptr; // in maps, or null
    int autoAxes = 0;              // the open brush's axes follow its wrap method
    int quickdrawAtOpening = 0;
};

// Takes the attributes of an object: its own (ATTRIB_LOAD_OWN) or those of
// an attribute file (ATTRIB_LOAD_OTHER). When the working list already holds
// entries, asks whether to keep them (answered through the message sink,
// owned by window). 0 when the object's entries cannot be copied.
int attrib_load_values(AttribSheetModel& model, const Object* object, int mode, void* window);

// The sheet's start for its object: values, bounds and links. 0 when the
// entries cannot be copied (the caller reports "Not enough memory").
int attrib_load_from_object(AttribSheetModel& model, const Object* object);

// Reads a texture's module pages into a copy of the open entry.
using ReadModuleValues = std::function<void(MapEntry* copy)>;

// Writes the sheet's values into the object. STORE_OWN moves the working
// entries into the object when they cannot be copied; STORE_COPY with an
// open entry writes only a copy of that entry with its edited values. With
// strip (STORE_COPY only) names of subgroups and tacking states go, Phong is
// off and every face takes the object's colours. 0 when memory fails.
int attrib_store_to_object(AttribSheetModel& model, Object* object, int mode, bool strip,
                           const ReadModuleValues& readModule = {});

// The axes the axis tool edits after Edit Axes: the entry pages' copy while
// an entry's pages were open, else the entry's own axes. Null when the sheet
// did not end for Edit Axes.
FrameSize* attrib_edit_axes_target(AttribSheetModel& model);

// Ends an Edit Axes round: the mark goes; a brush whose axes changed no
// longer follows its wrap method.
void attrib_finish_edit_axes(AttribSheetModel& model, bool changed);
