#include "render/driver/quick_render_scene.h"

#include "core/kernel/message_sink.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "render/driver/render_output.h"
#include "render/driver/render_output_host.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

AxisFrame view_frame_at(Vector origin = {0, 0, 0})
{
    return AxisFrame{origin, Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

class NoHost : public CRenderOutputHost {
public:
    CRenderOutputWindow* CreateOutputWindow(CRenderOutput*, const char*,
                                            const COffscreenBitmap*) override
    {
        return nullptr;
    }
    int AddOutput(CRenderOutput*) override { return 0; }
    void EndOutput(CRenderOutput*) override {}
    void Beep() override {}
    int SavePicture(const COffscreenBitmap&, const char*, void*, int, int, int) override
    {
        return 0;
    }
};

} // namespace

TEST(QuickRenderScene, LightPositionTable)
{
    const double d = 10.0;
    struct Case {
        double a, b;
        Vector expected;
    } cases[] = {
        {0, 0, {0, 0, 0}},    // at the eye
        {90, 0, {10, 10, 0}}, // (d, d, 0)
        {-90, 0, {-10, 10, 0}}, {0, 90, {0, 10, 10}},
        {180, 0, {0, 20, 0}}, // behind the view's centre point
    };
    for (const Case& c : cases) {
        const Vector p = quick_light_position(view_frame_at(), d, c.a, c.b);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.a << "," << c.b;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4) << c.a << "," << c.b;
        EXPECT_NEAR(p.z, c.expected.z, 1e-4) << c.a << "," << c.b;
    }
    // The view frame takes the point into the world.
    AxisFrame turned{{1, 2, 3}, Axes{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    const Vector p = quick_light_position(turned, d, 90, 0);
    EXPECT_NEAR(p.x, 1 - 10, 1e-4);
    EXPECT_NEAR(p.y, 2 + 10, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
}

TEST(QuickRenderScene, ZoneIsClampedIntoTheImage)
{
    struct Case {
        bool on;
        double zone[4];
        ZoneRect expected;
    } cases[] = {
        {false, {0.2, 0.2, 0.4, 0.4}, {0, 0, 320, 240}},
        {true, {0.25, 0.5, 0.75, 1.0}, {80, 120, 160, 120}},
        {true, {-1.0, -1.0, 2.0, 2.0}, {0, 0, 320, 240}},
        {true, {1.0, 1.0, 1.0, 1.0}, {319, 239, 1, 1}},
        {true, {0.5, 0.5, 0.1, 0.1}, {160, 120, 1, 1}},
    };
    for (const Case& c : cases) {
        const ZoneRect z = quick_render_zone(c.on, c.zone, 320, 240);
        EXPECT_EQ(z.x, c.expected.x);
        EXPECT_EQ(z.y, c.expected.y);
        EXPECT_EQ(z.width, c.expected.width);
        EXPECT_EQ(z.height, c.expected.height);
    }
}

TEST(QuickRenderScene, FogIsOffWithoutHeightOrWithNegativeLength)
{
    struct Case {
        double length, top, bottom;
        float expected[4];
    } cases[] = {
        {100, 50.7, 10.9, {100, 50.7f, 10, 40}},
        {100, 10.5, 10, {0, 10.5f, 10, 0}},
        {-1, 50, 0, {0, 50, 0, 0}},
        {0, 50, 0, {0, 50, 0, 50}},
    };
    for (const Case& c : cases) {
        float fog[4];
        quick_fog(c.length, c.top, c.bottom, fog);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(fog[i], c.expected[i]) << c.length << " " << i;
    }
}

TEST(QuickRenderScene, ModeIsFiveMinusTheIndex)
{
    EXPECT_EQ(quick_render_mode(0), 5); // Trace
    EXPECT_EQ(quick_render_mode(5), 0); // B/W Wire
}

TEST(QuickRenderScene, BuildsCameraLightAndCopiesOfTheObjects)
{
    NoHost host;
    CRenderOutput output(&host);
    List editorObjects;
    list_new(&editorObjects);
    Object* sphere = new_object();
    std::strcpy(sphere->name, "BALL");
    list_add_tail(&editorObjects, &sphere->node);

    QuickRenderView view;
    view.objects = &editorObjects;
    view.perspectivePresent = true;
    view.viewFrame = view_frame_at({0, -5, 0});
    view.distance = 5.0;
    view.visibleWidth = 4.0;
    view.visibleHeight = 3.0;
    QuickRenderValues values;
    values.general.modeIndex = 0;
    values.defocus = 32.0;
    values.intensity = 0.5;
    ASSERT_EQ(build_quick_render(output, view, values, nullptr), 1);

    Object* camera = first_object(&output.scene.objects);
    ASSERT_NE(camera, nullptr);
    EXPECT_STREQ(camera->name, "CAMERA");
    EXPECT_EQ(output.scene.camera, camera);
    EXPECT_EQ(camera->lamp, 100);
    EXPECT_FLOAT_EQ(camera->size.x, 4.0f);
    EXPECT_FLOAT_EQ(camera->size.y, 5.0f);
    EXPECT_FLOAT_EQ(camera->intensity.y, float(32.0 / 320 * 4.0));
    Object* light = next_object(camera, &output.scene.objects);
    ASSERT_NE(light, nullptr);
    EXPECT_STREQ(light->name, "LIGHTSOURCE");
    EXPECT_EQ(light->type, 256);
    EXPECT_FLOAT_EQ(light->intensity.x, 127.5f);
    Object* copy = next_object(light, &output.scene.objects);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "BALL");
    EXPECT_NE(copy, sphere);
    EXPECT_EQ(output.scene.mode, 5u);
    EXPECT_EQ(output.scene.width, 320u);
    free_object_list(&editorObjects, nullptr);
}

TEST(QuickRenderScene, WithoutPerspectiveViewNothingIsBuilt)
{
    std::vector<std::string> messages;
    MessageSink previous = set_message_sink([&](const MessageRequest& m) {
        messages.push_back(m.text);
        return int(ANSWER_OK);
    });
    NoHost host;
    CRenderOutput output(&host);
    QuickRenderView view;
    int window = 0;
    EXPECT_EQ(build_quick_render(output, view, QuickRenderValues{}, &window), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"Requires Perspective View Displayed"});
    EXPECT_TRUE(list_is_empty(&output.scene.objects));
    set_message_sink(previous);
}

// Each brush of the copies, children included, shows its QuickRender frame;
// a sphere's copy carries no display mesh (the renderer works from the shape).
TEST(QuickRenderScene, BrushFramesAreSetAndSphereMeshesAreNotCopied)
{
    struct Case {
        const char* name;
        int16_t maxSequence;
        uint16_t kind; // 0: texture
        const char* nameAfter;
        uint16_t frame;
    };
    const Case cases[] = {
        {"wood0007.tga", 3, 1, "wood0001.tga", 0},           // numbered sequence: first picture
        {"wood0007.tga", 0, 1, "wood0007.tga", 0},           // single picture
        {"/no/such/clip.avi", 5, 1, "/no/such/clip.avi", 1}, // unreadable AVI: one frame
        {"/no/such/clip.AVI", 0, 1, "/no/such/clip.AVI", 1}, // at least frame 1
        {"marble0007.tex", 3, 0, "marble0007.tex", 9},       // textures are left alone
    };
    List editorObjects;
    list_new(&editorObjects);
    Object* sphere = new_object_geometry(4, 0, 0);
    ASSERT_NE(sphere, nullptr);
    sphere->type = SHAPE_SPHERE;
    list_add_tail(&editorObjects, &sphere->node);
    Object* child = new_object();
    child->parent = sphere;
    list_add_tail(&sphere->children, &child->node);
    for (Object* o : {sphere, child})
        for (const Case& c : cases) {
            MapEntry* entry = new_map(c.kind);
            entry->name = str_dup(c.name);
            if (c.kind) {
                entry->brush.max_sequence = c.maxSequence;
                entry->brush.sequence_frame = 9;
            }
            list_add_tail(&o->maps, &entry->node);
        }

    NoHost host;
    CRenderOutput output(&host);
    QuickRenderView view;
    view.objects = &editorObjects;
    view.perspectivePresent = true;
    view.viewFrame = view_frame_at({0, -5, 0});
    view.distance = 5.0;
    view.visibleWidth = 4.0;
    view.visibleHeight = 3.0;
    QuickRenderValues values;
    ASSERT_EQ(build_quick_render(output, view, values, nullptr), 1);

    Object* copy = nullptr;
    for (Object* o = first_object(&output.scene.objects); o;
         o = next_object(o, &output.scene.objects))
        if (object_shape(o) == SHAPE_SPHERE && o->type != 256 && std::strcmp(o->name, "CAMERA"))
            copy = o;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->point_count, 0);
    EXPECT_EQ(sphere->point_count, 4); // the editor's object keeps its mesh
    Object* copiedChild = first_object(&copy->children);
    ASSERT_NE(copiedChild, nullptr);
    for (Object* o : {copy, copiedChild}) {
        const Node* n = o->maps.head;
        for (const Case& c : cases) {
            ASSERT_NE(n->next, nullptr);
            const auto* entry = reinterpret_cast<const MapEntry*>(n);
            EXPECT_STREQ(entry->name, c.nameAfter) << c.name;
            if (c.kind) {
                EXPECT_EQ(entry->brush.sequence_frame, c.frame) << c.name;
            }
            n = n->next;
        }
    }
    // The editor's own entries are untouched.
    EXPECT_STREQ(reinterpret_cast<const MapEntry*>(sphere->maps.head)->name, "wood0007.tga");
    free_object_list(&editorObjects, nullptr);
}
