// Walking random series of steps through an editor, as a user clicks about:
// from each prepared state of the editor's sweeps, a series drawn from a
// seed of commands, mode changes, gestures in every pane the layout shows,
// Undo, layout changes from the caption menu and the perspective pane's
// display modes. After every step each pane must show what View/Redraw
// shows (while the transform tool runs, the flat panes, and the
// perspective pane when its wire view follows the tool; after it ends, all
// of them), and the editor's check of its data must hold (nothing on the
// clipboard keeps a record a view frees). A failing series is shortened to
// the fewest steps that still fail, and printed with its seed so that it
// can be replayed. After the walks, every group of steps the editor names
// as one it must offer has to have been offered at least once.
//
// CI runs the seeds and length the test gives, and, in the optimised
// build, the walks it pins (a state, a seed and a length that once led to
// a fault); a longer run is started by hand through the environment (and
// then walks no pin):
//   SOLVANE_WALK_SEEDS="1,2,3" or "1-500"   the seeds
//   SOLVANE_WALK_LENGTH=40                   steps per walk
//   SOLVANE_WALK_STATE="quad, Points"        only the states whose name holds this
//   SOLVANE_WALK_TRACE=1                     print each step before it runs
#pragma once

#include "app/shell/main_frame.h"
#include "app/views/quad_view.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "tests/support/command_sweep.h"
#include "tests/support/drag_move.h"
#include "tests/support/menu_item.h"
#include "tests/support/pane_pictures.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

// One thing a user does: a command, a mode change, a gesture in a pane,
// Undo, a layout change, a perspective display mode. Its name is unique
// among the steps offered at one moment and stable between runs (no
// pointers, no addresses), because a failing series is replayed and
// shortened by name. The walk first draws a group, then a step of that
// group, so that the many commands do not crowd out the few layout changes
// (walk_group_weight says how often each group is drawn).
struct WalkStep {
    std::string name;
    std::function<void()> run;
    std::string group = {};
    // How what the step opens is answered (DefaultAnswers): all of it, as
    // the sweeps answer a command (dialogs, pop-up menus, and the mouse
    // captures of tracking loops given up with Esc); all but the captures,
    // for a gesture, whose drags end with its own release; or nothing, for
    // a step that answers its own pop-up menu.
    enum class Answers { all, keepCaptures, none };
    Answers answers = Answers::all;
    // A second coverage key beside the group ("gesture in the top pane"),
    // which WalkEditor::mustOffer may name; it does not change the draw.
    std::string cover = {};
};

// The comparison of the panes after a step with the panes after
// View/Redraw: the differences, one line a pane, empty when every pane
// compared is equal. `perspective` says whether the perspective pane is
// compared (it is not while the tool runs over a solid view); with `save`
// the differing pictures are written for a person to look at.
using WalkCompare =
    std::function<std::string(C3DFrame* frame, const std::string& label,
                              const std::function<void()>& settle, bool perspective, bool save)>;

namespace walk_detail {

// The panes shown with their picture index (PanePictures).
inline std::vector<std::pair<std::size_t, CQuadView*>> shown_pane_pictures(C3DFrame* frame)
{
    std::vector<std::pair<std::size_t, CQuadView*>> panes;
    for (std::size_t i = 0; i < kQuadPanes.size(); ++i)
        if (CQuadView* pane = frame->QuadPane(kQuadPanes[i]))
            panes.push_back({i, pane});
    if (CQuadView* pane = frame->SinglePane())
        panes.push_back({kSinglePanePicture, pane});
    return panes;
}

// Whether picture `index` is the perspective pane's.
inline bool perspective_picture(C3DFrame* frame, std::size_t index)
{
    return index == 0 || (index == kSinglePanePicture && frame->SinglePane() &&
                          frame->SinglePane()->kind() == PANE_PERSPECTIVE);
}

// The pixels of `buffer` (its stride's padding left out) whose byte is
// the inverse of the same byte of `before`: those a View/Redraw over the
// inverted buffer did not draw anew. None when the buffer was made anew
// (freed, or of another size). Plain loops: this runs over every pixel of
// every pane after every step, in the sanitizer build too.
inline long inverted_pixels(const CDisplayBuffer& buffer, const std::vector<uint8_t>& before)
{
    const std::size_t stride = std::size_t(buffer.Stride());
    const int width = buffer.Width(), height = buffer.Height();
    if (!buffer.HasBits() || stride * std::size_t(height) != before.size())
        return 0;
    long count = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* now = buffer.pixels + std::size_t(y) * stride;
        const uint8_t* was = before.data() + std::size_t(y) * stride;
        for (int x = 0; x < width; ++x)
            count += now[x] == uint8_t(~was[x]);
    }
    return count;
}

// The pixels still inverted after the first View/Redraw (`drawn` holds
// what it drew) that also kept the second poison over the second one.
inline long undrawn_pixels(const CDisplayBuffer& buffer, const std::vector<uint8_t>& before,
                           const std::vector<uint8_t>& drawn, uint8_t poison)
{
    const std::size_t stride = std::size_t(buffer.Stride());
    const int width = buffer.Width(), height = buffer.Height();
    if (!buffer.HasBits() || stride * std::size_t(height) != before.size() ||
        drawn.size() != before.size())
        return 0;
    long count = 0;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = std::size_t(y) * stride;
        const uint8_t* now = buffer.pixels + row;
        const uint8_t* was = before.data() + row;
        const uint8_t* first = drawn.data() + row;
        for (int x = 0; x < width; ++x)
            count += first[x] == uint8_t(~was[x]) && now[x] == uint8_t(first[x] ^ poison);
    }
    return count;
}

} // namespace walk_detail

