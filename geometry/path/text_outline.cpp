/*
 * Turns a UTF-8 text into spline objects: `build` scales the font so its cell is 100 units high,
 * gathers every character's glyph contours as cubic `TextSegment`s laid out in a row and centred,
 * then splits them into one run per character. `character_object` makes each run a "CHAR" object
 * whose knots `RunKnots::Build` creates: one knot per segment start, links between them, then
 * handles taken from the cubic controls. `build_text_outlines` wraps `build` so that a
 * `std::bad_alloc` from the vectors becomes "Not enough memory" and 0.
 */
#include "geometry/path/text_outline.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "geometry/path/knot.h"
#include "geometry/path/segment.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The units the font's cell height maps to: scale = 100 / cell_height, so a cell of 2048 font
// units gives about 0.0488 units per font unit.
constexpr double kCellUnits = 100.0;
// A contour whose last segment ends this far from its start gets a
// straight closing segment of its own.
constexpr double kClosingGap = 0.01;
// A handle shorter than this counts as no handle at all in `Build`.
constexpr double kShortHandle = 0.0001;

// Builds a point in the x-z plane; callers pass the glyph's y as z, so the text stands in the
// front view.
Vector at(double x, double z)
{
    Vector v;
    vset(&v, x, 0.0, z);
    return v;
}

// The weighted sum wa·a + wb·b, used to place cubic controls at thirds.
Vector mix(const Vector& a, double wa, const Vector& b, double wb)
{
    Vector v;
    vset(&v, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z);
    return v;
}

// Shifts every point of every segment in x and z; y is left as it is.
void move_all(std::vector<TextSegment>& segments, double dx, double dz)
{
    for (TextSegment& s : segments)
        for (Vector& p : s.points)
            vset(&p, p.x + dx, p.y, p.z + dz);
}

// The knot chains of one character's run of segments, in a knot array of
// its own. The controls are kept as points until the handles are made.
class RunKnots {
public:
    // False after "Too many spline segments for object" or when memory is
    // short (told).
    bool Build(const TextSegment* segments, int count, Object* object);

private:
    // All three arrays start at the knot's own position, so a knot whose controls are never set
    // has zero-length handles; both links start at -1.
    int NewKnot(const Vector& position)
    {
        positions_.push_back(position);
        outControl_.push_back(position);
        inControl_.push_back(position);
        links_.push_back({-1, -1});
        return int(positions_.size()) - 1;
    }
    // Sets only a's next and b's previous, so a chain is built one forward link at a time.
    void Link(int a, int b)
    {
        links_[a].second = b;
        links_[b].first = a;
    }

    std::vector<Vector> positions_, outControl_, inControl_;
    std::vector<std::pair<int, int>> links_; // previous, next
};

// A gap in either x or z of at least 0.01 counts; an end at (5.0, 3.005) against a start at (5.0,
// 3.0) has none, so that end is merged onto the start knot.
bool closing_gap(const TextSegment& last, const Vector& start)
{
    return std::fabs(double(last.points[3].x) - start.x) >= kClosingGap ||
           std::fabs(double(last.points[3].z) - start.z) >= kClosingGap;
}

