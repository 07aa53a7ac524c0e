/*
 * Tests the property sheet and its pages. A page loads through OnInitDialog only when it is first
 * brought to the front. When the user leaves a page or presses OK, the page's DoDataExchange
 * validates its value and keeps it in front if the value is bad. Apply and OK save only the pages
 * that were loaded, and Cancel first asks the front page. Pages may be added, removed or deleted
 * while the sheet runs. CountPage logs each call by its title, so the tests can compare the order
 * of calls.
 */
#include "platform/ui/command_ids.h"
#include "platform/ui/property_sheet.h"
#include "tests/support/message_recorder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A page with one integer between 1 and 100 that logs its calls.
class CountPage : public CPropertyPage {
public:
    // Member initialisers run in declaration order, so edit exists before the body adds it to the
    // layout. log_ is a reference, so the vector must outlive the page.
    CountPage(const QString& title, std::vector<std::string>& log) : CPropertyPage(title), log_(log)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit);
    }
    QLineEdit* edit = new QLineEdit(this);
    long value = 10;
    // Set only in OnOK, so a test can tell which pages were saved and with which value.
    long saved = 0;
    bool refuse_cancel = false;

    bool OnSetActive() override
    {
        log_.push_back(name() + " active");
        return CPropertyPage::OnSetActive();
    }
    void OnOK() override
    {
        saved = value;
        log_.push_back(name() + " ok");
    }
    void OnCancel() override { log_.push_back(name() + " cancel"); }
    // With refuse_cancel set, the page vetoes Cancel and the sheet stays open.
    bool OnQueryCancel() override { return !refuse_cancel; }

protected:
    bool OnInitDialog() override
    {
        log_.push_back(name() + " load");
        return CPropertyPage::OnInitDialog();
    }
    void DoDataExchange(CDataExchange& dx) override
    {
        // The text is read into value, then checked against 1 to 100. An out-of-range value shows
        // "Please enter an integer between 1 and 100." and blocks the switch.
        dx.text(edit, value);
        dx.range(edit, value, 1, 100);
    }

private:
    std::string name() const { return title().toStdString(); }
    std::vector<std::string>& log_;
};

// Members are destroyed in reverse order, so the sheet goes before its pages, and log outlives
// both.
struct SheetTest : ::testing::Test {
    std::vector<std::string> log;
    CountPage one{"one", log};
    CountPage two{"two", log};
    CountPage three{"three", log};
    CPropertySheet sheet{"Preferences"};
    MessageRecorder recorder;

    void SetUp() override
    {
        sheet.AddPage(&one);
        sheet.AddPage(&two);
        sheet.AddPage(&three);
        // Showing the sheet brings only page one forward.
        sheet.show();
    }
    void click_tab(int index) { sheet.tabs()->setCurrentIndex(index); }
};

TEST_F(SheetTest, PagesLoadWhenFirstShown)
{
    // OnSetActive comes before the load. Page two's edit stays empty until that page is first
    // shown.
    EXPECT_EQ(log, (std::vector<std::string>{"one active", "one load"}));
    EXPECT_EQ(one.edit->text(), "10");
    EXPECT_EQ(two.edit->text(), "");
    click_tab(1);
    click_tab(0);
    click_tab(1);
    // Coming back to a page logs only "active": each page loads once.
    EXPECT_EQ(log, (std::vector<std::string>{"one active", "one load", "two active", "two load",
                                             "one active", "two active"}));
}

TEST_F(SheetTest, LeavingAPageWithABadValueKeepsItInFront)
{
    // With 500 out of range, the tab switch is undone (both indexes stay 0) and SetActivePage(2)
    // returns false. Once the text is valid, 50 is written back to value as the page is left.
    one.edit->setText("500");
    click_tab(1);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.tabs()->currentIndex(), 0);
    EXPECT_EQ(recorder.last_text(), "Please enter an integer between 1 and 100.");
    EXPECT_FALSE(sheet.SetActivePage(2));
    one.edit->setText("50");
    EXPECT_TRUE(sheet.SetActivePage(2));
    EXPECT_EQ(sheet.GetActivePage(), &three);
    EXPECT_EQ(one.value, 50);
}

TEST_F(SheetTest, ApplyFollowsTheModifiedFlagAndSavesShownPages)
{
    ASSERT_NE(sheet.apply_button(), nullptr);
    // Apply stays disabled until a page calls SetModified.
    EXPECT_FALSE(sheet.apply_button()->isEnabled());
    one.SetModified();
    EXPECT_TRUE(sheet.apply_button()->isEnabled());
    click_tab(1);
    two.edit->setText("20");
    log.clear();
    // Apply calls OnOK on the loaded pages in order, clears the modified flag, disables the button
    // and leaves the sheet open.
    EXPECT_TRUE(sheet.Apply());
    EXPECT_EQ(log, (std::vector<std::string>{"one ok", "two ok"})); // three was never shown
    EXPECT_EQ(two.saved, 20);
    EXPECT_FALSE(one.IsModified());
    EXPECT_FALSE(sheet.apply_button()->isEnabled());
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(SheetTest, OkChecksTheFrontPageFirst)
{
    click_tab(1);
    two.edit->setText("0");
    log.clear();
    // OK validates the front page first. Page two holds 0, so nothing is saved or logged, and the
    // sheet stays up.
    sheet.accept();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(log.empty());
    two.edit->setText("30");
    sheet.accept();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), IDOK);
    EXPECT_EQ(two.saved, 30);
    // Page one was never edited and saves its starting 10.
    EXPECT_EQ(one.saved, 10);
}