// The walk's comparison. Before View/Redraw runs, every byte of each
// compared pane's display buffer is inverted, and afterwards each must have
// been written again: a View/Redraw that leaves a pane as it was (and so
// would make any stale pane look right) fails here, with the pane's name,
// instead of passing unseen. A pixel still inverted may also have been
// drawn with just that value (a stale pane's background whose byte is the
// inverse of a shade the redraw draws there): such pixels are checked once
// more, over a second View/Redraw, before they count as undrawn, so that a
// stale pane is told as the pixels it differs in.
inline std::string walk_differences(C3DFrame* frame, const std::string& label,
                                    const std::function<void()>& settle, bool perspective,
                                    bool save)
{
    settle();
    const PanePictures shown = shown_panes(frame);
    if (std::all_of(shown.begin(), shown.end(), [](const QImage& p) { return p.isNull(); }))
        return "no pane shown\n";
    frame->Commands()->update_action(ID_VIEW_REDRAW);
    QAction* redraw = frame->Commands()->action(ID_VIEW_REDRAW);
    if (!redraw->isEnabled())
        return "View/Redraw is greyed\n";
    // Each compared pane's buffer as the step left it, then inverted.
    struct Poisoned {
        std::size_t index;
        CQuadView* pane;
        std::vector<uint8_t> before;
    };
    std::vector<Poisoned> poisoned;
    for (const auto& [index, pane] : walk_detail::shown_pane_pictures(frame)) {
        if (!perspective && walk_detail::perspective_picture(frame, index))
            continue;
        CDisplayBuffer& buffer = pane->buffer();
        if (!buffer.HasBits())
            continue;
        const std::size_t bytes = std::size_t(buffer.Stride()) * buffer.Height();
        poisoned.push_back(
            {index, pane, std::vector<uint8_t>(buffer.pixels, buffer.pixels + bytes)});
        for (std::size_t b = 0; b < bytes; ++b)
            buffer.pixels[b] = uint8_t(~buffer.pixels[b]);
    }
    redraw->trigger();
    settle();
    // The panes with pixels still inverted get another poison over what the
    // redraw drew, and View/Redraw again: a pixel it draws comes back as it
    // drew it the first time, one it leaves keeps the second poison.
    constexpr uint8_t kSecondPoison = 0x5A;
    std::vector<std::vector<uint8_t>> drawn(poisoned.size());
    for (std::size_t i = 0; i < poisoned.size(); ++i) {
        const Poisoned& p = poisoned[i];
        uint8_t* pixels = p.pane->buffer().pixels;
        if (walk_detail::inverted_pixels(p.pane->buffer(), p.before) == 0)
            continue;
        drawn[i].assign(pixels, pixels + p.before.size());
        for (std::size_t b = 0; b < p.before.size(); ++b)
            pixels[b] = uint8_t(pixels[b] ^ kSecondPoison);
    }
    if (std::any_of(drawn.begin(), drawn.end(), [](const auto& d) { return !d.empty(); })) {
        redraw->trigger();
        settle();
    }
    std::string differences;
    for (std::size_t i = 0; i < poisoned.size(); ++i) {
        const Poisoned& p = poisoned[i];
        if (drawn[i].empty())
            continue;
        const long undrawn =
            walk_detail::undrawn_pixels(p.pane->buffer(), p.before, drawn[i], kSecondPoison);
        if (undrawn > 0) {
            differences += "View/Redraw left " + std::to_string(undrawn) + " pixels of the " +
                           quad_pane_name(p.index) + " pane undrawn\n";
            // The pane is given back what the step left, so that what
            // follows sees the fault once.
            std::copy(p.before.begin(), p.before.end(), p.pane->buffer().pixels);
            p.pane->update();
        }
    }
    if (!differences.empty())
        return differences;
    const PanePictures redrawn = shown_panes(frame);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == redrawn[i])
            continue;
        if (!perspective && walk_detail::perspective_picture(frame, i))
            continue;
        const long pixels = differing_pixels(shown[i], redrawn[i]);
        if (pixels == 0)
            continue;
        differences += "the " + std::string(quad_pane_name(i)) + " pane differs in " +
                       std::to_string(pixels) + " pixels";
        if (save)
            differences += " (" + save_pane_difference(label, i, shown[i], redrawn[i]) + ")";
        differences += "\n";
    }
    return differences;
}

// What a walk needs of its editor's test.
struct WalkEditor {
    std::vector<std::string> states; // prepared states; empty: the walk fails
    std::function<void(const std::string& state)>
        prepare;                                    // brings the editor there, drawn and settled
    std::function<void()> settle;                   // lets the program finish its idle work
    std::function<std::vector<WalkStep>()> offered; // the steps a user can take now
    std::function<bool()> toolRunning;              // the interactive transform tool runs
    std::function<void()> finishTool;               // ends it as the user does (Enter)
    std::function<void()> cancelTool;               // cancels it as the user does (Esc)
    std::function<void()> finish; // ends what a step left running besides the tool; may be empty
    FileAnswer files;             // file dialogs' answers (command_sweep.h)
    // Whether the perspective pane shows a view that follows the transform
    // tool while it runs (the wire view of Edit mode), and is compared then
    // too; a solid view is left until the tool ends. Empty: never.
    std::function<bool()> perspectiveFollowsTool = {};
    // The groups and coverage keys the walks must offer at least once, over
    // all states and seeds run; one never offered fails the test by name.
    std::vector<std::string> mustOffer = {};
    // The comparison after each step; the test of the harness puts in
    // others to show that the walk depends on it.
    WalkCompare compare = walk_differences;
    // What the editor's data must hold after every step, beside the panes
    // (a fault no pane shows: a record left for a view to free twice): the
    // text of what does not hold, or empty. Empty function: nothing.
    std::function<std::string()> check = {};
};

// A walk from one state alone, with the seed and length that once led it
// to a fault there: kept in CI so that the fault coming back is caught
// without walking every state that far. `finds` says what it found.
struct WalkPin {
    std::string state;
    uint32_t seed = 0;
    int length = 0;
    std::string finds;
};

