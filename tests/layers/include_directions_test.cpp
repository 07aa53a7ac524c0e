// The include directions of the source tree: the checker on a small tree
// made for it, then the project itself.
#include "tests/layers/include_rules.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Creates every missing parent folder first, so a case can name a file at any depth under the
// temporary root; the text is written exactly as given, with no newline added.
void write_file(const TempDir& dir, const std::string& relative, const std::string& text)
{
    const fs::path path = dir / relative;
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the checker reads the file.
    std::ofstream(path) << text;
}

// Turns violations into describe() lines, so a failed comparison prints each one as file, line,
// include and reason.
std::vector<std::string> described(const std::vector<IncludeViolation>& violations)
{
    std::vector<std::string> lines;
    for (const IncludeViolation& v : violations)
        lines.push_back(describe(v));
    return lines;
}

// Each of these strings must equal the why of one rule in include_rules() letter for letter,
// because the tests compare reasons as plain strings; rewording a rule needs the same change here.
const std::string kQt = "no Qt below the window framework";
const std::string kModuleQt =
    "module evaluate code has no Qt (only its pages, sheets and dialogs do)";
const std::string kLower = "the lower layers never include the application or the editors";
const std::string kCore = "the core includes nothing above it";
const std::string kDisplay = "the pixel surfaces include nothing above them";
const std::string kGeometry = "geometry includes nothing of the renderers, the frame evaluator, "
                              "the editors or the application";
const std::string kEngine = "engine code never includes the editor framework";
const std::string kAnimation = "the frame evaluator is engine code: nothing of the editors, the "
                               "application or the user interface";
const std::string kRenderers = "the renderers and their pages never include the application or "
                               "the editors";
const std::string kShared = "the window framework and the modules take nothing from the "
                            "application or the editors";
const std::string kFramework = "the editor framework includes no single editor";
const std::string kEditorApp = "editors never include the application";
const std::string kKernel = "the kernel never includes the object model or the files";
const std::string kModel = "the object model never includes the files";
const std::string kEditorOther = "no editor includes another";
const std::string kRendererOther = "no renderer includes another renderer's files";

