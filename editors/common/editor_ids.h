// The numbers that name the four editors to the rest of the program: their
// kinds, and their menus and titles. (Their Editor-menu commands are rows of
// the command table.)
#pragma once

// 1 Detail, 2 Spline, 3 Forms, 4 Stage; toolbar layouts and docking states
// are kept per kind.
enum EditorKind {
    EDITOR_DETAIL = 1,
    EDITOR_SPLINE = 2,
    EDITOR_FORMS = 3,
    EDITOR_STAGE = 4,
};

// Menus (with the accelerator tables of the same ids) and title strings of
// the editors.
enum EditorMenuId : unsigned {
    IDR_MAINFRAME = 128, // no editor: the Editor and About menus
    IDR_STAGE_MENU = 129,
    IDR_DETAIL_MENU = 131,
    IDR_FORMS_MENU = 132,
    IDR_SPLINE_MENU = 133,
    IDS_DETAIL_TITLE = 1000,
    IDS_FORMS_TITLE = 1001,
    IDS_SPLINE_TITLE = 1002,
    IDS_STAGE_TITLE = 1004,
};
