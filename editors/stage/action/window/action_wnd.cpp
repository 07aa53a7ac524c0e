/*
 * Runs the modal Action dialog that edits an actor timeline through a shared editing state, a
 * clipboard and a view of the laid-out timeline. The constructor builds the toolbar from the
 * command table plus the frame-count edit, the looping box and two scroll bars; OnInitDialog fills
 * the controls, sets initialized and lays out. Every toolbar command goes through SendCommand,
 * which checks IsCommandEnabled, calls the state function and then Changed to copy state into the
 * view, reset the scroll bars, re-enable commands and repaint. Window placement is written to the
 * services' placement on move, resize and state change, and restored at init.
 */
#include "editors/stage/action/window/action_wnd.h"

#include "core/kernel/message_sink.h"
#include "editors/stage/action/timeline_scroll.h"
#include "editors/stage/action/window/action_toolbar_images.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/keys.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

namespace {

// The prompt holds the status text, a newline, then the tooltip; BuildToolBar splits it at the
// newline.
struct CommandText {
    int id;
    const char* text;
    const char* prompt; // status text and tooltip
};

// The toolbar in its order; 0 a gap.
constexpr CommandText kToolBar[] = {
    {ACTION_CUT, "Cut", "Cut the selected item(s)\nCut"},
    {ACTION_COPY, "Copy", "Copy selected item(s)\nCopy"},
    {ACTION_PASTE, "Paste", "Paste the cut/copied item(s)\nPaste"},
    {0, nullptr, nullptr},
    {ACTION_DELETE, "Delete", "Delete the selected item(s)\nDelete"},
    {0, nullptr, nullptr},
    {ACTION_PROPERTIES, "Properties", "Edit properties of the selected item\nProperties"},
    {0, nullptr, nullptr},
    {ACTION_UNDO, "Undo", "Undo the previous action\nUndo"},
    {0, nullptr, nullptr},
    {ACTION_MOVE_UP, "Move Up", "Move actor up in list\nMove Up"},
    {ACTION_MOVE_DOWN, "Move Down", "Move actor down in list\nMove Down"},
    {0, nullptr, nullptr},
    {int(IDOK), "OK", ""},
    {int(IDCANCEL), "Cancel", ""},
};

// Gap around the corner controls, also used as the right and bottom margins between the timeline
// and the scroll bars.
constexpr int CONTROL_MARGIN = 8;
// Interval of dragTimer, which calls DragTick on each timeout while running.
constexpr int DRAG_TICK_MS = 50;

// Maps a QAbstractSlider action to the scroll model's action; any other value, such as
// SliderNoAction, becomes ThumbPosition.
ScrollAction scroll_action_of(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return ScrollAction::LineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return ScrollAction::LineDown;
    case QAbstractSlider::SliderPageStepSub:
        return ScrollAction::PageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return ScrollAction::PageDown;
    case QAbstractSlider::SliderToMinimum:
        return ScrollAction::Top;
    case QAbstractSlider::SliderToMaximum:
        return ScrollAction::Bottom;
    case QAbstractSlider::SliderMove:
        return ScrollAction::ThumbTrack;
    default:
        return ScrollAction::ThumbPosition;
    }
}

// The scroll bar shows the model's range: its maximum is the last first
// frame (or row) it can reach.
void show_range(QScrollBar* bar, const ScrollRange& range)
{
    // Blocks the bar's signals so these programmatic changes do not feed back into the dialog.
    const QSignalBlocker quiet(bar);
    // With minimum 1, maximum 100 and page 30 the bar's maximum is 71, so the thumb's far end
    // shows frames 71 to 100; std::max keeps the maximum at the minimum when the page is larger
    // than the range.
    bar->setRange(range.minimum, std::max(range.minimum, range.maximum - range.page + 1));
    // Qt needs a page step of at least 1, even for an empty range.
    bar->setPageStep(std::max(range.page, 1));
    bar->setValue(range.position);
}

} // namespace

