// Each phase sorts one small record per element so that equal elements
// become neighbours, then walks the sorted records once.
#include "core/files/object_check.h"

#include "core/kernel/list.h"
#include "core/kernel/memory.h"
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "core/model/object_names.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The list node comes first so that a Node pointer from the sorted list can be cast back to its
// record.
struct CheckRecord {
    Node node;
    float point[3];     // points
    uint16_t number[3]; // edges: point numbers; faces: edge numbers; ascending
    long index;         // the element's own number
};

const CheckRecord* rec(const Node* node)
{
    return reinterpret_cast<const CheckRecord*>(node);
}

int compare_points(const Node* a, const Node* b)
{
    for (int i = 0; i < 3; i++) {
        if (rec(a)->point[i] != rec(b)->point[i])
            return rec(a)->point[i] < rec(b)->point[i] ? -1 : 1;
    }
    // Equal keys fall back to the element number, so among duplicates the earlier element sorts
    // first and reports name the later one as the match.
    return rec(a)->index < rec(b)->index ? -1 : 1;
}

template <int N> int compare_numbers(const Node* a, const Node* b)
{
    for (int i = 0; i < N; i++) {
        if (rec(a)->number[i] != rec(b)->number[i])
            return rec(a)->number[i] < rec(b)->number[i] ? -1 : 1;
    }
    return rec(a)->index < rec(b)->index ? -1 : 1;
}

// Runs the phases for one object and counts the problems found. In report modes each problem is
// shown with OK and Cancel.
class Checker {
public:
    Checker(const Object* object, int mode) : object_(object), mode_(mode) {}

    int run()
    {
        check_points();
        // Each later phase is skipped once the user has cancelled; the count returned covers the
        // problems found up to then.
        if (!cancelled_)
            check_edges();
        if (!cancelled_)
            check_faces();
        if (!cancelled_)
            check_subgroups();
        if (!cancelled_)
            check_bones();
        if (!cancelled_ && problems_ == 0 && mode_ == CHECK_REPORT_OK) {
            MessageRequest request;
            request.text = format("integrity check: object %s, OK", object_->name);
            show_message(request);
        }
        return problems_;
    }

private:
    // Counts the problem and, when reporting, shows it; Cancel ends the check.
    void report(const std::string& text)
    {
        // Problems are counted even in silent mode; only the message is left out.
        problems_++;
        if (mode_ == CHECK_SILENT || cancelled_)
            return;
        MessageRequest request;
        request.text = text;
        request.buttons = MESSAGE_OK_CANCEL;
        if (show_message(request) == ANSWER_CANCEL)
            cancelled_ = true;
    }

