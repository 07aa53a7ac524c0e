// The Forms editor without a window: new objects and their counts, picks
// with their partners, drags with mirroring and clamping, adds, deletes and
// their refusals, the key sections, undo, and its files.
#include "core/files/object_file.h"
#include "core/kernel/memory.h"
#include "core/model/forms_data.h"
#include "core/model/forms_mesh.h"
#include "core/model/object_cache.h"
#include "editors/common/view_settings.h"
#include "editors/forms/forms_editor.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace {

// Fields not passed here (sealed ends, the keep flags) keep whatever a default FormsParams holds,
// so tests set them on the returned copy before calling New.
FormsParams params(int points = 16, int slices = 8, int type = 0, int symmetry = 0, int view = 0)
{
    FormsParams p;
    p.points = points;
    p.slices = slices;
    p.type = type;
    p.symmetry = symmetry;
    p.view = view;
    return p;
}

int euler(const Object* o)
{
    // The counts are cast to int before subtracting, so an edge count larger than the point count
    // gives a negative middle term instead of wrapping; the default open tube gives 128 - 352 +
    // 224 = 0.
    return int(o->point_count) - int(o->edge_count) + int(o->face_count);
}

// Every face closes a triangle, and in a closed mesh every edge borders two
// faces.
void expect_sound_mesh(const Object* o, bool closed)
{
    // Counts how many faces name each edge; a std::map reads 0 for an edge no face uses, so the
    // closed check below also catches unused edges.
    std::map<int, int> uses;
    for (int f = 0; f < o->face_count; ++f) {
        // A triangle's three edges name each of its three corners exactly twice among their six
        // ends, so any corner counted once or three times means the edges do not close a loop.
        std::multiset<int> ends;
        for (uint16_t e : o->faces[f].e) {
            // An ASSERT here returns only from this helper, ending the mesh check for this object
            // while the calling test goes on.
            ASSERT_LT(e, o->edge_count) << "face " << f;
            ++uses[e];
            ends.insert(o->edges[e].p[0]);
            ends.insert(o->edges[e].p[1]);
        }
        for (int p : ends) {
            ASSERT_LT(p, o->point_count);
            EXPECT_EQ(ends.count(p), 2u) << "face " << f;
        }
    }
    // A closed, sphere-like mesh has V - E + F = 2 and every edge shared by exactly two faces;
    // open meshes skip both checks and get only the per-face and NaN checks.
    if (closed) {
        EXPECT_EQ(euler(o), 2);
        for (int e = 0; e < o->edge_count; ++e)
            EXPECT_EQ(uses[e], 2) << "edge " << e;
    }
    // Every mesh point is checked, including points no face uses.
    for (int i = 0; i < o->point_count; ++i)
        ASSERT_FALSE(std::isnan(o->points[i].x) || std::isnan(o->points[i].y) ||
                     std::isnan(o->points[i].z));
}

std::vector<int> picked(const CFormsEditor& e)
{
    // Copies the editor's point pick list in pick order, the clicked point first and then whatever
    // partners the editor added.
    return std::vector<int>(e.picks.points.items, e.picks.points.items + e.picks.points.count);
}

Vector display(const CFormsEditor& e, int point)
{
    // Reads the cached world position of an edit point, which shows a drag while it is in
    // progress; the DraggedSectionPoints test sees it differ from editObject->points until
    // EndDrag.
    return e.editObject->cache->points[point].world;
}

class FormsEditorTest : public ::testing::Test {
protected:
    void New(const FormsParams& p)
    {
        // Tests call New more than once to start over with other parameters, and each call
        // replaces the editor's forms and edit objects.
        ASSERT_EQ(editor.NewWithParams(p), 1);
        ASSERT_NE(editor.formsObject, nullptr);
        ASSERT_NE(editor.editObject, nullptr);
    }
    // The block behind the forms object holds the committed points, flags and key slices, as
    // opposed to the edit object's working copy.
    const FormsData& Block() const { return *editor.formsObject->forms; }

    // Declared before the editor, so the recorder is constructed first and destroyed last,
    // outliving every message the editor shows; answer() queues the reply to the editor's next
    // question.
    MessageRecorder messages;
    CFormsEditor editor;
};

} // namespace

TEST_F(FormsEditorTest, DefaultObjectCounts)
{
    New(params());
    const Object* forms = editor.formsObject;
    // 16 points times 8 slices make 128 mesh points; 8 rings of 16 edges, 7 bands of 16 lengthwise
    // edges and 7 bands of 16 diagonals make 128 + 112 + 112 = 352 edges; each band of 16 quads
    // splits into 32 triangles, 7 x 32 = 224.
    EXPECT_EQ(forms->point_count, 128);
    EXPECT_EQ(forms->edge_count, 352);
    EXPECT_EQ(forms->face_count, 224);
    EXPECT_EQ(euler(forms), 0); // an open tube
    expect_sound_mesh(forms, false);
    // Four former lines of 8 slices (32 points) plus one 16-point section for the single key make
    // the 48 edit points.
    EXPECT_EQ(editor.editObject->point_count, 48);
    EXPECT_EQ(editor.current_object, editor.editObject);
    // The mesh shows in the perspective view alone; the edit object in the
    // orthographic views, marked as the edit object.
    EXPECT_EQ(forms->flags & OBJ_VIEW_MASK, 1);
    EXPECT_EQ(forms->point_marks[5], 1);
    EXPECT_EQ(forms->edge_marks[7], 1);
    EXPECT_EQ(editor.editObject->flags & 0x011f, 0x011e);
    EXPECT_EQ(Block().flags, FORMS_SECTIONS_XY);
    EXPECT_EQ(Block().key_count, 1);
    // A newly made object counts as having no unsaved changes.
    EXPECT_EQ(editor.modified, 0);
    // The default shapes make a sphere of radius 100.
    for (int i = 0; i < forms->point_count; ++i) {
        const Vector& p = forms->points[i];
        EXPECT_NEAR(std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z), 100,
                    1e-3);
    }
}

