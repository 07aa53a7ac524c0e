/*
 * Implements the property sheet and its pages. The sheet keeps its own list of pages parallel to
 * the tab widget's tabs, plus the index of the page in front, and routes tab changes, OK, Apply
 * and Cancel to the page hooks. The switching_ flag marks tab changes the sheet makes itself, so
 * on_tab_changed ignores them instead of checking pages a second time. A page's initialized_ flag
 * records whether it was loaded since it joined the sheet or since the last DoModal, and only such
 * pages save or cancel. Sheet and page clear each other's back pointers when either goes away.
 */
#include "platform/ui/property_sheet.h"

#include "platform/ui/command_ids.h"
#include "platform/ui/window_fit.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

CPropertyPage::CPropertyPage(const QString& title, QWidget* parent) : QWidget(parent), title_(title)
{
}

CPropertyPage::~CPropertyPage()
{
    // RemovePage also resets the active index and brings a neighbour forward, so the sheet never
    // keeps a pointer to this dying page.
    if (sheet_)
        sheet_->RemovePage(this);
}

void CPropertyPage::SetModified(bool changed)
{
    modified_ = changed;
    // The sheet rescans all pages, so Apply stays enabled while any other page is still modified.
    if (sheet_)
        sheet_->page_modified_changed();
}

bool CPropertyPage::UpdateData(bool save)
{
    CDataExchange dx(this, save);
    DoDataExchange(dx);
    // False when any exchange step failed. OnKillActive passes this on, which keeps the page in
    // front.
    return !dx.failed();
}

bool CPropertyPage::OnSetActive()
{
    // Only the first activation after joining the sheet (or after DoModal reset the flag) loads
    // the controls. Later activations keep what the user typed.
    if (!initialized_) {
        initialized_ = true;
        OnInitDialog();
    }
    return true;
}

bool CPropertyPage::OnKillActive()
{
    return UpdateData(true);
}

bool CPropertyPage::OnApply()
{
    OnOK();
    return true;
}

bool CPropertyPage::OnInitDialog()
{
    // Load direction: values go into the controls, and the result is not checked.
    UpdateData(false);
    return true;
}

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent, bool with_apply)
    : QDialog(parent), tabs_(new QTabWidget(this))
{
    setWindowTitle(caption);
    // Every tab shows: the sheet grows to the tab row's width rather than
    // hiding tabs behind scroll arrows.
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    auto buttons = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
    if (with_apply)
        buttons |= QDialogButtonBox::Apply;
    auto* box = new QDialogButtonBox(buttons, this);
    // OK is the default button, so Enter also runs accept and its checks.
    box->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(box);
    // accept and reject are the sheet's overrides, so OK and Cancel pass through apply_pages and
    // OnQueryCancel rather than closing at once.
    connect(box, &QDialogButtonBox::accepted, this, &CPropertySheet::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CPropertySheet::reject);
    if (with_apply) {
        apply_ = box->button(QDialogButtonBox::Apply);
        // Apply starts disabled; page_modified_changed enables it while any page is modified.
        apply_->setEnabled(false);
        connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
    }
    // Only tab changes made by the user get checked here; the sheet's own changes set switching_
    // first.
    connect(tabs_, &QTabWidget::currentChanged, this, &CPropertySheet::on_tab_changed);
}

CPropertySheet::~CPropertySheet()
{
    // The pages belong to their owner, not to the tab widget.
    switching_ = true;
    // Unparenting keeps the tab widget's child deletion from destroying the pages. Clearing sheet_
    // keeps a page's later destructor from calling RemovePage on this sheet.
    for (CPropertyPage* page : pages_) {
        page->sheet_ = nullptr;
        page->setParent(nullptr);
    }
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    // Null pages and pages already in the sheet are ignored, so each page appears once.
    if (!page || GetPageIndex(page) >= 0)
        return;
    page->sheet_ = this;
    page->initialized_ = false;
    pages_.push_back(page);
    // addTab can change the current tab (the first tab added becomes current), and that change
    // must not run the leave and enter checks.
    switching_ = true;
    tabs_->addTab(page, page->title());
    switching_ = false;
    // When the sheet is shown with nothing in front, the current tab is activated now. While it is
    // hidden, showEvent does this later.
    if (active_ < 0 && isVisible())
        activate(tabs_->currentIndex());
    page_modified_changed();
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    RemovePage(GetPageIndex(page));
}

