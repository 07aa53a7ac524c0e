// The state dialogs as the editors reach them through their host: the
// request names the dialog, its object and its starting values; the
// answers go back into the request after OK.
#include "app/dialogs/state_dialogs.h"
#include "app/shell/frame_3d.h"
#include "editors/common/state_dialog_request.h"

#include <QString>

int C3DFrame::RunStateDialog(StateDialogRequest& request)
{
    // DoModal's answer is compared as an int against IDOK.
    const int ok = static_cast<int>(IDOK);
    switch (request.kind) {
    case STATE_DIALOG_DATA: {
        // The data dialog starts from its object and group; only name and mask come back.
        CStateDataDlg dialog(request.object, request.group, this);
        if (dialog.DoModal() != ok)
            return 0;
        request.name = dialog.name;
        request.mask = dialog.mask;
        return 1;
    }
    case STATE_DIALOG_NEW: {
        // Unlike the data dialog, this one is seeded with the request's name and mask.
        CNewStateDlg dialog(request.object, request.group, this);
        dialog.name = request.name;
        dialog.mask = request.mask;
        if (dialog.DoModal() != ok)
            return 0;
        request.name = dialog.name;
        request.mask = dialog.mask;
        return 1;
    }
    case STATE_DIALOG_DELETE: {
        CDeleteStatesDlg dialog(request.object, this);
        if (dialog.DoModal() != ok)
            return 0;
        request.marked = dialog.marked;
        return 1;
    }
    case STATE_DIALOG_SELECT: {
        CSelectStateDlg dialog(request.object, this);
        if (!request.caption.empty())
            dialog.setWindowTitle(QString::fromStdString(request.caption));
        if (dialog.DoModal() != ok)
            return 0;
        request.state = dialog.state;
        // OK with no state chosen still answers 0.
        return request.state ? 1 : 0;
    }
    case STATE_DIALOG_PROPS: {
        CStatePropsDlg dialog(request.object, request.group, request.state, this);
        // Nothing is written back into the request.
        return dialog.DoModal() == ok ? 1 : 0;
    }
    }
    // An unknown kind answers 0.
    return 0;
}