struct WalkSettings {
    std::vector<uint32_t> seeds;    // one walk per seed and state
    int length = 0;                 // steps per walk
    std::string stateFilter;        // walk only the states whose name holds this
    bool trace = false;             // print each step before it runs
    std::vector<WalkPin> pins = {}; // walked after the seeds, each from its own state
};

// The seeds of "1,2,3", "1-500" or a mix ("1-4,9"); empty for a malformed text.
inline std::vector<uint32_t> parse_walk_seeds(const std::string& text)
{
    std::vector<uint32_t> seeds;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(at, end - at);
        at = end + 1;
        if (part.empty())
            continue;
        char* rest = nullptr;
        const unsigned long first = std::strtoul(part.c_str(), &rest, 10);
        if (rest == part.c_str())
            return {};
        unsigned long last = first;
        if (*rest == '-') {
            const char* from = rest + 1;
            last = std::strtoul(from, &rest, 10);
            if (rest == from)
                return {};
        }
        if (*rest != '\0' || last < first || last - first > 1000000)
            return {};
        for (unsigned long s = first; s <= last; ++s)
            seeds.push_back(uint32_t(s));
    }
    return seeds;
}

// The settings CI runs (the defaults the test gives), or those named by the
// environment for a longer run by hand. A malformed setting fails the test
// and leaves the default.
inline WalkSettings walk_settings(std::vector<uint32_t> seeds, int length)
{
    WalkSettings settings{std::move(seeds), length, {}, false};
    if (const char* text = std::getenv("SOLVANE_WALK_SEEDS"); text && *text) {
        std::vector<uint32_t> given = parse_walk_seeds(text);
        if (given.empty())
            ADD_FAILURE() << "SOLVANE_WALK_SEEDS=\"" << text
                          << "\" names no seeds (\"1,2,3\" or \"1-500\")";
        else
            settings.seeds = std::move(given);
    }
    if (const char* text = std::getenv("SOLVANE_WALK_LENGTH"); text && *text) {
        const int given = std::atoi(text);
        if (given <= 0)
            ADD_FAILURE() << "SOLVANE_WALK_LENGTH=\"" << text << "\" is no number of steps";
        else
            settings.length = given;
    }
    if (const char* text = std::getenv("SOLVANE_WALK_STATE"))
        settings.stateFilter = text;
    if (const char* text = std::getenv("SOLVANE_WALK_TRACE"); text && *text && *text != '0')
        settings.trace = true;
    return settings;
}

// The seeds CI walks with in this build: a short set under the sanitizers
// (which find the crashes), a longer one in the optimised build (which
// runs each step several times faster, and so searches further). The
// walks' CMake file tells the test which build it is in.
#ifndef SOLVANE_WALK_SANITIZED
#define SOLVANE_WALK_SANITIZED 1
#endif
struct WalkCiSeeds {
    std::vector<uint32_t> sanitized;
    std::vector<uint32_t> optimised;
    // Walked in the optimised build only, after the seeds.
    std::vector<WalkPin> pinned = {};
    std::vector<uint32_t> now() const { return SOLVANE_WALK_SANITIZED ? sanitized : optimised; }
    std::vector<WalkPin> pinsNow() const
    {
        return SOLVANE_WALK_SANITIZED ? std::vector<WalkPin>{} : pinned;
    }
};

// CI's seeds and pinned walks for this build; a run by hand that names its
// seeds, length or states walks what it names and no pin.
inline WalkSettings walk_settings(const WalkCiSeeds& ci, int length)
{
    WalkSettings settings = walk_settings(ci.now(), length);
    const bool byHand = std::getenv("SOLVANE_WALK_SEEDS") || std::getenv("SOLVANE_WALK_LENGTH") ||
                        std::getenv("SOLVANE_WALK_STATE");
    if (!byHand)
        settings.pins = ci.pinsNow();
    return settings;
}

// --- The walk ----------------------------------------------------------------------

// The name of the steps that end the transform tool, which the walk offers
// while it runs.
inline const std::string kWalkFinishTool = "Enter (the tool finishes)";
inline const std::string kWalkCancelTool = "Esc (the tool is cancelled)";

// What one run of a series came to.
struct WalkOutcome {
    std::vector<std::string> run; // the names of the steps run, in order
    std::string failure;          // empty: every comparison held
};

namespace walk_detail {

// A seed of its own for each state, so that one seed walks each state
// differently; the same on every run (FNV-1a of the state's name).
inline uint32_t state_seed(uint32_t seed, const std::string& state)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : state)
        hash = (hash ^ c) * 16777619u;
    return seed ^ hash;
}

// The steps offered now: the editor's, and while the tool runs the keys
// that end it.
inline std::vector<WalkStep> offered_now(const WalkEditor& editor)
{
    std::vector<WalkStep> steps = editor.offered();
    if (editor.toolRunning()) {
        steps.push_back({kWalkFinishTool, editor.finishTool, "tool"});
        steps.push_back({kWalkCancelTool, editor.cancelTool, "tool"});
    }
    return steps;
}

// How often a group is drawn, against the others: the commands as often
// as all gestures together (the groups whose name starts with "gesture"
// share that weight), each other group (Undo, layouts, perspective modes,
// keys, the tool keys and the keys that end the tool) a share of its own.
inline constexpr double kWalkCommandWeight = 3.0;
inline constexpr double kWalkGestureWeight = 3.0;
inline bool walk_gesture_group(const std::string& group)
{
    return group.rfind("gesture", 0) == 0;
}

// Draws a group by its weight, then a step of it.
inline const WalkStep& draw_step(const std::vector<WalkStep>& steps, std::mt19937& random)
{
    std::vector<std::string> groups;
    for (const WalkStep& step : steps)
        if (std::find(groups.begin(), groups.end(), step.group) == groups.end())
            groups.push_back(step.group);
    const long gestures = std::count_if(groups.begin(), groups.end(), walk_gesture_group);
    std::vector<double> weights;
    for (const std::string& group : groups)
        weights.push_back(group == "command"          ? kWalkCommandWeight
                          : walk_gesture_group(group) ? kWalkGestureWeight / double(gestures)
                                                      : 1.0);
    const std::string& group =
        groups[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random)];
    std::vector<const WalkStep*> of;
    for (const WalkStep& step : steps)
        if (step.group == group)
            of.push_back(&step);
    return *of[std::uniform_int_distribution<std::size_t>(0, of.size() - 1)(random)];
}