TEST_F(FormsEditorTest, SealedEndsCloseTheMesh)
{
    FormsParams p = params();
    p.sealedStart = p.sealedEnd = 1;
    New(p);
    const Object* forms = editor.formsObject;
    // With both ends sealed, the first and last rings collapse to single end points: 6 rings of 16
    // plus 2 is 98 points; 96 ring edges, 5 x 32 band edges and two 16-edge fans give 288 edges;
    // 160 band triangles and two 16-triangle fans give 192 faces, so 98 - 288 + 192 = 2.
    EXPECT_EQ(forms->point_count, 98);
    EXPECT_EQ(forms->edge_count, 288);
    EXPECT_EQ(forms->face_count, 192);
    expect_sound_mesh(forms, true);
    // Points 0 and 97 are the ends, on the slicing axis.
    EXPECT_NEAR(forms->points[0].x, 0, 1e-4);
    EXPECT_NEAR(forms->points[97].y, 0, 1e-4);
    EXPECT_GT(forms->points[0].z, 0);
    EXPECT_LT(forms->points[97].z, 0);

    // One sealed end leaves a closed cup: one hole, Euler characteristic 1.
    FormsParams cup = params();
    cup.sealedEnd = 1;
    // New replaces the sealed object with one sealed at the end only.
    New(cup);
    EXPECT_EQ(euler(editor.formsObject), 1);
}

TEST_F(FormsEditorTest, EditsKeepASealedMeshClosed)
{
    FormsParams p = params(16, 8, 0, 1);
    p.sealedStart = p.sealedEnd = 1;
    New(p);
    // Point 3 is on former line A, so adding there inserts a slice; the second add is on the
    // section, so under symmetry 1 it also inserts the mirrored point.
    editor.AddPoint(3);                             // a slice after slice 3
    editor.AddPoint(editor.forms.sectionStart + 3); // section points with their mirror
    // Slices go from 8 to 9, and the section grows by two points, 16 to 18, because the mirror
    // came with the added point.
    EXPECT_EQ(editor.forms.S, 9);
    EXPECT_EQ(editor.forms.P, 18);
    expect_sound_mesh(editor.formsObject, true);
    editor.UnpickAll();
    // Point 1 is a former point of slice 1, so deleting it removes that whole slice, taking the
    // count from 9 back to 8.
    ASSERT_EQ(editor.PickPoint(1), 1);
    editor.DeletePicked();
    EXPECT_EQ(editor.forms.S, 8);
    expect_sound_mesh(editor.formsObject, true);
    editor.BeginSectionPick(SECTION_PICK_MAKE_KEY);
    // Making slice 5 a key adds a second key section, and the sealed mesh must still close
    // afterwards.
    editor.SectionPicked(5);
    EXPECT_EQ(editor.forms.K, 2);
    expect_sound_mesh(editor.formsObject, true);
    // No message shows that none of the edits above was refused; last_text() is printed only if
    // one was.
    EXPECT_EQ(messages.count(), 0u) << messages.last_text();
}

TEST_F(FormsEditorTest, SectionPartnersForSixteenPointsByEachSymmetry)
{
    struct Case {
        int symmetry, j;
        std::vector<int> picked;
    };
    // Under symmetry 1 and 2 a point pairs with 16 - j (3 with 13); symmetry 3 adds the quarter
    // images, 5 and 11 for point 3; point 9 gets 7, 15 and 1. Points 0 and 4 are their own mirror
    // or quarter image, so fewer partners come along.
    const Case cases[] = {
        {0, 3, {3}}, {1, 3, {3, 13}}, {2, 3, {3, 13}}, {3, 3, {3, 13, 5, 11}},
        {1, 0, {0}}, {3, 0, {0, 8}},  {3, 4, {4, 12}}, {3, 9, {9, 7, 15, 1}},
    };
    for (const Case& c : cases) {
        New(params(16, 8, 0, c.symmetry));
        const int base = editor.forms.sectionStart;
        ASSERT_EQ(editor.PickPoint(base + c.j), 1);
        std::vector<int> sections;
        for (int p : picked(editor))
            sections.push_back(p - base);
        EXPECT_EQ(sections, c.picked) << "symmetry " << c.symmetry << " point " << c.j;
        // Picking a point that is already in the pick list is refused with 0 and leaves the list
        // as it was.
        EXPECT_EQ(editor.PickPoint(base + c.j), 0) << "picked already";
    }
}

