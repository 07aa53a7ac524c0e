// The directions in which the source folders may include one another, as a
// table, and the walk that finds every include breaking them. Lower layers
// never include higher ones: engine code and the layers below it stay free
// of Qt and of the application, so they run headless in tests, renderers
// and modules.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// One rule: no file under a folder of `from` (except those `except` names)
// includes what `forbidden` names. Patterns are relative to the source root;
// one that ends with '/' names a folder and everything under it, any other
// names files; a '*' stands for any part of one folder or file name. In
// `forbidden`, "<Q" names every Qt header (an angle-bracket include starting
// with Q, such as <QWidget> or <QtWidgets/QWidget>); any other entry is a
// pattern of the included file.
struct IncludeRule {
    const char* why;
    std::vector<std::string> from;
    std::vector<std::string> except;
    std::vector<std::string> forbidden;
};

// The project's rules.
const std::vector<IncludeRule>& include_rules();

struct IncludeViolation {
    std::string file; // relative to the root
    int line = 0;
    std::string include; // as written, with its brackets or quotes
    std::string why;
};

// Every include in the source files (.h .hpp .c .cc .cpp) under root that
// breaks a rule, in file and line order. scanned, when given, receives the
// number of files read.
std::vector<IncludeViolation> find_include_violations(const std::filesystem::path& root,
                                                      const std::vector<IncludeRule>& rules,
                                                      int* scanned = nullptr);

// "file:line: includes X (why)".
std::string describe(const IncludeViolation& violation);
