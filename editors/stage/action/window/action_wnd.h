// The Action editor's window: the project's timeline, one row of nine
// tracks per actor over the frames, with a toolbar of edit commands, the
// Frame Count edit and the Looping box. It edits a copy of the project (the
// edit list, frame count and looping that its opener hands in) and the
// opener takes the copy back only when the window ends with OK. The model
// of the timeline (geometry, selection, undo, drags, edits) is the plain
// code beside this folder; the window paints it and feeds it events.
#pragma once

#include "editors/stage/action/action_edit.h"
#include "editors/stage/action/action_state.h"
#include "editors/stage/action/dialogs/bar_dialog.h"
#include "editors/stage/action/drag_range.h"
#include "editors/stage/action/timeline.h"
#include "platform/ui/dialog.h"

#include <QFont>
#include <QPointer>

#include <functional>
#include <map>

class QAction;
class QCheckBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QTimer;
class QToolBar;

// The window's commands.
enum ActionCommand : int {
    ACTION_DELETE = 33060,
    ACTION_PROPERTIES = 33061,
    ACTION_MOVE_UP = 33062,
    ACTION_CUT = 33085,
    ACTION_COPY = 33086,
    ACTION_PASTE = 33087,
    ACTION_UNDO = 33088,
    ACTION_MOVE_DOWN = 33091,
};

// The window's place and size (without the toolbar), kept between runs;
// a width or height of 0 or less means none is kept.
struct ActionPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int maximized = 0;
};

// What the window uses of the program around it besides the bar dialogs'
// services: the object and effect-module file dialogs (which start in the
// remembered folders), the subgroup list of an object for effect modules,
// and where the placement is kept. Any may be missing.
struct ActionServices {
    std::function<bool(QWidget* parent, std::string& path)> openObjectFile;
    std::function<bool(QWidget* parent, std::string& path)> openEffectModule;
    // Chooses a subgroup of the object; true with its name (at most 17
    // characters).
    std::function<bool(QWidget* parent, Object* object, std::string& name)> chooseSubgroup;
    ActionPlacement* placement = nullptr;
};

class CActionWnd : public CDialogBase {
    Q_OBJECT
public:
    explicit CActionWnd(QWidget* parent = nullptr);
    ~CActionWnd() override;

    // The project: the edit list (owned) with its frame count and looping.
    // The opener fills them before the run and reads them after OK.
    List* EditList() { return &state.actors; }
    int frameCount() const { return state.live.frameCount; }
    int looping() const { return state.live.looping; }
    void SetProject(int frameCount, int looping);

    // Runs the window modally; IDOK or IDCANCEL. The undo copy and the
    // clipboard are gone afterwards, and so is the edit list unless OK.
    int DoModal();

    BarDialogServices dialogServices;
    ActionServices services;

    // The command's update rule and the command itself (as the toolbar and
    // the keys send it); false when the rule refused it.
    bool IsCommandEnabled(int id) const;
    bool SendCommand(int id);

    // Frame Count edit: Enter takes the number, Escape restores it.
    bool OnFrameCountEnter();
    void OnFrameCountEscape();

    // Bar and actor properties: 1 when something changed.
    int EditBarProperties(Bar* bar, Actor* actor, int row, int track, int lo, int hi,
                          bool takeUndo);
    // Adds a bar (or on the "<new>" row an actor) over start..end; 1 when
    // added and selected.
    int AddAction(int row, int track, int start, int end, Actor* actor, Node* after);
    // The subgroup chooser handed to effect modules; the chosen name or null.
    const char* PickSubgroup();

    // What the window shows; for painting and for its tests.
    const TimelineView& View() const { return view; }
    const ActionState& State() const { return state; }
    QToolBar* ToolBar() const { return toolbar; }
    QLineEdit* FrameCountEdit() const { return frameCountEdit; }
    QLabel* FrameCountLabel() const { return frameCountLabel; }
    QCheckBox* LoopingBox() const { return loopingBox; }
    QAction* CommandAction(int id) const;
    bool IsBusy() const { return busy; }

    // Lays the timeline out again (after resizing or a change of counts).
    void Layout();

protected:
    bool OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    friend struct ActionWndPainter;

    void BuildToolBar();
    void UpdateCommands();
    void UpdateScrollBars();
    void OnScroll(bool horizontal, int action);
    bool ScrollKey(int key, bool ctrl);
    void SetFirstFrame(int frame);
    void SetFirstRow(int row);
    void Changed(); // repaint, lay out and update the commands after an edit
    void UpdateFrameCountStar();
    // Notes the window's place, size and maximised state in the kept
    // placement (while the window runs).
    void RecordPlacement();
    void OnLooping();
    void OnUndo();
    void OnProperties();
    bool EditEffectBar(Bar* copy, Actor* actor, int lo, int hi);
    bool NameTaken(const Actor* actor, const std::string& name) const;
    // Whether the effect bar's module is of the kind the actor takes.
    bool EffectBarFits(const Bar* bar, const Actor* actor) const;
    void FillFromStage(Bar* bar, int kind, Actor* actor);

    // The drag loop: runs until the drag ends; true when accepted.
    bool DragRangeLoop(int anchor, int row, int track, int* start, int* end, int lo, int hi,
                       Bar* bar, Actor* actor);
    void DragPointer(QPoint at, bool buttonUp);
    void DragTick();
    bool DragFilter(QObject* watched, QEvent* event);
    void LeftButtonDown(QPoint at, bool shift);

    ActionState state;
    ActionClipboard clipboard;
    TimelineView view;
    QFont font;
    bool fontMade = false;
    int rightMargin = 0;
    int bottomMargin = 0;
    bool initialized = false;
    bool maximizePending = false; // a kept maximised state, applied once idle
    bool busy = false;

    QToolBar* toolbar;
    std::map<int, QAction*> actions;
    QLineEdit* frameCountEdit;
    QLabel* frameCountLabel;
    QCheckBox* loopingBox;
    class QScrollBar* hScroll;
    class QScrollBar* vScroll;

    // The running drag.
    DragRange drag;
    QTimer* dragTimer;
    QEventLoop* dragLoop = nullptr;
    QPoint dragPointer;
    long dragClockMs = 0; // advanced by the 50 ms ticks
    std::function<void()> dragShow;

    // The effect module's subgroup chooser: the bar being edited.
    Actor* subgroupActor = nullptr;
    int subgroupFrame = 0;
    char subgroupName[18] = {};
};
