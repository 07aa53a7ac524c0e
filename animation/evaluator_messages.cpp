/*
 * Builds message texts and moves names through bounded lengths, so name fields that lack a
 * terminator are still read and written within their size.
 */
#include "animation/evaluator_messages.h"

#include "core/kernel/strings.h"
#include "core/model/actor.h"

#include <cstring>

std::string message_with(const char* format, const char* text)
{
    std::string out;
    const char* at = std::strstr(format, "%s");
    if (!at)
        return format;
    // Only the first %s is replaced, and the rest of the format follows unchanged.
    out.assign(format, std::size_t(at - format));
    out += text ? text : "";
    out += at + 2;
    return out;
}

std::string actor_name(const Actor* actor)
{
    return std::string(actor->name, strnlen(actor->name, NAME_MAX_LENGTH));
}

void copy_name_field(char* field, const char* name)
{
    const std::size_t length = name ? strnlen(name, NAME_MAX_LENGTH) : 0;
    // The whole field is cleared first, which supplies the terminator and zero padding.
    std::memset(field, 0, NAME_SIZE);
    if (length)
        std::memcpy(field, name, length);
}
