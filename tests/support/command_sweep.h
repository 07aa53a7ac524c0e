// Running every command the main window offers for the current editor, as
// a user would reach it, and checking after each one that the panes show
// what a full redraw (View/Redraw) shows. The commands are read from the
// window itself: the items of its menu bar, the buttons of its toolbars and
// its accelerator keys, all made from the command tables; so a command added
// to a table is swept without a new line of test. Whatever a command opens
// is answered as a user taking the defaults would: a dialog accepted with
// its default button, a file dialog cancelled, a pop-up menu closed, a
// mouse-tracking loop given up with Esc; a test may answer a file dialog
// that opens a file with a real file instead.
#pragma once

#include "app/shell/main_frame.h"
#include "app/toolbars/custom_toolbar.h"
#include "app/views/quad_view.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "resources/commands/command_table.h"
#include "tests/support/pane_pictures.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The commands the window offers now, each once, in the order a user meets
// them: the command items of the menu bar (each popup opened on the way, so
// that its update handlers run), of the pane caption menu, then the buttons
// of the toolbars, then the accelerator keys.
inline std::vector<unsigned> offered_commands(CMainFrame* frame)
{
    std::vector<unsigned> ids;
    std::set<unsigned> seen;
    auto add = [&](unsigned id) {
        if (id && seen.insert(id).second)
            ids.push_back(id);
    };
    // The command center's one action of a command carries its id.
    const std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        emit menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator() && a->data().isValid())
                add(a->data().toUInt());
        }
    };
    for (QAction* a : frame->menuBar()->actions())
        if (a->menu())
            walk(a->menu());
    // The pane caption menu.
    for (const MenuItem& item : pane_menu_table().items.front().items)
        if (item.kind == MenuItem::COMMAND)
            add(item.id);
    // Every toolbar of the editor, shown or not: a hidden one still gives
    // the right-button menu of the panes its commands.
    for (CCustomToolBar* bar : frame->findChildren<CCustomToolBar*>())
        for (uint16_t id : bar->Buttons())
            add(id);
    if (const AccelTable* keys = frame->Accelerators())
        for (const AccelEntry& entry : keys->entries)
            add(entry.id);
    return ids;
}

// Whether the command's update handlers enable it now.
inline bool command_enabled_now(CMainFrame* frame, unsigned id)
{
    frame->Commands()->update_action(id);
    return frame->Commands()->action(id)->isEnabled();
}

// The command's menu text without its marks and key name (the command
// table's, for a command no menu of the window shows), and its number.
inline std::string command_label(CMainFrame* frame, unsigned id)
{
    QString text = frame->Commands()->action(id)->text();
    if (text.isEmpty())
        if (const CommandInfo* info = find_command(id))
            text = QString::fromUtf8(info->menu);
    text = text.left(text.indexOf('\t') < 0 ? text.size() : text.indexOf('\t')).remove('&');
    if (text.isEmpty())
        return "command " + std::to_string(id);
    return text.toStdString() + " (" + std::to_string(id) + ")";
}

// The file a file dialog is answered with, or an empty string to cancel it.
using FileAnswer = std::function<QString(QFileDialog*)>;

// While it lives, answers whatever modal window, pop-up menu or mouse
// capture comes up, as a user taking the defaults: a file dialog is
// cancelled (or given the file `files` names for it), a message box gets its default button, any other dialog its
// default (OK) button, a pop-up menu is closed and a capture gets Esc. A
// dialog that stays up after three answers (its defaults do not validate)
// is cancelled.
class DefaultAnswers {
public:
    explicit DefaultAnswers(FileAnswer files = {}) : files_(std::move(files))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerOne(); });
        timer_.start();
    }
    ~DefaultAnswers() { timer_.stop(); }
    DefaultAnswers(const DefaultAnswers&) = delete;
    DefaultAnswers& operator=(const DefaultAnswers&) = delete;

private:
    void AnswerOne()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            Answer(dialog);
            return;
        }
        if (QWidget* grabber = QWidget::mouseGrabber()) {
            QTest::keyClick(grabber, Qt::Key_Escape);
        }
    }
    void Answer(QDialog* dialog)
    {
        int& tries = tries_[dialog];
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (files && tries == 0 && files_) {
            const QString path = files_(files);
            if (!path.isEmpty()) {
                ++tries;
                files->selectFile(path);
                static_cast<QDialog*>(files)->accept(); // public in QDialog
                return;
            }
        }
        if (++tries > 3 || files) {
            dialog->reject();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            if (QAbstractButton* button = box->defaultButton())
                button->click();
            else
                box->reject();
            return;
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
        if (auto* box = dialog->findChild<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok); ok && ok->isEnabled()) {
                ok->click();
                return;
            }
        dialog->accept();
    }

    FileAnswer files_;
    QTimer timer_;
    std::map<QDialog*, int> tries_;
};

// Closes the windows a command opened beside the main window (the picture
// viewer of QuickRender), as the user closes them; floating toolbars and
// menus stay.
inline void close_windows_beside(QWidget* frame)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != frame && w->isVisible() && w->isWindow() && !qobject_cast<QMenu*>(w) &&
            !w->inherits("QToolBar"))
            w->close();
}

// What a sweep needs of its editor's test.
struct SweepSteps {
    // Brings the editor to the state every command starts from (its scene,
    // mode, picks and layout), drawn and settled.
    std::function<void()> prepare;
    // Lets the program finish what it does at idle.
    std::function<void()> settle;
    // Ends what a command left running (a tool, a pending mode, a window of
    // its own), so that the panes show what the user sees after it; may be
    // empty.
    std::function<void()> finish;
    // The file a file dialog is answered with (empty: cancelled); may be
    // empty.
    FileAnswer files;
};

// Commands a sweep leaves out, each with its reason.
using SweepLeftOut = std::map<unsigned, std::string>;

// Runs, from the prepared state, every command the window offers and
// enables there, but those left out; after each, every pane must show what
// a full redraw shows. Returns the commands run.
inline std::vector<unsigned> sweep_commands(CMainFrame* frame, const std::string& state,
                                            const SweepSteps& steps, const SweepLeftOut& leftOut)
{
    steps.prepare();
    std::vector<unsigned> enabled;
    for (unsigned id : offered_commands(frame))
        if (!leftOut.count(id) && command_enabled_now(frame, id))
            enabled.push_back(id);
    for (std::size_t i = 0; i < enabled.size(); ++i) {
        const unsigned id = enabled[i];
        const std::string label = state + ", " + command_label(frame, id);
        if (i > 0)
            steps.prepare();
        if (!command_enabled_now(frame, id)) {
            ADD_FAILURE() << label << ": enabled in the prepared state once, not again";
            continue;
        }
        {
            DefaultAnswers answers(steps.files);
            frame->Commands()->action(id)->trigger();
            steps.settle();
        }
        if (steps.finish)
            steps.finish();
        expect_panes_as_redrawn(frame, label, steps.settle);
    }
    return enabled;
}

// The sweep of one state, with one line naming the commands it ran; a state
// in which no command runs is a fault of the test.
inline void sweep_state(CMainFrame* frame, const std::string& state, const SweepSteps& steps,
                        const SweepLeftOut& leftOut)
{
    const std::vector<unsigned> run = sweep_commands(frame, state, steps, leftOut);
    std::string labels;
    for (unsigned id : run)
        labels += (labels.empty() ? "" : "; ") + command_label(frame, id);
    std::printf("%s: %zu commands: %s\n", state.c_str(), run.size(), labels.c_str());
    EXPECT_FALSE(run.empty()) << state;
}
