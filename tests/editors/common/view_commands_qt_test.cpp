// The view, perspective, backdrop and indicator commands of the editor base,
// run through its command table against a frame of the test's own.
#include "display/offscreen_bitmap.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/view_settings.h"
#include "platform/ui/command_ids.h"
#include "tests/editors/common/fake_editor_host.h"
#include "tests/support/message_recorder.h"
#include "tests/support/prompt_script.h"

#include <gtest/gtest.h>
#include <map>

namespace {

constexpr unsigned kIndicators[] = {0};
// The same identity shape as the undo test, here naming the detail editor's id.
const EditorIdentity kDetail = {1, 131, 1000, ID_DETAIL_EDITOR, kIndicators, 1, nullptr, 0};

// Lets a test choose whether the editor is in the camera view and count the solid view restarts
// instead of drawing them.
class ViewEditor : public C3DEditor {
public:
    ViewEditor() : C3DEditor(kDetail) {}
    int InCameraView() override { return cameraView; }
    void RestartSolidView() override { ++restarts; }
    // Sends a command the way the framework would, through OnCmdMsg with CN_COMMAND and no extra
    // data.
    void Run(unsigned id) { OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Runs the update-UI pass for one command and returns the check mark it leaves.
    int Checked(unsigned id)
    {
        CCmdUI ui(id);
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui.check;
    }
    int cameraView = 0;
    int restarts = 0;
};

// The frame's zoom, active pane and picture loading.
class ViewHost : public FakeEditorHost {
public:
    double ZoomFactor() const override { return zoom; }
    void SetZoomFactor(double z) override { zoom = z; }
    int CurrentPaneKind() const override { return currentKind; }
    void UpdateViewScale() override { ++scaleUpdates; }
    int LoadPicture(COffscreenBitmap* bitmap, const std::string& file, long frame) override
    {
        ++loads[file];
        (void)frame;
        // Any file but "missing.bmp" loads as an 8 by 4 bitmap, and each load is counted per file
        // name.
        return file != "missing.bmp" && bitmap->Create(8, 4, 24);
    }
    int BrowseImageFile(std::string& path) override
    {
        path = chosen;
        // An empty chosen name stands for a cancelled browse and returns 0.
        return chosen.empty() ? 0 : 1;
    }
    void SetStatusText(unsigned paneId, const char* text) override { paneTexts[paneId] = text; }

    // Starts at 1.5, so one Zoom In should give 3.0.
    double zoom = 1.5;
    int currentKind = 1;
    int scaleUpdates = 0;
    std::string chosen;
    std::map<std::string, int> loads;
    std::map<unsigned, std::string> paneTexts;
};

class ViewCommands : public ::testing::Test {
protected:
    ViewCommands()
    {
        // The editor is started from the shared settings before it is activated on the host;
        // fullRedrawPending is then cleared so a test sees only the redraw its own command asks
        // for.
        editor.StartFrom(settings);
        editor.Activate(host);
        editor.fullRedrawPending = 0;
    }

