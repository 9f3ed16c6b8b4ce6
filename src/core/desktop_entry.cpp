#include "core/desktop_entry.h"

namespace zav {

namespace {

// The value of the Exec key in the [Desktop Entry] group; empty when there is none.
std::string_view ExecValue(std::string_view entry) {
    bool inGroup = false;
    while (!entry.empty()) {
        const std::size_t end = entry.find('\n');
        std::string_view line = entry.substr(0, end);
        entry = end == std::string_view::npos ? std::string_view() : entry.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.empty() && line.front() == '[') {
            inGroup = line.substr(0, 15) == "[Desktop Entry]";
            continue;
        }
        if (!inGroup || line.substr(0, 4) != "Exec") continue;
        std::string_view rest = line.substr(4);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (rest.empty() || rest.front() != '=') continue;  // "ExecFoo=" is another key
        rest.remove_prefix(1);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        return rest;
    }
    return {};
}

}  // namespace

std::vector<std::string> DesktopEntryCommand(std::string_view entry, const std::string& file,
                                             const std::string& fileUrl) {
    const std::string_view exec = ExecValue(entry);
    std::vector<std::string> words;
    bool placed = false;
    std::size_t i = 0;
    while (i < exec.size()) {
        if (exec[i] == ' ' || exec[i] == '\t') {
            ++i;
            continue;
        }
        // One word: quoted parts keep their blanks; a field code stands for a word of its own.
        std::string word;
        bool code = false;
        while (i < exec.size() && exec[i] != ' ' && exec[i] != '\t') {
            if (exec[i] == '"') {
                for (++i; i < exec.size() && exec[i] != '"'; ++i) {
                    if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
                    word += exec[i];
                }
                ++i;  // the closing quote (or the end)
            } else if (exec[i] == '%' && i + 1 < exec.size()) {
                const char c = exec[i + 1];
                i += 2;
                if (c == '%') {
                    word += '%';
                } else if (c == 'f' || c == 'F') {
                    word += file;
                    placed = true;
                } else if (c == 'u' || c == 'U') {
                    word += fileUrl;
                    placed = true;
                } else {
                    code = true;  // a code that stands for nothing here
                }
            } else {
                word += exec[i++];
            }
        }
        if (!word.empty() || !code) words.push_back(std::move(word));
    }
    if (words.empty()) return words;
    if (!placed) words.push_back(file);
    return words;
}

}  // namespace zav
