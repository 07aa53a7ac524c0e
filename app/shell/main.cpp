// The program: the application object with the four editors, the main loop,
// and shut-down.
#include "app/shell/solvane_app.h"
#include "core/kernel/message_sink.h"
#include "core/kernel/prompts.h"
#include "editors/detail/detail_editor.h"
#include "editors/forms/forms_editor.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/stage_editor.h"
#include "platform/ui/prompt_dialogs.h"
#include "resources/menus/menu_tables.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Solvane");
    // The program ends when the main frame closes, not when its last
    // window does.
    QApplication::setQuitOnLastWindowClosed(false);
    // Messages and value prompts of the engine code show as dialogs.
    install_dialog_prompts();

    EditorClasses editors;
    editors.detail = &CDetailEditor::classCDetailEditor;
    editors.forms = &CFormsEditor::classCFormsEditor;
    editors.spline = &CSplineEditor::classCSplineEditor;
    editors.stage = &CStageEditor::classCStageEditor;

    int result = 0;
    {
        CSolvaneApp app(program_tables(), editors);
        if (app.InitInstance())
            QApplication::exec();
        result = app.ExitInstance();
    }
    set_message_sink({});
    set_prompt_service(nullptr);
    return result;
}
