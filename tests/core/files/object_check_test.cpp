/*
 * Drives check_object over small meshes built by hand and compares the exact message texts it
 * reports, the count it returns and the buttons it offers. A MessageRecorder captures the messages
 * raised while it exists and can supply the answer a user would give. Owned frees each test object
 * with free_object when its scope ends. The cases cover bad point, edge, face and subgroup
 * numbers, the bone subgroup rules, the silent, report and report-OK modes, cancelling, and a
 * failed allocation.
 */
#include "core/files/object_check.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Owns an object for one scope, so an ASSERT that returns early still frees it.
struct Owned {
    Object* object;
    ~Owned() { free_object(object, nullptr); }
};

// Allocates an object with new_object_geometry for the given counts and copies in points, edges as
// point pairs and faces as edge triples. Numbers are cast to 16 bits with no range check, so tests
// can place references past the counts. The default name "box" is the one in the expected
// messages.
Object* mesh(std::vector<Vector> points, std::vector<std::array<int, 2>> edges,
             std::vector<std::array<int, 3>> faces, const char* name = "box")
{
    Object* object = new_object_geometry(int(points.size()), int(edges.size()), int(faces.size()));
    set_name_field(object->name, name);
    for (std::size_t i = 0; i < points.size(); i++)
        object->points[i] = points[i];
    for (std::size_t i = 0; i < edges.size(); i++)
        object->edges[i] = Edge{{uint16_t(edges[i][0]), uint16_t(edges[i][1])}};
    for (std::size_t i = 0; i < faces.size(); i++)
        object->faces[i] =
            Face{{uint16_t(faces[i][0]), uint16_t(faces[i][1]), uint16_t(faces[i][2])}};
    return object;
}

// Keeps only the message texts, so a whole expected list compares in one EXPECT_EQ.
std::vector<std::string> texts(const MessageRecorder& recorder)
{
    std::vector<std::string> out;
    for (const auto& m : recorder.messages())
        out.push_back(m.text);
    return out;
}

using Texts = std::vector<std::string>;

TEST(CheckObject, ReportsEachKindOfProblem)
{
    struct Case {
        const char* what;
        Object* object;
        Texts expected;
    };
    // In CHECK_REPORT mode the number of expected messages is also the returned count. In
    // "inconsistent face" the edges 0–1, 1–2 and 3–4 do not close a triangle. In "repeated edge"
    // the face {1,1,2} is both a duplicate and not a triangle, so it gives two messages.
    Case cases[] = {
        {"duplicated point",
         mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}}),
         {"integrity check: object box, point 3 matches point 1"}},
        {"edge on one point",
         mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 2}}, {{3, 3}}, {}),
         {"integrity check: object box, edge 0 has duplicate points 3"}},
        {"edge past the points",
         mesh({{0, 0, 0}}, {{0, 4}}, {}),
         {"integrity check: object box, edge 0 has bad point no 4"}},
        // A number out of range is reported at each place it stands.
        {"edge on one point past the points",
         mesh({{0, 0, 0}}, {{5, 5}}, {}),
         {"integrity check: object box, edge 0 has duplicate points 5",
          "integrity check: object box, edge 0 has bad point no 5",
          "integrity check: object box, edge 0 has bad point no 5"}},
        {"identical edges",
         mesh({{0, 0, 0}, {1, 0, 0}}, {{0, 1}, {1, 0}}, {}),
         {"integrity check: object box, edges 0,1 identical"}},
        {"inconsistent face",
         mesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, {{0, 1}, {1, 2}, {3, 4}},
              {{0, 1, 2}}),
         {"integrity check: object box, face 0 has inconsistent edges"}},
        {"repeated edge in a face",
         mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{1, 1, 2}}),
         {"integrity check: object box, face 0 has duplicate edges 1",
          "integrity check: object box, face 0 has inconsistent edges"}},
        // The triangle test is skipped when an edge number is out of range.
        {"face past the edges",
         mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 9}}),
         {"integrity check: object box, face 0 has bad edge no 9"}},
        {"face with one edge past the edges twice",
         mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{9, 0, 9}}),
         {"integrity check: object box, face 0 has duplicate edges 9",
          "integrity check: object box, face 0 has bad edge no 9",
          "integrity check: object box, face 0 has bad edge no 9"}},
        {"face with one edge past the edges three times",
         mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{7, 7, 7}}),
         {"integrity check: object box, face 0 has duplicate edges 7",
          "integrity check: object box, face 0 has bad edge no 7",
          "integrity check: object box, face 0 has bad edge no 7",
          "integrity check: object box, face 0 has bad edge no 7"}},
        {"identical faces",
         mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}, {2, 0, 1}}),
         {"integrity check: object box, faces 0,1 identical"}},
    };
    for (Case& c : cases) {
        Owned owner{c.object};
        MessageRecorder recorder;
        EXPECT_EQ(check_object(c.object, CHECK_REPORT), int(c.expected.size())) << c.what;
        EXPECT_EQ(texts(recorder), c.expected) << c.what;
        // Every problem report offers OK and Cancel, which lets the user stop the check, as
        // CancelEndsTheCheck shows.
        for (const auto& m : recorder.messages())
            EXPECT_EQ(m.buttons, MESSAGE_OK_CANCEL);
    }
}