TEST_F(FormsEditorTest, FormerPicksShowTheirPartnersAndConnectors)
{
    New(params());
    const FormsLayout& l = editor.forms;
    // Off: the partners are highlighted, the two connectors meeting A2 show
    // in both former views.
    ASSERT_EQ(editor.PickPoint(2), 1);
    EXPECT_EQ(picked(editor), (std::vector<int>{2}));
    EXPECT_TRUE(editor.editObject->point_marks[10] & 0x20);
    EXPECT_TRUE(editor.editObject->point_marks[18] & 0x20);
    // Connectors sit four to a slice from connectorStart in the order A-C, C-B, B-D, D-A, so slice
    // 2 uses +8 to +11; A2 touches +8 (A-C) and +11 (D-A) but not +9 (C-B).
    EXPECT_EQ(editor.editObject->edge_marks[l.connectorStart + 8] & 0x0f, 6);
    EXPECT_EQ(editor.editObject->edge_marks[l.connectorStart + 11] & 0x0f, 6);
    EXPECT_EQ(editor.editObject->edge_marks[l.connectorStart + 9] & 0x0f, 0);
    // A point of another group is refused while A2 is picked.
    EXPECT_EQ(editor.PickPoint(l.sectionStart + 1), 0);
    EXPECT_EQ(editor.PickPoint(20), 0);
    EXPECT_EQ(editor.PickPoint(4), 1);
    editor.UnpickAll();
    // Unpicking clears the connector marks along with the pick list.
    EXPECT_EQ(editor.editObject->edge_marks[l.connectorStart + 8] & 0x0f, 0);
    EXPECT_EQ(editor.picks.points.count, 0);

    editor.SetSymmetryMode(4);
    // In mode 4, picking B2 brings A2, then D2 and C2, in the order forms_former_partners gives.
    ASSERT_EQ(editor.PickPoint(10), 1);
    EXPECT_EQ(picked(editor), (std::vector<int>{10, 2, 26, 18}));
    // A new symmetry mode drops the picks made under the old one.
    editor.SetSymmetryMode(1);
    EXPECT_EQ(editor.picks.points.count, 0);
    EXPECT_FALSE(editor.editObject->point_marks[2] & 0x30);
}

TEST_F(FormsEditorTest, DraggedSectionPointsMirrorAndAxisPointsStayOnTheirAxis)
{
    New(params(16, 8, 0, 3));
    const int base = editor.forms.sectionStart;
    ASSERT_EQ(editor.PickPoint(base + 3), 1);
    // The move from the origin to (10, 5, 0) shifts the picked point's displayed position by that
    // delta, while editObject->points still holds the old place.
    editor.MovePickedTo(Vector{0, 0, 0}, Vector{10, 5, 0});
    const Vector moved = display(editor, base + 3);
    EXPECT_FLOAT_EQ(moved.x, editor.editObject->points[base + 3].x + 10);
    const double u = moved.x, v = moved.y;
    const struct {
        int j;
        double u, v;
    } images[] = {{13, -u, v}, {5, u, -v}, {11, -u, -v}};
    for (const auto& image : images) {
        EXPECT_NEAR(display(editor, base + image.j).x, image.u, 1e-4) << image.j;
        EXPECT_NEAR(display(editor, base + image.j).y, image.v, 1e-4) << image.j;
    }
    // EndDrag writes the displayed positions into the edit points; FinishDrag(false) then carries
    // them into the block, as the next check shows.
    editor.EndDrag();
    EXPECT_NEAR(editor.editObject->points[base + 11].x, -u, 1e-4);
    editor.FinishDrag(false);
    EXPECT_NEAR(Block().points[base + 11].x, -u, 1e-4) << "the points went into the block";

    // Point 4 is its own quarter image: it and its mirror stay at v = 0.
    ASSERT_EQ(editor.PickPoint(base + 4), 1);
    // Point 4's only partner under symmetry 3 is 12; both are held at v = 0 whatever the vertical
    // part of the move, and 12 mirrors 4 in u.
    editor.MovePickedTo(Vector{0, 0, 0}, Vector{7, 9, 0});
    EXPECT_NEAR(display(editor, base + 4).y, 0, 1e-5);
    EXPECT_NEAR(display(editor, base + 12).y, 0, 1e-5);
    EXPECT_NEAR(display(editor, base + 12).x, -display(editor, base + 4).x, 1e-4);
    editor.FinishDrag(false);

    // Point 0 stays on the vertical axis, its quarter image 8 too.
    ASSERT_EQ(editor.PickPoint(base), 1);
    // Point 0 is held at u = 0; its quarter image 8 is held there too and mirrors it in v.
    editor.MovePickedTo(Vector{0, 0, 0}, Vector{7, 9, 0});
    EXPECT_NEAR(display(editor, base).x, 0, 1e-5);
    EXPECT_NEAR(display(editor, base + 8).x, 0, 1e-5);
    EXPECT_NEAR(display(editor, base + 8).y, -display(editor, base).y, 1e-4);
    // A cancelled drag leaves the points where they were.
    const Vector before = editor.editObject->points[base];
    // Without an EndDrag, FinishDrag(false) leaves the edit point at its old position.
    editor.FinishDrag(false);
    EXPECT_FLOAT_EQ(editor.editObject->points[base].y, before.y);
}

