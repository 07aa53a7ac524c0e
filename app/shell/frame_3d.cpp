/*
 * Builds and tears down the editor's view panes, either four panes in a splitter or one pane
 * filling the client widget, and keeps the view scale and each pane's projection in step with the
 * pane sizes. RecalcViews and SetViewLayout both run DestroyPanes and then BuildPanes, with
 * viewsReady_ raised around the build, then lay out the client, recompute the scale and choose the
 * active pane. MakePane gives every pane the frame, the editor's hooks, the palette and one shared
 * primitive counter. Commands go through a CommandCenter whose route is this frame, then the
 * document, then the application.
 */
#include "app/shell/frame_3d.h"

#include "app/dialogs/transform_params_dlg.h"
#include "app/shell/indicator_status_bar.h"
#include "app/shell/quad_splitter.h"
#include "app/viewer/picture_io.h"
#include "editors/common/generic_editor.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <cmath>
#include <new>

namespace {

// Row and column of each pane kind in the splitter: top and perspective on
// the first row, front and right on the second.
struct QuadCell {
    // row and column place the pane in the splitter; kind is the index the pane gets in
    // quadPanes_.
    int row, column, kind;
};
// Each kind appears once, so a full pass of BuildPanes fills all four quadPanes_ slots.
constexpr QuadCell kQuadCells[4] = {
    {0, 0, PANE_TOP}, {0, 1, PANE_PERSPECTIVE}, {1, 0, PANE_FRONT}, {1, 1, PANE_RIGHT}};

// Pane-menu command of each pane kind.
constexpr unsigned kKindCommands[4] = {ID_VIEW_PERSP, ID_VIEW_FRONT, ID_VIEW_RIGHT, ID_VIEW_TOP};

// Rows step by 16 and columns by 1, so row 1 column 0 gets AFX_IDW_PANE_FIRST + 16 and row 0
// column 1 gets AFX_IDW_PANE_FIRST + 1; these become the panes' child ids, which OnPaneCommand
// matches.
int splitter_pane_id(int row, int column)
{
    return AFX_IDW_PANE_FIRST + 16 * row + column;
}

} // namespace

