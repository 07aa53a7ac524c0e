// Functions/Face Colors: the colour, reflection and filter of the first
// picked face, edited in the Face Attributes dialog, given to every picked
// face of the current object.
#include "core/model/object.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/face_attr_dlg.h"
#include "platform/ui/command_ids.h"

#include <cstring>

namespace {

// An object may lack any of the three per-face lists, and a missing list is skipped; each face's
// entry is three bytes starting at 3 * face.
void set_triple(uint8_t* list, int face, const uint8_t rgb[3])
{
    if (list)
        std::memcpy(list + 3 * face, rgb, 3);
}

} // namespace

void CDetailEditor::OnFaceColors()
{
    Object* object = current_object;
    // The first picked face supplies the dialog's starting values, so it must be a face of the
    // object.
    if (!object || picks.faces.count == 0 || picks.faces.items[0] >= object->face_count)
        return;
    const int first = picks.faces.items[0];
    FaceColours colours;
    // A list the object lacks leaves that part of colours as FaceColours constructs it.
    if (object->face_colors)
        std::memcpy(colours.color, object->face_colors + 3 * first, 3);
    if (object->face_reflects)
        std::memcpy(colours.reflect, object->face_reflects + 3 * first, 3);
    if (object->face_filters)
        std::memcpy(colours.filter, object->face_filters + 3 * first, 3);
    CFaceAttrDlg dialog(&colours, ShapingDialogParent());
    if (dialog.DoModal() != IDOK)
        return;
    // The undo copy is asked for only after OK, so Cancel changes nothing.
    if (!AskUndoMemory())
        return;
    for (int i = 0; i < picks.faces.count; ++i) {
        const int f = picks.faces.items[i];
        // Picked indices at or beyond the face count are skipped, not written.
        if (f >= object->face_count)
            continue;
        set_triple(object->face_colors, f, colours.color);
        set_triple(object->face_reflects, f, colours.reflect);
        set_triple(object->face_filters, f, colours.filter);
    }
    RestartSolidView();
}
