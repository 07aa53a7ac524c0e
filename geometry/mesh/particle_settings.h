// The particle settings of an object and of each of its subgroups as one
// table: the rows the Particles Data dialog edits, built from the object and
// written back to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Object;

// Particle types; a file name is kept only for PARTICLE_FILENAME.
constexpr int PARTICLE_TYPE_COUNT = 10;
constexpr int PARTICLE_FILENAME = 9;
constexpr int PARTICLE_SIZING_SPECIFY = 3;

// The texts of the choice lists, by stored value.
extern const char* const PARTICLE_TYPE_NAMES[PARTICLE_TYPE_COUNT];
extern const char* const PARTICLE_CENTERING_NAMES[4];
extern const char* const PARTICLE_SIZING_NAMES[4];
extern const char* const PARTICLE_ALIGNMENT_NAMES[3];

// One row: the whole object ("<ENTIRE OBJECT>") or one subgroup.
struct ParticleSetting {
    const char* name = nullptr; // not owned
    uint16_t packed = 0;        // bits 0-3 type, 4-7 centering, 8-11 sizing, 12-15 alignment
    uint16_t seed = 0;
    float size = 0;
    char* file = nullptr; // owned (str_dup), present only for PARTICLE_FILENAME
};

// The fields of a row as the dialog shows them.
struct ParticleFields {
    int type = -1;
    int centering = -1;
    int sizing = -1;
    int alignment = -1;
    unsigned seed = 0;
    double size = 0;
    std::string file;
};

ParticleFields unpack_particle_row(const ParticleSetting& row);

// Packs the fields into the row. The file name is duplicated into the row
// only for PARTICLE_FILENAME and only when it differs from the row's (an
// empty name leaves the row without one); other types free the row's name.
// When the name cannot be stored the row keeps all its old settings and 0
// is returned (the caller tells the user); else 1.
int store_particle_row(const ParticleFields& fields, ParticleSetting* row);

// The row whose name matches the text without regard to case, or -1.
int find_particle_row(const std::vector<ParticleSetting>& rows, const std::string& text);

// Row 0 for the object, one row per subgroup in list order, with their names
// duplicated. False, with nothing left allocated, when memory ran out.
bool build_particle_table(const Object* object, std::vector<ParticleSetting>* rows);
// Writes every row back (the file names are handed over to the object and
// the subgroups, which free the ones they held), leaving the rows without
// names.
void write_particle_table(std::vector<ParticleSetting>* rows, Object* object);
// Frees the names the rows still hold.
void free_particle_table(std::vector<ParticleSetting>* rows);
