// The Maps page of the attribute sheet: the object's brushes and textures in
// order, one row each and an empty last row for the end of the list, with
// the buttons that add, duplicate, reorder and remove entries, show a
// brush's image and open an entry's pages or axes. The entries live in the
// sheet's working list.
#pragma once

#include "render/ui/attrib_pages.h"

class QListWidget;
class QPushButton;
struct MapEntry;

class CAttribPage4 : public CAttribPage {
    Q_OBJECT
public:
    explicit CAttribPage4(CAttribSheet& sheet);
    bool OnApply() override;

    QListWidget* list;
    QPushButton* addBrush;
    QPushButton* addTexture;
    QPushButton* duplicate;
    QPushButton* moveUp;
    QPushButton* moveDown;
    QPushButton* properties;
    QPushButton* viewBrush;
    QPushButton* remove;
    QPushButton* editAxes;
    QPushButton* xformAxes;

    // Button handlers; each does nothing while the page is busy.
    void OnAddBrush();
    void OnAddTexture();
    void OnDuplicate();
    void OnMove(int delta);
    void OnRemove();
    void OnViewBrush();
    void OnProperties();
    void OnEditAxes();
    void OnXformAxes();

    // The selected entry's row, or -1 (nothing, or the empty last row).
    int SelectedRow() const;
    void UpdateButtons();
    // Empties the list box and fills it from the working list.
    void Refill();

    // A request to the sheet is under way (busy stays raised until the
    // sheet releases it).
    bool pending = false;
    int busy = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    // Inserts the entry's row at index (-1: before the empty last row).
    bool InsertRow(int index, MapEntry* entry);
    // Links a new entry before the selected one (or at the end) and selects
    // it; a null entry (no memory) is reported.
    void InsertNew(MapEntry* entry);
    void Post(bool axes);
    // After a change of the list: the row selected, the page modified.
    void Changed(int row);
};
