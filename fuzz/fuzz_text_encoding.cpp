// Texts typed on the terminal into the program's code page and back: any bytes, in UTF-8 and in a
// charset iconv converts, are either refused with a reason or give code-page bytes that go out and back
// unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* charset : {"UTF-8", "ISO-8859-15"}) {
        std::string bytes;
        std::string problem;
        if (!zav::CharsetToCp1252(text, charset, bytes, problem)) {
            if (problem.empty()) std::abort();  // a refusal always says why
            continue;
        }
        std::string back;
        if (!zav::CharsetToCp1252(zav::Cp1252ToCharset(bytes, "UTF-8"), "UTF-8", back, problem) || back != bytes)
            std::abort();
    }
    (void)zav::Cp1252ToCharset(text, "ISO-8859-1");
    return 0;
}
