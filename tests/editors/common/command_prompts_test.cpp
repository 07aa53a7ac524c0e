// The status prompts of the commands whose texts are the program's own,
// word for word: whole "status text\ntool tip" prompts where both halves are
// given, the status half alone where only it is.
#include "platform/ui/command_ids.h"
#include "resources/commands/command_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One expected prompt for one command: the id is looked up in the command table, and the text is
// either the whole prompt or only its status half.
struct PromptCase {
    // Id from the command-id header, the key handed to find_command.
    unsigned id;
    // A text containing a newline is the whole "status text\ntool tip" prompt and is compared
    // whole; a text without one is only the status half.
    const char* text;
};

// A text with a tool tip is the whole prompt; one without is its status half,
// the tool tip being ours.
TEST(CommandPrompts, AreTheProgramsOwnWordForWord)
{
    // Cases are checked one by one and do not depend on their order. The texts near the end have
    // no newline, so only their status halves are fixed by this test and their tool tips may read
    // anything. A repeated id would simply be checked twice.
    const PromptCase cases[] = {
        {ID_PERSP_ANIMATE, "Generates an AVI animation of the perspective view\nStage Anim"},
        {ID_BACKDROP_CLEAR, "Removes the backdrop image from the current view\nClear Backdrop"},
        {ID_BACKDROP_LOAD, "Loads a backdrop image or AVI for the current view\nLoad Backdrop"},
        {ID_DETAIL_EDITOR, "Basic Object Editor\nDetail Editor"},
        {ID_FORMS_EDITOR, "\"Forms Object\" Editor\nForms Editor"},
        {ID_SPLINE_EDITOR,
         "Spline Editor -- also contructs 3D objects based on a True-Type font\nSpline Editor"},
        {ID_STAGE_EDITOR, "Scene and animation editor\nStage Editor"},
        {ID_EDIT_UNDO, "Undoes the previous action\nUndo"},
        {ID_LAYERS_SPECIFY, "Changes which layers are displayed\nSet Layers"},
        {ID_LAYERS_ADD, "Shows layers containing specified actors\nAdd Layers"},
        {ID_LAYERS_REMOVE, "Hides layers containing specified actors\nRemove Layers"},
        {ID_MAKE_BIG_BONE_SUBGROUP,
         "Makes a (big) subgroup and assigns it to a bone axis\nBig Subg"},
        {ID_MAKE_SMALL_BONE_SUBGROUP,
         "Makes a (small) subgroup and assigns it to a bone axis\nSmall Subg"},
        {ID_EDIT_PATH, "Selects \"Edit Path\" mode\nEdit Path"},
        {ID_PICK_GROUPS, "Selects pick group mode\nPick Group"},
        {ID_NEW_AXIS, "Adds a new axis object\nAdd Axis"},
        {ID_NEW_CLOSED_PATH, "Adds a new closed path object\nAdd Closed"},
        {ID_NEW_LIGHT, "Adds a new light source actor\nAdd Light"},
        {ID_NEW_OPEN_PATH, "Adds an new open path object\nAdd Open"},
        {ID_CLONE, "Creates new copies of picked objects\nClone"},
        {ID_EDIT_COPY, "Copies the currently picked items\nCopy"},
        {ID_EDIT_CUT, "Cuts the currently picked items\nCut"},
        {ID_EDIT_DELETE, "Deletes the currently picked items\nDelete"},
        {ID_OBJECT_LOAD, "Loads an object into the editor\nLoad Object"},
        {ID_EDIT_PASTE, "Pastes cut or copied items\nPaste"},
        {ID_RENAME, "Allows renaming an (actor) object\nRename"},
        {ID_TRANSFORMATION, "Displays the object transformation dialog\nTransformation"},
        {ID_PICK_ALL, "Picks all items appropriate to the pick mode\nPick All"},
        {ID_PICK_FIND, "Displays object list, highlights selected object\nFind"},
        {ID_STAGE_BLUING, "Toggles \"bluing\" lines on or off\nBluing Lines"},
        {ID_STAGE_CAMERA_LINES, "Toggles camera lines on or off\nCamera Lines"},
        {ID_STAGE_CAMERA_VIEW, "Toggles camera (persp) view on or off\nCamera View"},
        {ID_STAGE_LIGHT_LINES, "Toggles light lines on or off\nLight Lines"},
        {ID_STAGE_LIGHT_VIEW, "Allows persp. view from light source\nLight View"},
        {ID_STAGE_OBJECT_VIEW, "Allows persp. view from an objects position\nObject View"},
        {ID_STAGE_QUICK, "Toggles \"Quick Stage\" (bounding box) mode\nQuick Stage"},
        {ID_PROJECT_OPEN, "Opens an existing stage project\nOpen Project"},
        {ID_PROJECT_SAVE_AS, "Saves the current staging project\nSave Project As"},
        {ID_PROJECT_NEW, "Creates a new staging project\nNew Project"},
        {ID_PROJECT_SAVE, "Saves the current staging project\nSave Project"},
        {ID_PROJECT_CLOSE, "Closes the current project\nClose Project"},
        {ID_STATE_SET_TO, "Sets an object (heirarchy) to a specified state\nSet State"},
        {ID_STATE_TWEEN_TO, "Tweens an object (heirarchy) toward a specified state\nTween State"},
        {ID_STATE_CREATE, "Creates a new state\nCreate State"},
        {ID_STATE_CLONE, "Copies an existing state\nClone State"},
        {ID_STATE_UPDATE, "Updates data saved for a specified state\nUpdate State"},
        {ID_STATE_DELETE, "Deletes an existing state\nDelete State"},
        {ID_STATE_INFO, "Allows toggling items to save with a state\nState Info"},
        {ID_STATE_IMPORT, "Copies a state from another object\nImport State"},
        {ID_VIEW_IMAGE, "Displays an image file\nView Image"},
        {ID_FACE_COLORS, "Changes attributes of picked faces\nFace Cols"},
        {ID_SMOOTHING_TOOL, "Smooths an object by moving points around\nSmooth Tool"},
        {ID_MESH_BLOBS, "Changes \"blob\" spheres into a triangle based object\nMesh Blobs"},
        {ID_BLOB_ATTRIBUTES, "Sets an objects \"Blob attributes\"\nBlob Attr"},
        {ID_ACTION_DIALOG, "Scene and animation editor -- detailed data\nAction Editor"},
        {ID_PROJECT_RENDER, "Renders images for a sequence of frames\nRender"},
        {ID_BACKDROP_FRAME, "Sets the frame of an AVI backdrop\nBackdrop Frame"},
        {ID_STAGE_AUTO_BACKDROP,
         "Sets Persp. view backdrop to project's \"rendering\" backdrop\nAuto Backdrop"},
        {ID_APPLIQUE, "Deforms an object based on an \"brush\" image\nApplique"},
        {ID_APPLY_STAGE_FX, "Uses an F/X module to alter an object\nApply F/X"},
        {ID_ATTRIBUTES, "Allows editing of an object's attributes\nAttributes"},
        {ID_FRAME_FIRST, "Switches to frame #1\nFirst"},
        {ID_FRAME_GOTO, "Switches to a specified frame\nGoto"},
        {ID_FRAME_LAST, "Switches to the last frame\nLast"},
        {ID_FRAME_NEXT, "Switches to the next frame\nNext"},
        {ID_FRAME_NEXT_BREAK, "Switches to the next key frame for the picked object\nNext Break"},
        {ID_FRAME_PREV, "Switches to the preceding frame\nPrev"},
        {ID_FRAME_PREV_BREAK, "Switches to the prior key frame for the picked object\nPrev Break"},
        {ID_ALIGNMENT_BAR,
         "Creates an key alignment frame for the picked object(s)\nAlignment Bar"},
        {ID_PATH_LENGTH, "Displays the length of a path object\nPath Length"},
        {ID_POSITION_BAR, "Creates an key position frame for the picked object(s)\nPosition Bar"},
        {ID_CAMERA_RETRACK, "Sets/Releases camera tracking, and/or re-aligns the camera\nRetrack"},
        {ID_SIZE_BAR, "Creates an key size frame for the picked object(s)\nSize Bar"},
        {ID_SNAPSHOT, "Saves the object (group) in its current state\nSnapshot"},
        {ID_PATH_DELETE_POINT, "Deletes the picked path axes\nPath Delete"},
        {ID_PATH_SAVE, "(Re)saves the active path object\nSave Path"},
        {ID_PATH_SPLIT_SEGMENT, "Fractures the picked path segments\nSplit Path"},
        {ID_RESET_ALIGNMENT, "Aligns picked object, relative to another object\nReset Alignment"},
        {ID_RESET_POSITION, "Positions picked object, relative to another object\nReset Position"},
        {ID_APP_ABOUT, "Displays Solvane's about box\nAbout Box"},
        {ID_APP_EXIT, "Exits Solvane\nExit"},
        {ID_VIEW_TOOLBAR, "Toggles the tool bars on and off\nToolbars"},
        {ID_OBJECT_SKIN, "Adds faces to connect multiple (edges based) objects"},
        {ID_OBJECT_FRACTURE, "Fractures picked objects, faces or edges"},
        {ID_SET_EDGE_LINE, "Establishes an edge line for other tools"},
        {ID_FILL_TO_EDGE_LINE, "Adds faces between picked edges and established edge line"},
        {ID_SMOOTH_EDGE_LINE, "Smooths the line of picked edges"},
        {ID_SMOOTH_FRACTURE, "Splits a line of picked edges, smoothing it"},
        {ID_OBJECT_SPLIT, "Splits the object into two parts, based on pick list"},
        {ID_TAUT, "Places picked points on line between 1st & last"},
        {ID_LATTICIZE, "Replaces faces, removing triangles from the center"},
        {ID_OBJECT_SLICE, "Cuts objects where faces intersect"},
        {ID_NEW_PRIMITIVE, "Adds a new primitive object"},
        {ID_NEW_DEFORM_TOOL, "Adds a new deform tool object"},
        {ID_SNAP_TO_GRID, "Places picked item(s) at grid intersections"},
        {ID_PICK_SORT, "Renumbers picked items based on pick order"},
    };
    // A failed ASSERT ends the whole test at that case, so later cases go unreported until the
    // first failing case passes.
    for (const PromptCase& c : cases) {
        // A null row means the command table has no row for the id; the id is printed because no
        // symbol is available yet.
        const CommandInfo* row = find_command(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        // Both sides are turned into std::string so that find and substr can split the prompt at
        // its newline.
        const std::string prompt = row->prompt, want = c.text;
        // tip is the position of the first newline, which is also the length of the status half;
        // for "Undoes the previous action\nUndo" it is 26.
        const size_t tip = prompt.find('\n');
        // Every row tested must carry a tool tip, including rows whose expected text gives only
        // the status half, so a prompt with no newline fails here before any text is compared.
        ASSERT_NE(tip, std::string::npos) << row->symbol << " has a tool tip";
        // The expected text decides the comparison. For "Cuts objects where faces intersect",
        // which has no newline, only prompt.substr(0, tip) must match. For "Undoes the previous
        // action\nUndo", the full prompt must match, including the tool tip.
        if (want.find('\n') == std::string::npos)
            EXPECT_EQ(prompt.substr(0, tip), want) << row->symbol;
        else
            EXPECT_EQ(prompt, want) << row->symbol;
    }
}

} // namespace
