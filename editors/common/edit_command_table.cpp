#include "editors/common/edit_command_table.h"

#include "editors/common/c3d_editor.h"
#include "editors/common/editor_host.h"
#include "editors/common/transform_command.h"
#include "editors/common/transform_tool_editor.h"
#include "platform/ui/command_ids.h"

namespace {

void edit_command(C3DEditor& e, unsigned id)
{
    e.OnEditCommand(id);
}

// Object/Transformation: typed values in the frame's dialog.
void transformation_command(C3DEditor& e, unsigned)
{
    CEditorTransformHost tool(e);
    transform_objects(tool, nullptr, [&e](TransformParams* params) {
        return e.Host() ? e.Host()->RunTransformParams(params) : 0;
    });
}

constexpr EditCommand kCommands[] = {
    {ID_EDIT_UNDO, edit_command, EDIT_UNDO},
    {ID_EDIT_CUT, edit_command, EDIT_PICKED},
    {ID_EDIT_COPY, edit_command, EDIT_PICKED},
    {ID_EDIT_PASTE, edit_command, EDIT_PASTE},
    {ID_EDIT_DELETE, edit_command, EDIT_PICKED},
    {ID_GROUP, edit_command, EDIT_TWO_PICKED},
    {ID_CASCADE_GROUP, edit_command, EDIT_TWO_PICKED},
    {ID_UNGROUP, edit_command, EDIT_PICKED},
    {ID_UNHOOK, edit_command, EDIT_PICKED},
    {ID_HOOK, edit_command, EDIT_HOOK},
    {ID_TRANSFORMATION, transformation_command, EDIT_ALWAYS},
};

} // namespace

std::span<const EditCommand> edit_command_table()
{
    return kCommands;
}

const EditCommand* find_edit_command(unsigned id)
{
    return find_command_row(edit_command_table(), id);
}

bool edit_command_enabled(unsigned id, const EditCommandState& s)
{
    const EditCommand* row = find_edit_command(id);
    return !row || edit_rule_enabled(row->rule, s);
}
