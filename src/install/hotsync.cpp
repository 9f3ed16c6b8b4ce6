/*
 * Maps the user folders found under the users folder to numeric ids and schedules files for a user
 * by copying them into that user's "Install" subfolder. An id is the 1-based position of a name in
 * the case-insensitively sorted list of valid folder names. That list is rebuilt from the
 * directory on every call, so an id stays valid only until a user folder is added or removed. Name
 * lookups go from name to id and back to name, so the folder path always uses the spelling found
 * on disk. Conduit records are small text files kept in a ".conduits" folder beside the user
 * folders.
 */
#include "install/hotsync.h"

#include <algorithm>
#include <system_error>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/home.h"
#include "core/text.h"

namespace zav {

namespace fs = std::filesystem;

namespace {

constexpr const char* kInstallFolder = "Install";
constexpr const char* kConduitFolder = ".conduits";

// Compares the upper-cased texts first and breaks ties by byte order, so names that differ only in
// case still sort in a fixed order: "Bob" comes before "bob" because 'B' is 0x42 and 'b' is 0x62.
bool LessNoCase(const std::string& a, const std::string& b) {
    const std::string ua = UCase(a);
    const std::string ub = UCase(b);
    return ua != ub ? ua < ub : a < b;
}

}  // namespace

// Accepts only a name that can serve as a single folder component. The trim test runs first, so
// front() is never called on an empty name. The leading-dot rule also keeps the ".conduits" folder
// out of the user list.
bool IsValidUserName(const std::string& name) {
    if (Trim(name).empty() || name.front() == '.' || name.find("..") != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

HotSyncDesktop::HotSyncDesktop(fs::path home) : home_(std::move(home)) {}

// Directory errors end the scan without throwing, so a missing users folder gives an empty list.
// An entry whose type cannot be read is skipped.
std::vector<std::string> HotSyncDesktop::UserNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(UsersFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_directory(typeEc)) continue;
        std::string name = it->path().filename().string();
        if (IsValidUserName(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), LessNoCase);
    return names;
}

// Goes through the id so that a name given in a different case still yields the folder's real
// spelling. Returns nullopt when no user matches.
std::optional<fs::path> HotSyncDesktop::UserFolder(const std::string& name) const {
    std::int32_t id = 0;
    UmGetIDFromName(name, id);
    if (id == 0) return std::nullopt;
    return UsersFolder() / UmGetUserName(id);
}

// Rescans the directory on each call.
std::int32_t HotSyncDesktop::UmGetUserCount() const { return static_cast<std::int32_t>(UserNames().size()); }

void HotSyncDesktop::UmGetUserID(std::int16_t index, std::int32_t& id) const {
    const auto count = UmGetUserCount();
    // Turns a 0-based index into a 1-based id. With 3 users, index 2 gives id 3, while index 3 or
    // -1 gives 0.
    id = index >= 0 && index < count ? index + 1 : 0;
}

std::string HotSyncDesktop::UmGetUserName(std::int32_t id) const {
    const auto names = UserNames();
    // Only ids 1 through the user count are valid; 0 and anything out of range give "".
    if (id < 1 || static_cast<std::size_t>(id) > names.size()) return "";
    return names[static_cast<std::size_t>(id) - 1];
}

std::string HotSyncDesktop::UmGetUserDirectory(std::int32_t id) const {
    const std::string name = UmGetUserName(id);
    return name.empty() ? "" : (UsersFolder() / name).string();
}

// An exact match returns at once; otherwise the first case-insensitive match is kept. For names
// ["ALICE","alice"], "alice" gives 2; for ["ALICE","Bob"], "alice" gives 1; no match leaves 0.
void HotSyncDesktop::UmGetIDFromName(const std::string& name, std::int32_t& id) const {
    id = 0;
    const auto names = UserNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            id = static_cast<std::int32_t>(i + 1);
            return;
        }
        if (id == 0 && EqualsNoCase(names[i], name)) id = static_cast<std::int32_t>(i + 1);
    }
}

// The second argument is ignored. Returns 1 when a matching user already exists, in which case
// only its Install folder is ensured, and 0 when the user folder is created.
std::int32_t HotSyncDesktop::UmAddUser(const std::string& name, std::int32_t) {
    if (!IsValidUserName(name)) throw RuntimeError(kErrBadFileName, "Invalid unit name: \"" + name + "\"");
    if (const auto folder = UserFolder(name)) {
        EnsureFolder(*folder / kInstallFolder);
        return 1;
    }
    EnsureFolder(UsersFolder() / name / kInstallFolder);
    return 0;
}

