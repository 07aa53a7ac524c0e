// Undo and the highlight, in every editor of the real main window offscreen:
// an item is highlighted, a change is made and taken back. The restored
// state has its highlight both flagged and under the highlight cursor, so
// that Pick Highlighted picks what the panes show highlighted and Highlight
// Next steps on from it; the panes show what a redraw shows.
#include "core/files/object_file.h"
#include "core/kernel/strings.h"
#include "editors/common/pick_ops.h"
#include "editors/common/pick_walk.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "editors/forms/dialogs/forms_param_dlg.h"
#include "editors/forms/forms_editor.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/dialogs/frame_count_dlg.h"
#include "editors/stage/stage_companions.h"
#include "editors/stage/stage_editor.h"
#include "platform/ui/file_dialog.h"
#include "tests/geometry/path/extrude_test_support.h"
#include "tests/support/dialog_play.h"
#include "tests/support/program_window.h"
#include "tests/support/prompt_script.h"
#include "tests/support/stage_no_bar_dialogs.h"

#include <QLineEdit>

#include <functional>
#include <string>
#include <vector>

namespace {

// Pre-order positions of the objects of the list that carry the flag.
std::vector<int> flagged_objects(const List* objects, uint16_t flag)
{
    std::vector<int> at;
    int i = 0;
    for (Object* o = first_object(objects); o; o = next_object(o, objects), ++i)
        if (o->flags & flag)
            at.push_back(i);
    return at;
}

// Pre-order positions of the objects the highlight cursor names: the object,
// in Groups mode with its subtree.
std::vector<int> cursor_objects(C3DEditor* e, const List* objects)
{
    std::vector<int> at;
    Object* h = e->picks.highlighted;
    int i = 0;
    for (Object* o = first_object(objects); o; o = next_object(o, objects), ++i) {
        bool named = false;
        for (Object* up = o; up && h; up = e->pick_mode == PICK_GROUPS ? up->parent : nullptr)
            named = named || up == h;
        if (named)
            at.push_back(i);
    }
    return at;
}

// The flagged elements of the mode and the element under its cursor.
void element_highlights(C3DEditor* e, std::vector<int>* flagged, std::vector<int>* cursor)
{
    ElementSet set = element_set(e, pick_mode_items(e->pick_mode));
    ASSERT_NE(set.marks, nullptr);
    for (int i = 0; i < set.count; ++i)
        if (set.marks[i] & ELEMENT_HIGHLIGHTED)
            flagged->push_back(i);
    if (*set.cursor < set.count)
        cursor->push_back(*set.cursor);
}

class UndoHighlight : public ProgramWindowTest {
public:
    // The highlight flags of the pick mode's items are set on exactly the
    // item of the highlight cursor; Pick Highlighted is offered just when
    // there is one.
    void ExpectAgreement(const std::string& when)
    {
        C3DEditor* e = Editor();
        std::vector<int> flagged, cursor;
        if (pick_mode_items(e->pick_mode) == ITEMS_OBJECTS) {
            flagged = flagged_objects(&e->objectList, OBJ_HIGHLIGHTED);
            cursor = cursor_objects(e, &e->objectList);
        } else {
            ASSERT_NO_FATAL_FAILURE(element_highlights(e, &flagged, &cursor));
        }
        EXPECT_EQ(flagged, cursor) << when;
        EXPECT_EQ(MenuEnabled({"Pick"}, ID_PICK_HIGHLIGHTED), !cursor.empty()) << when;
    }
    // What the highlight cursor names: an object's pre-order position or an
    // element's index; -1 for none.
    int Highlighted()
    {
        C3DEditor* e = Editor();
        if (pick_mode_items(e->pick_mode) == ITEMS_OBJECTS) {
            const std::vector<int> at = cursor_objects(e, &e->objectList);
            return at.empty() ? -1 : at.front();
        }
        ElementSet set = element_set(e, pick_mode_items(e->pick_mode));
        return *set.cursor < set.count ? *set.cursor : -1;
    }
    // The Move tool: M over the front pane, a drag there from the pixel and
    // Enter.
    void MoveInFront(QPoint from)
    {
        ASSERT_NO_FATAL_FAILURE(Key(PANE_FRONT, Qt::Key_M));
        ASSERT_NE(Editor()->transformTool, nullptr);
        ASSERT_NO_FATAL_FAILURE(DragLine(PANE_FRONT, from, from + QPoint(24, -12)));
        ASSERT_NO_FATAL_FAILURE(Key(PANE_FRONT, Qt::Key_Return));
        ASSERT_EQ(Editor()->transformTool, nullptr);
    }

