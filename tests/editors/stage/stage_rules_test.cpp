// The Stage editor's rules without a window: key frames, recording edits into
// bars, layers, Clone, the placements of View from Object and Reset
// Relative, the render rectangle, the light of a light bar and the command
// rules.
#include "core/kernel/memory.h"
#include "core/kernel/rotation.h"
#include "core/model/actor.h"
#include "core/model/object.h"
#include "core/model/pick_modes.h"
#include "editors/stage/key_frames.h"
#include "editors/stage/layer_set.h"
#include "editors/stage/stage_clone.h"
#include "editors/stage/stage_command_rules.h"
#include "editors/stage/stage_command_table.h"
#include "editors/stage/stage_object_rules.h"
#include "editors/stage/stage_placement.h"
#include "editors/stage/stage_recording.h"
#include "editors/stage/stage_render_setup.h"
#include "platform/ui/command_ids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

// A track built from (type, start, end) bars, freed with the fixture.
struct BarSpec {
    unsigned type;
    int start;
    int end;
};

// Owns a bare bar list outside any actor, for the key-frame search. The destructor frees every bar
// on it with free_bar_list, so bars made by Add belong to the Track and must not be freed
// elsewhere.
class Track {
public:
    Track(std::initializer_list<BarSpec> bars)
    {
        // The list must be made empty before the first add. Each bar is then appended at the tail,
        // so the list keeps the initializer's order, which the key-frame cases rely on.
        list_new(&list);
        for (const BarSpec& b : bars)
            Add(b.type, b.start, b.end);
    }
    ~Track() { free_bar_list(&list); }
    Bar* Add(unsigned type, int start, int end, const char* name = nullptr)
    {
        // Passing a name also sets BAR_NAMED in the type, so new_bar is told to keep the string;
        // with no name the type goes in as given.
        Bar* bar = new_bar(type | (name ? BAR_NAMED : 0), name);
        // Frames are stored as 16-bit values, so a frame outside 0 to 65535 would wrap on this
        // conversion.
        bar->start = uint16_t(start);
        bar->end = uint16_t(end);
        list_add_tail(&list, &bar->node);
        return bar;
    }
    std::vector<std::pair<int, int>> Spans() const
    {
        std::vector<std::pair<int, int>> spans;
        // The walk stops at the node whose next is null and never reads it as a bar, so an empty
        // list, whose head is that node, gives no spans.
        for (Node* n = list.head; n->next; n = n->next)
            spans.emplace_back(reinterpret_cast<Bar*>(n)->start, reinterpret_cast<Bar*>(n)->end);
        return spans;
    }
    // Walks i links from the head with no bound check, so i must be below the number of bars.
    Bar* At(int i) const
    {
        Node* n = list.head;
        while (i-- > 0)
            n = n->next;
        return reinterpret_cast<Bar*>(n);
    }
    List list;
};

// An actor with its object of the frame, linked both ways.
struct StagedActor {
    // Links the actor and the object both ways so record_actor_frame can tell the object is the
    // actor's own. OnlyTheActorsOwnObjectIsRecorded passes an unlinked object to see nothing
    // recorded.
    explicit StagedActor(const char* name)
    {
        actor = new_actor();
        set_name_field(actor->name, name);
        object = new_named_object(name);
        actor->object = object;
        object->actor = actor;
    }
    ~StagedActor()
    {
        // Both were made in the constructor, so the StagedActor frees both: the actor first, then
        // the object it pointed at.
        free_actor(actor);
        free_object(object, nullptr);
    }
    // Appends one bar to the given track, holding value as its vector 0. The value defaults to all
    // zeros, and the bar is freed with the actor.
    Bar* Add(int track, unsigned type, int start, int end, Vector value = {0, 0, 0})
    {
        Bar* bar = new_bar(type, nullptr);
        bar->start = uint16_t(start);
        bar->end = uint16_t(end);
        bar_set_vector(bar, 0, &value);
        list_add_tail(&actor->bars[track], &bar->node);
        return bar;
    }
    Bar* At(int track, int i) const
    {
        Node* n = actor->bars[track].head;
        while (i-- > 0)
            n = n->next;
        return reinterpret_cast<Bar*>(n);
    }
    // Lists each bar's start and end in track order, stopping before the node whose next is null,
    // as Track::Spans does.
    std::vector<std::pair<int, int>> Spans(int track) const
    {
        std::vector<std::pair<int, int>> spans;
        for (Node* n = actor->bars[track].head; n->next; n = n->next)
            spans.emplace_back(reinterpret_cast<Bar*>(n)->start, reinterpret_cast<Bar*>(n)->end);
        return spans;
    }
    Actor* actor;
    Object* object;
};

// Each coordinate is compared on its own. With the default 1e-4, a point off by 0.0002 in one
// coordinate is not near.
bool near(const Vector& a, const Vector& b, double tolerance = 1e-4)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

// True when each axis has length 1 and each pair is at right angles, both within 1e-5. The
// placement test applies it to every camera it gets.
bool orthonormal(const Axes& a)
{
    auto dot = [](const Vector& u, const Vector& v) {
        // The first product is widened to double, so the sum is a double.
        return double(u.x) * v.x + u.y * v.y + u.z * v.z;
    };
    return std::fabs(dot(a.X, a.X) - 1) < 1e-5 && std::fabs(dot(a.Y, a.Y) - 1) < 1e-5 &&
           std::fabs(dot(a.Z, a.Z) - 1) < 1e-5 && std::fabs(dot(a.X, a.Y)) < 1e-5 &&
           std::fabs(dot(a.Y, a.Z)) < 1e-5 && std::fabs(dot(a.Z, a.X)) < 1e-5;
}

} // namespace

// --- Key frames -----------------------------------------------------------------------

