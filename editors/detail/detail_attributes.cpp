// Functions/Attributes: the attribute sheet of the first picked object.
#include "editors/common/editor_host.h"
#include "editors/detail/detail_editor.h"
#include "geometry/mesh/shaping_targets.h"
#include "render/ui/attrib_command.h"
#include "render/ui/attrib_services.h"

void CDetailEditor::OnAttributes()
{
    Object* object = first_picked_object(&picked_objects);
    if (!object)
        return;
    EditorHost* host = Host();
    const AttribServices* given = host ? host->AttributeServices() : nullptr;
    const AttribServices services = given ? *given : AttribServices{};
    QWidget* window = host ? host->Window() : nullptr;
    // Edit Axes moves an entry's axes with the interactive transform tool
    // in the panes, then the sheet shows again.
    const AttribAxisTool axisTool = [this](Object* owner, FrameSize& axes) {
        return RunAxisTool(owner, axes);
    };
    if (!edit_attributes(object, services, window, axisTool))
        return;
    RestartSolidView();
    RedrawViews(1);
}
