// Clearing of small records that hot loops set up again and again (a traced
// ray, the geometry of its hit, an octree node). A clear of such a record in
// one piece compiles to a string instruction, which costs several times the
// plain stores that a clear in 64-byte pieces compiles to; the bytes are the
// same.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

template <typename Record> inline void clear_record(Record* record)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    auto* bytes = reinterpret_cast<unsigned char*>(record);
    constexpr size_t PIECE = 64;
    constexpr size_t WHOLE = sizeof(Record) / PIECE * PIECE;
    for (size_t at = 0; at < WHOLE; at += PIECE)
        std::memset(bytes + at, 0, PIECE);
    std::memset(bytes + WHOLE, 0, sizeof(Record) - WHOLE);
}