TEST(StageKeyFrames, NextAndPrevBreakWalkTheKeysOfATrack)
{
    // Position bars keep their keys at their ends; a follow-path bar at its
    // start.
    Track track{{BAR_POSITION, 1, 1},
                {BAR_POSITION, 2, 10},
                {BAR_POSITION, 20, 30},
                {BAR_FOLLOW_PATH, 40, 50}};
    struct Case {
        int current;
        bool forward;
        int expected;
    };
    // A search that finds no key gives back the frame it started from: the rows for 45 and 60
    // forward and for 1 backward expect their own frame.
    const Case cases[] = {
        {5, true, 10},                    // inside a bar that ends later: its end
        {10, true, 30},                   // at a bar's end: the next bar's key
        {15, true, 30},                   // between bars: the next bar's key
        {30, true, 40},                   // the next key is a follow-path bar's start
        {45, true, 45},                   // inside the last bar, keyed at its start: none
        {60, true, 60},                   // after every bar: none
        {5, false, 1},                    // inside a bar: the key of the bar before
        {15, false, 10}, {45, false, 40}, // inside a bar keyed at its start: its start
        {40, false, 30},                  // at that start: the bar before
        {1, false, 1},                    // the first bar: none
        {60, false, 40},                  // after every bar: the last bar's key
    };
    for (const Case& c : cases)
        EXPECT_EQ(key_frame_search(&track.list, c.current, c.forward), c.expected)
            << c.current << (c.forward ? " forward" : " backward");
    // A track with no bars has no key in either direction, so the frame asked for comes back
    // unchanged.
    Track empty{};
    EXPECT_EQ(key_frame_search(&empty.list, 7, true), 7);
    EXPECT_EQ(key_frame_search(&empty.list, 7, false), 7);
}

TEST(StageKeyFrames, BarTypesKeyAtTheirEndOrStart)
{
    // These types key at the bar's end; the second list keys at the start, as the follow-path row
    // of the search table shows.
    for (unsigned type :
         {BAR_OBJECT_FILE, BAR_POSITION, BAR_ALIGNMENT, BAR_SIZE, BAR_GLOBALS, BAR_LIGHT, BAR_AXIS})
        EXPECT_TRUE(bar_keys_at_end(type)) << type;
    for (unsigned type :
         {BAR_ASSOCIATION, BAR_EFFECT, BAR_FOLLOW_PATH, BAR_ALIGN_TO_PATH, BAR_TRACK, BAR_CAMERA})
        EXPECT_FALSE(bar_keys_at_end(type)) << type;
    // The named-string bit does not change the type.
    EXPECT_TRUE(bar_keys_at_end(BAR_OBJECT_FILE | BAR_NAMED));
}

// --- Recording --------------------------------------------------------------------------

TEST(StageRecording, PositionBarsAreUpdatedSplitOrAddedAtTheFrame)
{
    struct Case {
        const char* what;
        int frame;
        int mask;
        std::vector<std::pair<int, int>> spans;
        int recorded; // index of the bar holding the new value, -1 none
    };
    // Each row starts from bars 1 to 5 and 10 to 20. At 15 the running bar is cut into 10 to 15,
    // which takes the value, and 16 to 20, which keeps the old one. At 7 the new bar starts at 6,
    // the frame after the earlier bar's end. At 10 the split leaves a one-frame bar, 10 to 10.
    const Case cases[] = {
        {"a bar ending at the frame takes the value", 5, 0, {{1, 5}, {10, 20}}, 0},
        {"without the mask no bar is made", 15, 0, {{1, 5}, {10, 20}}, -1},
        {"a running bar is split at the frame",
         15,
         RECORD_POSITION,
         {{1, 5}, {10, 15}, {16, 20}},
         1},
        {"between bars a bar follows the one before",
         7,
         RECORD_POSITION,
         {{1, 5}, {6, 7}, {10, 20}},
         1},
        {"after every bar", 25, RECORD_POSITION, {{1, 5}, {10, 20}, {21, 25}}, 2},
        {"a split at a bar's first frame", 10, RECORD_POSITION, {{1, 5}, {10, 10}, {11, 20}}, 1},
    };
    const Vector moved{7, 8, 9};
    for (const Case& c : cases) {
        // Built inside the loop so every row starts from the same two bars, holding 1,1,1 and
        // 2,2,2, neither near the moved point.
        StagedActor staged("BALL");
        staged.Add(BARS_POSITION, BAR_POSITION, 1, 5, {1, 1, 1});
        staged.Add(BARS_POSITION, BAR_POSITION, 10, 20, {2, 2, 2});
        staged.object->frame.origin = moved;
        // The call reports success with 1 even when, as in the unmasked row, no bar is made or
        // changed.
        ASSERT_EQ(record_actor_frame(staged.actor, staged.object, c.mask, c.frame), 1) << c.what;
        EXPECT_EQ(staged.Spans(BARS_POSITION), c.spans) << c.what;
        int i = 0;
        // Only the bar named by recorded may hold the moved point; every other bar must keep the
        // value it was built with.
        for (Node* n = staged.actor->bars[BARS_POSITION].head; n->next; n = n->next, ++i) {
            const Vector value = bar_vector(reinterpret_cast<Bar*>(n), 0);
            if (i == c.recorded)
                EXPECT_TRUE(near(value, moved)) << c.what;
            else
                EXPECT_FALSE(near(value, moved)) << c.what << " bar " << i;
        }
    }
}

TEST(StageRecording, AnEmptyTrackGetsABarFromFrameOne)
{
    StagedActor staged("BALL");
    staged.object->size = Vector{3, 4, 5};
    // A track with no bars gets one that runs from frame 1 to the frame recorded, here 1 to 8,
    // holding the object's size.
    ASSERT_EQ(record_actor_frame(staged.actor, staged.object, RECORD_SIZE, 8), 1);
    EXPECT_EQ(staged.Spans(BARS_SIZE), (std::vector<std::pair<int, int>>{{1, 8}}));
    EXPECT_TRUE(near(bar_vector(staged.At(BARS_SIZE, 0), 0), Vector{3, 4, 5}));
    // Nothing was asked of the other tracks.
    EXPECT_TRUE(staged.Spans(BARS_POSITION).empty());
    EXPECT_TRUE(staged.Spans(BARS_ALIGNMENT).empty());
}