// The state and clipboard are initialised before BuildToolBar. The event filter on the edit
// catches Enter and Escape, and the scroll bars report actionTriggered, which fires for user
// actions rather than for programmatic setValue calls.
CActionWnd::CActionWnd(QWidget* parent) : CDialogBase(parent)
{
    setWindowTitle("Action");
    setFocusPolicy(Qt::StrongFocus);
    action_state_init(&state);
    clipboard_init(&clipboard);
    BuildToolBar();
    frameCountEdit = new QLineEdit(this);
    frameCountEdit->setObjectName("frameCount");
    frameCountLabel = new QLabel("Frame Count", this);
    frameCountLabel->setObjectName("frameCountLabel");
    loopingBox = new QCheckBox("Looping", this);
    loopingBox->setObjectName("looping");
    loopingBox->setFocusPolicy(Qt::NoFocus);
    hScroll = new QScrollBar(Qt::Horizontal, this);
    vScroll = new QScrollBar(Qt::Vertical, this);
    hScroll->setFocusPolicy(Qt::NoFocus);
    vScroll->setFocusPolicy(Qt::NoFocus);
    frameCountEdit->installEventFilter(this);
    connect(frameCountEdit, &QLineEdit::textChanged, this, [this] { UpdateFrameCountStar(); });
    connect(loopingBox, &QCheckBox::clicked, this, [this] { OnLooping(); });
    connect(hScroll, &QScrollBar::actionTriggered, this, [this](int a) { OnScroll(true, a); });
    connect(vScroll, &QScrollBar::actionTriggered, this, [this](int a) { OnScroll(false, a); });
    // The timer is only configured here; it does not run until a drag starts it.
    dragTimer = new QTimer(this);
    dragTimer->setInterval(DRAG_TICK_MS);
    connect(dragTimer, &QTimer::timeout, this, [this] { DragTick(); });
    resize(640, 480);
}

// initialized is cleared first, so any placement recording during teardown returns early; undo
// history, clipboard and state are then freed.
CActionWnd::~CActionWnd()
{
    initialized = false;
    clear_undo(&state);
    clipboard_clear(&clipboard);
    action_state_free(&state);
}

void CActionWnd::BuildToolBar()
{
    toolbar = new QToolBar(this);
    toolbar->setObjectName("actionToolBar");
    toolbar->setIconSize(QSize(16, 15));
    // Entries with id 0 become separators. Every other entry gets an icon drawn in the current
    // palette, a status tip from the prompt's first line and a tooltip from its second, and is
    // stored in actions by id for UpdateCommands and CommandAction.
    for (const CommandText& c : kToolBar) {
        if (!c.id) {
            toolbar->addSeparator();
            continue;
        }
        QAction* action = toolbar->addAction(c.text);
        action->setIcon(QIcon(QPixmap::fromImage(action_toolbar_image(c.id, palette()))));
        const QString prompt = c.prompt;
        action->setStatusTip(prompt.section('\n', 0, 0));
        action->setToolTip(prompt.section('\n', 1, 1));
        action->setData(c.id);
        const int id = c.id;
        connect(action, &QAction::triggered, this, [this, id] { SendCommand(id); });
        actions[id] = action;
    }
}

// Returns null for an id that has no toolbar button.
QAction* CActionWnd::CommandAction(int id) const
{
    auto it = actions.find(id);
    return it == actions.end() ? nullptr : it->second;
}

// Only stores the values in the live state, with looping normalised to 0 or 1; OnInitDialog copies
// them into the controls.
void CActionWnd::SetProject(int frameCount, int looping)
{
    state.live.frameCount = frameCount;
    state.live.looping = looping ? 1 : 0;
}

// Each run starts at row 0 and frame 1. Afterwards the undo history and clipboard are always
// cleared, the state is freed unless the result is IDOK, and maximizePending is cleared so a
// queued maximise that has not yet run does nothing.
int CActionWnd::DoModal()
{
    state.live.firstRow = 0;
    state.live.firstFrame = 1;
    const int result = CDialogBase::DoModal();
    clear_undo(&state);
    clipboard_clear(&clipboard);
    if (result != int(IDOK))
        action_state_free(&state);
    initialized = false;
    maximizePending = false;
    return result;
}

