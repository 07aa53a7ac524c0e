// The pick situations the Detail editor's command rules are tested over: a
// small object list (a mesh with a state and a subgroup, a mesh with a bone
// axis child, two bare axes, a group holding a sphere, a path) and one rule
// state per situation, lettered A to Q.
#pragma once

#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/pick_modes.h"
#include "core/model/state.h"
#include "editors/detail/detail_command_rules.h"
#include "geometry/path/path_objects.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class DetailRuleSituations : public ::testing::Test {
protected:
    static constexpr int kCount = 17;

    void SetUp() override
    {
        list_new(&objects);
        list_new(&empty);
        list_new(&pickList);
        cube = add(new_object_geometry(4, 5, 2), nullptr);
        State* state = new_state("A", 0);
        ASSERT_NE(state, nullptr);
        list_add_tail(&cube->states, &state->node);
        Subgroup* sub = new_subgroup("SIDE");
        ASSERT_NE(sub, nullptr);
        list_add_tail(&cube->subgroups, &sub->node);
        skin = add(new_object_geometry(3, 3, 1), nullptr);
        bone = add(new_object(), skin);
        axisA = add(new_object(), nullptr);
        axisB = add(new_object(), nullptr);
        group = add(new_object(), nullptr);
        sphere = add(new_object(), group);
        sphere->type = SHAPE_SPHERE;
        path = add(create_path_object(0), nullptr);
        ASSERT_FALSE(HasFailure());
        for (int i = 0; i < kCount; ++i)
            BuildSituation(i);
    }

    void TearDown() override
    {
        Unpick();
        free_object_list(&objects, nullptr);
    }

    Object* add(Object* o, Object* parent)
    {
        EXPECT_NE(o, nullptr);
        if (!o)
            return nullptr;
        o->type = SHAPE_PLAIN | (o->type & TYPE_PATH);
        o->parent = parent;
        list_add_tail(parent ? &parent->children : &objects, &o->node);
        return o;
    }

    // Situation i: the letter's pick mode, picks and switches.
    void BuildSituation(int i)
    {
        DetailRuleState s;
        s.objects = &objects;
        s.picked = &pickList;
        std::vector<Object*>& picked = pickedIn[i];
        switch ('A' + i) {
        case 'A': // Groups, nothing in the editor
            s.objects = &empty;
            break;
        case 'B': // Groups, the mesh picked, an undo copy
            picked = {cube};
            s.undoAvailable = 1;
            break;
        case 'C': // Groups, both meshes, single pane, constrained
            picked = {cube, skin};
            s.quadLayout = 0;
            s.constrain = 1;
            break;
        case 'D': // Groups, the group with the sphere
            picked = {group};
            break;
        case 'E': // Object, two bare axes
            s.pickMode = PICK_OBJECT;
            picked = {axisA, axisB};
            break;
        case 'F': // Object, the bone axis of the skin
            s.pickMode = PICK_OBJECT;
            picked = {bone};
            break;
        case 'G': // Faces of the mesh, a face picked, an undo copy
        case 'O': // the same while a bone subgroup waits
            s.pickMode = PICK_FACES;
            picked = {cube};
            s.current = cube;
            s.pickedFaces = 1;
            s.pickedEdges = 3;
            s.pickedPoints = 3;
            s.undoAvailable = 1;
            if ('A' + i == 'O')
                s.boneWait = s.pendingMode = 1;
            break;
        case 'H': // Edges, three picked, an edge line
        case 'N': // the same without edge line while the transform tool runs
            s.pickMode = PICK_EDGES;
            picked = {cube};
            s.current = cube;
            s.pickedEdges = 3;
            s.pickedPoints = 4;
            s.edgeLine = 'A' + i == 'H';
            s.toolRunning = 'A' + i == 'N';
            break;
        case 'I': // Points, three picked
            s.pickMode = PICK_POINTS;
            picked = {cube};
            s.current = cube;
            s.pickedPoints = 3;
            break;
        case 'J': // Edit Path, a knot picked
            s.pickMode = PICK_EDIT_PATH;
            picked = {path};
            s.current = path;
            s.pickedKnots = 1;
            break;
        case 'K': // Drag Points, one picked, magnetism on
            s.pickMode = PICK_DRAG_POINTS;
            picked = {cube};
            s.current = cube;
            s.pickedPoints = 1;
            s.magnetismOn = 1;
            break;
        case 'L': // Add Points
            s.pickMode = PICK_ADD_POINTS;
            picked = {cube};
            s.current = cube;
            break;
        case 'M': // as B while the transform tool runs
            picked = {cube};
            s.undoAvailable = 1;
            s.toolRunning = 1;
            break;
        case 'P': // Object, the sphere
            s.pickMode = PICK_OBJECT;
            picked = {sphere};
            break;
        case 'Q': // Faces of the skin, a face picked
            s.pickMode = PICK_FACES;
            picked = {skin};
            s.current = skin;
            s.pickedFaces = 1;
            s.pickedEdges = 3;
            s.pickedPoints = 3;
            break;
        }
        s.pickedCount = static_cast<int>(picked.size());
        states[i] = s;
    }

    void Unpick()
    {
        while (Node* n = list_rem_head(&pickList))
            n->next = n->prev = nullptr;
    }

    // Situation i with its objects in the pick list (an object has one pick
    // link, so the list is made anew for each situation).
    const DetailRuleState& Situation(int i)
    {
        Unpick();
        for (Object* o : pickedIn[i])
            list_add_tail(&pickList, &o->pick_node);
        return states[i];
    }

    // The letters of the situations in which pred holds, '.' elsewhere.
    template <typename Pred> std::string Row(Pred pred)
    {
        std::string row;
        for (int i = 0; i < kCount; ++i)
            row += pred(Situation(i)) ? '1' : '.';
        return row;
    }

    List objects;
    List empty;
    List pickList;
    std::vector<Object*> pickedIn[kCount];
    DetailRuleState states[kCount];
    Object* cube = nullptr;
    Object* skin = nullptr;
    Object* bone = nullptr;
    Object* axisA = nullptr;
    Object* axisB = nullptr;
    Object* group = nullptr;
    Object* sphere = nullptr;
    Object* path = nullptr;
};