    // The editor switch's settings, which the editor hands its view
    // settings to.
    EditorSettings settings;
    ViewHost host;
    ViewEditor editor;
    MessageRecorder messages;
};

TEST_F(ViewCommands, ZoomInThenZoomOutReturnsToTheSameZoom)
{
    // Zoom In doubles the frame's zoom, from 1.5 to 3.0, asks for a full redraw and rescales the
    // view; Zoom Out halves it back.
    editor.Run(ID_VIEW_ZOOM_IN);
    EXPECT_DOUBLE_EQ(host.zoom, 3.0);
    EXPECT_EQ(editor.fullRedrawPending, 1);
    EXPECT_GE(host.scaleUpdates, 1);
    editor.Run(ID_VIEW_ZOOM_OUT);
    EXPECT_DOUBLE_EQ(host.zoom, 1.5);

    // Looking through the camera only the perspective zoom moves, the other way.
    editor.cameraView = 1;
    host.view.zoomRatio = 1.0;
    editor.Run(ID_VIEW_ZOOM_IN);
    EXPECT_DOUBLE_EQ(host.zoom, 1.5);
    // In the camera view Zoom In leaves the frame's zoom at 1.5 and halves the zoom ratio, 1.0 to
    // 0.5.
    EXPECT_DOUBLE_EQ(host.view.zoomRatio, 0.5);
    editor.Run(ID_VIEW_ZOOM_OUT);
    EXPECT_DOUBLE_EQ(host.view.zoomRatio, 1.0);
}

TEST_F(ViewCommands, ZoomMovesTheCameraBehindTheViewCentre)
{
    host.view.centre = Vector{10, 0, 5};
    host.view.viewDistance = 100;
    host.view.camera.axes = Axes{Vector{1, 0, 0}, Vector{0, 1, 0}, Vector{0, 0, 1}};
    // With these axes the camera ends up the viewing distance back from the centre along y: centre
    // (10, 0, 5) and distance 100 give (10, -100, 5).
    editor.Run(ID_VIEW_ZOOM_IN);
    EXPECT_FLOAT_EQ(host.view.camera.origin.x, 10);
    EXPECT_FLOAT_EQ(host.view.camera.origin.y, -100);
    EXPECT_FLOAT_EQ(host.view.camera.origin.z, 5);
}

TEST_F(ViewCommands, GridSizeAsksAgainUntilAboveZero)
{
    PromptScript prompts;
    // The script answers in order: 0 and -2 are refused and asked again, and 40 is taken, so three
    // questions are asked.
    prompts.answer("0");
    prompts.answer("-2");
    prompts.answer("40");
    editor.Run(ID_GRID_SIZE);
    EXPECT_DOUBLE_EQ(editor.gridSize, 40);
    EXPECT_EQ(prompts.asked().size(), 3u);
    // The next editor starts from it.
    EXPECT_DOUBLE_EQ(settings.handed.gridSize, 40);

    // Cancel keeps it.
    prompts.cancel();
    editor.Run(ID_GRID_SIZE);
    EXPECT_DOUBLE_EQ(editor.gridSize, 40);
}

TEST_F(ViewCommands, SetZoomRefusesZero)
{
    PromptScript prompts;
    prompts.answer("0");
    prompts.answer("4");
    editor.Run(ID_VIEW_SET_ZOOM);
    EXPECT_DOUBLE_EQ(host.zoom, 4.0);
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].prompt, "Zoom Factor");
}

TEST_F(ViewCommands, ViewingDistanceAndZoomRatioAskUntilAboveZero)
{
    PromptScript prompts;
    host.view.centre = Vector{0, 0, 0};
    host.view.camera.axes = Axes{Vector{1, 0, 0}, Vector{0, 1, 0}, Vector{0, 0, 1}};
    prompts.answer("-5");
    prompts.answer("250");
    editor.Run(ID_PERSP_VIEW_DISTANCE);
    EXPECT_DOUBLE_EQ(host.view.viewDistance, 250);
    // The distance of 250 puts the camera at y = -250 behind the centre at the origin.
    EXPECT_FLOAT_EQ(host.view.camera.origin.y, -250);
    prompts.answer("0");
    prompts.answer("2");
    editor.Run(ID_PERSP_ZOOM_RATIO);
    EXPECT_DOUBLE_EQ(host.view.zoomRatio, 2);
    ASSERT_EQ(prompts.asked().size(), 4u);
    EXPECT_EQ(prompts.asked()[0].prompt, "Distance");
    EXPECT_EQ(prompts.asked()[2].prompt, "Zoom Ratio");
    // Outside Edit mode the solid view starts again.
    EXPECT_EQ(editor.restarts, 0);
    // Setting the mode directly does not restart, so the count only rises when the zoom ratio
    // changes outside Edit mode.
    editor.SetPerspMode(PERSP_SOLID);
    prompts.answer("3");
    editor.Run(ID_PERSP_ZOOM_RATIO);
    EXPECT_EQ(editor.restarts, 1);
}

