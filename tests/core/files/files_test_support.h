// Helpers of the file tests: fixture paths, a scratch folder, whole-file
// reads, and deep comparisons of object trees.
#pragma once

#include "core/kernel/list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct Object;

std::string fixture_path(const std::string& name);

// An IFF chunk built in a test: id, big-endian length, body, pad byte.
std::vector<uint8_t> chunk(const char* id, const std::vector<uint8_t>& body);
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b);
std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);

// A fresh folder for one test, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    std::size_t entries() const;

private:
    std::string folder_;
};

// An object list that frees its objects when it goes.
struct ObjectList {
    List list;
    ObjectList() { list_new(&list); }
    ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;
    std::size_t size() const;
    Object* at(std::size_t index) const;
};

// Every field an object file stores, compared bit for bit, with the
// children. The run-time marks of the type word and the flag bits that the
// reader derives are left out.
void expect_same_object(const Object* a, const Object* b, const std::string& where = "");
