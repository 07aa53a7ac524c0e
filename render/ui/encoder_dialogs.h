// The encoder's own dialogs of the AVI options: its About text and its
// Configure dialog, which edits the encoder's settings and keeps them as the
// settings block the writer takes.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QComboBox;
class QSpinBox;
struct BitmapInfoHeader;

class CEncoderConfigureDlg : public QDialog {
    Q_OBJECT
public:
    // Shows the encoder's settings, read from `state` (defaults when the
    // block is empty or not this encoder's).
    CEncoderConfigureDlg(uint32_t fourcc, const std::vector<uint8_t>& state, QWidget* parent);

    // The settings block of the values shown.
    std::vector<uint8_t> State() const;
    const std::vector<QSpinBox*>& Fields() const { return fields_; }

private:
    uint32_t fourcc_;
    std::vector<QSpinBox*> fields_;
};

// Runs the Configure dialog; on OK `state` becomes the new block. 1 on OK.
int configure_avi_encoder(QWidget* parent, uint32_t fourcc, std::vector<uint8_t>& state);

// Shows the encoder's About text, owned by `parent`.
void show_avi_encoder_about(QWidget* parent, uint32_t fourcc);

// Fills `list` with every named encoder that takes `input` frames (names cut
// to 127 characters, each item's data its four-character code) and the
// "Full Frames (Uncompressed)" item (data 0), first or last. The encoders are
// asked under a guard that clears the floating-point flags before and puts
// the state back afterwards, since an encoder may change it. Returns the
// number of encoder items added.
int fill_avi_encoder_list(QComboBox* list, const BitmapInfoHeader& input, bool fullFramesFirst);
