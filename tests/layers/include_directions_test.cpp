// The include directions of the source tree: the checker on a small tree
// made for it, then the project itself.
#include "tests/layers/include_rules.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

void write_file(const TempDir& dir, const std::string& relative, const std::string& text)
{
    const fs::path path = dir / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::vector<std::string> described(const std::vector<IncludeViolation>& violations)
{
    std::vector<std::string> lines;
    for (const IncludeViolation& v : violations)
        lines.push_back(describe(v));
    return lines;
}

TEST(IncludeDirections, CheckerFindsEveryUpwardIncludeInAFakeTree)
{
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string qt = "no Qt below the window framework";
    const std::string lower = "the lower layers never include the application or the editors";
    const std::string renderers = "the renderers and their pages never include the application "
                                  "or the editors";
    const std::string shared = "the window framework and the modules take nothing from the "
                               "application or the editors";
    const std::string editors = "editors never include the application";
    const std::string kernel = "the kernel never includes the object model or the files";
    const std::string model = "the object model never includes the files";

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
    write_file(dir, "display/notes.txt", "#include <QImage>\n");
    write_file(dir, "display/painter.cpp", "#include <QtGui/QPainter>\n");
    write_file(dir, "platform/ui/window.cpp",
               "#include <QWidget>\n#include \"core/kernel/list.h\"\n");
    write_file(dir, "platform/base/clock.cpp",
               "#include \"app/shell/main_frame.h\"\n#include \"app/controls/num_edit.h\"\n");
    write_file(dir, "platform/ui/page.cpp", "#include \"app/controls/num_edit.h\"\n");
    write_file(dir, "render/octree.cpp", "#include <QVector>\n");
    // The renderers use nothing of the editors, not even their engine
    // folders, and nothing of the application.
    write_file(dir, "render/tracer/prepare.cpp",
               "#include \"editors/detail/mesh/blob_mesh.h\"\n"
               "#include \"editors/spline/path/outline.h\"\n"
               "#include \"editors/detail/meshes/x.h\"\n#include \"editors/common/editor_host.h\"\n"
               "#include \"editors/detail/mesh/../../common/pick.h\"\n"
               "#include \"app/controls/num_edit.h\"\n#include \"editors/mesh/x.h\"\n");
    write_file(dir, "render/ui/page.cpp",
               "#include <QWidget>\n#include \"platform/ui/dialog.h\"\n"
               "#include \"editors/common/editor_host.h\"\n#include \"app/controls/color_dlg.h\"\n"
               "#include \"app/shell/main_frame.h\"\n#include \"editors/detail/mesh/smooth.h\"\n");
    // The lower layers stay off the editors' engine folders too.
    write_file(dir, "core/files/blob_io.cpp", "#include \"editors/detail/mesh/blob_field.h\"\n");
    write_file(dir, "modules/textures/wood/mesh.cpp",
               "#include \"editors/detail/mesh/smooth.h\"\n");
    write_file(dir, "editors/detail/detail_editor.cpp",
               "#include <QWidget>\n#include \"editors/common/editor_host.h\"\n"
               "#include \"app/shell/main_frame.h\"\n#include \"app/controls/num_edit.h\"\n");
    write_file(dir, "editors/detail/mesh/slice.cpp", "#include <QtCore/QString>\n");
    write_file(dir, "editors/spline/path/knots.cpp",
               "#include \"../../../app/views/quad_view.h\"\n");
    write_file(dir, "app/views/quad_view.h", "#pragma once\n");
    write_file(dir, "app/shell/main_frame.cpp",
               "#include <QMainWindow>\n#include \"editors/common/x.h\"\n");
    write_file(dir, "modules/api/texture.h", "#include <QWidget>\n");
    write_file(dir, "modules/textures/wood/page.cpp",
               "#include <QWidget>\n#include \"app/controls/num_edit.h\"\n"
               "#include \"editors/common/x.h\"\n");
    write_file(dir, "build/app/moc_x.cpp", "#include <QObject>\n");

    int scanned = 0;
    const auto violations = find_include_violations(dir.path(), include_rules(), &scanned);
    EXPECT_EQ(
        described(violations),
        (std::vector<std::string>{
            "core/files/blob_io.cpp:1: includes \"editors/detail/mesh/blob_field.h\" (" + lower +
                ")",
            "core/kernel/list.h:4: includes \"core/model/object.h\" (" + kernel + ")",
            "core/model/object.h:2: includes \"core/files/iff.h\" (" + model + ")",
            "display/painter.cpp:1: includes <QtGui/QPainter> (" + qt + ")",
            "editors/detail/detail_editor.cpp:3: includes \"app/shell/main_frame.h\" (" + editors +
                ")",
            "editors/detail/detail_editor.cpp:4: includes \"app/controls/num_edit.h\" (" + editors +
                ")",
            "editors/detail/mesh/slice.cpp:1: includes <QtCore/QString> (" + qt + ")",
            "editors/spline/path/knots.cpp:1: includes \"../../../app/views/quad_view.h\" (" +
                editors + ")",
            "modules/api/texture.h:1: includes <QWidget> (" + qt + ")",
            "modules/textures/wood/mesh.cpp:1: includes \"editors/detail/mesh/smooth.h\" (" +
                shared + ")",
            "modules/textures/wood/page.cpp:2: includes \"app/controls/num_edit.h\" (" + shared +
                ")",
            "modules/textures/wood/page.cpp:3: includes \"editors/common/x.h\" (" + shared + ")",
            "platform/base/clock.cpp:1: includes \"app/shell/main_frame.h\" (" + lower + ")",
            "platform/base/clock.cpp:2: includes \"app/controls/num_edit.h\" (" + lower + ")",
            "platform/ui/page.cpp:1: includes \"app/controls/num_edit.h\" (" + shared + ")",
            "render/octree.cpp:1: includes <QVector> (" + qt + ")",
            "render/tracer/prepare.cpp:1: includes \"editors/detail/mesh/blob_mesh.h\" (" +
                renderers + ")",
            "render/tracer/prepare.cpp:2: includes \"editors/spline/path/outline.h\" (" +
                renderers + ")",
            "render/tracer/prepare.cpp:3: includes \"editors/detail/meshes/x.h\" (" + renderers +
                ")",
            "render/tracer/prepare.cpp:4: includes \"editors/common/editor_host.h\" (" + renderers +
                ")",
            "render/tracer/prepare.cpp:5: includes \"editors/detail/mesh/../../common/pick.h\" (" +
                renderers + ")",
            "render/tracer/prepare.cpp:6: includes \"app/controls/num_edit.h\" (" + renderers + ")",
            "render/tracer/prepare.cpp:7: includes \"editors/mesh/x.h\" (" + renderers + ")",
            "render/ui/page.cpp:3: includes \"editors/common/editor_host.h\" (" + renderers + ")",
            "render/ui/page.cpp:4: includes \"app/controls/color_dlg.h\" (" + renderers + ")",
            "render/ui/page.cpp:5: includes \"app/shell/main_frame.h\" (" + renderers + ")",
            "render/ui/page.cpp:6: includes \"editors/detail/mesh/smooth.h\" (" + renderers + ")",
        }));
    // The files of the walked folders, build trees and app/ left out.
    EXPECT_EQ(scanned, 19);
}

TEST(IncludeDirections, TheSourceTreeIncludesOnlyDownward)
{
    const fs::path root = SOLVANE_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "core")) << root;
    int scanned = 0;
    const auto violations = find_include_violations(root, include_rules(), &scanned);
    for (const IncludeViolation& violation : violations)
        ADD_FAILURE() << describe(violation);
    // The walk reached the tree.
    EXPECT_GT(scanned, 100);
}

} // namespace
