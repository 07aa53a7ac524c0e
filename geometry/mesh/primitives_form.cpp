/*
 * Holds the field tables behind the primitive and deform-tool dialogs and turns filled values into
 * objects. primitive_form and primitive_defaults read the table by kind, primitive_value_valid
 * checks one value against its own field, and build_primitive maps the values by field position
 * onto the builders' arguments. Rules that span several fields or depend on element totals, such
 * as the torus's even tube sections with stagger or the element caps, are left to those builders
 * and their messages.
 */
#include "geometry/mesh/primitives_form.h"

#include "geometry/mesh/lattice_object.h"
#include "geometry/mesh/primitives.h"

#include <cmath>

// There are only six choices: the deform tool's form is reached by its kind alone.
const char* const primitive_choice_names[PRIMITIVE_CHOICES] = {"Sphere", "Tube", "Cone",
                                                               "Torus",  "Disk", "Plane"};

namespace {

// The upper bound of every section count. Builders still refuse counts whose element totals pass
// their caps, such as a sphere of 10000 by 10000 sections.
constexpr long kMaxSections = 10000;

// Indexed by PrimitiveKind, so the entries must stay in enum order; each field_count must match
// the number of fields listed and stay within PRIMITIVE_MAX_FIELDS.
const PrimitiveForm kForms[PRIMITIVE_KINDS] = {
    {"Sphere Properties",
     167,
     4,
     {{"Stagger Points", FIELD_CHECK, 1, 0, 1},
      {"Radius", FIELD_REAL, 50, 0, 0},
      {"Circle Sections", FIELD_COUNT, 24, 3, kMaxSections},
      {"Vertical Sections", FIELD_COUNT, 12, 2, kMaxSections}}},
    {"Tube Properties",
     168,
     7,
     {{"Radius", FIELD_REAL, 50, 0, 0},
      {"Height", FIELD_REAL, 100, 0, 0},
      {"Circle Sections", FIELD_COUNT, 24, 3, kMaxSections},
      {"Vertical Sections", FIELD_COUNT, 12, 1, kMaxSections},
      {"Stagger Points", FIELD_CHECK, 1, 0, 1},
      {"Close Bottom", FIELD_CHECK, 0, 0, 1},
      {"Close Top", FIELD_CHECK, 0, 0, 1}}},
    {"Cone Properties",
     169,
     6,
     {{"Radius", FIELD_REAL, 50, 0, 0},
      {"Height", FIELD_REAL, 100, 0, 0},
      {"Circle Sections", FIELD_COUNT, 24, 3, kMaxSections},
      {"Vertical Sections", FIELD_COUNT, 1, 1, kMaxSections},
      {"Stagger Points", FIELD_CHECK, 1, 0, 1},
      {"Close Bottom", FIELD_CHECK, 0, 0, 1}}},
    {"Torus Properties",
     170,
     5,
     {{"Ring Radius", FIELD_REAL, 100, 0, 0},
      {"Tube Radius", FIELD_REAL, 50, 0, 0},
      {"Ring Sections", FIELD_COUNT, 24, 3, kMaxSections},
      {"Tube Sections", FIELD_COUNT, 12, 3, kMaxSections},
      {"Stagger Points", FIELD_CHECK, 1, 0, 1}}},
    {"Disk Properties",
     171,
     2,
     {{"Radius", FIELD_REAL, 50, 0, 0}, {"Sections", FIELD_COUNT, 24, 3, kMaxSections}}},
    {"Plane Properties",
     172,
     4,
     {{"Width", FIELD_REAL, 100, 0, 0},
      {"Height", FIELD_REAL, 100, 0, 0},
      {"Horiz. Sections", FIELD_COUNT, 10, 1, kMaxSections},
      {"Vert. Sections", FIELD_COUNT, 10, 1, kMaxSections}}},
    {"Deform Tool Properties",
     173,
     6,
     {{"X Size", FIELD_REAL, 110, 0, 0},
      {"X Sections", FIELD_COUNT, 3, 1, kMaxSections},
      {"Y Size", FIELD_REAL, 110, 0, 0},
      {"Y Sections", FIELD_COUNT, 3, 1, kMaxSections},
      {"Z Size", FIELD_REAL, 110, 0, 0},
      {"Z Sections", FIELD_COUNT, 3, 1, kMaxSections}}},
};

} // namespace

const PrimitiveForm& primitive_form(PrimitiveKind kind)
{
    return kForms[kind];
}

PrimitiveValues primitive_defaults(PrimitiveKind kind)
{
    PrimitiveValues values;
    const PrimitiveForm& form = kForms[kind];
    for (int i = 0; i < form.field_count; i++)
        values.v[i] = form.fields[i].initial;
    return values;
}

bool primitive_value_valid(PrimitiveKind kind, int field, double value)
{
    const PrimitiveForm& form = kForms[kind];
    // A field number outside the form, NaN or an infinite value is refused for every field kind.
    if (field < 0 || field >= form.field_count || !std::isfinite(value))
        return false;
    const PrimitiveField& f = form.fields[field];
    switch (f.kind) {
    case FIELD_REAL:
        return true;
    case FIELD_CHECK:
        return value == 0 || value == 1;
    case FIELD_COUNT:
        // Example: the sphere's Vertical Sections accepts 2 but not 1 or 2.5.
        return value == std::floor(value) && value >= double(f.min) && value <= double(f.max);
    }
    return false;
}

Object* build_primitive(PrimitiveKind kind, const PrimitiveValues& values)
{
    const double* v = values.v;
    // Truncates toward zero; values that passed primitive_value_valid are already whole.
    auto count = [](double x) { return int(x); };
    auto flag = [](double x) { return x != 0; };
    switch (kind) {
    case PRIMITIVE_SPHERE:
        // Arguments follow each form's field order: the sphere's Stagger Points is field 0, and
        // the tube passes Close Top (field 6) before Close Bottom (field 5), matching make_tube's
        // parameters.
        return make_sphere(v[1], count(v[2]), count(v[3]), flag(v[0]));
    case PRIMITIVE_TUBE:
        return make_tube(v[0], v[1], count(v[2]), count(v[3]), flag(v[4]), flag(v[6]), flag(v[5]));
    case PRIMITIVE_CONE:
        return make_cone(v[0], v[1], count(v[2]), count(v[3]), flag(v[4]), flag(v[5]));
    case PRIMITIVE_TORUS:
        return make_torus(v[0], v[1], count(v[2]), count(v[3]), flag(v[4]));
    case PRIMITIVE_DISK:
        return make_disk(v[0], count(v[1]));
    case PRIMITIVE_PLANE:
        return make_plane(v[0], v[1], count(v[2]), count(v[3]));
    case PRIMITIVE_DEFORM_TOOL:
        // Deform tool: the sizes are fields 0, 2 and 4, and the section counts fields 1, 3 and 5.
        return make_deform_tool_object(v[0], v[2], v[4], count(v[1]), count(v[3]), count(v[5]));
    // Not a real kind: null, with no builder called and so no message.
    case PRIMITIVE_KINDS:
        break;
    }
    return nullptr;
}
