// Transforms applied to objects: one object for good or for the display
// only, an editor's picked list by the pick rules, the move of an object to
// the frame its pending frame block holds, and the visibility reset.
// Headless: the caller hands its solid-view hooks and its picked list.
#pragma once

#include "editors/common/transform.h"

struct List;
struct Object;
struct ObjectEditorHooks;

// Moves one object for good: its brushes and textures with it (unless
// axes-only), origin and axes, points and knots (unless axes-only; path
// handles rescaled with the scale flag), its size with the scale flag, then
// its display cache.
void transform_object(const Transform* tf, Object* object, const ObjectEditorHooks* hooks);

// Writes the transformed glyphs (origin, axis tips, lengthened tips) and,
// unless axes-only, the box corners and point records into the object's
// display cache; the object itself is left as it is.
void preview_object(const Transform* tf, Object* object);

// The picked objects (an editor's list linked through the pick nodes) except
// the reference object, then the reference object. In pick mode 0 (Groups),
// unless axes-only, every descendant of each picked object too; axes-only
// moves only the first picked object. The reference object's callback runs
// once it is moved (preview 0).
void transform_picked_objects(const Transform* tf, const List* picked, int pickMode,
                              const ObjectEditorHooks* hooks);
// The same for the display only; the callback runs with preview 1 and the
// reference object's frame set to the transformed one meanwhile.
void preview_picked_objects(const Transform* tf, const List* picked, int pickMode);

// Moves the object from its frame and size to the target frame and size of
// its pending frame block (the stage's frame copy), with its descendants when
// asked; then the object takes the target frame and size, except a ground.
// 0 when the object has no pending frame block.
int axes_to_transform(Object* object, int withChildren, const ObjectEditorHooks* hooks);

// Shows every point and edge in all four panes and clears their picked and
// highlighted bits (for spheres and grounds the edges keep their view masks).
// 1 when any view mask changed.
int show_all_elements(Object* object);
