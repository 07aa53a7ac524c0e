#include "app/dialogs/dxf_file_dialogs.h"

#include "app/dialogs/dxf_options_dlg.h"
#include "core/files/dxf_reader.h"
#include "core/files/dxf_writer.h"
#include "core/kernel/message_sink.h"
#include "platform/ui/command_ids.h"

#include <QApplication>
#include <QCursor>

namespace {

// The wait cursor for the length of one file operation. A message of the
// operation is shown with the normal cursor: the wait cursor ends before the
// message and comes back after it, while the work goes on.
class FileWork {
public:
    FileWork()
    {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        previous_ = set_message_sink([this](const MessageRequest& request) {
            QApplication::restoreOverrideCursor();
            const int answer = previous_(request);
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            return answer;
        });
    }
    ~FileWork()
    {
        set_message_sink(std::move(previous_));
        QApplication::restoreOverrideCursor();
    }
    FileWork(const FileWork&) = delete;
    FileWork& operator=(const FileWork&) = delete;

private:
    MessageSink previous_;
};

} // namespace

int write_dxf_asking(QWidget* parent, const char* file_name, const Object* object)
{
    CDxfSaveOptionsDlg dialog(parent);
    if (dialog.DoModal() != IDOK)
        return 0;
    FileWork work;
    return write_dxf(file_name, object, dialog.options);
}

int read_dxf_asking(QWidget* parent, const char* file_name, List* objects)
{
    CDxfLoadOptionsDlg dialog(parent);
    if (dialog.DoModal() != IDOK)
        return 0;
    FileWork work;
    return read_dxf(file_name, objects, dialog.options);
}
