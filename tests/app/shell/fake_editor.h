// A test editor that records every call into a shared log and answers as
// the test tells it.
#pragma once

#include "editors/common/generic_editor.h"
#include "editors/common/view_settings.h"

#include <string>
#include <vector>

// State shared by a test and every FakeEditor bound to it. Each editor keeps a reference to it and
// writes to it even from its destructor, so the script must outlive all of them. The log keeps
// entries across editors in call order, each prefixed with the editor's name.
struct FakeEditorScript {
    std::vector<std::string> log;
    // Returned unchanged by CanClose and Activate, so a test sets these before the call it wants
    // to steer.
    int canClose = 1;
    int activate = 1;
    int onIdle = 0;      // answer of OnIdle
    int onFirstIdle = 0; // answer of OnFirstIdle
    // Read only in the constructor and copied into the editor, so a change affects only editors
    // created afterwards.
    int pendingFirstIdle = 0;
    // Counted by the constructor and destructor; their difference is the number of editors still
    // alive on this script.
    int created = 0;
    int deleted = 0;
    // The settings the last editor was given, and whether it had them when
    // it was activated.
    EditorSettings* startedFrom = nullptr;
    // Rewritten on every Activate: true when that same editor received StartFrom before being
    // activated.
    bool settingsBeforeActivation = false;
};

class FakeEditor : public CGenericEditor {
public:
    // pendingFirstIdle here is the inherited member, seeded from the script at construction.
    FakeEditor(FakeEditorScript& script, std::string name) : script_(script), name_(std::move(name))
    {
        ++script_.created;
        pendingFirstIdle = script_.pendingFirstIdle;
    }
    ~FakeEditor() override
    {
        ++script_.deleted;
        // The delete entry is logged after any Deactivate, so a test can check that teardown order
        // from the log alone.
        script_.log.push_back(name_ + ".delete");
    }

    // Kept in two places: the script holds the settings of whichever editor was started last, and
    // the editor keeps its own for the check in Activate.
    void StartFrom(EditorSettings& settings) override
    {
        script_.startedFrom = &settings;
        startedFrom_ = &settings;
    }
    // The log entry and the settings check are made before the base class runs. The scripted
    // answer is returned whatever the base call did.
    int Activate(EditorHost& host) override
    {
        script_.log.push_back(name_ + ".Activate");
        script_.settingsBeforeActivation = startedFrom_ != nullptr;
        CGenericEditor::Activate(host);
        return script_.activate;
    }
    int CanClose() override
    {
        script_.log.push_back(name_ + ".CanClose");
        return script_.canClose;
    }
    void Deactivate() override
    {
        script_.log.push_back(name_ + ".Deactivate");
        CGenericEditor::Deactivate();
    }
    int OnIdle(long count) override
    {
        // The idle count is appended to the entry, so OnIdle(3) on an editor named "fake" logs
        // "fake.OnIdle3".
        script_.log.push_back(name_ + ".OnIdle" + std::to_string(count));
        return script_.onIdle;
    }
    int OnFirstIdle() override
    {
        script_.log.push_back(name_ + ".OnFirstIdle");
        return script_.onFirstIdle;
    }
    void OnViewsResizing() override { script_.log.push_back(name_ + ".Resizing"); }
    void OnViewsResized() override { script_.log.push_back(name_ + ".Resized"); }
    // Both numbers go into the entry: layout 4 with mask 15 logs "fake.Layout4/15", which is what
    // the frame tests search for.
    void SetPaneLayout(int layout, int mask) override
    {
        script_.log.push_back(name_ + ".Layout" + std::to_string(layout) + "/" +
                              std::to_string(mask));
    }
    void SetupPerspCamera() override { script_.log.push_back(name_ + ".Camera"); }
    void InvalidateViews() override { script_.log.push_back(name_ + ".Invalidate"); }
    // Only the activation state is logged; both widget pointers and the last argument are ignored.
    void OnFrameActivate(QWidget*, int state, QWidget*, int) override
    {
        script_.log.push_back(name_ + ".FrameActivate" + std::to_string(state));
    }
    void OnCancelMode(QWidget*) override { script_.log.push_back(name_ + ".CancelMode"); }

    const std::string& Name() const { return name_; }

private:
    // A reference, so a FakeEditor cannot be rebound to another script.
    FakeEditorScript& script_;
    std::string name_;
    EditorSettings* startedFrom_ = nullptr;
};
