// "AVI File": the encoder list for a frame format, the controls each encoder
// allows, the checks on OK, and the settings kept for the next time (never
// the file name, never after Cancel).
#include "editors/common/dialogs/avi_options_dlg.h"

#include "platform/ui/command_ids.h"
#include "platform/video/avi_encoders.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// Four-character codes of two encoders; each test that needs one is skipped when it is not offered
// here.
constexpr uint32_t MJPG = make_fourcc('M', 'J', 'P', 'G');
constexpr uint32_t FMP4 = make_fourcc('F', 'M', 'P', '4');

// A 64 by 48 bottom-up frame of the given depth, with biSizeImage from the padded row length.
BitmapInfoHeader format_of(int bits)
{
    BitmapInfoHeader f{};
    f.biWidth = 64;
    f.biHeight = 48;
    f.biBitCount = static_cast<uint16_t>(bits);
    f.biSizeImage = static_cast<uint32_t>(avi_row_bytes(64, bits) * 48);
    return f;
}

// True when query_avi_encoder accepts the code for 24-bit frames; this decides the skips.
bool offered(uint32_t code)
{
    AviEncoderInfo info;
    return query_avi_encoder(code, format_of(24), &info) != 0;
}

// Runs the dialog with the play as the user's part; the modal result.
int run(CAviOptionsDlg& dialog, std::function<void(CAviOptionsDlg*)> play)
{
    // The play is set up before DoModal, since it acts on the dialog while the dialog is open and
    // must end it with a button.
    in_dialog<CAviOptionsDlg>(play);
    return dialog.DoModal();
}

void choose(CAviOptionsDlg* d, uint32_t code)
{
    // The list's item data is the encoder code, and full frames is code 0 (see choose(d, 0)
    // later). OnCompressorChanged is called right after the index change so that the dependent
    // controls and the encoder state follow before the play reads them.
    const int index = d->compressorList->findData(code);
    ASSERT_GE(index, 0);
    d->compressorList->setCurrentIndex(index);
    d->OnCompressorChanged();
}

class AviOptionsDlgTest : public ::testing::Test {
protected:
    // Dialogs keep only a pointer to this 24-bit format through inputFormat, so it lives in the
    // fixture and outlives each dialog.
    BitmapInfoHeader input = format_of(24);
    // The application's record of the run's last settings.
    AviLastSettings last;
};

