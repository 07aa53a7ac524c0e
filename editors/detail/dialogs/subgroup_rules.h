// The rules of the subgroup dialogs without a window: finding a subgroup by
// name, the faces label, the checks of a typed name, and the name proposed
// for a bone's subgroup.
#pragma once

#include "core/model/object.h"

#include <string>

// The longest subgroup name, without its terminating zero.
constexpr int SUBGROUP_NAME_LIMIT = NAME_SIZE - 1;

// The object's subgroup with exactly this name, or null.
Subgroup* find_subgroup_named(const Object* object, const char* name);

// Why a name typed into "Subgroup Name" is refused, or null.
const char* subgroup_name_refusal(const std::string& name);

// The name a bone proposes for its small (kind 1, ".SM") or big (kind 2,
// ".BG") subgroup: the bone's name, cut so that name and ending fit the 17
// characters of a name.
std::string proposed_bone_subgroup_name(const char* boneName, int kind);
