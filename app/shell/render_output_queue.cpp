#include "app/shell/render_output_queue.h"

#include "app/shell/queued_render_output.h"

#include <algorithm>

CRenderOutputQueue::~CRenderOutputQueue()
{
    DeleteRenderOutputs();
}

void CRenderOutputQueue::Add(CQueuedRenderOutput* output)
{
    if (output)
        outputs_.push_back(output);
}

int CRenderOutputQueue::StepRenderOutputs()
{
    if (outputs_.empty())
        return 0;
    if (++cursor_ >= Count())
        cursor_ = 0;
    // A step may finish its output, which then removes itself from the list.
    outputs_[cursor_]->Step();
    return 1;
}

void CRenderOutputQueue::RemoveRenderOutput(CViewerRenderOutput* output)
{
    auto it = std::find_if(outputs_.begin(), outputs_.end(), [output](CQueuedRenderOutput* o) {
        return static_cast<CViewerRenderOutput*>(o) == output;
    });
    if (it == outputs_.end())
        return;
    // The cursor follows the output stepped last, so that the next turn goes
    // to the output that would have come next (-1: the first one).
    int index = static_cast<int>(it - outputs_.begin());
    outputs_.erase(it);
    if (index <= cursor_)
        --cursor_;
}

void CRenderOutputQueue::DeleteRenderOutputs()
{
    while (!outputs_.empty()) {
        CQueuedRenderOutput* output = outputs_.front();
        outputs_.erase(outputs_.begin());
        delete output;
    }
    cursor_ = 0;
}