void CPropertySheet::RemovePage(int index)
{
    // Out of range, including the -1 that GetPageIndex gives for an unknown page, does nothing.
    if (index < 0 || index >= GetPageCount())
        return;
    CPropertyPage* page = pages_[std::size_t(index)];
    bool was_active = index == active_;
    switching_ = true;
    tabs_->removeTab(index);
    // removeTab does not delete the page, and clearing the parent ends the tab widget's ownership
    // of it.
    page->setParent(nullptr);
    switching_ = false;
    page->sheet_ = nullptr;
    page->initialized_ = false;
    pages_.erase(pages_.begin() + index);
    if (was_active) {
        active_ = -1;
        if (!pages_.empty()) {
            // Example: removing the front page at index 2 of four pages leaves three, so next =
            // min(2, 2) = 2, the page that followed. Removing index 3 of four gives min(3, 2) = 2,
            // the page before it.
            int next = std::min(index, GetPageCount() - 1);
            switching_ = true;
            tabs_->setCurrentIndex(next);
            switching_ = false;
            if (isVisible())
                activate(next);
        }
    } else if (index < active_) {
        // A page before the front one left, so the front page's index moves down by one.
        --active_;
    }
    page_modified_changed();
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    // Returns null outside the range, so an active_ of -1 yields no active page.
    return index >= 0 && index < GetPageCount() ? pages_[std::size_t(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    auto it = std::find(pages_.begin(), pages_.end(), page);
    return it == pages_.end() ? -1 : int(it - pages_.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(active_);
}

bool CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return false;
    // Re-selecting the front page succeeds without checking it.
    if (index == active_)
        return true;
    if (CPropertyPage* current = GetActivePage()) {
        if (!current->OnKillActive())
            return false;
    }
    switching_ = true;
    tabs_->setCurrentIndex(index);
    switching_ = false;
    activate(index);
    return true;
}

int CPropertySheet::DoModal()
{
    // Every run starts like a new sheet: each page loads again when it is
    // first shown, starting with the page in front.
    for (CPropertyPage* page : pages_)
        page->initialized_ = false;
    // With active_ at -1, showEvent activates the current tab once the dialog appears.
    active_ = -1;
    // Any code other than IDOK from done is reported as IDCANCEL.
    return exec() == IDOK ? IDOK : IDCANCEL;
}

void CPropertySheet::on_tab_changed(int index)
{
    // Ignores changes the sheet makes itself, a re-selection of the front tab, and the -1 sent
    // when no tab remains.
    if (switching_ || index == active_ || index < 0)
        return;
    if (CPropertyPage* current = GetActivePage()) {
        if (!current->OnKillActive()) {
            switching_ = true;
            // A failed check puts the previous tab back, and switching_ stops that change from
            // coming back here.
            tabs_->setCurrentIndex(active_);
            switching_ = false;
            return;
        }
    }
    activate(index);
}

void CPropertySheet::activate(int index)
{
    // active_ is set before OnSetActive, so a page that calls GetActivePage from its hook gets
    // itself.
    active_ = index;
    if (CPropertyPage* page = GetActivePage())
        page->OnSetActive();
}

bool CPropertySheet::apply_pages()
{
    // If the front page's check fails, nothing is saved and the sheet stays open.
    if (CPropertyPage* current = GetActivePage()) {
        if (!current->OnKillActive())
            return false;
    }
    // Copy: a page may leave the sheet while it saves.
    std::vector<CPropertyPage*> pages = pages_;
    for (CPropertyPage* page : pages) {
        // Skips pages that left during an earlier OnApply, and pages not shown since they joined,
        // which have nothing loaded to save.
        if (GetPageIndex(page) < 0 || !page->initialized_)
            continue;
        // The first page that refuses stops the run and is brought forward without being checked.
        // Pages after it are not saved, and every modified flag stays.
        if (!page->OnApply()) {
            int index = GetPageIndex(page);
            if (index >= 0 && index != active_) {
                switching_ = true;
                tabs_->setCurrentIndex(index);
                switching_ = false;
                activate(index);
            }
            return false;
        }
    }
    // Clears the flag on every page, including pages that were never shown.
    for (CPropertyPage* page : pages_)
        page->modified_ = false;
    page_modified_changed();
    return true;
}

bool CPropertySheet::Apply()
{
    return apply_pages();
}

void CPropertySheet::accept()
{
    if (apply_pages())
        done(IDOK);
}

void CPropertySheet::reject()
{
    // The front page may veto Cancel, and then no page's OnCancel runs.
    if (CPropertyPage* current = GetActivePage()) {
        if (!current->OnQueryCancel())
            return;
    }
    // A copy, because a page may leave the sheet inside OnCancel.
    std::vector<CPropertyPage*> pages = pages_;
    for (CPropertyPage* page : pages) {
        if (page->initialized_)
            page->OnCancel();
    }
    done(IDCANCEL);
}

void CPropertySheet::page_modified_changed()
{
    // A sheet built without Apply has nothing to update.
    if (!apply_)
        return;
    bool any = std::any_of(pages_.begin(), pages_.end(),
                           [](const CPropertyPage* page) { return page->IsModified(); });
    apply_->setEnabled(any);
}

void CPropertySheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // First show of a run activates the current tab. The max guards against a current index of -1.
    if (active_ < 0 && !pages_.empty())
        activate(std::max(0, tabs_->currentIndex()));
    // Fits the window only on shows the program asks for, not on shows from the window system such
    // as restoring a minimized window.
    if (!event->spontaneous())
        fit_window(this);
}
