// The Spline editor in the real main window on the offscreen platform, with
// a small scene loaded through Object/Load as a user would: a group
// "OUTLINES" at the origin holding a square outline "SQUARE" to the left and
// a circle "CIRCLE" to the right, both in the front view's plane.
#pragma once

#include "core/files/object_file.h"
#include "core/kernel/strings.h"
#include "editors/spline/spline_editor.h"
#include "platform/ui/file_dialog.h"
#include "tests/geometry/path/extrude_test_support.h"
#include "tests/support/program_window.h"

#include <cstring>
#include <string>

class SplineWindowTest : public ProgramWindowTest {
public:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        spline = SwitchTo<CSplineEditor>(ID_SPLINE_EDITOR);
        ASSERT_NE(spline, nullptr);
        const std::string path = dir / "outlines.qsp";
        ASSERT_NO_FATAL_FAILURE(WriteScene(path));
        spline->fileDialog = [path](FileDialogRequest& request) {
            set_chosen_file(request, path);
            return true;
        };
        messages.answer(ANSWER_NO); // no centring of the views
        ASSERT_NO_FATAL_FAILURE(Menu({"Object"}, ID_OBJECT_LOAD));
        ASSERT_NE(Named("OUTLINES"), nullptr);
        ASSERT_NE(Named("SQUARE"), nullptr);
        ASSERT_NE(Named("CIRCLE"), nullptr);
    }
    // The knot modes draw their working drawing at idle.
    bool Busy(C3DEditor* editor) const override
    {
        const auto* s = dynamic_cast<const CSplineEditor*>(editor);
        return ProgramWindowTest::Busy(editor) || (s && s->workingDrawing && s->redrawNeeded);
    }

    // The object of that name, depth first through the editor's objects;
    // null when there is none.
    Object* Named(const char* name) const { return named_in(&spline->objectList, name); }
    // The pixel of an object's origin, and of a knot of the current object,
    // in the pane of that kind.
    QPoint OriginOf(int kind, const char* name)
    {
        Object* o = Named(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? PanePixel(kind, o->frame.origin) : QPoint();
    }
    QPoint KnotAt(int kind, int knot)
    {
        Object* o = spline->current_object;
        EXPECT_TRUE(o && knot < o->knot_count) << knot;
        return o && knot < o->knot_count ? PanePixel(kind, o->knots[knot].frame.origin) : QPoint();
    }
    // A spot of the pane far from every object.
    QPoint Empty(int kind) { return QPoint(12, Pane(kind)->height() - 12); }

    CSplineEditor* spline = nullptr;

private:
    static Object* named_in(const List* list, const char* name)
    {
        for (Object* o = first_object(list); o; o = next_object(o, list)) {
            if (std::strcmp(o->name, name) == 0)
                return o;
            if (Object* found = named_in(&o->children, name))
                return found;
        }
        return nullptr;
    }
    // The scene as a spline file.
    void WriteScene(const std::string& path)
    {
        Object* group = new_object();
        set_name_field(group->name, "OUTLINES");
        Object* square = square_outline(25, -50, 0);
        set_name_field(square->name, "SQUARE");
        vset(&square->frame.origin, -50, 0, 0);
        Object* circle = circle_outline(25);
        set_name_field(circle->name, "CIRCLE");
        vset(&circle->frame.origin, 50, 0, 0);
        for (int k = 0; k < circle->knot_count; ++k)
            circle->knots[k].frame.origin.x += 50;
        for (Object* child : {square, circle}) {
            child->parent = group;
            list_add_tail(&group->children, &child->node);
        }
        const int saved = save_object_file(path.c_str(), group, nullptr,
                                           OBJWRITE_NO_KEY_CELLS | OBJWRITE_PATHS_ONLY);
        free_object(group, nullptr);
        ASSERT_EQ(saved, 1);
    }
};
