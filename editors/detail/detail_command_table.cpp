/*
 * Holds the Detail editor's command table and the lookups on it. kCommands gives each command id
 * its handler, its enabling rule, its check mark and the pick modes its worker is built in.
 * kModeCommands maps the twelve pick modes to the Mode menu's commands and back, by position. The
 * editor's OnCmdMsg finds a row by id and asks detail_command_ui, which tests the row's built
 * modes against the current pick mode, then its rule, then its check mark if it has one. The rule
 * and check calls get the mode the row's own command selects, or -1 for commands outside the Mode
 * menu, so one rule and one check serve all twelve Mode rows.
 */
#include "editors/detail/detail_command_table.h"

#include "core/model/pick_modes.h"
#include "editors/detail/detail_editor.h"
#include "platform/ui/command_ids.h"

#include <iterator>

namespace {

using E = CDetailEditor;

// The Mode menu: the command of each pick mode, in mode order.
constexpr unsigned kModeCommands[] = {
    ID_PICK_GROUPS, ID_PICK_OBJECT,     ID_PICK_FACES, ID_PICK_EDGES,  ID_PICK_POINTS, ID_ADD_FACES,
    ID_ADD_EDGES,   ID_ADD_POINTS_MODE, ID_ADD_LINES,  ID_DRAG_POINTS, ID_HIDE_POINTS, ID_EDIT_PATH,
};

// In menu order. A row whose worker is not built yet has no handler and is
// greyed; its rule is already the one it will have.
// clang-format off
constexpr DetailCommand kCommands[] = {
    // Editor (switching to the current editor has nothing to do)
    {ID_DETAIL_EDITOR, nullptr, RULE_NEVER, CHECK_NONE, NOT_BUILT},
    {ID_EDIT_UNDO, &E::OnUndo, RULE_UNDO, CHECK_NONE, BUILT},
    // Object
    {ID_OBJECT_LOAD, &E::OnObjectLoad, RULE_OBJECT_MODES, CHECK_NONE, BUILT},
    {ID_OBJECT_SAVE, &E::OnObjectSave, RULE_OBJECT_PICKED, CHECK_NONE, BUILT},
    {ID_DXF_LOAD, &E::OnObjectLoad, RULE_OBJECT_MODES, CHECK_NONE, BUILT},
    {ID_DXF_SAVE, &E::OnObjectSave, RULE_OBJECT_PICKED, CHECK_NONE, BUILT},
    {ID_CONVERT_IMAGE, &E::OnConvertImage, RULE_OBJECT_MODES, CHECK_NONE, BUILT},
    {ID_NEW_AXIS, &E::OnNewObject, RULE_OBJECT_MODES, CHECK_NONE, BUILT},
    {ID_NEW_GROUND, &E::OnNewObject, RULE_OBJECT_MODES, CHECK_NONE, BUILT},
    {ID_NEW_SPHERE, &E::OnNewObject, RULE_OBJECT_MODES, CHECK_NONE, BUILT},
    {ID_NEW_PRIMITIVE, &E::OnNewObject, RULE_OBJECT_MODES, CHECK_NONE, BUILT},
    {ID_NEW_OPEN_PATH, &E::OnNewObject, RULE_OBJECT_MODES, CHECK_NONE, BUILT},
    {ID_NEW_CLOSED_PATH, &E::OnNewObject, RULE_OBJECT_MODES, CHECK_NONE, BUILT},
    {ID_NEW_DEFORM_TOOL, &E::OnNewObject, RULE_OBJECT_MODES, CHECK_NONE, BUILT},
    {ID_EDIT_DELETE, &E::OnDelete, RULE_DELETE, CHECK_NONE, BUILT},
    {ID_CHECK_OBJECT, &E::OnCheckObject, RULE_OBJECT_PICKED, CHECK_NONE, BUILT},
    {ID_TRANSFORMATION, &E::OnTransformation, RULE_TRANSFORMATION, CHECK_NONE, BUILT},
    {ID_OBJECT_JOIN, &E::OnJoin, RULE_JOIN, CHECK_NONE, BUILT_OBJECTS_AND_POINTS},
    {ID_OBJECT_MERGE, &E::OnJoin, RULE_MERGE, CHECK_NONE, BUILT_OBJECTS_AND_POINTS},
    {ID_OBJECT_SKIN, &E::OnSkin, RULE_OBJECT_TWO_PICKED, CHECK_NONE, BUILT},
    {ID_OBJECT_SLICE, &E::OnObjectSlice, RULE_SLICE, CHECK_NONE, BUILT},
    {ID_OBJECT_FRACTURE, &E::OnFracture, RULE_FRACTURE, CHECK_NONE, BUILT},
    {ID_OBJECT_SPLIT, &E::OnSplit, RULE_SPLIT, CHECK_NONE, BUILT},
    {ID_MESH_BLOBS, &E::OnMeshBlobs, RULE_MESH_BLOBS, CHECK_NONE, BUILT},
    {ID_MAKE_PATH, &E::OnMakePath, RULE_MAKE_PATH, CHECK_NONE, BUILT},
    {ID_MAKE_CLOSED_PATH, &E::OnMakePath, RULE_MAKE_PATH, CHECK_NONE, BUILT},
    // Mode
    {ID_PICK_GROUPS, &E::OnPickModeCommand, RULE_PICK_MODE, CHECK_PICK_MODE, BUILT},
    {ID_PICK_OBJECT, &E::OnPickModeCommand, RULE_PICK_MODE, CHECK_PICK_MODE, BUILT},
    {ID_PICK_FACES, &E::OnPickModeCommand, RULE_PICK_MODE, CHECK_PICK_MODE, BUILT},
    {ID_PICK_EDGES, &E::OnPickModeCommand, RULE_PICK_MODE, CHECK_PICK_MODE, BUILT},
    {ID_PICK_POINTS, &E::OnPickModeCommand, RULE_PICK_MODE, CHECK_PICK_MODE, BUILT},
    {ID_ADD_FACES, &E::OnPickModeCommand, RULE_PICK_MODE, CHECK_PICK_MODE, BUILT},
    {ID_ADD_EDGES, &E::OnPickModeCommand, RULE_PICK_MODE, CHECK_PICK_MODE, BUILT},
    {ID_ADD_POINTS_MODE, &E::OnPickModeCommand, RULE_PICK_MODE, CHECK_PICK_MODE, BUILT},
    {ID_ADD_LINES, &E::OnPickModeCommand, RULE_PICK_MODE, CHECK_PICK_MODE, BUILT},
    {ID_DRAG_POINTS, &E::OnPickModeCommand, RULE_PICK_MODE, CHECK_PICK_MODE, BUILT},
    {ID_HIDE_POINTS, &E::OnPickModeCommand, RULE_PICK_MODE, CHECK_PICK_MODE, BUILT},
    {ID_EDIT_PATH, &E::OnPickModeCommand, RULE_PICK_MODE, CHECK_PICK_MODE, BUILT},
    {ID_MAGNETISM_ON_OFF, &E::OnMagnetismOnOff, RULE_ALWAYS, CHECK_MAGNETISM, BUILT},
    {ID_MAGNETISM_SETUP, &E::OnMagnetismSetup, RULE_MAGNETISM_SETUP, CHECK_NONE, BUILT},
    // Functions
    {ID_ATTRIBUTES, &E::OnAttributes, RULE_OBJECT_PICKED, CHECK_NONE, BUILT},
    {ID_APPLY_ATTRIBUTES, &E::OnApplyAttributes, RULE_APPLY_ATTRIBUTES, CHECK_NONE, BUILT},
    {ID_BLOB_ATTRIBUTES, &E::OnBlobAttributes, RULE_FIRST_SPHERE, CHECK_NONE, BUILT},
    {ID_PARTICLES, &E::OnParticles, RULE_FIRST_PLAIN, CHECK_NONE, BUILT},
    {ID_FACE_COLORS, &E::OnFaceColors, RULE_PICKED_FACES, CHECK_NONE, BUILT},
    {ID_RANDOMIZE_FACE_COLORS, &E::OnRandomizeFaceColors, RULE_RANDOMIZE_COLORS, CHECK_NONE, BUILT_OBJECTS_AND_FACES},
    {ID_MAKE_SHARP_EDGES, &E::OnEdgeBits, RULE_PICKED_EDGES_ANYTIME, CHECK_NONE, BUILT},
    {ID_MAKE_SOFT_EDGES, &E::OnEdgeBits, RULE_PICKED_EDGES_ANYTIME, CHECK_NONE, BUILT},
    {ID_MAKE_QUICK_EDGES, &E::OnEdgeBits, RULE_PICKED_EDGES_ANYTIME, CHECK_NONE, BUILT},
    {ID_UNMAKE_QUICK_EDGES, &E::OnEdgeBits, RULE_PICKED_EDGES_ANYTIME, CHECK_NONE, BUILT},
    {ID_MAKE_SUBGROUP, &E::OnMakeSubgroup, RULE_MAKE_SUBGROUP, CHECK_NONE, BUILT},
    {ID_UNMAKE_SUBGROUP, &E::OnUnmakeSubgroup, RULE_UNMAKE_SUBGROUP, CHECK_NONE, BUILT},
    {ID_MAKE_BIG_BONE_SUBGROUP, &E::OnMakeBigBoneSubgroup, RULE_BONE_SUBGROUP, CHECK_NONE, BUILT},
    {ID_MAKE_SMALL_BONE_SUBGROUP, &E::OnMakeSmallBoneSubgroup, RULE_BONE_SUBGROUP, CHECK_NONE, BUILT},
    {ID_MOLD_EXTRUDE, &E::OnMoldCommand, RULE_EXTRUDE, CHECK_NONE, BUILT},
    {ID_MOLD_REPLICATE, &E::OnMoldCommand, RULE_FIRST_PLAIN, CHECK_NONE, BUILT},
    {ID_MOLD_SPIN, &E::OnMoldCommand, RULE_FIRST_PLAIN, CHECK_NONE, BUILT},
    {ID_MOLD_SWEEP, &E::OnMoldCommand, RULE_FIRST_PLAIN, CHECK_NONE, BUILT},
    {ID_DEFORM_STRETCH, &E::OnDeformCommand, RULE_DEFORM, CHECK_NONE, BUILT},
    {ID_DEFORM_TWIST, &E::OnDeformCommand, RULE_DEFORM, CHECK_NONE, BUILT},
    {ID_DEFORM_PINCH, &E::OnDeformCommand, RULE_DEFORM, CHECK_NONE, BUILT},
    {ID_DEFORM_TAPER, &E::OnDeformCommand, RULE_DEFORM, CHECK_NONE, BUILT},
    {ID_DEFORM_BEND, &E::OnDeformCommand, RULE_DEFORM, CHECK_NONE, BUILT},
    {ID_DEFORM_SHEAR, &E::OnDeformCommand, RULE_DEFORM, CHECK_NONE, BUILT},
    {ID_CONFORM_SPHERE, &E::OnConformCommand, RULE_DEFORM, CHECK_NONE, BUILT},
    {ID_CONFORM_CYLINDER, &E::OnConformCommand, RULE_DEFORM, CHECK_NONE, BUILT},
    {ID_CONFORM_PATH, &E::OnConformCommand, RULE_DEFORM, CHECK_NONE, BUILT},
    {ID_WAVE, &E::OnWave, RULE_FIRST_PLAIN, CHECK_NONE, BUILT},
    {ID_LATTICIZE, &E::OnLatticize, RULE_LATTICIZE, CHECK_NONE, BUILT},
    {ID_DEFORM_TOOL, &E::OnDeformTool, RULE_DEFORM, CHECK_NONE, BUILT},
    {ID_SMOOTHING_TOOL, &E::OnSmoothingTool, RULE_SMOOTHING_TOOL, CHECK_NONE, BUILT},
    {ID_APPLIQUE, &E::OnApplique, RULE_FIRST_PLAIN, CHECK_NONE, BUILT},
    {ID_APPLY_STAGE_FX, &E::OnApplyStageFx, RULE_OBJECT_PICKED, CHECK_NONE, BUILT},
    {ID_SNAP_TO_GRID, &E::OnSnapToGrid, RULE_SNAP_TO_GRID, CHECK_NONE, BUILT},
    {ID_TAUT, &E::OnTaut, RULE_TAUT, CHECK_NONE, BUILT},
    {ID_SET_EDGE_LINE, &E::OnSetEdgeLine, RULE_EDGES_MODE_ANYTIME, CHECK_NONE, BUILT},
    {ID_FILL_TO_EDGE_LINE, &E::OnFillToEdgeLine, RULE_FILL_TO_EDGE_LINE, CHECK_NONE, BUILT},
    {ID_SMOOTH_EDGE_LINE, &E::OnSmoothEdgeLine, RULE_THREE_EDGES_ANYTIME, CHECK_NONE, BUILT},
    {ID_SMOOTH_FRACTURE, &E::OnSmoothEdgeLine, RULE_THREE_EDGES_ANYTIME, CHECK_NONE, BUILT},
    // Pick
    {ID_PICK_ALL, &E::OnPickAll, RULE_PICK_ALL, CHECK_NONE, BUILT},
    {ID_PICK_FIND, &E::OnFind, RULE_OBJECTS_LISTED, CHECK_NONE, BUILT},
    {ID_PICK_SUBGROUP, &E::OnPickSubgroup, RULE_PICK_SUBGROUP, CHECK_NONE, BUILT},
    {ID_UNPICK_SUBGROUP, &E::OnUnpickSubgroup, RULE_UNPICK_SUBGROUP, CHECK_NONE, BUILT},
    {ID_PICK_RANGE, &E::OnPickRange, RULE_PICK_RANGE, CHECK_NONE, BUILT},
    {ID_UNPICK_RANGE, &E::OnUnpickRange, RULE_UNPICK_RANGE, CHECK_NONE, BUILT},
    {ID_EDGE_FILTER, &E::OnEdgeFilter, RULE_EDGES_MODE, CHECK_NONE, BUILT},
    {ID_PICK_SHARP_EDGES, &E::OnPickSharpEdges, RULE_EDGES_MODE_ANYTIME, CHECK_NONE, BUILT},
    {ID_PICK_MORE, &E::OnPickMore, RULE_PICK_MORE, CHECK_NONE, BUILT},
    {ID_HIDE_UNPICKED, &E::OnHideUnpicked, RULE_HIDE_UNPICKED, CHECK_NONE, BUILT},
    {ID_UNHIDE_ALL, &E::OnUnhideAll, RULE_UNHIDE_ALL, CHECK_NONE, BUILT},
    {ID_UNHIDE_SUBGROUP, &E::OnUnhideSubgroup, RULE_PICK_SUBGROUP, CHECK_NONE, BUILT},
    // States
    {ID_STATE_SET_TO, &E::OnStateSetTo, RULE_STATES_OF_FIRST, CHECK_NONE, BUILT},
    {ID_STATE_TWEEN_TO, &E::OnStateTweenTo, RULE_STATES_OF_FIRST, CHECK_NONE, BUILT},
    {ID_STATE_UPDATE, &E::OnStateUpdate, RULE_STATES_OF_FIRST, CHECK_NONE, BUILT},
    {ID_STATE_CREATE, &E::OnStateCreate, RULE_OBJECT_PICKED, CHECK_NONE, BUILT},
    {ID_STATE_CLONE, &E::OnStateClone, RULE_STATES_OF_FIRST, CHECK_NONE, BUILT},
    {ID_STATE_DELETE, &E::OnStateDelete, RULE_STATES_OF_FIRST, CHECK_NONE, BUILT},
    {ID_STATE_INFO, &E::OnStateInfo, RULE_STATES_OF_FIRST, CHECK_NONE, BUILT},
    {ID_STATE_IMPORT, &E::OnStateImport, RULE_STATE_IMPORT, CHECK_NONE, BUILT},
    {ID_STATE_ANIMATE, &E::OnAnimate, RULE_STATE_ANIMATE, CHECK_NONE, BUILT},
    {ID_GROUP, &E::OnGroupingCommand, RULE_OBJECT_TWO_PICKED, CHECK_NONE, BUILT},
    {ID_UNGROUP, &E::OnGroupingCommand, RULE_OBJECT_PICKED, CHECK_NONE, BUILT},
    {ID_CASCADE_GROUP, &E::OnGroupingCommand, RULE_OBJECT_TWO_PICKED, CHECK_NONE, BUILT},
    {ID_HOOK, &E::OnGroupingCommand, RULE_HOOK, CHECK_NONE, BUILT},
    {ID_UNHOOK, &E::OnGroupingCommand, RULE_OBJECT_PICKED, CHECK_NONE, BUILT},
    {ID_FREEZE, &E::OnFreeze, RULE_OBJECT_PICKED, CHECK_NONE, BUILT},
    {ID_RELEASE, &E::OnRelease, RULE_OBJECT_PICKED, CHECK_NONE, BUILT},
    {ID_RELEASE_ALL, &E::OnReleaseAll, RULE_OBJECTS_LISTED, CHECK_NONE, BUILT},
    {ID_CONSTRAIN, &E::OnConstrain, RULE_OBJECT_MODES, CHECK_CONSTRAIN, BUILT},
    {ID_BONE_SUBGROUPS, &E::OnBoneSubgroups, RULE_BONE_AXIS, CHECK_NONE, BUILT},
    {ID_BONES_UPDATE, &E::OnBonesUpdate, RULE_BONES_UPDATE, CHECK_NONE, BUILT},
    {ID_STRIP_OBJECT, &E::OnStripObject, RULE_OBJECT_PICKED, CHECK_NONE, BUILT},
};
// clang-format on

} // namespace

