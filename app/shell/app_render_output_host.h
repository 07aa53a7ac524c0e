// The application's side of the render driver: a picture viewer is each
// render's output window, the application's list of outputs steps them, the
// beep and the picture writer are the program's. A quiet render's end notice
// goes to `notice` (the main frame's status text) when one is set.
#pragma once

#include "app/shell/queued_render_output.h"
#include "render/driver/render_output_host.h"

#include <functional>
#include <memory>
#include <string>

struct Preferences;

class CRenderOutput;
class CRenderOutputQueue;
class QWidget;
struct OutputFileChoice;
struct PictureSaveMemory;

class C3DEditor;
class EditorHost;
struct QuickRenderValues;
struct QuickRenderView;

// What the frame's perspective pane shows of the editor: its objects, the
// view's camera and extent and the editor's zone, and what the Stage editor
// says of its project and camera view. perspectivePresent is false when the
// layout shows no perspective pane.
QuickRenderView quick_render_view(C3DEditor& editor, EditorHost& frame);

// The QuickRender command of the 3D editors: the sheet, then a render output
// of the editor's objects. 1 when a render started.
int run_quick_render(C3DEditor& editor, EditorHost& frame, CRenderOutputHost& host,
                     QuickRenderValues* remembered);

// The picture viewer's Save As through the "Output File" dialog; true on OK.
// With `prefs`, Browse starts in the remembered image folder and a file
// chosen there makes its folder the remembered one.
bool run_output_file_dialog(QWidget* parent, OutputFileChoice& choice,
                            Preferences* prefs = nullptr);

// A driver output in the application's list; owns it.
class CRenderOutputTask : public CQueuedRenderOutput {
public:
    explicit CRenderOutputTask(CRenderOutput* output);
    ~CRenderOutputTask() override;
    // Steps the output; the task may be deleted by the step (the output
    // finished), so nothing follows the call.
    void Step() override;
    CRenderOutput* Output() const { return output_.get(); }

private:
    std::unique_ptr<CRenderOutput> output_;
};

class CAppRenderOutputHost : public CRenderOutputHost {
public:
    explicit CAppRenderOutputHost(CRenderOutputQueue& queue) : queue_(queue) {}

    CRenderOutputWindow* CreateOutputWindow(CRenderOutput* output, const char* title,
                                            const COffscreenBitmap* image) override;
    int AddOutput(CRenderOutput* output) override;
    void EndOutput(CRenderOutput* output) override;
    void Beep() override;
    void EndNotice(const char* text) override;
    int SavePicture(const COffscreenBitmap& image, const char* fileName, void* messageWindow,
                    int format, int bitsPerPixel, int quality) override;

    // Where a quiet render's end notice goes.
    std::function<void(const char*)> notice;
    const std::string& LastNotice() const { return lastNotice_; }
    // The viewers' remembered Save As choice (may be null).
    PictureSaveMemory* saveMemory = nullptr;
    // The folders the viewers' file dialogs remember (may be null).
    Preferences* prefs = nullptr;
    int Beeps() const { return beeps_; }

private:
    CRenderOutputTask* TaskOf(CRenderOutput* output) const;

    CRenderOutputQueue& queue_;
    std::string lastNotice_;
    int beeps_ = 0;
};
