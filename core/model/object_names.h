// Object and subgroup names: lookup by name, and the rules that make a name
// unique in its list by a numeric suffix (for pasting, merging and loading
// objects into a scene that already holds the name).
#pragma once

#include "core/model/object.h"

// The first object of the list in pre-order named exactly name (an empty name
// finds nothing). With stage_only, objects without an actor are skipped.
Object* find_object(const char* name, const List* list, bool stage_only);

// Makes the object's name unique in the list (whole hierarchy) by a ".%ld"
// suffix. The object itself does not count when it is in the list.
void make_unique_name(Object* object, const List* list, bool stage_only);

// Moves every top-level object of source to the end of target, giving it and
// its descendants names unique in scope.
void merge_objects(List* source, List* target, const List* scope, bool stage_only);

// A subgroup of the list named exactly name, or null.
Subgroup* find_subgroup(const char* name, const List* list);

// Makes the subgroup's name unique among the object's subgroups by a ".%ld"
// suffix.
void make_unique_subgroup_name(Subgroup* subgroup, const Object* object);

// Writes base + "." + number into a name field, shortening the base from its
// end so that the whole fits in 17 characters.
void format_suffix_name(char* field, const char* base, long number);