QEvent::Type IdleUpdateEvent::event_type()
{
    // The function-local static registers the type once, on the first call, so every
    // IdleUpdateEvent carries the same type value.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

double view_scale_for_diagonal(double diagonal, double zoom)
{
    // Example: a diagonal of 800 pixels at zoom 1 gives 800 x 0.00125 = 1.0.
    return diagonal * 0.00125 * zoom;
}

double quad_view_diagonal(int topWidth, int topHeight, int rightWidth, int rightHeight)
{
    // Example: top and right panes of 400 x 300 each give 800 x 600, whose diagonal is 1000,
    // halved to 500.
    double width = topWidth + rightWidth;
    double height = topHeight + rightHeight;
    return std::sqrt(width * width + height * height) * 0.5;
}

double single_view_diagonal(int width, int height)
{
    // Widened to double before squaring, so large sizes cannot overflow int; 800 x 600 gives 1000.
    return std::sqrt(double(width) * width + double(height) * height);
}

C3DFrame::C3DFrame(const ResourceTables* tables, const LogPalette* palette, double zoomFactor,
                   double distance, double ratio, QWidget* parent)
    : QMainWindow(parent), tables_(tables), palette_(palette)
{
    zoom = zoomFactor;
    view.viewDistance = distance;
    view.zoomRatio = ratio;
    // The camera starts as the identity frame and is then moved back by the view distance along
    // -y.
    view.camera = identity_frame();
    view.camera.origin = Vector{0, static_cast<float>(-distance), 0};

    // The client widget holds whichever of the plain view, the splitter or the single pane is
    // shown; zero margins and spacing let it fill the frame.
    client_ = new QWidget(this);
    auto* layout = new QVBoxLayout(client_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(client_);

    // The lambda calls Route() on every command, so a later SetCommandRoute takes effect without
    // rebuilding the command center.
    commands_ = new CommandCenter([this] { return Route(); }, this);
    commands_->set_strings(tables);

    // Pane caption commands 256-511 all reach OnPaneCommand.
    on_command_range(ID_PANE_COMMAND_FIRST, ID_PANE_COMMAND_LAST,
                     [this](unsigned id) { OnPaneCommand(id); });
}

C3DFrame::~C3DFrame()
{
    // The panes go with the window tree; the editor must not be told.
    editor_ = nullptr;
}

void C3DFrame::SetCommandRoute(CCmdTarget* document, CCmdTarget* application)
{
    document_ = document;
    application_ = application;
}

CommandRoute C3DFrame::Route()
{
    CommandRoute route;
    route.frame = this;
    route.document = document_;
    route.application = application_;
    return route;
}

bool C3DFrame::OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info)
{
    // The Toolbars command and its update belong to the editor.
    if (id == ID_VIEW_TOOLBAR)
        return editor_ && editor_->OnCmdMsg(id, code, extra, info);
    return CCmdTarget::OnCmdMsg(id, code, extra, info);
}

void C3DFrame::SetActiveView(QWidget* view)
{
    // Without this return, a repeated call would tell the pane OnActivateView again and pull focus
    // back to it.
    if (activeView_ == view)
        return;
    // activeView_ is a QPointer, so a view already deleted reads as null and is not told.
    if (auto* old = qobject_cast<CQuadView*>(activeView_.data()))
        old->OnActivateView(0);
    activeView_ = view;
    if (auto* pane = qobject_cast<CQuadView*>(view)) {
        pane->OnActivateView(1);
        // The active pane takes the keyboard, as a click in it does: after a
        // layout change the pane that had it is gone, and the keys that end
        // or start a tool must reach the editor through the pane now shown.
        pane->setFocus(Qt::OtherFocusReason);
    }
}

void C3DFrame::SetActivePane(CQuadView* pane)
{
    SetActiveView(pane);
}

// Quad panes are filed by their kind; a kind outside 0-3 is ignored.
void C3DFrame::RegisterPane(CQuadView* pane)
{
    if (pane->single())
        singlePane_ = pane;
    else if (pane->kind() >= 0 && pane->kind() < 4)
        quadPanes_[pane->kind()] = pane;
}

int C3DFrame::RunTransformParams(TransformParams* params)
{
    return run_transform_params_dialog(params, this);
}

int C3DFrame::LoadPicture(COffscreenBitmap* bitmap, const std::string& fileName, long frame)
{
    // 24 bits whatever the file holds: the panes dither it themselves.
    return load_picture_or_avi_frame(bitmap, fileName.c_str(), frame, nullptr, 1);
}

// -1 for null or for any widget that is not one of the frame's panes.
int C3DFrame::PaneKindOf(const QWidget* window) const
{
    if (!window)
        return -1;
    if (window == singlePane_)
        return singlePane_->kind();
    for (CQuadView* pane : quadPanes_)
        if (pane && window == pane)
            return pane->kind();
    return -1;
}

void C3DFrame::PostCommand(unsigned id)
{
    commands_->post_command(id);
}

// The plain view becomes active directly, without SetActiveView, so no activation or focus call is
// made.
void C3DFrame::SetPlainView(QWidget* view)
{
    plainView_ = view;
    if (view) {
        view->setParent(client_);
        client_->layout()->addWidget(view);
        activeView_ = view;
    }
}

// activeView_ is dropped first when it is the plain view; plainView_, a QPointer, reads null after
// the delete.
void C3DFrame::DestroyPlainView()
{
    if (plainView_) {
        if (activeView_ == plainView_)
            activeView_ = nullptr;
        delete plainView_.data();
    }
}

// The editor hooks are set only when there is an editor. The nothrow new yields null on allocation
// failure, which BuildPanes treats as a failed build.
CQuadView* C3DFrame::MakePane(QWidget* parent, int kind, int single, int childId)
{
    QuadViewCreateInfo info;
    info.frame = this;
    info.editor = editor_;
    info.kind = kind;
    info.single = single;
    info.childId = childId;
    info.palette = palette_;
    info.counter = &primitiveCounter_;
    info.stateOwnerSlot = editor_ ? editor_->DisplayBufferSlot() : nullptr;
    if (CGenericEditor* editor = editor_) {
        info.hooks.drawPoll = [editor] { return editor->DrawPoll(); };
        info.hooks.viewsResizing = [editor] { editor->OnViewsResizing(); };
        info.hooks.viewsResized = [editor] { editor->OnViewsResized(); };
    }
    return new (std::nothrow) CQuadView(info, parent);
}

int C3DFrame::BuildPanes()
{
    // The editor's display-buffer slot is set to null before any pane is made, and again on each
    // failure path.
    if (editor_ && editor_->DisplayBufferSlot())
        *editor_->DisplayBufferSlot() = nullptr;
    // One bit per pane kind: the quad layout gives 15, the single layout 1 << kind (kind 2 gives
    // 4); an editor excluding the perspective view clears bit 0, so the quad mask becomes 14.
    int mask = quadLayout_ ? 15 : 1 << requestedKind_;
    if (editor_ && editor_->ExcludesPerspective())
        mask &= ~1;

    if (!quadLayout_) {
        shownKind_ = requestedKind_;
        if (editor_)
            editor_->SetPaneLayout(shownKind_, mask);
        singlePane_ = MakePane(client_, shownKind_, 1, AFX_IDW_PANE_FIRST);
        if (!singlePane_) {
            if (editor_ && editor_->DisplayBufferSlot())
                *editor_->DisplayBufferSlot() = nullptr;
            return 0;
        }
        client_->layout()->addWidget(singlePane_);
        singlePane_->show();
        return 1;
    }

    if (editor_)
        editor_->SetPaneLayout(LAYOUT_QUAD, mask);
    splitter_ = new CQuadSplitter(this, client_);
    for (const QuadCell& cell : kQuadCells) {
        CQuadView* pane =
            MakePane(splitter_, cell.kind, 0, splitter_pane_id(cell.row, cell.column));
        // On failure the slots are cleared before the splitter is deleted, so no slot keeps a
        // pointer to a pane deleted with it.
        if (!pane) {
            for (CQuadView*& p : quadPanes_)
                p = nullptr;
            if (editor_ && editor_->DisplayBufferSlot())
                *editor_->DisplayBufferSlot() = nullptr;
            delete splitter_;
            splitter_ = nullptr;
            return 0;
        }
        quadPanes_[cell.kind] = pane;
        splitter_->SetPane(cell.row, cell.column, pane);
    }
    client_->layout()->addWidget(splitter_);
    splitter_->show();
    return 1;
}

// Buffers are detached from every pane before any pane is deleted; the active view is kept only
// when it is the plain view.
void C3DFrame::DestroyPanes()
{
    for (CQuadView*& pane : quadPanes_) {
        if (pane)
            pane->DetachBuffer();
        pane = nullptr;
    }
    if (singlePane_)
        singlePane_->DetachBuffer();
    if (editor_ && editor_->DisplayBufferSlot())
        *editor_->DisplayBufferSlot() = nullptr;
    if (activeView_ && activeView_ != plainView_)
        activeView_ = nullptr;
    // Deleting the splitter also deletes the quad panes, its child widgets; the single pane is
    // deleted on its own.
    delete splitter_;
    splitter_ = nullptr;
    delete singlePane_;
    singlePane_ = nullptr;
    viewsReady_ = 0;
    client_->update();
}

int C3DFrame::RecalcViews()
{
    // An editor that comes while another's panes are still up replaces them.
    if (splitter_ || singlePane_)
        DestroyPanes();
    // Raised before the build, so ViewsReady() answers 1 while the panes are made; lowered again
    // when the build fails.
    viewsReady_ = 1;
    if (!BuildPanes()) {
        viewsReady_ = 0;
        return 0;
    }
    // The layout is activated so that the panes have their sizes before UpdateViewScale reads
    // them.
    client_->layout()->activate();
    UpdateViewScale();
    // After this the next single layout defaults to the front pane; in the quad layout the front
    // pane becomes active.
    requestedKind_ = PANE_FRONT;
    SetActiveView(quadLayout_ ? quadPanes_[PANE_FRONT] : singlePane_);
    return 1;
}

int C3DFrame::SetViewLayout(int quad, int kind)
{
    DestroyPanes();
    quadLayout_ = quad ? 1 : 0;
    // A kind outside 0-3 falls back to the front pane.
    requestedKind_ = kind >= 0 && kind < 4 ? kind : PANE_FRONT;
    viewsReady_ = 1;
    if (!BuildPanes()) {
        viewsReady_ = 0;
        return 0;
    }
    client_->layout()->activate();
    UpdateViewScale();
    SetActiveView(quadLayout_ ? quadPanes_[requestedKind_] : singlePane_);
    if (editor_)
        editor_->SetViewColorTables();
    return 1;
}

void C3DFrame::UpdateViewScale()
{
    double diagonal;
    if (quadLayout_) {
        for (CQuadView* pane : quadPanes_)
            if (!pane)
                return;
        const CQuadView* top = quadPanes_[PANE_TOP];
        const CQuadView* right = quadPanes_[PANE_RIGHT];
        diagonal = quad_view_diagonal(top->width(), top->height(), right->width(), right->height());
    } else {
        if (!singlePane_)
            return;
        diagonal = single_view_diagonal(singlePane_->width(), singlePane_->height());
    }
    view.viewScale = view_scale_for_diagonal(diagonal, zoom);
    // Example: a view scale of 1.0 with aspect 2 gives a vertical scale of 0.5.
    view.verticalViewScale = view.viewScale / aspect;
    for (CQuadView* pane : quadPanes_)
        if (pane)
            pane->SetupProjection();
    if (singlePane_)
        singlePane_->SetupProjection();
    if (editor_)
        editor_->SetupPerspCamera();
}

void C3DFrame::UpdateAllPanes()
{
    // Before the views are ready only the active view, such as the plain view, is repainted.
    if (!viewsReady_) {
        if (activeView_)
            activeView_->repaint();
        return;
    }
    if (quadLayout_) {
        if (splitter_)
            splitter_->repaint();
        for (CQuadView* pane : quadPanes_)
            if (pane)
                pane->repaint();
    } else if (singlePane_) {
        singlePane_->repaint();
    }
}

int C3DFrame::IsPointOutside(const Vector& point) const
{
    // A point outside a pane does not project: ProjectPoint answers nonzero.
    auto outside = [&point](CQuadView* pane) {
        // The record is marked stale so that ProjectPoint projects the point afresh; a missing
        // pane counts as inside. In the quad layout the perspective pane is not tested.
        CachePoint rec{};
        rec.world = point;
        cache_point_set_stale(&rec);
        PanePoint pixel;
        return pane && pane->ProjectPoint(&rec, &pixel) != 0;
    };
    if (quadLayout_)
        return outside(quadPanes_[PANE_FRONT]) || outside(quadPanes_[PANE_RIGHT]) ||
                       outside(quadPanes_[PANE_TOP])
                   ? 1
                   : 0;
    return outside(singlePane_) ? 1 : 0;
}

void C3DFrame::SetStatusText(unsigned paneId, const char* text)
{
    CIndicatorStatusBar* bar = GetStatusBar();
    if (!bar)
        return;
    int index = bar->CommandToIndex(paneId);
    if (index < 0)
        return;
    // Null text means width 0 with the pane made borderless and disabled; any text clears both
    // flags.
    int width = text ? bar->TextWidth(text) : 0;
    unsigned id, style;
    int oldWidth;
    bar->GetPaneInfo(index, id, style, oldWidth);
    unsigned newStyle =
        text ? style & ~(SBPS_NOBORDERS | SBPS_DISABLED) : style | SBPS_NOBORDERS | SBPS_DISABLED;
    // When neither width nor style changes, only the text is set.
    if (width == oldWidth && newStyle == style) {
        bar->SetPaneText(index, text ? text : "");
        return;
    }
    bar->SetPaneInfo(index, id, newStyle, width);
    bar->SetPaneText(index, text ? text : "");
}

CQuadView* C3DFrame::PaneAt(int index) const
{
    if (index >= 0 && index < 4)
        return quadPanes_[index];
    return index == 4 ? singlePane_ : nullptr;
}

CPaneCanvas* C3DFrame::PaneCanvas(int index)
{
    CQuadView* pane = PaneAt(index);
    return pane ? &pane->canvas() : nullptr;
}

void C3DFrame::InvalidatePane(int index, const Rect* area)
{
    CQuadView* pane = PaneAt(index);
    if (!pane)
        return;
    if (!area) {
        pane->update();
        return;
    }
    // The buffer starts inside the single pane's sunken edge.
    const int edge = pane->borderWidth();
    // The area's corners become origin and size: (10, 20)-(110, 70) with an edge of 2 gives
    // QRect(12, 22, 100, 50).
    pane->update(QRect(area->left + edge, area->top + edge, area->right - area->left,
                       area->bottom - area->top));
}

void C3DFrame::OnPaneCommand(unsigned id)
{
    // In the single layout any caption command returns to the quad layout.
    if (!quadLayout_) {
        commands_->post_command(ID_VIEW_QUAD);
        return;
    }
    for (int kind = 0; kind < 4; ++kind) {
        CQuadView* pane = quadPanes_[kind];
        // The pane whose child id equals id + ID_VIEW_TOOLBAR is made active, then the command of
        // its kind is queued.
        if (!pane || static_cast<unsigned>(pane->childId()) != id + ID_VIEW_TOOLBAR)
            continue;
        if (activeView_ != pane)
            SetActiveView(pane);
        commands_->post_command(kKindCommands[kind]);
        return;
    }
}

void C3DFrame::OnIdleUpdateCmdUI()
{
    // companion_ is a QPointer, so a closed companion is skipped; sendEvent delivers the event at
    // once.
    if (companion_) {
        IdleUpdateEvent event;
        QCoreApplication::sendEvent(companion_, &event);
    }
}
