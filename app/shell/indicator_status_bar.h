// The main frame's status bar: the message pane followed by indicator panes,
// each known by its id. An indicator's text comes from the string table and
// sizes its pane; a pane's width, style and text can be set by index, as
// the frame's status texts do. Index 0 (id 0) is always the message pane.
#pragma once

#include "app/toolbars/message_status_bar.h"

#include <string>
#include <vector>

class QLabel;
struct ResourceTables;

// Pane styles.
enum StatusPaneStyle : unsigned {
    SBPS_NORMAL = 0,
    SBPS_NOBORDERS = 0x0100,
    SBPS_POPOUT = 0x0200,
    SBPS_DISABLED = 0x04000000,
    SBPS_STRETCH = 0x08000000,
};

class CIndicatorStatusBar : public CMessageStatusBar {
public:
    explicit CIndicatorStatusBar(const ResourceTables* strings, QWidget* parent = nullptr);

    // Replaces the panes: the first id must be 0, the message pane; any
    // other id is an indicator sized by its string. Returns false when the
    // list does not start with the message pane.
    bool SetIndicators(const unsigned* ids, int count);

    int PaneCount() const { return static_cast<int>(panes_.size()); }
    // Index of the pane with the id, -1 when none has it.
    int CommandToIndex(unsigned id) const;
    void GetPaneInfo(int index, unsigned& id, unsigned& style, int& width) const;
    void SetPaneInfo(int index, unsigned id, unsigned style, int width);
    void SetPaneText(int index, const std::string& text, bool update = true);
    std::string GetPaneText(int index) const;
    // The text the pane shows now: empty for a disabled indicator.
    std::string ShownText(int index) const;

    // The width a text takes in the status bar's font.
    int TextWidth(const std::string& text) const;

    // Shows or blanks an indicator, as its update handler says.
    void SetIndicatorEnabled(int index, bool enabled);

private:
    struct PaneInfo {
        unsigned id = 0;
        unsigned style = 0;
        int width = 0;
        std::string text;
        QLabel* label = nullptr;
    };
    void Apply(PaneInfo& pane);
    QLabel* Pane0() const;

    const ResourceTables* strings_;
    std::vector<PaneInfo> panes_;
};