// The first pass only counts knots, so the element limit is checked before any knot is made;
// `first` tracks the current contour's first segment.
bool RunKnots::Build(const TextSegment* segments, int count, Object* object)
{
    // The knots: every segment's start, and one more where a contour's
    // last segment stops short of its start.
    long knots = count;
    for (int i = 0, first = 0; i < count; ++i) {
        if (segments[i].flags & TEXT_FIRST_OF_CONTOUR)
            first = i;
        if ((segments[i].flags & TEXT_CLOSES_CONTOUR) &&
            closing_gap(segments[i], segments[first].points[0]))
            ++knots;
    }
    if (knots > MAX_ELEMENTS - 1) {
        error_message("Too many spline segments for object");
        return false;
    }
    int contourFirst = -1;
    int current = -1;
    for (int i = 0; i < count; ++i) {
        const TextSegment& s = segments[i];
        // A new chain starts at a contour's first segment, and also after a closed contour
        // (current < 0), even when that flag is missing.
        if (s.flags & TEXT_FIRST_OF_CONTOUR || current < 0) {
            current = NewKnot(s.points[0]);
            contourFirst = current;
        }
        outControl_[current] = s.points[1];
        const bool closes = (s.flags & TEXT_CLOSES_CONTOUR) != 0;
        int next;
        // A closing segment that ends within the gap ends on the chain's first knot, which closes
        // the loop without an extra knot.
        if (closes && !closing_gap(s, positions_[contourFirst])) {
            next = contourFirst;
            // A control on the end point gives the knot no incoming handle.
            const bool onEnd = s.points[2].x == s.points[3].x && s.points[2].z == s.points[3].z;
            inControl_[next] = onEnd ? positions_[next] : s.points[2];
        } else {
            next = NewKnot(s.points[3]);
            inControl_[next] = s.points[2];
        }
        Link(current, next);
        if (closes && next != contourFirst)
            Link(next, contourFirst); // the straight closing segment
        // After a close the next segment always starts a fresh knot.
        current = closes ? -1 : next;
    }

    const int n = int(positions_.size());
    // At least one knot's worth is allocated, so the size is never zero; `MEMF_CLEAR` leaves links
    // and lengths zero where they are not set below.
    auto* array = static_cast<Knot*>(mem_alloc(sizeof(Knot) * size_t(n ? n : 1), MEMF_CLEAR));
    if (!array) {
        error_no_memory();
        return false;
    }
    for (int k = 0; k < n; ++k) {
        Knot& knot = array[k];
        knot.frame.origin = positions_[k];
        vset(&knot.frame.axes.Y, 0.0, 1.0, 0.0);
        knot.flags = KNOT_SPLINE;
        // Link flags are set only where a link exists, so the ends of an unclosed chain carry no
        // previous or next.
        if (links_[k].first >= 0) {
            knot.flags |= KNOT_HAS_PREV;
            knot.prev = uint16_t(links_[k].first);
        }
        if (links_[k].second >= 0) {
            knot.flags |= KNOT_HAS_NEXT;
            knot.next = uint16_t(links_[k].second);
        }
    }
    // The handles of every segment.
    for (int k = 0; k < n; ++k) {
        const int m = links_[k].second;
        if (m < 0)
            continue;
        Knot& a = array[k];
        Knot& b = array[m];
        Vector out, in;
        vsub(&out, &outControl_[k], &a.frame.origin);
        vsub(&in, &inControl_[m], &b.frame.origin);
        double outLength = vlength(&out), inLength = vlength(&in);
        // With both handles short the segment is straight: each handle points along the chord with
        // a third of its length, e.g. knots (0,0,0) and (3,0,0) get handles (1,0,0) and (-1,0,0).
        if (outLength < kShortHandle && inLength < kShortHandle) {
            vsub(&out, &b.frame.origin, &a.frame.origin);
            vsub(&in, &a.frame.origin, &b.frame.origin);
            outLength = inLength = vlength(&out) / 3.0;
        } else if (outLength < kShortHandle) {
            vsub(&out, &inControl_[m], &a.frame.origin);
            outLength = 0.0;
        } else if (inLength < kShortHandle) {
            vsub(&in, &outControl_[k], &b.frame.origin);
            inLength = 0.0;
        }
        vnormalize(&out);
        vnormalize(&in);
        // The outgoing handle's direction is the start knot's Z axis, the incoming one's the end
        // knot's X axis, with the lengths stored apart.
        a.frame.axes.Z = out;
        a.lengths[KNOT_SIDE_Z] = float(outLength);
        b.frame.axes.X = in;
        b.lengths[KNOT_SIDE_X] = float(inLength);
    }
    // Each segment's arc length is stored on its start knot; X points back along the incoming
    // handle, so a dot near -1 means a smooth knot, and -0.99 lets a bend of about 8 degrees pass
    // as smooth.
    for (int k = 0; k < n; ++k) {
        Knot& a = array[k];
        const int m = links_[k].second;
        if (m >= 0) {
            const Knot& b = array[m];
            a.lengths[KNOT_SEGMENT] =
                bezier_segment_arclength(&a.frame.origin, &a.frame.axes.Z, a.lengths[KNOT_SIDE_Z],
                                         &b.frame.origin, &b.frame.axes.X, b.lengths[KNOT_SIDE_X]);
        }
        // Handles that do not run opposite each other make a corner.
        if ((a.flags & KNOT_LINKED) == KNOT_LINKED &&
            vdot(&a.frame.axes.X, &a.frame.axes.Z) > -0.99)
            a.flags |= KNOT_DISCONTINUOUS;
    }
    // The object takes the knot array; `n` stays within `uint16_t` because of the limit check at
    // the start.
    object->knots = array;
    object->knot_count = uint16_t(n);
    return true;
}