TEST_F(FormsEditorTest, DraggedFormersMirrorAcrossTheSlicingAxisAndTurnWithNinetyDegrees)
{
    // View 0 lays the sections in the X-Y plane and view 1 does not, which changes the axes the
    // formers move along.
    for (int view : {0, 1}) {
        New(params(16, 8, 0, 0, view));
        const int xy = editor.forms.sectionsXY;
        editor.SetSymmetryMode(4);
        ASSERT_EQ(editor.PickPoint(2), 1); // A2, with B2, C2 and D2
        // The delta is chosen for each layout so that A2 moves within its former's plane.
        const Vector delta{xy ? -5.0f : 3.0f, xy ? 0.0f : 2.0f, xy ? 3.0f : -5.0f};
        editor.MovePickedTo(Vector{0, 0, 0}, delta);
        const Vector a = display(editor, 2), b = display(editor, 10);
        const Vector c = display(editor, 18), d = display(editor, 26);
        // With X-Y sections, B mirrors A in x and C and D take A's and B's x as their y; otherwise
        // the mirror is in z and C and D take the negated z.
        if (xy) {
            EXPECT_FLOAT_EQ(b.x, -a.x);
            EXPECT_FLOAT_EQ(b.z, a.z);
            EXPECT_FLOAT_EQ(c.y, a.x);
            EXPECT_FLOAT_EQ(d.y, b.x);
            EXPECT_FLOAT_EQ(c.z, a.z);
        } else {
            EXPECT_FLOAT_EQ(b.z, -a.z);
            EXPECT_FLOAT_EQ(b.x, a.x);
            EXPECT_FLOAT_EQ(c.y, -a.z);
            EXPECT_FLOAT_EQ(d.y, -b.z);
            EXPECT_FLOAT_EQ(c.x, a.x);
        }
        // FinishDrag(true) commits the drag, after which the rebuilt mesh must still be a sound
        // open tube.
        editor.FinishDrag(true);
        expect_sound_mesh(editor.formsObject, false);
    }
}

TEST_F(FormsEditorTest, DraggedSpacerPointsKeepOnlyTheirDepth)
{
    // Type 2 makes a spacer object: one line of 5 spacer points; point 2 is the spacer point of
    // slice 2.
    New(params(8, 5, 2));
    ASSERT_EQ(editor.PickPoint(2), 1);
    editor.MovePickedTo(Vector{0, 0, 0}, Vector{6, 0, 4});
    editor.FinishDrag(true);
    // The x part of the move is dropped and the point stays at x 0, while the z part carries it to
    // 4.
    EXPECT_FLOAT_EQ(Block().points[2].x, 0);
    EXPECT_FLOAT_EQ(Block().points[2].z, 4);
}

TEST_F(FormsEditorTest, MovingReadsNoFurtherThanThePickList)
{
    New(params(16, 8, 0, 3));
    const int base = editor.forms.sectionStart;
    ASSERT_EQ(editor.PickPoint(base + 3), 1);
    // A pick list cut short (as Unpick Last Picked leaves it) moves what it
    // holds and no partner beyond it.
    editor.picks.points.count = 2;
    const Vector untouched = display(editor, base + 5);
    editor.MovePickedTo(Vector{0, 0, 0}, Vector{4, 4, 0});
    EXPECT_FLOAT_EQ(display(editor, base + 5).x, untouched.x);
    EXPECT_NEAR(display(editor, base + 13).x, -display(editor, base + 3).x, 1e-4);
}

TEST_F(FormsEditorTest, DeleteRefusals)
{
    struct Case {
        const char* what;
        int symmetry;
        int slices;
        int sealed;
        // Codes of 100 and above stand for former point (code - 100), the rest for section point
        // positions.
        std::vector<int> points; // section positions (>= 100: former point - 100)
        const char* message;
    };
    // The cases run: an axis point under symmetry 1 and 3; 14 of 16 section points leaving 2;
    // former point 0, which lies on key slice 0; former points 1 and 2 of a 3-slice object leaving
    // slice 0 alone; and one slice of a sealed 3-slice object.
    const Case cases[] = {
        {"an axis point", 1, 8, 0, {0}, "You can't delete points on the symmetry axes"},
        {"a quarter axis point", 3, 8, 0, {4}, "You can't delete points on the symmetry axes"},
        {"down to two points",
         0,
         8,
         0,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
         "You must leave at least 3 cross section points"},
        {"the key slice", 0, 8, 0, {100}, "You can't delete points defining key cross sections"},
        {"every slice but one", 0, 3, 0, {101, 102}, "You must leave at least 2 slices"},
        {"a sealed object down to two slices", 0, 3, 1, {101}, "You must leave at least 3 slices"},
    };
    for (const Case& c : cases) {
        FormsParams p = params(16, c.slices, 0, c.symmetry);
        p.sealedStart = p.sealedEnd = c.sealed;
        New(p);
        const int points = editor.formsObject->point_count;
        for (int j : c.points)
            editor.PickPoint(j >= 100 ? j - 100 : editor.forms.sectionStart + j);
        messages.clear();
        editor.DeletePicked();
        ASSERT_EQ(messages.count(), 1u) << c.what;
        EXPECT_EQ(messages.last_text(), c.message) << c.what;
        // A refused delete leaves the mesh untouched but still empties the pick list.
        EXPECT_EQ(editor.formsObject->point_count, points) << c.what;
        EXPECT_EQ(editor.picks.points.count, 0) << c.what;
    }
    // Allowed: a point off the axes goes with its mirror from every key.
    New(params(16, 8, 0, 1));
    editor.PickPoint(editor.forms.sectionStart + 3);
    messages.clear();
    editor.DeletePicked();
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(editor.forms.P, 14);
}

