// The toolbars of one editor in the main frame: made from the editor kind's
// layouts when the editor becomes current, placed by the docking state the
// kind saved last (or on their own sides), and taken down when the editor
// leaves, which saves their docking state for its next activation.
#pragma once

#include <vector>

class CCustomToolBar;
class CMainFrame;
struct ToolBarSet;

class CEditorToolBars {
public:
    CEditorToolBars() = default;
    ~CEditorToolBars();
    CEditorToolBars(const CEditorToolBars&) = delete;
    CEditorToolBars& operator=(const CEditorToolBars&) = delete;

    // A toolbar in the frame for each layout of the set, in list order
    // (toolbars of an earlier activation are taken down first); the first
    // failure stops. 1, or 0 after a failure.
    int Create(CMainFrame* frame, ToolBarSet& set);
    // Applies the set's saved docking state; returns 1 when there was one.
    // Toolbars it does not place are docked on their own sides.
    int Place(const ToolBarSet& set);
    // Saves the docking state into the set and deletes the toolbars.
    void Remove(ToolBarSet& set);
    // Runs the Toolbars dialog over these toolbars and the set's layouts.
    void RunToolbarsDialog(int editorKind, ToolBarSet& set);

    std::vector<CCustomToolBar*>& List() { return toolbars_; }
    bool Empty() const { return toolbars_.empty(); }

private:
    CMainFrame* frame_ = nullptr;
    std::vector<CCustomToolBar*> toolbars_;
};