TEST(IncludeDirections, CheckerFindsEveryUpwardIncludeInAFakeTree)
{
    TempDir dir;
    // Stops the test when the temporary folder has no path, as every file below is written under
    // it.
    ASSERT_FALSE(dir.path().empty());

    // Angled <vector> and the kernel's own memory.h break nothing; only the fourth line, reaching
    // up into core/model/, is reported, under the kernel rule.
    write_file(dir, "core/kernel/list.h",
               "#pragma once\n#include <vector>\n#include \"core/kernel/memory.h\"\n"
               "#include \"core/model/object.h\"\n");
    write_file(dir, "core/kernel/memory.h", "#pragma once\n");
    write_file(dir, "core/model/object.h",
               "#include \"core/kernel/list.h\"\n  #  include \"core/files/iff.h\"\n");
    // The files may use the object model.
    write_file(dir, "core/files/iff.h", "#include \"core/model/object.h\"\n#include <queue>\n");
    // Only a commented-out include, and a Qt include in a file the rules
    // do not reach.
    write_file(dir, "display/buffer.cpp", "// #include <QImage>\n/* nothing */\n");
    // .txt is not a source extension, so this file is neither read nor counted, even though its
    // include would break the Qt rule.
    write_file(dir, "display/notes.txt", "#include <QImage>\n");
    // <QtGui/QPainter> starts with Q, so the Qt rule also catches framework headers given with
    // their module folder.
    write_file(dir, "display/painter.cpp", "#include <QtGui/QPainter>\n");
    // platform/ui/ is not among the Qt rule's folders, so neither include here is reported.
    write_file(dir, "platform/ui/window.cpp",
               "#include <QWidget>\n#include \"core/kernel/list.h\"\n");
    // platform/base/ falls under the lower layers rule but not under the window framework rule,
    // which covers only platform/ui/, so each line breaks one rule.
    write_file(dir, "platform/base/clock.cpp",
               "#include \"app/shell/main_frame.h\"\n#include \"app/controls/num_edit.h\"\n");
    // The reverse of clock.cpp: the lower layers rule excepts platform/ui/, so this include is
    // reported only under the window framework rule.
    write_file(dir, "platform/ui/page.cpp", "#include \"app/controls/num_edit.h\"\n");
    write_file(dir, "render/octree.cpp", "#include <QVector>\n");
    // The renderers use nothing of the editors, whatever the path looks
    // like, and nothing of the application.
    write_file(dir, "render/tracer/prepare.cpp",
               "#include \"editors/detail/dialogs/x.h\"\n"
               "#include \"editors/spline/spline_editor.h\"\n"
               "#include \"editors/detail/meshes/x.h\"\n#include \"editors/common/editor_host.h\"\n"
               "#include \"editors/detail/../common/pick.h\"\n"
               "#include \"app/controls/num_edit.h\"\n#include \"editors/mesh/x.h\"\n");
    // render/ui/ is excepted from the Qt and engine rules, so <QWidget> and the editor framework
    // header pass those rules. platform/ui/dialog.h is allowed, and the four editor and
    // application includes each break only the renderer rule.
    write_file(dir, "render/ui/page.cpp",
               "#include <QWidget>\n#include \"platform/ui/dialog.h\"\n"
               "#include \"editors/common/editor_host.h\"\n#include \"app/controls/color_dlg.h\"\n"
               "#include \"app/shell/main_frame.h\"\n#include \"editors/detail/mesh/smooth.h\"\n");
    // A file in core/files/ falls under both the lower layers rule and the core rule, so this one
    // include gives two violations.
    write_file(dir, "core/files/blob_io.cpp", "#include \"editors/detail/detail_editor.h\"\n");
    // smooth.h lies in editors/detail/, not editors/common/, so the engine rule stays silent and
    // only the window framework and modules rule applies.
    write_file(dir, "modules/textures/wood/mesh.cpp",
               "#include \"editors/detail/mesh/smooth.h\"\n");
    // <QWidget> and the editor framework header are both allowed in an editor, so only the two
    // application includes are reported.
    write_file(dir, "editors/detail/detail_editor.cpp",
               "#include <QWidget>\n#include \"editors/common/editor_host.h\"\n"
               "#include \"app/shell/main_frame.h\"\n#include \"app/controls/num_edit.h\"\n");
    write_file(dir, "geometry/mesh/slice.cpp", "#include <QtCore/QString>\n");
    // The include starts with "..", so it is resolved beside the includer to app/views/quad_view.h
    // and breaks the editors rule; the report keeps the name as written.
    write_file(dir, "editors/spline/knots.cpp", "#include \"../../app/views/quad_view.h\"\n");
    // No rule's from list names app/, so app/ is not walked: this file and main_frame.cpp below
    // are written but never read or counted.
    write_file(dir, "app/views/quad_view.h", "#pragma once\n");
    write_file(dir, "app/shell/main_frame.cpp",
               "#include <QMainWindow>\n#include \"editors/common/x.h\"\n");
    // modules/api/ is in the Qt rule, but it is excepted from the window framework and modules
    // rule and lies outside the module evaluate rule, so <QWidget> breaks only the Qt rule.
    write_file(dir, "modules/api/texture.h", "#include <QWidget>\n");
    // A module's page may use Qt, but nothing of the application or editors.
    write_file(dir, "modules/textures/wood/page.cpp",
               "#include <QWidget>\n#include \"app/controls/num_edit.h\"\n"
               "#include \"editors/common/x.h\"\n");
    // No rule names build/, so this generated file is not walked even though it includes Qt.
    write_file(dir, "build/app/moc_x.cpp", "#include <QObject>\n");

    int scanned = 0;
    const auto violations = find_include_violations(dir.path(), include_rules(), &scanned);
    EXPECT_EQ(
        described(violations),
        (std::vector<std::string>{
            "core/files/blob_io.cpp:1: includes \"editors/detail/detail_editor.h\" (" + kLower +
                ")",
            "core/files/blob_io.cpp:1: includes \"editors/detail/detail_editor.h\" (" + kCore + ")",
            "core/kernel/list.h:4: includes \"core/model/object.h\" (" + kKernel + ")",
            "core/model/object.h:2: includes \"core/files/iff.h\" (" + kModel + ")",
            "display/painter.cpp:1: includes <QtGui/QPainter> (" + kQt + ")",
            "editors/detail/detail_editor.cpp:3: includes \"app/shell/main_frame.h\" (" +
                kEditorApp + ")",
            "editors/detail/detail_editor.cpp:4: includes \"app/controls/num_edit.h\" (" +
                kEditorApp + ")",
            "editors/spline/knots.cpp:1: includes \"../../app/views/quad_view.h\" (" + kEditorApp +
                ")",
            "geometry/mesh/slice.cpp:1: includes <QtCore/QString> (" + kQt + ")",
            "modules/api/texture.h:1: includes <QWidget> (" + kQt + ")",
            "modules/textures/wood/mesh.cpp:1: includes \"editors/detail/mesh/smooth.h\" (" +
                kShared + ")",
            "modules/textures/wood/page.cpp:2: includes \"app/controls/num_edit.h\" (" + kShared +
                ")",
            "modules/textures/wood/page.cpp:3: includes \"editors/common/x.h\" (" + kEngine + ")",
            "modules/textures/wood/page.cpp:3: includes \"editors/common/x.h\" (" + kShared + ")",
            "platform/base/clock.cpp:1: includes \"app/shell/main_frame.h\" (" + kLower + ")",
            "platform/base/clock.cpp:2: includes \"app/controls/num_edit.h\" (" + kLower + ")",
            "platform/ui/page.cpp:1: includes \"app/controls/num_edit.h\" (" + kShared + ")",
            "render/octree.cpp:1: includes <QVector> (" + kQt + ")",
            "render/tracer/prepare.cpp:1: includes \"editors/detail/dialogs/x.h\" (" + kRenderers +
                ")",
            "render/tracer/prepare.cpp:2: includes \"editors/spline/spline_editor.h\" (" +
                kRenderers + ")",
            "render/tracer/prepare.cpp:3: includes \"editors/detail/meshes/x.h\" (" + kRenderers +
                ")",
            "render/tracer/prepare.cpp:4: includes \"editors/common/editor_host.h\" (" + kEngine +
                ")",
            "render/tracer/prepare.cpp:4: includes \"editors/common/editor_host.h\" (" +
                kRenderers + ")",
            "render/tracer/prepare.cpp:5: includes \"editors/detail/../common/pick.h\" (" +
                kEngine + ")",
            "render/tracer/prepare.cpp:5: includes \"editors/detail/../common/pick.h\" (" +
                kRenderers + ")",
            "render/tracer/prepare.cpp:6: includes \"app/controls/num_edit.h\" (" + kRenderers +
                ")",
            "render/tracer/prepare.cpp:7: includes \"editors/mesh/x.h\" (" + kRenderers + ")",
            "render/ui/page.cpp:3: includes \"editors/common/editor_host.h\" (" + kRenderers + ")",
            "render/ui/page.cpp:4: includes \"app/controls/color_dlg.h\" (" + kRenderers + ")",
            "render/ui/page.cpp:5: includes \"app/shell/main_frame.h\" (" + kRenderers + ")",
            "render/ui/page.cpp:6: includes \"editors/detail/mesh/smooth.h\" (" + kRenderers + ")",
        }));
    // The files of the walked folders, build trees and app/ left out.
    EXPECT_EQ(scanned, 19);
}