TEST_F(FormsEditorTest, AddingAtTheLastSliceKeepsTheLastKeyLast)
{
    // Type 1 with 8 points and 4 slices: former lines of 4 points, so line B starts at 4.
    New(params(8, 4, 1));
    editor.BeginSectionPick(SECTION_PICK_MAKE_KEY);
    editor.SectionPicked(3); // slice 3 becomes a key
    ASSERT_EQ(editor.forms.K, 2);
    // The newly made key becomes the current one.
    EXPECT_EQ(editor.currentKey, 1);
    // Adding at the last slice inserts the new slice before it, so slice 3 becomes 4 and the key
    // stays on the last slice.
    editor.AddPoint(4 + 3); // line B, last slice
    EXPECT_EQ(editor.forms.S, 5);
    EXPECT_EQ(Block().key_slices[1], 4);
    // The new slice is the one picked, between the last two.
    EXPECT_EQ(picked(editor), (std::vector<int>{5 + 3}));
}

TEST_F(FormsEditorTest, TooManyPointsIsRefusedForEveryCount)
{
    // 1000 points a section, 11 slices: 31000 mesh edges; one more slice
    // would make 34000.
    New(params(1000, 11));
    messages.clear();
    // Point 3 is a former point, so this asks for a 12th slice, which is refused with a message
    // and no change to S.
    editor.AddPoint(3);
    EXPECT_EQ(messages.last_text(), "Too many points");
    EXPECT_EQ(editor.forms.S, 11);
    FormsParams big = params(1000, 12);
    std::string message;
    // The parameters check gives the same refusal for 12 slices and blames the points field.
    EXPECT_EQ(forms_params_check(big, FormsParamsContext{}, &message), FORMS_PARAMS_POINTS);
    EXPECT_EQ(message, "Too many points");
}

TEST_F(FormsEditorTest, MakeKeyHalfwayBlendsItsNeighbours)
{
    // A spacer object blends its keys linearly.
    New(params(8, 5, 2));
    editor.BeginSectionPick(SECTION_PICK_MAKE_KEY);
    // Slice 4 lies after the only key, so the new key there starts as a copy of key 0.
    editor.SectionPicked(4);
    ASSERT_EQ(editor.forms.K, 2);
    // The key at slice 4 is a copy of the first; it is made three times as
    // large.
    const int second = editor.forms.sectionStart + 8;
    for (int i = 0; i < 8; ++i) {
        Vector& p = editor.editObject->points[second + i];
        p.x *= 3;
        p.y *= 3;
    }
    // Committing carries the edit points into the block; the blend below reads the enlarged key
    // from there.
    ASSERT_EQ(editor.CommitEditPoints(), 1);
    editor.BeginSectionPick(SECTION_PICK_MAKE_KEY);
    // Slice 2 is halfway between keys at 0 and 4, so the linear blend of radius 100 and 300 gives
    // 200.
    editor.SectionPicked(2);
    ASSERT_EQ(editor.forms.K, 3);
    // The new key is inserted between the other two, so it becomes index 1 and the current key.
    EXPECT_EQ(editor.currentKey, 1);
    EXPECT_EQ(Block().key_slices[1], 2);
    const Vector* middle = editor.editObject->points + editor.forms.sectionStart + 8;
    for (int i = 0; i < 8; ++i) {
        const double r = std::hypot(middle[i].x, middle[i].y);
        EXPECT_NEAR(r, 200, 1e-3) << i;
    }
    // Unmake the middle key, and Make Key on a key slice waits on.
    editor.BeginSectionPick(SECTION_PICK_UNMAKE_KEY);
    // Slice 3 is not a key, so the pick is ignored and the editor keeps waiting for a slice.
    editor.SectionPicked(3);
    EXPECT_EQ(editor.sectionPick, SECTION_PICK_UNMAKE_KEY) << "slice 3 is no key";
    // Unmaking the key at slice 2 leaves two keys and ends the section pick; the current key falls
    // back to 0.
    editor.SectionPicked(2);
    EXPECT_EQ(editor.forms.K, 2);
    EXPECT_EQ(editor.currentKey, 0);
    EXPECT_EQ(editor.sectionPick, SECTION_PICK_NONE);
}

