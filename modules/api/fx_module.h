/* The effect module interface: what an effect module (.qfx) and the program
 * exchange. Plain C, native pointers, fixed-width integers; meaning and field
 * order are those of the original 32-bit interface, the binary form is the
 * same for every module.
 *
 * A module exports exactly one function, InquireFX(64), which returns its
 * static descriptor (refilled on each call) or null for another version.
 * Two kinds: "QFX2" object effects change one object for one frame; "GFX "
 * global effects draw into each rendered frame.
 *
 * Effect fields: N four-byte fields per entry, each with a code byte:
 * 0 raw bytes (never reordered), 1 signed 32-bit integer, 2 signed 16.16
 * fixed point. Entries hold codes 1 and 2 big-endian; the host turns them to
 * native order for the length of each call, so a module only sees native
 * values.
 *
 * Error channel: a module reports each failure itself through the report
 * service (its own words) and then returns 0 from fx_apply or fx_init.
 *
 * 64-bit offsets (checked below):
 *   FxModuleInfo (72 bytes)      FxServices (64 bytes)    FxHost (88 bytes)
 *     0 type_id[4]                  0 alloc                  0 window
 *     8 edit                        8 free                   8 chooser
 *    16 apply / init               16 report                16 chooser_arg
 *    24 render_frame               24 pick_subgroup         24 services
 *    32 free                       32 attach_swatch
 *    40 field_count                40 set_swatch_color
 *    48 codes                      48 get_swatch_color
 *    56 defaults                   56 choose_color
 *    64 initial_flags
 *   FxGlobals (72 bytes): 0 width, 4 height, 8 aspect_x, 12 aspect_y,
 *     16 pixels, 24 mask, 32 scene, 40 state, 48 reserved, 52 dirty[4]
 *   FxDataBlock (the effect bar in memory): 0 next, 8 prev, 16 size,
 *     18 type, 19 flags, 20 start, 22 end, 24 name, 32 name_slot,
 *     36 fields (FX_BLOCK_FIELDS_OFFSET)
 */
#ifndef SOLVANE_FX_MODULE_H
#define SOLVANE_FX_MODULE_H

#include "modules/api/module_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

#define FX_INTERFACE_VERSION 64
#define FX_TYPE_OBJECT "QFX2"
#define FX_TYPE_GLOBAL "GFX "

#define FX_CODE_RAW 0
#define FX_CODE_INT 1
#define FX_CODE_FIXED 2

/* Stored size of an entry: the 20-byte header and the fields. */
#define FX_BLOCK_HEADER_SIZE 20
#define FX_BLOCK_TYPE 0x25 /* bar type 5 with its owned-name flag */

struct Object;
struct FxServices;

/* The record a global effect draws into; owned by the render output. */
typedef struct FxGlobals {
    int32_t width;
    int32_t height;
    int32_t aspect_x; /* pixel aspect; below 1 means square pixels */
    int32_t aspect_y;
    /* 24-bit pixels (blue, green, red), bottom row first, each row
     * width x 3 bytes rounded up to a multiple of 4. */
    uint8_t* pixels;
    uint8_t* mask;    /* first row of the mask image, or null; unused */
    void* scene;      /* the frame's scene; its object list comes first */
    void* state;      /* the module's own, from fx_init to fx_free */
    int32_t reserved; /* 0 */
    int32_t dirty[4]; /* left, top, right, bottom (top-down, exclusive) */
} FxGlobals;

/* Runs the module's dialog on the fields; 1 on OK (fields, flags, start and
 * end written), 0 on Cancel. */
typedef int32_t (*FxEditFn)(const struct FxServices* services, int32_t* fields, uint32_t* flags,
                            uint32_t* start, uint32_t* end, int32_t min_frame, int32_t max_frame);
/* Changes the object in place for one frame; sub_frame in 1/256 frame. */
typedef int32_t (*FxApplyFn)(const struct FxServices* services, struct Object* object,
                             int32_t* fields, uint8_t flags, uint16_t start, uint16_t end,
                             uint16_t frame, uint16_t sub_frame);
typedef int32_t (*FxInitFn)(const struct FxServices* services, FxGlobals* globals, int32_t* fields,
                            uint8_t flags, uint16_t start, uint16_t end, uint16_t frame,
                            uint16_t sub_frame);
/* Draws a piece; non-zero asks for another call, 0 when done. */
typedef int32_t (*FxRenderFrameFn)(FxGlobals* globals);
typedef void (*FxFreeFn)(FxGlobals* globals);

/* The host's services. Memory comes from and goes back to the program's
 * allocator; report and pick_subgroup take this table's own address. Control
 * handles are QWidget* (swatches QAbstractButton*); colours 0x00BBGGRR or
 * MODULE_NO_COLOR. */
typedef struct FxServices {
    void* (*alloc)(uint32_t size, int32_t clear);
    void (*free)(void* memory, uint32_t size);
    void (*report)(const struct FxServices* services, const char* text);
    const char* (*pick_subgroup)(const struct FxServices* services);
    int32_t (*attach_swatch)(void* control, ModuleColor color);
    int64_t (*set_swatch_color)(void* control, ModuleColor color);
    int64_t (*get_swatch_color)(void* control);
    int64_t (*choose_color)(ModuleColor initial);
} FxServices;

