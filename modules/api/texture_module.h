/* The texture module interface: what a texture module (.qtx) and the program
 * exchange. Plain C, native pointers, fixed-width integers. The meaning and
 * order of every field are those of the original 32-bit interface; only the
 * binary form is new, and it is the same for every module.
 *
 * A module exports exactly one function, InquireTexture. Everything else
 * crosses as the records below.
 *
 * Error channel: a module that cannot start returns null and stores the
 * address of a short zero-terminated text that says why in *error_text (the
 * text stays valid while the module is loaded). A module that merely does not
 * speak the requested version returns null and leaves *error_text alone.
 * The host clears *error_text before the call.
 *
 * 64-bit offsets (checked below):
 *   TextureModuleInfo (96 bytes)          TextureHost (72 bytes)
 *     0 type_id[4]  "QTXT" / "LTXT"         0 user
 *     8 init                                8 add_page
 *    16 terminate                          16 remove_page
 *    24 evaluate                           24 get_active_page
 *    32 name                               32 page_count
 *    40 kinds                              40 attach_swatch
 *    48 defaults                           48 set_swatch_color
 *    56 axes                               56 get_swatch_color
 *    64 cookie                             64 choose_color
 *    72 create_pages
 *    80 destroy_pages                    TexturePageRecord (48 bytes)
 *    88 read_values                         0 title, 8 widget, 16 context,
 *                                          24 load, 32 validate, 40 read_back
 *   TextureParams 16 floats (64 bytes), TextureAxes 15 floats (60 bytes),
 *   TextureSample 33 floats (132 bytes): 0 position, 12 normal, 24 color,
 *   36 reflect, 48 filter, 60 the host's own words.
 */
#ifndef SOLVANE_TEXTURE_MODULE_H
#define SOLVANE_TEXTURE_MODULE_H

#include "modules/api/module_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TEXTURE_INTERFACE_VERSION 112
#define TEXTURE_INTERFACE_REVISION 1
#define TEXTURE_TYPE_SURFACE "QTXT" /* mode 0: evaluated in the surface pass */
#define TEXTURE_TYPE_LIGHT "LTXT"   /* mode 2: evaluated while lighting */
#define TEXTURE_PARAM_COUNT 16

/* Kind bytes of the parameters. */
#define TEXTURE_KIND_NUMBER 0x00
#define TEXTURE_KIND_RED 0x01
#define TEXTURE_KIND_GREEN 0x02
#define TEXTURE_KIND_BLUE 0x04
#define TEXTURE_KIND_SIZE 0x08   /* a length: scaled with the object */
#define TEXTURE_KIND_HIDDEN 0x10 /* no page edits it; carried along */

/* The parameter block of one texture entry; meaning per module. Colours are
 * three floats 0..255. */
typedef struct TextureParams {
    float values[TEXTURE_PARAM_COUNT];
} TextureParams;

/* Origin, X, Y and Z axes (unit vectors) and size of the texture space. */
typedef struct TextureAxes {
    float origin[3];
    float x_axis[3];
    float y_axis[3];
    float z_axis[3];
    float size[3];
} TextureAxes;

/* One shading sample, changed in place by texture_evaluate. Colours are
 * 0..1. The host's own words follow the five triples. */
typedef struct TextureSample {
    float position[3]; /* world position; no module reads it */
    float normal[3];   /* unit normal in world space */
    float color[3];    /* surface colour */
    float reflect[3];  /* reflect colour */
    float filter[3];   /* filter colour */
    float host_words[18];
} TextureSample;

/* A parameter page as the module hands it to the host. The page is a
 * QWidget built from the shared UI library; the host shows it in its sheet
 * and calls back: load when the page is first shown (fill the controls),
 * validate when the page is left or the sheet confirmed (0 keeps the page in
 * front), read_back when the sheet is confirmed (store the control values in
 * the module's page holder). Each callback takes `context`. The host copies
 * the title during add_page; the other fields must stay valid while the page
 * is in the sheet. */
typedef struct TexturePageRecord {
    const char* title; /* UTF-8 tab title */
    void* widget;      /* QWidget* of the page, owned by the module */
    void* context;
    void (*load)(void* context);
    int32_t (*validate)(void* context);
    void (*read_back)(void* context);
} TexturePageRecord;

/* The host's services for a module's pages. Every callback takes `user`
 * first. Control and window handles are QWidget* (swatch controls are
 * QAbstractButton*). Colour answers are 0x00BBGGRR or MODULE_NO_COLOR. */
typedef struct TextureHost {
    void* user;
    /* 1 when the page joined the sheet, else 0. `module_page` identifies the
     * page in later calls. */
    int32_t (*add_page)(void* user, const TexturePageRecord* page, void* module_page);
    void (*remove_page)(void* user, void* module_page);
    /* The module page in front, or null when another page is. */
    void* (*get_active_page)(void* user);
    int32_t (*page_count)(void* user);
    int32_t (*attach_swatch)(void* user, void* control, ModuleColor color);
    int64_t (*set_swatch_color)(void* user, void* control, ModuleColor color);
    int64_t (*get_swatch_color)(void* user, void* control);
    int64_t (*choose_color)(void* user, ModuleColor initial);
} TextureHost;