TEST_F(FormsEditorTest, SelectAndCopyFromKeySections)
{
    New(params(8, 5, 2));
    editor.BeginSectionPick(SECTION_PICK_MAKE_KEY);
    editor.SectionPicked(4);
    const int first = editor.forms.sectionStart;
    // The current (second) section is shown, the first hidden.
    EXPECT_EQ(editor.editObject->point_marks[first] & 0x0f, 0);
    EXPECT_NE(editor.editObject->point_marks[first + 8] & 0x0f, 0);
    editor.BeginSectionPick(SECTION_PICK_SELECT);
    editor.SectionPicked(0);
    EXPECT_EQ(editor.currentKey, 0);
    EXPECT_NE(editor.editObject->point_marks[first] & 0x0f, 0);
    // Copy From: key 1's shape over the current one.
    editor.editObject->points[first + 8 + 2].y = 55;
    ASSERT_EQ(editor.CommitEditPoints(), 1);
    editor.BeginSectionPick(SECTION_PICK_COPY_FROM);
    // Slice 4 holds key 1, so Copy From writes its shape, including y = 55, over current key 0 in
    // the block.
    editor.SectionPicked(4);
    EXPECT_FLOAT_EQ(Block().points[first + 2].y, 55);
}

TEST_F(FormsEditorTest, UndoDecodesTheRestoredBlock)
{
    New(params());
    // The edit mode is set to adding before AddPoint, and the add marks the object modified.
    editor.SetEditMode(FORMS_ADD);
    editor.AddPoint(3);
    EXPECT_EQ(editor.forms.S, 9);
    EXPECT_EQ(editor.modified, 1);
    // Undo restores the earlier block and rebuilds the layout, the edit object and the mesh from
    // it, and makes the edit object current again.
    editor.OnUndo();
    EXPECT_EQ(editor.forms.S, 8);
    EXPECT_EQ(editor.forms.points, 48);
    EXPECT_EQ(editor.editObject->point_count, 48);
    EXPECT_EQ(editor.formsObject->forms->slice_count, 8);
    EXPECT_EQ(editor.current_object, editor.editObject);
    // Undo again redoes.
    editor.OnUndo();
    EXPECT_EQ(editor.forms.S, 9);
}

TEST_F(FormsEditorTest, SnapToGridGoesIntoTheBlockAtOnce)
{
    New(params());
    // Point 3 is A3 on the default former line, whose coordinates snap to multiples of the grid
    // size.
    editor.gridSize = 20;
    ASSERT_EQ(editor.PickPoint(3), 1);
    editor.OnSnapToGrid();
    // fabs before fmod keeps a negative z from giving a negative remainder; the snap reached the
    // block without any drag being finished.
    EXPECT_FLOAT_EQ(std::fmod(std::fabs(Block().points[3].z), 20.0f), 0);
    // The block and the edit object agree on x, so the snap changed both copies.
    EXPECT_FLOAT_EQ(Block().points[3].x, editor.editObject->points[3].x);
}

TEST_F(FormsEditorTest, KeptSectionsTurnWithANewPlane)
{
    New(params(8, 6, 0, 0, 0));
    // A shape of its own in the section.
    const int base = editor.forms.sectionStart;
    // Setting section point 2 to x = 40 gives the section a shape the default would not have.
    editor.editObject->points[base + 2].x = 40;
    ASSERT_EQ(editor.CommitEditPoints(), 1);
    FormsParams p = params(8, 6, 0, 0, 1); // the Right view now
    p.keepSections = 1;
    // keepSections carries the current section into the new object, turned into the new plane.
    New(p);
    EXPECT_EQ(editor.forms.sectionsXY, 0);
    // In the Y-Z plane the section's u is -z, so x = 40 becomes z = -40.
    EXPECT_FLOAT_EQ(editor.editObject->points[base + 2].z, -40) << "u = -z in the Y-Z plane";
    // Entering symmetry 2 turns the kept section a quarter.
    p.symmetry = 2;
    // With symmetry 2 the kept section's point 0 is turned a quarter onto the horizontal axis, as
    // for the default section.
    New(p);
    EXPECT_NEAR(editor.editObject->points[base + 0].y, 0, 1e-4);
}