    static std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)))
    {
        // Messages longer than 255 characters are cut off.
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        return text;
    }

    // One zeroed record per element, or null after the memory message.
    CheckRecord* records(int count)
    {
        // MEMF_CLEAR leaves unused slots zero, such as number[2] for edges. A failed allocation
        // counts as a problem, and that phase is skipped.
        CheckRecord* array = static_cast<CheckRecord*>(
            mem_alloc(sizeof(CheckRecord) * std::size_t(count), MEMF_CLEAR));
        if (!array)
            report("not enough RAM - integrity check");
        return array;
    }

    // Links the records in element order and sorts them.
    static void sort(List* list, CheckRecord* array, int count, ListCompare compare)
    {
        list_new(list);
        for (int i = 0; i < count; i++)
            list_add_tail(list, &array[i].node);
        list_sort(list, compare);
    }

    // One phase over n elements: fill(record, i) describes element i, the
    // records are sorted by compare and walk(list) reads them in order.
    template <class Fill, class Walk>
    void sorted_phase(int n, ListCompare compare, Fill fill, Walk walk)
    {
        CheckRecord* array = records(n);
        if (!array)
            return;
        for (int i = 0; i < n; i++) {
            fill(array[i], i);
            // The index is set after fill, so fill doesn't need to set it.
            array[i].index = i;
        }
        List list;
        sort(&list, array, n, compare);
        walk(list);
        mem_free(array, sizeof(CheckRecord) * std::size_t(n));
    }

    void check_points()
    {
        const int n = object_->point_count;
        // With fewer than two points there is no pair to compare.
        if (n < 2)
            return;
        auto fill = [this](CheckRecord& r, int i) {
            r.point[0] = object_->points[i].x;
            r.point[1] = object_->points[i].y;
            r.point[2] = object_->points[i].z;
        };
        sorted_phase(n, compare_points, fill, [this](const List& list) {
            // Starts at the second record so that each record is compared with the one before it.
            // Three equal points therefore give two messages, each naming the later point.
            for (Node* node = list.head->next; node && node->next && !cancelled_;
                 node = node->next) {
                const CheckRecord* a = rec(node->prev);
                const CheckRecord* b = rec(node);
                if (a->point[0] == b->point[0] && a->point[1] == b->point[1] &&
                    a->point[2] == b->point[2])
                    report(format("integrity check: object %s, point %ld matches point %ld",
                                  object_->name, b->index, a->index));
            }
        });
    }

    void check_edges()
    {
        const int n = object_->edge_count;
        if (n < 1)
            return;
        auto fill = [this](CheckRecord& r, int i) {
            const Edge& edge = object_->edges[i];
            // Storing the ends in ascending order makes edges 2-5 and 5-2 sort as identical.
            r.number[0] = std::min(edge.p[0], edge.p[1]);
            r.number[1] = std::max(edge.p[0], edge.p[1]);
        };
        sorted_phase(n, compare_numbers<2>, fill, [this](const List& list) {
            for (Node* node = list.head; node->next && !cancelled_; node = node->next) {
                const CheckRecord* r = rec(node);
                if (r->number[0] == r->number[1])
                    report(format("integrity check: object %s, edge %ld has duplicate points %ld",
                                  object_->name, r->index, long(r->number[0])));
                // Each end out of range is its own message, even when both
                // ends name the same number.
                for (int k = 0; k < 2 && !cancelled_; k++) {
                    // Both ends are tested even when the edge is also degenerate.
                    if (r->number[k] >= object_->point_count)
                        report(format("integrity check: object %s, edge %ld has bad point no %ld",
                                      object_->name, r->index, long(r->number[k])));
                }
                const Node* prev = node->prev;
                // The prev->prev test keeps the first record from being compared with the list
                // header.
                if (prev->prev && !cancelled_ && rec(prev)->number[0] == r->number[0] &&
                    rec(prev)->number[1] == r->number[1])
                    report(format("integrity check: object %s, edges %ld,%ld identical",
                                  object_->name, rec(prev)->index, r->index));
            }
        });
    }

    // Whether every end of each of the three edges is an end of one of the
    // other two.
    bool forms_triangle(const uint16_t* numbers) const
    {
        const Edge* e[3];
        for (int i = 0; i < 3; i++)
            e[i] = &object_->edges[numbers[i]];
        for (int i = 0; i < 3; i++) {
            for (int k = 0; k < 2; k++) {
                bool found = false;
                for (int j = 0; j < 3 && !found; j++)
                    found = j != i && (e[j]->p[0] == e[i]->p[k] || e[j]->p[1] == e[i]->p[k]);
                if (!found)
                    return false;
            }
        }
        return true;
    }

    void check_faces()
    {
        const int n = object_->face_count;
        if (n < 1)
            return;
        auto fill = [this](CheckRecord& r, int i) {
            // Sorting a face's edge numbers makes identity independent of their order.
            std::copy(object_->faces[i].e, object_->faces[i].e + 3, r.number);
            std::sort(r.number, r.number + 3);
        };
        sorted_phase(n, compare_numbers<3>, fill, [this](const List& list) {
            for (Node* node = list.head; node->next && !cancelled_; node = node->next) {
                const CheckRecord* r = rec(node);
                const uint16_t* v = r->number;
                for (int k = 0; k < 2 && !cancelled_; k++) {
                    // With sorted numbers, duplicates sit side by side. The second test keeps
                    // {4,4,4} to one message; {2,5,5} reports 5.
                    if (v[k] == v[k + 1] && (k == 0 || v[0] != v[1]))
                        report(
                            format("integrity check: object %s, face %ld has duplicate edges %ld",
                                   object_->name, r->index, long(v[k])));
                }
                bool in_range = true;
                for (int k = 0; k < 3 && !cancelled_; k++) {
                    if (v[k] < object_->edge_count)
                        continue;
                    in_range = false;
                    report(format("integrity check: object %s, face %ld has bad edge no %ld",
                                  object_->name, r->index, long(v[k])));
                }
                // Edges past the edge count have no ends to test.
                if (in_range && !cancelled_ && !forms_triangle(v))
                    report(format("integrity check: object %s, face %ld has inconsistent edges",
                                  object_->name, r->index));
                const Node* prev = node->prev;
                // Only neighbours in sorted order can be identical, so one comparison per record
                // is enough.
                if (prev->prev && !cancelled_ && std::equal(v, v + 3, rec(prev)->number))
                    report(format("integrity check: object %s, faces %ld,%ld identical",
                                  object_->name, rec(prev)->index, r->index));
            }
        });
    }

    void check_subgroups()
    {
        for (Node* node = object_->subgroups.head; node->next && !cancelled_; node = node->next) {
            const Subgroup* subgroup = reinterpret_cast<const Subgroup*>(node);
            for (int i = 0; i < subgroup->face_count; i++) {
                // Only the first bad face number in a subgroup is reported, one message per
                // subgroup.
                if (subgroup->faces[i] >= object_->face_count) {
                    report(format("integrity check: object %s, subgroup %s, bad face number(s)",
                                  object_->name, subgroup->name));
                    break;
                }
            }
        }
    }

    static bool contains(const Subgroup* subgroup, uint16_t face)
    {
        // Linear search over the subgroup's face list.
        return std::find(subgroup->faces, subgroup->faces + subgroup->face_count, face) !=
               subgroup->faces + subgroup->face_count;
    }

    void check_bones()
    {
        const bool first = object_->bone_subgroup1[0] != 0;
        const bool second = object_->bone_subgroup2[0] != 0;
        // The two bone subgroup names must both be set or both be empty.
        if (first != second) {
            report(format("integrity check: object %s, only one bones SG assigned", object_->name));
            return;
        }
        if (!first)
            return;
        const Object* parent = object_->parent;
        // The bones come from the nearest ancestor that has points; ancestors without points are
        // skipped.
        while (parent && parent->point_count == 0)
            parent = parent->parent;
        if (!parent) {
            report(format("integrity check: object %s, no \"bones\" parent object", object_->name));
            return;
        }
        const Subgroup* groups[2] = {find_subgroup(object_->bone_subgroup1, &parent->subgroups),
                                     find_subgroup(object_->bone_subgroup2, &parent->subgroups)};
        const char* names[2] = {object_->bone_subgroup1, object_->bone_subgroup2};
        for (int i = 0; i < 2 && !cancelled_; i++) {
            if (!groups[i])
                report(format("integrity check: object %s, bone subgroup %s doesn't exist",
                              object_->name, names[i]));
        }
        if (!groups[0] || !groups[1] || cancelled_)
            return;
        // On equal face counts the first subgroup counts as the small one; every face of it must
        // be in the large one.
        const Subgroup* small =
            groups[0]->face_count <= groups[1]->face_count ? groups[0] : groups[1];
        const Subgroup* large = small == groups[0] ? groups[1] : groups[0];
        for (int i = 0; i < small->face_count; i++) {
            if (!contains(large, small->faces[i])) {
                // Only the first missing face is reported.
                report(format("integrity check: object %s, large bones SG doesn't contain small",
                              object_->name));
                return;
            }
        }
    }

    const Object* object_;
    int mode_;
    int problems_ = 0;
    bool cancelled_ = false;
};

} // namespace

int check_object(const Object* object, int mode)
{
    return Checker(object, mode).run();
}
