// Helpers shared by the pick operations: the picked-list membership and the
// flag bytes, count, index array and highlight cursor of one element kind.
#pragma once

#include "editors/common/pick_context.h"

bool in_picked_list(const CPickContext* ctx, const Object* object);
// Unlinks a listed object from the picked list, count - 1.
void pick_list_remove(CPickContext* ctx, Object* object);

// One kind of element of the current object (faces, edges, points) or the
// knots of the edited path. Marks are null and count 0 when there are none.
struct ElementSet {
    int items = ITEMS_NONE;
    uint8_t* marks = nullptr;
    int count = 0;
    uint16_t* cursor = nullptr; // the highlight cursor of the kind
};
ElementSet element_set(CPickContext* ctx, int items);

// Picks or unpicks one element of the kind, with the cascade of picking.
int pick_element(CPickContext* ctx, int items, int index);
int unpick_element(CPickContext* ctx, int items, int index);