TEST_F(FormsEditorTest, FilesRoundTripAndRefusals)
{
    TempDir dir;
    New(params(12, 6, 0, 1));
    // Point 2 is a former point, so the saved object has 7 slices.
    editor.AddPoint(2);
    const std::string path = dir / "shape.frm";
    // A successful save clears the unsaved-changes flag.
    ASSERT_EQ(editor.SaveFormsFile(path), 1);
    EXPECT_EQ(editor.modified, 0);
    std::vector<Vector> mesh(editor.formsObject->points,
                             editor.formsObject->points + editor.formsObject->point_count);

    CFormsEditor other;
    ASSERT_EQ(other.LoadFormsFile(path), 1);
    ASSERT_NE(other.formsObject, nullptr);
    EXPECT_EQ(other.forms.S, 7);
    EXPECT_EQ(other.forms.symmetry, 1);
    ASSERT_EQ(other.formsObject->point_count, mesh.size());
    // Files keep coordinates in 16.16 fixed point.
    for (size_t i = 0; i < mesh.size(); ++i) {
        EXPECT_NEAR(other.formsObject->points[i].x, mesh[i].x, 1e-3) << i;
        EXPECT_NEAR(other.formsObject->points[i].z, mesh[i].z, 1e-3) << i;
    }
    EXPECT_EQ(other.editObject->point_count, editor.editObject->point_count);

    // A file that cannot be read, or holds no forms object, leaves the
    // editor as it was.
    messages.clear();
    // Loading a missing file fails with 0 and keeps the 7-slice object.
    EXPECT_EQ(other.LoadFormsFile(dir / "missing.frm"), 0);
    EXPECT_EQ(other.forms.S, 7);
    Object* plain = new_object();
    ASSERT_NE(plain, nullptr);
    // save_object_file writes a plain object with no forms block, which LoadFormsFile must refuse.
    ASSERT_EQ(save_object_file((dir / "plain.qob").c_str(), plain, nullptr, 0), 1);
    free_object(plain, nullptr);
    messages.clear();
    EXPECT_EQ(other.LoadFormsFile(dir / "plain.qob"), 0);
    EXPECT_EQ(messages.last_text(), "Not a \"forms\" object");
    EXPECT_EQ(other.forms.S, 7);
    // After the refusal the editor still holds its earlier edit object.
    EXPECT_NE(other.editObject, nullptr);

    // A failed write keeps the unsaved-changes flag.
    editor.modified = 1;
    EXPECT_EQ(editor.SaveFormsFile(dir / "no-such-folder/shape.frm"), 0);
    EXPECT_EQ(editor.modified, 1);
}

TEST_F(FormsEditorTest, CancelInValueOutOfRangeWritesNothing)
{
    TempDir dir;
    New(params());
    // The point is set straight in the block, where the save reads it from.
    editor.formsObject->forms->points[3].x = 50000;
    bool asked = false;
    // The stub dialog records that it was asked and picks out.frm in the temp folder without any
    // window.
    editor.fileDialog = [&](FileDialogRequest& request) {
        asked = true;
        set_chosen_file(request, dir / "out.frm");
        return true;
    };
    messages.answer(ANSWER_CANCEL);
    // The out-of-range warning comes before the file dialog, so Cancel stops the save before any
    // file is chosen.
    editor.OnSave();
    EXPECT_FALSE(asked);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.frm"));
    // OK goes on and writes.
    messages.answer(ANSWER_OK);
    // With OK the save goes on to the dialog and writes the file.
    editor.OnSave();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(std::filesystem::exists(dir / "out.frm"));
}

TEST_F(FormsEditorTest, UnsavedChangesAreAskedAbout)
{
    // With no object made yet there is nothing to save, so CanClose agrees without asking.
    EXPECT_EQ(editor.CanClose(), 1);
    EXPECT_EQ(messages.count(), 0u);
    New(params());
    editor.AddPoint(3);
    messages.answer(ANSWER_NO);
    // After an unsaved change, No to the question refuses the close.
    EXPECT_EQ(editor.CanClose(), 0);
    EXPECT_EQ(messages.last_text(), "Last changes unsaved.  Proceed ?");
    // New asks too; No keeps the object.
    bool opened = false;
    // The stub params dialog records that it opened and returns false.
    editor.paramsDialog = [&](FormsParams&, const FormsParamsContext&) {
        opened = true;
        return false;
    };
    messages.answer(ANSWER_NO);
    // New asks about unsaved changes first; No stops it before the params dialog opens, Yes lets
    // it open.
    editor.OnNew();
    EXPECT_FALSE(opened);
    messages.answer(ANSWER_YES);
    editor.OnNew();
    EXPECT_TRUE(opened);
}

TEST_F(FormsEditorTest, AFailedMeshLeavesTheObjectAndIsReported)
{
    New(params());
    // The edge count before the add shows below that the kept mesh is the one after the add.
    const uint16_t edges = editor.formsObject->edge_count;
    editor.AddPoint(3);
    const Vector kept = editor.formsObject->points[0];
    // Moving a section point gives the next commit a new mesh to build.
    editor.editObject->points[editor.forms.sectionStart].y -= 30;
    messages.clear();
    // The work section is the first allocation of a mesh build.
    mem_fail_nth(1);
    EXPECT_EQ(editor.CommitEditPoints(), 0);
    mem_fail_nth(0);
    EXPECT_EQ(messages.last_text(), "Not enough memory");
    // The mesh from after the add stays: its edge count still differs from the original 352, and
    // point 0 keeps its old position.
    EXPECT_NE(editor.formsObject->edge_count, edges);
    EXPECT_FLOAT_EQ(editor.formsObject->points[0].y, kept.y);
    // Once memory is available, the same edit points commit.
    EXPECT_EQ(editor.CommitEditPoints(), 1);
}