// Nothing is written without placement storage, before init, while a restored maximise is pending,
// or while minimised. The stored height excludes the toolbar, which OnInitDialog adds back.
void CActionWnd::RecordPlacement()
{
    if (!services.placement || !initialized || maximizePending)
        return;
    ActionPlacement& p = *services.placement;
    const Qt::WindowStates shown = windowState();
    if (shown & Qt::WindowMinimized)
        return;
    const int toolbarHeight = toolbar->sizeHint().height();
    if (shown & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        p.maximized = 1;
        // Maximised before any normal size was kept: keep the one it had,
        // so that the maximised state comes back too.
        const QRect normal = normalGeometry();
        // Only when no usable normal size is stored yet; an existing one is kept unchanged.
        if ((p.width <= 0 || p.height <= 0) && normal.isValid()) {
            p.left = normal.x();
            p.top = normal.y();
            p.width = normal.width();
            p.height = normal.height() - toolbarHeight;
        }
        return;
    }
    p.left = x();
    p.top = y();
    p.width = width();
    p.height = height() - toolbarHeight;
    p.maximized = 0;
}

// Geometry is restored only when the stored size is positive. A stored maximise is deferred with a
// zero-delay timer so it runs once the dialog is shown, and until then maximizePending stops
// RecordPlacement from overwriting the stored normal size.
bool CActionWnd::OnInitDialog()
{
    if (services.placement && services.placement->width > 0 && services.placement->height > 0) {
        const ActionPlacement& p = *services.placement;
        move(p.left, p.top);
        resize(p.width, p.height + toolbar->sizeHint().height());
        if (p.maximized) {
            maximizePending = true;
            QTimer::singleShot(0, this, [this] {
                if (!maximizePending)
                    return;
                maximizePending = false;
                showMaximized(); // its state change is recorded
            });
        }
    }
    rightMargin = CONTROL_MARGIN;
    bottomMargin = CONTROL_MARGIN;
    frameCountEdit->setText(QString::number(state.live.frameCount));
    loopingBox->setChecked(state.live.looping != 0);
    UpdateFrameCountStar();
    // initialized must be set before RecordPlacement and before resize events are allowed to call
    // Layout.
    initialized = true;
    RecordPlacement();
    Layout();
    UpdateCommands();
    setFocus();
    return true;
}

// Called on resize, after a frame count change and after undo, because the grid's extent depends
// on the window size and the frame count.
void CActionWnd::Layout()
{
    // The controls sit in the timeline's top left corner box, below the
    // toolbar; the scroll bars along the right and bottom edges.
    const int top = toolbar->sizeHint().height();
    toolbar->setGeometry(0, 0, width(), top);
    const QFontMetrics fm(loopingBox->font());
    // One control line is the font height plus 6 pixels of padding.
    const int lineHeight = fm.height() + 6;
    frameCountEdit->setGeometry(CONTROL_MARGIN, top + CONTROL_MARGIN,
                                fm.horizontalAdvance("00000") + 8, lineHeight);
    frameCountLabel->setGeometry(frameCountEdit->geometry().right() + 4, top + CONTROL_MARGIN,
                                 fm.horizontalAdvance("Frame Count *") + 4, lineHeight);
    loopingBox->setGeometry(CONTROL_MARGIN, top + CONTROL_MARGIN + lineHeight + 2,
                            fm.horizontalAdvance("Looping") + 30, lineHeight);
    const int bar = hScroll->sizeHint().height();
    hScroll->setGeometry(0, height() - bar, width() - bar, bar);
    vScroll->setGeometry(width() - bar, top, bar, height() - top - bar);

    // Timeline metrics are measured once from the looping box's font. When measure_timeline
    // reports them invalid, fontMade is reset so the next Layout tries again; meanwhile paintEvent
    // draws nothing.
    if (!fontMade) {
        font = loopingBox->font();
        fontMade = true;
        const QFontMetrics metrics(font);
        view.metrics = measure_timeline([&metrics](const char* text) {
            return TextSize{metrics.horizontalAdvance(QString::fromLatin1(text)), metrics.height()};
        });
        if (!view.metrics.valid)
            fontMade = false;
    }
    view.frameCount = state.live.frameCount;
    view.firstFrame = state.live.firstFrame;
    view.firstRow = state.live.firstRow;
    view.actorCount = list_count(&state.actors);
    // The timeline area starts at the frame-count edit's top left, so the controls sit inside its
    // corner box, and stops short of the scroll bars by the margins.
    const TimelineRect area{frameCountEdit->x(), frameCountEdit->y(), width() - bar - rightMargin,
                            height() - bar - bottomMargin};
    layout_timeline(&view, area);
    update();
    // Scroll ranges come from the laid-out view, so they are set after layout_timeline.
    UpdateScrollBars();
}

void CActionWnd::UpdateScrollBars()
{
    show_range(hScroll, horizontal_scroll(view));
    show_range(vScroll, vertical_scroll(view));
}

