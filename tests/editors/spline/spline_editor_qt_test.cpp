// The Spline editor's commands without a frame: spline files and their
// checks, Add Points and Remove Points with undo, text outlines, the knot
// modes entered and left, Join, and the question before the editor goes.
#include "core/files/object_file.h"
#include "core/kernel/message_sink.h"
#include "editors/common/pick_ops.h"
#include "editors/spline/dialogs/font_text_dlg.h"
#include "editors/spline/spline_editor.h"
#include "geometry/path/spline_faces.h"
#include "platform/fonts/font_catalog.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"
#include "tests/geometry/path/extrude_test_support.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each test has its own temporary directory, message recorder and editor. The file dialog, bevel
// dialog and font dialog are replaced by hooks, so the commands run without any windows.
class SplineEditor : public ::testing::Test {
protected:
    // read starts as an empty list, so TearDown and the first Read can free it even when nothing
    // has been loaded yet.
    SplineEditor() { list_new(&read); }
    // The object is appended to the parent's children, or to the editor's top-level list when
    // there is no parent. Its cache is built, and it is picked unless pick is false, which lets a
    // test add unpicked children.
    Object* Add(Object* o, Object* parent = nullptr, bool pick = true)
    {
        o->parent = parent;
        list_add_tail(parent ? &parent->children : &editor.objectList, &o->node);
        ensure_object_cache(o, nullptr);
        if (pick)
            PickObject(&editor, o, false);
        return o;
    }
    // The dialogs answer with the paths in turn; an empty path is Cancel.
    void Answer(std::vector<std::string> paths)
    {
        // Each call replaces the earlier answers and resets the count, so a test can script
        // several commands one after another.
        answers = std::move(paths);
        asked = 0;
        // Every request is recorded for checks on its extension, filter and open flag. asked goes
        // up even on Cancel, so it counts the dialogs that were shown.
        editor.fileDialog = [this](FileDialogRequest& request) {
            requests.push_back(request);
            if (asked >= int(answers.size()) || answers[asked].empty()) {
                asked++;
                return false;
            }
            // The path goes into the request as the user's choice, and true means the dialog was
            // accepted.
            set_chosen_file(request, answers[asked++]);
            return true;
        };
    }
    // The objects of a file, depth-first; -1 when it does not load.
    std::vector<Object*> Read(const std::string& path)
    {
        // The previous result is freed first, so pointers returned by an earlier Read become
        // invalid after the next call.
        free_object_list(&read, nullptr);
        list_new(&read);
        std::vector<Object*> objects;
        // If the file fails to load, the vector comes back empty.
        if (!load_object_file(path.c_str(), &read, nullptr, 0))
            return objects;
        for (Object* o = first_object(&read); o; o = next_object(o, &read))
            objects.push_back(o);
        return objects;
    }
    // Frees whatever the last Read loaded.
    void TearDown() override { free_object_list(&read, nullptr); }
    // Uses the same first_object/next_object walk as Read over the editor's list, so children are
    // counted along with top-level objects.
    int Count() const
    {
        int n = 0;
        for (Object* o = first_object(&editor.objectList); o;
             o = next_object(o, &editor.objectList))
            ++n;
        return n;
    }

    TempDir dir;
    MessageRecorder messages;
    CSplineEditor editor;
    std::vector<std::string> answers;
    std::vector<FileDialogRequest> requests;
    int asked = 0;
    List read;
};

} // namespace

// In Pick Object mode the save command asks for a save path with the editor's extension and
// filter. Loading the file adds a second square and leaves the first one in place.
TEST_F(SplineEditor, SaveWritesKnotsAndLoadReadsThemBack)
{
    editor.pick_mode = PICK_OBJECT;
    Object* square = Add(square_outline(40));
    set_name_field(square->name, "SQUARE");
    const std::string path = dir / "square.qsp";
    Answer({path});
    editor.OnCmdMsg(ID_OBJECT_SAVE, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].default_ext, "qsp");
    EXPECT_EQ(requests[0].filter, "Spline editor files (*.qsp)|*.qsp|All Files (*.*)|*.*||");
    // false means a save dialog, not an open dialog.
    EXPECT_FALSE(requests[0].open);
    ASSERT_EQ(editor.LoadSplineFile(path), 1);
    EXPECT_EQ(Count(), 2);
    // The loaded object comes after the square, so it is the second node of the list.
    Object* back = node_object(editor.objectList.head->next);
    EXPECT_TRUE(is_spline_object(back));
    EXPECT_EQ(back->knot_count, 4);
    EXPECT_STRNE(back->name, square->name); // unique in the editor
    // Loading the file can be undone.
    EXPECT_TRUE(editor.undo.available);
}

