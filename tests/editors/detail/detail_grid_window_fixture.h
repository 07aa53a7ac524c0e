// The Detail editor in the real main window with a 3 x 3 grid of points ten
// units apart, loaded from a file and picked, for tests that click and drag
// its points in the front pane.
#pragma once

#include "core/files/object_file.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/geometry/mesh/grid_object.h"

#include <cstring>
#include <string>

class DetailGridWindowTest : public DetailWindowTest {
protected:
    void SetUp() override
    {
        Object* grid = make_grid_object(false);
        std::strcpy(grid->name, "GRID");
        grid->size = Vector{10, 10, 10};
        ASSERT_EQ(save_object_file(objectPath.c_str(), grid, nullptr, 0), 1);
        free_object(grid, nullptr);
        DetailWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadAndPick(objectPath));
    }
    Object* Grid() const { return FirstObject(); }

    std::string objectPath = dir / "grid.qob";
};
