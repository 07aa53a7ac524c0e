// The records an object owns besides its geometry: subgroups (named sets of
// faces), brush and texture entries, and the stage's key cells. Each record
// owns its strings and arrays; copies are deep.
#pragma once

#include "core/model/object.h"

#include <cstdint>

Subgroup* new_subgroup(const char* name);
Subgroup* copy_subgroup(const char* name, int count, const Subgroup* source);
void free_subgroup(Subgroup* subgroup);
void free_subgroups(Object* object);

// A zeroed map entry, or null. The caller fills it.
MapEntry* new_map(uint16_t kind);
MapEntry* copy_map(const MapEntry* entry);
int copy_map_list(List* target, const List* source);
void free_map(MapEntry* entry);
void free_map_list(List* list);

KeyCell* copy_key_cell(const KeyCell* cell);
void free_key_cells(List* list);