// An ordinary mesh saved as a .qob file is refused as a spline file, with a message and nothing
// added.
TEST_F(SplineEditor, LoadRefusesOrdinaryObjects)
{
    Object* mesh = new_object_geometry(3, 3, 1);
    const std::string path = dir / "mesh.qob";
    ASSERT_EQ(save_object_file(path.c_str(), mesh, nullptr, 0), 1);
    free_object(mesh, nullptr);
    EXPECT_EQ(editor.LoadSplineFile(path), 0);
    EXPECT_EQ(messages.last_text(), "File contains improper object types");
    EXPECT_TRUE(list_is_empty(&editor.objectList));
    // A damaged file is told by the reader and adds nothing.
    const std::string junk = dir.write_file("junk.qsp", "FORM\x00\x00\x00\x04TDDD junk");
    messages.clear();
    EXPECT_EQ(editor.LoadSplineFile(junk), 0);
    EXPECT_GE(messages.count(), 1u);
    EXPECT_TRUE(list_is_empty(&editor.objectList));
}

// Saving asks for one path per picked object. Cancel on the second ends the whole save, so the
// third dialog never opens (asked is 2) and third.qsp is never written.
TEST_F(SplineEditor, ThreePickedObjectsOpenThreeDialogsUntilOneIsCancelled)
{
    editor.pick_mode = PICK_OBJECT;
    Add(square_outline(10));
    Add(square_outline(20));
    Add(square_outline(30));
    const std::string first = dir / "first.qsp", third = dir / "third.qsp";
    Answer({first, "", third});
    editor.SaveObjects(false);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Read(first).size(), 1u);
    // The file does not exist, so Read comes back empty.
    EXPECT_TRUE(Read(third).empty());
}

// The parent is picked and the child is not. Pick Object writes the parent alone, Pick Groups
// writes the child too, and saving leaves the child attached either way.
TEST_F(SplineEditor, PickObjectSavesWithoutChildrenAndPickGroupWithThem)
{
    Object* parent = Add(square_outline(30));
    Add(square_outline(10), parent, false);
    const std::string alone = dir / "alone.qsp", group = dir / "group.qsp";
    editor.pick_mode = PICK_OBJECT;
    Answer({alone});
    editor.SaveObjects(false);
    editor.pick_mode = PICK_GROUPS;
    Answer({group});
    editor.SaveObjects(false);
    EXPECT_EQ(Read(alone).size(), 1u);
    EXPECT_EQ(Read(group).size(), 2u);
    EXPECT_FALSE(list_is_empty(&parent->children));
}

// Points are built from the default bevel/extrude parameters before Save Points writes the object
// as a plain mesh with no knots.
TEST_F(SplineEditor, SavePointsWritesTheMeshWithoutKnots)
{
    editor.pick_mode = PICK_OBJECT;
    Object* square = Add(square_outline(40));
    ASSERT_EQ(add_spline_points(square, spline_build_from(BevelExtrudeParams{}), nullptr), 1);
    const std::string path = dir / "square.qob";
    Answer({path});
    editor.OnCmdMsg(ID_OBJECT_SAVE_POINTS, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(requests.at(0).default_ext, "qob");
    const std::vector<Object*> objects = Read(path);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->knot_count, 0);
    // The written object must not have the path type.
    EXPECT_FALSE(objects[0]->type & TYPE_PATH);
    EXPECT_EQ(objects[0]->point_count, square->point_count);
    EXPECT_EQ(objects[0]->face_count, square->face_count);
    // Its subgroups come along.
    EXPECT_EQ(list_count(&objects[0]->subgroups), 5);
}

