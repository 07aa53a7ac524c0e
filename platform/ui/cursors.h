// Cursors and the beep: the arrow, the wait cursor held by a guard for the
// length of long work, the cursor of the editors' panes.
#pragma once

#include <QCursor>

class QWidget;

// Shows the wait cursor over the whole program while it lives (nothing
// without a window system).
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the wait cursor again after a message box or dialog replaced it.
    void Restore();

private:
    bool shown_;
};

// Gives the widget the arrow cursor.
void set_arrow_cursor(QWidget* widget);

// The cross-hair cursor the quad-view panes show.
QCursor pane_cursor();

// The system's warning sound.
void beep();
