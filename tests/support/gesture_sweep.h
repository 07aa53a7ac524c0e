// Running, from each prepared state of an editor, the gestures a user makes
// in its panes (clicks on empty space and on items, with Shift and Ctrl, a
// box, a lasso, drags of picked items, the keys that end a mode) and
// checking after each that every pane shows what a full redraw
// (View/Redraw) shows. The editor's test names the gestures of each state,
// and the ones it leaves out with their reasons; whatever a gesture opens
// (a dialog, a pop-up menu) is answered as a user taking the defaults
// would, while the mouse captures of its drags end with its own release.
#pragma once

#include "tests/support/command_sweep.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// One gesture: what the user does, from the prepared state.
struct Gesture {
    std::string name;
    std::function<void()> run;
};

// A gesture a state leaves out, and why.
struct GestureLeftOut {
    std::string gesture;
    std::string reason;
};

// Runs each gesture from the prepared state (prepared anew before each);
// after it, what it left running is ended (steps.finish) and every pane must
// show what a full redraw shows. Prints one line naming the gestures run and
// those left out; a state with no gesture is a fault of the test.
inline void sweep_gestures(CMainFrame* frame, const std::string& state, const SweepSteps& steps,
                           const std::vector<Gesture>& gestures,
                           const std::vector<GestureLeftOut>& leftOut = {})
{
    EXPECT_FALSE(gestures.empty()) << state;
    std::string names;
    for (const Gesture& gesture : gestures) {
        const std::string label = state + ", " + gesture.name;
        SCOPED_TRACE(label);
        steps.prepare();
        {
            // The gesture's own drags end with its release, not with Esc.
            DefaultAnswers answers(steps.files, false);
            gesture.run();
            steps.settle();
        }
        if (steps.finish)
            steps.finish();
        expect_panes_as_redrawn(frame, label, steps.settle);
        names += (names.empty() ? "" : "; ") + gesture.name;
    }
    std::string skipped;
    for (const GestureLeftOut& out : leftOut)
        skipped += (skipped.empty() ? "" : "; ") + out.gesture + " (" + out.reason + ")";
    std::printf("%s: %zu gestures: %s\n", state.c_str(), gestures.size(), names.c_str());
    if (!skipped.empty())
        std::printf("%s: left out: %s\n", state.c_str(), skipped.c_str());
}
