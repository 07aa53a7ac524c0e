// The application's render outputs in progress, owned, stepped in turn: each
// idle pass advances the cursor by one (back to the first after the last)
// and steps the output there, so several renders take turns.
// The picture viewer reaches it as a CRenderOutputList.
#pragma once

#include "app/viewer/render_output_link.h"

#include <vector>

class CQueuedRenderOutput;

class CRenderOutputQueue : public CRenderOutputList {
public:
    CRenderOutputQueue() = default;
    ~CRenderOutputQueue() override;
    CRenderOutputQueue(const CRenderOutputQueue&) = delete;
    CRenderOutputQueue& operator=(const CRenderOutputQueue&) = delete;

    // Takes ownership; the output is stepped from the next idle pass on.
    void Add(CQueuedRenderOutput* output);
    // 0 with no output; else steps the next output in turn and returns 1.
    int StepRenderOutputs();
    // Forgets the output without deleting it (its owner deletes it next).
    void RemoveRenderOutput(CViewerRenderOutput* output) override;
    // Deletes the outputs from the head until the list is empty.
    void DeleteRenderOutputs();

    int Count() const { return static_cast<int>(outputs_.size()); }
    CQueuedRenderOutput* At(int index) const { return outputs_[index]; }
    // The index stepped last; -1 when the next turn is the first output.
    int Cursor() const { return cursor_; }

private:
    std::vector<CQueuedRenderOutput*> outputs_;
    int cursor_ = 0;
};
