// Objects, pick lists and message capture for the shaping tests
// (deformations, conformations, deform tools, mold).
#pragma once

#include "core/kernel/list.h"
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "tests/geometry/mesh/mesh_builders.h"

#include <cstring>
#include <string>
#include <vector>

// An object with these points and nothing else, at the world origin.
inline ObjectPtr make_points(std::initializer_list<Vector> points)
{
    return make_mesh(points, {}, {});
}

// A pick list over objects, in order, linked through their pick nodes.
struct PickList {
    List list;
    explicit PickList(std::initializer_list<Object*> objects)
    {
        list_new(&list);
        for (Object* o : objects)
            list_add_tail(&list, &o->pick_node);
    }
    ~PickList()
    {
        while (list_rem_head(&list)) {
        }
    }
};

// An object list that owns its objects.
struct OwnedList {
    List list;
    OwnedList() { list_new(&list); }
    ~OwnedList() { free_object_list(&list, nullptr); }
    Object* add(Object* o)
    {
        list_add_tail(&list, &o->node);
        return o;
    }
};

inline void set_name(Object* o, const char* name)
{
    std::memset(o->name, 0, NAME_SIZE);
    std::strncpy(o->name, name, NAME_SIZE - 1);
}

// Records every message shown while it lives.
struct MessageLog {
    std::vector<std::string> texts;
    MessageSink previous;
    MessageLog()
    {
        previous = set_message_sink([this](const MessageRequest& r) {
            texts.push_back(r.text);
            return default_answer(r.buttons, r.default_button);
        });
    }
    ~MessageLog() { set_message_sink(previous); }
};

#include "core/kernel/memory.h"

// A path object named name with knots at these positions, every knot's
// axes the world's, each segment as long as the distance to the next knot
// (the Hermite curve of two knots on one line with that handle is the
// straight line between them, run at an even pace).
inline Object* make_straight_path(const char* name, std::initializer_list<Vector> positions,
                                  bool closed = false)
{
    Object* path = new_object();
    set_name(path, name);
    path->type = SHAPE_PLAIN | TYPE_PATH | (closed ? TYPE_CLOSED_PATH : 0);
    const int n = int(positions.size());
    path->knots = static_cast<Knot*>(mem_alloc(sizeof(Knot) * n, MEMF_CLEAR));
    path->knot_count = uint16_t(n);
    int i = 0;
    for (const Vector& p : positions) {
        Knot& k = path->knots[i];
        k.frame = identity_frame();
        k.frame.origin = p;
        k.flags = 0x06;
        k.prev = uint16_t(i - 1);
        k.next = uint16_t(i + 1);
        ++i;
    }
    for (i = 0; i + 1 < n; ++i)
        path->knots[i].lengths[1] =
            float(vdist(&path->knots[i].frame.origin, &path->knots[i + 1].frame.origin));
    return path;
}
