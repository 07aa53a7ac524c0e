// The object file format (IFF form TDDD): object files, spline files (path
// objects) and Forms editor files (an object with forms data). A form holds
// OBJ chunks; each is one object tree in pre-order: the object's DESC chunk,
// its children, then a TOBJ end marker. The reader (object_reader.h) and the
// writer (object_writer.h) share the ids, sizes and rules gathered here.
#pragma once

#include "core/files/iff.h"

#include <cstdint>

struct List;
struct Object;

// Form and tree chunks.
constexpr IffId ID_TDDD = iff_id("TDDD");
constexpr IffId ID_OBJ = iff_id("OBJ ");
constexpr IffId ID_DESC = iff_id("DESC");
constexpr IffId ID_TOBJ = iff_id("TOBJ");
constexpr IffId ID_EXTR = iff_id("EXTR");

// Sub-chunks of DESC, in the order the writer emits them.
constexpr IffId ID_NAME = iff_id("NAME");
constexpr IffId ID_SHP2 = iff_id("SHP2");
constexpr IffId ID_POSI = iff_id("POSI");
constexpr IffId ID_AXIS = iff_id("AXIS");
constexpr IffId ID_SIZE = iff_id("SIZE");
constexpr IffId ID_ANID = iff_id("ANID");
constexpr IffId ID_STND = iff_id("STND");
constexpr IffId ID_PTH2 = iff_id("PTH2");
constexpr IffId ID_BBOX = iff_id("BBOX");
constexpr IffId ID_PNTS = iff_id("PNTS");
constexpr IffId ID_EDGE = iff_id("EDGE");
constexpr IffId ID_EFLG = iff_id("EFLG");
constexpr IffId ID_FACE = iff_id("FACE");
constexpr IffId ID_PAR2 = iff_id("PAR2");
constexpr IffId ID_PTFN = iff_id("PTFN");
constexpr IffId ID_FGR3 = iff_id("FGR3");
constexpr IffId ID_BBSG = iff_id("BBSG");
constexpr IffId ID_SBSG = iff_id("SBSG");
constexpr IffId ID_FOR2 = iff_id("FOR2");
constexpr IffId ID_INT1 = iff_id("INT1");
constexpr IffId ID_FOGL = iff_id("FOGL");
constexpr IffId ID_COLR = iff_id("COLR");
constexpr IffId ID_REFL = iff_id("REFL");
constexpr IffId ID_TRAN = iff_id("TRAN");
constexpr IffId ID_SPC1 = iff_id("SPC1");
constexpr IffId ID_BRS5 = iff_id("BRS5");
constexpr IffId ID_TXT4 = iff_id("TXT4");
constexpr IffId ID_CLST = iff_id("CLST");
constexpr IffId ID_RLST = iff_id("RLST");
constexpr IffId ID_TLST = iff_id("TLST");
constexpr IffId ID_PRP2 = iff_id("PRP2");
constexpr IffId ID_BLB2 = iff_id("BLB2");
constexpr IffId ID_JRNT = iff_id("JRNT");

// Sub-chunks of STND (one state).
constexpr IffId ID_STID = iff_id("STID");
constexpr IffId ID_STDT = iff_id("STDT");

// Older ids that the reader converts.
constexpr IffId ID_SHAP = iff_id("SHAP");
constexpr IffId ID_PTHD = iff_id("PTHD");
constexpr IffId ID_FGRP = iff_id("FGRP");
constexpr IffId ID_FGR2 = iff_id("FGR2");
constexpr IffId ID_BRS1 = iff_id("BRS1");
constexpr IffId ID_BRS2 = iff_id("BRS2");
constexpr IffId ID_BRS3 = iff_id("BRS3");
constexpr IffId ID_BRS4 = iff_id("BRS4");
constexpr IffId ID_TXT1 = iff_id("TXT1");
constexpr IffId ID_TXT2 = iff_id("TXT2");
constexpr IffId ID_TXT3 = iff_id("TXT3");
constexpr IffId ID_PRP0 = iff_id("PRP0");
constexpr IffId ID_PRP1 = iff_id("PRP1");
constexpr IffId ID_PART = iff_id("PART");
constexpr IffId ID_INTS = iff_id("INTS");
constexpr IffId ID_SPEC = iff_id("SPEC");
constexpr IffId ID_MTTR = iff_id("MTTR");
constexpr IffId ID_BLOB = iff_id("BLOB");
constexpr IffId ID_FORD = iff_id("FORD");

// Writer flags.
constexpr int OBJWRITE_NO_KEY_CELLS = 0x1;  // leave out ANID
constexpr int OBJWRITE_FORMS_AS_MESH = 0x2; // forms objects as plain geometry, no FOR2
constexpr int OBJWRITE_PATHS_ONLY = 0x4;    // no mesh chunks; PTH2 always

// Fixed body sizes.
constexpr uint32_t NAME_CHUNK_SIZE = 18;
constexpr uint32_t KNOT_FILE_SIZE = 68; // 15 fracts and four words
constexpr uint32_t OLD_KNOT_FILE_SIZE = 60;
constexpr uint32_t BRUSH_BODY_SIZE = 134;   // BRS5 without its file name
constexpr uint32_t TEXTURE_BODY_SIZE = 200; // TXT4 without its module name
constexpr uint32_t FORMS_HEADER_SIZE = 56;  // four words, four vectors

// Strings that a chunk may carry are at most this long in the file.
constexpr uint32_t MAX_CHUNK_STRING = 256;

// A module file name from older files ends in ".dll"; the same module now has
// the given extension (".qtx" or ".qfx"), upper case when the old 'd' was.
// Changes the name in place; returns true when it did.
bool rename_dll_module(char* name, const char* extension);

// Loads every object tree of an object file and appends them to the tail of
// list, in file order. With a parent window, failures are shown to the user.
// In shape-only mode only the placement, shape and path of each object are
// read. Returns 1, or 0 with the list untouched.
int load_object_file(const char* file_name, List* list, void* window, int shape_only);

// Saves one object tree. flags are the OBJWRITE_ bits. The previous file is
// replaced only when the new one is complete. Returns 1 or 0.
int save_object_file(const char* file_name, Object* object, void* window, int flags);

// --- File forms of the records, shared by the reader and the writer ---------

struct Vector;
struct Axes;
struct AxisFrame;
struct Knot;
struct MapEntry;

// A vector is three fracts x, y, z (12 bytes); axes are three vectors.
void put_vector(uint8_t* out, const Vector& v);
Vector get_vector(const uint8_t* in);
void put_axes(uint8_t* out, const Axes& axes);
Axes get_axes(const uint8_t* in);

// An 18-byte name field from a file: at most 17 characters, zero-padded.
void get_name_field(char* field, const uint8_t* in);

// A knot: its 15 floats as fracts in record order, then its four words.
void put_knot(uint8_t* out, const Knot& knot);
// Reads a knot; an older knot (60 bytes) has no words.
void get_knot(Knot* knot, const uint8_t* in, bool with_words);

// Brush and texture bodies without their file name. The older chunks hold a
// prefix of the same layout: brushes 64, 68, 86 or 104 bytes, textures 142,
// 160 or 178 bytes. Reading a shorter form gives the later fields the values
// that older files implied.
void put_brush(uint8_t* out, const MapEntry& map);
void get_brush(MapEntry* map, const uint8_t* in, uint32_t length);
void put_texture(uint8_t* out, const MapEntry& map);
void get_texture(MapEntry* map, const uint8_t* in, uint32_t length);