// The whole array in menu order.
std::span<const DetailCommand> detail_command_table()
{
    // kCommands is static, so the span stays valid for the program's life and callers may keep it
    // or iterate it freely.
    return kCommands;
}

// Looks the id up through the shared find_command_row over the full table.
const DetailCommand* find_detail_command(unsigned id)
{
    // A null result means the id is not one of this editor's commands; OnCmdMsg passes such a null
    // on, and any other caller must test for it before using the row.
    return find_command_row(detail_command_table(), id);
}

// A command's position in kModeCommands is its pick mode.
int detail_mode_of_command(unsigned id)
{
    // A linear scan over the twelve entries: ID_PICK_EDGES sits at index 3 and yields 3, while
    // ID_EDIT_UNDO matches nothing.
    for (int mode = 0; mode < static_cast<int>(std::size(kModeCommands)); ++mode)
        if (kModeCommands[mode] == id)
            return mode;
    // Every row outside the Mode menu gets this -1 as the mode it hands to its rule and its check.
    return -1;
}

unsigned detail_command_of_mode(int mode)
{
    // Negative or too large modes give 0 instead of reading past the array: mode 9 gives
    // ID_DRAG_POINTS, while mode 12 or -1 gives 0.
    if (mode < 0 || mode >= static_cast<int>(std::size(kModeCommands)))
        return 0;
    // The inverse of detail_mode_of_command for modes 0-11:
    // detail_mode_of_command(detail_command_of_mode(m)) is m again.
    return kModeCommands[mode];
}

