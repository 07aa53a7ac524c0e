/*
 * Lists the picture types of the Save As dialog and runs a plain QFileDialog over them. Each type
 * becomes a filter 'label (pattern)', and the first type whose code matches choice.format is
 * preselected. The selected filter's pattern sets the dialog's default suffix, both at the start
 * and whenever the user picks another filter. On OK the chosen file name and the selected filter's
 * format code go back into choice, and quality is left as it was.
 */
#include "app/viewer/output_file_choice.h"

#include <QFileDialog>
#include <QStringList>

const OutputFileType* output_file_types(int* count)
{
    static const OutputFileType types[] = {
        {"TGA 24", "*.tga", 4},
        {"TIFF 24", "*.tif", 3},
        {"Windows BMP 24", "*.bmp", 6},
        {"LEAD 24", "*.cmp", 5},
        {"JFIF 4:4:4", "*.jpg", 10},
        {"JTIF 4:4:4", "*.jpg", 11},
        {"JFIF 4:2:2", "*.jpg", 23},
        {"JTIF 4:2:2", "*.jpg", 24},
        {"JFIF 4:1:1", "*.jpg", 21},
        {"JTIF 4:1:1", "*.jpg", 22},
        {"CompuServe PNG 24", "*.png", 75},
        {"PhotoShop PSD 24", "*.psd", 76},
        {"Windows Metafile 24", "*.wmf", 15},
        {"Macintosh PICTURE 24", "*.pct", 56},
        {"SUN Raster 24", "*.ras", 55},
        {"PCX 24", "*.pcx", 1},
    };
    *count = static_cast<int>(sizeof types / sizeof *types);
    return types;
}

QString output_file_default_suffix(const char* pattern)
{
    const QString text = QString::fromLatin1(pattern);
    // Only a five-character pattern of '*.' plus three letters gives a suffix. '*.tga' gives
    // 'tga', while '*' or '*.jpeg' gives none.
    if (text.size() != 5 || !text.startsWith("*."))
        return QString();
    for (qsizetype i = 2; i < 5; ++i)
        if (!text[i].isLetter())
            return QString();
    return text.mid(2);
}

bool choose_output_file_plain(QWidget* parent, OutputFileChoice& choice)
{
    int count = 0;
    const OutputFileType* types = output_file_types(&count);
    QStringList filters;
    QString selected;
    for (int i = 0; i < count; ++i) {
        const QString filter = QString("%1 (%2)").arg(types[i].label, types[i].pattern);
        filters << filter;
        // Only the first type whose code matches is preselected, so format 10 selects 'JFIF 4:4:4
        // (*.jpg)'.
        if (types[i].format == choice.format && selected.isEmpty())
            selected = filter;
    }
    QFileDialog dialog(parent, "Output File");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(filters);
    // A name typed without an extension gets the chosen type's.
    const auto use_suffix_of = [&dialog, &filters, types](const QString& filter) {
        const qsizetype index = filters.indexOf(filter);
        dialog.setDefaultSuffix(index >= 0 ? output_file_default_suffix(types[index].pattern) : QString());
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, use_suffix_of);
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    // The suffix is also set once by hand for the starting filter, before the user picks any.
    use_suffix_of(dialog.selectedNameFilter());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    // A filter not found in the list leaves choice.format as it was.
    if (index >= 0)
        choice.format = types[index].format;
    choice.fileName = dialog.selectedFiles().first().toStdString();
    return true;
}
