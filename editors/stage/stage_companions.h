// What the Stage editor hands to the windows and dialogs it opens beside
// itself that belong with the Action editor (editors/stage/action/): the
// Action editor, which edits a copy of the project and gives it back only
// on OK, and the bar dialogs that the object commands reuse (Actor Info,
// Light Source Info, Object File Info). The Stage editor works against this
// small interface; the Action editor's folder provides it.
#pragma once

#include "core/kernel/list.h"

#include <cstdint>
#include <memory>

class EditorHost;
class QWidget;
struct Actor;
struct Bar;
struct Object;

// The project as the Action editor gets it and gives it back: a copy of the
// actor list (owned here), the frame count and looping.
struct ActionHandOver {
    ActionHandOver();
    ~ActionHandOver();
    ActionHandOver(const ActionHandOver&) = delete;
    ActionHandOver& operator=(const ActionHandOver&) = delete;

    List actors;
    uint16_t frameCount = 0;
    uint16_t looping = 0;
    int currentFrame = 0;
};

class StageCompanions {
public:
    virtual ~StageCompanions() = default;

    // Whether an Action editor is there to open.
    virtual bool HasActionEditor() const = 0;
    // Runs the Action editor modally on the hand-over, in the host's frame;
    // 1 after OK, with the edited project in the hand-over; 0 after Cancel
    // (the hand-over's copy is then of no use). While the window runs it is
    // the host's companion window (host->SetCompanionWindow(window), null
    // again afterwards), which keeps the frame's shortcut keys off it and
    // a second Action Dialog from opening.
    virtual int RunActionEditor(ActionHandOver& handOver, EditorHost* host, QWidget* parent) = 0;

    // The bar dialogs. Each edits in place and returns 1 after OK (the
    // values written), 0 after Cancel, and -1 when there is no such dialog
    // (the caller goes on with the values as they are).
    // "Actor Info": the actor's name (18 bytes) and layer. A name that
    // another actor of `actors` than `self` uses, or a reserved one, is
    // refused.
    virtual int EditActorInfo(char* name, uint16_t* layer, const List* actors, const Actor* self,
                              QWidget* parent) = 0;
    // "Light Source Info" on a light bar, frames within lowest..highest.
    virtual int EditLightBar(Bar* bar, int lowest, int highest, QWidget* parent) = 0;
    // "Object File Info" on an object-file bar; `object` lists the states,
    // which the host's Select State dialog shows on Browse.
    virtual int EditObjectFileBar(Bar* bar, int lowest, int highest, Object* object,
                                  EditorHost* host, QWidget* parent) = 0;
};

// The companions of editors/stage/action/: its window and bar dialogs
// (stage_companions_action.cpp).
std::unique_ptr<StageCompanions> make_stage_companions();