    // --- Scenes -------------------------------------------------------------------
    // A sphere made by Object/New in the Detail editor, picked.
    void DetailSphere()
    {
        ASSERT_NE(dynamic_cast<CDetailEditor*>(Editor()), nullptr);
        prompts.answer("0"); // Sphere
        in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* d) { press(d, QDialogButtonBox::Ok); });
        ASSERT_NO_FATAL_FAILURE(Menu({"Object", "New"}, ID_NEW_PRIMITIVE));
        ASSERT_FALSE(list_is_empty(&Editor()->objectList));
        Object* sphere = node_object(Editor()->objectList.head);
        if (Editor()->picked_count == 0)
            ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, PanePixel(PANE_FRONT, sphere->frame.origin)));
        ASSERT_EQ(Editor()->picked_count, 1);
    }
    // The Spline editor with a square outline loaded.
    void SplineSquare()
    {
        auto* spline = SwitchTo<CSplineEditor>(ID_SPLINE_EDITOR);
        ASSERT_NE(spline, nullptr);
        Object* square = square_outline(25, -50, 0);
        set_name_field(square->name, "SQUARE");
        const std::string path = dir / "square.qsp";
        const int saved = save_object_file(path.c_str(), square, nullptr,
                                           OBJWRITE_NO_KEY_CELLS | OBJWRITE_PATHS_ONLY);
        free_object(square, nullptr);
        ASSERT_EQ(saved, 1);
        spline->fileDialog = [path](FileDialogRequest& request) {
            set_chosen_file(request, path);
            return true;
        };
        messages.answer(ANSWER_NO); // no centring of the views
        ASSERT_NO_FATAL_FAILURE(Menu({"Object"}, ID_OBJECT_LOAD));
        ASSERT_FALSE(list_is_empty(&spline->objectList));
    }
    // A Stage project of ten frames with a light.
    void StageWithLight()
    {
        auto* stage = SwitchTo<CStageEditor>(ID_STAGE_EDITOR);
        ASSERT_NE(stage, nullptr);
        stage->companions = std::make_unique<NoBarDialogs>();
        stage->fileDialog = [](FileDialogRequest&) { return false; }; // nothing is saved
        in_dialog<CFrameCountDlg>([](CFrameCountDlg* d) {
            type(d->frameCountEdit, "10");
            press(d, QDialogButtonBox::Ok);
        });
        ASSERT_NO_FATAL_FAILURE(Menu({"Project"}, ID_PROJECT_NEW));
        ASSERT_NO_FATAL_FAILURE(Menu({"Object", "Add"}, ID_NEW_LIGHT));
        ASSERT_FALSE(list_is_empty(&stage->objectList));
    }
    // A new forms object of the parameters dialog's values.
    void FormsObject()
    {
        auto* forms = SwitchTo<CFormsEditor>(ID_FORMS_EDITOR);
        ASSERT_NE(forms, nullptr);
        in_dialog<CFormsParamDlg>([](CFormsParamDlg* d) { press(d, QDialogButtonBox::Ok); });
        ASSERT_NO_FATAL_FAILURE(Menu({"Object"}, ID_FORMS_NEW));
        ASSERT_NE(forms->editObject, nullptr);
    }

    PromptScript prompts;
};

// One editor and pick mode: the scene in that mode, the highlight command
// that puts the cursor on an item, and an undoable change made after it.
struct HighlightCase {
    const char* name;
    std::function<void(UndoHighlight&)> scene;
    unsigned highlight;
    std::function<void(UndoHighlight&)> change;
};

using U = UndoHighlight;

void PrintTo(const HighlightCase& c, std::ostream* out)
{
    *out << c.name;
}

// Picks the highlighted item and moves it with the Move tool.
void pick_and_move(U& t, QPoint from)
{
    ASSERT_NO_FATAL_FAILURE(t.Menu({"Pick"}, ID_PICK_HIGHLIGHTED));
    ASSERT_NO_FATAL_FAILURE(t.MoveInFront(from));
}

