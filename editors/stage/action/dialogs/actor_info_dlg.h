// "Actor Info": an actor's name and layer. The opener may lock either field
// (disabled and not checked). A name must not be empty, at most 17
// characters, and not one another actor uses or a reserved one.
#pragma once

#include "editors/stage/action/bar_rules.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <string>

class QLabel;
class QLineEdit;

class CActorInfoDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CActorInfoDlg(QWidget* parent = nullptr);

    std::string name;
    int layer = 0;
    bool nameLocked = false;
    bool layerLocked = false;
    // Whether a name is taken (used by another actor or reserved); none:
    // every name is free.
    std::function<bool(const std::string&)> nameTaken;

    QLineEdit* nameEdit;
    QLineEdit* layerEdit;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLabel* nameLabel_;
    QLabel* layerLabel_;
};

// Runs Actor Info on an 18-byte name and a layer; 1 after OK (both written),
// else 0.
int edit_actor_info(char* name, uint16_t* layer, bool locked,
                    const std::function<bool(const std::string&)>& nameTaken, QWidget* parent);