TEST_F(ViewCommands, ViewResetAndPerspectiveReset)
{
    host.view.centre = Vector{3, 4, 5};
    host.view.viewDistance = 50;
    host.view.zoomRatio = 3;
    // The reset gives zoom 1, a centre at the origin, distance 800 and ratio 1, which places the
    // camera at y = -800.
    editor.Run(ID_VIEW_RESET);
    EXPECT_DOUBLE_EQ(host.zoom, 1.0);
    EXPECT_FLOAT_EQ(host.view.centre.x, 0);
    EXPECT_DOUBLE_EQ(host.view.viewDistance, 800);
    EXPECT_DOUBLE_EQ(host.view.zoomRatio, 1);
    EXPECT_FLOAT_EQ(host.view.camera.origin.y, -800);

    // The camera's own values stay in the camera view.
    editor.cameraView = 1;
    host.view.viewDistance = 50;
    editor.Run(ID_VIEW_RESET);
    EXPECT_DOUBLE_EQ(host.view.viewDistance, 50);
    EXPECT_EQ(editor.IsCommandEnabled(ID_PERSP_VIEW_DISTANCE), 0);
}

TEST_F(ViewCommands, ShowLinesRestartsOnlyTheShadedViews)
{
    // In solid mode toggling the lines restarts nothing; in shaded mode it restarts once.
    editor.SetPerspMode(PERSP_SOLID);
    const int lines = editor.showLines;
    editor.Run(ID_PERSP_SHOW_LINES);
    EXPECT_EQ(editor.showLines, !lines);
    EXPECT_EQ(editor.restarts, 0);
    editor.SetPerspMode(PERSP_SHADED);
    editor.Run(ID_PERSP_SHOW_LINES);
    EXPECT_EQ(editor.restarts, 1);
    // The lines were toggled twice, so the value handed to the next editor is the starting one.
    EXPECT_EQ(settings.handed.showLines, lines);
}

TEST_F(ViewCommands, PerspectiveModesTakeThePaneFromTheWireframe)
{
    editor.Run(ID_PERSP_SHADED);
    EXPECT_EQ(editor.perspMode, PERSP_SHADED);
    // Shaded mode clears bit 1 of the first pane mask and restarts the view; going back to Edit
    // mode sets the bit again without a further restart.
    EXPECT_EQ(editor.paneMasks[0] & 1, 0);
    EXPECT_EQ(editor.restarts, 1);
    EXPECT_EQ(editor.Checked(ID_PERSP_SHADED), 1);
    EXPECT_EQ(editor.Checked(ID_PERSP_EDIT_MODE), 0);
    EXPECT_EQ(settings.handed.perspMode, PERSP_SHADED);
    editor.Run(ID_PERSP_EDIT_MODE);
    EXPECT_EQ(editor.paneMasks[0] & 1, 1);
    EXPECT_EQ(editor.restarts, 1);
}

TEST_F(ViewCommands, BlobDensityRefusesZeroAnd32768)
{
    PromptScript prompts;
    // 0 and 32768 are both refused and asked again, and 9 is taken.
    prompts.answer("0");
    prompts.answer("32768");
    prompts.answer("9");
    editor.Run(ID_PERSP_BLOB_DENSITY);
    EXPECT_EQ(editor.blobMeshDensity, 9);
    EXPECT_EQ(prompts.asked().size(), 3u);
}

TEST_F(ViewCommands, TogglesAndPendingModes)
{
    // Angle sets the adjust mode to 1 and Zoom sets it to 3; running Zoom a second time clears it
    // to 0.
    editor.Run(ID_PERSP_ANGLE);
    EXPECT_EQ(editor.perspAdjustMode, 1);
    editor.Run(ID_PERSP_ZOOM);
    EXPECT_EQ(editor.perspAdjustMode, 3);
    editor.Run(ID_PERSP_ZOOM);
    EXPECT_EQ(editor.perspAdjustMode, 0);
    editor.Run(ID_PICK_LASSO);
    EXPECT_EQ(editor.Checked(ID_PICK_LASSO), 1);
    EXPECT_EQ(editor.Checked(ID_PICK_CLICK), 0);

    // Recenter waits for a click and shows its prompt in the host log.
    editor.Run(ID_VIEW_RECENTER);
    EXPECT_EQ(editor.recenterPending, 1);
    EXPECT_EQ(host.log.back(), "Message=Click the mouse at the new center point ... ESC to cancel");
    // While it waits, neither Recenter nor Zone Set can start.
    EXPECT_EQ(editor.IsCommandEnabled(ID_VIEW_RECENTER), 0);
    EXPECT_EQ(editor.IsCommandEnabled(ID_ZONE_SET), 0);
    // Running a disabled Zone Set starts nothing; once the pending recenter is cancelled, the same
    // command starts the zone set.
    editor.Run(ID_ZONE_SET);
    EXPECT_EQ(editor.zoneSetPending, 0);
    editor.CancelPendingMode();
    editor.Run(ID_ZONE_SET);
    EXPECT_EQ(editor.zoneSetPending, 1);
}

