// View/Backdrop: pictures and AVI frames shown behind the panes, loaded once
// into the slots the four panes share.
#include "core/kernel/message_sink.h"
#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "display/offscreen_bitmap.h"
#include "display/pane_canvas.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/editor_host.h"
#include "editors/common/view_commands.h"
#include "platform/video/avi_reader.h"
#include "platform/video/avi_types.h"

#include <new>

namespace {

// Asks "Frame Number" from 1 to the count until the entry lies there: 1
// with *frame set, 0 on Cancel.
int ask_frame_number(long count, int* frame)
{
    // A frame already chosen is offered again, else 1; an entry out of range is simply asked for
    // again.
    long entry = *frame > 0 ? *frame : 1;
    for (;;) {
        if (!ask_int("Frame Number", &entry))
            return 0;
        if (entry >= 1 && entry <= count)
            break;
    }
    *frame = static_cast<int>(entry);
    return 1;
}

// Null when there is no host or no pane of that kind; *index may then still be -1.
CPaneCanvas* shown_pane(C3DEditor& e, int kind, int* index)
{
    EditorHost* host = e.Host();
    *index = pane_index_of_kind(e, kind);
    return host && *index >= 0 ? host->PaneCanvas(*index) : nullptr;
}

// Needs a host: callers pass only panes found through shown_pane, which requires one.
void repaint_whole_pane(C3DEditor& e, CPaneCanvas* pane, int index)
{
    Rect whole{0, 0, pane->buffer.Width(), pane->buffer.Height()};
    pane->buffer.MarkDirty(&whole, DIRTY_AREA);
    e.Host()->InvalidatePane(index, nullptr);
}

} // namespace

// Does nothing when there is no picture, the pane is not shown or has no pixels; the stored place
// is copied into the pane before it redraws the backdrop from the picture.
void attach_pane_backdrop(C3DEditor& e, int kind)
{
    COffscreenBitmap* image = backdrop_image(e.backdrops, kind);
    int index = -1;
    CPaneCanvas* pane = shown_pane(e, kind, &index);
    if (!image || !pane || !pane->buffer.HasBits())
        return;
    if (!pane->SetBackdrop(e.tables.cube, e.tables.paletteCopy)) {
        error_no_memory();
        return;
    }
    const BackdropPlace& place = e.backdrops.place[kind];
    pane->backdropOn = 1;
    pane->backdropCentre = place.centre;
    pane->backdropWidth = place.width;
    pane->backdropHeight = place.height;
    pane->RefreshPane(*image);
    repaint_whole_pane(e, pane, index);
}

int C3DEditor::LoadBackdrop(int pane, const std::string& fileName, int frame, int fit)
{
    EditorHost* host = Host();
    // Only the four pane kinds 0 to 3 have slots.
    if (!host || pane < 0 || pane > 3)
        return 0;
    // The loader deletes its bitmap when the picture cannot be loaded, so a failed load leaves
    // nothing behind.
    auto load = [host](const std::string& file, int f) -> COffscreenBitmap* {
        auto* image = new (std::nothrow) COffscreenBitmap;
        if (image && !host->LoadPicture(image, file, f)) {
            delete image;
            image = nullptr;
        }
        return image;
    };
    const std::string file = fileName; // the slot holding it may be freed
    // A failed attach has already detached the pane; ClearBackdrop also clears the canvas and
    // repaints it.
    if (backdrop_attach(backdrops, pane, file, frame, load) < 0) {
        ClearBackdrop(pane);
        report_message("Failed to load the image");
        return 0;
    }
    // Not null here: a successful attach means the slot holds a picture.
    const COffscreenBitmap* image = backdrop_image(backdrops, pane);
    int index = -1;
    CPaneCanvas* canvas = shown_pane(*this, pane, &index);
    const PaneViewSetup& v = host->ViewSetup();
    // A pane that is not shown gives width 0 to the fit.
    const int width = canvas ? canvas->clientRect.right - canvas->clientRect.left : 0;
    backdrops.place[pane] = backdrop_place(fit, pane, image->Width(), image->Height(), width,
                                           v.viewScale, v.zoomRatio, v.centre);
    attach_pane_backdrop(*this, pane);
    SetViewColorTables();
    RedrawViews(1);
    return 1;
}

void C3DEditor::ClearBackdrop(int pane)
{
    backdrop_detach(backdrops, pane);
    int index = -1;
    CPaneCanvas* canvas = shown_pane(*this, pane, &index);
    if (!canvas)
        return;
    canvas->ClearBackdrop();
    repaint_whole_pane(*this, canvas, index);
    RedrawViews(1);
}

void backdrop_load_command(C3DEditor& e)
{
    EditorHost* host = e.Host();
    std::string path;
    if (!host || !host->BrowseImageFile(path) || path.empty())
        return;
    int frame = 0;
    // Only an AVI needs a frame; a picture keeps frame 0, which is also what a slot records for
    // it.
    if (is_avi_file(path.c_str())) {
        const long count = avi_frame_count(path.c_str());
        if (count <= 0) {
            report_message("Failed to load the image");
            return;
        }
        if (!ask_frame_number(count, &frame))
            return;
    }
    // Fit 0: the picture at its pixel size.
    e.LoadBackdrop(current_pane_kind(e), path, frame, 0);
}

void backdrop_frame_command(C3DEditor& e)
{
    const int pane = current_pane_kind(e);
    const BackdropSlot* slot = backdrop_slot(e.backdrops, pane);
    // Only AVI backdrops (frame above 0) can change frame.
    if (!slot || slot->frame <= 0)
        return;
    // A copy, since LoadBackdrop may free the slot whose name this is.
    const std::string path = slot->fileName;
    const long count = avi_frame_count(path.c_str());
    // The current frame is offered as the default.
    int frame = slot->frame;
    if (count <= 0) {
        report_message("Failed to load the image");
        return;
    }
    if (!ask_frame_number(count, &frame))
        return;
    e.LoadBackdrop(pane, path, frame, 0);
}

void backdrop_clear_command(C3DEditor& e)
{
    e.ClearBackdrop(current_pane_kind(e));
}