TEST(StageRecording, AFollowPathBarBlocksThePositionTrack)
{
    StagedActor staged("BALL");
    staged.Add(BARS_POSITION, BAR_FOLLOW_PATH, 1, 10);
    staged.object->frame.origin = Vector{5, 5, 5};
    ASSERT_EQ(record_actor_frame(staged.actor, staged.object, RECORD_POSITION, 5), 1);
    // With the position asked for at frame 5, the track still holds only the follow-path bar that
    // covers that frame: it is neither split nor joined by a new bar.
    EXPECT_EQ(staged.Spans(BARS_POSITION), (std::vector<std::pair<int, int>>{{1, 10}}));
}

TEST(StageRecording, AnUnchangedAlignmentLeavesTheBarsAnglesAlone)
{
    StagedActor staged("BALL");
    const Vector angles{10.0f, 20.0f, 30.0f};
    Bar* bar = staged.Add(BARS_ALIGNMENT, BAR_ALIGNMENT, 1, 5, angles);
    // The object's axes are made from the very angles in the bar, so nothing has turned.
    angles_to_axis(&staged.object->frame.axes, &angles);
    ASSERT_EQ(record_actor_frame(staged.actor, staged.object, 0, 5), 1);
    const Vector kept = bar_vector(bar, 0);
    // Compared byte for byte rather than with near: the bar must keep the angles it had, not
    // angles worked back out of the axes, which could differ in the last bits.
    EXPECT_EQ(std::memcmp(&kept, &angles, sizeof kept), 0);
    // A turned object writes its angles.
    const Vector turned{0.0f, 0.0f, 90.0f};
    angles_to_axis(&staged.object->frame.axes, &turned);
    // Still no mask: the bar ending at frame 5 takes the new angles, as a bar ending at the frame
    // did in the position table.
    ASSERT_EQ(record_actor_frame(staged.actor, staged.object, 0, 5), 1);
    Axes back;
    const Vector written = bar_vector(bar, 0);
    // Checked through the axes the written angles give rather than the angles themselves, so any
    // angles that make the same turn pass.
    angles_to_axis(&back, &written);
    EXPECT_TRUE(near(back.X, staged.object->frame.axes.X));
    EXPECT_TRUE(near(back.Y, staged.object->frame.axes.Y));
}

TEST(StageRecording, ATrackBarKeepsTheRollAtItsEnds)
{
    StagedActor staged("CAM");
    // A track bar from 1 to 10 on the alignment track; its floats 1 and 2 are read below as the
    // roll at its start and end.
    Bar* track = staged.Add(BARS_ALIGNMENT, BAR_TRACK, 1, 10);
    // Rolled 30 degrees about Y: X.z = -sin 30, Z.z = cos 30.
    const double r = 30.0 * std::numbers::pi / 180.0;
    staged.object->frame.axes = Axes{{float(std::cos(r)), 0, float(-std::sin(r))},
                                     {0, 1, 0},
                                     {float(std::sin(r)), 0, float(std::cos(r))}};
    ASSERT_EQ(record_actor_frame(staged.actor, staged.object, 0, 10), 1);
    // Recording at frame 10, the bar's end, writes the 30-degree roll into float 2.
    EXPECT_NEAR(bar_float(track, 2), 30.0, 1e-3);
    EXPECT_EQ(bar_float(track, 1), 0.0f); // the start is another frame
    // Frame 5 is neither end of the bar, so float 1 is still 0.
    ASSERT_EQ(record_actor_frame(staged.actor, staged.object, 0, 5), 1);
    EXPECT_EQ(bar_float(track, 1), 0.0f);
    // An align-to-path bar takes nothing.
    StagedActor along("RIDER");
    along.Add(BARS_ALIGNMENT, BAR_ALIGN_TO_PATH, 1, 10);
    // Even with RECORD_ALIGNMENT asked for, the align-to-path bar is neither split nor joined by a
    // new one.
    ASSERT_EQ(record_actor_frame(along.actor, along.object, RECORD_ALIGNMENT, 5), 1);
    EXPECT_EQ(along.Spans(BARS_ALIGNMENT), (std::vector<std::pair<int, int>>{{1, 10}}));
}

TEST(StageRecording, OnlyTheActorsOwnObjectIsRecorded)
{
    StagedActor staged("BALL");
    Object* other = new_named_object("OTHER");
    // The call still reports success; it only leaves the actor's tracks untouched.
    ASSERT_EQ(record_actor_frame(staged.actor, other, RECORD_POSITION, 4), 1);
    EXPECT_TRUE(staged.Spans(BARS_POSITION).empty());
    free_object(other, nullptr);
}