QPoint origin_in_front(U& t)
{
    Object* o = t.Editor()->picks.highlighted;
    return o ? t.PanePixel(PANE_FRONT, o->frame.origin) : QPoint();
}

const std::vector<HighlightCase> kCases = {
    {"Detail objects",
     [](U& t) {
         t.DetailSphere();
         t.Menu({"Mode", "Pick"}, ID_PICK_OBJECT);
     },
     ID_HIGHLIGHT_FIRST, [](U& t) { pick_and_move(t, origin_in_front(t)); }},
    {"Detail points",
     [](U& t) {
         t.DetailSphere();
         t.Menu({"Mode", "Pick"}, ID_PICK_POINTS);
     },
     ID_HIGHLIGHT_FIRST,
     [](U& t) {
         Object* o = t.Editor()->current_object;
         pick_and_move(t, t.PanePixel(PANE_FRONT, o->points[t.Editor()->picks.highlight_point]));
     }},
    {"Stage objects", [](U& t) { t.StageWithLight(); }, ID_HIGHLIGHT_FIRST,
     [](U& t) {
         t.Menu({"Object", "Add"}, ID_NEW_LIGHT);
     }},
    {"Spline objects",
     [](U& t) {
         t.SplineSquare();
         t.Menu({"Mode"}, ID_PICK_OBJECT);
     },
     ID_HIGHLIGHT_FIRST, [](U& t) { pick_and_move(t, origin_in_front(t)); }},
    {"Spline knots",
     [](U& t) {
         t.SplineSquare();
         t.Menu({"Mode"}, ID_PICK_OBJECT);
         t.Menu({"Pick"}, ID_HIGHLIGHT_FIRST);
         t.Menu({"Pick"}, ID_PICK_HIGHLIGHTED);
         t.Menu({"Mode"}, ID_PICK_KNOTS);
         ASSERT_EQ(t.Editor()->pick_mode, PICK_EDIT_PATH);
     },
     ID_HIGHLIGHT_FIRST,
     [](U& t) {
         Object* o = t.Editor()->current_object;
         const Knot& k = o->knots[t.Editor()->picks.highlight_knot];
         pick_and_move(t, t.PanePixel(PANE_FRONT, k.frame.origin));
     }},
    // Highlight Prev lands on the last point: a key section point, which
    // has no partners without section symmetry.
    {"Forms points", [](U& t) { t.FormsObject(); }, ID_HIGHLIGHT_PREV,
     [](U& t) {
         t.Menu({"Pick"}, ID_PICK_HIGHLIGHTED);
         t.Menu({"Object"}, ID_SNAP_TO_GRID);
     }},
};

class UndoHighlightCases : public UndoHighlight,
                           public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(UndoHighlightCases, RestoredHighlightIsFlaggedAndUnderTheCursor)
{
    const HighlightCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.scene(*this));
    ASSERT_NO_FATAL_FAILURE(Menu({"Pick"}, c.highlight));
    const int highlighted = Highlighted();
    ASSERT_GE(highlighted, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectAgreement("the highlight"));

    ASSERT_NO_FATAL_FAILURE(c.change(*this));
    ASSERT_NO_FATAL_FAILURE(ExpectAgreement("the change"));
    ASSERT_NO_FATAL_FAILURE(Menu({"Editor"}, ID_EDIT_UNDO));
    EXPECT_EQ(Highlighted(), highlighted);
    ASSERT_NO_FATAL_FAILURE(ExpectAgreement("Undo"));
    ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn("Undo"));

    // A second Undo takes the change back again, with its own highlight.
    ASSERT_NO_FATAL_FAILURE(Menu({"Editor"}, ID_EDIT_UNDO));
    ASSERT_NO_FATAL_FAILURE(ExpectAgreement("the second Undo"));
    ASSERT_NO_FATAL_FAILURE(Menu({"Editor"}, ID_EDIT_UNDO));
    ASSERT_EQ(Highlighted(), highlighted);
    // Highlight Next steps on from the restored highlight.
    ASSERT_NO_FATAL_FAILURE(Menu({"Pick"}, ID_HIGHLIGHT_NEXT));
    ASSERT_NO_FATAL_FAILURE(ExpectAgreement("Highlight Next"));
}

INSTANTIATE_TEST_SUITE_P(Editors, UndoHighlightCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HighlightCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

} // namespace
