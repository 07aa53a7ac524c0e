// Every topology operation, run on grids with picks drawn from a fixed
// seed, leaves a mesh whose references are valid and whose faces close.
#include "core/kernel/crt_rand.h"
#include "core/model/pick_modes.h"
#include "geometry/mesh/edge_split.h"
#include "geometry/mesh/fracture.h"
#include "geometry/mesh/latticize.h"
#include "geometry/mesh/point_join.h"
#include "geometry/mesh/split.h"
#include "tests/support/message_recorder.h"
#include "tests/support/prompt_script.h"
#include "topo_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace topo_test;

// Takes each index 0..count-1 whose random number is divisible by one_in, about one in one_in of
// them. If none is taken, it falls back to one random index, so the result is never empty. count
// must be at least 1 for that fallback's modulus.
std::vector<uint16_t> some(CrtRand& rand, int count, int one_in)
{
    std::vector<uint16_t> picked;
    for (int i = 0; i < count; i++) {
        if (rand.next() % one_in == 0)
            picked.push_back(uint16_t(i));
    }
    if (picked.empty())
        picked.push_back(uint16_t(rand.next() % count));
    return picked;
}

TEST(TopologyOnRandomPicks, EveryResultIsSound)
{
    struct Operation {
        const char* name;
        int mode;
        std::function<void(TestEditor&, CrtRand&)> run;
    };
    // Each operation fills the picks of its mode from the shared generator and runs. Return values
    // are ignored; only the soundness of what is left is checked.
    const Operation operations[] = {
        {"join", PICK_POINTS,
         [](TestEditor& t, CrtRand& r) {
             t.ed.picks.points = some(r, t.ed.object->point_count, 5);
             join_picked_points(&t.ed, false);
         }},
        {"split edges", PICK_EDGES,
         [](TestEditor& t, CrtRand& r) {
             t.ed.picks.edges = some(r, t.ed.object->edge_count, 3);
             split_picked_edges(&t.ed, nullptr, nullptr, nullptr);
         }},
        {"split faces", PICK_FACES,
         [](TestEditor& t, CrtRand& r) {
             t.ed.picks.faces = some(r, t.ed.object->face_count, 3);
             split_picked_edges(&t.ed, nullptr, nullptr, nullptr);
         }},
        {"latticize", PICK_FACES,
         [](TestEditor& t, CrtRand& r) {
             // The script lives for one run and answers the Size Fraction prompt with 0.3.
             PromptScript prompts;
             prompts.answer("0.3");
             t.ed.picks.faces = some(r, t.ed.object->face_count, 2);
             latticize_object(&t.ed);
         }},
        {"fracture", PICK_OBJECT, [](TestEditor& t, CrtRand&) { fracture_objects(&t.ed, 0.7); }},
    };
    // The fixed seed makes every round reproducible. The generator is shared, so adding or
    // reordering operations changes the picks of all later ones.
    CrtRand rand(99);
    MessageRecorder messages;
    for (const Operation& op : operations) {
        for (int round = 0; round < 8; round++) {
            SCOPED_TRACE(testing::Message() << op.name << " round " << round);
            TestEditor t;
            // Grid sizes cycle through 2..5 over the eight rounds.
            Object* o = t.current(make_grid(2 + round % 4), op.mode);
            // Scatter some points onto others so that folds happen.
            for (int i = 1; i < o->point_count; i += 4)
                o->points[i] = o->points[rand.next() % i];
            add_subgroup(o, "S", {0, 1, 2});
            op.run(t, rand);
            EXPECT_EQ(mesh_problem(o), "");
            // Picks left behind must still name existing elements.
            for (uint16_t p : t.ed.picks.points)
                EXPECT_LT(p, o->point_count);
            for (uint16_t e : t.ed.picks.edges)
                EXPECT_LT(e, o->edge_count);
            for (uint16_t f : t.ed.picks.faces)
                EXPECT_LT(f, o->face_count);
        }
    }
    // Split on random point picks: both parts sound.
    for (int round = 0; round < 8; round++) {
        TestEditor t;
        Object* o = t.current(make_grid(3), round % 2 ? PICK_POINTS : PICK_FACES);
        // Both pick lists are filled whatever the mode, so split_object also sees a list of the
        // other kind.
        t.ed.picks.points = some(rand, o->point_count, 2);
        t.ed.picks.faces = some(rand, o->face_count, 2);
        ASSERT_EQ(split_object(&t.ed), 1);
        for (Node* n = t.objects.head; n->next; n = n->next)
            EXPECT_EQ(mesh_problem(node_object(n)), "");
    }
    // No operation may have reported a message in any round.
    EXPECT_EQ(messages.count(), 0u);
}

} // namespace
