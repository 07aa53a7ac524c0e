/*
 * Tests command routing: route_command offers a command to the view, frame, document and
 * application in that order, and the application's OnCmdMsg asks its base class before its own
 * handlers. The tests expect the editor, which FakeApp hands out through first_command_target, to
 * take a command before the application's own handlers do. Every fake target appends "name:id" to
 * one shared log, so a test learns which handler ran, and how many, by reading that log.
 * update_command and query_command_enabled use the same routes to fill a CCmdUI or CQueryCmdUI
 * without running any command.
 */
#include "platform/ui/command.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A target that records in a shared log which of its commands ran.
class FakeTarget : public CCmdTarget {
public:
    // Only a reference to the log is kept, so the log must outlive the target.
    FakeTarget(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log)
    {
    }

    void handle(unsigned id)
    {
        on_command(id, [this, id] { log_.push_back(name_ + ":" + std::to_string(id)); });
    }
    // The handler receives the id that was routed, so a range of 256..511 logs "frame:300" for
    // command 300.
    void handle_range(unsigned first, unsigned last)
    {
        on_command_range(first, last,
                         [this](unsigned id) { log_.push_back(name_ + ":" + std::to_string(id)); });
    }
    using CCmdTarget::on_update;
    using CCmdTarget::on_update_range;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Application target that carries its own handlers in a member FakeTarget and an editor pointer
// that may be null.
class FakeApp : public CAppCmdTarget {
public:
    explicit FakeApp(std::vector<std::string>& log) : own("app", log) {}
    CCmdTarget* editor = nullptr;
    FakeTarget own;

    // Because || short-circuits, the own handlers are asked only when the base class has not
    // handled the command, which lets the editor win over the application.
    bool OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info) override
    {
        return CAppCmdTarget::OnCmdMsg(id, code, extra, info) ||
               own.OnCmdMsg(id, code, extra, info);
    }

protected:
    CCmdTarget* first_command_target() override { return editor; }
};

// Members are built in declaration order, so log exists before the targets that refer to it and
// the route takes the addresses of targets that are already built.
struct RouteFixture : ::testing::Test {
    std::vector<std::string> log;
    FakeTarget view{"view", log};
    FakeTarget frame{"frame", log};
    FakeTarget document{"document", log};
    FakeTarget editor{"editor", log};
    FakeApp app{log};
    CommandRoute route{&view, &frame, &document, &app};

    // The editor is linked here rather than in a member initializer;
    // UnhandledCommandAndMissingTargets sets it back to null.
    void SetUp() override { app.editor = &editor; }
    bool run(unsigned id) { return route_command(route, id, CN_COMMAND, nullptr, nullptr); }
};

TEST_F(RouteFixture, FirstTargetOnTheRouteTakesTheCommand)
{
    struct Case {
        const char* handlers; // which targets handle command 100: v f d e a
        const char* expected;
    };
    // Each case leaves out the earliest target of the one before it, so the expected winner is the
    // first letter that is left: "dea" gives "document:100".
    const Case cases[] = {
        {"vfdea", "view:100"}, {"fdea", "frame:100"}, {"dea", "document:100"},
        {"ea", "editor:100"},  {"a", "app:100"},
    };
    for (const Case& c : cases) {
        // Fresh targets and a fresh log for each case keep handlers from earlier cases from
        // carrying over.
        std::vector<std::string> local;
        FakeTarget v{"view", local}, f{"frame", local}, d{"document", local}, e{"editor", local};
        FakeApp a{local};
        a.editor = &e;
        for (const char* p = c.handlers; *p; ++p) {
            switch (*p) {
            case 'v':
                v.handle(100);
                break;
            case 'f':
                f.handle(100);
                break;
            case 'd':
                d.handle(100);
                break;
            case 'e':
                e.handle(100);
                break;
            case 'a':
                a.own.handle(100);
                break;
            }
        }
        CommandRoute r{&v, &f, &d, &a};
        EXPECT_TRUE(route_command(r, 100, CN_COMMAND, nullptr, nullptr)) << c.handlers;
        // A single entry shows that no target after the winner was also run.
        ASSERT_EQ(local.size(), 1u) << c.handlers;
        EXPECT_EQ(local[0], c.expected) << c.handlers;
    }
}

