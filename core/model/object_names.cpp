// Object and subgroup names: lookup and the rules that make a name unique in
// its list by a numeric suffix.
#include "core/model/object_names.h"
#include "core/kernel/memory.h"
#include "core/model/object.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Numbers in suffixes stay far below the point where counting on overflows.
constexpr long MAX_SUFFIX = 999999999L;

// The name looked up may itself be a name field without a terminating zero:
// nothing past its NAME_SIZE bytes is read.
bool name_equals(const char* field, const char* name)
{
    return std::strncmp(field, name, NAME_SIZE) == 0 && strnlen(name, NAME_SIZE) < NAME_SIZE;
}

// When text ends in "." followed by one or more digits, returns the position
// of that dot and stores the number; otherwise returns -1.
int numeric_suffix(const char* text, long* number)
{
    int length = static_cast<int>(strnlen(text, NAME_SIZE));
    int i = length;
    while (i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9')
        i--;
    if (i == length || i == 0 || text[i - 1] != '.')
        return -1;
    // The digits are read within the field: a field of 18 characters has no
    // terminating zero to stop a library parse.
    long value = 0;
    for (int d = i; d < length && value <= MAX_SUFFIX; d++)
        value = value * 10 + (text[d] - '0');
    *number = value > MAX_SUFFIX ? MAX_SUFFIX : value;
    return i - 1;
}

bool object_name_taken(const char* name, const List* list, const Object* self, bool stage_only)
{
    if (!name[0])
        return false;
    for (Object* o = first_object(list); o; o = next_object(o, list)) {
        if (o == self || (stage_only && !o->actor))
            continue;
        if (name_equals(o->name, name))
            return true;
    }
    return false;
}

// The smallest number from 1 that no name base.n of the list uses, by the
// count k of such names and the smallest of them: 1 when there are none or
// the smallest is above 1, else the first gap among 1..k, else k + 1.
long free_object_number(const char* base, const List* list, const Object* self, bool stage_only)
{
    std::size_t base_length = std::strlen(base);
    long count = 0;
    long smallest = LONG_MAX;
    auto each_number = [&](auto&& visit) {
        for (Object* o = first_object(list); o; o = next_object(o, list)) {
            if (o == self || (stage_only && !o->actor))
                continue;
            long n = 0;
            int dot = numeric_suffix(o->name, &n);
            if (dot != static_cast<int>(base_length) ||
                std::strncmp(o->name, base, base_length) != 0)
                continue;
            if (n > 0)
                visit(n);
        }
    };
    each_number([&](long n) {
        count++;
        if (n < smallest)
            smallest = n;
    });
    if (count == 0 || smallest > 1)
        return 1;

    uint32_t stack_bits[256 / 32] = {};
    uint32_t* bits = stack_bits;
    std::size_t words = (static_cast<std::size_t>(count) + 31) / 32;
    if (count > 256) {
        bits = static_cast<uint32_t*>(mem_alloc(words * 4, MEMF_CLEAR));
        if (!bits)
            return count + 1; // the caller steps on from there while it is taken
    }
    each_number([&](long n) {
        if (n <= count)
            bits[(n - 1) / 32] |= 1u << ((n - 1) % 32);
    });
    long number = count + 1;
    for (long n = 1; n <= count; n++) {
        if (!(bits[(n - 1) / 32] & (1u << ((n - 1) % 32)))) {
            number = n;
            break;
        }
    }
    if (bits != stack_bits)
        mem_free(bits, words * 4);
    return number;
}

} // namespace

void format_suffix_name(char* field, const char* base, long number)
{
    char suffix[24];
    int suffix_length = std::snprintf(suffix, sizeof suffix, ".%ld", number);
    int keep = NAME_MAX_LENGTH - suffix_length;
    if (keep < 0)
        keep = 0;
    char text[NAME_SIZE + sizeof suffix];
    int base_length = static_cast<int>(strnlen(base, NAME_MAX_LENGTH));
    if (base_length > keep)
        base_length = keep;
    std::memcpy(text, base, base_length);
    std::memcpy(text + base_length, suffix, suffix_length + 1);
    set_name_field(field, text);
}

Object* find_object(const char* name, const List* list, bool stage_only)
{
    if (!name || !name[0])
        return nullptr;
    for (Object* o = first_object(list); o; o = next_object(o, list)) {
        if (stage_only && !o->actor)
            continue;
        if (o->name[0] && name_equals(o->name, name))
            return o;
    }
    return nullptr;
}

void make_unique_name(Object* object, const List* list, bool stage_only)
{
    if (!object_name_taken(object->name, list, object, stage_only))
        return;
    char base[NAME_SIZE];
    set_name_field(base, object->name);
    long ignored = 0;
    int dot = numeric_suffix(base, &ignored);
    if (dot >= 0)
        base[dot] = '\0';
    long number = free_object_number(base, list, object, stage_only);
    format_suffix_name(object->name, base, number);
    // Shortening the base can meet a name that is taken after all; count on.
    while (object_name_taken(object->name, list, object, stage_only) && number < MAX_SUFFIX)
        format_suffix_name(object->name, base, ++number);
}

void merge_objects(List* source, List* target, const List* scope, bool stage_only)
{
    while (Node* node = list_rem_head(source)) {
        Object* object = node_object(node);
        make_unique_name(object, scope, stage_only);
        object->parent = nullptr;
        list_add_tail(target, node);
        for (Object* o = next_in_subtree(object, object); o; o = next_in_subtree(o, object))
            make_unique_name(o, scope, stage_only);
    }
}

// --- Subgroups ----------------------------------------------------------------

// The first subgroup of the list named exactly name, other than except.
static Subgroup* find_other_subgroup(const char* name, const List* list, const Subgroup* except)
{
    if (!name)
        return nullptr;
    for (Node* n = list->head; n->next; n = n->next) {
        auto* subgroup = reinterpret_cast<Subgroup*>(n);
        if (subgroup != except && name_equals(subgroup->name, name))
            return subgroup;
    }
    return nullptr;
}

Subgroup* find_subgroup(const char* name, const List* list)
{
    return find_other_subgroup(name, list, nullptr);
}

void make_unique_subgroup_name(Subgroup* subgroup, const Object* object)
{
    if (subgroup->name[0] && !find_other_subgroup(subgroup->name, &object->subgroups, subgroup))
        return;
    char base[NAME_SIZE];
    set_name_field(base, subgroup->name);
    long number = 0;
    int dot = numeric_suffix(base, &number);
    if (dot >= 0)
        base[dot] = '\0';
    else
        number = 0;
    do
        format_suffix_name(subgroup->name, base, ++number);
    while (find_other_subgroup(subgroup->name, &object->subgroups, subgroup) &&
           number < MAX_SUFFIX);
}
