// Object/Slice: cuts the picked objects against each other along every line
// where their faces meet and returns the pieces as children of a new axis
// object "PARTS". The work is exact (16.16 coordinates, 64- and 96-bit
// integer tests) and can be stopped with Esc. Nothing of the picked objects
// is changed here: the editor deletes them and adds the result only once this
// returns it.
//
// The Detail editor's Object/Slice (detail_slice_command.cpp): after the
// state-loss question, slice_collect_objects gathers the picked objects (with
// their descendants in pick mode Groups), slice_objects cuts them with the
// editor's interrupt test, status text and undo question as hooks, and with
// a result the editor deletes the picked objects, makes the name unique, adds
// PARTS to its object list, restarts the solid view and draws it.
#pragma once

struct List;
struct Object;

// What the slice needs of the editor that runs it.
struct SliceHooks {
    void* context = nullptr;
    // 1 when the user asked to stop (Esc): the framework's interrupt test.
    int (*check_interrupt)(void* context) = nullptr;
    // Shows a text in the status bar while the slice runs; null restores the
    // idle text.
    void (*show_status)(void* context, const char* text) = nullptr;
    // The editor's undo copy; 0 when the user declined to go on without one.
    int (*ask_undo)(void* context) = nullptr;
};

// How a slice ended, beyond the result codes of the steps.
enum SliceOutcome {
    SLICE_OUTCOME_NO_MEMORY = 0, // "Not enough memory" was shown
    SLICE_OUTCOME_DONE = 1,      // the PARTS object is returned
    SLICE_OUTCOME_ABORTED = 2,   // Esc, nothing shown
    SLICE_OUTCOME_FAILED = 3,    // a refusal or a geometric failure, its message shown
    SLICE_OUTCOME_DECLINED = 4,  // the user declined to go on without undo
};

extern const char* const SLICE_MSG_STATUS;
extern const char* const SLICE_MSG_TOO_FAR;
extern const char* const SLICE_MSG_TOO_SPREAD;

// The objects a slice of the picked objects takes (the list links them
// through their pick nodes), in pick order, each once; with descendants (pick
// mode Groups) each picked object is followed by its subtree. A block of
// *count objects to be freed with slice_free_objects, or null when memory ran
// out (told) or nothing is picked (*count 0).
Object** slice_collect_objects(const List* picked, bool with_descendants, int* count);
void slice_free_objects(Object** objects, int count);

// Slices the objects (each taken once, its own geometry only). The new PARTS
// object, in no list, or null with *outcome telling why; every message has
// been shown once.
Object* slice_objects(Object* const* objects, int count, const SliceHooks& hooks, int* outcome);