TEST_F(RouteFixture, UnhandledCommandAndMissingTargets)
{
    EXPECT_FALSE(run(5));
    EXPECT_TRUE(log.empty());
    // A default-built route has no targets and reports the command as unhandled.
    CommandRoute empty;
    EXPECT_FALSE(route_command(empty, 5, CN_COMMAND, nullptr, nullptr));
    app.editor = nullptr;
    app.own.handle(7);
    EXPECT_TRUE(run(7));
    EXPECT_EQ(log.back(), "app:7");
}

TEST_F(RouteFixture, RangeHandlerGetsTheId)
{
    // The range is inclusive: 511 is the last id it takes, so 512 falls through.
    frame.handle_range(256, 511);
    EXPECT_TRUE(run(300));
    EXPECT_FALSE(run(512));
    EXPECT_EQ(log, std::vector<std::string>{"frame:300"});
}

TEST_F(RouteFixture, HandlerProbeDoesNotRun)
{
    document.handle(9);
    // When an info pointer is passed, the route only finds the handler and records its target; the
    // handler body does not run.
    CmdHandlerInfo info;
    EXPECT_TRUE(route_command(route, 9, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.target, &document);
    EXPECT_TRUE(log.empty());
}

TEST_F(RouteFixture, UpdateHandlersEnableCheckRadioText)
{
    editor.handle(10);
    editor.on_update(10, [](CCmdUI& ui) {
        ui.Enable(false);
        ui.SetCheck(1);
        ui.SetText("Renamed");
    });
    CCmdUI ui(10);
    update_command(route, ui);
    EXPECT_FALSE(ui.enabled);
    EXPECT_TRUE(ui.check_changed);
    EXPECT_EQ(ui.check, 1);
    EXPECT_EQ(ui.text, "Renamed");

    view.on_update_range(20, 29, [](CCmdUI& ui) { ui.SetRadio(ui.id == 22); });
    CCmdUI radio(22);
    // With false as the third argument, an id that has no command handler (22 here) keeps enabled
    // set to true.
    update_command(route, radio, false);
    EXPECT_TRUE(radio.radio_changed);
    EXPECT_TRUE(radio.radio);
    EXPECT_TRUE(radio.enabled);
}

TEST_F(RouteFixture, CommandsWithoutUpdateHandlerAreEnabledOnlyWhenHandled)
{
    app.own.handle(40);
    CCmdUI handled(40);
    update_command(route, handled);
    EXPECT_TRUE(handled.enabled);

    CCmdUI nobody(41);
    update_command(route, nobody);
    EXPECT_FALSE(nobody.enabled);

    CCmdUI kept(41);
    update_command(route, kept, false);
    EXPECT_TRUE(kept.enabled);
    EXPECT_TRUE(log.empty()); // updating never runs a command
}

TEST_F(RouteFixture, EditorUpdateWinsOverApplication)
{
    app.own.on_update(50, [](CCmdUI& ui) { ui.Enable(true); });
    editor.on_update(50, [](CCmdUI& ui) { ui.Enable(false); });
    CCmdUI ui(50);
    update_command(route, ui);
    EXPECT_FALSE(ui.enabled);
}

TEST(QueryCmdUI, AnswersOnlyEnable)
{
    std::vector<std::string> log;
    FakeTarget editor("editor", log);
    editor.on_update(1, [](CCmdUI& ui) { ui.Enable(false); });
    editor.on_update(2, [](CCmdUI& ui) {
        ui.SetCheck(1);
        ui.SetRadio(true);
        ui.SetText("x");
    });
    editor.on_update(3, [](CCmdUI& ui) { ui.Enable(true); });
    EXPECT_FALSE(query_command_enabled(editor, 1));
    EXPECT_TRUE(query_command_enabled(editor, 2));
    EXPECT_TRUE(query_command_enabled(editor, 3));
    EXPECT_TRUE(query_command_enabled(editor, 4)); // no update handler

    // Id 2's handler calls only SetCheck, SetRadio and SetText, and none of them leaves a changed
    // flag on the query, so the answer stays the same as the true returned above.
    CQueryCmdUI query(2);
    editor.OnCmdMsg(2, CN_UPDATE_COMMAND_UI, &query, nullptr);
    EXPECT_FALSE(query.check_changed);
    EXPECT_FALSE(query.text_changed);
    EXPECT_FALSE(query.enable_changed);
    EXPECT_EQ(query.answer, 1);
}

} // namespace
