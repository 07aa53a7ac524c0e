// Dialog 230, "Face Attributes": the colour, reflection and filter of the
// picked faces, each a swatch that opens the colour chooser.
#pragma once

#include "platform/ui/dialog.h"

#include <cstdint>

class CColorButton;

// R, G, B of the three per-face lists.
struct FaceColours {
    uint8_t color[3] = {255, 255, 255};
    uint8_t reflect[3] = {0, 0, 0};
    uint8_t filter[3] = {0, 0, 0};
};

class CFaceAttrDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CFaceAttrDlg(FaceColours* colours, QWidget* parent = nullptr);

    CColorButton* color = nullptr;
    CColorButton* reflect = nullptr;
    CColorButton* filter = nullptr;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    FaceColours* colours_;
};
