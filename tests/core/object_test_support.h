// Builders and checks shared by the tests of the object model.
#pragma once

#include "core/kernel/memory.h"
#include "core/model/object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// A named object appended to list (or to parent's children when given).
inline Object* add_named(List* list, const char* name, Object* parent = nullptr)
{
    Object* object = new_object();
    if (!object)
        return nullptr;
    set_name_field(object->name, name);
    object->parent = parent;
    list_add_tail(parent ? &parent->children : list, &object->node);
    return object;
}

// Links child as the last child of parent.
inline Object* adopt(Object* parent, Object* child)
{
    child->parent = parent;
    list_add_tail(&parent->children, &child->node);
    return child;
}

// Owns a top-level object list for one test and frees it at the end.
struct ObjectList {
    List list;
    ObjectList() { list_new(&list); }
    ~ObjectList() { free_object_list(&list, nullptr); }
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;
    Object* add(const char* name, Object* parent = nullptr)
    {
        return add_named(&list, name, parent);
    }
};

// Names of the list in pre-order, joined by blanks.
inline std::string walk_names(const List* list)
{
    std::string names;
    for (Object* o = first_object(list); o; o = next_object(o, list)) {
        if (!names.empty())
            names += ' ';
        names += o->name;
    }
    return names;
}

// Runs attempt with the 1st, 2nd, 3rd ... allocation failing, until a run
// makes no allocation fail. check(result, failed) sees every run's outcome;
// the sanitizer's leak check catches anything a failed run leaves allocated.
// Returns the number of runs that met a failure.
template <typename Result>
int for_each_allocation_failure(const std::function<Result()>& attempt,
                                const std::function<void(Result, bool failed)>& check)
{
    int failures = 0;
    for (int n = 1; n < 100000; n++) {
        mem_fail_nth(n);
        Result result = attempt();
        bool failed = !mem_fail_pending();
        mem_fail_nth(0);
        check(result, failed);
        if (!failed)
            return failures;
        failures++;
    }
    ADD_FAILURE() << "the routine never stopped allocating";
    return failures;
}
