// Functions/Applique: the points of the first picked object pushed in or
// out along the levels of a brush image chosen in the Applique Controls
// dialog. Edit Axes closes the dialog while the brush axes, carried by a
// temporary child object, are moved in the panes with the transform tool;
// when the tool ends the axes go back into the brush and the dialog shows
// again.
#pragma once

#include "core/kernel/list.h"

#include <QPointer>

#include <memory>

class CAppliqueDlg;
class CDetailEditor;
struct AppliqueBrush;
struct FrameSize;
struct Object;

// The editor's wait for the brush axes: the dialog kept meanwhile, the
// object, the temporary axes object and the picks set aside while it is
// picked alone.
struct AppliqueSession {
    AppliqueSession() { list_new(&setAside); }
    QPointer<CAppliqueDlg> dialog; // owned
    Object* object = nullptr;
    Object* axesObject = nullptr;
    List setAside;
    int setAsideCount = 0;
    bool picksSetAside = false;
    // Alive while the session is: a step posted for an ended session (or a
    // gone editor) finds it expired and does nothing.
    std::shared_ptr<int> token = std::make_shared<int>(0);
};

// Makes the dialog for the object and runs it.
void applique_start(CDetailEditor& editor, Object* object);
// Runs the dialog (owned) until it ends: on OK the brush displaces the
// object, or with Edit Axes the axes edit starts and the dialog is kept.
void applique_run(CDetailEditor& editor, CAppliqueDlg* dialog);
// Begins the axes edit: the editor waits with the dialog while the transform
// tool runs on the axes. False when it could not start ("Not enough memory"
// when the axes object could not be made); the dialog may then show again.
bool applique_begin_axes_edit(CDetailEditor& editor, CAppliqueDlg* dialog);
// Ends the axes edit (accepted: the tool kept its change, and the axes stop
// following the wrap method) and shows the dialog again.
void applique_step(CDetailEditor& editor, int accepted);
// The transform tool has finished during the axes edit: the step runs once
// the tool has left the editor.
void applique_post_step(CDetailEditor& editor, int accepted);
// The editor goes: the axes edit ends without its dialog showing again.
void applique_abandon(CDetailEditor& editor);
// Displaces the object by the brush. 0 when the image cannot be loaded
// ("Error loading brush") or the undo copy was declined.
int applique_deform(CDetailEditor& editor, Object* object, const AppliqueBrush& brush);
// Transform Axes: the Transformation dialog on a temporary object carrying
// the axes (given in the object's coordinates); true when it moved them.
bool applique_transform_axes(CDetailEditor& editor, Object* object, FrameSize& axes);
