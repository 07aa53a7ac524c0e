/*
 * Attached strings are allocated in blocks of str_size bytes through mem_alloc and freed with the
 * size recomputed from their length; name fields are fixed NAME_SIZE buffers kept zero-padded.
 */
#include "core/kernel/strings.h"

#include "core/kernel/memory.h"

#include <cctype>
#include <cstdio>
#include <cstring>

std::size_t str_size(const char* text)
{
    std::size_t length = text ? std::strlen(text) : 0;
    // Adding 2 and clearing the low bit rounds strlen + 1 up to even: "abc" gives 4, "abcd" gives
    // 6.
    return (length + 2) & ~static_cast<std::size_t>(1);
}

char* str_dup(const char* text)
{
    if (!text)
        text = "";
    std::size_t size = str_size(text);
    char* copy = static_cast<char*>(mem_alloc(size, MEMF_CLEAR));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text, std::strlen(text) + 1);
    return copy;
}

void str_free(char* text)
{
    if (text)
        mem_free(text, str_size(text));
}

void set_name_field(char* field, const char* text)
{
    std::size_t length = text ? strnlen(text, NAME_MAX_LENGTH) : 0;
    std::memcpy(field, text ? text : "", length);
    std::memset(field + length, 0, NAME_SIZE - length);
}

void upcase_name(char* field)
{
    int start = 0;
    while (start < NAME_SIZE && field[start] &&
           std::isspace(static_cast<unsigned char>(field[start])))
        ++start;
    int length = 0;
    // Copies each character left over the skipped white space while upper-casing, so "  ab"
    // becomes "AB"; the loop stops at NAME_SIZE when no zero ends the text.
    while (start + length < NAME_SIZE && field[start + length]) {
        unsigned char c = static_cast<unsigned char>(field[start + length]);
        field[length] = static_cast<char>(std::toupper(c));
        ++length;
    }
    // A full field without a terminating zero keeps 17 characters.
    if (length > NAME_MAX_LENGTH)
        length = NAME_MAX_LENGTH;
    std::memset(field + length, 0, NAME_SIZE - length);
}

int set_file_number(char* name, int number)
{
    char digits[16];
    int count = std::snprintf(digits, sizeof digits, "%d", number);

    int pos = static_cast<int>(std::strlen(name)) - 1;
    while (pos >= 0 && !std::isdigit(static_cast<unsigned char>(name[pos]))) {
        if (name[pos] == '/' || name[pos] == '\\' || name[pos] == ':')
            return 0;
        --pos;
    }
    if (pos < 0)
        return 0;

    // Digits are placed from the number's last digit leftwards and leftover run positions become
    // '0', so a run "0000" with 42 becomes "0042"; next below zero afterwards means every digit
    // fit.
    int next = count - 1;
    while (pos >= 0 && std::isdigit(static_cast<unsigned char>(name[pos]))) {
        name[pos] = next >= 0 ? digits[next] : '0';
        --next;
        --pos;
    }
    return next < 0 ? 1 : 0;
}
