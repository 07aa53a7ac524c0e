// Reads an object file into a list of object trees. Every chunk length is
// checked against its rule and against what remains of its container and of
// the file before anything is allocated; older chunk versions are converted;
// the arrays a file may leave out are built. A failed read frees everything it
// built and reports one error.
#pragma once

#include "core/kernel/list.h"

#include <cstdint>
#include <cstdio>

struct IffChunkHeader;
struct Object;

// Error codes of a failed read.
enum ObjectReadError {
    OBJREAD_OK = 0,
    OBJREAD_READ_ERROR = 1, // "Read error"
    OBJREAD_EOF = 2,        // "Premature EOF"
    OBJREAD_BAD_SIZE = 3,   // "Bad chunk size"
    OBJREAD_BAD_TREE = 4,   // "Bad TDDD structure"
    OBJREAD_NOT_TDDD = 5,   // "Not a TDDD file"
    OBJREAD_EMPTY_EXTR = 6, // "No object in EXTR file"
    OBJREAD_NO_MEMORY = 7,  // "Not enough RAM"
    OBJREAD_BAD_FORMAT = 8, // "Bad File Format"
    OBJREAD_EXTERNAL = 9,   // "\"External\" object files not supported"
};

// The text of an error code ("Unknown type" for codes outside the table).
const char* object_read_error_text(int code);

class CObjectReader {
public:
    // With a null window nothing is shown to the user. In shape-only mode
    // only the placement, shape and path of each object are read.
    CObjectReader(const char* file_name, void* window, int shape_only);
    ~CObjectReader();
    CObjectReader(const CObjectReader&) = delete;
    CObjectReader& operator=(const CObjectReader&) = delete;

    // Opens, checks and reads the file; 1, or 0 with nothing kept.
    int Read();
    // One object chunk and, after a DESC, its children. The bytes used, or -1.
    long ReadObject(long available, Object** object);
    // The sub-chunks of one DESC and the pass after them; bytes used or -1.
    long ReadDesc(long available, Object* object);
    // One STND body; bytes used or -1.
    long ReadState(long available, Object* object);
    long ReadExternal();
    void SetIoError();
    void ReportError();
    // Frees every object still held and closes the stream.
    void Close();

    // The objects read so far, in file order (owned until taken).
    List* Objects() { return &objects_; }
    int Error() const { return error_; }

private:
    const uint8_t* ReadBody(uint32_t length);
    int Fail(int code);
    int SkipTo(long position);
    long NextChunk(long* remaining, IffChunkHeader* chunk);
    int FinishDesc(Object* object);

    const char* file_name_;
    void* window_;
    int shape_only_;
    List objects_;
    FILE* stream_ = nullptr;
    int error_ = OBJREAD_OK;
    long file_size_ = 0;
    int depth_ = 0;
    uint8_t* buffer_ = nullptr;
    std::size_t buffer_size_ = 0;
};
