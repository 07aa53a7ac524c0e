// Two vectors made unit length side by side: each gets exactly what
// vnormalize gives it (the same square root and the same three divisions,
// rounded the same way), but the square roots and divisions of both run as
// one packed instruction each, which halves the work of the divider where
// normalising is most of a loop.
#pragma once

#include "core/kernel/vector.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Returns the old lengths of a and b in la and lb, as vnormalize would.
inline void vnormalize_pair(Vector* a, Vector* b, double* la, double* lb)
{
#if defined(__SSE2__)
    const __m128d length = _mm_sqrt_pd(_mm_set_pd(vdot(b, b), vdot(a, a)));
    *la = _mm_cvtsd_f64(length);
    *lb = _mm_cvtsd_f64(_mm_unpackhi_pd(length, length));
    if (*la == 0.0 || *lb == 0.0) {
        // A zero vector stays as it is; the other one alone.
        if (*la != 0.0)
            vset(a, a->x / *la, a->y / *la, a->z / *la);
        if (*lb != 0.0)
            vset(b, b->x / *lb, b->y / *lb, b->z / *lb);
        return;
    }
    const __m128d x = _mm_div_pd(_mm_set_pd(b->x, a->x), length);
    const __m128d y = _mm_div_pd(_mm_set_pd(b->y, a->y), length);
    const __m128d z = _mm_div_pd(_mm_set_pd(b->z, a->z), length);
    vset(a, _mm_cvtsd_f64(x), _mm_cvtsd_f64(y), _mm_cvtsd_f64(z));
    vset(b, _mm_cvtsd_f64(_mm_unpackhi_pd(x, x)), _mm_cvtsd_f64(_mm_unpackhi_pd(y, y)),
         _mm_cvtsd_f64(_mm_unpackhi_pd(z, z)));
#else
    *la = vnormalize(a);
    *lb = vnormalize(b);
#endif
}