// One include in a tree of its own, and the rules it breaks (none when it is
// allowed).
struct IncludeCase {
    // Path of the single file written under the temporary root, relative to that root.
    const char* file;
    // The brackets or quotes are part of the text, and each violation's include must equal it
    // exactly.
    const char* include; // as written after #include
    // The reasons expected for this include, in the order of include_rules(); an empty list means
    // the include is allowed.
    std::vector<std::string> broken;
};

TEST(IncludeDirections, EachForbiddenIncludeFailsAndEachAllowedOnePasses)
{
    // Some cases turn on exceptions or path resolution. render/ui/attrib_page.cpp breaks only the
    // renderer rule, because render/ui/ is excepted from the engine rule. "../wire/face_colour.h"
    // from render/scanline/ resolves to render/wire/face_colour.h. "../../editors/common/x.h" from
    // render/shading/ breaks the engine and renderer rules, but render/shading/ is in no renderer
    // group. fx_entry.cpp under modules/effects/framework/ matches no page, sheet or dialog
    // pattern and sits in no pages/ or dialogs/ folder, so <QColor> breaks the module rule.
    const IncludeCase cases[] = {
        // The core and the pixel surfaces include nothing above them.
        {"core/model/scene.h", "\"display/rect_ops.h\"", {kCore}},
        {"core/files/object_file.cpp", "\"geometry/mesh/slice.h\"", {kCore}},
        {"core/kernel/strings.h", "\"resources/panes/pane_art.h\"", {kCore}},
        {"core/model/object.cpp", "\"platform/base/clock.h\"", {kCore}},
        {"core/model/object.cpp", "\"animation/tracks.h\"", {kCore}},
        {"core/files/dxf.cpp", "\"render/output/frame_target.h\"", {kCore}},
        {"core/files/dxf.cpp", "\"modules/api/fx_module.h\"", {kCore}},
        {"core/files/dxf.cpp", "\"editors/common/x.h\"", {kLower, kCore}},
        {"display/pane_canvas.cpp", "\"render/output/frame_target.h\"", {kDisplay}},
        {"display/pane_canvas.cpp", "\"geometry/mesh/display_mesh.h\"", {kDisplay}},
        {"display/pane_canvas.cpp", "\"platform/imaging/picture.h\"", {kDisplay}},
        {"display/pane_canvas.cpp", "\"animation/frame.h\"", {kDisplay}},
        {"display/pane_canvas.cpp", "\"modules/api/texture_module.h\"", {kDisplay}},
        {"display/pane_canvas.cpp", "\"app/views/quad_view.h\"", {kLower, kDisplay}},
        {"display/pane_canvas.cpp", "<QImage>", {kQt}},
        // Geometry stays below the renderers, the evaluator and the editors.
        {"geometry/mesh/slice.cpp", "\"render/renderer/renderer.h\"", {kGeometry}},
        {"geometry/mesh/slice.cpp", "\"animation/tracks.h\"", {kGeometry}},
        {"geometry/mesh/slice.cpp", "\"app/shell/main_frame.h\"", {kGeometry}},
        {"geometry/path/segment.cpp", "\"editors/common/pick_modes.h\"", {kGeometry, kEngine}},
        {"geometry/path/segment.cpp", "\"editors/spline/spline_editor.h\"", {kGeometry}},
        {"geometry/mesh/slice.cpp", "<QString>", {kQt}},
        // Engine code takes nothing of the editor framework.
        {"render/tracer/ray_tracer.cpp", "\"editors/common/pick_modes.h\"", {kEngine, kRenderers}},
        {"render/ui/attrib_page.cpp", "\"editors/common/editor_host.h\"", {kRenderers}},
        {"render/shading/shade.cpp", "\"../../editors/common/x.h\"", {kEngine, kRenderers}},
        {"render/shading/shade.cpp", "<QColor>", {kQt}},
        // The frame evaluator is engine code.
        {"animation/tracks.cpp", "\"editors/common/undo_snapshot.h\"", {kEngine, kAnimation}},
        {"animation/tracks.cpp", "\"editors/stage/stage_editor.h\"", {kAnimation}},
        {"animation/tracks.cpp", "\"app/shell/solvane_app.h\"", {kAnimation}},
        {"animation/tracks.cpp", "\"render/ui/attrib_sheet.h\"", {kAnimation}},
        {"animation/tracks.cpp", "\"platform/ui/dialog.h\"", {kAnimation}},
        {"animation/tracks.cpp", "<QObject>", {kQt}},
        // A module's evaluate code has no Qt; its pages do.
        {"modules/textures/wood/wood.cpp", "<QWidget>", {kModuleQt}},
        {"modules/effects/glare/glare.cpp", "\"platform/ui/controls/num_edit.h\"", {kModuleQt}},
        {"modules/effects/glare/glare.cpp", "\"render/ui/fx_ui_services.h\"", {kModuleQt}},
        {"modules/textures/wood/wood.cpp", "\"editors/common/x.h\"", {kEngine, kShared}},
        // The editor framework knows no single editor; no editor another.
        {"editors/common/c3d_editor.cpp", "\"editors/detail/detail_editor.h\"", {kFramework}},
        {"editors/common/dialogs/fx_frame_dlg.cpp",
         "\"editors/stage/stage_editor.h\"",
         {kFramework}},
        {"editors/common/pick_ops.h", "\"../forms/forms_editor.h\"", {kFramework}},
        {"editors/detail/detail_stage_fx.cpp",
         "\"editors/stage/dialogs/fx_frame_dlg.h\"",
         {kEditorOther}},
        {"editors/stage/action/timeline.cpp", "\"editors/detail/detail_editor.h\"", {kEditorOther}},
        {"editors/forms/forms_editor.cpp", "\"editors/spline/spline_editor.h\"", {kEditorOther}},
        {"editors/spline/spline_editor.cpp", "\"../forms/forms_editor.h\"", {kEditorOther}},
        {"editors/spline/spline_editor.cpp", "\"app/shell/main_frame.h\"", {kEditorApp}},
        // No renderer includes another renderer's files.
        {"render/wire/wire_renderer.cpp", "\"render/scanline/scan_buckets.h\"", {kRendererOther}},
        {"render/wire/wire_renderer.cpp", "\"render/tracer/octree.h\"", {kRendererOther}},
        {"render/scanline/scanline_renderer.cpp", "\"render/tracer/octree.h\"", {kRendererOther}},
        {"render/scanline/scanline_renderer.cpp", "\"../wire/face_colour.h\"", {kRendererOther}},
        {"render/tracer/ray_tracer.cpp", "\"render/wire/face_colour.h\"", {kRendererOther}},
        {"render/tracer/ray_tracer.cpp",
         "\"render/scanline/scanline_renderer.h\"",
         {kRendererOther}},
        // What stays allowed.
        {"core/model/object.h", "\"core/kernel/list.h\"", {}},
        {"display/pane_canvas.cpp", "\"resources/panes/pane_art.h\"", {}},
        {"display/pane_canvas.cpp", "\"core/model/object.h\"", {}},
        {"geometry/mesh/split.cpp", "\"core/model/pick_modes.h\"", {}},
        {"geometry/mesh/join.cpp", "\"geometry/path/path_edit.h\"", {}},
        {"geometry/mesh/convert_image.cpp", "\"display/offscreen_bitmap.h\"", {}},
        {"render/scanline/scanline_renderer.cpp", "\"render/raster/scan_buckets.h\"", {}},
        {"render/wire/wire_renderer.cpp", "\"render/raster/scanline_host.h\"", {}},
        {"render/tracer/ray_tracer.cpp", "\"render/shading/trace_ray.h\"", {}},
        {"render/tracer/ray_tracer.cpp", "\"geometry/mesh/blob_mesh.h\"", {}},
        {"render/ui/attrib_page.cpp", "<QWidget>", {}},
        {"animation/tracks.cpp", "\"render/renderer/renderer.h\"", {}},
        {"animation/tracks.cpp", "\"geometry/path/segment.h\"", {}},
        {"modules/textures/wood/wood_pages.cpp", "<QWidget>", {}},
        {"modules/effects/glare/glare_dialog.cpp", "\"platform/ui/dialog.h\"", {}},
        {"modules/effects/glare/glare_dlg.h", "<QDialog>", {}},
        {"modules/textures/wood/wood.cpp", "\"modules/api/texture_module.h\"", {}},
        {"modules/effects/glare/glare_sheet.cpp", "<QFormLayout>", {}},
        {"modules/effects/framework/pages/fx_pages.cpp", "\"platform/ui/property_sheet.h\"", {}},
        {"modules/effects/framework/dialogs/colours.cpp", "<QColorDialog>", {}},
        {"modules/effects/framework/fx_entry.cpp", "<QColor>", {kModuleQt}},
        {"editors/detail/detail_stage_fx.cpp", "\"editors/common/dialogs/fx_frame_dlg.h\"", {}},
        {"editors/detail/detail_editor.cpp", "\"geometry/mesh/slice.h\"", {}},
        {"editors/stage/action/timeline.cpp", "\"editors/stage/stage_editor.h\"", {}},
        {"editors/common/c3d_editor.cpp", "\"editors/common/dialogs/avi_options_dlg.h\"", {}},
        {"app/shell/main.cpp", "\"editors/detail/detail_editor.h\"", {}},
    };
    // Each case runs in a fresh temporary folder that holds only its one file, so every violation
    // found must come from that file.
    for (const IncludeCase& c : cases) {
        // Names the file and include in any failure reported inside this iteration.
        SCOPED_TRACE(std::string(c.file) + " includes " + c.include);
        TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        write_file(dir, c.file, std::string("#include ") + c.include + "\n");
        std::vector<std::string> broken;
        // Called without a count, since only the violations matter here.
        for (const IncludeViolation& v : find_include_violations(dir.path(), include_rules())) {
            EXPECT_EQ(v.file, c.file);
            EXPECT_EQ(v.line, 1);
            EXPECT_EQ(v.include, c.include);
            broken.push_back(v.why);
        }
        // The reasons are compared in order, so a case that breaks two rules lists them as
        // include_rules() does, for example the geometry rule before the engine rule for
        // pick_modes.h.
        EXPECT_EQ(broken, c.broken);
    }
}

// Runs the real rules over the project's own source tree; any upward include fails the test.
TEST(IncludeDirections, TheSourceTreeIncludesOnlyDownward)
{
    const fs::path root = SOLVANE_SOURCE_DIR;
    // Stops early when the root has no core folder, since a walk of the wrong folder would find no
    // violations and pass.
    ASSERT_TRUE(fs::is_directory(root / "core")) << root;
    int scanned = 0;
    // The count is kept so the test can also check that the walk reached more than a hundred
    // files, not an empty or missing tree.
    const auto violations = find_include_violations(root, include_rules(), &scanned);
    // Each violation becomes a separate failure carrying its describe() line, so one run lists
    // them all.
    for (const IncludeViolation& violation : violations)
        ADD_FAILURE() << describe(violation);
    // The walk reached the tree.
    EXPECT_GT(scanned, 100);
}

} // namespace
