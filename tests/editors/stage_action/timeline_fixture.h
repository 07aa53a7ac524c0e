// A timeline laid out with made-up text sizes, and a small list of actors
// to hit-test, for the tests of the timeline model.
#pragma once

#include "editors/stage/action/timeline.h"

#include <cstring>
#include <utility>
#include <vector>

// Digits 7 x 10, labels 5 pixels a letter and 12 high, names 9 a letter:
// dw 8, dh 10, lw 27, lh 12, nw 153; H 46, R 112, C 82, L 186.
inline TextSize fake_measure(const char* text)
{
    const int n = int(std::strlen(text));
    if (n == 1 && text[0] >= '0' && text[0] <= '9')
        return {7, 10};
    if (text[0] == 'W')
        return {9 * n, 12};
    return {5 * n, 12};
}

inline TimelineView make_view(int columns, int rows, int frameCount = 100, int actorCount = 3)
{
    TimelineView view;
    view.metrics = measure_timeline(fake_measure);
    view.frameCount = frameCount;
    view.actorCount = actorCount;
    const TimelineMetrics& m = view.metrics;
    layout_timeline(&view, {10, 20, 10 + m.leftMargin + columns * m.columnWidth + 5,
                            20 + m.headerHeight + rows * m.rowHeight + 7});
    return view;
}

// A list of actors whose track 1 holds the given bars (start, end).
struct ActorsFixture {
    List list;
    ActorsFixture(int actors, const std::vector<std::pair<int, int>>& bars)
    {
        list_new(&list);
        for (int i = 0; i < actors; ++i) {
            Actor* actor = new_actor();
            list_add_tail(&list, &actor->node);
        }
        Actor* second = reinterpret_cast<Actor*>(list.head->next);
        for (auto [s, e] : bars) {
            Bar* bar = new_bar(BAR_POSITION, nullptr);
            bar->start = uint16_t(s);
            bar->end = uint16_t(e);
            list_add_tail(&second->bars[1], &bar->node);
        }
    }
    ~ActorsFixture() { free_actor_list(&list); }
    Actor* actor(int index)
    {
        Node* node = list.head;
        while (index-- > 0)
            node = node->next;
        return reinterpret_cast<Actor*>(node);
    }
};
