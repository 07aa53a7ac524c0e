#include "render/ui/encoder_dialogs.h"

#include "core/kernel/message_sink.h"
#include "platform/ui/window_fit.h"
#include "platform/video/avi_encoders.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cfenv>

// Provides Qt dialogs for AVI encoders and fills the encoder list. The Configure dialog decodes
// the encoder's settings block into integers and shows one spin box per option the encoder lists.
// State encodes the spin box values again in the same order. configure_avi_encoder opens it only
// for encoders that have options, and writes the block back on OK. The About box and the list are
// filled from the encoder queries.
CEncoderConfigureDlg::CEncoderConfigureDlg(uint32_t fourcc, const std::vector<uint8_t>& state,
                                           QWidget* parent)
    : QDialog(parent), fourcc_(fourcc)
{
    setWindowTitle(QString::fromStdString("Configure " + fourcc_text(fourcc)));
    std::vector<int> values;
    // values[i] is read for each option, so the decode must give at least one value per option.
    decode_avi_encoder_state(fourcc, state.data(), state.size(), &values);
    const std::vector<AviEncoderOption> options = avi_encoder_options(fourcc);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto* field = new QSpinBox(this);
        field->setRange(options[i].minimum, options[i].maximum);
        field->setValue(values[i]);
        form->addRow(options[i].label, field);
        // fields_ keeps the option order, which State relies on when it encodes.
        fields_.push_back(field);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    fit_window(this);
}

std::vector<uint8_t> CEncoderConfigureDlg::State() const
{
    std::vector<int> values;
    for (const QSpinBox* field : fields_)
        values.push_back(field->value());
    return encode_avi_encoder_state(fourcc_, values);
}

int configure_avi_encoder(QWidget* parent, uint32_t fourcc, std::vector<uint8_t>& state)
{
    // An encoder without options gets no dialog, returns 0 and leaves state unchanged.
    if (avi_encoder_options(fourcc).empty())
        return 0;
    CEncoderConfigureDlg dialog(fourcc, state, parent);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // Cancel returns before this point, leaving state untouched.
    state = dialog.State();
    return 1;
}

void show_avi_encoder_about(QWidget* parent, uint32_t fourcc)
{
    const std::string text = avi_encoder_about(fourcc);
    // An empty About text shows no message.
    if (text.empty())
        return;
    MessageRequest request;
    request.window = parent;
    request.text = text;
    request.caption = "About " + fourcc_text(fourcc);
    request.icon = ICON_INFORMATION;
    show_message(request);
}

int fill_avi_encoder_list(QComboBox* list, const BitmapInfoHeader& input, bool fullFramesFirst)
{
    constexpr const char* kFullFrames = "Full Frames (Uncompressed)";
    // Item data 0 marks Full Frames; encoder items carry their four-character code.
    if (fullFramesFirst)
        list->addItem(kFullFrames, 0u);
    std::fenv_t saved;
    // The flags are cleared and the environment saved before encoders are enumerated, and it is
    // restored afterwards.
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fegetenv(&saved);
    const std::vector<AviEncoderInfo> encoders = list_avi_encoders(input);
    std::fesetenv(&saved);
    int added = 0;
    for (const AviEncoderInfo& info : encoders) {
        // Unnamed encoders are skipped and not counted; the return value never counts Full Frames.
        if (info.name.empty())
            continue;
        list->addItem(QString::fromStdString(info.name.substr(0, 127)), info.fourcc);
        ++added;
    }
    if (!fullFramesFirst)
        list->addItem(kFullFrames, 0u);
    return added;
}
