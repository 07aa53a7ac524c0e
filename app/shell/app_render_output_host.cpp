/*
 * Connects the render driver to the application. Each render gets a picture viewer as its output
 * window, and a queue task that owns the driver output and is stepped from the application's
 * output list. The queue of tasks is shared by the host and every viewer it creates.
 * CreateOutputWindow runs first, then AddOutput links the viewer to the new task, and EndOutput
 * later removes and frees it. The viewer shows the render's image without owning it until the
 * render lets go. At that point the viewer copies the image or closes.
 */
#include "app/shell/app_render_output_host.h"

#include "app/preferences/directory_memory.h"
#include "app/shell/render_output_queue.h"
#include "app/viewer/pic_frame.h"
#include "app/viewer/pic_view.h"
#include "app/viewer/picture_io.h"
#include "display/offscreen_bitmap.h"
#include "display/pane_canvas.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/editor_host.h"
#include "platform/ui/command_ids.h"
#include "render/driver/render_output.h"
#include "render/output/status_sink.h"
#include "render/ui/attrib_services.h"
#include "render/ui/output_file_dlg.h"
#include "render/ui/quick_render.h"

#include <QApplication>
#include <QPointer>
#include <cstring>

namespace {

// The picture viewer as a render's output window. It lives from the
// window's creation until the render lets go of it (KeepImage or
// OutputGone), and then deletes itself.
class CPicFrameOutputWindow : public CRenderOutputWindow, public CRenderStatusSink {
public:
    // frame_ is a QPointer, so it turns null if the viewer is destroyed first. Every method checks
    // it before touching the frame.
    explicit CPicFrameOutputWindow(CPicFrame* frame) : frame_(frame) {}

    CRenderStatusSink* StatusSink() override { return this; }
    void* MessageWindow() override { return frame_.data(); }
    void MarkRenderStarted() override
    {
        if (frame_)
            frame_->closable = 1;
    }
    void KeepImage(const COffscreenBitmap& image) override
    {
        if (frame_)
            TakeCopy(image);
        // Keeping the image is the render's last call on this window.
        delete this;
    }
    void OutputGone(const COffscreenBitmap& image) override
    {
        if (frame_) {
            // The viewer can no longer cancel through the task. A cancelled render leaves its
            // partial picture on screen, while a finished one that was not kept closes the viewer.
            frame_->renderOutput = nullptr;
            if (frame_->cancelled)
                TakeCopy(image);
            else
                frame_->DestroyWindow();
        }
        delete this;
    }
    void RefreshRect(const Rect& rect) override
    {
        if (frame_)
            frame_->sink.UpdateRect(rect);
    }
    void SetStatusText(const char* text) override
    {
        if (frame_)
            frame_->sink.SetTitle(text);
    }

private:
    // The window shows its own copy of the image from now on.
    void TakeCopy(const COffscreenBitmap& image)
    {
        // Until now frame_->bitmap points at the render's image with ownsBitmap 0, so the viewer
        // must stop using it.
        frame_->renderOutput = nullptr;
        auto* copy = new COffscreenBitmap;
        // The copy is always 24 bits per pixel. If it cannot be made, the viewer shows no bitmap
        // rather than the render's image.
        if (!copy->Create(image.Width(), image.Height(), 24)) {
            delete copy;
            frame_->bitmap = nullptr;
        } else {
            // RowBytes includes any row padding, so the whole buffer is copied in one block.
            std::memcpy(copy->bits, image.bits, std::size_t(image.RowBytes()) * image.Height());
            frame_->bitmap = copy;
            frame_->ownsBitmap = 1;
        }
        // The view keeps its own bitmap pointer, which must follow the frame's.
        if (frame_->view) {
            frame_->view->bitmap = frame_->bitmap;
            frame_->view->update();
        }
    }

    QPointer<CPicFrame> frame_;
};

} // namespace

