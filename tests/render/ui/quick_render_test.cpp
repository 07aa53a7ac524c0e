/*
 * Calls quick_render with a test host that keeps every output it is given. Without a perspective
 * view, quick_render only raises a message and returns 0. With one, it shows the QuickRender sheet
 * and returns 0 on Cancel. On OK it starts one render output in the background with the sheet's
 * values and marks the memory valid.
 */
#include "render/ui/quick_render.h"

#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "render/driver/render_output.h"
#include "render/driver/render_output_host.h"
#include "render/output/status_sink.h"
#include "render/ui/quick_render_sheet.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A window that does nothing and serves as its own status sink, so a render can run without any
// screen.
class NullWindow : public CRenderOutputWindow, public CRenderStatusSink {
public:
    CRenderStatusSink* StatusSink() override { return this; }
    void* MessageWindow() override { return nullptr; }
    void MarkRenderStarted() override {}
    void KeepImage(const COffscreenBitmap&) override {}
    void OutputGone(const COffscreenBitmap&) override {}
    void RefreshRect(const Rect&) override {}
    void SetStatusText(const char*) override {}
};

// Hands out its one null window and keeps each added output, deleting whatever is still listed
// when the host goes away.
class ListHost : public CRenderOutputHost {
public:
    CRenderOutputWindow* CreateOutputWindow(CRenderOutput*, const char*,
                                            const COffscreenBitmap*) override
    {
        return &window;
    }
    int AddOutput(CRenderOutput* output) override
    {
        outputs.push_back(output);
        return 1;
    }
    void EndOutput(CRenderOutput* output) override { delete output; }
    void Beep() override {}
    int SavePicture(const COffscreenBitmap&, const char*, void*, int, int, int) override
    {
        return 0;
    }
    ~ListHost() override
    {
        for (CRenderOutput* o : outputs)
            delete o;
    }
    NullWindow window;
    std::vector<CRenderOutput*> outputs;
};

// Presses OK or Cancel on the sheet once it shows.
void answer_sheet(bool ok)
{
    // The sheet is built inside quick_render, so the timer has no context object and finds the
    // visible sheet among the top-level widgets when it fires.
    QTimer::singleShot(0, [ok] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* sheet = qobject_cast<CQuickRenderSheet*>(w); sheet && sheet->isVisible())
                ok ? sheet->accept() : sheet->reject();
    });
}

} // namespace

TEST(QuickRender, NeedsThePerspectiveViewBeforeTheSheet)
{
    std::vector<std::string> messages;
    MessageSink previous = set_message_sink([&](const MessageRequest& m) {
        messages.push_back(m.text);
        return int(ANSWER_OK);
    });
    ListHost host;
    QuickRenderValues memory;
    // No sheet answer is queued here, because the test expects quick_render to stop before showing
    // the sheet.
    QuickRenderView view; // one-pane top view: no perspective
    EXPECT_EQ(quick_render(view, &memory, false, &host, nullptr), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"Requires Perspective View Displayed"});
    EXPECT_TRUE(host.outputs.empty());
    set_message_sink(previous);
}

TEST(QuickRender, OkStartsARenderCancelDoesNot)
{
    ListHost host;
    QuickRenderValues memory;
    List objects;
    list_new(&objects);
    Object* ball = new_object();
    list_add_tail(&objects, &ball->node);
    QuickRenderView view;
    view.objects = &objects;
    view.perspectivePresent = true;
    view.viewFrame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    // Each call consumes one queued answer when its sheet shows, so Cancel is queued before the
    // first call and OK before the second.
    answer_sheet(false);
    EXPECT_EQ(quick_render(view, &memory, false, &host, nullptr), 0);
    EXPECT_TRUE(host.outputs.empty());

    answer_sheet(true);
    EXPECT_EQ(quick_render(view, &memory, false, &host, nullptr), 1);
    ASSERT_EQ(host.outputs.size(), 1u);
    // The single output must have reached the background state, which shows that OK started a
    // render.
    EXPECT_EQ(host.outputs[0]->State(), OUTPUT_BACKGROUND);
    EXPECT_EQ(host.outputs[0]->scene.mode, 4u); // the sheet's default: Scanline
    EXPECT_TRUE(memory.valid);
    free_object_list(&objects, nullptr);
}