TEST_F(SheetTest, CancelAsksTheFrontPage)
{
    click_tab(1);
    two.edit->setText("77");
    two.refuse_cancel = true;
    log.clear();
    // While page two refuses, Cancel does nothing. Once it agrees, OnCancel runs on every loaded
    // page, and nothing is saved.
    sheet.reject();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(log.empty());
    two.refuse_cancel = false;
    sheet.reject();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), IDCANCEL);
    EXPECT_EQ(log, (std::vector<std::string>{"one cancel", "two cancel"}));
    EXPECT_EQ(two.saved, 0);
}

TEST_F(SheetTest, PagesJoinAndLeaveWhileTheSheetRuns)
{
    click_tab(1);
    CountPage extra("extra", log);
    sheet.AddPage(&extra);
    EXPECT_EQ(sheet.GetPageCount(), 4);
    EXPECT_EQ(sheet.GetPageIndex(&extra), 3);
    EXPECT_EQ(sheet.GetActivePage(), &two);

    // Removing a page in front of the active one shifts the active index from 1 to 0. The removed
    // page loses both its sheet and its parent.
    sheet.RemovePage(&one); // before the front page: the front page stays
    EXPECT_EQ(sheet.GetActivePage(), &two);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(one.sheet(), nullptr);
    EXPECT_EQ(one.parent(), nullptr);

    log.clear();
    // Removing the front page brings the next one forward, and that page loads for the first time.
    sheet.RemovePage(&two); // the front page: its neighbour comes forward
    EXPECT_EQ(sheet.GetActivePage(), &three);
    EXPECT_EQ(log, (std::vector<std::string>{"three active", "three load"}));
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActivePage(), &extra);
    // Removes extra by index, leaving three as the only page.
    sheet.RemovePage(1);
    EXPECT_EQ(sheet.GetActivePage(), &three);
    EXPECT_EQ(sheet.GetPageCount(), 1);
}

TEST(PropertySheet, DoModalRunsUntilOk)
{
    std::vector<std::string> log;
    CountPage page("only", log);
    // Built with false as the third argument, the sheet has no Apply button.
    CPropertySheet sheet("Sheet", nullptr, false);
    sheet.AddPage(&page);
    EXPECT_EQ(sheet.apply_button(), nullptr);
    // The zero-delay timer fires inside DoModal's loop and closes the sheet from there.
    QTimer::singleShot(0, &sheet, [&] {
        page.edit->setText("42");
        sheet.accept();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(page.saved, 42);

    // A second run loads the page again from its value.
    page.value = 7;
    QString shown;
    QTimer::singleShot(0, &sheet, [&] {
        shown = page.edit->text();
        sheet.reject();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "7");
}

TEST(PropertySheet, PageDeletedWhileInTheSheetLeavesIt)
{
    std::vector<std::string> log;
    CPropertySheet sheet("Attributes");
    auto* module_page = new CountPage("module", log);
    CountPage own("own", log);
    sheet.AddPage(module_page);
    sheet.AddPage(&own);
    sheet.show();
    ASSERT_EQ(sheet.GetActivePage(), module_page);

    // Deleting the page takes it out of the sheet and its tabs, and the remaining page comes to
    // the front.
    delete module_page; // the module that built it goes away
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.tabs()->count(), 1);
    EXPECT_EQ(sheet.GetActivePage(), &own);
    own.edit->setText("55");
    EXPECT_TRUE(sheet.Apply());
    EXPECT_EQ(own.saved, 55);
}

TEST(PropertySheet, DerivedSheetWithMemberPagesIsDestroyedCleanly)
{
    // The pages are members, so they die before the sheet they are in.
    struct RenderSheet : CPropertySheet {
        // The base class is built first and the member pages after it, so at destruction the pages
        // die before the sheet that still lists them.
        explicit RenderSheet(std::vector<std::string>& log)
            : CPropertySheet("Render"), first("first", log), second("second", log)
        {
            AddPage(&first);
            AddPage(&second);
        }
        CountPage first;
        CountPage second;
    };
    std::vector<std::string> log;
    {
        RenderSheet sheet(log);
        sheet.show();
        ASSERT_TRUE(sheet.SetActivePage(1));
    }
    {
        // This sheet is never shown, so none of its pages is ever loaded.
        RenderSheet hidden(log);
    }
    // The test passes by reaching this point: neither destruction crashed.
    SUCCEED();
}

} // namespace
