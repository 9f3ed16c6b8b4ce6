// Hashing and equality of names without regard to case (the letters of text.h, one byte per character),
// for maps of names looked up in any case. Both are transparent: a map keyed by std::string is searched
// with a std::string_view, without building a key string.
#pragma once

#include <cstddef>
#include <string_view>

namespace zav {

struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const;
};

struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

}  // namespace zav
