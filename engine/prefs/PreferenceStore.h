#pragma once
// A persistent key-value store of texts and integers, one file per app. Values live in
// memory and reach the disk only on save(). Saving never leaves a half-written file: the
// new content goes to a temporary file of its own in the same folder, is flushed, and is
// renamed over the old one; the content that was there before is kept beside it as
// "<file>.prev". A reader sees the old content or the new one, never a part.
//
// Two processes may save one file: a save holds an advisory lock ("<file>.lock" beside
// it; a second saver waits up to 10 s, then reports), reads what is on disk and lays its
// own changes since its load or last save over it, so that neither loses the other's
// keys. A link named as the file is followed: the file it leads to is read and replaced,
// with its generations and lock beside it, and the link is left as it is.
//
// The file is JSON: a format version, a CRC-32 of the canonical value payload, and the
// values. A file that cannot be trusted (truncated, not JSON, a number or nesting beyond
// what the format holds, wrong types, bad checksum, unknown version) is reported with one
// error line, renamed aside with a ".damaged" suffix (never over an earlier one), and the
// previous generation is loaded instead. A missing file is an empty store. Something the
// store cannot read at all (a folder, a FIFO, a file without read permission) is not
// damage: it is reported and left as it is, and the store does not save over it.
//
// Like the rest of the engine, the store is used from the main thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;

class PreferenceStore {
public:
    // The format version this code writes and reads.
    static constexpr int formatVersion = 1;

    // Loads `file` at once. The folder is created on the first save when it is missing.
    PreferenceStore(std::filesystem::path file, Log& log);

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key holds one kind of value at a time; reading it as the other kind yields the
    // default, as reading a missing key does.
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    int getInt(std::string_view key, int defaultValue = 0) const;
    bool hasKey(std::string_view key) const;

    // Texts are UTF-8; invalid sequences are replaced by U+FFFD with an error line, so
    // that what is read back is always what the file holds.
    void setString(std::string_view key, std::string_view value);
    void setInt(std::string_view key, int value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the values to disk when they changed since the last load or save. Returns
    // false, with an error line naming the file and the cause, when the write failed; the
    // values stay in memory and the file keeps its earlier content.
    bool save();

    // The CRC-32 stored in the file, computed over the compact JSON of the values object
    // with its keys in byte order.
    static std::uint32_t checksumOf(std::string_view canonicalValues);

    const std::filesystem::path& path() const { return file_; }
    bool hasUnsavedChanges() const { return dirty_; }
    size_t size() const { return values_.size(); }

private:
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    void load();
    // Reads the text of one generation; on failure returns false and sets `fault`.
    bool readGeneration(const std::string& text, Values& out, std::string& fault) const;
    // The compact JSON of the values, keys in byte order: what the checksum covers.
    static std::string canonical(const Values& values);
    // Renames a damaged file to a free ".damaged" name; returns the new name or the error.
    bool keepAside(const std::filesystem::path& file, std::string& result) const;
    static std::string encode(const Values& values);
    void set(std::string_view key, Value value);

    std::filesystem::path file_;
    Log& log_;
    Values values_;
    bool dirty_ = false;
    // What changed since the last load or save (none: the key was deleted), and whether
    // everything was deleted first: what a save lays over another process's save.
    std::map<std::string, std::optional<Value>, std::less<>> changes_;
    bool cleared_ = false;
    // A damaged file that could not be renamed aside: save() must not write over it.
    bool damagedInPlace_ = false;
    // Why the file could not be read at all (empty when it could): save() leaves it be.
    std::string unreadable_;
};

} // namespace engine