// The view decides whether the frame is accepted and may adjust it; the state and a repaint follow
// only on a change, and the scroll bar is left to the caller.
void CActionWnd::SetFirstFrame(int frame)
{
    if (set_first_frame(&view, frame)) {
        state.live.firstFrame = view.firstFrame;
        update();
    }
}

void CActionWnd::SetFirstRow(int row)
{
    if (set_first_row(&view, row)) {
        state.live.firstRow = view.firstRow;
        update();
    }
}

// The target is computed from the bar's slider position, which during a drag already holds the new
// place.
void CActionWnd::OnScroll(bool horizontal, int qtAction)
{
    QScrollBar* bar = horizontal ? hScroll : vScroll;
    const ScrollRange range = horizontal ? horizontal_scroll(view) : vertical_scroll(view);
    const ScrollAction action = scroll_action_of(qtAction);
    const int target = scroll_target(range, action, bar->sliderPosition());
    if (horizontal && target != view.firstFrame)
        SetFirstFrame(target);
    else if (!horizontal && target != view.firstRow)
        SetFirstRow(target);
    // The bar moves itself after this signal; keep it on the first shown.
    const int shown = horizontal ? view.firstFrame : view.firstRow;
    // Only for actions the scroll model marks as moving the position, so the bar lands on the
    // first frame or row the view actually accepted.
    if (scroll_updates_position(action))
        bar->setSliderPosition(shown);
}

// Returns false for keys that are not scroll keys, leaving them to the caller. The target is
// computed from the range's own position, and the bars are reset explicitly because SetFirstFrame
// and SetFirstRow do not touch them.
bool CActionWnd::ScrollKey(int key, bool ctrl)
{
    ScrollKeyAction what;
    if (!scroll_key_action(key, ctrl, &what))
        return false;
    const ScrollRange range = what.horizontal ? horizontal_scroll(view) : vertical_scroll(view);
    const int target = scroll_target(range, what.action, range.position);
    if (what.horizontal)
        SetFirstFrame(target);
    else
        SetFirstRow(target);
    UpdateScrollBars();
    return true;
}

// Copies counts and first frame and row into the view without laying it out again; a frame count
// change also needs Layout, which OnFrameCountEnter and OnUndo call.
void CActionWnd::Changed()
{
    view.frameCount = state.live.frameCount;
    view.firstFrame = state.live.firstFrame;
    view.firstRow = state.live.firstRow;
    view.actorCount = list_count(&state.actors);
    UpdateScrollBars();
    UpdateCommands();
    update();
}

void CActionWnd::resizeEvent(QResizeEvent* event)
{
    CDialogBase::resizeEvent(event);
    // Layout runs only after OnInitDialog, once the controls have been filled.
    if (initialized) {
        RecordPlacement();
        Layout();
    }
}

void CActionWnd::moveEvent(QMoveEvent* event)
{
    CDialogBase::moveEvent(event);
    RecordPlacement();
}

void CActionWnd::changeEvent(QEvent* event)
{
    CDialogBase::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        RecordPlacement();
}

// The star shows when the text is not a number or differs from the stored count; for example,
// typing 120 while the count is 100 shows it.
void CActionWnd::UpdateFrameCountStar()
{
    bool ok = false;
    const int typed = frameCountEdit->text().toInt(&ok);
    const bool star = !ok || typed != state.live.frameCount;
    frameCountLabel->setText(star ? "Frame Count *" : "Frame Count");
}

// Text that is not a number or is below 1 reports too small, and above ACTION_MAX_FRAMES reports
// too large; set_frame_count may still refuse. On failure the text is selected for retyping.
// Returns whether the count was set.
bool CActionWnd::OnFrameCountEnter()
{
    bool ok = false;
    const long typed = frameCountEdit->text().trimmed().toLong(&ok);
    bool set = false;
    if (!ok || typed < 1)
        report_message("Frame count too small");
    else if (typed > ACTION_MAX_FRAMES)
        report_message("Frame count too large");
    else
        set = set_frame_count(&state, int(typed));
    if (set) {
        Changed();
        Layout();
    } else {
        frameCountEdit->selectAll();
    }
    UpdateFrameCountStar();
    return set;
}

