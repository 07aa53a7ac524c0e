// Project/Render: the "Render Setup" sheet, then a render output of its own
// copy of the project that renders the listed frames in idle time. The
// editor keeps no link to it, so the project may change while it renders.
#include "animation/project_evaluator.h"
#include "core/kernel/message_sink.h"
#include "core/kernel/messages.h"
#include "editors/common/editor_host.h"
#include "editors/stage/stage_editor.h"
#include "editors/stage/stage_render_setup.h"
#include "platform/ui/command_ids.h"
#include "render/driver/render_output.h"
#include "render/ui/render_sheet.h"

#include <new>

namespace {

// Yes, No (the default) or Cancel when no output file was named.
int ask_without_files()
{
    MessageRequest request;
    request.text = "You didn't specify any output file(s)\nIs that what you really want ?";
    request.buttons = MESSAGE_YES_NO_CANCEL;
    request.icon = ICON_QUESTION;
    request.default_button = 1;
    return show_message(request);
}

} // namespace

void CStageEditor::OnProjectRender()
{
    EditorHost* host = Host();
    CRenderOutputHost* outputs = host ? host->RenderOutputs() : nullptr;
    if (!outputs)
        return;
    RenderSheetValues local;
    RenderSheetValues* memory = host->RenderSheetMemory() ? host->RenderSheetMemory() : &local;
    const StageMemory folders = host->StageProfile();
    RenderSheetValues values;
    for (;;) {
        CRenderSheet sheet(memory, frameCount, DialogParent());
        sheet.imageFiles->imageDirectory = folders.imageDirectory;
        sheet.aviFile->aviDirectory = host->AviDirectory();
        if (sheet.DoModal() != int(IDOK) || sheet.values.ranges.empty())
            return;
        values = sheet.values;
        if (!project_render_without_files(values))
            break;
        const int answer = ask_without_files();
        if (answer == ANSWER_YES)
            break;
        if (answer != ANSWER_NO)
            return;
        // No: the sheet again, with the values just entered.
    }

    auto* output = new (std::nothrow) CRenderOutput(outputs);
    if (!output) {
        error_no_memory();
        return;
    }
    const RenderRect rect =
        project_render_rect(zonePresent != 0, zone, values.general.width, values.general.height,
                            values.general.aspectX, values.general.aspectY);
    fill_project_render(*output, values, rect);
    output->evaluator = make_project_evaluator(&actors, frameCount, looping);
    if (!output->evaluator) {
        delete output;
        error_no_memory();
        return;
    }
    // A project render asks nothing: what goes missing on the way is passed
    // over and named in its end notice, and a failure ends it with its reason.
    if (!output->Open(DialogParent(), 0))
        delete output;
}
