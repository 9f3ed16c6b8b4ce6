/*
 * Holds the program's advanced settings in memory: logins, supervisor messages keyed by route and
 * meter, address and owner tokens, changeout codes, favorites, skip codes, index control and alert
 * levels. LoadValues fills one AdvList per list from the registry store. Add, Update and Delete
 * change only memory, marking the entry and its section as changed. SaveValues writes just the
 * changed sections in one batch and clears the marks only after the commit. A single shared
 * instance is made on first request, and it can be reloaded or released.
 */
#include "advanced/advanced.h"

#include <tuple>

#include "core/errors.h"
#include "core/identity.h"
#include "core/number.h"
#include "core/text.h"

namespace zav {

namespace {

// Where each list lives in the store, in saving order within its section.
constexpr const char* kListKeys[clsAdvanced::kListCount] = {
    "LoginIDs",    "MessagesAccount", "MessagesMeterSerialNbr", "MessagesMeterTagNbr", "TokenAddress", "TokenOwner",
    "ChangeoutRC", "ChangeoutMT",     "ChangeoutMFG",           "ChangeoutMS",         "Favorite",     "Skip",
};

// Seven defaults each, because LoadValues adds exactly seven from each array; a different count
// needs that loop changed.
constexpr const char* kDefaultAddressTokens[] = {"RD", "ST", "LN", "CT", "BLVD", "CIR", "AVE"};
constexpr const char* kDefaultOwnerTokens[] = {"CO", "INC", "OF", "THE", "LLP", "LLC", "AND"};

// Joins route and meter in message keys and password and extra in login data; SplitPair skips its
// two characters with p + 2.
constexpr const char* kSeparator = "||";

// Flags read back by comparing with "Y", so any other stored text reads as off.
std::string YesNo(bool on) { return on ? "Y" : "N"; }

// A stored number as a 16-bit value; text outside the range reads as `fallback`.
std::int16_t StoredNumber(const std::string& text, std::int16_t fallback) {
    // Only RuntimeError from ValInt is turned into the fallback; any other exception still leaves
    // this function.
    try {
        return ValInt(text);
    } catch (const RuntimeError&) {
        return fallback;
    }
}

// The first two parts of `text` split at "||" (a missing part is empty).
std::pair<std::string, std::string> SplitPair(const std::string& text) {
    // Example: "R1||M2||x" gives p = 2 and rest "M2||x", so the result is {"R1", "M2"} and the
    // third part is dropped; "R1" gives {"R1", ""}.
    const auto p = text.find(kSeparator);
    if (p == std::string::npos) return {text, ""};
    const auto rest = text.substr(p + 2);
    return {text.substr(0, p), rest.substr(0, rest.find(kSeparator))};
}

}  // namespace

// Loads every value at once, so a new object reflects the store; saveOnRelease decides whether the
// destructor saves.
clsAdvanced::clsAdvanced(RegistryStore& store, bool saveOnRelease) : registry_(store), saveOnRelease_(saveOnRelease) {
    LoadValues();
}

clsAdvanced::~clsAdvanced() {
    if (!saveOnRelease_) return;
    // Destructors are noexcept by default, so an exception escaping SaveValues would call
    // std::terminate; catch (...) keeps that from happening.
    try {
        SaveValues();
    } catch (...) {
        // Released without a window to say so: what the window could not save stays unsaved.
    }
}

// An empty stored text reads as defaultValue, so a value saved as "" cannot be told from a missing
// one.
std::string clsAdvanced::Read(const char* section, const char* name, const std::string& defaultValue) {
    std::string value = RegValueText(registry_.GetValue({kLocalMachine, kSettingsKey, section, name}));
    return value.empty() ? defaultValue : value;
}

// The value is written at the Software/company/product path with the section and name appended.
void clsAdvanced::Write(const char* section, const std::string& name, const std::string& value) {
    registry_.SaveValue(value, {kLocalMachine, "Software", kCompanyName, kProductName, section, name});
}

// Each value name under the list's key becomes one entry. Logins keep the name as key and split
// the data into password and extra. Messages rebuild the key from the name's first two parts, so
// "R1" becomes "R1||". Tokens keep only the name. Other lists put the data in textA. loading_
// keeps these entries unmarked.
void clsAdvanced::LoadList(ListId id, Section section, const char* registryKey) {
    const HiveName key{kLocalMachine, kSettingsKey, registryKey};
    for (const auto& name : registry_.GetValues(key)) {
        const std::string data = RegValueText(registry_.GetValue({kLocalMachine, kSettingsKey, registryKey, name}));
        AdvEntry entry;
        if (id == kLogins) {
            auto [password, extra] = SplitPair(data);
            entry = {name, password, extra};
        } else if (id == kMsgAccount || id == kMsgSerial || id == kMsgTag) {
            auto [route, meter] = SplitPair(name);
            entry = {route + kSeparator + meter, data, ""};
        } else if (id == kTokAddress || id == kTokOwner) {
            entry = {name, "", ""};
        } else {
            entry = {name, data, ""};
        }
        Add(&lists_[id], section, std::move(entry));
    }
}

// Resets lists_ and sectionChanged_ first, so a reload drops any unsaved change. loading_ stays
// true while entries are added, so nothing read here counts as a change. Always returns 0.
std::int16_t clsAdvanced::LoadValues() {
    const RegistryStore::ReadBatch batch(registry_.Store());
    loading_ = true;
    lists_ = {};
    sectionChanged_ = {};

    useLogin_ = Read("LoginSetup", "UseLogin", "N") == "Y";
    LoadList(kLogins, kSecLogins, kListKeys[kLogins]);
    for (ListId id : {kMsgAccount, kMsgSerial, kMsgTag}) LoadList(id, kSecMessages, kListKeys[id]);

    indexControl_ = StoredNumber(Read("Token", "IndexControl", "1"), 1);
    const std::pair<ListId, const char* const*> tokenLists[] = {{kTokAddress, kDefaultAddressTokens},
                                                                {kTokOwner, kDefaultOwnerTokens}};
    for (const auto& [id, defaults] : tokenLists) {
        LoadList(id, kSecTokens, kListKeys[id]);
        // Defaults go in only when the store holds no token of that kind.
        if (lists_[id].Count() == 0) {
            loading_ = false;  // the defaults are marked, so the next save stores them
            for (int i = 0; i < 7; ++i) Add(&lists_[id], kSecTokens, {defaults[i], "", ""});
            loading_ = true;
        }
    }
    for (ListId id : {kChangeRC, kChangeMT, kChangeMFG, kChangeMS}) LoadList(id, kSecChangeouts, kListKeys[id]);

    useFavorite_ = Read("FavoriteSetup", "UseFavorite", "N") == "Y";
    LoadList(kFavorites, kSecFavorites, kListKeys[kFavorites]);
    LoadList(kSkips, kSecSkips, kListKeys[kSkips]);

    alertOutOfBounds_ = StoredNumber(Read("OperPrefs", "AlertOutOfBounds", "0"), 0);
    alertRollover_ = StoredNumber(Read("OperPrefs", "AlertRollover", "0"), 0);
    alertTamper_ = StoredNumber(Read("OperPrefs", "AlertTamper", "0"), 0);
    loading_ = false;
    return 0;
}

// Only changed entries touch the store. A deleted entry has its store value removed but stays in
// lists_. Login data is stored as password "||" extra, and token data is stored empty.
void clsAdvanced::SaveList(ListId id) {
    for (const AdvEntry& entry : lists_[id].Entries()) {
        if (!entry.changed) continue;
        if (entry.deleted) {
            registry_.DeleteValue({kLocalMachine, kSettingsKey, kListKeys[id], entry.key});
        } else {
            std::string data = entry.textA;
            if (id == kLogins) data += kSeparator + entry.textB;
            if (id == kTokAddress || id == kTokOwner) data.clear();
            Write(kListKeys[id], entry.key, data);
        }
    }
}

// Sections without a flag (messages, changeouts, skips) only save their lists, and alerts have no
// list. Within a section, lists follow the kSectionOf order.
std::int16_t clsAdvanced::SaveValues() {
    // Each list with its section, in saving order.
    static constexpr Section kSectionOf[kListCount] = {
        kSecLogins,     kSecMessages,   kSecMessages,   kSecMessages,   kSecTokens,    kSecTokens,
        kSecChangeouts, kSecChangeouts, kSecChangeouts, kSecChangeouts, kSecFavorites, kSecSkips,
    };
    // One transaction: a store that cannot take the changes (full disk, read-only or locked store)
    // keeps what it had, and the changes stay marked here so that a later save writes them.
    RegistryStore::WriteBatch batch(registry_.Store());
    for (int s = 0; s < kSectionCount; ++s) {
        const auto section = static_cast<Section>(s);
        if (!sectionChanged_[section]) continue;
        switch (section) {
            case kSecLogins:
                Write("LoginSetup", "UseLogin", YesNo(useLogin_));
                break;
            case kSecTokens:
                Write("Token", "IndexControl", std::to_string(indexControl_));
                break;
            case kSecFavorites:
                Write("FavoriteSetup", "UseFavorite", YesNo(useFavorite_));
                break;
            case kSecAlerts:
                Write("OperPrefs", "AlertOutOfBounds", std::to_string(alertOutOfBounds_));
                Write("OperPrefs", "AlertRollover", std::to_string(alertRollover_));
                Write("OperPrefs", "AlertTamper", std::to_string(alertTamper_));
                break;
            default:
                break;
        }
        for (int id = 0; id < kListCount; ++id)
            if (kSectionOf[id] == section) SaveList(static_cast<ListId>(id));
    }
    batch.Commit();
    // Runs only after Commit returns. If Commit throws, every changed mark survives for a later
    // save.
    for (int s = 0; s < kSectionCount; ++s) {
        const auto section = static_cast<Section>(s);
        if (!sectionChanged_[section]) continue;
        for (int id = 0; id < kListCount; ++id)
            if (kSectionOf[id] == section)
                for (AdvEntry& entry : lists_[id].Entries()) entry.changed = false;
        // Deleted entries keep deleted set after their marks clear, so they stay in the list and
        // GetEntry still reports them with an empty key.
        sectionChanged_[section] = false;
    }
    return 0;
}

// ---- list operations shared by every list kind ----

std::int16_t clsAdvanced::Add(AdvList* list, Section section, AdvEntry entry) {
    // The section is marked even when list is null (an unknown type name), and nothing is added
    // then. No search for an existing key is made, so the same key can be appended twice. Always
    // returns 0.
    if (!loading_) MarkChanged(section);
    if (list == nullptr) return 0;
    entry.changed = !loading_;
    list->Append(std::move(entry));
    return 0;
}

// Returns -1 when an entry with key was found and changed, and 0 for a null list or an absent key.
// UpdateFavorite relies on this nonzero result.
std::int16_t clsAdvanced::Update(AdvList* list, Section section, const std::string& key, const std::string& a,
                                 const std::string& b) {
    if (list == nullptr) return 0;
    const std::int16_t position = list->FindKey(key);
    if (position < 0) return 0;
    AdvEntry& entry = list->At(position);
    entry.key = key;
    entry.textA = a;
    entry.textB = b;
    entry.changed = true;
    MarkChanged(section);
    return -1;
}

// Sets a flag instead of erasing the entry, so SaveList can still delete the stored value and the
// positions of other entries stay the same.
std::int16_t clsAdvanced::Delete(AdvList* list, Section section, const std::string& key) {
    if (list == nullptr) return 0;
    const std::int16_t position = list->FindKey(key);
    if (position < 0) return 0;
    AdvEntry& entry = list->At(position);
    entry.deleted = true;
    entry.changed = true;
    MarkChanged(section);
    return -1;
}

namespace {
// The get operations: the position found (or -1); outputs set from the entry, only the key for a
// deleted entry.
std::int16_t GetEntry(const AdvList* list, const AdvIndex& index, std::string& key, std::string* a, std::string* b) {
    // A null list or an index that resolves to nothing gives -1. For a deleted entry the position
    // is still returned with key empty, while a and b keep what the caller had.
    if (list == nullptr) return -1;
    const std::int16_t position = list->Resolve(index);
    if (position < 0) return -1;
    const AdvEntry& entry = list->At(position);
    if (entry.deleted) {
        key.clear();
        return position;
    }
    key = entry.key;
    if (a) *a = entry.textA;
    if (b) *b = entry.textB;
    return position;
}
}  // namespace

// ---- logins ----

void clsAdvanced::UseLoginSecurity(bool on) {
    // Marking kSecLogins makes the next save write UseLogin together with every changed login.
    useLogin_ = on;
    MarkChanged(kSecLogins);
}

std::int16_t clsAdvanced::GetLogin(const AdvIndex& Index, std::string& UserID, std::string& Password,
                                   std::string& Data) const {
    return GetEntry(&lists_[kLogins], Index, UserID, &Password, &Data);
}
std::int16_t clsAdvanced::AddLogin(const std::string& UserID, const std::string& Password, const std::string& Data) {
    return Add(&lists_[kLogins], kSecLogins, {UserID, Password, Data});
}
std::int16_t clsAdvanced::UpdateLogin(const std::string& UserID, const std::string& Password, const std::string& Data) {
    return Update(&lists_[kLogins], kSecLogins, UserID, Password, Data);
}
std::int16_t clsAdvanced::DeleteLogin(const std::string& UserID) {
    return Delete(&lists_[kLogins], kSecLogins, UserID);
}

// ---- messages ----

AdvList* clsAdvanced::MessageList(const std::string& type) {
    // Delegates to the const overload and casts the result back; this is valid because *this is
    // not const here.
    return const_cast<AdvList*>(static_cast<const clsAdvanced&>(*this).MessageList(type));
}
const AdvList* clsAdvanced::MessageList(const std::string& type) const {
    // Type names must match exactly. Any other name gives nullptr, which the shared operations
    // treat as no list.
    if (type == "Account") return &lists_[kMsgAccount];
    if (type == "SerialNbr") return &lists_[kMsgSerial];
    if (type == "TagNbr") return &lists_[kMsgTag];
    return nullptr;
}

std::string clsAdvanced::LookupMessage(std::string_view PriorMessage, std::string_view RouteNbr,
                                       std::string_view Account, std::string_view SerialNbr,
                                       std::string_view TagNbr) const {
    std::string message;
    LookupMessage(message, PriorMessage, RouteNbr, Account, SerialNbr, TagNbr);
    return message;
}

// Looks in the Account, SerialNbr and TagNbr lists in that order, trying the route's own key
// before "ANY". One message appears bare; with two, for example "Call first" and then "Dog", the
// result is "Account: Call first; TagNbr: Dog".
void clsAdvanced::LookupMessage(std::string& out, std::string_view PriorMessage, std::string_view RouteNbr,
                                std::string_view Account, std::string_view SerialNbr, std::string_view TagNbr) const {
    std::string supervisor;
    std::string rememberedType;
    const struct {
        const char* type;
        ListId list;
        std::string_view id;
    } lookups[] = {
        {"Account", kMsgAccount, Account}, {"SerialNbr", kMsgSerial, SerialNbr}, {"TagNbr", kMsgTag, TagNbr}};
    for (const auto& [type, listId, id] : lookups) {
        const AdvList& list = lists_[listId];
        if (list.Count() == 0) continue;  // nothing to find: no key to build
        // An id of only spaces is skipped, but a non-empty id is looked up untrimmed.
        if (Trim(id).empty()) continue;
        std::int16_t position = list.FindKey(std::string(RouteNbr) + kSeparator + std::string(id));
        if (position < 0) position = list.FindKey(std::string("ANY") + kSeparator + std::string(id));
        if (position < 0) continue;
        const std::string& message = list.At(position).textA;
        if (message.empty()) continue;
        if (supervisor.empty()) {
            supervisor = message;
            rememberedType = type;
        } else {
            if (!rememberedType.empty()) {
                supervisor = rememberedType + ": " + supervisor;
                rememberedType.clear();
            }
            supervisor += std::string("; ") + type + ": " + message;
        }
    }
    out.clear();
    // Example: prior "Read gas" and supervisor "Dog" give "Billing: Read gas\nSupervisor: Dog";
    // with both empty, out is empty.
    if (!PriorMessage.empty()) out.append("Billing: ").append(PriorMessage);
    if (!PriorMessage.empty() && !supervisor.empty()) out += '\n';
    if (!supervisor.empty()) out.append("Supervisor: ").append(supervisor);
}

std::int16_t clsAdvanced::GetMessage(const std::string& MessageType, const AdvIndex& Index, std::string& RouteNbr,
                                     std::string& MeterID, std::string& Message) const {
    std::string key;
    const std::int16_t position = GetEntry(MessageList(MessageType), Index, key, &Message, nullptr);
    // For a deleted entry the key is empty, so RouteNbr and MeterID come back empty and Message is
    // left untouched.
    if (position >= 0) std::tie(RouteNbr, MeterID) = SplitPair(key);
    return position;
}
std::int16_t clsAdvanced::AddMessage(const std::string& MessageType, const std::string& RouteNbr,
                                     const std::string& MeterID, const std::string& Message) {
    // A route or meter holding "||" would split back wrongly, and HoldsSeparator tests for that.
    return Add(MessageList(MessageType), kSecMessages, {RouteNbr + kSeparator + MeterID, Message, ""});
}
std::int16_t clsAdvanced::UpdateMessage(const std::string& MessageType, const std::string& RouteNbr,
                                        const std::string& MeterID, const std::string& Message) {
    return Update(MessageList(MessageType), kSecMessages, RouteNbr + kSeparator + MeterID, Message, "");
}
std::int16_t clsAdvanced::DeleteMessage(const std::string& MessageType, const std::string& RouteNbr,
                                        const std::string& MeterID) {
    return Delete(MessageList(MessageType), kSecMessages, RouteNbr + kSeparator + MeterID);
}

std::int16_t clsAdvanced::FindMessage(const std::string& MessageType, const std::string& RouteNbr,
                                      const std::string& MeterID) const {
    const AdvList* list = MessageList(MessageType);
    // An unknown MessageType gives -1, the same as a key that is not found.
    return list == nullptr ? std::int16_t{-1} : list->FindKey(RouteNbr + kSeparator + MeterID);
}

// ---- index control and tokens ----

void clsAdvanced::IndexControl(std::int16_t value) {
    indexControl_ = value;
    MarkChanged(kSecTokens);
}

AdvList* clsAdvanced::TokenList(const std::string& type) {
    return const_cast<AdvList*>(static_cast<const clsAdvanced&>(*this).TokenList(type));
}
const AdvList* clsAdvanced::TokenList(const std::string& type) const {
    if (type == "Address") return &lists_[kTokAddress];
    if (type == "Owner") return &lists_[kTokOwner];
    return nullptr;
}

std::int16_t clsAdvanced::GetToken(const std::string& TokenType, const AdvIndex& Index, std::string& Token) const {
    return GetEntry(TokenList(TokenType), Index, Token, nullptr, nullptr);
}
// There is no update for tokens, because a token is its key alone.
std::int16_t clsAdvanced::AddToken(const std::string& TokenType, const std::string& Token) {
    return Add(TokenList(TokenType), kSecTokens, {Token, "", ""});
}
std::int16_t clsAdvanced::DeleteToken(const std::string& TokenType, const std::string& Token) {
    return Delete(TokenList(TokenType), kSecTokens, Token);
}

// ---- changeouts ----

AdvList* clsAdvanced::ChangeoutList(const std::string& type) {
    return const_cast<AdvList*>(static_cast<const clsAdvanced&>(*this).ChangeoutList(type));
}
const AdvList* clsAdvanced::ChangeoutList(const std::string& type) const {
    if (type == "RC") return &lists_[kChangeRC];
    if (type == "MT") return &lists_[kChangeMT];
    if (type == "MFG") return &lists_[kChangeMFG];
    if (type == "MS") return &lists_[kChangeMS];
    return nullptr;
}

std::int16_t clsAdvanced::GetChangeout(const std::string& ChangeoutType, const AdvIndex& Index, std::string& Code,
                                       std::string& Description) const {
    return GetEntry(ChangeoutList(ChangeoutType), Index, Code, &Description, nullptr);
}
std::int16_t clsAdvanced::AddChangeout(const std::string& ChangeoutType, const std::string& Code,
                                       const std::string& Description) {
    return Add(ChangeoutList(ChangeoutType), kSecChangeouts, {Code, Description, ""});
}
std::int16_t clsAdvanced::UpdateChangeout(const std::string& ChangeoutType, const std::string& Code,
                                          const std::string& Description) {
    return Update(ChangeoutList(ChangeoutType), kSecChangeouts, Code, Description, "");
}
std::int16_t clsAdvanced::DeleteChangeout(const std::string& ChangeoutType, const std::string& Code) {
    return Delete(ChangeoutList(ChangeoutType), kSecChangeouts, Code);
}

// ---- favorites ----

void clsAdvanced::UseFavorite(bool on) {
    useFavorite_ = on;
    MarkChanged(kSecFavorites);
}

std::int16_t clsAdvanced::GetFavorite(const AdvIndex& Index, std::string& UnitID, std::string& PathName) const {
    return GetEntry(&lists_[kFavorites], Index, UnitID, &PathName, nullptr);
}
std::int16_t clsAdvanced::AddFavorite(const std::string& UnitID, const std::string& PathName) {
    return Add(&lists_[kFavorites], kSecFavorites, {UnitID, PathName, ""});
}
// Updates an existing favorite and returns -1; otherwise it adds one and returns 0, since Add
// always returns 0.
std::int16_t clsAdvanced::UpdateFavorite(const std::string& UnitID, const std::string& PathName) {
    if (Update(&lists_[kFavorites], kSecFavorites, UnitID, PathName, "")) return -1;
    AddFavorite(UnitID, PathName);
    return 0;
}
std::int16_t clsAdvanced::DeleteFavorite(const std::string& UnitID) {
    return Delete(&lists_[kFavorites], kSecFavorites, UnitID);
}

// ---- skips ----

std::int16_t clsAdvanced::GetSkip(const AdvIndex& Index, std::string& Code, std::string& Description) const {
    return GetEntry(&lists_[kSkips], Index, Code, &Description, nullptr);
}
std::int16_t clsAdvanced::AddSkip(const std::string& Code, const std::string& Description) {
    return Add(&lists_[kSkips], kSecSkips, {Code, Description, ""});
}
std::int16_t clsAdvanced::UpdateSkip(const std::string& Code, const std::string& Description) {
    return Update(&lists_[kSkips], kSecSkips, Code, Description, "");
}
std::int16_t clsAdvanced::DeleteSkip(const std::string& Code) { return Delete(&lists_[kSkips], kSecSkips, Code); }

// ---- alerts ----

void clsAdvanced::AlertOutOfBounds(std::int16_t value) {
    alertOutOfBounds_ = value;
    MarkChanged(kSecAlerts);
}
void clsAdvanced::AlertRollover(std::int16_t value) {
    alertRollover_ = value;
    MarkChanged(kSecAlerts);
}
void clsAdvanced::AlertTamper(std::int16_t value) {
    alertTamper_ = value;
    MarkChanged(kSecAlerts);
}

// Example: route "A||B" and meter "C" make the key "A||B||C", which SplitPair reads back as {"A",
// "B"}.
bool HoldsSeparator(std::string_view text) { return text.find(kSeparator) != std::string_view::npos; }

// Any uppercase 'S' anywhere counts, so "XS" is true and "s" is false.
bool HasSupervisorMark(std::string_view Data) { return Data.find('S') != std::string_view::npos; }

// ---- the shared instance ----

namespace {
std::unique_ptr<clsAdvanced>& Shared() {
    // A function-local static, so the pointer exists from the first call and starts out empty.
    static std::unique_ptr<clsAdvanced> instance;
    return instance;
}
}  // namespace

clsAdvanced& SharedAdvanced(RegistryStore& store) {
    // store is used only when the instance is first made; later calls return the existing one and
    // ignore the argument.
    if (!Shared()) Shared() = std::make_unique<clsAdvanced>(store);
    return *Shared();
}

clsAdvanced& ReloadSharedAdvanced(RegistryStore& store) {
    // Destroying the old instance may save it, depending on its saveOnRelease. Any reference from
    // an earlier call then refers to a destroyed object.
    Shared().reset();
    return SharedAdvanced(store);
}

// The next SharedAdvanced call makes a new instance, which loads everything from the store again.
void ReleaseSharedAdvanced() { Shared().reset(); }

}  // namespace zav