typedef int32_t (*TextureInitFn)(void);
typedef void (*TextureTerminateFn)(void);
/* Called per shaded sample with the entry's parameters, the sample, the
 * sample point in texture space (dot products with the axes, not divided by
 * the size) and the entry's axes. Touches no UI. */
typedef void (*TextureEvaluateFn)(TextureParams* params, TextureSample* sample,
                                  const float point[3], const TextureAxes* axes);
/* Builds the pages from the parameters and adds them through the host;
 * returns the page holder, or null (pages already added are removed). */
typedef void* (*TextureCreatePagesFn)(void* cookie, const TextureHost* host, TextureParams* params);
/* Destroys the pages (the host has removed them) and the holder; null is
 * ignored. */
typedef void (*TextureDestroyPagesFn)(void* holder);
/* Copies the values shown on the pages into params. */
typedef void (*TextureReadValuesFn)(void* holder, TextureParams* params);

/* The module's static descriptor. */
typedef struct TextureModuleInfo {
    char type_id[4];
    TextureInitFn init;           /* 0 = success; null: nothing to do */
    TextureTerminateFn terminate; /* null: nothing to do */
    TextureEvaluateFn evaluate;
    const char* name;     /* display name */
    const uint8_t* kinds; /* TEXTURE_PARAM_COUNT kind bytes */
    const TextureParams* defaults;
    const TextureAxes* axes;
    void* cookie; /* handed back to create_pages */
    TextureCreatePagesFn create_pages;
    TextureDestroyPagesFn destroy_pages;
    TextureReadValuesFn read_values;
} TextureModuleInfo;

/* The one export. */
typedef const TextureModuleInfo* (*InquireTextureFn)(int32_t version, int32_t revision,
                                                     const char** error_text);
#define TEXTURE_ENTRY_NAME "InquireTexture"

#ifdef __cplusplus
}
#endif

#if UINTPTR_MAX == 0xffffffffffffffffu
SOLVANE_ABI_ASSERT(sizeof(TextureParams) == 64, "TextureParams is 16 floats");
SOLVANE_ABI_ASSERT(sizeof(TextureAxes) == 60, "TextureAxes is 15 floats");
SOLVANE_ABI_ASSERT(sizeof(TextureSample) == 132, "TextureSample is 33 words");
SOLVANE_ABI_ASSERT(offsetof(TextureSample, normal) == 12, "TextureSample.normal");
SOLVANE_ABI_ASSERT(offsetof(TextureSample, color) == 24, "TextureSample.color");
SOLVANE_ABI_ASSERT(offsetof(TextureSample, reflect) == 36, "TextureSample.reflect");
SOLVANE_ABI_ASSERT(offsetof(TextureSample, filter) == 48, "TextureSample.filter");
SOLVANE_ABI_ASSERT(offsetof(TextureSample, host_words) == 60, "TextureSample.host_words");
SOLVANE_ABI_ASSERT(offsetof(TextureModuleInfo, init) == 8, "TextureModuleInfo.init");
SOLVANE_ABI_ASSERT(offsetof(TextureModuleInfo, terminate) == 16, "TextureModuleInfo.terminate");
SOLVANE_ABI_ASSERT(offsetof(TextureModuleInfo, evaluate) == 24, "TextureModuleInfo.evaluate");
SOLVANE_ABI_ASSERT(offsetof(TextureModuleInfo, name) == 32, "TextureModuleInfo.name");
SOLVANE_ABI_ASSERT(offsetof(TextureModuleInfo, kinds) == 40, "TextureModuleInfo.kinds");
SOLVANE_ABI_ASSERT(offsetof(TextureModuleInfo, defaults) == 48, "TextureModuleInfo.defaults");
SOLVANE_ABI_ASSERT(offsetof(TextureModuleInfo, axes) == 56, "TextureModuleInfo.axes");
SOLVANE_ABI_ASSERT(offsetof(TextureModuleInfo, cookie) == 64, "TextureModuleInfo.cookie");
SOLVANE_ABI_ASSERT(offsetof(TextureModuleInfo, create_pages) == 72,
                   "TextureModuleInfo.create_pages");
SOLVANE_ABI_ASSERT(offsetof(TextureModuleInfo, destroy_pages) == 80,
                   "TextureModuleInfo.destroy_pages");
SOLVANE_ABI_ASSERT(offsetof(TextureModuleInfo, read_values) == 88, "TextureModuleInfo.read_values");
SOLVANE_ABI_ASSERT(sizeof(TextureModuleInfo) == 96, "TextureModuleInfo size");
SOLVANE_ABI_ASSERT(offsetof(TextureHost, add_page) == 8, "TextureHost.add_page");
SOLVANE_ABI_ASSERT(offsetof(TextureHost, choose_color) == 64, "TextureHost.choose_color");
SOLVANE_ABI_ASSERT(sizeof(TextureHost) == 72, "TextureHost size");
SOLVANE_ABI_ASSERT(offsetof(TexturePageRecord, load) == 24, "TexturePageRecord.load");
SOLVANE_ABI_ASSERT(sizeof(TexturePageRecord) == 48, "TexturePageRecord size");
#endif

#endif
