// The four small dialogs of the value prompts, and the prompt service that
// shows them. Each is made on the caller's stack for one question: a prompt
// line above one control, OK (the default) and Cancel, caption "Solvane".
#pragma once

#include "core/kernel/prompts.h"
#include "platform/ui/dialog.h"

#include <QString>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

// Asks for a real number; OK only with text that reads as one.
class CAskFloatDlg : public CDialogBase {
    Q_OBJECT
public:
    CAskFloatDlg(const QString& prompt, float initial, QWidget* parent = nullptr);
    float value;
    QLineEdit* edit() const { return edit_; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLineEdit* edit_;
};

// Asks for a 32-bit integer.
class CAskIntDlg : public CDialogBase {
    Q_OBJECT
public:
    CAskIntDlg(const QString& prompt, long initial, QWidget* parent = nullptr);
    long value;
    QLineEdit* edit() const { return edit_; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLineEdit* edit_;
};

// Asks for one item of a list, in the order given; a double click chooses
// the item and closes the dialog.
class CAskChoiceDlg : public CDialogBase {
    Q_OBJECT
public:
    CAskChoiceDlg(const QString& prompt, const std::vector<std::string>& items, int initial,
                  QWidget* parent = nullptr);
    int selected; // 0-based, -1 none
    QListWidget* list() const { return list_; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QListWidget* list_;
};

// Asks for a name of at most max_name_length characters, in upper case.
class CAskNameDlg : public CDialogBase {
    Q_OBJECT
public:
    CAskNameDlg(const QString& prompt, const std::string& initial, QWidget* parent = nullptr);
    std::string name;
    QLineEdit* edit() const { return edit_; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLineEdit* edit_;
};

// Shows the dialogs above for the value prompts.
class DialogPromptService : public PromptService {
public:
    bool ask_float(const std::string& prompt, float& value) override;
    bool ask_int(const std::string& prompt, long& value) override;
    bool ask_choice(const std::string& prompt, const std::vector<std::string>& items, int initial,
                    int& chosen) override;
    bool ask_name(const std::string& prompt, std::string& name) override;
};

// Installs the message boxes as the message sink and the dialogs as the
// prompt service, for the life of the program.
void install_dialog_prompts();
