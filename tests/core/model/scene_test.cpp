/*
 * Checks that CScene's constructor sets its defaults, that Reset drops objects, camera, bars and
 * work data while keeping the size settings, and that Copy takes settings and fresh bars but no
 * objects. fill gives a scene two objects, a camera, bars in slots 0 and 2, and values that differ
 * from the defaults, so each test can tell which fields an operation touched. The last test arms a
 * failure on the nth allocation with mem_fail_nth and raises n until Copy completes before
 * reaching it. After each failed round it checks that the copy holds no bar pointer of the source.
 */
#include "core/kernel/memory.h"
#include "core/model/bar.h"
#include "core/model/object.h"
#include "core/model/scene.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int count_objects(const List* list)
{
    int count = 0;
    // The loop stops at the node whose next is null, so the list's end marker is not counted; an
    // empty list gives 0.
    for (Node* n = list->head; n->next; n = n->next)
        ++count;
    return count;
}

// A scene with two objects, a camera and bars in slots 0 and 2.
void fill(CScene& scene)
{
    for (const char* name : {"CAMERA", "CUBE"}) {
        Object* object = new_object();
        set_name_field(object->name, name);
        list_add_tail(&scene.objects, &object->node);
    }
    // The cast takes the first list node as its Object, which makes CAMERA the camera.
    scene.camera = reinterpret_cast<Object*>(scene.objects.head);
    scene.global_bars[0] = new_bar(BAR_GLOBALS | BAR_NAMED, "flare.qfx");
    // Slots 1 and 3 stay null, and the Copy test checks that they are still null in the copy.
    scene.global_bars[2] = new_bar(BAR_ASSOCIATION | BAR_NAMED, "glow.qfx");
    scene.width = 640;
    scene.height = 480;
    // These values differ from the defaults, so Reset and Copy show whether they clear or carry
    // frame_work and settings32.
    scene.frame_work[107] = 9;
    scene.settings32[7] = 0x123456;
    std::strcpy(scene.globals.global_brush, "sky.bmp");
    scene.globals.fog[3] = 4.0f;
}

} // namespace

TEST(Scene, ConstructorSetsTheDefaults)
{
    CScene scene;
    EXPECT_TRUE(list_is_empty(&scene.objects));
    EXPECT_EQ(scene.camera, nullptr);
    EXPECT_EQ(scene.width, 64u);
    EXPECT_EQ(scene.height, 48u);
    EXPECT_EQ(scene.aspect_x, 1u);
    EXPECT_EQ(scene.aspect_y, 1u);
    EXPECT_EQ(scene.zone_x, 0u);
    EXPECT_EQ(scene.zone_y, 0u);
    EXPECT_EQ(scene.zone_width, 64u);
    EXPECT_EQ(scene.zone_height, 48u);
    EXPECT_EQ(scene.mode, 4u);
    for (uint8_t byte : scene.frame_work)
        EXPECT_EQ(byte, 0);
    EXPECT_EQ(scene.factor, 3.0f);
    for (Bar* bar : scene.global_bars)
        EXPECT_EQ(bar, nullptr);
    EXPECT_EQ(scene.flags[0], 1u);
    EXPECT_EQ(scene.flags[1], 1u);
    const uint16_t settings16[6] = {1, 32, 20, 8, 6, 45};
    const uint32_t settings32[8] = {5120, 0xffffffffu, 0, 8, 12, 1000, 1, 0x00ffffffu};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(scene.settings16[i], settings16[i]) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(scene.settings32[i], settings32[i]) << i;
}

