// The Forms editor in the real main window on the offscreen platform,
// reached through the Editor menu, with the object Object/New makes from the
// parameters dialog's values: 16 section points, 8 slices, the key section
// in the Top view, two former lines in the Front view and two in the Right
// view.
#pragma once

#include "editors/forms/dialogs/forms_param_dlg.h"
#include "editors/forms/forms_editor.h"
#include "tests/support/dialog_play.h"
#include "tests/support/program_window.h"

class FormsEditorWindowTest : public ProgramWindowTest {
public:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        forms = SwitchTo<CFormsEditor>(ID_FORMS_EDITOR);
        ASSERT_NE(forms, nullptr);
        in_dialog<CFormsParamDlg>([](CFormsParamDlg* d) { press(d, QDialogButtonBox::Ok); });
        ASSERT_NO_FATAL_FAILURE(Menu({"Object"}, ID_FORMS_NEW));
        ASSERT_NE(forms->editObject, nullptr);
        ASSERT_EQ(forms->forms.P, 16);
        ASSERT_EQ(forms->forms.S, 8);
        ASSERT_EQ(forms->forms.sectionMask, 1 << PANE_TOP);
    }

    // Point j of the current key section, and point `slice` of a former
    // line (lines 0 and 1 in the Front view, 2 and 3 in the Right view).
    int Section(int j) const { return forms_section_point(forms->forms, forms->currentKey) + j; }
    int Former(int line, int slice) const { return line * forms->forms.S + slice; }
    // The pixel of an edit-object point in the pane of that kind.
    QPoint At(int kind, int point) { return PanePixel(kind, forms->editObject->points[point]); }
    // A spot of the pane far from every point.
    QPoint Empty(int kind) { return QPoint(12, Pane(kind)->height() - 12); }

    CFormsEditor* forms = nullptr;
};
