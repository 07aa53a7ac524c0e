// The Num Lock state for the status bar's "NUM" pane, where the display
// system tells it. The call that reads it is found once; the state is read
// again only when a key, or the program's return to the front, may have
// changed it.
#pragma once

#include <functional>
#include <optional>

// Reads the Num Lock state from the display system: on or off, nothing when
// the display does not answer.
using NumLockReader = std::function<std::optional<bool>()>;

// The reader of an X11 display: the indicator call of the client library
// that the window system plug-in has loaded, with the indicator's name asked
// of the server here, once. Empty where the state cannot be known (another
// display system, no display, the offscreen platform).
NumLockReader resolve_num_lock_reader();

class CNumLock {
public:
    using Resolver = std::function<NumLockReader()>;

    explicit CNumLock(Resolver resolve = resolve_num_lock_reader) : resolve_(std::move(resolve)) {}

    // The state: the reader is resolved at the first call, and the display
    // is asked at the first call and after KeyStateMayHaveChanged; in
    // between the last answer stands. Nothing when it cannot be known.
    std::optional<bool> State();

    // A key went down or up, or the program came back to the front.
    void KeyStateMayHaveChanged() { stale_ = true; }

private:
    Resolver resolve_;
    NumLockReader read_;
    bool resolved_ = false;
    bool stale_ = true;
    std::optional<bool> state_;
};

// Whether the "NUM" pane shows its text: only while Num Lock is known to be
// on; an unknown state leaves the pane empty.
inline bool num_indicator_shown(std::optional<bool> state)
{
    return state.value_or(false);
}