// Origin at the centre of the run's box, size its half extents.
void place_object(Object* object, const TextSegment* segments, int count)
{
    // The box covers the controls as well as the ends, so it can be larger than the curve; a run
    // always has at least one segment.
    double minX = segments[0].points[0].x, maxX = minX;
    double minZ = segments[0].points[0].z, maxZ = minZ;
    for (int i = 0; i < count; ++i)
        for (const Vector& p : segments[i].points) {
            minX = std::min(minX, double(p.x));
            maxX = std::max(maxX, double(p.x));
            minZ = std::min(minZ, double(p.z));
            maxZ = std::max(maxZ, double(p.z));
        }
    // The knots are built from the same unshifted points; only the object's origin and size are
    // set here.
    vset(&object->frame.origin, (minX + maxX) / 2.0, 0.0, (minZ + maxZ) / 2.0);
    object->size.x = float((maxX - minX) / 2.0);
    object->size.z = float((maxZ - minZ) / 2.0);
}

// With a holder (the axis when there is only one character) that object is renamed "CHAR" and
// reused; on failure only an object made here is freed, and the holder is left to the caller.
Object* character_object(Object* holder, const TextSegment* segments, int count)
{
    Object* object = holder ? holder : new_named_object("CHAR");
    if (!object) {
        error_no_memory();
        return nullptr;
    }
    set_name_field(object->name, "CHAR");
    object->type |= TYPE_PATH;
    place_object(object, segments, count);
    RunKnots knots;
    if (!knots.Build(segments, count, object)) {
        if (!holder)
            free_object(object, nullptr);
        return nullptr;
    }
    return object;
}

// An unopened face or a cell height of 0 or less returns 0 without a message.
int build(List* out, const char* text, CFontFace& face)
{
    const FontMetrics& metrics = face.Metrics();
    if (!face.IsOpen() || metrics.cell_height <= 0)
        return 0;
    const double scale = kCellUnits / metrics.cell_height;
    std::vector<TextSegment> segments;
    double total = 0.0;
    // Code points whose glyph cannot be read add neither segments nor advance.
    for (uint32_t code : utf8_code_points(text)) {
        GlyphOutline glyph;
        if (!face.Glyph(code, &glyph))
            continue;
        std::vector<TextSegment> glyphSegments = glyph_segments(glyph, scale);
        segments.insert(segments.end(), glyphSegments.begin(), glyphSegments.end());
        // Everything so far moves left by the glyph's increment, so the
        // last character ends at the origin.
        move_all(segments, -glyph.advance_x * scale, glyph.advance_y * scale);
        total += glyph.advance_x * scale;
    }
    if (segments.empty()) {
        error_message("The text has no outlines in this font");
        return 0;
    }
    // Centres the row: two glyphs of advance 60 end the loop at origins -120 and -60, and the
    // shift of total / 2 = 60 moves them to -60 and 0, spanning -60 to 60; z moves by half of
    // descent minus ascent.
    move_all(segments, total / 2.0, (metrics.descent - metrics.ascent) / 2.0 * scale);

    // The runs of the characters.
    std::vector<std::pair<int, int>> runs;
    // A run starts at index 0 and at each segment flagged first of its character; its length is
    // the next run's start minus its own.
    for (int i = 0; i < int(segments.size()); ++i)
        if (i == 0 || (segments[i].flags & TEXT_FIRST_OF_CHARACTER))
            runs.push_back({i, 0});
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const int end = r + 1 < runs.size() ? runs[r + 1].first : int(segments.size());
        runs[r].second = end - runs[r].first;
    }
    Object* axis = new_named_object("AXIS");
    if (!axis) {
        error_no_memory();
        return 0;
    }
    // A single run turns the axis object itself into the character, so no "AXIS" parent is left.
    if (runs.size() == 1) {
        if (!character_object(axis, segments.data(), runs[0].second)) {
            free_object(axis, nullptr);
            return 0;
        }
    } else {
        for (const auto& [first, count] : runs) {
            Object* character = character_object(nullptr, segments.data() + first, count);
            if (!character) {
                free_object(axis, nullptr);
                return 0;
            }
            character->parent = axis;
            list_add_tail(&axis->children, &character->node);
        }
    }
    // The object is appended only after every character has been built.
    list_add_tail(out, &axis->node);
    return 1;
}

} // namespace