TEST(StageRecording, RecordingStopsAtTheFirstBarThatCannotBeMade)
{
    StagedActor first("A");
    StagedActor second("B");
    // Both objects are picked through their pick_node links, A first, then B.
    List picked;
    list_new(&picked);
    list_add_tail(&picked, &first.object->pick_node);
    list_add_tail(&picked, &second.object->pick_node);
    // The first allocation from here on fails. The record_picked_actors call that follows returns
    // 0.
    mem_fail_nth(1);
    EXPECT_EQ(record_picked_actors(&picked, RECORD_POSITION, 3), 0);
    // Failing is switched off again before the checks and the retry.
    mem_fail_nth(0);
    // Neither actor has a bar: the failure stops the walk before B is tried.
    EXPECT_TRUE(first.Spans(BARS_POSITION).empty());
    EXPECT_TRUE(second.Spans(BARS_POSITION).empty());
    // With memory back, the same call gives each actor a bar from frame 1 to frame 3.
    EXPECT_EQ(record_picked_actors(&picked, RECORD_POSITION, 3), 1);
    EXPECT_EQ(first.Spans(BARS_POSITION), (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(second.Spans(BARS_POSITION), (std::vector<std::pair<int, int>>{{1, 3}}));
}

// --- Layers -------------------------------------------------------------------------------

TEST(StageLayers, RunsOfShownLayersAsTheListShowsThem)
{
    LayerSet set{};
    // A zeroed set shows no layer, so it has no runs.
    EXPECT_TRUE(layer_runs(set).empty());
    // Both ends are included: 0 to 4 shows five layers.
    set_layer_range(&set, 0, 4, true);
    show_layer(&set, 7, true);
    set_layer_range(&set, 10, 99, true);
    std::vector<std::string> texts;
    for (const LayerRun& run : layer_runs(set))
        texts.push_back(layer_run_text(run));
    EXPECT_EQ(texts, (std::vector<std::string>{"0-4", "7", "10-99"}));
    // The data word holds the first layer in the high 16 bits and the last in the low 16: 10 << 16
    // is 655360, plus 99 gives 655459.
    EXPECT_EQ(layer_run_data(LayerRun{10, 99}), (10u << 16) | 99u);
    // Every layer shown makes a single run.
    EXPECT_EQ(layer_runs(all_layers()).size(), 1u);
}

TEST(StageLayers, RangesAreClampedToTheLayersThereAre)
{
    LayerSet set{};
    set_layer_range(&set, -5, 2, true); // From below 0 counts as 0
    // The range is cut off at 99, so this shows 98 and 99 only.
    set_layer_range(&set, 98, 150, true);
    std::vector<std::string> texts;
    for (const LayerRun& run : layer_runs(set))
        texts.push_back(layer_run_text(run));
    EXPECT_EQ(texts, (std::vector<std::string>{"0-2", "98-99"}));
    // Only the 100 layers are kept: the last byte's spare bits stay clear.
    EXPECT_EQ(set.bytes[12] & 0xf0, 0);

    struct Case {
        long from, to;
        bool usable;
    };
    // A range is usable when it runs forward and touches 0 to 99. 50 to 20 runs backward, and 100
    // to 120 lies above the layers. -5 to -1 lies below them, while -5 to 0 reaches layer 0.
    for (const Case& c : {Case{0, 99, true}, Case{50, 20, false}, Case{100, 120, false},
                          Case{-5, -1, false}, Case{-5, 0, true}, Case{7, 7, true}})
        EXPECT_EQ(layer_range_usable(c.from, c.to), c.usable) << c.from << ".." << c.to;
}

TEST(StageLayers, LayerWordsAbove99CountAsLayerZero)
{
    EXPECT_EQ(effective_layer(0), 0);
    EXPECT_EQ(effective_layer(99), 99);
    // Any layer word from 100 up, 100 and 65535 alike, falls back to layer 0.
    EXPECT_EQ(effective_layer(100), 0);
    EXPECT_EQ(effective_layer(65535), 0);
    LayerSet set{};
    // 250 therefore shows layer 0, which makes the only run.
    show_layer(&set, effective_layer(250), true);
    EXPECT_TRUE(layer_shown(set, 0));
    EXPECT_EQ(layer_runs(set).size(), 1u);
}

// --- Clone -------------------------------------------------------------------------------

namespace {

// Owns the actor list of a small project, and the destructor frees every actor still on it. Copies
// made by clone_actors go on their own lists, which each test frees.
class Project {
public:
    Project() { list_new(&actors); }
    ~Project() { free_actor_list(&actors); }
    Actor* Add(const char* name)
    {
        Actor* actor = new_actor();
        set_name_field(actor->name, name);
        list_add_tail(&actors, &actor->node);
        return actor;
    }
    static Bar* AddBar(Actor* actor, int track, unsigned type, const char* name = nullptr,
                       Vector value = {0, 0, 0})
    {
        // As in Track::Add, a name sets BAR_NAMED so the bar keeps the actor name it refers to.
        Bar* bar = new_bar(type | (name ? BAR_NAMED : 0), name);
        // Every bar made here spans frame 1 alone.
        bar->start = bar->end = 1;
        bar_set_vector(bar, 0, &value);
        list_add_tail(&actor->bars[track], &bar->node);
        return bar;
    }
    List actors;
};

// Reads the head with no empty check, so the track must hold at least one bar.
Bar* first_of(Actor* actor, int track)
{
    return reinterpret_cast<Bar*>(actor->bars[track].head);
}

// The actors' names in list order, stopping before the node whose next is null, for comparison
// with a plain vector.
std::vector<std::string> names(const List* list)
{
    std::vector<std::string> out;
    for (Node* n = list->head; n->next; n = n->next)
        out.push_back(reinterpret_cast<Actor*>(n)->name);
    return out;
}

} // namespace

TEST(StageClone, CopiesAreRenamedRaisedAndReferToEachOther)
{
    Project project;
    Actor* a = project.Add("A");
    Project::AddBar(a, BARS_POSITION, BAR_POSITION, nullptr, {0, 0, 5});
    Actor* b = project.Add("B");
    Project::AddBar(b, BARS_POSITION, BAR_FOLLOW_PATH, "A");
    Project::AddBar(b, BARS_ALIGNMENT, BAR_TRACK, "A");
    Project::AddBar(b, BARS_ASSOCIATION, BAR_ASSOCIATION, "A");
    Actor* watcher = project.Add("C");
    Project::AddBar(watcher, BARS_ALIGNMENT, BAR_TRACK, "A");
    // With A.1 already in the project, the copy of A takes A.2. B's first suffix is free, so its
    // copy becomes B.1.
    project.Add("A.1"); // the first free name is taken

    List copies;
    list_new(&copies);
    // The copies go onto their own list; the names on project.actors are what the copies' names
    // must avoid.
    ASSERT_EQ(clone_actors({a, b}, &project.actors, &copies), 1);
    EXPECT_EQ(names(&copies), (std::vector<std::string>{"A.2", "B.1"}));
    // The project is as it was; the copies know their sources.
    EXPECT_EQ(names(&project.actors), (std::vector<std::string>{"A", "B", "C", "A.1"}));
    Actor* ca = reinterpret_cast<Actor*>(copies.head);
    Actor* cb = reinterpret_cast<Actor*>(copies.head->next);
    // Each copy keeps a pointer back to the actor it was made from.
    EXPECT_EQ(ca->copy, a);
    EXPECT_EQ(cb->copy, b);
    // Raised once for itself and once for each copy of the command.
    EXPECT_FLOAT_EQ(bar_vector(first_of(ca, BARS_POSITION), 0).z, 5.0f + 3 * CLONE_RAISE);
    EXPECT_FLOAT_EQ(bar_vector(first_of(a, BARS_POSITION), 0).z, 5.0f);
    // The copied follower follows the copied path; the original and the
    // actor that was not copied still name A.
    EXPECT_STREQ(first_of(cb, BARS_POSITION)->name, "A.2");
    EXPECT_STREQ(first_of(cb, BARS_ALIGNMENT)->name, "A.2");
    EXPECT_STREQ(first_of(cb, BARS_ASSOCIATION)->name, "A.2");
    EXPECT_STREQ(first_of(b, BARS_POSITION)->name, "A");
    EXPECT_STREQ(first_of(watcher, BARS_ALIGNMENT)->name, "A");
    // The copies are not on the project's list, so the test frees them itself.
    free_actor_list(&copies);
}

TEST(StageClone, ASingleCopyMovesUpTwice)
{
    Project project;
    Actor* a = project.Add("BALL");
    Project::AddBar(a, BARS_POSITION, BAR_POSITION, nullptr, {1, 2, 3});
    List copies;
    list_new(&copies);
    ASSERT_EQ(clone_actors({a}, &project.actors, &copies), 1);
    Actor* copy = reinterpret_cast<Actor*>(copies.head);
    // A lone copy of BALL takes the first suffix, .1, since no BALL.1 exists.
    EXPECT_STREQ(copy->name, "BALL.1");
    EXPECT_TRUE(
        near(bar_vector(first_of(copy, BARS_POSITION), 0), Vector{1, 2, 3 + 2 * CLONE_RAISE}));
    free_actor_list(&copies);
}

TEST(StageClone, MemoryRunningOutLeavesNothingBehind)
{
    Project project;
    Actor* a = project.Add("A");
    Project::AddBar(a, BARS_POSITION, BAR_POSITION);
    Actor* b = project.Add("B");
    Project::AddBar(b, BARS_POSITION, BAR_FOLLOW_PATH, "A");
    // Makes the nth allocation fail for n = 1, 2, 3 and so on, until a run ends with no failure
    // struck; the cap of 500 ends the test if that never happens.
    for (int n = 1; n < 500; ++n) {
        List copies;
        list_new(&copies);
        mem_fail_nth(n);
        const int made = clone_actors({a, b}, &project.actors, &copies);
        // A failure still pending after the call means the clone made fewer than n allocations. It
        // then finished without a failure and must have succeeded.
        const bool finished = mem_fail_pending();
        mem_fail_nth(0);
        if (finished) {
            EXPECT_EQ(made, 1);
            free_actor_list(&copies);
            return;
        }
        // Each failure must undo the whole clone: it returns 0, leaves no copies on the list and
        // keeps the project's names as they were.
        EXPECT_EQ(made, 0) << n;
        EXPECT_TRUE(list_is_empty(&copies)) << n;
        EXPECT_EQ(names(&project.actors), (std::vector<std::string>{"A", "B"})) << n;
        free_actor_list(&copies);
    }
    FAIL() << "the clone never finished";
}

// --- Placements ---------------------------------------------------------------------------

TEST(StagePlacement, ViewFromObjectLooksAtTheTargetFromTheObject)
{
    struct Case {
        Vector origin;
        Vector target;
        bool placed;
        Vector y;
        double distance;
    };
    // The same present axes, the identity, go in for every row.
    const Axes present = identity_axes();
    // The camera's Y axis points from origin to target, and distance is the gap between them: from
    // (10,0,0) to the origin gives Y (-1,0,0) and 10. A target 0.005 away, or the same point,
    // gives no placement.
    const Case cases[] = {
        {{0, -10, 0}, {0, 0, 0}, true, {0, 1, 0}, 10.0},
        {{10, 0, 0}, {0, 0, 0}, true, {-1, 0, 0}, 10.0},
        {{0, 0, -20}, {0, 0, 0}, true, {0, 0, 1}, 20.0}, // straight up
        {{0, 0, 20}, {0, 0, 0}, true, {0, 0, -1}, 20.0}, // straight down
        {{1, 1, 1}, {1.005f, 1, 1}, false, {0, 0, 0}, 0.0},
        {{1, 1, 1}, {1, 1, 1}, false, {0, 0, 0}, 0.0},
    };
    for (const Case& c : cases) {
        ViewFromCamera v;
        ASSERT_EQ(view_from_object_camera(c.origin, c.target, present, &v), c.placed);
        // A refused placement fills nothing that is checked, so the row ends here.
        if (!c.placed)
            continue;
        EXPECT_TRUE(near(v.camera.origin, c.origin));
        EXPECT_TRUE(near(v.camera.axes.Y, c.y));
        EXPECT_NEAR(v.distance, c.distance, 1e-4);
        EXPECT_TRUE(orthonormal(v.camera.axes));
        // Level: the side axis has no height unless looking up or down.
        if (std::fabs(c.y.z) < 0.5f) {
            // Looking along a level line, the side axis X stays level too; the straight up and
            // down rows skip this check.
            EXPECT_NEAR(v.camera.axes.X.z, 0.0, 1e-6);
        }
    }
}

TEST(StagePlacement, ResetRelativeCarriesTheOffsetOrTheTurn)
{
    // P then sits at the origin with the identity axes, so Q's offset from P then is simply Q's
    // origin then, (0,5,0).
    AxisFrame pThen = identity_frame();
    AxisFrame pNow = identity_frame();
    pNow.origin = Vector{10, 0, 0};
    const Vector quarter{0, 0, 90};
    angles_to_axis(&pNow.axes, &quarter);
    AxisFrame qThen = identity_frame();
    qThen.origin = Vector{0, 5, 0};
    angles_to_axis(&qThen.axes, &quarter);
    AxisFrame qNow = identity_frame();
    qNow.origin = Vector{3, 3, 3};

    // RESET_POSITION puts Q at that offset taken in P's frame now, turned with P and moved to P's
    // new origin. Q keeps its axes now.
    const AxisFrame moved = reset_relative_frame(RESET_POSITION, pNow, pThen, qThen, qNow);
    Vector expected;
    const Vector offset{0, 5, 0};
    local_to_world(&expected, &offset, &pNow);
    EXPECT_TRUE(near(moved.origin, expected));
    EXPECT_TRUE(near(moved.axes.X, qNow.axes.X)); // the axes stay
    EXPECT_TRUE(near(moved.axes.Y, qNow.axes.Y));

    // RESET_ALIGNMENT keeps Q's origin now and gives Q the turn it had from P then, on top of P's
    // turn now.
    const AxisFrame turned = reset_relative_frame(RESET_ALIGNMENT, pNow, pThen, qThen, qNow);
    EXPECT_TRUE(near(turned.origin, qNow.origin)); // the origin stays
    // Q was turned a quarter from P, and P is turned a quarter now: a half.
    EXPECT_TRUE(near(turned.axes.X, Vector{-1, 0, 0}));
    EXPECT_TRUE(near(turned.axes.Y, Vector{0, -1, 0}));
    EXPECT_TRUE(near(turned.axes.Z, Vector{0, 0, 1}));
}

// --- The render rectangle -------------------------------------------------------------------

TEST(StageRender, TheZoneSelectsThePartOfTheImageRendered)
{
    struct Case {
        bool on;
        float zone[4];
        int width, height;
        RenderRect rect;
    };
    // With the zone off, the whole image is rendered whatever the zone holds. With it on, zone[0]
    // and zone[1] pick columns as fractions of the width: 0.25 and 0.75 of 320 give left 80 and
    // width 160. Vertical values of 0.5 and 0.5 give the one row at the middle, 120.
    const Case cases[] = {
        {false, {0.25f, 0.75f, 0.4f, 0.6f}, 320, 240, {0, 0, 320, 240}},
        {true, {0.25f, 0.75f, 0.5f, 0.5f}, 320, 240, {80, 120, 160, 1}},
        // 0.1 of the width above and below the middle: 32 pixels each way.
        {true, {0.0f, 1.0f, 0.4f, 0.4f}, 320, 240, {0, 88, 320, 64}},
        // A zone narrower than one pixel still renders one pixel.
        {true, {0.5f, 0.5001f, 0.4f, 0.4f}, 320, 240, {160, 88, 1, 64}},
        // A zone past the image is kept inside it.
        {true, {1.2f, 1.5f, -2.0f, -2.0f}, 100, 50, {99, 0, 1, 50}},
    };
    for (const Case& c : cases) {
        const RenderRect r = project_render_rect(c.on, c.zone, c.width, c.height, 1, 1);
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.top, c.rect.top);
        EXPECT_EQ(r.width, c.rect.width);
        EXPECT_EQ(r.height, c.rect.height);
    }
}

TEST(StageRender, OutputFilesAndFramesOfTheSheet)
{
    RenderSheetValues values;
    // Default values name no output file, so the render would make none.
    EXPECT_TRUE(project_render_without_files(values));
    values.aviName = "a.avi";
    EXPECT_FALSE(project_render_without_files(values));
    values.ranges = {FrameRange{5, 1, 2}, FrameRange{8, 9, 1}};
    // Each range counts from its first frame to its last by its step, downward when the first is
    // the larger: 5, 1, 2 gives 5, 3, 1. The ranges follow one another in the sheet's order.
    EXPECT_EQ(project_render_frames(values), (std::vector<int>{5, 3, 1, 8, 9}));
}

// --- Lights ---------------------------------------------------------------------------------

TEST(StageLights, TheLightObjectOfALightBar)
{
    struct Case {
        uint16_t barType;
        uint16_t objectType;
        uint16_t lamp;
    };
    // Each row adds one flag to a plain point or parallel light and gives the object type and lamp
    // word that light must map to.
    const Case cases[] = {
        {BAR_LIGHT | 0x0100, 0x0100, 0x01},          // point source
        {BAR_LIGHT | 0x0200, 0x0500, 0x02},          // parallel rays
        {BAR_LIGHT | 0x0100 | 0x0400, 0x0200, 0x05}, // round point source
        {BAR_LIGHT | 0x0200 | 0x0800, 0x0700, 0x0a}, // rectangular rays
        {BAR_LIGHT | 0x0100 | 0x1000, 0x0100, 0x81}, // casts shadows
        {BAR_LIGHT | 0x0100 | 0x8000, 0x0100, 0x11}, // no lens flare
        {BAR_LIGHT | 0x0100 | 0x2000, 0x0100, 0x21}, // diminishing intensity
    };
    for (const Case& c : cases) {
        // On failure, the bar type is printed in hex, the base the flags are written in.
        EXPECT_EQ(light_object_type(c.barType), c.objectType) << std::hex << c.barType;
        EXPECT_EQ(light_lamp_word(c.barType), c.lamp) << std::hex << c.barType;
    }
}

// --- Command rules --------------------------------------------------------------------------

namespace {

// A project at frame 5 of 10 with the camera, one picked plain object, in
// Pick Groups and no tool.
StageRuleState ready_state()
{
    // The cases below each change one field of this state.
    StageRuleState s;
    s.actorCount = 3;
    s.projectNamed = 1;
    s.frameCount = 10;
    s.currentFrame = 5;
    s.objectCount = 1;
    s.pickedCount = 1;
    s.firstPickedType = SHAPE_PLAIN;
    s.firstPickedActorFlags = 0;
    return s;
}

bool enabled(unsigned id, const StageRuleState& s)
{
    const StageCommand* row = find_stage_command(id);
    // An id missing from the table counts as disabled rather than stopping the test.
    return row && stage_command_ui(*row, s).enabled;
}

} // namespace

TEST(StageRules, CommandsAreEnabledAsTheirRulesSay)
{
    struct Case {
        const char* what;
        unsigned id;
        void (*change)(StageRuleState&);
        bool expected;
    };
    // Each change is a lambda without captures, so it converts to the plain function pointer that
    // Case holds.
    const Case cases[] = {
        {"New with no project", ID_PROJECT_NEW, [](StageRuleState& s) { s.actorCount = 0; }, true},
        {"New while the tool runs", ID_PROJECT_NEW, [](StageRuleState& s) { s.toolRunning = 1; },
         false},
        {"New in Edit Path", ID_PROJECT_NEW, [](StageRuleState& s) { s.pickMode = PICK_EDIT_PATH; },
         false},
        {"Close without a project", ID_PROJECT_CLOSE, [](StageRuleState& s) { s.actorCount = 0; },
         false},
        {"Save without a name", ID_PROJECT_SAVE, [](StageRuleState& s) { s.projectNamed = 0; },
         false},
        {"Save As without a name", ID_PROJECT_SAVE_AS,
         [](StageRuleState& s) { s.projectNamed = 0; }, true},
        {"Render", ID_PROJECT_RENDER, [](StageRuleState&) {}, true},
        {"Action Dialog without its editor", ID_ACTION_DIALOG, [](StageRuleState&) {}, false},
        {"Action Dialog with its editor", ID_ACTION_DIALOG,
         [](StageRuleState& s) { s.actionEditor = 1; }, true},
        {"Undo without a copy", ID_EDIT_UNDO, [](StageRuleState&) {}, false},
        {"Undo with a copy", ID_EDIT_UNDO, [](StageRuleState& s) { s.undoAvailable = 1; }, true},
        {"Prev on frame 1", ID_FRAME_PREV, [](StageRuleState& s) { s.currentFrame = 1; }, false},
        {"Prev on frame 2", ID_FRAME_PREV, [](StageRuleState& s) { s.currentFrame = 2; }, true},
        {"Next on the last frame", ID_FRAME_NEXT, [](StageRuleState& s) { s.currentFrame = 10; },
         false},
        {"Next before it", ID_FRAME_NEXT, [](StageRuleState& s) { s.currentFrame = 9; }, true},
        {"Goto with no frames", ID_FRAME_GOTO, [](StageRuleState& s) { s.frameCount = 0; }, false},
        {"Next Brk without picks", ID_FRAME_NEXT_BREAK,
         [](StageRuleState& s) { s.pickedCount = 0; }, false},
        {"Prev Brk with a pick", ID_FRAME_PREV_BREAK, [](StageRuleState&) {}, true},
        {"Delete with the camera picked", ID_EDIT_DELETE,
         [](StageRuleState& s) { s.cameraPicked = 1; }, false},
        {"Delete", ID_EDIT_DELETE, [](StageRuleState&) {}, true},
        {"Cut", ID_EDIT_CUT, [](StageRuleState&) {}, false},
        {"Copy", ID_EDIT_COPY, [](StageRuleState&) {}, false},
        {"Paste", ID_EDIT_PASTE, [](StageRuleState&) {}, false},
        {"Reset Relative with one pick", ID_RESET_POSITION, [](StageRuleState&) {}, false},
        {"Reset Relative with two picks", ID_RESET_ALIGNMENT,
         [](StageRuleState& s) { s.pickedCount = 2; }, true},
        {"Rename the camera", ID_RENAME, [](StageRuleState& s) { s.firstPickedType = 0x0800; },
         false},
        {"Attributes of a light", ID_ATTRIBUTES,
         [](StageRuleState& s) { s.firstPickedType = 0x0100; }, false},
        {"Attributes of an axis actor", ID_ATTRIBUTES,
         [](StageRuleState& s) { s.firstPickedActorFlags = ACTOR_AXIS; }, false},
        {"Attributes of a plain object", ID_ATTRIBUTES, [](StageRuleState&) {}, true},
        {"Snapshot of the camera", ID_SNAPSHOT,
         [](StageRuleState& s) { s.firstPickedType = 0x0800; }, false},
        {"Edit Path on a plain object", ID_EDIT_PATH, [](StageRuleState&) {}, false},
        {"Edit Path on a path", ID_EDIT_PATH,
         [](StageRuleState& s) {
             s.firstPickedType = TYPE_PATH;
             s.firstPickedKnots = 2;
         },
         true},
        {"Edit Path on an empty path", ID_EDIT_PATH,
         [](StageRuleState& s) { s.firstPickedType = TYPE_PATH; }, false},
        {"Path Delete without picked knots", ID_PATH_DELETE_POINT,
         [](StageRuleState& s) { s.pickMode = PICK_EDIT_PATH; }, false},
        {"Path Split with picked knots", ID_PATH_SPLIT_SEGMENT,
         [](StageRuleState& s) {
             s.pickMode = PICK_EDIT_PATH;
             s.pickedKnots = 1;
         },
         true},
        {"Save Path outside Edit Path", ID_PATH_SAVE, [](StageRuleState&) {}, false},
        {"Pick All in an empty frame", ID_PICK_ALL, [](StageRuleState& s) { s.objectCount = 0; },
         false},
        {"Transformation of picked knots", ID_TRANSFORMATION,
         [](StageRuleState& s) {
             s.pickMode = PICK_EDIT_PATH;
             s.pickedKnots = 2;
         },
         true},
        {"Animate in a single front pane", ID_PERSP_ANIMATE,
         [](StageRuleState& s) { s.layout = 1; }, false},
        {"Animate in the single perspective pane", ID_PERSP_ANIMATE,
         [](StageRuleState& s) { s.layout = 0; }, true},
        {"Backdrop Load on the auto backdrop's pane", ID_BACKDROP_LOAD,
         [](StageRuleState& s) {
             s.autoBackdrop = 1;
             s.activePaneKind = 0;
         },
         false},
        {"Backdrop Load on the front pane", ID_BACKDROP_LOAD,
         [](StageRuleState& s) { s.autoBackdrop = 1; }, true},
        {"Backdrop Frame of a picture", ID_BACKDROP_FRAME,
         [](StageRuleState& s) { s.backdrop = 1; }, false},
        {"Backdrop Frame of an AVI", ID_BACKDROP_FRAME, [](StageRuleState& s) { s.backdrop = 2; },
         true},
        {"Quick Stage in Edit Path", ID_STAGE_QUICK,
         [](StageRuleState& s) { s.pickMode = PICK_EDIT_PATH; }, false},
        {"Light View without a project", ID_STAGE_LIGHT_VIEW,
         [](StageRuleState& s) { s.actorCount = 0; }, false},
        {"Bluing while the tool runs", ID_STAGE_BLUING,
         [](StageRuleState& s) { s.toolRunning = 1; }, true},
        {"Camera View while the tool runs", ID_STAGE_CAMERA_VIEW,
         [](StageRuleState& s) { s.toolRunning = 1; }, false},
        {"Stage Editor while current", ID_STAGE_EDITOR, [](StageRuleState&) {}, false},
        {"the frame pane", ID_INDICATOR_FRAME, [](StageRuleState& s) { s.frameCount = 0; }, true},
    };
    for (const Case& c : cases) {
        // A fresh state for each row, so only that row's change differs from ready_state.
        StageRuleState s = ready_state();
        c.change(s);
        EXPECT_EQ(enabled(c.id, s), c.expected) << c.what;
    }
}

TEST(StageRules, SwitchesAndModesAreChecked)
{
    StageRuleState s = ready_state();
    s.cameraView = 1;
    s.lineFlags = 2;
    s.quickStage = 1;
    // Takes s by reference, so the pickMode change below is seen by the later checks. Each id must
    // be in the table, since the row found is dereferenced unchecked.
    auto check = [&](unsigned id) { return stage_command_ui(*find_stage_command(id), s).check; };
    EXPECT_EQ(check(ID_STAGE_CAMERA_VIEW), 1);
    EXPECT_EQ(check(ID_STAGE_CAMERA_LINES), 0);
    EXPECT_EQ(check(ID_STAGE_LIGHT_LINES), 1);
    EXPECT_EQ(check(ID_STAGE_BLUING), 0);
    EXPECT_EQ(check(ID_STAGE_QUICK), 1);
    EXPECT_EQ(check(ID_STAGE_AUTO_BACKDROP), 0);
    EXPECT_EQ(check(ID_PICK_GROUPS), 1);
    EXPECT_EQ(check(ID_EDIT_PATH), 0);
    // -1 means no check mark at all; 1 and 0 mean checked and unchecked.
    EXPECT_EQ(check(ID_PROJECT_NEW), -1); // no mark
    // Switching the pick mode moves the mark from Pick Groups to Edit Path.
    s.pickMode = PICK_EDIT_PATH;
    EXPECT_EQ(check(ID_PICK_GROUPS), 0);
    EXPECT_EQ(check(ID_EDIT_PATH), 1);
}

// The pick modes of the Mode menu are the rows whose mark names a pick mode.
TEST(StageRules, ThePickModesAreTheRowsMarkedByAPickMode)
{
    std::vector<std::pair<unsigned, int>> modes;
    // The rows are scanned in table order, so the expected pairs also fix the order of the two
    // rows in the table.
    for (const StageCommand& row : stage_command_table())
        if (const int mode = stage_checked_pick_mode(row.check); mode >= 0)
            modes.emplace_back(row.id, mode);
    const std::vector<std::pair<unsigned, int>> expected = {{ID_PICK_GROUPS, PICK_GROUPS},
                                                            {ID_EDIT_PATH, PICK_EDIT_PATH}};
    EXPECT_EQ(modes, expected);
}

TEST(StageRules, EveryRowHasAHandlerOrIsRunElsewhere)
{
    // Rows without a handler are the ones the application or nobody runs.
    const unsigned elsewhere[] = {ID_STAGE_EDITOR, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                                  ID_INDICATOR_FRAME};
    for (const StageCommand& row : stage_command_table()) {
        bool listed = false;
        for (unsigned id : elsewhere)
            listed |= id == row.id;
        // A row's handler is null exactly when its id is in the list above. A listed id with a
        // handler fails, and so does an unlisted id without one.
        EXPECT_EQ(row.handler == nullptr, listed) << row.id;
        // find_stage_command must give back this very row, so a second row with the same id fails
        // on one of the two.
        EXPECT_EQ(find_stage_command(row.id), &row) << "duplicate row " << row.id;
    }
}
