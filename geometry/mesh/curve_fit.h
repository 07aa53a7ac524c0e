// The smooth curve fitted through the points of an edge line. Each point
// gets a parameter t in [0, 1] from its chord length along the line. An
// open line is fitted by a polynomial in Lagrange form at the
// Chebyshev-Lobatto nodes whose end coefficients are the line's first and
// last points; a closed line by a periodic sum whose terms are all fitted.
// The free coefficients are the least-squares solution, found by a damped
// minimal-residual descent.
#pragma once

#include "core/kernel/vector.h"

#include <vector>

struct CurveFit {
    bool closed = false;
    int terms = 0;                  // open: complexity + 1 nodes; closed: complexity + 1
    std::vector<double> coeffs;     // x, y, z of each term
    std::vector<double> parameters; // of the line's points (a closed line's
                                    // repeated last point not counted)
};

// Fits the curve through count points in line order (a closed line's
// repeated first point left out). complexity: the polynomial degree of an
// open line, one less than the term count of a closed one.
void fit_curve(const Vector* points, int count, bool closed, int complexity, CurveFit* fit);

// The curve at parameter t.
Vector curve_at(const CurveFit& fit, double t);

// The weight of term k of a curve of that form at parameter t (n: the
// complexity of an open line, the term count of a closed one).
double open_weight(int n, int k, double t);
double closed_weight(int n, int k, double t);

// Solves M x = b for a symmetric matrix of size n (row-major) by the
// damped minimal-residual steepest descent from x = 0: steps of 0.667 of
// the minimal-residual length along g = M r, until every residual entry is
// below 0.001 of |b|, no direction is left, or 10000 steps were made.
void solve_descent(const std::vector<double>& m, const std::vector<double>& b, int n,
                   std::vector<double>* x);
