#include "core/no_case.h"

#include "core/text.h"

namespace zav {

namespace {

// Upper case of one byte, with the common ASCII case inline.
inline unsigned char FoldCase(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 32) : u;
    return static_cast<unsigned char>(UpperChar(c));
}

}  // namespace

std::size_t NoCaseHash::operator()(std::string_view s) const {
    std::size_t h = 14695981039346656037ull;  // FNV-1a over the upper-case bytes
    for (const char c : s) h = (h ^ FoldCase(c)) * 1099511628211ull;
    return h;
}

bool NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    if (a == b) return true;  // names are mostly written as declared
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

}  // namespace zav