// How often each group and coverage key was offered and taken.
struct WalkCoverage {
    std::map<std::string, long> offered;
    std::map<std::string, long> taken;
    void Offer(const std::vector<WalkStep>& steps)
    {
        std::vector<std::string> keys;
        for (const WalkStep& step : steps)
            for (const std::string& key : {step.group, step.cover})
                if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(key);
        for (const std::string& key : keys)
            ++offered[key];
    }
    void Take(const WalkStep& step)
    {
        for (const std::string& key : {step.group, step.cover})
            if (!key.empty())
                ++taken[key];
    }
};

// Runs one step as the user does it, with dialogs answered as the sweeps
// answer them (the gesture's own drags end with its release), then the
// comparison. Returns the differences or the failures the step reported.
inline std::string run_step(CMainFrame* frame, const WalkEditor& editor, const WalkStep& step,
                            const std::string& label, bool save)
{
    {
        std::optional<DefaultAnswers> answers;
        if (step.answers != WalkStep::Answers::none)
            answers.emplace(editor.files, step.answers == WalkStep::Answers::all);
        step.run();
        editor.settle();
        // A capture the step left (a tracking loop waiting for a release
        // that never came) is given up as the user does, with Esc.
        if (QWidget* grabber = QWidget::mouseGrabber())
            QTest::keyClick(grabber, Qt::Key_Escape);
        editor.settle();
    }
    std::string failure;
    if (editor.toolRunning()) {
        const bool follows = editor.perspectiveFollowsTool && editor.perspectiveFollowsTool();
        failure = editor.compare(frame, label + " (the tool runs)", editor.settle, follows, save);
    } else {
        if (editor.finish)
            editor.finish();
        failure = editor.compare(frame, label, editor.settle, true, save);
    }
    if (failure.empty() && editor.check)
        failure = editor.check();
    return failure;
}

// Runs a series from the prepared state: drawn from `random` when it is
// given (`length` steps), else the steps of `names` (a name not offered at
// that moment is skipped). Stops at the first failure. Failures that the
// steps themselves report (a gesture that finds nothing to click) count as
// failures of the series.
inline WalkOutcome run_series(CMainFrame* frame, const WalkEditor& editor, const std::string& state,
                              std::mt19937* random, int length,
                              const std::vector<std::string>& names, bool trace, bool save,
                              WalkCoverage* coverage = nullptr)
{
    WalkOutcome outcome;
    ::testing::TestPartResultArray reported;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &reported);
        auto failures = [&reported] {
            std::string text;
            for (int i = 0; i < reported.size(); ++i)
                if (reported.GetTestPartResult(i).failed())
                    text += std::string(reported.GetTestPartResult(i).message()) + "\n";
            return text;
        };
        editor.prepare(state);
        outcome.failure = failures();
        if (!outcome.failure.empty()) {
            outcome.failure = "the state could not be prepared: " + outcome.failure;
            return outcome;
        }
        const int count = random ? length : int(names.size());
        for (int i = 0; i < count && outcome.failure.empty(); ++i) {
            const std::vector<WalkStep> steps = offered_now(editor);
            if (steps.empty()) {
                outcome.failure = "no step is offered\n";
                break;
            }
            const WalkStep* step = nullptr;
            if (random) {
                step = &draw_step(steps, *random);
                if (coverage) {
                    coverage->Offer(steps);
                    coverage->Take(*step);
                }
            } else {
                for (const WalkStep& s : steps)
                    if (s.name == names[i])
                        step = &s;
                if (!step)
                    continue;
            }
            outcome.run.push_back(step->name);
            if (trace)
                std::printf("  [%s] step %zu: %s\n", state.c_str(), outcome.run.size(),
                            step->name.c_str());
            std::fflush(stdout);
            const std::string label =
                state + ", step " + std::to_string(outcome.run.size()) + ", " + step->name;
            outcome.failure = run_step(frame, editor, *step, label, save);
            if (outcome.failure.empty())
                outcome.failure = failures();
        }
        // What the last step left running, ended before the next walk.
        if (editor.toolRunning())
            editor.cancelTool();
        if (editor.finish)
            editor.finish();
        editor.settle();
        if (outcome.failure.empty())
            outcome.failure = failures();
    }
    return outcome;
}

// The shortest series that still fails, found by taking steps out: halves
// first, then smaller pieces down to one step at a time, while it still
// fails (delta debugging). Bounded in replays.
inline std::vector<std::string> shorten(CMainFrame* frame, const WalkEditor& editor,
                                        const std::string& state, std::vector<std::string> series,
                                        bool trace)
{
    int replays = 0;
    const int maxReplays = 40 + 8 * int(series.size());
    auto fails = [&](const std::vector<std::string>& names) {
        ++replays;
        return !run_series(frame, editor, state, nullptr, 0, names, trace, false).failure.empty();
    };
    std::size_t chunk = std::max<std::size_t>(series.size() / 2, 1);
    while (replays < maxReplays) {
        bool removed = false;
        for (std::size_t at = 0; at < series.size() && replays < maxReplays;) {
            std::vector<std::string> fewer = series;
            fewer.erase(fewer.begin() + std::ptrdiff_t(at),
                        fewer.begin() + std::ptrdiff_t(std::min(at + chunk, fewer.size())));
            if (!fewer.empty() && fails(fewer)) {
                series = std::move(fewer);
                removed = true;
            } else {
                at += chunk;
            }
        }
        // Single steps are taken out until none can be.
        if (chunk == 1 && !removed)
            break;
        chunk = std::max<std::size_t>(chunk / 2, 1);
    }
    return series;
}