TEST_F(ViewCommands, CoordinatesShowTheCursorAndClearWhenTurnedOff)
{
    // Coordinates are off at first, so nothing is written; once turned on, each axis goes to its
    // own pane, and turning them off again blanks the panes.
    editor.ShowCoordinates(Vector{1.5f, -2, 3});
    EXPECT_TRUE(host.paneTexts.empty());
    editor.Run(ID_VIEW_COORDINATES);
    editor.ShowCoordinates(Vector{1.5f, -2, 3});
    EXPECT_EQ(host.paneTexts[ID_INDICATOR_TEXT_2], "X: 1.5");
    EXPECT_EQ(host.paneTexts[ID_INDICATOR_TEXT_3], "Y: -2");
    EXPECT_EQ(host.paneTexts[ID_INDICATOR_TEXT_4], "Z: 3");
    editor.Run(ID_VIEW_COORDINATES);
    EXPECT_EQ(host.paneTexts[ID_INDICATOR_TEXT_2], "");
}

TEST_F(ViewCommands, BackdropOfTwoPanesIsLoadedOnceAndOutlivesOneClear)
{
    host.chosen = "sky.bmp";
    host.currentKind = PANE_FRONT;
    EXPECT_EQ(editor.IsCommandEnabled(ID_BACKDROP_CLEAR), 0);
    editor.Run(ID_BACKDROP_LOAD);
    host.currentKind = PANE_TOP;
    // Loading the same file into a second pane reuses the first image: the host loads it only once
    // and both panes share it.
    editor.Run(ID_BACKDROP_LOAD);
    EXPECT_EQ(host.loads["sky.bmp"], 1);
    ASSERT_NE(backdrop_image(editor.backdrops, PANE_FRONT), nullptr);
    EXPECT_EQ(backdrop_image(editor.backdrops, PANE_TOP),
              backdrop_image(editor.backdrops, PANE_FRONT));
    // A picture is no AVI: it has no frame to choose.
    EXPECT_EQ(editor.IsCommandEnabled(ID_BACKDROP_CLEAR), 1);
    EXPECT_EQ(editor.IsCommandEnabled(ID_BACKDROP_FRAME), 0);
    // At its own pixel size, at the origin.
    EXPECT_DOUBLE_EQ(editor.backdrops.place[PANE_TOP].width, 8);
    EXPECT_DOUBLE_EQ(editor.backdrops.place[PANE_TOP].height, 4);

    // Clearing empties only the current pane, the top one; the front pane keeps its image, and
    // nothing is reported.
    editor.Run(ID_BACKDROP_CLEAR);
    EXPECT_EQ(backdrop_image(editor.backdrops, PANE_TOP), nullptr);
    EXPECT_NE(backdrop_image(editor.backdrops, PANE_FRONT), nullptr);
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(ViewCommands, ABackdropThatCannotBeLoadedIsTold)
{
    host.chosen = "missing.bmp";
    editor.Run(ID_BACKDROP_LOAD);
    EXPECT_EQ(backdrop_image(editor.backdrops, PANE_FRONT), nullptr);
    // A load that fails leaves the pane without a backdrop and reports it in a message.
    EXPECT_EQ(messages.last_text(), "Failed to load the image");
}

TEST_F(ViewCommands, PickIndicatorAndMulti)
{
    editor.pick_mode = PICK_OBJECT;
    CCmdUI ui(ID_INDICATOR_PICK);
    // Runs the indicator's update pass directly so its text can be read from the UI object.
    editor.OnCmdMsg(ID_INDICATOR_PICK, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    EXPECT_EQ(ui.text, "Pick Object : 0");
    // No Shift is held in a test.
    EXPECT_EQ(editor.IsCommandEnabled(ID_INDICATOR_MULTI), 0);
}

} // namespace