QuickRenderView quick_render_view(C3DEditor& editor, EditorHost& frame)
{
    QuickRenderView view;
    view.objects = editor.ObjectList();
    view.projectScene = editor.QuickRenderProject();
    view.cameraView = editor.InCameraView() != 0;
    view.secondCameraViewFlag = editor.SecondCameraViewFlag() != 0;
    const PaneViewSetup& setup = frame.ViewSetup();
    view.viewFrame = setup.camera;
    view.distance = setup.viewDistance;
    // With four panes the perspective pane sits at its own index. In a single-pane layout, pane 4
    // is the shown one and counts only if its projection is perspective.
    CPaneCanvas* pane = nullptr;
    if (frame.QuadLayout()) {
        pane = frame.PaneCanvas(PANE_PERSPECTIVE);
    } else {
        pane = frame.PaneCanvas(4);
        if (pane && pane->proj.kind != PANE_PERSPECTIVE)
            pane = nullptr;
    }
    // Without a perspective pane the view is returned before perspectivePresent, extent and zone
    // are set.
    if (!pane)
        return view;
    // A zoom ratio of zero or less counts as 1. For example, a window width of 10 at zoom 2 gives
    // a visible width of 5.
    const double zoom = setup.zoomRatio > 0 ? setup.zoomRatio : 1.0;
    view.perspectivePresent = true;
    view.visibleWidth = pane->proj.windowWidth / zoom;
    view.visibleHeight = pane->proj.windowHeight / zoom;
    view.zoneOn = editor.zonePresent != 0;
    // The editor keeps x0, x1 as fractions of the pane's width and y0, y1
    // in width units around the middle; the render wants fractions of the
    // image's width and height.
    const double across =
        pane->proj.pixelHeight > 0 ? double(pane->proj.pixelWidth) / pane->proj.pixelHeight : 1.0;
    // The render's order is x0, y0, x1, y1, while the editor keeps x0, x1, y0, y1.
    view.zone[0] = editor.zone[0];
    view.zone[2] = editor.zone[1];
    // For example, a 400 x 200 pane gives across 2, so an editor y0 of 0.4 becomes 0.5 + (0.4 -
    // 0.5) x 2 = 0.3.
    view.zone[1] = 0.5 + (editor.zone[2] - 0.5) * across;
    view.zone[3] = 0.5 + (editor.zone[3] - 0.5) * across;
    return view;
}

int run_quick_render(C3DEditor& editor, EditorHost& frame, CRenderOutputHost& host,
                     QuickRenderValues* remembered)
{
    const QuickRenderView view = quick_render_view(editor, frame);
    // The Globals page browses with the program's picture dialog.
    std::function<bool(QWidget*, std::string&)> browse;
    // Without attribute services or their image browser, browse stays empty.
    if (const AttribServices* services = frame.AttributeServices();
        services && services->browseImage)
        browse = [browseImage = services->browseImage](QWidget* parent, std::string& path) {
            std::string title;
            // The browser's title output is dropped, because the sheet only wants the path.
            return browseImage(parent, path, title);
        };
    // The sheet's global settings stand in for a project's, so the Stage
    // editor, which renders with its project's, goes without them.
    return quick_render(view, remembered, view.projectScene == nullptr, &host, frame.Window(),
                        browse);
}

bool run_output_file_dialog(QWidget* parent, OutputFileChoice& choice, Preferences* prefs)
{
    COutputFileDlg dlg(parent);
    dlg.fileType = choice.format;
    dlg.quality = choice.quality;
    dlg.fileName = choice.fileName;
    // The dialog writes its Browse folder through imageDirectory. Comparing it with the starting
    // value tells whether Browse chose a file.
    std::string folder;
    if (prefs) {
        set_dialog_initial_dir(*prefs, DIR_IMAGE, &folder);
        dlg.imageDirectory = &folder;
    }
    const std::string before = folder;
    const int result = dlg.DoModal();
    // A file chosen through Browse is remembered even when the dialog is
    // then cancelled, as every other file dialog does.
    if (prefs && folder != before)
        prefs->directories[DIR_IMAGE] = folder.empty() ? std::string("/") : folder;
    if (result != int(IDOK))
        return false;
    // The choice is changed only on OK.
    choice.fileName = dlg.fileName;
    choice.format = dlg.fileType;
    choice.quality = dlg.quality;
    return true;
}