// One walk of `length` steps from `state`, drawn from `seed`. On a failure
// prints the state, the seed and the shortest series that still fails
// (each step by name), and how to replay it, and the test fails with that
// text. Returns the steps run; `failed` counts a failing walk.
inline long walk_one(CMainFrame* frame, const WalkEditor& editor, const std::string& state,
                     uint32_t seed, int length, bool trace, WalkCoverage& coverage, int& failed)
{
    // Named before it starts, so that a crash or a hang names it.
    std::printf("walk from \"%s\", seed %u, %d steps\n", state.c_str(), seed, length);
    std::fflush(stdout);
    std::mt19937 random(state_seed(seed, state));
    const WalkOutcome outcome =
        run_series(frame, editor, state, &random, length, {}, trace, true, &coverage);
    if (outcome.failure.empty())
        return long(outcome.run.size());
    ++failed;
    std::printf("%s, seed %u: fails after %zu steps; shortening\n", state.c_str(), seed,
                outcome.run.size());
    std::fflush(stdout);
    const std::vector<std::string> shortest = shorten(frame, editor, state, outcome.run, trace);
    // Run once more, to tell and save what the shortest series shows.
    const WalkOutcome last = run_series(frame, editor, state, nullptr, 0, shortest, false, true);
    std::string series;
    for (const std::string& name : last.failure.empty() ? outcome.run : last.run)
        series += "  " + name + "\n";
    const std::string text =
        "walk from \"" + state + "\", seed " + std::to_string(seed) + ": " +
        (last.failure.empty() ? outcome.failure : last.failure) +
        (last.failure.empty() ? "(the shortened series passes; the whole series:)\n"
                              : "the shortest series that fails:\n") +
        series + "replay: SOLVANE_WALK_SEEDS=" + std::to_string(seed) +
        " SOLVANE_WALK_LENGTH=" + std::to_string(outcome.run.size()) + " SOLVANE_WALK_STATE=\"" +
        state + "\"\n";
    std::printf("%s", text.c_str());
    ADD_FAILURE() << text;
    return long(outcome.run.size());
}

} // namespace walk_detail

// Runs the walks: for each state and seed a series of `length` steps, then
// each pinned walk from its own state. Returns the number of steps run. A
// failing walk fails the test with its shortest failing series and how to
// replay it (walk_detail::walk_one).
inline long walk_sequences(CMainFrame* frame, const WalkEditor& editor,
                           const WalkSettings& settings)
{
    EXPECT_FALSE(editor.states.empty()) << "the editor names no state to walk from";
    EXPECT_FALSE(settings.seeds.empty() && settings.pins.empty()) << "no seed to walk with";
    EXPECT_GT(settings.length, 0) << "walks of no step";
    long total = 0;
    int walked = 0, failed = 0;
    walk_detail::WalkCoverage coverage;
    for (const std::string& state : editor.states) {
        if (!settings.stateFilter.empty() && state.find(settings.stateFilter) == std::string::npos)
            continue;
        ++walked;
        long steps = 0;
        for (uint32_t seed : settings.seeds)
            steps += walk_detail::walk_one(frame, editor, state, seed, settings.length,
                                           settings.trace, coverage, failed);
        total += steps;
        std::printf("%s: %zu seeds, %ld steps\n", state.c_str(), settings.seeds.size(), steps);
        std::fflush(stdout);
    }
    for (const WalkPin& pin : settings.pins) {
        if (std::find(editor.states.begin(), editor.states.end(), pin.state) ==
            editor.states.end()) {
            ADD_FAILURE() << "a pinned walk starts from \"" << pin.state
                          << "\", which is no state of this editor";
            continue;
        }
        std::printf("pinned walk (it found: %s)\n", pin.finds.c_str());
        total += walk_detail::walk_one(frame, editor, pin.state, pin.seed, pin.length,
                                       settings.trace, coverage, failed);
    }
    EXPECT_GT(walked, 0) << "no state's name holds \"" << settings.stateFilter << "\"";
    std::printf("walked %d states, %ld steps, %d failing walks (seeds", walked, total, failed);
    for (uint32_t seed : settings.seeds)
        std::printf(" %u", seed);
    std::printf(", length %d; %zu pinned walks)\n", settings.length, settings.pins.size());
    // Each group and coverage key: how often it was offered and taken. One
    // the editor must offer and the walks never offered fails (a change
    // that took its steps away would otherwise leave the walks blind to
    // them); one offered but never taken is told, for a longer run.
    for (const auto& [key, times] : coverage.offered)
        std::printf("  %s: offered %ld, taken %ld\n", key.c_str(), times,
                    coverage.taken.count(key) ? coverage.taken.at(key) : 0L);
    for (const std::string& key : editor.mustOffer) {
        if (!settings.stateFilter.empty())
            break; // a walk of some states offers only their groups
        if (!coverage.offered.count(key))
            ADD_FAILURE() << "the walks never offered \"" << key << "\"";
        else if (!coverage.taken.count(key))
            std::printf("offered but never taken: %s\n", key.c_str());
    }
    std::fflush(stdout);
    return total;
}

// The groups every walk must offer: commands, Undo, the perspective
// modes, the layouts, keys, gestures in each of the four panes and drags
// given up; with `tool`, also the tool keys, the keys that end the tool and
// tool drags ended with Enter and with Esc. `own` adds the editor's own.
inline std::vector<std::string> walk_must_offer(bool tool, std::vector<std::string> own = {})
{
    std::vector<std::string> groups = {"command",
                                       "undo",
                                       "perspective",
                                       "layout",
                                       "key",
                                       "gesture in the perspective pane",
                                       "gesture in the front pane",
                                       "gesture in the right pane",
                                       "gesture in the top pane",
                                       "gesture: given-up drag"};
    if (tool)
        groups.insert(groups.end(), {"transform", "tool", "tool drag ended with Enter",
                                     "tool drag ended with Esc"});
    groups.insert(groups.end(), own.begin(), own.end());
    return groups;
}

