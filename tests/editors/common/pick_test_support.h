// An editor for the pick tests: the pick context over an object list of its
// own, with fake panes (projections over a view set-up of its own) and a log
// of the drawing calls the operations make.
#pragma once

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "editors/common/pick_context.h"
#include "editors/common/pick_hit.h"

#include <cstring>
#include <string>
#include <vector>

class FakePickEditor : public CPickContext {
public:
    FakePickEditor()
    {
        list_new(&objects);
        list_new(&actors);
        view.centre = {0, 0, 0};
        view.viewScale = 2.0; // pixels per unit
        view.verticalViewScale = 2.0;
        for (int kind = 0; kind < 4; ++kind) {
            panes[kind].kind = kind;
            panes[kind].view = &view;
            SetupProjection(panes[kind], Rect{0, 0, 200, 100});
        }
    }
    ~FakePickEditor() override
    {
        while (Node* n = list_rem_head(&picked_objects))
            n->next = n->prev = nullptr;
        free_object_list(&objects, nullptr);
    }

    List* ObjectList() override { return &objects; }
    List* ActorList() override { return &actors; }
    int EditorKind() override { return kind; }
    int PerspDisplayMode() override { return persp_mode; }
    double GridSize() override { return grid; }
    int DrawScheme() override { return scheme; }
    void SetDrawScheme(int s) override
    {
        scheme = s;
        log.push_back("scheme" + std::to_string(s));
    }

    void DrawObject(Object* o) override { log.push_back(std::string("object ") + o->name); }
    void DrawObjectTree(Object* o) override { log.push_back(std::string("tree ") + o->name); }
    void DrawObjectPoint(Object*, int i) override { log.push_back("point" + std::to_string(i)); }
    void DrawObjectEdge(Object*, int i) override { log.push_back("edge" + std::to_string(i)); }
    void DrawObjectFace(Object*, int i) override { log.push_back("face" + std::to_string(i)); }
    void DrawKnot(int i) override { log.push_back("knot" + std::to_string(i)); }
    void DrawKnotSegment(int i) override { log.push_back("segment" + std::to_string(i)); }
    void PromoteHighlights() override { log.push_back("promote"); }
    int IsPointOutsideViews(const Vector& p) override
    {
        return p.x < -50 || p.x > 50 || p.y < -50 || p.y > 50 || p.z < -25 || p.z > 25;
    }
    void SetViewCentre(const Vector& c) override { view.centre = c; }
    void OnPerspCameraMoved() override { log.push_back("camera moved"); }

    // A click at a pixel of an orthographic pane, with its world point.
    PickClick click_at(int kind, int x, int y)
    {
        PickClick c;
        c.proj = &panes[kind];
        c.x = x;
        c.y = y;
        CachePoint rec;
        ScreenToWorld(panes[kind], &c.world, &rec, x, y, 0);
        return c;
    }

    List objects;
    List actors;
    PaneViewSetup view;
    PaneProjection panes[4];
    int kind = 1;
    int persp_mode = 0;
    double grid = 0;
    int scheme = 0;
    std::vector<std::string> log;
};

// An object with a name and origin, cached, added to a list or a parent.
inline Object* add_test_object(List* list, const char* name, Vector origin,
                               Object* parent = nullptr)
{
    Object* o = new_object();
    std::strncpy(o->name, name, NAME_SIZE - 1);
    o->frame.origin = origin;
    if (parent) {
        o->parent = parent;
        list_add_tail(&parent->children, &o->node);
    } else {
        list_add_tail(list, &o->node);
    }
    ensure_object_cache(o, nullptr);
    update_object_cache(o, nullptr);
    return o;
}

// A square in the x-z plane made of two triangles: points 0 (0,0,0),
// 1 (10,0,0), 2 (10,0,10), 3 (0,0,10); edges 0-1, 1-2, 2-3, 3-0, 0-2; faces
// (edges 0,1,4) and (4,2,3).
inline Object* add_square(List* list, const char* name)
{
    Object* o = new_object_geometry(4, 5, 2);
    std::strncpy(o->name, name, NAME_SIZE - 1);
    const Vector pts[4] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    for (int i = 0; i < 4; ++i)
        o->points[i] = pts[i];
    const Edge edges[5] = {{{0, 1}}, {{1, 2}}, {{2, 3}}, {{3, 0}}, {{0, 2}}};
    for (int i = 0; i < 5; ++i)
        o->edges[i] = edges[i];
    o->faces[0] = Face{{0, 1, 4}};
    o->faces[1] = Face{{4, 2, 3}};
    list_add_tail(list, &o->node);
    update_object_cache(o, nullptr);
    return o;
}

inline std::vector<int> picked(const ElementPicks& p)
{
    return std::vector<int>(p.items, p.items + p.count);
}
