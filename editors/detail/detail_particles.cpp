// Functions/Particles: the particle settings of the first picked object and
// of its subgroups, edited in the Particles Data dialog.
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "editors/common/editor_host.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/particles_dlg.h"
#include "geometry/mesh/particle_settings.h"
#include "geometry/mesh/shaping_targets.h"
#include "platform/ui/command_ids.h"
#include "render/ui/attrib_services.h"

#include <vector>

void CDetailEditor::OnParticles()
{
    Object* object = first_picked_object(&picked_objects);
    if (!object)
        return;
    // Only plain-shaped objects have a particle table here; any other shape is refused with a
    // message and nothing is built.
    if (object_shape(object) != SHAPE_PLAIN) {
        report_message("Invalid object type");
        return;
    }
    std::vector<ParticleSetting> rows;
    if (!build_particle_table(object, &rows)) {
        report_message("Not enough memory");
        return;
    }
    // The dialog edits the rows in place, so the values it returns are read back from the same
    // vector.
    CParticlesDlg dialog(&rows, ShapingDialogParent());
    // The file dialog and object directory are hooked in only when the host provides attribute
    // services. The lambda holds the dialog by reference, which stays valid because the dialog
    // outlives every DoModal call in this scope.
    if (const AttribServices* services = Host() ? Host()->AttributeServices() : nullptr) {
        if (services->fileDialog)
            dialog.fileDialog = [services, &dialog](FileDialogRequest& request) {
                return services->fileDialog(&dialog, request);
            };
        dialog.objectDirectory = services->objectDirectory;
    }
    // Cancel frees the rows and leaves the object as it was.
    if (dialog.DoModal() != IDOK) {
        free_particle_table(&rows);
        return;
    }
    // The settings change only with the undo copy made.
    if (!AskUndoMemory()) {
        report_message("Not enough memory");
        free_particle_table(&rows);
        return;
    }
    // The rows reach the object only after OK and a successful undo copy.
    write_particle_table(&rows, object);
}
