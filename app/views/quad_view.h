// One pane of the editors' display: a window that shows its 8-bit buffer
// through a colour table, with a narrow caption strip on its right naming
// the view. The pane owns no behaviour for mouse, key and cancel-mode
// messages: it hands them to the current editor in the editor's terms. The
// drawing side (buffers, projection, markers, grid, backdrops) is its
// CPaneCanvas, which the editors draw through.
#pragma once

#include "display/pane_canvas.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/resource_tables.h"

#include <QWidget>
#include <algorithm>
#include <functional>

class CGenericEditor;
class CQuadView;

// What a pane needs of the frame that holds it.
class CPaneFrame {
public:
    virtual ~CPaneFrame() = default;
    // The view centre, scales and camera the panes project with.
    virtual const PaneViewSetup* PaneViewData() const = 0;
    // Records the pane as the single pane, or as the quad pane of its kind.
    virtual void RegisterPane(CQuadView* pane) = 0;
    // Makes the pane the frame's active view (the frame then calls
    // OnActivateView on the panes concerned).
    virtual void SetActivePane(CQuadView* pane) = 0;
    // Records the kind of the active pane.
    virtual void SetCurrentPaneKind(int kind) = 0;
    // The pane commands 256-511 (a caption double click).
    virtual void OnPaneCommand(unsigned id) = 0;
    // A command of the pane menu, for the frame to run once the event
    // loop is back: the command may rebuild the panes, the one whose
    // handler chose it among them.
    virtual void PostCommand(unsigned id) = 0;
    // The editor the frame shows, which a pane made without one reports to.
    virtual CGenericEditor* Editor() const = 0;
};

// The calls a pane makes to the editor's drawing side, set by whoever makes
// the panes for an editor.
struct PaneEditorHooks {
    std::function<int()> drawPoll;       // every 1024 primitives
    std::function<void()> viewsResizing; // before a single pane resizes
    std::function<void()> viewsResized;  // after it resized
};

// The creation record of a pane.
struct QuadViewCreateInfo {
    CPaneFrame* frame = nullptr;
    CGenericEditor* editor = nullptr; // null: the frame's editor
    int kind = PANE_NONE;
    int single = 0;
    uint32_t accountMask = 0xD8;
    int backdropOn = 0;
    Vector backdropCentre{0, 0, 0};
    double backdropWidth = 0;
    double backdropHeight = 0;
    // Slot of the shared drawing-state buffer: the first pane's buffer goes
    // there, later panes share its state.
    CDisplayBuffer** stateOwnerSlot = nullptr;
    const LogPalette* palette = nullptr;
    int childId = 0xE900; // the pane's child-window id
    // The editor's colour tables of the drawing buffer and of the composite
    // (null: grey).
    const RgbQuad* bufferColors = nullptr;
    const RgbQuad* compositeColors = nullptr;
    PrimitiveCounter* counter = nullptr; // the frame's, shared by its panes; null: the pane's own
    PaneEditorHooks hooks;
};

// The pane menu (menu 135): Front, Right, Top, Persp, a separator, Quad.
const MenuTable& pane_menu_table();

// The width of the caption strip of a window this wide.
int caption_strip_width(int windowWidth);

class CQuadView : public QWidget {
    Q_OBJECT
public:
    explicit CQuadView(const QuadViewCreateInfo& info, QWidget* parent = nullptr);
    ~CQuadView() override;

    // The drawing side, through which the editor draws.
    CPaneCanvas& canvas() { return canvas_; }
    CDisplayBuffer& buffer() { return canvas_.buffer; }

    // Projection and drawing, as the editors call them.
    void SetupProjection() { canvas_.SetupProjection(); }
    int ProjectPoint(CachePoint* rec, PanePoint* out) const
    {
        return canvas_.ProjectPoint(rec, out);
    }
    int ClipLine(CachePoint* a, CachePoint* b, PanePoint* pa, PanePoint* pb) const
    {
        return canvas_.ClipLine(a, b, pa, pb);
    }
    void DrawPointMarker(PanePoint p, uint8_t value) { canvas_.DrawPointMarker(p, value); }
    void DrawLine(PanePoint a, PanePoint b, uint8_t value) { canvas_.DrawLine(a, b, value); }
    void DrawHandleMarker(PanePoint p, int shape, uint8_t value)
    {
        canvas_.DrawHandleMarker(p, shape, value);
    }
    void DrawGrid(double spacing) { canvas_.DrawGrid(spacing); }

    // Backdrops; SetBackdrop takes the editor's backdrop and composite
    // tables. ClearBackdrop repaints the pane.
    void RefreshPane(const COffscreenBitmap& image) { canvas_.RefreshPane(image); }
    void CompositeRect(const Rect& r, const uint8_t* overlayMap, const uint8_t* backdropMap)
    {
        canvas_.CompositeRect(r, overlayMap, backdropMap);
    }
    int SetBackdrop(const RgbQuad* backdropColors, const RgbQuad* compositeColors)
    {
        return canvas_.SetBackdrop(backdropColors, compositeColors);
    }
    void ClearBackdrop();

    // Called by the frame when the pane becomes or stops being its active
    // view.
    void OnActivateView(int activate);
    // Tells the editor that the pane lost the mouse.
    void CancelMode();

    int kind() const { return canvas_.proj.kind; }
    int single() const { return single_; }
    int active() const { return active_; }
    int childId() const { return childId_; }
    int captionWidth() const { return captionWidth_; }
    int borderWidth() const { return border_; }
    CGenericEditor* editor() const;

    // Marks the buffer as detached: the frame forgets the pane.
    void DetachBuffer() { canvas_.buffer.MarkDirty(nullptr, DIRTY_FREED); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

    // Shows the pane menu at a global position; returns the chosen command
    // or 0.
    virtual unsigned RunPaneMenu(const QPoint& globalPos);

private:
    // The caption strip and the client area inside the borders.
    QRect CaptionArea() const
    {
        return QRect(width() - border_ - captionWidth_, border_, captionWidth_,
                     std::max(0, height() - 2 * border_));
    }
    QRect ClientArea() const
    {
        return QRect(border_, border_, canvas_.clientRect.right, canvas_.clientRect.bottom);
    }
    bool InCaption(const QPoint& p) const { return CaptionArea().contains(p); }
    bool InClient(const QPoint& p) const { return ClientArea().contains(p); }
    void PaintCaption(QPainter& painter);
    void CaptionPress(QMouseEvent* event, bool doubleClick);
    using MouseSlot = int (CGenericEditor::*)(QWidget*, int, int, int, int);
    // Hands a button event to the editor's slot for its button.
    void MouseToEditor(QMouseEvent* event, MouseSlot left, MouseSlot right);

    CPaneCanvas canvas_;
    PrimitiveCounter ownCounter_; // counts when no frame's counter is given
    CPaneFrame* frame_ = nullptr;
    CGenericEditor* editor_ = nullptr;
    int single_ = 0;
    int active_ = 0;
    int childId_ = 0;
    int captionWidth_ = 11;
    int border_ = 0; // width of the sunken edge of a single pane
    const LogPalette* palette_ = nullptr;
    const RgbQuad* bufferColors_ = nullptr;
    const RgbQuad* compositeColors_ = nullptr;
    PaneEditorHooks hooks_;
};
