// Raises a busy count for a scope: a control or dialog that writes its own
// fields ignores the change notifications those writes cause.
#pragma once

struct BusyScope {
    explicit BusyScope(int& c) : count(c) { ++count; }
    ~BusyScope() { --count; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    int& count;
};
