// The parent project's own library, which uses the embedded one.
#ifndef WORDS_H
#define WORDS_H

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// The parent is configured with an empty build type: its own targets must
// get neither the optimisation nor the NDEBUG of the library's Release.
#if defined(NDEBUG) || defined(__OPTIMIZE__)
#error "the library's build type reached the parent's own targets"
#endif

namespace words {

// The parts with separator between each two, joined in a library string.
std::string joined(std::initializer_list<std::string_view> parts,
                   char separator);

// The character at pos of text; std::out_of_range past its end.
char at(std::string_view text, std::size_t pos);

} // namespace words

#endif
