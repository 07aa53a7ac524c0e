// Pick Highlighted in the Forms editor keeps the highlighted point under the
// highlight cursor: Unpick Highlighted is offered at once and unpicks it.
#include "tests/editors/forms/forms_window_fixture.h"

#include <algorithm>
#include <vector>

namespace {

using FormsPickHighlighted = FormsEditorWindowTest;

std::vector<int> picked_points(const CFormsEditor* forms)
{
    const ElementPicks& p = forms->picks.points;
    std::vector<int> points(p.items, p.items + p.count);
    std::sort(points.begin(), points.end());
    return points;
}

// With Front View symmetry, the first former point is picked with its
// partner on the other former line of the Front view.
TEST_F(FormsPickHighlighted, TheHighlightedPointStaysHighlightedAndCanBeUnpicked)
{
    ASSERT_NO_FATAL_FAILURE(Menu({"Symmetry"}, ID_SYMMETRY_FRONT));
    ASSERT_NO_FATAL_FAILURE(Menu({"Pick"}, ID_HIGHLIGHT_FIRST));
    const int point = Former(0, 0);
    const int partner = Former(1, 0);
    ASSERT_EQ(forms->picks.highlight_point, point);

    ASSERT_NO_FATAL_FAILURE(Menu({"Pick"}, ID_PICK_HIGHLIGHTED));
    EXPECT_EQ(picked_points(forms), (std::vector<int>{point, partner}));
    EXPECT_EQ(forms->picks.highlight_point, point);
    EXPECT_TRUE(forms->editObject->point_marks[point] & ELEMENT_HIGHLIGHTED);
    ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn("Pick Highlighted"));

    ASSERT_TRUE(MenuEnabled({"Pick"}, ID_UNPICK_HIGHLIGHTED));
    ASSERT_NO_FATAL_FAILURE(Menu({"Pick"}, ID_UNPICK_HIGHLIGHTED));
    EXPECT_FALSE(forms->editObject->point_marks[point] & ELEMENT_PICKED);
    EXPECT_EQ(picked_points(forms), std::vector<int>{partner});
    ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn("Unpick Highlighted"));
}

} // namespace
