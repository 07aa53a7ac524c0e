/*
 * Fits a curve to an ordered run of points and evaluates it. The curve is a weighted sum of
 * coefficient vectors, one per node, whose weights are 1 at their own node. fit_curve gives each
 * point a chord-length parameter and sets up the least-squares normal equations of the free
 * coefficients. It solves them per axis with solve_descent, and curve_at sums weight times
 * coefficient at any t. Open curves use nodes at (1 - cos(πk/n)) / 2 and pin both end coefficients
 * to the end points; closed curves use evenly spaced nodes k / terms that wrap around.
 */
#include "geometry/mesh/curve_fit.h"

#include <algorithm>
#include <cmath>

double open_weight(int n, int k, double t)
{
    // t in [0, 1] maps to x in [0, π] through cos x = 1 - 2t, so node k is at t = (1 - cos(πk/n))
    // / 2; the clamp keeps acos defined outside that range.
    const double cos_x = std::clamp(1.0 - 2.0 * t, -1.0, 1.0);
    const double x = std::acos(cos_x);
    const double cos_k = std::cos(M_PI * k / n);
    // At a node the weight is 1 (its limit); elsewhere it is the Lagrange
    // basis function of the node in its trigonometric form.
    if (std::fabs(cos_k - cos_x) < 0.0001)
        return 1.0;
    // sin(n x) vanishes at every node, so the weight is 0 at the other nodes.
    double w = std::sin(x) * std::sin(n * x) / (n * (cos_k - cos_x));
    if (k % 2)
        w = -w;
    if (k == 0 || k == n)
        w *= 0.5;
    return w;
}

double closed_weight(int n, int k, double t)
{
    // y is π times the distance from node k/n, so sin(n y) is 0 at every other node.
    const double y = M_PI * (t - double(k) / n);
    // Near y = 0 the ratio is replaced by its series, close to 1, avoiding 0/0.
    const double ns = n * std::sin(y);
    if (std::fabs(ns) < 0.0001)
        return 1.0 - ns * ns * (1.0 - 1.0 / (double(n) * n)) / 6.0;
    double w = std::sin(n * y) / ns;
    if (n % 2 == 0)
        w *= std::cos(y);
    return w;
}

void solve_descent(const std::vector<double>& m, const std::vector<double>& b, int n,
                   std::vector<double>* x)
{
    // Descent starts from x = 0.
    x->assign(std::size_t(n), 0.0);
    std::vector<double> r(static_cast<std::size_t>(n)), g(static_cast<std::size_t>(n)),
        h(static_cast<std::size_t>(n));
    auto times = [&](const std::vector<double>& v, std::vector<double>* out) {
        for (int i = 0; i < n; i++) {
            double s = 0;
            for (int j = 0; j < n; j++)
                s += m[std::size_t(i) * n + j] * v[j];
            (*out)[i] = s;
        }
    };
    auto dot = [&](const std::vector<double>& a, const std::vector<double>& c) {
        double s = 0;
        for (int i = 0; i < n; i++)
            s += a[i] * c[i];
        return s;
    };
    const double b_norm = std::sqrt(dot(b, b));
    for (int iteration = 0;; iteration++) {
        // r = M x - b; the loop stops once its largest component is below 0.001 of |b|, or after
        // 10001 passes.
        times(*x, &r);
        double largest = 0;
        for (int i = 0; i < n; i++) {
            r[i] -= b[i];
            largest = std::max(largest, std::fabs(r[i]));
        }
        if (largest < 0.001 * b_norm || iteration > 10000)
            return;
        times(r, &g);
        times(g, &h);
        const double gg = dot(g, g), hh = dot(h, h);
        // Only a residual that the matrix maps to nothing leaves no way
        // down. (A residual parallel to M·g is no reason to stop: there one
        // step does the most good, and stopping would leave a symmetric
        // line, a circle, collapsed onto its axis.)
        if (gg <= 0 || hh <= 0)
            return;
        // For symmetric M, as a normal matrix is, g is the gradient of half |Mx - b|² and gg/hh is
        // the step minimizing the residual along -g; 0.667 of it is taken.
        const double step = 0.667 * gg / hh;
        for (int i = 0; i < n; i++)
            (*x)[i] -= step * g[i];
    }
}

