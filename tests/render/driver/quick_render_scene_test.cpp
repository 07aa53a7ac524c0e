/*
 * Tests how a QuickRender scene is built for a render output from an editor view and the sheet's
 * values. build_quick_render copies the view's objects into the output's scene, adds a camera and
 * an optional light, and fills in the globals and render settings. Helpers compute the light
 * position, the render zone, the fog values and the mode. In the Stage editor the project's own
 * scene gives the camera, globals, backdrop and stars, and the sheet gives only the picture size
 * and the switches. A failed build reports through the message sink and leaves the output's object
 * list empty.
 */
#include "render/driver/quick_render_scene.h"

#include "core/kernel/message_sink.h"
#include "core/kernel/strings.h"
#include "core/model/actor.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "render/driver/render_output.h"
#include "render/driver/render_output_host.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Axes are the identity, so a local point maps to the world point shifted by origin alone.
AxisFrame view_frame_at(Vector origin = {0, 0, 0})
{
    return AxisFrame{origin, Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

// A perspective view standing 5 back from the origin, 4 x 3 across.
QuickRenderView perspective_view(const List* objects)
{
    QuickRenderView view;
    view.objects = objects;
    view.perspectivePresent = true;
    view.viewFrame = view_frame_at({0, -5, 0});
    // The build uses these three numbers for the camera: 4 across as its size.x, the distance 5 as
    // size.y and 3 high as size.z, as the Stage tests check.
    view.distance = 5.0;
    view.visibleWidth = 4.0;
    view.visibleHeight = 3.0;
    return view;
}

// A host that opens no window, lists nothing and saves nothing. build_quick_render only fills the
// output's scene and settings, so nothing here is called.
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

// Angles a and b turn a point about the view's centre, which lies d in front of the eye along +y.
// At (0, 0) the point is the eye itself, a = 90 gives (d, d, 0), b = 90 gives (0, d, d), and a =
// 180 lands d beyond the centre, at (0, 2d, 0).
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
    // In the turned frame local x points along world y and local y along world -x. Local (10, 10,
    // 0) therefore becomes (-10, 10, 0), plus the origin (1, 2, 3), which gives (-9, 12, 3).
    const Vector p = quick_light_position(turned, d, 90, 0);
    EXPECT_NEAR(p.x, 1 - 10, 1e-4);
    EXPECT_NEAR(p.y, 2 + 10, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
}

// The four zone values are fractions giving two corners: 0.25, 0.5, 0.75, 1.0 on 320 x 240 gives x
// 80, y 120 and a size of (0.5 x 320) by (0.5 x 240). Corners are clamped into the image, a start
// at 1.0 becomes the last pixel, and a second corner before the first still leaves a 1 x 1 zone.
// With the zone off it covers the whole image.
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

// The fourth value is the top minus the truncated bottom, itself truncated: 50.7 - 10 gives 40. A
// height that truncates to 0 (10.5 over 10) sets the length to 0. A negative length zeroes both
// the length and the height, while a length of 0 keeps the height of 50.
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

// The built list starts with the camera, then the light, then the copies of the editor's objects.
// The camera's intensity.y scales defocus 32 by the visible width over the 320-pixel image: 32 /
// 320 x 4 = 0.4.
TEST(QuickRenderScene, BuildsCameraLightAndCopiesOfTheObjects)
{
    NoHost host;
    CRenderOutput output(&host);
    List editorObjects;
    list_new(&editorObjects);
    Object* sphere = new_object();
    std::strcpy(sphere->name, "BALL");
    list_add_tail(&editorObjects, &sphere->node);

    const QuickRenderView view = perspective_view(&editorObjects);
    QuickRenderValues values;
    values.general.modeIndex = 0;
    values.defocus = 32.0;
    values.intensity = 127.5;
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
    EXPECT_FLOAT_EQ(light->intensity.x, 127.5f); // colour x intensity / 255
    EXPECT_FLOAT_EQ(light->intensity.y, 127.5f);
    // The default intensity lights with the colour itself.
    EXPECT_EQ(QuickRenderValues{}.intensity, 255.0);
    Object* copy = next_object(light, &output.scene.objects);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "BALL");
    // The copy is a different object from the editor's sphere, and the test frees the editor's
    // list itself.
    EXPECT_NE(copy, sphere);
    // Mode index 0 maps to scene mode 5.
    EXPECT_EQ(output.scene.mode, 5u);
    EXPECT_EQ(output.scene.width, 320u);
    free_object_list(&editorObjects, nullptr);
}

// A default QuickRenderView has no perspective pane, so the build refuses with exactly one message
// and adds nothing to the scene. The sink answers OK and is put back at the end.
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
    // Kind 1 entries are brushes with a sequence count and frame; kind 0 entries are textures,
    // whose brush fields are left unset.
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
    // The sphere gets a four-point display mesh, which its copy must not carry.
    Object* sphere = new_object_geometry(4, 0, 0);
    ASSERT_NE(sphere, nullptr);
    sphere->type = SHAPE_SPHERE;
    list_add_tail(&editorObjects, &sphere->node);
    Object* child = new_object();
    child->parent = sphere;
    list_add_tail(&sphere->children, &child->node);
    // The sphere and its child get the same five entries in the same order, so each copy's list
    // can be checked case by case.
    for (Object* o : {sphere, child})
        for (const Case& c : cases) {
            MapEntry* entry = new_map(c.kind);
            entry->name = str_dup(c.name);
            if (c.kind) {
                entry->brush.max_sequence = c.maxSequence;
                // sequence_frame starts at 9, so any brush frame the build sets shows up as a
                // change.
                entry->brush.sequence_frame = 9;
            }
            list_add_tail(&o->maps, &entry->node);
        }

    NoHost host;
    CRenderOutput output(&host);
    const QuickRenderView view = perspective_view(&editorObjects);
    QuickRenderValues values;
    ASSERT_EQ(build_quick_render(output, view, values, nullptr), 1);

    Object* copy = nullptr;
    // The sphere copy is picked as the object with the sphere's shape that is neither the light
    // (type 256) nor the camera.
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
            // The entry's list node is read from its start, so the node pointer is cast straight
            // to the entry.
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

namespace {

// A Stage project: its scene settings and the current frame's objects, some
// of them belonging to actors.
struct StageProject {
    // The project's settings differ from the sheet's defaults (640 x 480, mode 1, horizon 0.25,
    // brush sky.tga), so the tests can tell which source reached the render.
    StageProject()
    {
        list_new(&objects);
        actor = new_actor();
        scene.width = 640;
        scene.height = 480;
        scene.mode = 1;
        for (int i = 0; i < 3; ++i)
            scene.globals.horizon[i] = 0.25f;
        std::strcpy(scene.globals.global_brush, "sky.tga");
    }
    ~StageProject()
    {
        free_object_list(&objects, nullptr);
        free_actor(actor);
    }
    // ofActor links the object to the project's single actor. Only a CAMERA that belongs to an
    // actor counts as the project's camera.
    Object* Add(const char* name, bool ofActor)
    {
        Object* o = new_object();
        std::strcpy(o->name, name);
        o->actor = ofActor ? actor : nullptr;
        list_add_tail(&objects, &o->node);
        return o;
    }
    // Setting projectScene makes the view the Stage editor's. cameraView and the second flag
    // decide whether the project's camera is kept or placed.
    QuickRenderView View(bool cameraView, bool secondFlag, bool perspective = true)
    {
        QuickRenderView view = perspective_view(&objects);
        view.projectScene = &scene;
        view.cameraView = cameraView;
        view.secondCameraViewFlag = secondFlag;
        view.perspectivePresent = perspective;
        return view;
    }

    CScene scene;
    List objects;
    Actor* actor;
};

// Records every message text while it exists, and puts the previous sink back when destroyed.
struct RecordedMessages {
    RecordedMessages()
    {
        previous = set_message_sink([this](const MessageRequest& m) {
            texts.push_back(m.text);
            return int(ANSWER_OK);
        });
    }
    ~RecordedMessages() { set_message_sink(previous); }
    std::vector<std::string> texts;
    MessageSink previous;
};

// Matches names exactly, case included, over the top-level list only, and returns null when none
// matches.
Object* find_named(List* objects, const char* name)
{
    for (Object* o = first_object(objects); o; o = next_object(o, objects))
        if (std::strcmp(o->name, name) == 0)
            return o;
    return nullptr;
}

} // namespace

// The Stage editor renders its project: the camera is the actors' "CAMERA",
// kept as the project placed it in the camera view with the second flag
// clear, otherwise placed from the perspective view with no aperture.
TEST(QuickRenderStage, CameraIsTheActorsCameraKeptOrPlacedFromTheView)
{
    struct Case {
        bool cameraView, secondFlag, perspective;
        bool placed;
    } cases[] = {
        {true, false, true, false},  // looking through the camera: kept
        {true, false, false, false}, // the camera view alone needs no perspective pane
        {true, true, true, true},    // the second flag: placed
        {false, false, true, true},  // outside the camera view: placed
        {false, true, true, true},   // likewise
        {true, true, false, false},  // nothing to place it from
    };
    for (const Case& c : cases) {
        StageProject project;
        project.Add("FLOOR", true);
        Object* camera = project.Add("CAMERA", true);
        camera->frame = view_frame_at({7, 8, 9});
        camera->size = Vector{2, 6, 1.5f};
        camera->lamp = 100;
        camera->intensity = Vector{2.0f, 0.75f, 0.0f};
        NoHost host;
        CRenderOutput output(&host);
        QuickRenderValues values;
        values.defocus = 40.0; // the sheet's depth of field is not the project's
        // Without the light, the output's objects are the project's objects alone, so the order
        // check below holds.
        values.addLight = 0;
        ASSERT_EQ(build_quick_render(output,
                                     project.View(c.cameraView, c.secondFlag, c.perspective),
                                     values, nullptr),
                  1)
            << c.cameraView << c.secondFlag << c.perspective;
        Object* used = output.scene.camera;
        ASSERT_NE(used, nullptr);
        EXPECT_NE(used, camera); // a copy
        EXPECT_STREQ(used->name, "CAMERA");
        // A placed camera takes its values from the view: the eye at y = -5, size 4 x 5 x 3, and
        // intensity (1, 0). A kept camera keeps the project's origin x of 7, its size.y of 6 and
        // its intensity of (2, 0.75), and the sheet's defocus of 40 is not used.
        if (c.placed) {
            EXPECT_FLOAT_EQ(used->frame.origin.y, -5.0f);
            EXPECT_FLOAT_EQ(used->size.x, 4.0f);
            EXPECT_FLOAT_EQ(used->size.y, 5.0f);
            EXPECT_FLOAT_EQ(used->size.z, 3.0f);
            EXPECT_FLOAT_EQ(used->intensity.x, 1.0f);
            EXPECT_FLOAT_EQ(used->intensity.y, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(used->frame.origin.x, 7.0f);
            EXPECT_FLOAT_EQ(used->size.y, 6.0f);
            EXPECT_FLOAT_EQ(used->intensity.x, 2.0f);
            EXPECT_FLOAT_EQ(used->intensity.y, 0.75f);
        }
        // No second camera is made; the objects are the project's, in order.
        int cameras = 0;
        for (Object* o = first_object(&output.scene.objects); o;
             o = next_object(o, &output.scene.objects))
            cameras += std::strcmp(o->name, "CAMERA") == 0;
        EXPECT_EQ(cameras, 1);
        // FLOOR was added first, so the copies keep the project's order and no camera is put in
        // front of it.
        EXPECT_STREQ(first_object(&output.scene.objects)->name, "FLOOR");
    }
}

// Each case lacks an object named exactly CAMERA that belongs to an actor. The build shows one
// message, frees the copies it made, leaves the output's camera null and leaves the project's list
// as it was.
TEST(QuickRenderStage, WithoutAnActorsCameraNothingIsRendered)
{
    struct Case {
        const char* name;
        bool ofActor;
    } cases[] = {
        {"FLOOR", true},   // no camera at all
        {"CAMERA", false}, // a camera that belongs to no actor
        {"camera", true},  // names are exact
    };
    for (const Case& c : cases) {
        StageProject project;
        project.Add(c.name, c.ofActor);
        RecordedMessages messages;
        NoHost host;
        CRenderOutput output(&host);
        int window = 0;
        EXPECT_EQ(
            build_quick_render(output, project.View(true, false), QuickRenderValues{}, &window), 0)
            << c.name;
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Can't find camera object"});
        EXPECT_TRUE(list_is_empty(&output.scene.objects)); // the copies are freed
        EXPECT_EQ(output.scene.camera, nullptr);
        EXPECT_STREQ(first_object(&project.objects)->name, c.name); // the project is untouched
    }
}

// Outside the camera view the Stage editor needs the perspective pane like
// every editor.
TEST(QuickRenderStage, OutsideTheCameraViewThePerspectivePaneIsNeeded)
{
    StageProject project;
    project.Add("CAMERA", true);
    RecordedMessages messages;
    NoHost host;
    CRenderOutput output(&host);
    int window = 0;
    EXPECT_EQ(
        build_quick_render(output, project.View(false, false, false), QuickRenderValues{}, &window),
        0);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Requires Perspective View Displayed"});
    EXPECT_TRUE(list_is_empty(&output.scene.objects));
}

// The project's global settings stay; the sheet gives the picture and render
// switches and the optional light.
TEST(QuickRenderStage, ProjectSettingsStayTheSheetsSwitchesApply)
{
    // Every sheet global is set to something the project does not have. The project's horizon,
    // brush and zero fog still stay, and neither the sheet's backdrop nor its star density reaches
    // the settings. Only the picture size, the mode and the light come from the sheet.
    StageProject project;
    project.Add("CAMERA", true);
    NoHost host;
    CRenderOutput output(&host);
    QuickRenderValues values;
    values.background[0] = values.background[1] = values.background[2] = 200;
    values.globalBrush = "other.tga";
    values.backdrop = "back.tga";
    values.starDensity = 0.5;
    values.fogLength = 100;
    values.fogTop = 50;
    values.general.width = 160;
    values.general.height = 120;
    values.general.modeIndex = 1; // Scanline
    values.addLight = 1;
    ASSERT_EQ(build_quick_render(output, project.View(true, false), values, nullptr), 1);
    const CScene& scene = output.scene;
    EXPECT_FLOAT_EQ(scene.globals.horizon[0], 0.25f);
    EXPECT_STREQ(scene.globals.global_brush, "sky.tga");
    EXPECT_FLOAT_EQ(scene.globals.fog[0], 0.0f);
    EXPECT_TRUE(output.settings.backdropName.empty());
    EXPECT_EQ(output.settings.starDensity, 0.0);
    EXPECT_EQ(scene.width, 160u);
    EXPECT_EQ(scene.height, 120u);
    // Mode index 1 gives scene mode 4 by the five-minus-index rule.
    EXPECT_EQ(scene.mode, 4u);
    // The zone is off, so it spans the sheet's whole 160-pixel width.
    EXPECT_EQ(scene.zone_width, 160u);
    // In the Stage case the added light comes first, ahead of the copies of the project's objects.
    Object* light = first_object(&output.scene.objects);
    ASSERT_NE(light, nullptr);
    EXPECT_STREQ(light->name, "LIGHTSOURCE");
    EXPECT_EQ(find_named(&output.scene.objects, "CAMERA"), scene.camera);
    // The project keeps its own settings.
    EXPECT_EQ(project.scene.width, 640u);
    EXPECT_TRUE(list_is_empty(&project.scene.objects));
}

// The project's backdrop and star field, as its frame globals hold them,
// reach the render; the sheet's stand in only outside the Stage editor.
TEST(QuickRenderStage, TheProjectsBackdropAndStarsReachTheRender)
{
    // Each frame global gets its own value so that each settings field can be matched to its
    // source. The sheet's backdrop and density are set to differ from the project's.
    StageProject project;
    project.Add("CAMERA", true);
    SceneGlobals& g = project.scene.globals;
    std::strcpy(g.backdrop, "stage.avi");
    g.backdrop_frame = 7;
    g.star_density = 0.25f;
    g.star_size = 2.0f;
    g.star_saturation = 0.5f;
    g.star_travel = 0.125f;
    NoHost host;
    CRenderOutput output(&host);
    QuickRenderValues values;
    values.backdrop = "sheet.tga";
    values.starDensity = 0.9;
    ASSERT_EQ(build_quick_render(output, project.View(true, false), values, nullptr), 1);
    // backdrop_frame 7 carries over as backdropFrame, star_saturation as starColor and star_travel
    // as starOffset.
    EXPECT_EQ(output.settings.backdropName, "stage.avi");
    EXPECT_EQ(output.settings.backdropFrame, 7);
    EXPECT_DOUBLE_EQ(output.settings.starDensity, 0.25);
    EXPECT_DOUBLE_EQ(output.settings.starSize, 2.0);
    EXPECT_DOUBLE_EQ(output.settings.starColor, 0.5);
    EXPECT_DOUBLE_EQ(output.settings.starOffset, 0.125);
}

// The sheet's global values do land in the scene outside the Stage editor.
TEST(QuickRenderScene, SheetGlobalsReplaceTheDefaultsOutsideTheStage)
{
    NoHost host;
    CRenderOutput output(&host);
    // With a null object list the build still succeeds and holds only the camera and the light.
    const QuickRenderView view = perspective_view(nullptr);
    QuickRenderValues values;
    values.background[0] = 128;
    values.ambient[2] = 64;
    values.globalBrush = "other.tga";
    values.backdrop = "back.tga";
    values.starDensity = 0.5;
    values.starSize = 2.0;
    values.fogLength = 100;
    values.fogTop = 50;
    values.fogBottom = 10;
    ASSERT_EQ(build_quick_render(output, view, values, nullptr), 1);
    const SceneGlobals& g = output.scene.globals;
    // The 0 to 255 sheet values are divided by 256: background 128 gives 0.5 for horizon, zenith
    // and nadir, and ambient 64 gives 0.25. The fog height is 50 - 10 = 40, and the brush and
    // backdrop frames start at 1.
    EXPECT_FLOAT_EQ(g.horizon[0], 0.5f);
    EXPECT_FLOAT_EQ(g.zenith[0], 0.5f);
    EXPECT_FLOAT_EQ(g.nadir[0], 0.5f);
    EXPECT_FLOAT_EQ(g.ambient[2], 0.25f);
    EXPECT_STREQ(g.global_brush, "other.tga");
    EXPECT_EQ(g.global_brush_frame, 1u);
    EXPECT_FLOAT_EQ(g.fog[3], 40.0f);
    EXPECT_EQ(output.settings.backdropName, "back.tga");
    EXPECT_EQ(output.settings.backdropFrame, 1);
    EXPECT_EQ(output.settings.starDensity, 0.5);
    EXPECT_EQ(output.settings.starSize, 2.0);
}

// The sheet's Anti-Alias and Options values reach the scene's render
// settings; "Use Better Anti Aliasing" selects the ray tracer's corner
// subdivision (setting 0), its absence the pixel centres (1).
TEST(QuickRenderScene, AntiAliasAndOptionsReachTheRenderSettings)
{
    struct Case {
        int better;
        uint16_t method;
    } cases[] = {{0, 1}, {1, 0}};
    for (const Case& c : cases) {
        NoHost host;
        CRenderOutput output(&host);
        const QuickRenderView view = perspective_view(nullptr);
        QuickRenderValues values;
        values.general.betterAntiAlias = c.better;
        values.general.threshold = 0;
        values.general.rayLimit = 256;
        values.general.resolveDepth = 3;
        values.general.softShadow = 9;
        values.general.genlockColor = 0x00123456;
        ASSERT_EQ(build_quick_render(output, view, values, nullptr), 1);
        const CScene& scene = output.scene;
        EXPECT_EQ(scene.settings16[0], c.method) << c.better;
        // threshold, rayLimit, resolveDepth and softShadow land in settings16 slots 1, 2, 3 and 5,
        // in that order; the genlock colour passes through unchanged.
        EXPECT_EQ(scene.settings16[1], 0);
        EXPECT_EQ(scene.settings16[2], 256);
        EXPECT_EQ(scene.settings16[3], 3);
        EXPECT_EQ(scene.settings16[5], 9);
        EXPECT_EQ(scene.globals.genlock_color, 0x00123456u);
    }
}