// --- The steps every editor shares ---------------------------------------------------

// The commands the window offers and enables now, but those left out, each
// as its menu item (or button, or key) triggers it.
inline std::vector<WalkStep> command_steps(CMainFrame* frame, const SweepLeftOut& leftOut,
                                           const std::string& group = "command")
{
    std::vector<WalkStep> steps;
    for (unsigned id : offered_commands(frame))
        if (!leftOut.count(id) && command_enabled_now(frame, id))
            steps.push_back({command_label(frame, id),
                             [frame, id] { frame->Commands()->action(id)->trigger(); }, group});
    return steps;
}

// Undo, from the Editor menu, when it is enabled.
inline std::vector<WalkStep> undo_steps(CMainFrame* frame)
{
    if (!command_enabled_now(frame, ID_EDIT_UNDO))
        return {};
    return {{"Undo", [frame] { frame->Commands()->action(ID_EDIT_UNDO)->trigger(); }, "undo"}};
}

// The display modes of the perspective pane: the items of View > Perspective
// before its first separator, those enabled now.
inline std::vector<WalkStep> perspective_mode_steps(CMainFrame* frame)
{
    std::vector<WalkStep> steps;
    QMenu* perspective = nullptr;
    for (QAction* a : frame->menuBar()->actions())
        if (a->menu() && menu_text_plain(a->text()) == "View") {
            emit a->menu()->aboutToShow();
            for (QAction* b : a->menu()->actions())
                if (b->menu() && menu_text_plain(b->text()) == "Perspective")
                    perspective = b->menu();
        }
    if (!perspective)
        return steps;
    emit perspective->aboutToShow();
    for (QAction* a : perspective->actions()) {
        if (a->isSeparator())
            break;
        if (!a->data().isValid() || !a->isEnabled())
            continue;
        const unsigned id = a->data().toUInt();
        steps.push_back({"View > Perspective > " + command_label(frame, id),
                         [frame, id] { frame->Commands()->action(id)->trigger(); }, "perspective"});
    }
    return steps;
}

// The panes the layout shows, each with its name.
inline std::vector<std::pair<std::string, CQuadView*>> shown_walk_panes(C3DFrame* frame)
{
    std::vector<std::pair<std::string, CQuadView*>> panes;
    if (frame->QuadLayout()) {
        for (std::size_t i = 0; i < kQuadPanes.size(); ++i)
            if (CQuadView* pane = frame->QuadPane(kQuadPanes[i]))
                panes.push_back({quad_pane_name(i), pane});
    } else if (CQuadView* pane = frame->SinglePane()) {
        static const char* const kinds[] = {"perspective", "front", "right", "top"};
        const int kind = pane->kind();
        panes.push_back({kind >= 0 && kind < 4 ? kinds[kind] : "single", pane});
    }
    return panes;
}

// A right-button press on the pane's caption strip, as the window system
// gives it, and the item of the menu that pops up whose text is `entry`
// chosen with a click. Returns whether it was chosen.
inline bool choose_from_caption_menu(CMainFrame* frame, CQuadView* pane, const QString& entry)
{
    QWindow* window = frame->windowHandle();
    if (!pane || !window || pane->captionWidth() <= 0)
        return false;
    const QPoint at = pane->mapTo(
        frame, QPoint(pane->width() - pane->borderWidth() - (pane->captionWidth() + 1) / 2,
                      pane->height() / 2));
    bool chosen = false;
    // The waiting timers go with it, should the menu never come.
    QObject waiting;
    std::function<void(int)> choose = [&](int rounds) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (rounds < 50)
                QTimer::singleShot(0, &waiting, [&, rounds] { choose(rounds + 1); });
            return;
        }
        QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, at);
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && menu_text_plain(a->text()) == entry)
                item = a;
        if (!item || !menu->windowHandle()) {
            menu->close();
            return;
        }
        chosen = true;
        const QPoint on = menu->actionGeometry(item).center();
        QTest::mouseMove(menu->windowHandle(), on);
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, on);
    };
    QTimer::singleShot(0, &waiting, [&] { choose(0); });
    QApplication::setActiveWindow(frame);
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, at);
    return chosen;
}

// The layout changes of the caption menu, from the caption of each pane
// shown: each view alone, and the quad layout. A choice that leaves the
// layout as it is (the single pane's own view) is left out.
inline std::vector<WalkStep> layout_steps(CMainFrame* frame)
{
    std::vector<WalkStep> steps;
    for (const auto& [paneName, pane] : shown_walk_panes(frame)) {
        const int kind = pane->kind();
        for (const MenuItem& item : pane_menu_table().items.front().items) {
            if (item.kind != MenuItem::COMMAND)
                continue;
            const QString text = menu_text_plain(QString::fromStdString(item.text));
            const bool quad = item.id == ID_VIEW_QUAD;
            if (quad == bool(frame->QuadLayout()))
                continue;
            const int kinds[] = {PANE_FRONT, PANE_RIGHT, PANE_TOP, PANE_PERSPECTIVE};
            const unsigned ids[] = {ID_VIEW_FRONT, ID_VIEW_RIGHT, ID_VIEW_TOP, ID_VIEW_PERSP};
            bool same = false;
            for (int i = 0; i < 4; ++i)
                same = same || (!frame->QuadLayout() && ids[i] == item.id && kinds[i] == kind);
            if (same)
                continue;
            const std::string name =
                "caption menu of the " + paneName + " pane: " + text.toStdString();
            steps.push_back({name,
                             [frame, kind, text] {
                                 CQuadView* p = frame->QuadLayout() ? frame->QuadPane(kind)
                                                                    : frame->SinglePane();
                                 EXPECT_TRUE(choose_from_caption_menu(frame, p, text))
                                     << "the caption menu gave no " << text.toStdString();
                             },
                             "layout", WalkStep::Answers::none});
        }
    }
    return steps;
}