// One knot is moved far out, so saving first shows a "Value Out of Range" question. Cancelling it
// stops before any file dialog, and the existing file keeps its content.
TEST_F(SplineEditor, CancelInARangeMessageWritesNothing)
{
    editor.pick_mode = PICK_OBJECT;
    Object* far = Add(square_outline(40));
    const std::string path = dir / "far.qsp";
    // A known text in the file, so any overwrite would show.
    std::ofstream(path) << "kept";
    far->knots[1].frame.origin.x = 40000.0f;
    Answer({path});
    messages.answer(ANSWER_CANCEL);
    editor.SaveObjects(false);
    ASSERT_GE(messages.count(), 1u);
    EXPECT_EQ(messages.messages()[0].caption, "Value Out of Range");
    EXPECT_EQ(asked, 0);
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

// The group is picked and its member is not. In Pick Groups mode Add Points still works on the
// member, with the parameters the bevel hook returned.
TEST_F(SplineEditor, AddPointsBuildsAndRemovePointsCanBeUndone)
{
    editor.pick_mode = PICK_GROUPS;
    Object* group = Add(new_object());
    Object* member = Add(square_outline(40), group, false);
    int offered = 0;
    // The hook receives the editor's current parameters (flat front bevel) and changes them to no
    // bevel. Returning 1 accepts them.
    editor.bevelDialog = [&](BevelExtrudeParams* p) {
        ++offered;
        EXPECT_EQ(p->frontBevel, BEVEL_FLAT);
        p->frontBevel = BEVEL_NONE;
        p->backBevel = BEVEL_NONE;
        return 1;
    };
    editor.OnCmdMsg(ID_ADD_POINTS, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(member->point_count, 8); // the group's member, in Pick Group
    // The accepted parameters stay in editor.bevel for the next Add Points.
    EXPECT_EQ(editor.bevel.frontBevel, BEVEL_NONE);
    editor.OnCmdMsg(ID_REMOVE_POINTS, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(member->point_count, 0);
    ASSERT_TRUE(editor.undo.available);
    editor.OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    // After Undo the member is found again through the list rather than through the member
    // pointer.
    Object* restored = node_object(node_object(editor.objectList.head)->children.head);
    EXPECT_EQ(restored->point_count, 8);
    // Cancel in the dialog changes nothing.
    editor.bevelDialog = [](BevelExtrudeParams*) { return 0; };
    editor.bevel.extrudeDepth = 7;
    editor.OnAddPoints();
    EXPECT_EQ(editor.bevel.extrudeDepth, 7);
}

TEST_F(SplineEditor, FontStringAddsTheOutlines)
{
    // Needs an installed DejaVu Sans among the system's outline fonts, otherwise the ASSERT ends
    // the test.
    const auto families = list_outline_fonts();
    const FontFamily* dejavu = find_font_family(families, "DejaVu Sans");
    ASSERT_NE(dejavu, nullptr);
    // The hook checks that the editor offered a non-empty font list, then answers as if the user
    // had chosen "Hi" in DejaVu Sans's first style.
    editor.fontDialog = [&](const std::vector<FontFamily>& offered, FontTextChoice* choice) {
        EXPECT_FALSE(offered.empty());
        choice->text = "Hi";
        choice->family = dejavu->name;
        choice->face = dejavu->styles.front();
        choice->chosen = 1;
        return 1;
    };
    editor.OnCmdMsg(ID_ADD_FONT_STRING, CN_COMMAND, nullptr, nullptr);
    // The text's outlines go under one new top-level object named AXIS, which has two children for
    // "Hi".
    ASSERT_EQ(list_count(&editor.objectList), 1);
    Object* axis = node_object(editor.objectList.head);
    EXPECT_STREQ(axis->name, "AXIS");
    EXPECT_EQ(list_count(&axis->children), 2);

    // Only spaces: told, nothing added.
    FontTextChoice spaces;
    spaces.text = "  ";
    spaces.face = dejavu->styles.front();
    spaces.chosen = 1;
    // Text made only of spaces has no outlines, so AddFontString returns 0 with a message.
    EXPECT_EQ(editor.AddFontString(spaces), 0);
    EXPECT_EQ(messages.last_text(), "The text has no outlines in this font");
    // A font that cannot be opened.
    FontTextChoice broken = spaces;
    broken.text = "x";
    // A face file that does not exist fails when the font is created, and the object count stays
    // at 1.
    broken.face.file = dir / "missing.ttf";
    EXPECT_EQ(editor.AddFontString(broken), 0);
    EXPECT_EQ(messages.last_text(), "Failed to create font");
    EXPECT_EQ(list_count(&editor.objectList), 1);
    // An empty text or no chosen font is nothing to do.
    editor.fontDialog = [](const std::vector<FontFamily>&, FontTextChoice* c) {
        c->text = "";
        return 1;
    };
    messages.clear();
    editor.OnAddFontString();
    EXPECT_EQ(messages.count(), 0u);
}

// Each knot mode checks the current pick before it is entered: a refused mode leaves pick_mode and
// the current object as they were.
TEST_F(SplineEditor, KnotModesNeedTheirObjects)
{
    editor.pick_mode = PICK_OBJECT;
    Object* axis = Add(new_object());
    // The axis has no knots, so Pick Knots is refused: the mode stays Pick Object and no object
    // becomes current.
    editor.SetMode(PICK_EDIT_PATH);
    EXPECT_EQ(editor.pick_mode, PICK_OBJECT);
    EXPECT_EQ(editor.current_object, nullptr);
    // Add Knots takes an empty axis and draws on it.
    editor.SetMode(PICK_ADD_KNOT);
    ASSERT_EQ(editor.pick_mode, PICK_ADD_KNOT);
    EXPECT_EQ(editor.current_object, axis);
    // Presses alternate between a knot and its handle: at 0, the first knot; at 10, its handle; at
    // (50, 0, 30), the second knot, which gives two knots.
    editor.KnotModeEvent(KNOT_PRESS, NO_KNOT, Vector{0, 0, 0});
    editor.KnotModeEvent(KNOT_MOVE, NO_KNOT, Vector{10, 0, 0});
    editor.KnotModeEvent(KNOT_PRESS, NO_KNOT, Vector{10, 0, 0});
    editor.KnotModeEvent(KNOT_MOVE, NO_KNOT, Vector{50, 0, 30});
    editor.KnotModeEvent(KNOT_PRESS, NO_KNOT, Vector{50, 0, 30});
    EXPECT_EQ(axis->knot_count, 2);
    EXPECT_TRUE(is_spline_object(axis));
    EXPECT_TRUE(editor.workingDrawing);
    // Undo goes back to before the outline was started.
    editor.OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    // The current object is read again after Undo, not taken from axis.
    Object* current = editor.current_object;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->knot_count, 0);
    EXPECT_EQ(editor.pick_mode, PICK_ADD_KNOT);
    EXPECT_EQ(editor.addKnots.step, ADD_IDLE);
    EXPECT_FALSE(editor.workingDrawing);
    // Without knots Pick Knots is refused; Add Knots stays.
    editor.SetMode(PICK_EDIT_PATH);
    EXPECT_EQ(editor.pick_mode, PICK_ADD_KNOT);
    // A press places one knot, and cancel ends the drawing but keeps that knot, so Pick Knots now
    // has something to work on.
    editor.KnotModeEvent(KNOT_PRESS, NO_KNOT, Vector{0, 0, 0});
    editor.KnotModeEvent(KNOT_CANCEL, NO_KNOT, Vector{0, 0, 0});
    // Pick Knots and Knot Control now accept it; Pick Object ends the edit.
    editor.SetMode(PICK_EDIT_PATH);
    EXPECT_EQ(editor.pick_mode, PICK_EDIT_PATH);
    EXPECT_EQ(editor.path.knot_count, 1);
    editor.SetMode(PICK_KNOT_CONTROL);
    EXPECT_EQ(editor.pick_mode, PICK_KNOT_CONTROL);
    // Leaving for Pick Object clears the current object and empties the path's working knots.
    editor.SetMode(PICK_OBJECT);
    EXPECT_EQ(editor.pick_mode, PICK_OBJECT);
    EXPECT_EQ(editor.current_object, nullptr);
    EXPECT_EQ(editor.path.knot_count, 0);
}

// Join merges the two picked four-knot squares into one eight-knot object, and it can be undone.
// Deleting the picked knot in Pick Knots then leaves 7.
TEST_F(SplineEditor, DeleteOfPickedKnotsAndJoinOfOutlines)
{
    editor.pick_mode = PICK_OBJECT;
    Object* a = Add(square_outline(40));
    Add(square_outline(10, 100, 0));
    editor.OnCmdMsg(ID_OBJECT_JOIN, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(list_count(&editor.objectList), 1);
    Object* joined = node_object(editor.objectList.head);
    EXPECT_EQ(joined->knot_count, 8);
    EXPECT_TRUE(editor.undo.available);
    (void)a;
    editor.SetMode(PICK_EDIT_PATH);
    ASSERT_EQ(editor.pick_mode, PICK_EDIT_PATH);
    PickKnot(&editor, 5);
    editor.OnCmdMsg(ID_EDIT_DELETE, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(joined->knot_count, 7);
}

// CanClose asks only when the editor holds objects, and the recorder's scripted answer decides it:
// No keeps the editor, Yes lets it close.
TEST_F(SplineEditor, ClosingAsksOnlyWithObjects)
{
    EXPECT_EQ(editor.CanClose(), 1);
    EXPECT_EQ(messages.count(), 0u);
    Add(new_object(), nullptr, false);
    messages.answer(ANSWER_NO);
    EXPECT_EQ(editor.CanClose(), 0);
    EXPECT_EQ(messages.last_text(), "OK to quit Spline Editor ?");
    messages.answer(ANSWER_YES);
    EXPECT_EQ(editor.CanClose(), 1);
}
