/* Common definitions of the module interfaces: the export attribute of the
 * one entry function and a compile-time check usable from C and C++. */
#ifndef SOLVANE_MODULE_ABI_H
#define SOLVANE_MODULE_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define SOLVANE_EXTERN_C extern "C"
#define SOLVANE_ABI_ASSERT(condition, text) static_assert(condition, text)
#else
#define SOLVANE_EXTERN_C
#define SOLVANE_ABI_ASSERT(condition, text) _Static_assert(condition, text)
#endif

/* The entry function of a module. The linker version script keeps every
 * other symbol of a module local. */
#define SOLVANE_MODULE_EXPORT SOLVANE_EXTERN_C __attribute__((visibility("default")))

/* A colour as the interfaces pass it: 0x00BBGGRR. */
typedef uint32_t ModuleColor;

/* Answer of the colour services for "no colour" (no swatch, cancelled). */
#define MODULE_NO_COLOR ((int64_t)-1)

/* Four-character type ids are compared byte by byte, never as numbers. */
static inline int module_type_id_is(const char id[4], const char* expected)
{
    return id[0] == expected[0] && id[1] == expected[1] && id[2] == expected[2] &&
           id[3] == expected[3];
}

#endif