TEST(CheckObject, ModesSilentReportAndOk)
{
    Owned empty{mesh({}, {}, {}, "void")};
    MessageRecorder recorder;
    // An empty object has nothing to report. CHECK_REPORT says nothing on success, while
    // CHECK_REPORT_OK adds a closing OK message and still returns 0.
    EXPECT_EQ(check_object(empty.object, CHECK_REPORT), 0);
    EXPECT_EQ(recorder.count(), 0u);
    EXPECT_EQ(check_object(empty.object, CHECK_REPORT_OK), 0);
    EXPECT_EQ(texts(recorder), Texts{"integrity check: object void, OK"});

    // Two equal points and an edge on one point give two problems, which CHECK_SILENT counts
    // without raising any message.
    Owned bad{mesh({{0, 0, 0}, {0, 0, 0}}, {{0, 0}}, {})};
    recorder.clear();
    EXPECT_EQ(check_object(bad.object, CHECK_SILENT), 2);
    EXPECT_EQ(recorder.count(), 0u);
}

TEST(CheckObject, CancelEndsTheCheck)
{
    // Three equal points and an edge on one point give several problems. Answering Cancel to the
    // first message ends the check, so only one message appears, the count is 1 and no OK message
    // follows.
    Owned bad{mesh({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 0}}, {})};
    MessageRecorder recorder;
    recorder.answer(ANSWER_CANCEL);
    EXPECT_EQ(check_object(bad.object, CHECK_REPORT_OK), 1);
    EXPECT_EQ(recorder.count(), 1u);
}

TEST(CheckObject, SubgroupsAndBones)
{
    Object* parent =
        mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}}, "body");
    Owned owner{parent};
    Subgroup* big = new_subgroup("big");
    // MEMF_CLEAR leaves face number 0, which is valid for the one-face body. "broken" lists face
    // 7, past that single face, and this is the only problem the parent's check reports.
    big->faces = static_cast<uint16_t*>(mem_alloc(4, MEMF_CLEAR));
    big->face_count = 1;
    list_add_tail(&parent->subgroups, &big->node);
    Subgroup* broken = new_subgroup("broken");
    broken->faces = static_cast<uint16_t*>(mem_alloc(4, MEMF_CLEAR));
    broken->faces[0] = 7;
    broken->face_count = 1;
    list_add_tail(&parent->subgroups, &broken->node);

    // The bone has no mesh. Its parent pointer and its place in the parent's children list are
    // both set by hand, and its bone subgroup names are looked up among the parent's subgroups.
    Object* bone = new_object();
    set_name_field(bone->name, "bone");
    bone->parent = parent;
    list_add_tail(&parent->children, &bone->node);

    MessageRecorder recorder;
    check_object(parent, CHECK_REPORT);
    EXPECT_EQ(texts(recorder),
              Texts{"integrity check: object body, subgroup broken, bad face number(s)"});

    struct Case {
        const char* first;
        const char* second;
        Texts expected;
    };
    // The cases are: the second name empty; a second name the parent does not have; "broken",
    // whose face 7 is not among big's faces; and big with itself, which passes.
    Case cases[] = {
        {"big", "", {"integrity check: object bone, only one bones SG assigned"}},
        {"big", "none", {"integrity check: object bone, bone subgroup none doesn't exist"}},
        {"big", "broken", {"integrity check: object bone, large bones SG doesn't contain small"}},
        {"big", "big", {}},
    };
    for (const Case& c : cases) {
        set_name_field(bone->bone_subgroup1, c.first);
        set_name_field(bone->bone_subgroup2, c.second);
        recorder.clear();
        check_object(bone, CHECK_REPORT);
        EXPECT_EQ(texts(recorder), c.expected) << c.second;
    }

    // An object with both bone subgroups named but no parent reports the missing parent object.
    Owned orphan{new_object()};
    set_name_field(orphan.object->name, "lone");
    set_name_field(orphan.object->bone_subgroup1, "a");
    set_name_field(orphan.object->bone_subgroup2, "b");
    recorder.clear();
    check_object(orphan.object, CHECK_REPORT);
    EXPECT_EQ(texts(recorder), Texts{"integrity check: object lone, no \"bones\" parent object"});
}

TEST(CheckObject, APhaseWithoutMemoryIsSkippedWithItsMessage)
{
    Owned box{mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 1, 2}})};
    MessageRecorder recorder;
    // mem_fail_nth(1) makes the next allocation fail. The check skips that phase with one message
    // and returns 1, and no OK message follows. mem_fail_nth(0) turns the failures off again
    // before anything else allocates.
    mem_fail_nth(1);
    EXPECT_EQ(check_object(box.object, CHECK_REPORT_OK), 1);
    mem_fail_nth(0);
    EXPECT_EQ(texts(recorder), Texts{"not enough RAM - integrity check"});
}

} // namespace