// --- The user's hands ------------------------------------------------------------------

// A press at the first point of the pane, moves through the others (each
// drawn before the next comes) and the release at the last; the moves and
// the release come from the event loop, so that they also reach a handler
// that tracks the mouse in a loop of its own. `whileDown` acts before the
// release. The mouse then moves on without the modifiers, whose state the
// handlers read from the last event.
inline void walk_press(QWidget* pane, const std::vector<QPoint>& path,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                       const std::function<void()>& whileDown = {})
{
    QApplication::setActiveWindow(pane->window());
    QTest::mouseMove(pane, path.front());
    QTimer::singleShot(0, pane, [=] {
        for (std::size_t i = 1; i < path.size(); ++i) {
            drag_move(pane, path[i]);
            for (int pass = 0; pass < 3; ++pass)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        if (whileDown)
            whileDown();
        QTest::mouseRelease(pane, Qt::LeftButton, modifiers, path.back());
    });
    QTest::mousePress(pane, Qt::LeftButton, modifiers, path.front());
    QTest::mouseMove(pane, path.back());
}

// A straight drag in four steps.
inline void walk_drag(QWidget* pane, QPoint from, QPoint by,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    std::vector<QPoint> path;
    for (int i = 0; i <= 4; ++i)
        path.push_back(from + by * i / 4);
    walk_press(pane, path, modifiers);
}

// A drag given up midway: the press, moves, Esc while the button is down,
// then the release (after Esc, as the user lets go).
inline void walk_given_up_drag(QWidget* pane, QPoint from, QPoint by)
{
    std::vector<QPoint> path;
    for (int i = 0; i <= 3; ++i)
        path.push_back(from + by * i / 4);
    walk_press(pane, path, Qt::NoModifier, [pane] { QTest::keyClick(pane, Qt::Key_Escape); });
}

// A click, then the second click of a double click; each press may run a
// drag loop, so its release comes from the event loop.
inline void walk_double_click(QWidget* pane, QPoint at)
{
    walk_press(pane, {at});
    QTimer::singleShot(0, pane, [=] { QTest::mouseRelease(pane, Qt::LeftButton, {}, at); });
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), pane->mapToGlobal(QPointF(at)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &second);
}

// The right button, which opens the editor's pop-up menu (closed by the
// walk's answers).
inline void walk_right_click(QWidget* pane, QPoint at)
{
    QTest::mouseMove(pane, at);
    QTest::mousePress(pane, Qt::RightButton, {}, at);
    QTest::mouseRelease(pane, Qt::RightButton, {}, at);
}

// A key pressed and released over a pane.
inline void walk_key(QWidget* pane, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QApplication::setActiveWindow(pane->window());
    QTest::keyClick(pane, key, modifiers);
}

// A closed lasso around a rectangle.
inline std::vector<QPoint> lasso_path(QRect around)
{
    return {around.topLeft(), around.topRight(), around.bottomRight(), around.bottomLeft(),
            around.topLeft()};
}

// Where a world point shows in the pane, when it shows inside the pane's
// client area with `margin` pixels to spare.
inline std::optional<QPoint> walk_pixel(CQuadView* pane, const Vector& world, int margin = 6)
{
    CachePoint rec{};
    rec.world = world;
    cache_point_set_stale(&rec);
    PanePoint pixel{};
    if (ProjectPoint(pane->canvas().proj, &rec, &pixel) != 0)
        return std::nullopt;
    const QPoint at(pixel.x, pixel.y);
    const QRect inside = QRect(0, 0, pane->width() - pane->captionWidth() - 2 * pane->borderWidth(),
                               pane->height() - 2 * pane->borderWidth())
                             .adjusted(margin, margin, -margin, -margin);
    if (!inside.contains(at))
        return std::nullopt;
    return at;
}

// A place in a pane that a gesture starts from: its name ("the sphere's
// origin", "empty space") and where it lies in a pane (none: it does not
// show there, and the pane offers no gesture from it).
struct WalkPlace {
    std::string name;
    std::function<std::optional<QPoint>(CQuadView*)> in;
};

// A place in the pane away from the middle, where no item lies in the
// editors' scenes: near the lower left corner.
inline WalkPlace empty_place()
{
    return {"empty space", [](CQuadView* pane) -> std::optional<QPoint> {
                return QPoint(14, pane->height() - 14);
            }};
}

