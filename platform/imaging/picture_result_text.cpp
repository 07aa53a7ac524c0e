/*
 * Maps picture result codes to the messages shown for a failed picture operation.
 * PICTURE_ERR_CREATE and PICTURE_ERR_OPEN share one message, as do the two no-memory codes. Any
 * code not listed, PICTURE_SUCCESS included, falls to the default text.
 */
#include "platform/imaging/picture_library.h"

const char* picture_result_text(int code)
{
    switch (code) {
    case PICTURE_ERR_NO_LIBRARY:
        return "Picture library not available";
    case PICTURE_ERR_TOO_LARGE:
        return "Picture too large";
    case PICTURE_ERR_DAMAGED:
        return "Damaged file";
    case PICTURE_ERR_UNKNOWN_COMPRESSION:
        return "Unknown compression format";
    case PICTURE_ERR_CREATE:
    case PICTURE_ERR_OPEN:
        return "Failed to open file";
    case PICTURE_ERR_UNSUPPORTED_FORMAT:
        return "Unsupported format";
    case PICTURE_ERR_INVALID_FORMAT:
        return "Invalid file format";
    case PICTURE_ERR_BAD_FILENAME:
        return "Invalid filename";
    case PICTURE_ERR_READ:
        return "Read error";
    case PICTURE_ERR_FILE_NOT_PRESENT:
        return "File not present";
    case PICTURE_ERR_WRITE:
        return "Write error";
    case PICTURE_ERR_SEEK:
        return "Seek error";
    case PICTURE_ERR_NO_MEMORY_2:
    case PICTURE_ERR_NO_MEMORY:
        return "Not enough memory";
    // PICTURE_SUCCESS and any other unlisted code end here.
    default:
        return "Unknown error type";
    }
}