// Controls are kept in the (x, y) of the font, scaled, with y mapped to z.
std::vector<TextSegment> glyph_segments(const GlyphOutline& glyph, double scale)
{
    std::vector<TextSegment> segments;
    bool firstOfCharacter = true;
    for (const GlyphContour& contour : glyph.contours) {
        const std::size_t contourStart = segments.size();
        Vector current = at(contour.start.x * scale, contour.start.y * scale);
        auto add = [&](const Vector& c1, const Vector& c2, const Vector& end) {
            segments.push_back({{current, c1, c2, end}, 0});
            current = end;
        };
        for (const GlyphRecord& record : contour.records) {
            const std::size_t n = record.points.size();
            // Quadratic points are off-curve controls with an implied on-curve point halfway
            // between neighbours, the last point being the end; for [c0, c1, e] the pieces run to
            // mid(c0, c1) and then to e, each cubic control two thirds of the way from its end
            // towards the quadratic control. A quadratic record with fewer than two points is read
            // as lines.
            if (record.kind == GLYPH_QSPLINE && n >= 2) {
                for (std::size_t j = 0; j + 1 < n; ++j) {
                    const Vector control =
                        at(record.points[j].x * scale, record.points[j].y * scale);
                    Vector end;
                    if (j + 2 == n)
                        end = at(record.points[n - 1].x * scale, record.points[n - 1].y * scale);
                    else
                        end = at((record.points[j].x + record.points[j + 1].x) / 2.0 * scale,
                                 (record.points[j].y + record.points[j + 1].y) / 2.0 * scale);
                    add(mix(current, 1.0 / 3.0, control, 2.0 / 3.0),
                        mix(end, 1.0 / 3.0, control, 2.0 / 3.0), end);
                }
                continue;
            }
            for (const GlyphPoint& p : record.points) {
                const Vector end = at(p.x * scale, p.y * scale);
                add(mix(current, 2.0 / 3.0, end, 1.0 / 3.0),
                    mix(end, 2.0 / 3.0, current, 1.0 / 3.0), end);
            }
        }
        // A contour that gave no segments gets no flags, and the first-of-character mark passes to
        // the next contour that does.
        if (segments.size() == contourStart)
            continue;
        segments[contourStart].flags |= TEXT_FIRST_OF_CONTOUR;
        if (firstOfCharacter)
            segments[contourStart].flags |= TEXT_FIRST_OF_CHARACTER;
        firstOfCharacter = false;
        // The last segment of the contour carries the close flag, which `Build` tests as non-zero.
        segments.back().flags |= TEXT_CLOSES_CONTOUR;
    }
    return segments;
}

int build_text_outlines(List* out, const char* text, CFontFace& face)
{
    // `std::bad_alloc` from the vectors in `build` becomes "Not enough memory" and 0.
    try {
        return build(out, text, face);
    } catch (const std::bad_alloc&) {
        error_no_memory();
        return 0;
    }
}
