/*
 * Converts particle settings between the packed rows of a table and the separate fields a dialog
 * shows, and moves the table between an object and its subgroups. build_particle_table fills row 0
 * from the object and one row per subgroup, then duplicates the file texts. store_particle_row
 * edits one row. write_particle_table copies the rows back in the same order and hands their file
 * texts over, so the rows must come from the same object they are written to.
 */
#include "geometry/mesh/particle_settings.h"

#include "core/kernel/strings.h"
#include "core/model/object.h"

#include <cctype>
#include <cstring>

const char* const PARTICLE_TYPE_NAMES[PARTICLE_TYPE_COUNT] = {
    "Faces (off)", "Tetrahedrons",  "Pyramids", "Octahedrons", "Cubes",
    "Blocks",      "Dodecahedrons", "Spheres",  "Random",      "Filename"};
const char* const PARTICLE_CENTERING_NAMES[4] = {"Inscribed", "Circumscribed", "Interpolated",
                                                 "Barycentric"};
const char* const PARTICLE_SIZING_NAMES[4] = {"Small", "Large", "Random", "Specify"};
const char* const PARTICLE_ALIGNMENT_NAMES[3] = {"To Object", "To Faces", "Random"};

namespace {

constexpr const char* ENTIRE_OBJECT = "<ENTIRE OBJECT>";

// Negative values, the -1 of an unset field, store as 0, and larger ones keep only their low four
// bits, so 17 stores as 1.
uint16_t nibble(int value)
{
    return uint16_t(value < 0 ? 0 : value & 0xf);
}

// Compares without regard to case, returning false at the first differing character and true when
// both strings end together.
bool same_name(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
        if (!*a)
            return true;
    }
}

} // namespace

ParticleFields unpack_particle_row(const ParticleSetting& row)
{
    ParticleFields f;
    f.type = row.packed & 0xf;
    f.centering = (row.packed >> 4) & 0xf;
    f.sizing = (row.packed >> 8) & 0xf;
    f.alignment = (row.packed >> 12) & 0xf;
    f.seed = row.seed;
    f.size = row.size;
    // A row without a file shows an empty text.
    f.file = row.file ? row.file : "";
    return f;
}

int store_particle_row(const ParticleFields& fields, ParticleSetting* row)
{
    char* file = row->file;
    if (fields.type == PARTICLE_FILENAME) {
        // The row's own text is reused when equal, so an unchanged name needs no allocation. A
        // failed duplicate returns before the row is touched.
        if (!row->file || fields.file != row->file) {
            file = nullptr;
            if (!fields.file.empty()) {
                file = str_dup(fields.file.c_str());
                if (!file)
                    return 0;
            }
        }
    } else {
        file = nullptr;
    }
    // The old text is freed only when another pointer replaces it.
    if (file != row->file) {
        str_free(row->file);
        row->file = file;
    }
    row->packed = uint16_t(nibble(fields.type) | nibble(fields.centering) << 4 |
                           nibble(fields.sizing) << 8 | nibble(fields.alignment) << 12);
    // The seed keeps only its low 16 bits.
    row->seed = uint16_t(fields.seed);
    row->size = float(fields.size);
    return 1;
}

int find_particle_row(const std::vector<ParticleSetting>& rows, const std::string& text)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name && same_name(rows[i].name, text.c_str()))
            return int(i);
    return -1;
}

bool build_particle_table(const Object* object, std::vector<ParticleSetting>* rows)
{
    rows->clear();
    ParticleSetting whole;
    whole.name = ENTIRE_OBJECT;
    whole.packed = object->particle_kind;
    whole.seed = object->particle_option;
    whole.size = object->particle_size;
    rows->push_back(whole);
    // The walk stops at the last node, the one without a successor, which is not read as a
    // subgroup.
    for (Node* n = object->subgroups.head; n->next; n = n->next) {
        const auto* s = reinterpret_cast<const Subgroup*>(n);
        ParticleSetting row;
        row.name = s->name;
        row.packed = s->words[0];
        row.seed = s->words[1];
        row.size = s->value;
        rows->push_back(row);
    }
    // The names are copied last so that one failure frees them all.
    Node* n = object->subgroups.head;
    // n advances only from row 1 on, keeping the subgroup nodes in step with rows 1 onward.
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const char* text = object->particle_file;
        if (i > 0) {
            text = reinterpret_cast<const Subgroup*>(n)->text;
            n = n->next;
        }
        if (!text)
            continue;
        (*rows)[i].file = str_dup(text);
        if (!(*rows)[i].file) {
            free_particle_table(rows);
            return false;
        }
    }
    return true;
}

void write_particle_table(std::vector<ParticleSetting>* rows, Object* object)
{
    // The target's old text is always freed. The target takes the row's text only for
    // PARTICLE_FILENAME, and the row then gives up ownership so the final free skips it.
    auto hand_over = [](ParticleSetting& row, char** target) {
        str_free(*target);
        *target = nullptr;
        if ((row.packed & 0xf) == PARTICLE_FILENAME) {
            *target = row.file;
            row.file = nullptr;
        }
    };
    if (rows->empty())
        return;
    ParticleSetting& whole = rows->front();
    object->particle_kind = whole.packed;
    object->particle_option = whole.seed;
    object->particle_size = whole.size;
    hand_over(whole, &object->particle_file);
    std::size_t i = 1;
    // Stops at whichever runs out first, the subgroups or the rows.
    for (Node* n = object->subgroups.head; n->next && i < rows->size(); n = n->next, ++i) {
        auto* s = reinterpret_cast<Subgroup*>(n);
        ParticleSetting& row = (*rows)[i];
        s->words[0] = row.packed;
        s->words[1] = row.seed;
        s->value = row.size;
        hand_over(row, &s->text);
    }
    // Frees the texts the rows still own, those of rows whose type is not PARTICLE_FILENAME.
    free_particle_table(rows);
}

void free_particle_table(std::vector<ParticleSetting>* rows)
{
    for (ParticleSetting& row : *rows) {
        str_free(row.file);
        row.file = nullptr;
    }
}