CRenderOutputTask::CRenderOutputTask(CRenderOutput* output) : output_(output) {}

CRenderOutputTask::~CRenderOutputTask() = default;

void CRenderOutputTask::Step()
{
    // Nothing may follow this call, because the step can delete this task.
    output_->Step();
}

CRenderOutputWindow* CAppRenderOutputHost::CreateOutputWindow(CRenderOutput* output,
                                                              const char* title,
                                                              const COffscreenBitmap* image)
{
    (void)output;
    auto* frame = new CPicFrame;
    // The viewer shows the render's live image without owning it. The window's KeepImage or
    // OutputGone later gives it a copy.
    frame->bitmap = const_cast<COffscreenBitmap*>(image);
    frame->ownsBitmap = 0;
    // The viewer reaches the same queue the host steps.
    frame->renderOutputs = &queue_;
    frame->saveMemory = saveMemory;
    // The prefs pointer is copied at creation, so a later change to the host's prefs does not
    // reach viewers already open.
    frame->chooseOutputFile = [prefs = prefs](QWidget* parent, OutputFileChoice& choice) {
        return run_output_file_dialog(parent, choice, prefs);
    };
    // When the window cannot be made, the frame is freed and the driver gets null.
    if (!frame->Create(title, nullptr)) {
        delete frame;
        return nullptr;
    }
    frame->InitialUpdate();
    return new CPicFrameOutputWindow(frame);
}

CRenderOutputTask* CAppRenderOutputHost::TaskOf(CRenderOutput* output) const
{
    for (int i = 0; i < queue_.Count(); ++i) {
        // Queue entries that are not tasks of this host are skipped.
        auto* task = dynamic_cast<CRenderOutputTask*>(queue_.At(i));
        if (task && task->Output() == output)
            return task;
    }
    return nullptr;
}

int CAppRenderOutputHost::AddOutput(CRenderOutput* output)
{
    auto* task = new CRenderOutputTask(output);
    // The task now owns the output and deletes it with itself.
    queue_.Add(task);
    // The viewer ends the render through the task: its Cancel and close.
    if (output->window) {
        // Only CPicFrameOutputWindow's MessageWindow is linked here, and it returns the CPicFrame.
        if (auto* frame = static_cast<CPicFrame*>(output->window->MessageWindow()))
            frame->renderOutput = task;
    }
    // Adding always succeeds.
    return 1;
}

void CAppRenderOutputHost::EndOutput(CRenderOutput* output)
{
    CRenderOutputTask* task = TaskOf(output);
    // An output never added, or already removed, is freed here directly.
    if (!task) {
        delete output;
        return;
    }
    queue_.RemoveRenderOutput(task);
    // Deleting the task deletes the output through its unique_ptr.
    delete task;
}

void CAppRenderOutputHost::Beep()
{
    // The count is kept so beeps can be read back through Beeps().
    ++beeps_;
    QApplication::beep();
}

void CAppRenderOutputHost::EndNotice(const char* text)
{
    // A null text is stored as an empty one. The notice callback gets the stored copy, which stays
    // valid after the call.
    lastNotice_ = text ? text : "";
    if (notice)
        notice(lastNotice_.c_str());
}

int CAppRenderOutputHost::SavePicture(const COffscreenBitmap& image, const char* fileName,
                                      void* messageWindow, int format, int bitsPerPixel,
                                      int quality)
{
    // Forwards to the program's picture writer with the same arguments.
    return save_picture(&image, fileName, messageWindow, format, bitsPerPixel, quality);
}
