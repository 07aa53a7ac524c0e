/*
 * Helpers for recording a pane into an AVI file. begin_avi_run describes the pane's picture as a
 * bitmap format, runs the AVI File dialog with the remembered settings and starts the writer.
 * write_captured_frame adds one captured picture as the next frame. The rest choose or delete an
 * AVI file, and read or reorder a list widget's rows.
 */
#include "editors/common/dialogs/avi_recording.h"

#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "display/offscreen_bitmap.h"
#include "editors/common/dialogs/avi_options_dlg.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"
#include "render/output/avi_frame_writer.h"

#include <QListWidget>

#include <cstdio>
#include <filesystem>

AviRunStart begin_avi_run(QWidget* owner, const COffscreenBitmap& picture, long total,
                          std::string* aviDirectory, AviLastSettings* lastSettings,
                          CAviFrameWriter& writer, std::string* aviName)
{
    BitmapInfoHeader format{};
    format.biWidth = picture.Width();
    // A top-down picture is described with a negative height.
    format.biHeight = picture.dib.IsTopDown() ? -picture.Height() : picture.Height();
    format.biBitCount = static_cast<uint16_t>(picture.BitCount());
    format.biSizeImage = static_cast<uint32_t>(picture.RowBytes()) * picture.Height();

    CAviOptionsDlg options(owner);
    options.inputFormat = &format;
    options.aviDirectory = aviDirectory;
    options.lastSettings = lastSettings;
    options.LoadLastSettings();
    // On Cancel the remembered settings are left untouched.
    if (options.DoModal() != IDOK)
        return AVI_RUN_CANCELLED;
    // The settings are remembered before the writer begins, so they are kept even when Begin
    // fails.
    options.SaveLastSettings();
    *aviName = options.fileName;
    if (!writer.Begin(format, nullptr, total, options.TakeSettings(), *aviName))
        return AVI_RUN_NOT_BEGUN;
    return AVI_RUN_BEGUN;
}

bool write_captured_frame(const std::function<bool(COffscreenBitmap*)>& capture,
                          COffscreenBitmap& picture, CAviFrameWriter& writer)
{
    if (!capture(&picture)) {
        // A failed capture ends the run with a write result, and no frame is written.
        writer.Abandon(AVI_WRITE_WRITE);
        return false;
    }
    // Frames are written at the writer's next index, so they land in capture order.
    return writer.WriteImage(writer.NextFrame(), picture) != 0;
}

bool choose_avi_file(QWidget* owner, std::string* aviDirectory, std::string* fileName)
{
    FileDialogRequest request = avi_open_request();
    if (!run_file_dialog_in(owner, request, aviDirectory))
        return false;
    *fileName = request.file_name;
    return true;
}

void delete_avi_file(const std::string& fileName)
{
    char text[1200];
    // snprintf cuts a very long name to fit the 1200-byte buffer.
    std::snprintf(text, sizeof text, "Delete file \"%s\" ?", fileName.c_str());
    if (!ask_yes_no(text))
        return;
    std::error_code error;
    // remove gives false both for a missing file and on error, and either case shows the message.
    if (!std::filesystem::remove(fileName, error))
        error_message("Delete failed");
}

std::vector<std::string> list_entries(const QListWidget* list)
{
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i)
        entries.push_back(list->item(i)->text().toStdString());
    return entries;
}

bool move_list_entry(QListWidget* list, int up)
{
    const int at = list->currentRow();
    const int to = up ? at - 1 : at + 1;
    // For example, moving the first row up gives to = -1, and nothing moves.
    if (at < 0 || to < 0 || to >= list->count())
        return false;
    QListWidgetItem* item = list->takeItem(at);
    list->insertItem(to, item);
    list->setCurrentRow(to);
    return true;
}