TEST(FormsParams, ChecksOfOkInOrder)
{
    // The context stands for an existing type 0 object of 16 points, 8 slices and 2 keys, the last
    // on slice 5.
    FormsParamsContext old;
    old.hasObject = 1;
    old.type = 0;
    old.P = 16;
    old.S = 8;
    old.K = 2;
    old.lastKeySlice = 5;
    struct Case {
        const char* what;
        FormsParams params;
        FormsParamsField field;
        const char* message;
    };
    FormsParams sym3 = params(18, 8, 0, 3);
    FormsParams sym1 = params(15, 8, 0, 1);
    FormsParams formersType = params(16, 8, 1);
    formersType.keepFormers = 1;
    FormsParams formersSlices = params(16, 9);
    formersSlices.keepFormers = 1;
    FormsParams fewSlices = params(16, 5);
    fewSlices.keepSections = 1;
    FormsParams otherPoints = params(12, 8);
    otherPoints.keepSections = 1;
    FormsParams sealed = params(16, 2);
    sealed.sealedStart = sealed.sealedEnd = 1;
    FormsParams fine = params(16, 8);
    fine.keepSections = fine.keepFormers = 1;
    // Each case breaks one rule: 18 is no multiple of 4; 15 is odd; keepFormers with type 1 or 9
    // slices; keepSections with 5 slices, which cannot hold a key on slice 5; keepSections with 12
    // points; both ends sealed over 2 slices.
    const Case cases[] = {
        {"symmetry 3", sym3, FORMS_PARAMS_POINTS,
         "The selected symmetry type requires a multiple of 4 cross section points"},
        {"symmetry 1", sym1, FORMS_PARAMS_POINTS,
         "The selected symmetry type requires an even number of cross section points"},
        {"formers of another type", formersType, FORMS_PARAMS_TYPE,
         "Can't keep existing former/spacer points - different \"forms type\""},
        {"formers of other slices", formersSlices, FORMS_PARAMS_SLICES,
         "Can't keep existing former/spacer points - new slice count doesn't match"},
        {"too few slices for the keys", fewSlices, FORMS_PARAMS_SLICES,
         "Can't keep cross section points - not enough slices in new object"},
        {"sections of other points", otherPoints, FORMS_PARAMS_POINTS,
         "Can't keep cross section points - new point count doesn't match"},
        {"both ends sealed, two slices", sealed, FORMS_PARAMS_SLICES,
         "Sealing both ends needs at least 3 slices"},
        {"everything kept", fine, FORMS_PARAMS_OK, ""},
    };
    for (const Case& c : cases) {
        std::string message;
        // The returned field tells which entry the dialog blames; OK returns FORMS_PARAMS_OK with
        // an empty message.
        EXPECT_EQ(forms_params_check(c.params, old, &message), c.field) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
    // Without an object the keep boxes count for nothing.
    std::string message;
    // An empty context has hasObject 0, so the type mismatch of formersType is not checked.
    EXPECT_EQ(forms_params_check(formersType, FormsParamsContext{}, &message), FORMS_PARAMS_OK);
    EXPECT_STREQ(forms_sealed_label(1, 0), "&Right");
    EXPECT_STREQ(forms_symmetry_label(1, 2), "&Z Axis");
}

// The Forms editor opens in Wireframe whatever mode the last editor handed
// over, and hands on the mode it ends in: Wireframe, or the one chosen here.
TEST(FormsEditorViews, OpensInWireframeAndHandsOnItsOwnMode)
{
    struct Case {
        int handed;
        int chosen; // -1: none chosen in the editor
        int handedOn;
    };
    // Whatever mode is handed in, the editor opens in Wireframe; it hands on Wireframe unless a
    // mode was chosen in it.
    const Case cases[] = {
        {PERSP_EDIT, -1, PERSP_WIREFRAME},      {PERSP_WIREFRAME, -1, PERSP_WIREFRAME},
        {PERSP_SOLID, -1, PERSP_WIREFRAME},     {PERSP_SHADED, -1, PERSP_WIREFRAME},
        {PERSP_COLOR, -1, PERSP_WIREFRAME},     {PERSP_SOLID, PERSP_SHADED, PERSP_SHADED},
        {PERSP_EDIT, PERSP_SOLID, PERSP_SOLID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "handed " << c.handed << ", chosen " << c.chosen);
        EditorSettings settings;
        settings.handed.perspMode = c.handed;
        {
            // The inner scope makes the editor's destructor run before the final check of the
            // handed-on mode.
            CFormsEditor forms;
            forms.StartFrom(settings);
            EXPECT_EQ(forms.perspMode, PERSP_WIREFRAME);
            EXPECT_EQ(forms.drawing.drawScheme, FORMS_SCHEME);
            // The switch leaves the editor before this one only now: it
            // hands its own mode on again.
            settings.handed.perspMode = c.handed;
            // A chosen value of -1 means no mode is chosen.
            if (c.chosen >= 0)
                forms.SetPerspViewMode(c.chosen);
            // The switch asks before it makes the next editor.
            ASSERT_EQ(forms.CanClose(), 1);
            // CanClose has already written the editor's own mode back into the settings.
            EXPECT_EQ(settings.handed.perspMode, c.handedOn);
            forms.Deactivate();
        }
        // Neither Deactivate nor the destructor changes the mode handed on.
        EXPECT_EQ(settings.handed.perspMode, c.handedOn);
    }
}
