// Property sheets: a dialog of tabbed pages with OK, Cancel and Apply.
// A page loads its controls when it is first shown; leaving it checks them
// (a failed check keeps it in front); OK and Apply check the page in front
// and then let every page that was shown save its values; Cancel first asks
// the page in front whether it may. Apply is enabled while a page is marked
// modified. Pages may join and leave while the sheet runs. The sheet does
// not own its pages: their owner deletes them (after the sheet, or after
// removing them).
#pragma once

#include "platform/ui/data_exchange.h"

#include <QDialog>
#include <QString>
#include <vector>

class CPropertySheet;
class QPushButton;
class QTabWidget;

class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyPage(const QString& title, QWidget* parent = nullptr);
    // A page deleted while in a sheet (a module's page, a member page of a
    // derived sheet) leaves the sheet first.
    ~CPropertyPage() override;

    const QString& title() const { return title_; }

    // Marks the page changed (enables Apply) or unchanged.
    void SetModified(bool changed = true);
    bool IsModified() const { return modified_; }

    // Loads (false) or reads and checks (true) the controls.
    bool UpdateData(bool save = true);

    // The sheet the page is in, or null.
    CPropertySheet* sheet() const { return sheet_; }
    // Whether the page was shown (and so loaded) since it joined the sheet.
    bool initialized() const { return initialized_; }

    // Called by the sheet. OnSetActive loads the page the first time;
    // OnKillActive checks it; OnApply saves it (through OnOK) and returns
    // false to keep the sheet open; OnCancel drops changes; OnQueryCancel
    // may refuse the Cancel.
    virtual bool OnSetActive();
    virtual bool OnKillActive();
    virtual bool OnApply();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual bool OnQueryCancel() { return true; }

protected:
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange&) {}

private:
    friend class CPropertySheet;
    QString title_;
    CPropertySheet* sheet_ = nullptr;
    bool modified_ = false;
    bool initialized_ = false;
};

class CPropertySheet : public QDialog {
    Q_OBJECT
public:
    explicit CPropertySheet(const QString& caption, QWidget* parent = nullptr,
                            bool with_apply = true);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    // Takes the page out; when it was in front, its neighbour comes forward
    // (without checking the page that leaves).
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);

    int GetPageCount() const { return int(pages_.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return active_; }
    // Brings the page forward after checking the one in front; false when
    // that check failed.
    bool SetActivePage(int index);

    // Runs the sheet modally; IDOK or IDCANCEL.
    int DoModal();

    // The buttons; the sheet's own handlers.
    bool Apply();
    void accept() override;
    void reject() override;

    // Recomputes whether Apply is enabled; pages call it when they change.
    void page_modified_changed();

    QPushButton* apply_button() const { return apply_; }
    QTabWidget* tabs() const { return tabs_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void on_tab_changed(int index);
    void activate(int index);
    bool apply_pages();

    QTabWidget* tabs_;
    QPushButton* apply_ = nullptr;
    std::vector<CPropertyPage*> pages_;
    int active_ = -1;
    bool switching_ = false;
};