/* The host's record of one effect call. Modules get &services only. */
typedef struct FxHost {
    void* window; /* message window (QWidget*); null: messages suppressed */
    const char* (*chooser)(void* argument); /* subgroup chooser, or null */
    void* chooser_arg;
    FxServices services;
} FxHost;

/* The module's static descriptor. */
typedef struct FxModuleInfo {
    char type_id[4];
    FxEditFn edit;
    union {
        FxApplyFn apply; /* object effect */
        FxInitFn init;   /* global effect */
    } entry;
    FxRenderFrameFn render_frame; /* global effect; not read otherwise */
    FxFreeFn free;                /* global effect; not read otherwise */
    uint32_t field_count;
    const uint8_t* codes;    /* field_count code bytes */
    const int32_t* defaults; /* field_count fields in native order */
    uint32_t initial_flags;  /* low byte: flags of a new entry */
} FxModuleInfo;

typedef const FxModuleInfo* (*InquireFxFn)(int32_t version);
#define FX_ENTRY_NAME "InquireFX"

/* An effect entry as it lies in memory (an effect bar). The stored form is
 * the 20-byte header (size, type, flags, start, end, a zero name slot) and the
 * fields; the name is stored as its own string. */
typedef struct FxDataBlock {
    void* next;
    void* prev;
    uint16_t size; /* 20 + 4 x N */
    uint8_t type;  /* FX_BLOCK_TYPE */
    uint8_t flags;
    uint16_t start;
    uint16_t end;
    char* name;         /* module file name, owned */
    uint32_t name_slot; /* the stored form's name word; unused in memory */
    /* the fields follow at FX_BLOCK_FIELDS_OFFSET */
} FxDataBlock;

#define FX_BLOCK_FIELDS_OFFSET 36

static inline int32_t* fx_block_fields(FxDataBlock* block)
{
    return (int32_t*)((uint8_t*)block + FX_BLOCK_FIELDS_OFFSET);
}

#ifdef __cplusplus
}
#endif

#if UINTPTR_MAX == 0xffffffffffffffffu
SOLVANE_ABI_ASSERT(offsetof(FxModuleInfo, edit) == 8, "FxModuleInfo.edit");
SOLVANE_ABI_ASSERT(offsetof(FxModuleInfo, entry) == 16, "FxModuleInfo.entry");
SOLVANE_ABI_ASSERT(offsetof(FxModuleInfo, render_frame) == 24, "FxModuleInfo.render_frame");
SOLVANE_ABI_ASSERT(offsetof(FxModuleInfo, free) == 32, "FxModuleInfo.free");
SOLVANE_ABI_ASSERT(offsetof(FxModuleInfo, field_count) == 40, "FxModuleInfo.field_count");
SOLVANE_ABI_ASSERT(offsetof(FxModuleInfo, codes) == 48, "FxModuleInfo.codes");
SOLVANE_ABI_ASSERT(offsetof(FxModuleInfo, defaults) == 56, "FxModuleInfo.defaults");
SOLVANE_ABI_ASSERT(offsetof(FxModuleInfo, initial_flags) == 64, "FxModuleInfo.initial_flags");
SOLVANE_ABI_ASSERT(sizeof(FxModuleInfo) == 72, "FxModuleInfo size");
SOLVANE_ABI_ASSERT(offsetof(FxServices, report) == 16, "FxServices.report");
SOLVANE_ABI_ASSERT(offsetof(FxServices, choose_color) == 56, "FxServices.choose_color");
SOLVANE_ABI_ASSERT(sizeof(FxServices) == 64, "FxServices size");
SOLVANE_ABI_ASSERT(offsetof(FxHost, services) == 24, "FxHost.services");
SOLVANE_ABI_ASSERT(sizeof(FxHost) == 88, "FxHost size");
SOLVANE_ABI_ASSERT(offsetof(FxGlobals, pixels) == 16, "FxGlobals.pixels");
SOLVANE_ABI_ASSERT(offsetof(FxGlobals, mask) == 24, "FxGlobals.mask");
SOLVANE_ABI_ASSERT(offsetof(FxGlobals, scene) == 32, "FxGlobals.scene");
SOLVANE_ABI_ASSERT(offsetof(FxGlobals, state) == 40, "FxGlobals.state");
SOLVANE_ABI_ASSERT(offsetof(FxGlobals, reserved) == 48, "FxGlobals.reserved");
SOLVANE_ABI_ASSERT(offsetof(FxGlobals, dirty) == 52, "FxGlobals.dirty");
SOLVANE_ABI_ASSERT(sizeof(FxGlobals) == 72, "FxGlobals size");
SOLVANE_ABI_ASSERT(offsetof(FxDataBlock, size) == 16, "FxDataBlock.size");
SOLVANE_ABI_ASSERT(offsetof(FxDataBlock, type) == 18, "FxDataBlock.type");
SOLVANE_ABI_ASSERT(offsetof(FxDataBlock, flags) == 19, "FxDataBlock.flags");
SOLVANE_ABI_ASSERT(offsetof(FxDataBlock, start) == 20, "FxDataBlock.start");
SOLVANE_ABI_ASSERT(offsetof(FxDataBlock, end) == 22, "FxDataBlock.end");
SOLVANE_ABI_ASSERT(offsetof(FxDataBlock, name) == 24, "FxDataBlock.name");
SOLVANE_ABI_ASSERT(offsetof(FxDataBlock, name_slot) + 4 == FX_BLOCK_FIELDS_OFFSET,
                   "FxDataBlock fields follow the name slot");
#endif

#endif
