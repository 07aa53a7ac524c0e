// The Stage editor's companion dialogs for tests that build a project by
// code: the bar dialogs answer nothing, so lights and loaded objects keep
// the values they are made with, and there is no Action editor.
#pragma once

#include "editors/stage/stage_companions.h"

class NoBarDialogs : public StageCompanions {
public:
    bool HasActionEditor() const override { return false; }
    int RunActionEditor(ActionHandOver&, EditorHost*, QWidget*) override { return 0; }
    int EditActorInfo(char*, uint16_t*, const List*, const Actor*, QWidget*) override { return -1; }
    int EditLightBar(Bar*, int, int, QWidget*) override { return -1; }
    int EditObjectFileBar(Bar*, int, int, Object*, EditorHost*, QWidget*) override { return -1; }
};