// The pointer gestures a user makes in every pane the layout shows, from
// each place that shows there: a click, Shift+click, Ctrl+click, a double
// click, the right button, a drag, a box (Drag Box chosen first from its
// menu command) and a lasso (Lasso chosen first), each with the coverage
// key "gesture in the <pane> pane"; and, as a group of their own ("gesture:
// given-up drag"), a drag given up with Esc before its release. The pick
// method a box or lasso chose stays, as it does for the user.
inline std::vector<WalkStep> gesture_steps(CMainFrame* frame, const std::vector<WalkPlace>& places,
                                           const std::string& group = "gesture")
{
    std::vector<WalkStep> steps;
    for (const auto& [paneName, pane] : shown_walk_panes(frame)) {
        const int kind = pane->kind();
        // The pane is found anew when the step runs: a replay may run it in
        // a pane made after these steps were offered.
        auto paneNow = [frame, kind]() -> CQuadView* {
            if (frame->QuadLayout())
                return frame->QuadPane(kind);
            CQuadView* single = frame->SinglePane();
            return single && single->kind() == kind ? single : nullptr;
        };
        for (const WalkPlace& place : places) {
            const std::optional<QPoint> at = place.in(pane);
            if (!at)
                continue;
            const std::string where = " on " + place.name + " in the " + paneName + " pane";
            const std::string cover = "gesture in the " + paneName + " pane";
            auto gesture = [&](const std::string& what, std::function<void(CQuadView*, QPoint)> act,
                               const std::string& ownGroup = {}) {
                steps.push_back({what + where,
                                 [paneNow, in = place.in, act] {
                                     CQuadView* p = paneNow();
                                     if (!p)
                                         return;
                                     if (const std::optional<QPoint> now = in(p))
                                         act(p, *now);
                                 },
                                 ownGroup.empty() ? group : ownGroup,
                                 WalkStep::Answers::keepCaptures, cover});
            };
            auto method = [frame](unsigned id) {
                frame->Commands()->update_action(id);
                if (frame->Commands()->action(id)->isEnabled())
                    frame->Commands()->action(id)->trigger();
            };
            gesture("click", [](CQuadView* p, QPoint a) { walk_press(p, {a}); });
            gesture("Shift+click",
                    [](CQuadView* p, QPoint a) { walk_press(p, {a}, Qt::ShiftModifier); });
            gesture("Ctrl+click",
                    [](CQuadView* p, QPoint a) { walk_press(p, {a}, Qt::ControlModifier); });
            gesture("double click", [](CQuadView* p, QPoint a) { walk_double_click(p, a); });
            gesture("right click", [](CQuadView* p, QPoint a) { walk_right_click(p, a); });
            gesture("drag", [](CQuadView* p, QPoint a) { walk_drag(p, a, QPoint(24, -16)); });
            gesture("Drag Box, a box", [method](CQuadView* p, QPoint a) {
                method(ID_PICK_DRAG_BOX);
                walk_press(p, {a - QPoint(20, 20), a, a + QPoint(20, 20)});
            });
            gesture("Lasso, a lasso", [method](CQuadView* p, QPoint a) {
                method(ID_PICK_LASSO);
                walk_press(p, lasso_path(QRect(a - QPoint(20, 20), a + QPoint(20, 20))));
            });
            gesture(
                "drag given up with Esc before its release",
                [](CQuadView* p, QPoint a) { walk_given_up_drag(p, a, QPoint(24, -16)); },
                group + ": given-up drag");
        }
    }
    return steps;
}

// The pane keys go to: the active pane, or else the front pane (the pane
// shown, in the single layout).
inline QWidget* walk_key_pane(C3DFrame* frame)
{
    if (QWidget* pane = frame->ActivePane())
        return pane;
    return frame->QuadLayout() ? frame->QuadPane(PANE_FRONT) : frame->SinglePane();
}

// Keys pressed over the active pane (the pane the user last clicked).
inline std::vector<WalkStep> key_steps(CMainFrame* frame,
                                       const std::vector<std::pair<std::string, Qt::Key>>& keys,
                                       const std::string& group = "key")
{
    std::vector<WalkStep> steps;
    for (const auto& [name, key] : keys)
        steps.push_back({"key " + name,
                         [frame, key = key] {
                             if (QWidget* pane = walk_key_pane(frame))
                                 walk_key(pane, key);
                         },
                         group});
    return steps;
}

// The keys that start the transform tool (M, R, S and the editor's
// `more`), offered while no tool runs, as a group of their own so that the
// walk often takes steps while the tool runs.
inline std::vector<WalkStep>
tool_key_steps(CMainFrame* frame, bool toolRunning,
               const std::vector<std::pair<std::string, Qt::Key>>& more = {})
{
    if (toolRunning)
        return {};
    std::vector<std::pair<std::string, Qt::Key>> keys = {
        {"M (move)", Qt::Key_M}, {"R (rotate)", Qt::Key_R}, {"S (scale)", Qt::Key_S}};
    keys.insert(keys.end(), more.begin(), more.end());
    return key_steps(frame, keys, "transform");
}

// The transform tool as one gesture, offered while no tool runs: M, R or S
// over a flat pane shown, a drag in that pane, and Enter or Esc to end it
// ("gesture: tool drag", with the coverage keys "tool drag ended with
// Enter" and "tool drag ended with Esc").
inline std::vector<WalkStep> tool_drag_steps(CMainFrame* frame,
                                             const std::function<bool()>& toolRunning,
                                             const std::function<void()>& settle)
{
    if (toolRunning())
        return {};
    std::vector<WalkStep> steps;
    static const std::pair<const char*, Qt::Key> kTools[] = {
        {"M (move)", Qt::Key_M}, {"R (rotate)", Qt::Key_R}, {"S (scale)", Qt::Key_S}};
    static const std::pair<const char*, Qt::Key> kEnds[] = {{"Enter", Qt::Key_Return},
                                                            {"Esc", Qt::Key_Escape}};
    for (const auto& [paneName, pane] : shown_walk_panes(frame)) {
        const int kind = pane->kind();
        if (kind == PANE_PERSPECTIVE)
            continue;
        for (const auto& [toolName, tool] : kTools)
            for (const auto& [endName, end] : kEnds)
                steps.push_back(
                    {std::string(toolName) + ", a drag in the " + paneName + " pane, " + endName,
                     [frame, kind, tool = tool, end = end, toolRunning, settle] {
                         auto paneNow = [frame, kind]() -> CQuadView* {
                             CQuadView* p =
                                 frame->QuadLayout() ? frame->QuadPane(kind) : frame->SinglePane();
                             return p && p->kind() == kind ? p : nullptr;
                         };
                         CQuadView* p = paneNow();
                         if (!p)
                             return;
                         walk_key(p, tool);
                         settle();
                         if (!toolRunning() || !(p = paneNow()))
                             return;
                         const QPoint centre((p->width() - p->captionWidth()) / 2 - 12,
                                             p->height() / 2 + 8);
                         walk_drag(p, centre, QPoint(26, -18));
                         settle();
                         if (QWidget* keys = walk_key_pane(frame))
                             walk_key(keys, end);
                     },
                     "gesture: tool drag", WalkStep::Answers::keepCaptures,
                     std::string("tool drag ended with ") + endName});
    }
    return steps;
}

// Puts the steps of several generators together.
inline void add_walk_steps(std::vector<WalkStep>& to, std::vector<WalkStep> more)
{
    for (WalkStep& step : more)
        to.push_back(std::move(step));
}
