// Painting the timeline: the boxes of the names, labels, frame header and
// grid, the frame numbers written upwards, the actors' names and layers,
// every visible bar in its colours and the grey pending marker.
#include "editors/stage/action/window/action_wnd.h"

#include "core/model/actor.h"
#include "core/model/bar.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstring>

namespace {

struct BarColours {
    QColor face;
    QColor shadow;
    QColor light;
};

const BarColours kRed{{255, 51, 51}, {153, 0, 0}, {255, 153, 153}};
const BarColours kMarker{{204, 204, 204}, {153, 153, 153}, {255, 255, 255}};
const QColor kTransitionFace{255, 153, 51};
const QColor kTransitionEdge{153, 102, 0};

// The colours of a bar type; false for types that are not drawn.
bool bar_colours(unsigned type, BarColours* out)
{
    switch (type) {
    case BAR_OBJECT_FILE:
    case BAR_GLOBALS:
    case BAR_LIGHT:
    case BAR_AXIS:
    case BAR_CAMERA:
        *out = kRed;
        return true;
    case BAR_POSITION:
        *out = {{51, 255, 51}, {0, 153, 0}, {153, 255, 153}};
        return true;
    case BAR_ALIGNMENT:
    case BAR_EFFECT:
        *out = {{51, 51, 255}, {0, 0, 153}, {153, 153, 255}};
        return true;
    case BAR_SIZE:
        *out = {{255, 51, 255}, {153, 0, 153}, {255, 153, 255}};
        return true;
    case BAR_ASSOCIATION:
        *out = {{255, 51, 153}, {153, 0, 102}, {255, 153, 153}};
        return true;
    case BAR_FOLLOW_PATH:
        *out = {{255, 255, 51}, {153, 153, 0}, {255, 255, 153}};
        return true;
    case BAR_ALIGN_TO_PATH:
        *out = {{51, 255, 255}, {0, 153, 153}, {153, 255, 255}};
        return true;
    case BAR_TRACK:
        *out = {{51, 153, 255}, {0, 102, 153}, {153, 153, 255}};
        return true;
    default:
        return false;
    }
}

QRect qrect(const TimelineRect& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// A 3-D box: light on the left and top, shadow on the right and bottom.
void box(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(bottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

// A bar's box in one colour scheme: raised when not selected, pressed
// (face 2 pixels in, inner shadow at the left and top) when selected.
void draw_bar_box(QPainter& p, const QRect& rect, const BarColours& colours, bool selected)
{
    const int inset = selected ? 2 : 1;
    p.fillRect(rect.adjusted(inset, inset, -inset, -inset), colours.face);
    box(p, rect, colours.light, colours.shadow);
    if (selected)
        box(p, rect.adjusted(1, 1, -1, -1), colours.shadow, colours.light);
}

// One bar (or the marker, bar null) in rect, kept within clip. Left of
// splitX (a transition's start, -1 for none) the bar takes the transition's
// face and its edge colour wherever the shadow colour stands.
void draw_bar(QPainter& p, const QRect& rect, const QRect& clip, const Bar* bar, bool selected,
              int splitX)
{
    BarColours colours = kMarker;
    if (bar && !bar_colours(bar_type(bar), &colours))
        return;
    const BarColours transition{kTransitionFace, kTransitionEdge, colours.light};
    p.save();
    if (splitX <= rect.left()) {
        p.setClipRect(clip);
        draw_bar_box(p, rect, colours, selected);
    } else if (splitX > rect.right()) {
        p.setClipRect(clip);
        draw_bar_box(p, rect, transition, selected);
    } else {
        const QRect before(rect.left(), rect.top(), splitX - rect.left(), rect.height());
        const QRect after(splitX, rect.top(), rect.right() - splitX + 1, rect.height());
        p.setClipRect(clip.intersected(before));
        draw_bar_box(p, rect, transition, selected);
        p.setClipRect(clip.intersected(after));
        draw_bar_box(p, rect, colours, selected);
    }
    p.restore();
}

} // namespace

void CActionWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (view.rect.empty() || !view.metrics.valid)
        return;
    const TimelineMetrics& m = view.metrics;
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    p.setFont(font);
    const QRect rect = qrect(view.rect);
    box(p, rect, shadow, light); // sunken
    const int left = view.rect.left + 1;
    const int top = view.rect.top + 1;
    const int x0 = view.rect.left + m.leftMargin;
    box(p, QRect(left, top, m.leftMargin - 2, m.headerHeight - 2), light, shadow);

    // Header boxes and frame numbers, written upwards with the units on
    // the lowest of four digit lines.
    for (int j = 0; j < view.columns; ++j) {
        const int cx = x0 + j * m.columnWidth;
        box(p, QRect(cx, top, m.columnWidth, 4 * m.digitHeight + 4), light, shadow);
        for (int i = 0; i < 10; ++i) {
            int f = view.firstFrame + 10 * j + i;
            for (int line = 3; line >= 0 && f > 0; --line, f /= 10) {
                const QRect cell(cx + i * m.digitWidth, view.rect.top + 3 + line * m.digitHeight,
                                 m.digitWidth, m.digitHeight);
                p.setPen(Qt::black);
                p.drawText(cell, Qt::AlignCenter, QString(QChar('0' + f % 10)));
            }
        }
    }

    // The rows: boxes, labels, the actor's name and layer, its bars.
    Node* node = state.actors.head;
    for (int r = 0; r < view.firstRow && node->next; ++r)
        node = node->next;
    bool rowsEnded = false; // past the "<new>" row
    for (int r = view.firstRow; r < view.firstRow + view.rows; ++r) {
        const int y = row_top(view, r);
        const QRect nameBox(left, y, m.nameWidth + 2, m.rowHeight);
        box(p, nameBox, light, shadow);
        box(p, QRect(left + m.nameWidth + 2, y, m.labelWidth + 2, m.rowHeight), light, shadow);
        for (int j = 0; j < view.columns; ++j)
            box(p, QRect(x0 + j * m.columnWidth, y, m.columnWidth, m.rowHeight), light, shadow);
        // Rows below "<new>" show their empty boxes only.
        if (rowsEnded)
            continue;
        Actor* actor = node->next ? reinterpret_cast<Actor*>(node) : nullptr;
        p.setPen(Qt::black);
        for (int k = 0; k < TIMELINE_TRACKS && actor; ++k)
            p.drawText(QRect(view.rect.left + m.nameWidth + 5, y + k * m.labelHeight, m.labelWidth,
                             m.labelHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, kTrackLabels[k]);
        p.save();
        p.setClipRect(nameBox);
        p.drawText(nameBox, Qt::AlignCenter, actor ? QString::fromLatin1(actor->name) : "<new>");
        if (actor && actor == state.live.currentActor) {
            const QFontMetrics fm(font);
            QRect around =
                fm.boundingRect(nameBox, Qt::AlignCenter, actor->name).adjusted(-2, -2, 2, 2);
            if (around.width() > 1 && around.height() > 1) {
                QPen dotted(Qt::black);
                dotted.setStyle(Qt::DotLine);
                p.setPen(dotted);
                p.drawRect(around);
                p.setPen(Qt::black);
            }
        }
        if (actor && std::strcmp(actor->name, GLOBALS_ACTOR_NAME) != 0)
            p.drawText(nameBox.adjusted(0, 0, -2, -1), Qt::AlignRight | Qt::AlignBottom,
                       QString::asprintf("layer:%02d", actor->layer));
        p.restore();
        if (!actor) {
            rowsEnded = true;
            continue;
        }
        const int lastShown = view.firstFrame + 10 * view.columns;
        for (int k = 0; k < TIMELINE_TRACKS; ++k) {
            TimelineRect strip;
            if (!cell_rect(view, &strip, r, k, view.firstFrame, lastShown - 1))
                continue;
            for (Node* b = actor->bars[k].head; b->next; b = b->next) {
                const Bar* bar = reinterpret_cast<const Bar*>(b);
                if (bar->start >= lastShown)
                    break;
                TimelineRect cell;
                if (!cell_rect(view, &cell, r, k, bar->start, bar->end))
                    continue;
                const int split = transition_split_x(view, bar);
                draw_bar(p, qrect(cell), qrect(strip), bar,
                         is_bar_selected(state.live.selection, bar), split);
            }
        }
        node = node->next;
    }

    // The pending marker, without end caps where its cell was cut.
    const PendingMarker& marker = state.live.marker;
    TimelineRect cell, strip;
    if (marker.set() &&
        cell_rect(view, &cell, marker.row, marker.track, marker.start, marker.end) &&
        cell_rect(view, &strip, marker.row, marker.track, view.firstFrame,
                  view.firstFrame + 10 * view.columns - 1)) {
        QRect shown = qrect(cell);
        if (marker.start < view.firstFrame)
            shown.setLeft(shown.left() - 8);
        if (marker.end >= view.firstFrame + 10 * view.columns)
            shown.setRight(shown.right() + 8);
        draw_bar(p, shown, qrect(strip), nullptr, true, -1);
    }
}
