// Writes one object tree as an object file. Containers (the form, OBJ, DESC,
// STND) are written with length 0 and patched once their body is on disk.
// The tree is never changed: every conversion to the file's byte order and
// fixed point goes through scratch buffers. The file is written beside the
// target and renamed over it only when complete, so a failed save leaves the
// previous file as it was.
#pragma once

#include "core/kernel/atomic_save.h"

#include <cstdint>
#include <cstdio>

struct Object;
struct State;
struct FormsData;

class CObjectWriter {
public:
    // flags: the OBJWRITE_ bits of object_file.h. With a null window nothing
    // is shown to the user.
    CObjectWriter(const char* file_name, void* window, int flags);
    ~CObjectWriter() { Abort(); }
    CObjectWriter(const CObjectWriter&) = delete;
    CObjectWriter& operator=(const CObjectWriter&) = delete;

    int Open();
    // Writes the whole file; 1, or 0 after the message and with no file left.
    int Write(Object* object);
    // DESC, the children, TOBJ; the bytes written, or 0.
    long WriteObject(const Object* object);
    // One DESC with all its sub-chunks; its total size, or 0.
    long WriteDesc(const Object* object);
    // One STND; its total size, or 0.
    long WriteStates(const State* state);
    // Closes and deletes the file, with "Error writing object file - %s".
    void Fail();
    // Closes and deletes an unfinished file, without a message.
    void Abort();
    void ReportError(const char* format);

private:
    long WriteStringChunk(uint32_t id, const uint8_t* data, uint32_t length, const char* text);
    long WriteArrayChunk(uint32_t id, uint16_t count, const void* items,
                         const struct ArrayCodec& codec);
    long WriteForms(const FormsData* forms);

    const char* file_name_;
    void* window_;
    int flags_;
    FILE* stream_ = nullptr;
    AtomicSave save_;
};
