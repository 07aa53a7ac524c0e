// A frame for editors under test: records every call into a log and
// answers as the test tells it. No window, no panes.
#pragma once

#include "display/pane_projection.h"
#include "editors/common/editor_host.h"
#include "editors/common/generic_editor.h"

#include <string>
#include <vector>

// Every override appends one string built from its arguments to log, so tests compare the log with
// expected step lists; menuAnswer, indicatorAnswer and viewsAnswer set what SetEditorMenu,
// SetIndicators and RecalcViews return, by default success, while the pane and view calls do
// nothing or give fixed answers.
class FakeEditorHost : public EditorHost {
public:
    CGenericEditor* Editor() const override { return editor; }
    void SetEditor(CGenericEditor* e) override
    {
        log.push_back(e ? "SetEditor" : "SetEditor(null)");
        editor = e;
    }
    int SetEditorMenu(unsigned menuId, unsigned titleId) override
    {
        log.push_back("Menu" + std::to_string(menuId) + "/" + std::to_string(titleId));
        return menuAnswer;
    }
    void RemoveEditor(CGenericEditor* e) override
    {
        // Only the editor now shown is removed, which also clears the toolbars; any other one is
        // logged as "(other)" and changes nothing.
        log.push_back(e == editor ? "RemoveEditor" : "RemoveEditor(other)");
        if (e == editor) {
            toolbarKind = 0;
            editor = nullptr;
        }
    }
    bool SetIndicators(const unsigned* ids, int count) override
    {
        log.push_back("Indicators" + std::to_string(count));
        // ids must hold count entries; they are kept so a test can compare them after the call.
        indicators.assign(ids, ids + count);
        return indicatorAnswer;
    }
    void SetPaneText(unsigned paneId, const char* text) override
    {
        // text must not be null here, unlike SetStatusText, which logs "null".
        log.push_back("PaneText" + std::to_string(paneId) + "=" + text);
    }
    void SetStatusText(unsigned paneId, const char* text) override
    {
        log.push_back("StatusText" + std::to_string(paneId) + "=" + (text ? text : "null"));
    }
    void SetStatusMessage(const char* text, bool) override
    {
        log.push_back(std::string("Message=") + (text ? text : "null"));
    }
    int ShowToolBars(int editorKind) override
    {
        log.push_back("ToolBars" + std::to_string(editorKind));
        // HasToolBars reads this, so a kind of 0 counts as no toolbars.
        toolbarKind = editorKind;
        return 1;
    }
    bool HasToolBars() const override { return toolbarKind != 0; }
    void RunToolbarsDialog() override { log.push_back("ToolbarsDialog"); }
    int RecalcViews() override
    {
        log.push_back("RecalcViews");
        return viewsAnswer;
    }
    int SetViewLayout(int quad, int kind) override
    {
        log.push_back("Layout" + std::to_string(quad) + "/" + std::to_string(kind));
        return 1;
    }
    int ViewsReady() const override { return 0; }
    int QuadLayout() const override { return 1; }
    CPaneCanvas* PaneCanvas(int) override { return nullptr; }
    void InvalidatePane(int, const Rect*) override {}
    void UpdateAllPanes() override {}
    void UpdateViewScale() override {}
    PaneViewSetup& ViewSetup() override { return view; }
    int IsPointOutside(const Vector&) const override { return 0; }

    std::vector<std::string> log;
    CGenericEditor* editor = nullptr;
    std::vector<unsigned> indicators;
    int toolbarKind = 0;
    int menuAnswer = 1;
    bool indicatorAnswer = true;
    int viewsAnswer = 1;
    PaneViewSetup view;
};
