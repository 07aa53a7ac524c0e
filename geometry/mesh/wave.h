// Functions/Wave: a damped circular ripple pushed into an object along its
// own Z axis.
#pragma once

struct Object;

// The object's size gives the ripple: X its radius R, Y the wavelength L, Z
// the amplitude A. Every point within R of the object's Z axis line moves
// along Z by A·(e^(-3.5 r/R) - e^-3.5)/(1 - e^-3.5)·cos(2π r/L) for its
// distance r from the line: A on the line, nothing at R. Points farther
// out stay. With R or L zero (or not finite) no point moves.
void wave_object(Object* object);
