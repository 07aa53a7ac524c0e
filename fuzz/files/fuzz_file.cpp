/*
 * Hands fuzz input to readers that take file names: the bytes go into an anonymous memory file
 * named through /proc/self/fd, valid while the FuzzFile lives.
 */
#include "fuzz/files/fuzz_file.h"

#include "core/kernel/message_sink.h"

#include <sys/mman.h>
#include <unistd.h>

FuzzFile::FuzzFile(const uint8_t* data, std::size_t size)
{
    fd_ = memfd_create("fuzz", 0);
    if (fd_ < 0)
        return;
    // Short writes continue; an error stops with partial content.
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = write(fd_, data + done, size - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    name_ = "/proc/self/fd/" + std::to_string(fd_);
}

FuzzFile::~FuzzFile()
{
    if (fd_ >= 0)
        close(fd_);
}

void silence_messages()
{
    set_message_sink([](const MessageRequest& request) {
        return default_answer(request.buttons, request.default_button);
    });
}
