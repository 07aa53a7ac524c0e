/*
 * Builds the two DXF options dialogs from radio groups, check boxes and line edits, and moves
 * their values to and from the options records through DoDataExchange. A click on a layer, colour
 * or object-mode button reads the checked index and asks the rules in dxf_options_rules which
 * controls to enable. Each exchange ends with the same update, so the enables also follow values
 * set in code. When saving, the load dialog clears its three "New ... -> New Object" flags unless
 * Customize is chosen.
 */
#include "app/dialogs/dxf_options_dlg.h"

#include "app/dialogs/dxf_options_rules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A framed group of radio buttons; the buttons are appended to `out`.
QGroupBox* radio_group(QWidget* owner, const QString& title,
                       std::initializer_list<const char*> texts, std::vector<QAbstractButton*>& out)
{
    // The box owns the layout, the button group and the buttons, so all of them go with the
    // dialog.
    auto* box = new QGroupBox(title, owner);
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (const char* text : texts) {
        auto* button = new QRadioButton(QString::fromUtf8(text), box);
        group->addButton(button);
        column->addWidget(button);
        // Buttons are appended in the order of `texts`, so a button's position in `out` is the
        // mode index that the update functions read.
        out.push_back(button);
    }
    return box;
}

bool checked_index(const std::vector<QAbstractButton*>& group, int index)
{
    // An index outside the group gives false, so callers can loop to a fixed count; for example,
    // update_enables runs 0..2 over each group.
    return index >= 0 && index < int(group.size()) && group[std::size_t(index)]->isChecked();
}

} // namespace

CDxfSaveOptionsDlg::CDxfSaveOptionsDlg(QWidget* parent)
    : CDialogBase(parent), name_edit(new QLineEdit(this)), name_label(new QLabel("&Name", this)),
      color_edit(new QLineEdit(this)), color_label(new QLabel("(Starting) Co&lor No.", this))
{
    setWindowTitle("DXF Save Options");
    auto* column = new QVBoxLayout(this);
    column->addWidget(radio_group(
        this, "Layers", {"Use &Default Layer", "Layer Name = &Object Name", "&Specify Layer Name"},
        layer_buttons));
    auto* name_row = new QHBoxLayout;
    // The buddy lets the label's & mnemonic move the focus to the edit.
    name_label->setBuddy(name_edit);
    name_row->addWidget(name_label);
    name_row->addWidget(name_edit);
    column->addLayout(name_row);
    column->addWidget(radio_group(
        this, "Colors", {"Do&n't Use Colors", "On&e Color Per Object", "S&pecify Color Number"},
        color_buttons));
    auto* color_row = new QHBoxLayout;
    color_label->setBuddy(color_edit);
    color_row->addWidget(color_label);
    color_row->addWidget(color_edit);
    column->addLayout(color_row);
    column->addWidget(radio_group(
        this, "File Type", {"\"PolyFace &Mesh\" Format", "\"&3DFace\" Format"}, type_buttons));
    add_ok_cancel(column);
    // Only the layer and colour groups have controls to enable; the file type buttons connect to
    // nothing.
    for (auto* button : layer_buttons)
        connect(button, &QAbstractButton::clicked, this, &CDxfSaveOptionsDlg::update_enables);
    for (auto* button : color_buttons)
        connect(button, &QAbstractButton::clicked, this, &CDxfSaveOptionsDlg::update_enables);
}

void CDxfSaveOptionsDlg::update_enables()
{
    // Both modes stay 0 when no button is checked. For example, with "Specify Layer Name" checked,
    // layer_mode is 2 and the name edit and its label are enabled.
    int layer_mode = 0, color_mode = 0;
    for (int i = 0; i < 3; i++) {
        if (checked_index(layer_buttons, i))
            layer_mode = i;
        if (checked_index(color_buttons, i))
            color_mode = i;
    }
    const DxfSaveEnables enables = dxf_save_enables(layer_mode, color_mode);
    name_edit->setEnabled(enables.layer_name);
    name_label->setEnabled(enables.layer_name);
    color_edit->setEnabled(enables.color_number);
    color_label->setEnabled(enables.color_number);
}

void CDxfSaveOptionsDlg::DoDataExchange(CDataExchange& dx)
{
    dx.radio(layer_buttons, options.layer_mode);
    dx.text(name_edit, options.layer_name);
    dx.radio(color_buttons, options.color_mode);
    dx.radio(type_buttons, options.file_type);
    dx.text(color_edit, options.color_number);
    dx.range(color_edit, options.color_number, DXF_COLOR_MIN, DXF_COLOR_MAX);
    // Setting radio buttons from code emits no clicked signal, so the enables are recomputed here
    // after the values are loaded.
    update_enables();
}

CDxfLoadOptionsDlg::CDxfLoadOptionsDlg(QWidget* parent)
    : CDialogBase(parent), new_entity(new QCheckBox("New &Entity -> New Object", this)),
      new_layer(new QCheckBox("New &Layer -> New Object", this)),
      new_color(new QCheckBox("New &Color -> New Object", this)),
      ignore_2d(new QCheckBox("Ignore \"&2D\" Data", this)),
      ignore_3d(new QCheckBox("Ignore \"&3D\" Data", this))
{
    setWindowTitle("DXF Load Options");
    auto* column = new QVBoxLayout(this);
    column->addWidget(
        radio_group(this, "Objects",
                    {"&One Object", "One Object Per L&ayer", "One Object Per Colo&r", "C&ustomize"},
                    mode_buttons));
    for (QCheckBox* box : {new_entity, new_layer, new_color, ignore_2d, ignore_3d})
        column->addWidget(box);
    column->addWidget(
        new QLabel("Note:  \"PolyFace Mesh\" data always produces separate objects", this));
    add_ok_cancel(column);
    for (auto* button : mode_buttons)
        connect(button, &QAbstractButton::clicked, this, &CDxfLoadOptionsDlg::update_custom);
}

void CDxfLoadOptionsDlg::update_custom()
{
    int mode = 0;
    for (int i = 0; i < int(mode_buttons.size()); i++) {
        if (checked_index(mode_buttons, i))
            mode = i;
    }
    const bool custom = dxf_load_custom_enabled(mode);
    // Only the three new-object boxes follow the mode; the two Ignore boxes stay enabled in every
    // mode.
    for (QCheckBox* box : {new_entity, new_layer, new_color}) {
        box->setEnabled(custom);
        // Leaving Customize unchecks the boxes, so going back to it starts with all three clear.
        if (!custom)
            box->setChecked(false);
    }
}

void CDxfLoadOptionsDlg::DoDataExchange(CDataExchange& dx)
{
    // The flags go through ints because dx.check takes an int here: on load they carry the
    // record's values into the boxes, and on save they bring the boxes' states back.
    int entity = options.new_entity_object, layer = options.new_layer_object,
        color = options.new_color_object, two_d = options.ignore_2d, three_d = options.ignore_3d;
    dx.radio(mode_buttons, options.object_mode);
    dx.check(new_entity, entity);
    dx.check(new_layer, layer);
    dx.check(new_color, color);
    dx.check(ignore_2d, two_d);
    dx.check(ignore_3d, three_d);
    if (dx.save()) {
        options.new_entity_object = entity;
        options.new_layer_object = layer;
        options.new_color_object = color;
        options.ignore_2d = two_d;
        options.ignore_3d = three_d;
        // Outside Customize the record keeps no new-object flags, whatever the boxes held.
        dxf_load_settle(options);
    }
    // As in the save dialog, this keeps the enables in line with the mode just loaded, since no
    // click signal fired.
    update_custom();
}
