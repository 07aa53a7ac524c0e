/*
 * Keeps a status bar whose pane 0 is the base class's message pane and whose other panes are
 * labels, one per indicator id. Each pane's id, style, width and text live in panes_; SetPaneInfo,
 * SetPaneText and SetIndicatorEnabled change that record first and then call Apply, which shows it
 * on the label. SetIndicators builds the list, and the index-based calls check the index against
 * PaneCount().
 */
#include "app/shell/indicator_status_bar.h"

#include "platform/ui/resource_tables.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

// Added to the measured width of an indicator's initial text.
constexpr int kPanePadding = 8;

} // namespace

CIndicatorStatusBar::CIndicatorStatusBar(const ResourceTables* strings, QWidget* parent)
    : CMessageStatusBar(parent), strings_(strings)
{
    setSizeGripEnabled(true);
}

int CIndicatorStatusBar::TextWidth(const std::string& text) const
{
    return QFontMetrics(font()).horizontalAdvance(QString::fromStdString(text));
}

bool CIndicatorStatusBar::SetIndicators(const unsigned* ids, int count)
{
    // The list must start with id 0, the message pane; otherwise nothing changes and false is
    // returned.
    if (!ids || count <= 0 || ids[0] != 0)
        return false;
    // Old labels are removed and deleted, except the message pane's label, which the base class
    // keeps and is reused.
    for (PaneInfo& pane : panes_) {
        if (pane.label != Pane0()) {
            removeWidget(pane.label);
            delete pane.label;
        }
    }
    panes_.clear();
    for (int i = 0; i < count; ++i) {
        PaneInfo pane;
        pane.id = ids[i];
        if (i == 0) {
            pane.label = Pane0();
            pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
            pane.text = PaneText().toStdString();
        } else {
            pane.label = new QLabel(this);
            pane.label->setTextFormat(Qt::PlainText);
            // With no table or no entry the text is empty and the width is the padding alone, 8.
            const std::string* text = strings_ ? strings_->find_string(pane.id) : nullptr;
            pane.text = text ? *text : std::string();
            pane.width = TextWidth(pane.text) + kPanePadding;
            pane.label->setAlignment(Qt::AlignCenter);
            addPermanentWidget(pane.label);
        }
        Apply(pane);
        panes_.push_back(pane);
    }
    return true;
}

int CIndicatorStatusBar::CommandToIndex(unsigned id) const
{
    for (int i = 0; i < PaneCount(); ++i)
        if (panes_[i].id == id)
            return i;
    return -1;
}

void CIndicatorStatusBar::GetPaneInfo(int index, unsigned& id, unsigned& style, int& width) const
{
    if (index < 0 || index >= PaneCount()) {
        id = style = 0;
        width = 0;
        return;
    }
    id = panes_[index].id;
    style = panes_[index].style;
    width = panes_[index].width;
}

void CIndicatorStatusBar::SetPaneInfo(int index, unsigned id, unsigned style, int width)
{
    if (index < 0 || index >= PaneCount())
        return;
    PaneInfo& pane = panes_[index];
    pane.id = id;
    pane.style = style;
    pane.width = width;
    Apply(pane);
}

void CIndicatorStatusBar::SetPaneText(int index, const std::string& text, bool update)
{
    if (index < 0 || index >= PaneCount())
        return;
    panes_[index].text = text;
    Apply(panes_[index]);
    if (update)
        repaint();
}

std::string CIndicatorStatusBar::GetPaneText(int index) const
{
    // Pane 0's text is read back from the message pane, not from the record.
    if (index == 0)
        return PaneText().toStdString();
    return index > 0 && index < PaneCount() ? panes_[index].text : std::string();
}

std::string CIndicatorStatusBar::ShownText(int index) const
{
    // For an indicator this is what the label shows, empty while disabled, rather than the stored
    // text.
    if (index <= 0 || index >= PaneCount())
        return GetPaneText(index);
    return panes_[index].label->text().toStdString();
}

void CIndicatorStatusBar::SetIndicatorEnabled(int index, bool enabled)
{
    // Panes with id 0 are never toggled.
    if (index < 0 || index >= PaneCount() || panes_[index].id == 0)
        return;
    PaneInfo& pane = panes_[index];
    unsigned style = enabled ? pane.style & ~SBPS_DISABLED : pane.style | SBPS_DISABLED;
    if (style == pane.style)
        return;
    pane.style = style;
    Apply(pane);
}

QLabel* CIndicatorStatusBar::Pane0() const
{
    return CMessageStatusBar::Pane();
}

void CIndicatorStatusBar::Apply(PaneInfo& pane)
{
    // For pane 0 only the text is passed on; style and width are not applied.
    if (pane.label == Pane0()) {
        SetText(QString::fromStdString(pane.text));
        return;
    }
    QLabel* label = pane.label;
    // A disabled indicator shows no text.
    bool shown = !(pane.style & SBPS_DISABLED);
    label->setText(shown ? QString::fromStdString(pane.text) : QString());
    // A width of 0 or less hides the label.
    if (pane.id != 0) {
        label->setFixedWidth(std::max(0, pane.width));
        label->setVisible(pane.width > 0);
        label->setFrameStyle(pane.style & SBPS_NOBORDERS ? QFrame::NoFrame
                                                         : QFrame::Panel | QFrame::Sunken);
    }
}
