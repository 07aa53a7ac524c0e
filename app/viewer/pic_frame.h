// The picture viewer: a free-standing top-level frame with one scrolling
// view that shows one image buffer at a chosen zoom. View Image hands it a
// loaded picture; a render output draws its frames into the viewer's bitmap
// while it renders and updates it through the frame's sink. Its commands go
// to its view and to the frame only, never to the application or an editor.
#pragma once

#include "app/viewer/output_file_choice.h"
#include "app/viewer/viewer_rules.h"
#include "platform/ui/command.h"

#include <QWidget>
#include <string>
#include <vector>

class COffscreenBitmap;
class CPicFrame;
class CPicView;
class CViewerRenderOutput;
class CRenderOutputList;
class CommandCenter;
class QMenu;
struct Rect;

// The road by which a render output updates its viewer.
class CPicFrameSink {
public:
    virtual ~CPicFrameSink() = default;
    // The image changed inside the rectangle (image pixels): repaint it now.
    virtual void UpdateRect(const Rect& rect);
    // Sets the window title; null sets the empty title.
    virtual void SetTitle(const char* text);

    CPicFrame* owner = nullptr;
};

class CPicFrame : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    CPicFrame();
    ~CPicFrame() override;

    // Makes the view and the window with this title, owned by `parent` (may
    // be null); no menu. 1, or 0 when the view could not be made.
    int Create(const std::string& title, QWidget* parent);
    // The view's initial update, then the window is shown.
    void InitialUpdate();

    // The frame's commands: the active view first, then the frame's own.
    bool OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info) override;

    // The popup menu at a screen point; nothing while the mouse is captured
    // or the frame is minimised.
    void ShowPopupMenu(QPoint screenPoint);
    // Drags the window from a left-button press in the view (screen point):
    // only while nothing has the capture, the frame is neither minimised nor
    // maximised and its caption is hidden. The window moves by the mouse's
    // offset on the screen from the press; 1 when it moved.
    int TrackMove(QPoint screenPoint);

    // Ends the window: hidden at once, deleted when control is back in the
    // event loop, so that it may be called from inside the frame's own
    // handlers (a render output's destructor does so).
    void DestroyWindow();

    // The state the enable rules read.
    ViewerState State() const;
    bool CaptionHidden() const { return captionHidden_; }
    // The popup menu, made on first use.
    QMenu* PopupMenu();

    // Fields, as the owners set them.
    COffscreenBitmap* bitmap = nullptr;
    CViewerRenderOutput* renderOutput = nullptr;
    int32_t closable = 0;
    int32_t ownsBitmap = 0;
    int32_t cancelled = 0;
    CPicFrameSink sink;
    CPicView* view = nullptr;

    // What the frame uses of the application: its list of render outputs,
    // its remembered Save As choice and the Output File dialog. Set by the
    // owner; without a list an output is only deleted, without a memory the
    // frame keeps its own.
    CRenderOutputList* renderOutputs = nullptr;
    PictureSaveMemory* saveMemory = nullptr;
    OutputFileChooser chooseOutputFile;

protected:
    // Holds back the frame's deletion while its drag to move runs.
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int OnCreateClient();
    // Where the other visible viewer windows stand.
    std::vector<QPoint> OtherViewerPlaces() const;
    void OnSysCommand(unsigned command);
    void OnCancel();
    void OnSaveAs();
    void ToggleCaption();
    // Asks "Cancel rendering in progress ?"; true on Yes.
    bool AskCancelRendering();
    // Removes and deletes the render output.
    void EndRenderOutput();

    // How far each new viewer is moved from one already at its place.
    static constexpr int kCascadeStep = 24;

    CommandCenter* commands_ = nullptr;
    QMenu* popup_ = nullptr;
    bool captionHidden_ = false;
    bool destroying_ = false;
    // A drag to move is running; a deletion asked meanwhile waits for its end.
    bool tracking_ = false;
    bool deleteAfterTracking_ = false;
    PictureSaveMemory ownSaveMemory_;
};
