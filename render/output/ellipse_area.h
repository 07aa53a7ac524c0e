// The exact area that an ellipse covers of an axis-aligned rectangle, from
// the closed form of a circle's area over a quadrant box (arc-sine terms).
// Large stars and the depth-of-field kernel give each pixel the share of
// the ellipse that lies over it.
#pragma once

// Area of the ellipse with half-axes rx (along x) and ry (along y), centred
// at the origin, over the rectangle x0..x1, y0..y1 (x0 <= x1, y0 <= y1).
double ellipse_rect_area(double rx, double ry, double x0, double y0, double x1, double y1);
