// A desktop entry's command on arbitrary bytes: never crash; a command always names the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/desktop_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view entry(reinterpret_cast<const char*>(data), size);
    const std::string file = "/f";
    const auto command = zav::DesktopEntryCommand(entry, file, "file:///f");
    if (command.empty()) return 0;
    for (const std::string& word : command)
        if (word.find(file) != std::string::npos || word.find("file:///f") != std::string::npos) return 0;
    __builtin_trap();
}