// Both tests must pass: the worker has to exist for the current pick mode, and the rule has to
// hold for the state.
bool detail_command_enabled(const DetailCommand& row, const DetailRuleState& s)
{
    // The built test comes first, so a NOT_BUILT row such as ID_DETAIL_EDITOR stays grey whatever
    // its rule says. Join's built mask 0x013 has bits 0, 1 and 4 set, so in Faces (mode 2) it is
    // grey even with two picked objects, while in Points (mode 4) RULE_JOIN decides.
    if (!command_built_in(row, s.pickMode))
        return false;
    // The rule gets the command's own mode, not the current one: for ID_PICK_FACES that is 2, so
    // RULE_PICK_MODE judges whether mode 2 may be entered.
    return detail_rule_enabled(row.rule, s, detail_mode_of_command(row.id));
}

int detail_command_checked(const DetailCommand& row, const DetailRuleState& s)
{
    // The mode is passed the same way: the CHECK_PICK_MODE of ID_PICK_FACES compares its mode 2
    // with the current pick mode, so the mark shows only while the editor is in Faces.
    return detail_check(row.check, s, detail_mode_of_command(row.id));
}

// Builds the pair the command route wants from one rule state that the caller reads once and
// shares between both tests.
CommandUiState detail_command_ui(const DetailCommand& row, const DetailRuleState& s)
{
    CommandUiState ui;
    // Enabled is worked out for every row, a NOT_BUILT one included.
    ui.enabled = detail_command_enabled(row, s);
    // Rows with CHECK_NONE leave ui.check as CommandUiState sets it, so no check mark is reported
    // for them.
    if (row.check != CHECK_NONE)
        ui.check = detail_command_checked(row, s);
    return ui;
}
