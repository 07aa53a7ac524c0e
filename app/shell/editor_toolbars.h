// The toolbars of the current editor in the main frame: made from the
// editor kind's layouts when the editor becomes current, placed by the
// docking state the kind saved last (or on their own sides), and taken down
// when the editor leaves or another editor's bars go up, which saves their
// docking state and customised buttons into the kind's set for its next
// activation.
#pragma once

#include <memory>
#include <vector>

class CCustomToolBar;
class CMainFrame;
class QWidget;
struct ToolBarSet;

class CEditorToolBars {
public:
    CEditorToolBars() = default;
    ~CEditorToolBars();
    CEditorToolBars(const CEditorToolBars&) = delete;
    CEditorToolBars& operator=(const CEditorToolBars&) = delete;

    // Takes the bars up now down, then makes a toolbar in the frame for
    // each layout of the set, in list order; the first failure stops. 1, or
    // 0 after a failure.
    int Create(CMainFrame* frame, int editorKind, ToolBarSet& set);
    // Applies the set's saved docking state; returns 1 when there was one.
    // Toolbars it does not place are docked on their own sides.
    int Place();
    // Saves the docking state and the bars' buttons into their set and
    // takes the toolbars out of the frame; nothing when none is up. They
    // are deleted once control is back in the event loop, since a button of
    // theirs may be what switched the editor or ended the program.
    void Remove();
    // Runs the Toolbars dialog over these toolbars and their set's layouts.
    void RunToolbarsDialog();

    std::vector<CCustomToolBar*>& List() { return toolbars_; }
    const std::vector<CCustomToolBar*>& List() const { return toolbars_; }
    bool Empty() const { return toolbars_.empty(); }
    // The editor kind whose bars are up; 0 when none are.
    int Kind() const { return toolbars_.empty() ? 0 : kind_; }

private:
    CMainFrame* frame_ = nullptr;
    ToolBarSet* set_ = nullptr;
    int kind_ = 0;
    std::vector<CCustomToolBar*> toolbars_;
    // Holds the bars taken down until their deferred deletion, out of the
    // frame's window tree; deletes any still waiting when this goes.
    std::unique_ptr<QWidget> retired_;
};
