/*
 * Builds message requests for the current sink from error reports: window-owned reports go through
 * box with the caption "Error", the rest through report_message with no owner and an empty
 * caption; printf-style forms are first formatted by format_text.
 */
#include "core/kernel/messages.h"

#include "core/kernel/message_sink.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// A first vsnprintf on a copy of args measures the text, since one pass uses up a va_list; a
// length of 0 or less gives an empty string.
std::string format_text(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return {};
    std::string text(std::size_t(length) + 1, '\0');
    // The extra byte holds the zero that vsnprintf writes; resize drops it, so "%d items" with 3
    // gives a string of length 7.
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(std::size_t(length));
    return text;
}

void box(void* parent, const std::string& text)
{
    MessageRequest request;
    request.window = parent;
    request.text = text;
    request.caption = "Error";
    show_message(request);
}

} // namespace

void error_no_memory()
{
    error_message("Not enough memory");
}

void error_message(const char* text)
{
    report_message(text ? text : "");
}

void error_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_text(format, args);
    va_end(args);
    error_message(text.c_str());
}

void error_printf2(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_text(format, args);
    va_end(args);
    error_message(text.c_str());
}

void error_box(void* parent, const char* text)
{
    box(parent, text ? text : "");
}

void error_no_memory_box(void* parent)
{
    error_box(parent, "Not enough memory");
}

void error_box_printf(void* parent, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_text(format, args);
    va_end(args);
    box(parent, text);
}

void error_box_printf2(void* parent, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_text(format, args);
    va_end(args);
    box(parent, text);
}