void fit_curve(const Vector* points, int count, bool closed, int complexity, CurveFit* fit)
{
    fit->closed = closed;
    fit->terms = complexity + 1;
    fit->parameters.assign(std::size_t(count), 0.0);
    double total = 0;
    // Example: open points at 0, 3 and 7 along a line get 0, 3/7 and 1; a closed curve adds the
    // closing chord, so its last parameter stays below 1.
    for (int i = 1; i < count; i++) {
        total += vdist(&points[i - 1], &points[i]);
        fit->parameters[i] = total;
    }
    if (closed && count > 0)
        total += vdist(&points[count - 1], &points[0]);
    for (int i = 0; i < count; i++) {
        if (total > 0)
            fit->parameters[i] /= total;
        else // all in one place: spread evenly
            fit->parameters[i] = closed ? double(i) / count : double(i) / std::max(count - 1, 1);
    }
    const std::vector<double>& t = fit->parameters;

    // The free terms and the values they are fitted to.
    const int n = complexity;
    std::vector<int> free_terms;
    std::vector<int> fitted;
    if (closed) {
        for (int k = 0; k < fit->terms; k++)
            free_terms.push_back(k);
        for (int i = 0; i < count; i++)
            fitted.push_back(i);
    } else {
        // An open curve fits only the inner terms to the inner points; a closed curve fits every
        // term to every point.
        for (int k = 1; k < n; k++)
            free_terms.push_back(k);
        for (int i = 1; i + 1 < count; i++)
            fitted.push_back(i);
    }
    // Needs at least one point.
    const Vector& first = points[0];
    const Vector& last = points[count - 1];
    auto straight = [&](double u, int axis) {
        return (1 - u) * (&first.x)[axis] + u * (&last.x)[axis];
    };
    auto weight = [&](int k, double u) {
        return closed ? closed_weight(fit->terms, k, u) : open_weight(n, k, u);
    };

    const int f = int(free_terms.size());
    // One row per free term, one column per fitted point; m is basis times its transpose.
    std::vector<double> basis(std::size_t(f) * fitted.size());
    for (int a = 0; a < f; a++) {
        for (std::size_t i = 0; i < fitted.size(); i++)
            basis[a * fitted.size() + i] = weight(free_terms[a], t[fitted[i]]);
    }
    std::vector<double> m(std::size_t(f) * f, 0.0);
    for (int a = 0; a < f; a++) {
        for (int c = 0; c < f; c++) {
            double s = 0;
            for (std::size_t i = 0; i < fitted.size(); i++)
                s += basis[a * fitted.size() + i] * basis[c * fitted.size() + i];
            m[std::size_t(a) * f + c] = s;
        }
    }
    // Three values per term, x, y and z, interleaved.
    fit->coeffs.assign(std::size_t(fit->terms) * 3, 0.0);
    for (int axis = 0; axis < 3; axis++) {
        std::vector<double> b(std::size_t(f), 0.0), x;
        for (int a = 0; a < f; a++) {
            double s = 0;
            for (std::size_t i = 0; i < fitted.size(); i++) {
                const int q = fitted[i];
                // Open values are fitted as offsets from the straight line between the ends, so
                // the solution corrects that line.
                double value = (&points[q].x)[axis];
                if (!closed)
                    value -= straight(t[q], axis);
                s += basis[a * fitted.size() + i] * value;
            }
            b[a] = s;
        }
        solve_descent(m, b, f, &x);
        if (closed) {
            for (int k = 0; k < fit->terms; k++)
                fit->coeffs[3 * k + axis] = x[k];
        } else {
            for (int k = 0; k <= n; k++) {
                // Each open coefficient starts at the line's value at its node; the ends are then
                // set to the end points and the inner ones add their offsets.
                const double node = (1 - std::cos(M_PI * k / n)) / 2;
                fit->coeffs[3 * k + axis] = straight(node, axis);
            }
            fit->coeffs[axis] = (&first.x)[axis];
            fit->coeffs[3 * n + axis] = (&last.x)[axis];
            for (int a = 0; a < f; a++)
                fit->coeffs[3 * free_terms[a] + axis] += x[a];
        }
    }
}

Vector curve_at(const CurveFit& fit, double t)
{
    double sum[3] = {};
    for (int k = 0; k < fit.terms; k++) {
        // An open curve uses terms - 1 as n, as fit_curve did.
        const double w =
            fit.closed ? closed_weight(fit.terms, k, t) : open_weight(fit.terms - 1, k, t);
        for (int axis = 0; axis < 3; axis++)
            sum[axis] += w * fit.coeffs[3 * k + axis];
    }
    Vector v;
    vset(&v, sum[0], sum[1], sum[2]);
    return v;
}
