#include "editors/common/group_motion.h"

#include "core/kernel/messages.h"
#include "core/model/object_cache.h"
#include "editors/common/transform_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

struct V3 {
    double x, y, z;
};
V3 v(const Vector& a)
{
    return {a.x, a.y, a.z};
}
V3 operator-(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator+(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(double s, V3 a)
{
    return {s * a.x, s * a.y, s * a.z};
}
double dot(V3 a, V3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 cross(V3 a, V3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(V3 a)
{
    return std::sqrt(dot(a, a));
}
V3 axis_of(const AxisFrame& f, int k)
{
    return v(k == 0 ? f.axes.X : k == 1 ? f.axes.Y : f.axes.Z);
}
V3 world_axis(int k)
{
    return {k == 0 ? 1.0 : 0.0, k == 1 ? 1.0 : 0.0, k == 2 ? 1.0 : 0.0};
}

bool is_ancestor_or_self(const MotionNode* a, const MotionNode* n)
{
    for (; n; n = n->parent)
        if (n == a)
            return true;
    return false;
}

// The rotation vector that turns frame `from` toward `to`: half the sum of
// the cross products of the axes is sin(angle) times the unit axis.
V3 orientation_error(const AxisFrame& from, const AxisFrame& to)
{
    V3 e{0, 0, 0};
    for (int k = 0; k < 3; ++k)
        e = e + cross(axis_of(from, k), axis_of(to, k));
    e = 0.5 * e;
    const double s = length(e);
    if (s < 0.0001)
        return {0, 0, 0};
    double angle;
    if (s >= 1)
        angle = M_PI / 2;
    else if (s >= 0.707107)
        angle = M_PI / 2 - std::atan(std::sqrt(1 - s * s) / s);
    else
        angle = std::asin(s);
    return (angle / s) * e;
}

// One row of a linear system over the chain's variables, with its target.
struct Row {
    std::vector<double> a;
    double b = 0;
};

// A derivative of a node's origin (rows of kind "position along dir") or
// orientation ("turn about dir") with respect to every variable.
//
// The variables of a chain node j are a rotation vector w_j about its own
// origin o_j, in world axes. Turning by w_j moves every point p of j's
// subtree by w_j x (p - o_j) and turns every axis there by w_j x a. Hence:
// - the origin of node i moves along a unit direction d by
//   d . (w_j x (o_i - o_j)) = w_j . ((o_i - o_j) x d) for each strict
//   ancestor j of i (j's own turn leaves its origin in place);
// - node i turns about d by w_j . d for each j that is i or an ancestor.
// Freeze bits then give: movement along world X/Y/Z (9-11) the position
// rows with d = world axis; movement along the object's own axes (3-5)
// position rows with d = the node's current axis; rotation about world axes
// (6-8) turn rows with d = world axis; rotation about its own axes (0-2)
// turn rows with d = the node's current axis. Bits 12-14 hold the joint to
// the parent: its turn relative to the parent about the node's own X, Y, Z
// axes, a row on the node's own variables alone. A fixed picked node gets
// three world position and three world turn rows.
Row position_row(const MotionChain& c, const MotionNode* i, V3 d)
{
    Row r;
    r.a.assign(c.variables, 0.0);
    for (const MotionNode* j = i->parent; j; j = j->parent) {
        if (j->var < 0)
            continue;
        const V3 g = cross(v(i->current.origin) - v(j->current.origin), d);
        r.a[j->var] = g.x;
        r.a[j->var + 1] = g.y;
        r.a[j->var + 2] = g.z;
    }
    return r;
}

Row turn_row(const MotionChain& c, const MotionNode* i, V3 d)
{
    Row r;
    r.a.assign(c.variables, 0.0);
    for (const MotionNode* j = i; j; j = j->parent) {
        if (j->var < 0)
            continue;
        r.a[j->var] = d.x;
        r.a[j->var + 1] = d.y;
        r.a[j->var + 2] = d.z;
    }
    return r;
}

// The turn of a node relative to its parent about d: its own variables only.
Row joint_row(const MotionChain& c, const MotionNode* i, V3 d)
{
    Row r;
    r.a.assign(c.variables, 0.0);
    if (i->var >= 0) {
        r.a[i->var] = d.x;
        r.a[i->var + 1] = d.y;
        r.a[i->var + 2] = d.z;
    }
    return r;
}

// The hard rows; each target drives its quantity back to the initial value.
std::vector<Row> hard_rows(const MotionChain& c)
{
    std::vector<Row> rows;
    for (const auto& up : c.nodes) {
        const MotionNode* n = up.get();
        if (!(n->flags & MOTION_CHAIN))
            continue;
        uint16_t w = n->constraint;
        if (n->flags & MOTION_FIXED)
            w |= FREEZE_MOVE_WORLD | FREEZE_ROT_WORLD;
        const V3 drift = v(n->initial.origin) - v(n->current.origin);
        const V3 turn = orientation_error(n->current, n->initial);
        V3 joint_turn = turn;
        if (n->parent)
            joint_turn = turn - orientation_error(n->parent->current, n->parent->initial);
        for (int k = 0; k < 3; ++k) {
            const V3 world = world_axis(k);
            const V3 own = axis_of(n->current, k);
            if (w & (0x0200 << k)) {
                Row r = position_row(c, n, world);
                r.b = dot(drift, world);
                rows.push_back(std::move(r));
            }
            if (w & (0x0008 << k)) {
                Row r = position_row(c, n, own);
                r.b = dot(drift, own);
                rows.push_back(std::move(r));
            }
            if (w & (0x0040 << k)) {
                Row r = turn_row(c, n, world);
                r.b = dot(turn, world);
                rows.push_back(std::move(r));
            }
            if (w & (0x0001 << k)) {
                Row r = turn_row(c, n, own);
                r.b = dot(turn, own);
                rows.push_back(std::move(r));
            }
            if (w & (FREEZE_JOINT_X << k)) {
                Row r = joint_row(c, n, own);
                r.b = dot(joint_turn, own);
                rows.push_back(std::move(r));
            }
        }
    }
    return rows;
}

double row_dot(const std::vector<double>& a, const std::vector<double>& b)
{
    double s = 0;
    for (size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

// Gram-Schmidt: rows whose remainder is at most 0.001 of their length drop.
std::vector<std::vector<double>> orthonormal_basis(const std::vector<Row>& rows)
{
    std::vector<std::vector<double>> q;
    for (const Row& r : rows) {
        std::vector<double> u = r.a;
        const double first = std::sqrt(row_dot(u, u));
        for (const auto& e : q) {
            const double s = row_dot(u, e);
            for (size_t i = 0; i < u.size(); ++i)
                u[i] -= s * e[i];
        }
        const double rest = std::sqrt(row_dot(u, u));
        if (first == 0 || rest <= 0.001 * first)
            continue;
        for (double& x : u)
            x /= rest;
        q.push_back(std::move(u));
    }
    return q;
}

// Removes from a the components along the orthonormal rows q.
void project_out(std::vector<double>& a, const std::vector<std::vector<double>>& q)
{
    for (const auto& e : q) {
        const double s = row_dot(a, e);
        for (size_t i = 0; i < a.size(); ++i)
            a[i] -= s * e[i];
    }
}

// The smallest solution of rows (each row a . x = b in the least-squares
// sense) within the space orthogonal to q: x = At y with (A At + lambda) y = b,
// solved by Gaussian elimination with partial pivoting.
std::vector<double> solve_rows(std::vector<Row> rows, const std::vector<std::vector<double>>& q,
                               int n)
{
    std::vector<double> x(n, 0.0);
    const size_t m = rows.size();
    if (m == 0)
        return x;
    for (Row& r : rows)
        project_out(r.a, q);
    std::vector<std::vector<double>> g(m, std::vector<double>(m + 1, 0.0));
    double scale = 0;
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < m; ++j) {
            g[i][j] = row_dot(rows[i].a, rows[j].a);
            scale = std::max(scale, std::fabs(g[i][j]));
        }
    const double lambda = 1e-6 * (scale > 0 ? scale : 1);
    for (size_t i = 0; i < m; ++i) {
        g[i][i] += lambda;
        g[i][m] = rows[i].b;
    }
    for (size_t c = 0; c < m; ++c) {
        size_t p = c;
        for (size_t r = c + 1; r < m; ++r)
            if (std::fabs(g[r][c]) > std::fabs(g[p][c]))
                p = r;
        std::swap(g[c], g[p]);
        if (g[c][c] == 0)
            continue;
        for (size_t r = c + 1; r < m; ++r) {
            const double f = g[r][c] / g[c][c];
            for (size_t k = c; k <= m; ++k)
                g[r][k] -= f * g[c][k];
        }
    }
    std::vector<double> y(m, 0.0);
    for (size_t i = m; i-- > 0;) {
        double s = g[i][m];
        for (size_t k = i + 1; k < m; ++k)
            s -= g[i][k] * y[k];
        y[i] = g[i][i] != 0 ? s / g[i][i] : 0;
    }
    for (size_t i = 0; i < m; ++i)
        for (int k = 0; k < n; ++k)
            x[k] += rows[i].a[k] * y[i];
    return x;
}

// Turns every chain node by its rotation vector about its origin, carrying
// the frames below it; parents first, so each turn uses the frames as the
// turns above left them.
void apply_node_rotations(MotionChain* c, const std::vector<double>& w)
{
    for (const auto& up : c->nodes) {
        MotionNode* n = up.get();
        if (n->var < 0)
            continue;
        const V3 r{w[n->var], w[n->var + 1], w[n->var + 2]};
        const double angle = length(r);
        if (angle < 1e-12)
            continue;
        const Vector axis{float(r.x / angle), float(r.y / angle), float(r.z / angle)};
        const Vector centre = n->current.origin;
        Transform tf;
        transform_rotation(&tf, &axis, angle, &centre);
        for (const auto& other : c->nodes)
            if (is_ancestor_or_self(n, other.get()))
                transform_frame(&tf, &other->current);
    }
}

std::vector<Row> goal_rows(const MotionChain& c, const AxisFrame& target)
{
    std::vector<Row> rows;
    const MotionNode* m = c.moving;
    if (c.move) {
        const V3 err = v(target.origin) - v(m->current.origin);
        for (int k = 0; k < 3; ++k) {
            Row r = position_row(c, m, world_axis(k));
            r.b = dot(err, world_axis(k));
            rows.push_back(std::move(r));
        }
    }
    if (c.rotate) {
        const V3 err = orientation_error(m->current, target);
        for (int k = 0; k < 3; ++k) {
            Row r = turn_row(c, m, world_axis(k));
            r.b = dot(err, world_axis(k));
            rows.push_back(std::move(r));
        }
    }
    return rows;
}

bool frames_differ(const AxisFrame& a, const AxisFrame& b)
{
    return std::memcmp(&a, &b, sizeof a) != 0;
}

} // namespace

bool freeze_word_frozen(uint16_t word)
{
    return (word & FREEZE_MOVE_WORLD) == FREEZE_MOVE_WORLD ||
           (word & FREEZE_MOVE_LOCAL) == FREEZE_MOVE_LOCAL;
}

uint16_t constraint_from_freeze(uint16_t word)
{
    if ((word & FREEZE_MOVE_WORLD) == FREEZE_MOVE_WORLD)
        word &= ~FREEZE_MOVE_LOCAL;
    if ((word & FREEZE_MOVE_LOCAL) == FREEZE_MOVE_LOCAL)
        word &= ~FREEZE_MOVE_WORLD;
    if ((word & FREEZE_ROT_LOCAL) == FREEZE_ROT_LOCAL)
        word &= ~FREEZE_ROT_WORLD;
    if ((word & FREEZE_ROT_WORLD) == FREEZE_ROT_WORLD)
        word &= ~FREEZE_ROT_LOCAL;
    return word;
}

int build_axisobjlist(MotionChain* chain, const List* picked, FreezeWordOf freeze, void* context)
{
    chain->nodes.clear();
    chain->root = chain->moving = nullptr;
    const Object* top = nullptr;
    for (Node* n = picked->head; n && n->next; n = n->next) {
        const Object* o = pick_node_object(n);
        if (freeze && freeze_word_frozen(freeze(o, context))) {
            char text[80];
            std::snprintf(text, sizeof text, "Attempting to move frozen object: %s", o->name);
            error_message(text);
            return 0;
        }
        const Object* t = o;
        while (t->parent)
            t = t->parent;
        if (top && t != top) {
            error_message("Objects must be in the same group");
            return 0;
        }
        top = t;
    }
    if (!top) {
        error_message("build_axisobjlist(): can't find moving object");
        return 0;
    }
    // Nodes for the whole tree under the top ancestor, depth first.
    Object* root = const_cast<Object*>(top);
    for (Object* o = root; o; o = next_in_subtree(o, root)) {
        auto node = std::make_unique<MotionNode>();
        node->object = o;
        node->constraint = freeze ? constraint_from_freeze(freeze(o, context)) : 0;
        node->initial = node->current = node->saved = o->frame;
        for (Node* n = picked->head; n && n->next; n = n->next)
            if (pick_node_object(n) == o)
                node->flags |= MOTION_FIXED;
        for (auto& p : chain->nodes)
            if (p->object == o->parent) {
                node->parent = p.get();
                p->children.push_back(node.get());
            }
        chain->nodes.push_back(std::move(node));
    }
    chain->root = chain->nodes.front().get();
    const Object* first = pick_node_object(picked->head);
    for (auto& n : chain->nodes) {
        if (n->object == first) {
            n->flags = static_cast<uint16_t>((n->flags & ~MOTION_FIXED) | MOTION_MOVING);
            chain->moving = n.get();
        }
    }
    if (!chain->moving) {
        error_message("build_axisobjlist(): can't find moving object");
        chain->nodes.clear();
        return 0;
    }
    return 1;
}

void reroot_chain(MotionChain* chain)
{
    MotionNode* base = nullptr;
    for (auto& n : chain->nodes)
        if (freeze_word_frozen(n->constraint)) {
            base = n.get();
            break;
        }
    if (!base) {
        chain->root->constraint |= FREEZE_MOVE_WORLD;
        return;
    }
    if (base == chain->root)
        return;
    // Reverse the path from base to the root: each node goes under its
    // former child, and the turn that joined them now turns the other way.
    std::vector<MotionNode*> path;
    for (MotionNode* n = base; n; n = n->parent)
        path.push_back(n);
    for (size_t i = path.size() - 1; i > 0; --i) {
        MotionNode* up = path[i];
        MotionNode* down = path[i - 1];
        auto& kids = up->children;
        kids.erase(std::remove(kids.begin(), kids.end(), down), kids.end());
        down->children.push_back(up);
        up->parent = down;
        up->flags |= MOTION_REROOTED;
        const uint16_t a = up->constraint & FREEZE_JOINT, b = down->constraint & FREEZE_JOINT;
        up->constraint = static_cast<uint16_t>((up->constraint & ~FREEZE_JOINT) | b);
        down->constraint = static_cast<uint16_t>((down->constraint & ~FREEZE_JOINT) | a);
    }
    base->parent = nullptr;
    chain->root = base;
    // Keep the node order a pre-order of the new tree.
    std::vector<std::unique_ptr<MotionNode>> old;
    old.swap(chain->nodes);
    std::vector<MotionNode*> stack{base};
    while (!stack.empty()) {
        MotionNode* n = stack.back();
        stack.pop_back();
        for (auto& p : old)
            if (p.get() == n)
                chain->nodes.push_back(std::move(p));
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(*it);
    }
}

void layout_chain(MotionChain* chain)
{
    for (auto& n : chain->nodes) {
        if ((n->flags & (MOTION_MOVING | MOTION_FIXED)) || (n->constraint & 0x0fff))
            for (MotionNode* a = n.get(); a; a = a->parent)
                a->flags |= MOTION_CHAIN;
    }
    chain->variables = 0;
    for (auto& n : chain->nodes) {
        n->var = -1;
        if (n->flags & MOTION_CHAIN) {
            n->var = chain->variables;
            chain->variables += 3;
        }
    }
}

int begin_group_motion(MotionChain* chain, const List* picked, int move, int rotate,
                       FreezeWordOf freeze, void* context)
{
    chain->move = move;
    chain->rotate = rotate;
    if (!build_axisobjlist(chain, picked, freeze, context))
        return 0;
    reroot_chain(chain);
    layout_chain(chain);
    return 1;
}

void solve_group_motion(MotionChain* chain, const Transform* tf)
{
    chain->steps.clear();
    if (!chain->moving || chain->variables == 0)
        return;
    AxisFrame target = chain->moving->current;
    transform_frame(tf, &target);
    const int n = chain->variables;
    bool last_pass = false;
    for (int it = 0; it < MOTION_MAX_ITERATIONS; ++it) {
        const auto hard = orthonormal_basis(hard_rows(*chain));
        const std::vector<Row> goals = goal_rows(*chain, target);
        std::vector<double> w = solve_rows(goals, hard, n);
        double biggest = 0;
        for (double x : w)
            biggest = std::max(biggest, std::fabs(x));
        // Turning, the moving node's own turn adds up the turns of all its
        // joints: that sum is held to the limit too.
        if (chain->rotate)
            for (size_t g = chain->move ? 3 : 0; g < goals.size(); ++g)
                biggest = std::max(biggest, std::fabs(row_dot(goals[g].a, w)));
        const bool limited = biggest >= MOTION_STEP_LIMIT;
        if (limited) {
            for (double& x : w)
                x *= MOTION_STEP_LIMIT / biggest;
            biggest = MOTION_STEP_LIMIT;
        }
        chain->steps.push_back(biggest);
        apply_node_rotations(chain, w);
        // Back onto the constraints: the hard rows alone, driving each
        // constrained quantity to its initial value.
        std::vector<double> fix = solve_rows(hard_rows(*chain), {}, n);
        apply_node_rotations(chain, fix);
        if (limited)
            continue;
        if (biggest < 0.001) {
            if (last_pass)
                break;
            last_pass = true;
        }
    }
}

void preview_group_motion(MotionChain* chain, const Transform* tf, int move, int rotate)
{
    for (auto& n : chain->nodes)
        n->current = n->initial;
    const int m = chain->move, r = chain->rotate;
    chain->move = move;
    chain->rotate = rotate;
    solve_group_motion(chain, tf);
    chain->move = m;
    chain->rotate = r;
    for (auto& n : chain->nodes)
        if (n->object->cache)
            update_axis_cache_from(n->object, &n->current, &n->object->size);
}

void apply_group_motion(MotionChain* chain, const Transform* tf, int move, int rotate,
                        const ObjectEditorHooks* hooks)
{
    for (auto& n : chain->nodes)
        n->current = n->initial;
    const int m = chain->move, r = chain->rotate;
    chain->move = move;
    chain->rotate = rotate;
    solve_group_motion(chain, tf);
    chain->move = m;
    chain->rotate = r;
    // Parents keep their children out of the move: each object goes alone
    // from its own frame to its node frame.
    for (auto& n : chain->nodes) {
        if (!frames_differ(n->current, n->initial))
            continue;
        Transform step;
        transform_from_frames(&step, &n->object->frame, &n->current);
        transform_object(&step, n->object, hooks);
        n->object->frame = n->current;
    }
}

void save_group_frames(MotionChain* chain, Transform* total)
{
    for (auto& n : chain->nodes)
        n->saved = n->current;
    if (chain->moving)
        transform_from_frames(total, &chain->moving->initial, &chain->moving->current);
}

void restore_group_frames(MotionChain* chain)
{
    for (auto& n : chain->nodes) {
        n->current = n->saved;
        if (n->object->cache)
            update_axis_cache_from(n->object, &n->current, &n->object->size);
    }
}
