#pragma once
// Floating-point numbers to and from text, locale-independent, with the meaning of
// std::to_chars / std::from_chars (shortest text that reads back as the same value; the
// plain decimal grammar with an optional leading '-', "inf" and "nan", no '+', no spaces,
// no hexadecimal). Standard libraries without the floating-point overloads (the libc++ of
// emscripten 3.1, for one) get this file's own method over snprintf and strtod; the others
// use theirs.
#include <charconv>
#include <system_error>

namespace engine {

std::to_chars_result toChars(char* first, char* last, float value);
std::to_chars_result toChars(char* first, char* last, double value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);
std::from_chars_result fromChars(const char* first, const char* last, double& value);

// This file's own method, whatever the library has (the functions above use it only when
// the library lacks the overloads); tests compare the two.
namespace portable {
std::to_chars_result toChars(char* first, char* last, float value);
std::to_chars_result toChars(char* first, char* last, double value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);
std::from_chars_result fromChars(const char* first, const char* last, double& value);
}  // namespace portable

}  // namespace engine
