#pragma once
// A check the walks make of the data after every step: the objects on the
// clipboard have left the scene, so none of them (in a cut group, none of
// its members) may keep a display cache or the solid view's records of it.
// The views free those records on their own; one left on the clipboard is
// freed twice when the view drops it and the clipboard is emptied.
#include "core/model/object.h"
#include "editors/common/c3d_editor.h"

#include <string>

inline std::string clipboard_view_data(const C3DEditor* editor)
{
    if (!editor)
        return {};
    std::string held;
    for (Object* top = first_object(&editor->clipboardList); top;
         top = next_object(top, &editor->clipboardList))
        for (Object* o = top; o; o = next_in_subtree(o, top)) {
            if (o->cache)
                held +=
                    std::string("\"") + o->name + "\" on the clipboard keeps its display cache\n";
            if (o->shade)
                held += std::string("\"") + o->name +
                        "\" on the clipboard keeps the solid view's records of it\n";
        }
    return held;
}