TEST(Scene, ResetForgetsObjectsAndBarsWithoutFreeingThem)
{
    CScene scene;
    fill(scene);
    Object* first = scene.camera;
    Bar* bar = scene.global_bars[0];
    Bar* other_bar = scene.global_bars[2];
    scene.factor = 1.5f;
    scene.work_word = 7;

    List taken;
    list_new(&taken);
    // The objects move to taken and one new object stays in the scene, so the test can free every
    // object by hand once Reset has let go of them.
    list_append_all(&taken, &scene.objects);
    list_add_tail(&scene.objects, reinterpret_cast<Node*>(new_object()));
    Node* left = scene.objects.head;
    scene.Reset();

    EXPECT_TRUE(list_is_empty(&scene.objects));
    EXPECT_EQ(scene.camera, nullptr);
    EXPECT_EQ(scene.factor, 3.0f);
    EXPECT_EQ(scene.work_word, 0u);
    EXPECT_EQ(scene.frame_work[107], 0);
    EXPECT_EQ(scene.width, 640u); // settings stay
    for (Bar* b : scene.global_bars)
        EXPECT_EQ(b, nullptr);

    // The owners still hold what Reset let go of.
    EXPECT_STREQ(first->name, "CAMERA");
    // Freed here because Reset only forgot them; first belongs to taken and is freed with that
    // list.
    free_object(reinterpret_cast<Object*>(left), nullptr);
    free_object_list(&taken, nullptr);
    free_bar(bar);
    free_bar(other_bar);
}

TEST(Scene, CopyTakesSettingsButNeverObjectsOrSharedBars)
{
    CScene source;
    fill(source);
    CScene copy;
    ASSERT_EQ(copy.Copy(source), 1);
    EXPECT_TRUE(list_is_empty(&copy.objects));
    EXPECT_EQ(copy.camera, nullptr);
    EXPECT_EQ(copy.width, 640u);
    EXPECT_EQ(copy.height, 480u);
    EXPECT_EQ(copy.frame_work[107], 9);
    EXPECT_EQ(copy.settings32[7], 0x123456u);
    // The source keeps both its objects, because Copy takes none of them.
    EXPECT_EQ(count_objects(&source.objects), 2);
    EXPECT_STREQ(copy.globals.global_brush, "sky.bmp");
    EXPECT_EQ(copy.globals.fog[3], 4.0f);

    ASSERT_NE(copy.global_bars[0], nullptr);
    EXPECT_NE(copy.global_bars[0], source.global_bars[0]);
    EXPECT_STREQ(copy.global_bars[0]->name, "flare.qfx");
    // The name string is a separate allocation too, not shared with the source bar.
    EXPECT_NE(copy.global_bars[0]->name, source.global_bars[0]->name);
    EXPECT_EQ(copy.global_bars[1], nullptr);
    ASSERT_NE(copy.global_bars[2], nullptr);
    EXPECT_NE(copy.global_bars[2], source.global_bars[2]);
    EXPECT_EQ(copy.global_bars[3], nullptr);
}

TEST(Scene, CopyFreesWhatTheSceneHeldBefore)
{
    CScene source;
    CScene copy;
    fill(copy);
    // Copying the empty default scene must free the objects and bars fill put in copy, leaving the
    // list and every slot empty.
    ASSERT_EQ(copy.Copy(source), 1);
    EXPECT_TRUE(list_is_empty(&copy.objects));
    for (Bar* bar : copy.global_bars)
        EXPECT_EQ(bar, nullptr);
    // Copying a scene onto itself also reports success.
    EXPECT_EQ(copy.Copy(copy), 1);
}

TEST(Scene, FailedCopyKeepsNoPointerOfTheSource)
{
    CScene source;
    fill(source);
    for (int n = 1;; ++n) {
        // Both scenes are destroyed at the end of each round: a bar shared
        // between them would be freed twice.
        CScene copy;
        mem_fail_nth(n);
        int result = copy.Copy(source);
        bool pending = mem_fail_pending();
        // Disarmed before the checks and the destructors, so their frees and allocations run
        // normally.
        mem_fail_nth(0);
        for (Bar* bar : copy.global_bars) {
            for (Bar* theirs : source.global_bars) {
                // Each non-null bar of the copy is compared with every slot of the source.
                if (bar) {
                    EXPECT_NE(bar, theirs) << n;
                }
            }
        }
        // A failure that is still pending means Copy needed fewer than n allocations and ran to
        // the end, so it must succeed and the search stops.
        if (pending) {
            EXPECT_EQ(result, 1);
            break;
        }
        // Every earlier round hit a failure: Copy reports 0 and leaves slot 2 empty.
        EXPECT_EQ(result, 0) << n;
        EXPECT_EQ(copy.global_bars[2], nullptr) << n;
    }
}
