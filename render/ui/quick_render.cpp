/*
 * Shows the QuickRender sheet for a usable perspective view and, on OK, builds and opens a render
 * output from the chosen values. It returns 1 only when the output opened.
 */
#include "render/ui/quick_render.h"

#include "core/kernel/message_sink.h"
#include "platform/ui/command_ids.h"
#include "render/driver/render_output.h"
#include "render/ui/quick_render_sheet.h"

int quick_render(const QuickRenderView& view, QuickRenderValues* remembered, bool globals,
                 CRenderOutputHost* host, QWidget* viewWindow,
                 const std::function<bool(QWidget*, std::string&)>& browseImage)
{
    CQuickRenderSheet sheet(remembered, globals, viewWindow);
    sheet.globalsPage->browseImage = browseImage;
    // An unusable view gets a warning and returns 0 before the sheet is ever shown.
    if (!quick_render_view_usable(view)) {
        report_message("Requires Perspective View Displayed", {}, ICON_WARNING, viewWindow);
        return 0;
    }
    if (sheet.DoModal() != int(IDOK))
        return 0;
    // If building or opening fails, the new output is deleted so nothing is left behind. On
    // success this function does not delete it or keep the pointer.
    auto* output = new CRenderOutput(host);
    if (!build_quick_render(*output, view, sheet.values, viewWindow) ||
        !output->Open(viewWindow, 1)) {
        delete output;
        return 0;
    }
    return 1;
}
