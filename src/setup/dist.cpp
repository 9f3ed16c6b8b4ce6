#include "setup/dist.h"

#include <algorithm>
#include <system_error>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/frontend.h"
#include "core/identity.h"
#include "core/output_file.h"
#include "core/overwrite.h"
#include "core/text.h"

namespace zav {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDistTitle = "Distribution";
constexpr const char* kWrittenVersion = "1.2";    // maps framed by their length, the file closed by [END]
constexpr const char* kExactMapsVersion = "1.1";  // maps framed byte for byte, without a length
constexpr std::size_t kMaxMapNameSearch = 200;    // characters after " MAP " searched for "]" (files before 1.2)
constexpr const char* kCrLf = "\r\n";
constexpr const char* kMapKinds[] = {"ROUTE MAP ", "READING MAP ", "ORPHAN MAP ", "UNKNOWN MAP "};

void Say(const std::string& text, const std::string& title) { CurrentFrontend().ShowMessage(text, title); }

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && UCase(text.substr(0, start.size())) == start;
}

// Regular files of `folder` whose names satisfy `wanted`, in name order.
template <typename Pred>
std::vector<std::string> ListFiles(const fs::path& folder, Pred wanted) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::string name = it->path().filename().string();
        if (wanted(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The header of a map file's section, chosen by the last three characters of its name.
std::string MapHeaderKind(const std::string& name) {
    const std::string ext = UCase(name.size() >= 3 ? std::string_view(name).substr(name.size() - 3) : name);
    if (ext == "ZRM") return "READING MAP";
    if (ext == "ZCM") return "ROUTE MAP";
    if (ext == "ZOM") return "ORPHAN MAP";
    return "UNKNOWN MAP";
}

// What a distribution file carries, read whole before anything is written.
struct DistContent {
    struct Setting {
        std::string key, name, value;
    };
    std::vector<Setting> settings;
    std::vector<std::pair<std::string, std::string>> maps;  // file name, bytes

    // A later section of the same name replaces an earlier one, as writing them in turn would.
    void AddMap(const std::string& name, std::string bytes) {
        for (auto& map : maps)
            if (map.first == name) {
                map.second = std::move(bytes);
                return;
            }
        maps.emplace_back(name, std::move(bytes));
    }
};

const std::string kImproperMap = "Improperly formatted map file";

// The registry lines of a section (the text after its "["): malformed lines are reported one by one
// and left out.
void ReadRegistrySection(const std::string& section, DistContent& content) {
    const auto lines = Split(section, section.find(kCrLf) != std::string::npos ? kCrLf : "\n");
    std::string key;
    for (const auto& raw : lines) {
        const std::string line(Trim(raw));
        if (line.empty() || line == "REGISTRY]") continue;
        if (line.back() == ':') {
            key = line.substr(0, line.size() - 1);
            continue;
        }
        const auto marker = line.find("> ");
        const auto equals = line.find('=');
        // The name is the text after "> " up to two characters before the "=" (for a line that begins
        // with "> ", what stands between "> " and " = "); no "> " or "=" leaves no name.
        const bool named = marker != std::string::npos && equals != std::string::npos && equals >= 2;
        const std::string name =
            named ? std::string(Trim(std::string_view(line).substr(marker + 2).substr(0, equals - 2))) : std::string();
        if (name.empty()) {
            Say("Improperly formatted registry entry\r\n" + line, kAppTitle);
            continue;
        }
        // The value starts as many characters into the text after "> " as the "=" stands in the line,
        // plus one: past "= " and the opening quote of a string value.
        const std::string_view rest = std::string_view(line).substr(marker + 2);
        std::string value(Trim(rest.substr(std::min(rest.size(), equals + 1))));
        if (!value.empty() && value.front() == '"') value.erase(0, 1);
        if (!value.empty() && value.back() == '"') value.pop_back();
        content.settings.push_back({key, name, std::move(value)});
    }
}

// A map section of a file before version 1.2 (the text after its "["), whose map runs to the next
// section; `tail` is added to its bytes. "" or why the file is refused.
std::string ReadMapSection(const std::string& section, const std::string& tail, DistContent& content) {
    const auto map = section.find(" MAP ");
    if (map == std::string::npos) return kImproperMap;
    const std::string_view rest = std::string_view(section).substr(map + 5);
    // Those versions put the map's bytes right after the header's "]", and every map this program writes
    // starts with "ZAV=": the name ends at the "]" before it, so a name may hold "]" and be of any length.
    // Other maps end their name at the first "]" within 200 characters, as those versions read them.
    std::size_t close = rest.substr(0, rest.find_first_of("\r\n")).find("]ZAV=");
    if (close == std::string::npos) close = rest.substr(0, kMaxMapNameSearch).find(']');
    if (close == std::string::npos) return kImproperMap;
    const std::string name(rest.substr(0, close));
    const auto body = section.find("ZAV=", map + 5 + close + 1);
    // Only a bare map file name with text is written, and only into the home folder.
    if (body == std::string::npos || !IsDistMapFileName(name)) return kImproperMap;
    content.AddMap(name, section.substr(body) + tail);
    return "";
}

// A file before version 1.2: split into sections at each line break followed by "[".
std::string ReadSections(std::string text, const std::string& lineBreak, bool exactMaps, DistContent& content) {
    // The file's final line break ends the last section; it is not part of it.
    if (EndsWith(text, lineBreak)) text.resize(text.size() - lineBreak.size());
    auto pieces = Split(text, lineBreak + "[");
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        std::string& section = pieces[i];
        // The split takes the line break before each header from the section above it; the last
        // section loses its own the same way.
        if (i + 1 == pieces.size() && EndsWith(section, lineBreak)) section.resize(section.size() - lineBreak.size());
        if (StartsWithNoCase(section, "ROUTE MAP") || StartsWithNoCase(section, "READING MAP") ||
            StartsWithNoCase(section, "ORPHAN MAP")) {
            if (std::string problem = ReadMapSection(section, exactMaps ? "" : lineBreak, content); !problem.empty())
                return problem;
        } else if (StartsWithNoCase(section, "REGISTRY")) {
            ReadRegistrySection(section, content);
        }
    }
    return "";
}

// A file of version 1.2, read section by section: each map header gives the map's length, so its bytes
// are taken whole whatever they hold, and "[END]" closes the file, so a file cut short is known.
std::string ReadFramed(const std::string& text, DistContent& content) {
    const auto incomplete = [](const std::string& where) { return "Distribution file incomplete: it ends " + where; };
    std::size_t pos = text.find(kCrLf);
    if (pos == std::string::npos) return incomplete("after its first line");
    pos += 2;
    while (true) {
        if (pos >= text.size()) return incomplete("before its last line \"[END]\"");
        if (text[pos] != '[') return "Distribution file not properly formatted";
        const std::size_t lineEnd = text.find(kCrLf, pos);
        const std::string_view header =
            std::string_view(text).substr(pos + 1, (lineEnd == std::string::npos ? text.size() : lineEnd) - pos - 1);
        if (header == "END]") return "";
        const char* const* kind = std::find_if(std::begin(kMapKinds), std::end(kMapKinds),
                                               [&](const char* k) { return StartsWithNoCase(header, k); });
        if (kind == std::end(kMapKinds)) {
            // The registry, or a section this version does not know: it runs to the next header.
            const std::size_t next = text.find("\r\n[", pos);
            if (next == std::string::npos) return incomplete("before its last line \"[END]\"");
            if (StartsWithNoCase(header, "REGISTRY"))
                ReadRegistrySection(text.substr(pos + 1, next - pos - 1), content);
            pos = next + 2;
            continue;
        }
        // "[<KIND> MAP <name>] <length>", then the map's bytes and a line break.
        const std::size_t nameAt = std::string_view(*kind).size();
        const std::size_t close = header.rfind("] ");
        if (lineEnd == std::string::npos || close == std::string_view::npos || close < nameAt)
            return lineEnd == std::string::npos ? incomplete("part-way through a map header") : kImproperMap;
        const std::string name(header.substr(nameAt, close - nameAt));
        const std::string_view digits = header.substr(close + 2);
        if (digits.empty() || digits.size() > 12 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return kImproperMap;
        std::size_t length = 0;
        for (const char d : digits) length = length * 10 + static_cast<std::size_t>(d - '0');
        const std::size_t body = lineEnd + 2;
        if (length > text.size() - body || text.size() - body - length < 2)
            return incomplete("part-way through the map " + name);
        if (text.compare(body + length, 2, kCrLf) != 0)
            return "Distribution file damaged: the map " + name + " does not end where its header says";
        if (kind != std::end(kMapKinds) - 1) {  // an "[UNKNOWN MAP" is not loaded
            if (!IsDistMapFileName(name)) return kImproperMap;
            content.AddMap(name, text.substr(body, length));
        }
        pos = body + length + 2;
    }
}

// Writes what the file carries, all or nothing: the maps wait beside their destinations while the
// settings go into the store in one transaction, and are put in place only once it is committed.
bool StoreContent(clsRegistry& registry, const fs::path& home, const DistContent& content,
                  const std::string& filename) {
    OutputBatch maps;
    try {
        for (const auto& [name, bytes] : content.maps) WriteFileBytes(home / name, bytes, name);
        RegistryStore::WriteBatch settings(registry.Store());
        for (const auto& s : content.settings)  // a failure is reported by the commit
            if (!registry.SaveValue(s.value, {kLocalMachine, "Software", kCompanyName, kProductName, s.key, s.name}))
                break;
        settings.Commit();
    } catch (const RuntimeError& e) {
        Say(ErrorLine(e.Description()) + "\r\n" + filename + " was not loaded: nothing was changed.", kDistTitle);
        return false;
    }
    try {
        maps.Commit();
    } catch (const RuntimeError& e) {
        Say(ErrorLine(e.Description()) + "\r\nThe settings of " + filename + " were loaded, but not all of its maps.",
            kDistTitle);
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> ListMapFiles(const fs::path& folder) {
    return ListFiles(folder, [](const std::string& name) {
        const auto n = name.size();
        return n >= 4 && name[n - 4] == '.' && UpperChar(name[n - 3]) == 'Z' && UpperChar(name[n - 1]) == 'M';
    });
}

bool IsDistMapFileName(const std::string& name) {
    if (name.size() < 5 || name.find("..") != std::string::npos) return false;
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }))
        return false;
    const std::string ext = UCase(std::string_view(name).substr(name.size() - 4));
    return ext == ".ZCM" || ext == ".ZRM" || ext == ".ZOM";
}

clsDist::clsDist(RegistryStore& store, fs::path home) : registry_(store), home_(std::move(home)) {}

std::string clsDist::BuildDist() {
    std::string maps;
    for (const auto& name : ListMapFiles(home_)) {
        const std::string bytes = ReadFileBytes(home_ / name);
        maps += "[" + MapHeaderKind(name) + " " + name + "] " + std::to_string(bytes.size()) + kCrLf;
        maps += bytes;
        maps += kCrLf;
    }
    const std::string listing = registry_.GetKeyInfo(0, {kLocalMachine, kSettingsKey});
    return std::string("DIST ") + kWrittenVersion + "\r\n[REGISTRY]\r\n" + listing + kCrLf + maps + "[END]\r\n";
}

bool clsDist::WriteDist(std::string Filename) {
    const bool named = !Filename.empty();
    if (Filename.empty() && ChooseFile) Filename = ChooseFile({"Save Distribution", home_.string()});
    if (Filename.empty()) return false;
    // Never over what it is made of: a map file or the settings store (every setting would be lost).
    std::vector<NamedInput> inputs{{registry_.Store().File(), "the settings store"}};
    for (const auto& name : ListMapFiles(home_)) inputs.emplace_back(home_ / name, "the map file " + name);
    if (const std::string problem = ProtectedOutputProblem(Filename, Filename, inputs, home_); !problem.empty()) {
        Say(problem, kDistTitle);
        return false;
    }
    // A name chosen in the save dialog was asked about there; a given one is asked about here.
    if (named && !ConfirmOverwrite(Filename, "Distribution file", Filename)) return false;
    try {
        WriteFileBytes(Filename, BuildDist(), Filename);
    } catch (const RuntimeError& e) {
        Say(e.Description(), kDistTitle);
        return false;
    }
    Say(Filename + " written.", kDistTitle);
    return true;
}

bool clsDist::LoadDist(std::string Filename) {
    if (Filename.empty()) {
        const auto found = ListFiles(home_, [](const std::string& name) { return EndsWith(UCase(name), ".DST"); });
        if (found.size() == 1) Filename = (home_ / found.front()).string();
    }
    if (Filename.empty() && ChooseFile) Filename = ChooseFile({"Load Distribution", home_.string()});
    if (Filename.empty()) return false;
    // A FIFO or a device is refused before it is opened (nothing waits on it), naming it.
    if (const std::string problem = NotAFileProblem(Filename); !problem.empty()) {
        Say(problem, kDistTitle);
        return false;
    }

    std::string text;
    try {
        text = ReadFileBytes(Filename);
    } catch (const RuntimeError& e) {
        Say(e.Description(), kDistTitle);
        return false;
    }
    if (text.compare(0, 5, "DIST ") != 0) {
        Say("Distribution file not properly formatted", kDistTitle);
        return false;
    }
    // Everything is read first: a file that cannot be read whole changes nothing.
    DistContent content;
    const std::string_view version = Trim(std::string_view(text).substr(5, text.find_first_of("\r\n") - 5));
    std::string problem;
    if (version == kWrittenVersion) {
        problem = ReadFramed(text, content);
    } else {
        // A file saved with line feeds only is split at line feeds.
        const std::string lineBreak = text.find(kCrLf) != std::string::npos ? kCrLf : "\n";
        problem = ReadSections(std::move(text), lineBreak, version == kExactMapsVersion, content);
    }
    if (!problem.empty()) {
        Say(problem + "\r\n" + Filename + " was not loaded: nothing was changed.",
            problem == kImproperMap ? kAppTitle : kDistTitle);
        return false;
    }
    if (!StoreContent(registry_, home_, content, Filename)) return false;
    Say(Filename + " loaded.", kDistTitle);
    return true;
}

}  // namespace zav
