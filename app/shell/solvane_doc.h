// The document and the plain view. No file goes through the document: the
// editors own their data. Its one duty is to tie the closing of the main
// frame to the current editor. The plain view fills the frame only between
// start-up and the first editor's activation.
#pragma once

#include "platform/ui/command.h"

#include <QWidget>

class CEditorSwitch;

class CSolvaneDoc : public CCmdTarget {
public:
    // editors holds the current editor (null: there is none);
    // destroyMainWindow removes the main window once the editor is gone.
    explicit CSolvaneDoc(CEditorSwitch* editors = nullptr,
                         std::function<void()> destroyMainWindow = {});

    int IsModified() const { return modified_; }
    void SetModifiedFlag(int modified = 1) { modified_ = modified; }

    // Whether the main frame may close: the current editor is asked.
    int CanCloseFrame();
    // The frame is closing: the current editor is deactivated and deleted
    // before the main window goes, so that no editor outlives the frame.
    void OnCloseDocument();

private:
    CEditorSwitch* editors_;
    std::function<void()> destroyMainWindow_;
    int modified_ = 0;
};

class CSolvaneView : public QWidget {
public:
    explicit CSolvaneView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