// Escape puts back the stored count and discards the typed text.
void CActionWnd::OnFrameCountEscape()
{
    frameCountEdit->setText(QString::number(state.live.frameCount));
    frameCountEdit->selectAll();
}

void CActionWnd::OnLooping()
{
    // The box is set to what set_looping returns, so a refused change puts the tick back.
    loopingBox->setChecked(set_looping(&state, loopingBox->isChecked() ? 1 : 0) != 0);
    UpdateCommands();
}

void CActionWnd::OnUndo()
{
    if (!state.undoAvailable)
        return;
    // Swaps the live state with the undo copy; the controls are then refreshed from the restored
    // values before the view is updated and laid out.
    undo_swap(&state);
    frameCountEdit->setText(QString::number(state.live.frameCount));
    loopingBox->setChecked(state.live.looping != 0);
    UpdateFrameCountStar();
    Changed();
    Layout();
}

bool CActionWnd::eventFilter(QObject* watched, QEvent* event)
{
    // While a drag loop runs, every filtered event goes to DragFilter instead.
    if (dragLoop)
        return DragFilter(watched, event);
    if (watched == frameCountEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OnFrameCountEnter();
            // Enter and Escape are consumed here, so they never reach the dialog's default-button
            // or reject handling.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            OnFrameCountEscape();
            return true;
        }
    }
    return CDialogBase::eventFilter(watched, event);
}

bool CActionWnd::IsCommandEnabled(int id) const
{
    // While busy every command is disabled, OK and Cancel included.
    if (busy)
        return false;
    switch (id) {
    case ACTION_DELETE:
    case ACTION_CUT:
    case ACTION_COPY:
        return can_delete(state);
    case ACTION_PASTE:
        return can_paste(state, clipboard);
    case ACTION_PROPERTIES:
        return state.live.selection.focus || state.live.currentActor;
    case ACTION_UNDO:
        return state.undoAvailable;
    case ACTION_MOVE_UP:
        return can_move_up(state);
    case ACTION_MOVE_DOWN:
        return can_move_down(state);
    case int(IDOK):
    case int(IDCANCEL):
        return true;
    default:
        return false;
    }
}

void CActionWnd::UpdateCommands()
{
    for (auto& [id, action] : actions)
        action->setEnabled(IsCommandEnabled(id));
}

bool CActionWnd::SendCommand(int id)
{
    if (!IsCommandEnabled(id))
        return false;
    // Wraps EffectBarFits so paste can ask whether an effect bar fits a given actor.
    const auto effect_fits = [this](const Bar* bar, const Actor* actor) {
        return EffectBarFits(bar, actor);
    };
    switch (id) {
    case ACTION_DELETE:
        delete_selection(&state);
        break;
    case ACTION_CUT:
    case ACTION_COPY:
        cut_or_copy(&state, &clipboard, id == ACTION_CUT);
        break;
    case ACTION_PASTE:
        paste(&state, clipboard, effect_fits, view.rows);
        break;
    case ACTION_PROPERTIES:
        OnProperties();
        break;
    case ACTION_UNDO:
        OnUndo();
        break;
    case ACTION_MOVE_UP:
    case ACTION_MOVE_DOWN:
        move_actor(&state, id == ACTION_MOVE_UP, view.rows);
        break;
    // OK and Cancel end the dialog and return without calling Changed.
    case int(IDOK):
        done(int(IDOK));
        return true;
    case int(IDCANCEL):
        done(int(IDCANCEL));
        return true;
    }
    Changed();
    return true;
}

void CActionWnd::closeEvent(QCloseEvent* event)
{
    // The close is ignored here; reject then decides whether the dialog ends.
    event->ignore();
    reject();
}

void CActionWnd::reject()
{
    // Closing the window (also Escape reaching the dialog) asks when the
    // edit has changed anything.
    if (busy)
        return;
    // An unmodified edit ends as Cancel without asking.
    if (!state.live.modified) {
        done(int(IDCANCEL));
        return;
    }
    MessageRequest request;
    request.text = "Keep Changes ?";
    request.buttons = MESSAGE_YES_NO_CANCEL;
    request.icon = ICON_QUESTION;
    // Yes keeps the edit as OK, No discards it as Cancel, and any other answer leaves the dialog
    // open.
    const int answer = show_message(request);
    if (answer == ANSWER_YES)
        done(int(IDOK));
    else if (answer == ANSWER_NO)
        done(int(IDCANCEL));
}
