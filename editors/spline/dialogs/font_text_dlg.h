// Dialog 233, "Font Text": the text to outline, a font family of the
// system's scalable outline fonts and one of its styles. Choosing a family
// lists its styles with the first one chosen.
#pragma once

#include "platform/fonts/font_catalog.h"
#include "platform/ui/dialog.h"

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

// What the dialog yields on OK.
struct FontTextChoice {
    std::string text; // UTF-8
    std::string family;
    std::string style;
    FontStyle face; // the file and face of the chosen style
    int chosen = 0; // a font was chosen
};

class CFontTextDlg : public CDialogBase {
    Q_OBJECT
public:
    CFontTextDlg(const std::vector<FontFamily>& families, QWidget* parent = nullptr);

    FontTextChoice choice;

    QLineEdit* text;
    QListWidget* fonts;
    QListWidget* styles;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void FillStyles();

    const std::vector<FontFamily>& families_;
};

// Runs the dialog over the families; 1 after OK with the choice filled.
int run_font_text_dialog(const std::vector<FontFamily>& families, FontTextChoice* choice,
                         QWidget* parent);
