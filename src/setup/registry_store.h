// The machine-wide hierarchical settings store, kept in one SQLite file.
//
// Keys form a tree under named roots; each key holds typed values. Key and value names compare
// without regard to letter case (the case written last is kept for values); values enumerate in the
// order they were created, subkeys in case-insensitive name order. Every write is one transaction (or
// joins the open WriteBatch), so two processes writing at once never corrupt the store, and a process
// killed in the middle of a write leaves the last committed values. The file is created readable and
// writable by its owner only. A store the user may only read (a read-only file or folder) is opened for
// reading: every read works, and every write fails, saying so.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zav {

// Value types, numbered as the platform numbers them.
enum RegType : int {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegDwordBigEndian = 5,
    kRegLink = 6,
    kRegMultiSz = 7,
    kRegResourceList = 8,
    kRegFullResourceDescriptor = 9,
    kRegResourceRequirementsList = 10,
};

struct RegStoredValue {
    std::string name;
    int type = kRegNone;
    std::string data;  // the value's bytes; strings without a terminating NUL, DWORDs little-endian
};

// A key: the root's name and the key names below it, level by level.
struct RegKeyPath {
    std::string root;
    std::vector<std::string> levels;
};

class RegistryStore {
  public:
    using KeyId = std::int64_t;  // 0 = no key

    enum class Access { ReadWrite, ReadOnly };

    // Opens the store file, creating it (owner-only) when missing. A store that cannot be written is
    // opened for reading only (as is every store with Access::ReadOnly).
    // THROWS RuntimeError when the file cannot be opened or is not a settings store.
    explicit RegistryStore(const std::filesystem::path& file, Access access = Access::ReadWrite);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const std::filesystem::path& File() const { return file_; }
    // True when the store was opened for reading only.
    bool ReadOnly() const { return readOnly_; }
    // Why the last write failed ("database or disk is full", "database is locked", "the store can only
    // be read ..."); "" when it succeeded.
    const std::string& LastWriteError() const { return lastWriteError_; }
    // "Could not save the settings in <file>: <LastWriteError>".
    std::string WriteFailure() const;
    // How long a write waits for another process's write to finish before it fails.
    void SetBusyTimeout(int milliseconds);

    // The key's id, or 0 when it does not exist (nothing is created).
    KeyId FindKey(const RegKeyPath& path);
    // The key's id, creating it and every missing key above it in one transaction; 0 on failure.
    KeyId CreateKey(const RegKeyPath& path);

    // Writes a value, creating the key path as needed, in one transaction. False when it failed.
    bool WriteValue(const RegKeyPath& path, std::string_view name, int type, std::string_view data);
    // Deletes a value of an existing key; false when there was no such value or the write failed.
    bool DeleteValue(KeyId key, std::string_view name);

    // Many reads in a row (loading settings) in one snapshot: the store's lock is taken once, not per
    // read, and the keys found are remembered until the batch ends. Batches nest (the outermost one
    // counts). A write during a batch ends the batch's snapshot first; later reads take their own.
    class ReadBatch {
      public:
        explicit ReadBatch(RegistryStore& store);
        ~ReadBatch();
        ReadBatch(const ReadBatch&) = delete;
        ReadBatch& operator=(const ReadBatch&) = delete;

      private:
        RegistryStore& store_;
    };

    // Many writes as one (a distribution file's settings, a window's changes): every write while it is
    // open joins one transaction, stored by Commit. Released without Commit, or when a write in it
    // failed, nothing of it is stored. Batches do not nest (an inner one joins the outer one).
    class WriteBatch {
      public:
        explicit WriteBatch(RegistryStore& store);
        ~WriteBatch();
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;
        // Stores the batch's writes. THROWS RuntimeError (WriteFailure()) when a write in it failed or the
        // commit fails; nothing of the batch is stored then.
        void Commit();

      private:
        RegistryStore& store_;
        bool outer_ = false;
        bool done_ = false;
    };

    std::optional<RegStoredValue> ReadValue(KeyId key, std::string_view name);
    // Every value of the key, in creation order.
    std::vector<RegStoredValue> ListValues(KeyId key);
    // The names of the key's subkeys, in case-insensitive name order.
    std::vector<std::string> ListSubkeys(KeyId key);

  private:
    class Statement;
    class Transaction;
    KeyId FindChild(KeyId parent, std::string_view name);
    KeyId FindOrCreate(const RegKeyPath& path);  // inside a transaction; throws on failure
    // Ends a read batch's snapshot (before a write) and forgets the keys it found.
    void EndSnapshot();
    // Runs `write` in its own transaction, or in the open write batch; false (the reason kept in
    // lastWriteError_) when it failed.
    template <typename Write>
    bool RunWrite(Write&& write);
    // Opens the file for reading only; false when even that fails.
    bool OpenForReading();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    // Prepared statements kept for reuse, by the address of their SQL text (a literal): a run reads many
    // settings with the same few queries. One in use is not handed out twice.
    struct CachedStatement {
        const char* sql = nullptr;
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    std::array<CachedStatement, 8> cache_{};
    int batchDepth_ = 0;                                // read batches open
    bool inSnapshot_ = false;                           // the outermost batch's read transaction is open
    std::unordered_map<std::string, KeyId> batchKeys_;  // keys found in the snapshot, by folded path
    bool readOnly_ = false;
    bool inWriteBatch_ = false;      // a write batch's transaction is open
    bool writeBatchFailed_ = false;  // a write in it failed: the batch stores nothing
    std::string lastWriteError_;
};

}  // namespace zav
