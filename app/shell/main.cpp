// The program: the application object with the four editors, the main loop,
// and shut-down.
#include "app/shell/solvane_app.h"
#include "core/message_sink.h"
#include "editors/detail/detail_editor.h"
#include "editors/forms/forms_editor.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/stage_editor.h"
#include "resources/menus/menu_tables.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Messages of the program go to message boxes over the active window.
int show_message_box(const MessageRequest& request)
{
    QMessageBox box(static_cast<QWidget*>(request.window));
    box.setText(QString::fromStdString(request.text));
    box.setWindowTitle(
        QString::fromStdString(request.caption.empty() ? "Solvane" : request.caption));
    switch (request.icon) {
    case ICON_ERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case ICON_QUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case ICON_WARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case ICON_INFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Choice> choices;
    switch (request.buttons) {
    case MESSAGE_OK_CANCEL:
        choices = {{QMessageBox::Ok, ANSWER_OK}, {QMessageBox::Cancel, ANSWER_CANCEL}};
        break;
    case MESSAGE_YES_NO_CANCEL:
        choices = {{QMessageBox::Yes, ANSWER_YES},
                   {QMessageBox::No, ANSWER_NO},
                   {QMessageBox::Cancel, ANSWER_CANCEL}};
        break;
    case MESSAGE_YES_NO:
        choices = {{QMessageBox::Yes, ANSWER_YES}, {QMessageBox::No, ANSWER_NO}};
        break;
    default:
        choices = {{QMessageBox::Ok, ANSWER_OK}};
        break;
    }
    for (const Choice& c : choices)
        box.addButton(c.button);
    int index = request.default_button >= 0 && request.default_button < int(choices.size())
                    ? request.default_button
                    : 0;
    box.setDefaultButton(choices[index].button);
    int pressed = box.exec();
    for (const Choice& c : choices)
        if (c.button == pressed)
            return c.answer;
    return default_answer(request.buttons, request.default_button);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Solvane");
    // The program ends when the main frame closes, not when its last
    // window does.
    QApplication::setQuitOnLastWindowClosed(false);
    set_message_sink(show_message_box);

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
    return result;
}
