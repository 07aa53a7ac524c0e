// Dialog 174, "Particles Data": the particle settings of an object, one row
// for the whole object and one per subgroup, chosen in the "Subgroup" combo
// box (typing a row's name selects it).
#pragma once

#include "geometry/mesh/particle_settings.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
struct FileDialogRequest;

class CParticlesDlg : public CDialogBase {
    Q_OBJECT
public:
    // The table is edited in place; null leaves the controls as they are.
    explicit CParticlesDlg(std::vector<ParticleSetting>* rows, QWidget* parent = nullptr);

    // The file dialog of Browse (the program's own when empty) and the
    // remembered object folder it starts in (may be null).
    std::function<bool(FileDialogRequest&)> fileDialog;
    std::string* objectDirectory = nullptr;

    // Shows the row (-1: none, every field cleared) and makes it current.
    void show_row(int row);
    // Packs the fields into the current row; 0 when the file name could not
    // be kept (the row keeps its old settings and the user is told).
    int store_row();
    int current_row() const { return current_; }

    QComboBox* subgroup = nullptr;
    QComboBox* type = nullptr;
    QComboBox* centering = nullptr;
    QComboBox* sizing = nullptr;
    QComboBox* alignment = nullptr;
    QLineEdit* file = nullptr;
    QPushButton* browse = nullptr;
    QLineEdit* size = nullptr;
    QLineEdit* seed = nullptr;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ParticleFields read_fields() const;
    void update_enables();
    void set_enabled_keeping_focus(QWidget* control, bool enabled);
    void subgroup_chosen(int index);
    void subgroup_typed(const QString& text);
    void on_browse();

    std::vector<ParticleSetting>* rows_;
    int current_ = -1;
    bool showing_ = false;
};
