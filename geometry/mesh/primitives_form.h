// The parameter forms of the primitive and deform-tool dialogs as data: each
// dialog's caption, its fields in order with their defaults and the ranges
// of the section counts, and the builder that turns a filled form into the
// object. The dialogs read these tables; the rules are tested here without
// a window.
#pragma once

struct Object;

enum PrimitiveKind {
    PRIMITIVE_SPHERE = 0,
    PRIMITIVE_TUBE,
    PRIMITIVE_CONE,
    PRIMITIVE_TORUS,
    PRIMITIVE_DISK,
    PRIMITIVE_PLANE,
    PRIMITIVE_DEFORM_TOOL,
    PRIMITIVE_KINDS
};

// The choices of "Primitive &Type:", in the order of the kinds above.
constexpr int PRIMITIVE_CHOICES = 6;
extern const char* const primitive_choice_names[PRIMITIVE_CHOICES];

enum PrimitiveFieldKind {
    FIELD_REAL,  // a length: any finite number
    FIELD_COUNT, // a section count: an integer within min..max
    FIELD_CHECK, // a check box: 0 or 1
};

struct PrimitiveField {
    const char* label;
    PrimitiveFieldKind kind;
    double initial;
    long min, max; // FIELD_COUNT only
};

constexpr int PRIMITIVE_MAX_FIELDS = 7;

struct PrimitiveForm {
    const char* caption;
    int template_id;
    int field_count;
    PrimitiveField fields[PRIMITIVE_MAX_FIELDS];
};

const PrimitiveForm& primitive_form(PrimitiveKind kind);

// The values of a form's fields in the form's order.
struct PrimitiveValues {
    double v[PRIMITIVE_MAX_FIELDS] = {};
};
PrimitiveValues primitive_defaults(PrimitiveKind kind);

// Whether a value is acceptable for field i of the form.
bool primitive_value_valid(PrimitiveKind kind, int field, double value);

// The object of a filled form (what make_sphere and its neighbours give),
// or null after the builder's message.
Object* build_primitive(PrimitiveKind kind, const PrimitiveValues& values);