TEST_F(AviOptionsDlgTest, WithoutAnEncoderForTheFormatOnlyFullFramesAreOffered)
{
    // For 16-bit frames no encoder is listed, leaving full frames as the only entry.
    const BitmapInfoHeader odd = format_of(16);
    CAviOptionsDlg dialog;
    dialog.inputFormat = &odd;
    int count = 0;
    QString shown;
    bool anyOn = true;
    run(dialog, [&](CAviOptionsDlg* d) {
        count = d->compressorList->count();
        shown = d->compressorList->currentText();
        anyOn = false;
        // Every control that depends on an encoder must be disabled when only full frames is
        // listed.
        for (QWidget* w :
             {static_cast<QWidget*>(d->keyFramesCheck), static_cast<QWidget*>(d->keyFramesEdit),
              static_cast<QWidget*>(d->dataRateCheck), static_cast<QWidget*>(d->dataRateEdit),
              static_cast<QWidget*>(d->qualityRow.slider), static_cast<QWidget*>(d->aboutButton),
              static_cast<QWidget*>(d->configureButton)})
            anyOn = anyOn || w->isEnabled();
        press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(count, 1);
    // listCount agrees with the combo box's count.
    EXPECT_EQ(dialog.listCount, 1);
    EXPECT_EQ(shown, "Full Frames (Uncompressed)");
    EXPECT_FALSE(anyOn);
}

TEST_F(AviOptionsDlgTest, FullFramesIsTheLastEntryAndTheDefault)
{
    CAviOptionsDlg dialog;
    dialog.inputFormat = &input;
    int last = -1, current = -2;
    run(dialog, [&](CAviOptionsDlg* d) {
        // Full frames is both the last entry and the one selected when the dialog opens.
        last = d->compressorList->count() - 1;
        current = d->compressorList->currentIndex();
        type(d->nameEdit, "/tmp/out.avi");
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(current, last);
    // OK on full frames stores compressor 0 and quality 0.
    EXPECT_EQ(dialog.settings.frame.compressor, 0u);
    EXPECT_EQ(dialog.settings.frame.quality, 0) << "full frames take no quality";
    EXPECT_EQ(dialog.fileName, "/tmp/out.avi");
}

TEST_F(AviOptionsDlgTest, OkChecksTheFileNameAndTheNumbers)
{
    if (!offered(FMP4))
        GTEST_SKIP() << "no MPEG-4 encoder here";
    MessageRecorder messages;
    CAviOptionsDlg dialog;
    dialog.inputFormat = &input;
    std::vector<std::string> said;
    // Three OK presses fail and leave the dialog open, each saying one thing: first the empty
    // name, then a checked data rate of 0, then a checked key-frame interval of -3. The fourth
    // press, with both boxes cleared, closes the dialog with IDOK.
    EXPECT_EQ(run(dialog,
                  [&](CAviOptionsDlg* d) {
                      choose(d, FMP4);
                      press(d, QDialogButtonBox::Ok);
                      said.push_back(messages.last_text());
                      type(d->nameEdit, "/tmp/x.avi");
                      d->dataRateCheck->setChecked(true);
                      type(d->dataRateEdit, "0");
                      press(d, QDialogButtonBox::Ok);
                      said.push_back(messages.last_text());
                      d->dataRateCheck->setChecked(false);
                      d->keyFramesCheck->setChecked(true);
                      type(d->keyFramesEdit, "-3");
                      press(d, QDialogButtonBox::Ok);
                      said.push_back(messages.last_text());
                      d->keyFramesCheck->setChecked(false);
                      press(d, QDialogButtonBox::Ok);
                  }),
              int(IDOK));
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0], "Please specify a filename");
    EXPECT_EQ(said[1], "Please enter a number greater than zero");
    EXPECT_EQ(said[2], "Please enter a number greater than zero");
    // The zero rate in the unchecked box is neither checked nor stored as on.
    EXPECT_EQ(dialog.settings.frame.dataRateOn, 0) << "unchecked, the zero rate passes";
    EXPECT_EQ(dialog.settings.frame.compressor, FMP4);
}

TEST_F(AviOptionsDlgTest, AnEncoderWithoutKeyFramesNeverGetsAnInterval)
{
    if (!offered(FMP4) || !offered(MJPG))
        GTEST_SKIP() << "the MPEG-4 and Motion JPEG encoders are needed";
    CAviOptionsDlg dialog;
    dialog.inputFormat = &input;
    bool keyFramesEnabled = true, qualityEnabled = false;
    run(dialog, [&](CAviOptionsDlg* d) {
        // The tick given under FMP4 must not survive the switch to MJPG: there the key-frame box
        // is disabled and keyFramesOn ends 0, while quality stays available.
        choose(d, FMP4);
        d->keyFramesCheck->setChecked(true);
        choose(d, MJPG);
        keyFramesEnabled = d->keyFramesCheck->isEnabled();
        qualityEnabled = d->qualityRow.slider->isEnabled();
        type(d->nameEdit, "/tmp/x.avi");
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_FALSE(keyFramesEnabled);
    EXPECT_TRUE(qualityEnabled);
    EXPECT_EQ(dialog.settings.frame.keyFramesOn, 0);
    // TakeSettings hands out the same frame settings, with the interval still off.
    EXPECT_EQ(dialog.TakeSettings().keyFramesOn, 0);
}

TEST_F(AviOptionsDlgTest, TheNextRunOffersTheConfirmedSettingsButNotTheName)
{
    if (!offered(FMP4))
        GTEST_SKIP() << "no MPEG-4 encoder here";
    {
        CAviOptionsDlg dialog;
        dialog.inputFormat = &input;
        // LoadLastSettings fills the dialog from the record before it opens. SaveLastSettings
        // writes the record back only when called, here after OK.
        dialog.lastSettings = &last;
        dialog.LoadLastSettings();
        ASSERT_EQ(run(dialog,
                      [&](CAviOptionsDlg* d) {
                          choose(d, FMP4);
                          d->qualityRow.slider->setValue(4200);
                          d->keyFramesCheck->setChecked(true);
                          type(d->keyFramesEdit, "9");
                          d->dataRateCheck->setChecked(true);
                          type(d->dataRateEdit, "640");
                          type(d->nameEdit, "/tmp/first.avi");
                          press(d, QDialogButtonBox::Ok);
                      }),
                  int(IDOK));
        // An encoder state block is set by hand before saving, to show that it is kept in the
        // record.
        dialog.settings.frame.state = {1, 2, 3};
        dialog.SaveLastSettings();
        // TakeSettings moves the frame settings out, so the dialog's state vector is left empty.
        const AviFrameSettings taken = dialog.TakeSettings();
        EXPECT_EQ(taken.state, (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_TRUE(dialog.settings.frame.state.empty()) << "the block moved to the caller";
    }
    {
        // Cancel keeps nothing.
        CAviOptionsDlg dialog;
        dialog.inputFormat = &input;
        dialog.lastSettings = &last;
        dialog.LoadLastSettings();
        // Cancel without SaveLastSettings leaves the record at quality 4200.
        run(dialog, [&](CAviOptionsDlg* d) {
            d->qualityRow.slider->setValue(100);
            press(d, QDialogButtonBox::Cancel);
        });
    }
    CAviOptionsDlg dialog;
    dialog.inputFormat = &input;
    dialog.lastSettings = &last;
    dialog.LoadLastSettings();
    QString name, chosen, interval, rate;
    int quality = 0;
    bool keyOn = false, rateOn = false;
    run(dialog, [&](CAviOptionsDlg* d) {
        name = d->nameEdit->text();
        chosen = d->compressorList->currentData().toString();
        quality = d->qualityRow.slider->value();
        keyOn = d->keyFramesCheck->isChecked();
        interval = d->keyFramesEdit->text();
        rateOn = d->dataRateCheck->isChecked();
        rate = d->dataRateEdit->text();
        press(d, QDialogButtonBox::Cancel);
    });
    // The file name is never restored, even after OK.
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(chosen.toUInt(), FMP4);
    EXPECT_EQ(quality, 4200);
    EXPECT_TRUE(keyOn);
    EXPECT_EQ(interval, "9");
    EXPECT_TRUE(rateOn);
    EXPECT_EQ(rate, "640");
    // The state block saved with the first dialog comes back through the record.
    EXPECT_EQ(dialog.settings.frame.state, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(last.frame.quality, 4200);
    // A dialog given no record remembers nothing and offers the defaults.
    CAviOptionsDlg loose;
    loose.LoadLastSettings();
    EXPECT_EQ(loose.settings.frame.quality, AviFrameSettings{}.quality);
    EXPECT_EQ(loose.settings.frame.compressor, 0u);
    loose.settings.frame.quality = 10;
    EXPECT_EQ(loose.SaveLastSettings(), 1);
    EXPECT_EQ(last.frame.quality, 4200);
}

TEST_F(AviOptionsDlgTest, ConfigureKeepsTheEncodersSettingsAndAChangeDropsThem)
{
    if (!offered(FMP4))
        GTEST_SKIP() << "no MPEG-4 encoder here";
    CAviOptionsDlg dialog;
    dialog.inputFormat = &input;
    // runConfigure takes the place of the encoder's own configuration window; it writes {9, 9}
    // into the state and reports success.
    dialog.runConfigure = [](QWidget*, uint32_t, std::vector<uint8_t>& state) {
        state = {9, 9};
        return 1;
    };
    std::vector<uint8_t> afterConfigure, afterChange;
    bool configureOn = false;
    run(dialog, [&](CAviOptionsDlg* d) {
        choose(d, FMP4);
        configureOn = d->configureButton->isEnabled();
        d->OnConfigure();
        afterConfigure = d->settings.frame.state;
        // Switching to full frames (code 0) drops the state that configuration had stored.
        choose(d, 0);
        afterChange = d->settings.frame.state;
        press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_TRUE(configureOn);
    EXPECT_EQ(afterConfigure, (std::vector<uint8_t>{9, 9}));
    EXPECT_TRUE(afterChange.empty());
}

} // namespace
