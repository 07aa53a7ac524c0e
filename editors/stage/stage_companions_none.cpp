// The Stage editor's companions while the Action editor's window and bar
// dialogs are not built: there is no window to hand the project to
// (Editor/Action Dialog stays disabled) and the object commands go on
// without their dialogs. The Action editor's folder (action/) takes over
// make_stage_companions() when its window is there, and this file goes.
#include "editors/stage/stage_companions.h"

namespace {

class CNoActionEditor : public StageCompanions {
public:
    bool HasActionEditor() const override { return false; }
    int RunActionEditor(ActionHandOver&, EditorHost*, QWidget*) override { return 0; }
    int EditActorInfo(char*, uint16_t*, QWidget*) override { return -1; }
    int EditLightBar(Bar*, int, int, QWidget*) override { return -1; }
    int EditObjectFileBar(Bar*, int, int, Object*, QWidget*) override { return -1; }
};

} // namespace

std::unique_ptr<StageCompanions> make_stage_companions()
{
    return std::make_unique<CNoActionEditor>();
}