// Matches the file name in any case. An unreadable folder counts as holding no entry.
std::optional<fs::path> HotSyncDesktop::ScheduledEntry(const fs::path& installFolder, const std::string& fileName) {
    std::error_code ec;
    for (fs::directory_iterator it(installFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (EqualsNoCase(it->path().filename().string(), fileName)) return it->path();
    }
    return std::nullopt;
}

// The source is resolved against the home folder. An unknown user returns kPltNotWithdrawn and a
// source that is not a regular file returns kPltNotFound. A name already present in any case
// returns kPltAlreadyScheduled and leaves the waiting copy untouched.
std::int16_t HotSyncDesktop::PltInstallFile(const std::string& user, const std::string& file) {
    const auto folder = UserFolder(user);
    if (!folder) return kPltNotWithdrawn;
    const fs::path source = ResolveAgainst(home_, file);
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) return kPltNotFound;
    const std::string name = source.filename().string();
    const fs::path install = *folder / kInstallFolder;
    EnsureFolder(install);
    if (ScheduledEntry(install, name)) return kPltAlreadyScheduled;

    // Written whole under another name and renamed, so a HotSync never meets a half-written file.
    WriteFileBytes(install / name, ReadFileBytes(source));
    return kPltOk;
}

// Gives nullopt when the user, the scheduled entry or the source is missing or is not a regular
// file. Otherwise it compares both files' whole contents in memory.
std::optional<bool> HotSyncDesktop::ScheduledCopyMatches(const std::string& user, const std::string& file) const {
    const auto folder = UserFolder(user);
    if (!folder) return std::nullopt;
    const fs::path source = ResolveAgainst(home_, file);
    const auto entry = ScheduledEntry(*folder / kInstallFolder, source.filename().string());
    std::error_code ec;
    if (!entry || !fs::is_regular_file(*entry, ec) || !fs::is_regular_file(source, ec)) return std::nullopt;
    return ReadFileBytes(source) == ReadFileBytes(*entry);
}

// Withdraws a scheduled copy. A path with an empty file name gives kPltNotFound.
std::int16_t HotSyncDesktop::PltRemoveInstallFile(const std::string& user, const std::string& file) {
    const auto folder = UserFolder(user);
    if (!folder) return kPltNotWithdrawn;
    const fs::path named = ResolveAgainst(home_, file);
    const std::string name = named.filename().string();
    if (name.empty()) return kPltNotFound;
    const auto entry = ScheduledEntry(*folder / kInstallFolder, name);
    if (!entry) return kPltNotFound;
    std::error_code ec;
    // When the named file is itself the entry in the install folder, it is kept and reported as
    // not withdrawn, because removing it would delete the only copy.
    if (fs::equivalent(named, *entry, ec)) return kPltNotWithdrawn;
    if (!fs::remove(*entry, ec) || ec) return kPltNotWithdrawn;
    return kPltOk;
}

// The unnamed parameters are ignored. The creator id becomes a file name, so it has to pass the
// same rules as a user name. The conduit file must exist at conduitFolder/conduitFile.
std::int16_t HotSyncDesktop::InstallConduit(const std::string&, const std::string& creatorId,
                                            const std::string& conduitFolder, const std::string& conduitFile,
                                            const std::string&, const std::string&, const std::string&,
                                            const std::string& conduitName, std::int32_t priority,
                                            const std::string& info) {
    std::error_code ec;
    if (!IsValidUserName(creatorId) || !fs::is_regular_file(ResolveAgainst(conduitFolder, conduitFile), ec))
        return kConduitNotFound;
    const fs::path folder = UsersFolder() / kConduitFolder;
    EnsureFolder(folder);
    const fs::path record = folder / creatorId;
    // An existing record is never overwritten.
    if (fs::exists(record, ec)) return kConduitAlreadyInstalled;
    // The record is CRLF-terminated key=value lines, for example "Priority=2" for priority 2.
    WriteFileBytes(record, "File=" + conduitFile + "\r\nName=" + conduitName +
                               "\r\nPriority=" + std::to_string(priority) + "\r\nInfo=" + info + "\r\n");
    return kConduitOk;
}

}  // namespace zav
