// GCC 12 at -O2 reports a false -Warray-bounds inside nlohmann::json's parent tracking
// (JSON_DIAGNOSTICS) where the parser builds a string value. The pragma must come before
// the first standard header, since the warning points into <map>.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif

#include "engine/prefs/PreferenceStore.h"

#include "engine/content/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/culture/Utf8.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// CRC-32 (IEEE 802.3, reflected), the checksum of zip and PNG.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    // Entry i is the effect of pushing byte i through eight single-bit steps. For i = 128, seven
    // shifts leave 1, and the eighth step yields the polynomial 0xEDB88320 itself.
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// Built at compile time, so there is no start-up cost and no initialization order to respect.
constexpr auto crcTable = makeCrcTable();

std::uint32_t crc32(std::string_view bytes) {
    // Starting from all ones makes leading zero bytes count. With the final inversion, empty input
    // gives 0 and "123456789" gives cbf43926.
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = crcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Padded to eight lower-case digits, as readGeneration demands exactly eight: 255 becomes
// "000000ff". The ninth byte of the buffer is for the terminator.
std::string hex8(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// Reads errno, so callers build the message before the close or unlink that could overwrite it.
std::string systemError(const char* step) {
    return cat(step, ": ", std::strerror(errno));
}

// Appends to the full name instead of replacing the extension: "preferences.json" becomes
// "preferences.json.tmp". The result is in the same folder, which lets rename swap the files in
// one step.
fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += std::string(suffix);
    return p;
}

// Looks at the name itself without following links, so a dangling link counts as present. A path
// that cannot be examined also counts as present; only a definite "not found" gives false.
bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Makes `previous` hold what `current` holds now, atomically: a hard link when the file
// system has them, a flushed copy otherwise. Called under the store's lock.
bool keepPreviousGeneration(const fs::path& current, const fs::path& previous, std::string& error) {
    const fs::path staging = withSuffix(previous, ".tmp");
    ::unlink(staging.c_str());
    if (::link(current.c_str(), staging.c_str()) != 0) {
        std::string content;
        if (readRegularFile(current, content, error) != FileRead::Ok) {
            error = cat(current.string(), " ", error);
            return false;
        }
        return writeFileAtomically(previous, content, error);
    }
    if (::rename(staging.c_str(), previous.c_str()) != 0) {
        error = systemError(cat("renaming ", staging.string()).c_str());
        ::unlink(staging.c_str());
        return false;
    }
    return true;
}

// How long a save waits for another process's save to end.
constexpr auto kLockWait = std::chrono::seconds(10);

// The advisory lock of one save: a lock file beside the store, held with flock() for
// the time of the save. The file itself stays: removing it would let two savers lock
// two different files of one name.
class SaveLock {
public:
    ~SaveLock() {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    bool take(const fs::path& file, std::string& error) {
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
            error = systemError(cat("opening the lock file ", file.string()).c_str());
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = cat("the lock file ", file.string(), " is not a regular file");
            return false;
        }
        const auto until = std::chrono::steady_clock::now() + kLockWait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error = systemError(cat("locking ", file.string()).c_str());
                return false;
            }
            if (std::chrono::steady_clock::now() >= until) {
                error = cat("another process has held the lock ", file.string(), " for more than ",
                            kLockWait.count(), " s; the values stay unsaved");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    int fd_ = -1;
};

// Deeper than the file's own two levels (the document, its values), so that a value of
// a wrong kind is reported as such; bounded, so that no nesting can exhaust the stack.
constexpr int kMaxFileDepth = 16;

// A 32-bit integer of the file, compared by its own signedness: an unsigned 64-bit value
// must not read back as a small negative one.
std::optional<int> int32Of(const json& value) {
    // Must come before the signed branch, because is_number_integer is true for unsigned values as
    // well. Read as signed, 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX))
            return std::nullopt;
        return static_cast<int>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX)
            return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

} // namespace

std::uint32_t PreferenceStore::checksumOf(std::string_view canonicalValues) {
    return crc32(canonicalValues);
}

PreferenceStore::PreferenceStore(fs::path file, Log& log) : file_(std::move(file)), log_(log) {
    // A link named as the preference file is followed: the store reads and writes the
    // file it leads to (its generations and lock beside that file), and the link stays.
    std::error_code ec;
    if (fs::is_symlink(file_, ec)) {
        fs::path target = fs::canonical(file_, ec);
        if (ec) {
            unreadable_ = cat("is a symbolic link that leads to no file (", ec.message(), ")");
            log_.error(cat("Preference file ", file_.string(), " ", unreadable_,
                           "; it is left as it is, the store starts empty and does not save"));
            return;
        }
        file_ = std::move(target);
    }
    load();
}

// A key that holds an integer gives the default here; kinds are not converted. getInt treats texts
// the same way.
std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* text = std::get_if<std::string>(&it->second))
            return *text;
    return std::string(defaultValue);
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* number = std::get_if<int>(&it->second))
            return *number;
    return defaultValue;
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return values_.count(key) != 0;
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    bool changed = false;
    // The JSON writer throws on invalid UTF-8, so the text is repaired on entry, where the key can
    // still be named in the log.
    std::string text = utf8::sanitize(value, changed);
    if (changed)
        log_.error(cat("Preference store ", file_.string(), ": the text for key \"", key,
                       "\" is not valid UTF-8; invalid bytes were replaced by U+FFFD"));
    set(key, std::move(text));
}

void PreferenceStore::setInt(std::string_view key, int value) {
    set(key, value);
}

void PreferenceStore::set(std::string_view key, Value value) {
    bool changed = false;
    std::string name = utf8::sanitize(key, changed);
    if (changed)
        log_.error(cat("Preference store ", file_.string(), ": the key \"", name,
                       "\" is not valid UTF-8; invalid bytes were replaced by U+FFFD"));
    // Recorded even when this store holds the value already: another process may have
    // saved another since, and this one's setting is then laid over it on the next save.
    changes_.insert_or_assign(name, value);
    auto it = values_.find(name);
    if (it != values_.end() && it->second == value)
        return;
    values_.insert_or_assign(std::move(name), std::move(value));
    dirty_ = true;
}

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    changes_.insert_or_assign(it->first, std::nullopt);
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::deleteAll() {
    if (values_.empty())
        return;
    values_.clear();
    changes_.clear();
    cleared_ = true;
    dirty_ = true;
}

// Gives the compact text the checksum is taken over, for example {"a":1,"b":"x"}. Writer and
// reader both use it; a change to its output would make existing files fail their checksum.
std::string PreferenceStore::canonical(const Values& values) {
    // The map is sorted, so the insertion order of `ordered` is the canonical order in
    // which a plain (sorted) json object prints the same values back when read.
    ordered_json ordered = ordered_json::object();
    for (const auto& [key, value] : values) {
        if (const auto* number = std::get_if<int>(&value))
            ordered[key] = *number;
        else
            ordered[key] = std::get<std::string>(value);
    }
    return ordered.dump();
}

std::string PreferenceStore::encode(const Values& from) {
    std::string values = canonical(from);
    ordered_json doc;
    doc["version"] = formatVersion;
    doc["checksum"] = hex8(checksumOf(values));
    doc["values"] = ordered_json::parse(values);
    return doc.dump(2) + "\n";
}

// Checks the structure from the outside in and stops at the first fault. `out` is assigned only
// after every check has passed, so load can pass values_ directly and still have an empty store
// after a failure.
bool PreferenceStore::readGeneration(const std::string& text, Values& out,
                                     std::string& fault) const {
    if (text.empty()) {
        fault = "the file is empty";
        return false;
    }
    content::JsonTextError error;
    std::optional<json> parsed =
        content::parseJsonText(text, error, {.maxDepth = kMaxFileDepth, .duplicates = nullptr});
    if (!parsed) {
        fault = cat("not valid JSON: ", error.text());
        return false;
    }
    const json& doc = *parsed;
    if (!doc.is_object()) {
        fault = cat("the content is a JSON ", doc.type_name(), ", not an object");
        return false;
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) {
        fault = "no format version (an integer member \"version\")";
        return false;
    }
    // A version beyond 32 bits comes back as an empty optional, which is unequal to formatVersion
    // and so is refused as well.
    if (int32Of(*version) != formatVersion) {
        fault = cat("unknown format version ", version->dump(), " (this build reads version ",
                    formatVersion, ")");
        return false;
    }
    auto checksum = doc.find("checksum");
    const std::string* sum = checksum != doc.end() && checksum->is_string()
                                 ? &checksum->get_ref<const std::string&>()
                                 : nullptr;
    std::uint32_t stored = 0;
    // The length is tested first because from_chars is given eight characters to read. The end
    // pointer must then reach the last one: "12g45678" stops after two digits and is refused.
    if (sum == nullptr || sum->size() != 8 ||
        std::from_chars(sum->data(), sum->data() + 8, stored, 16).ptr != sum->data() + 8) {
        fault = "no checksum (a member \"checksum\" of 8 hexadecimal digits)";
        return false;
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        fault = "no values (an object member \"values\")";
        return false;
    }
    // The kinds first: the checksum is then taken over flat values only.
    Values result;
    // Only texts and 32-bit integers pass. 3.5, true, null and nested values each end the read
    // with a fault that names the key's path.
    for (const auto& [key, value] : values->items()) {
        if (value.is_string()) {
            result.emplace(key, value.get<std::string>());
        } else if (auto number = int32Of(value)) {
            result.emplace(key, *number);
        } else {
            fault = cat("the value at ", (json::json_pointer("/values") / key).to_string(), " is ",
                        value.is_number_integer() ? "an integer out of the 32-bit range"
                                                  : cat("of type ", value.type_name()),
                        "; a text or a 32-bit integer is expected");
            return false;
        }
    }
    // The sum is taken over the values written out again, not over the file's bytes. Changed
    // indentation or key order therefore does no harm, while an edited value gives a mismatch.
    std::uint32_t computed = checksumOf(canonical(result));
    if (computed != stored) {
        fault = cat("checksum mismatch (the file says ", hex8(stored), ", its values give ",
                    hex8(computed), ")");
        return false;
    }
    out = std::move(result);
    return true;
}

// Moves a damaged file to a free name beside it. `result` has two meanings: the new path on
// success, the reason on failure.
bool PreferenceStore::keepAside(const fs::path& file, std::string& result) const {
    // Only the regular file the store wrote is ever moved: a folder or a link named as
    // the preference file stays where it is.
    struct stat st {};
    // lstat examines a link itself rather than its target, so the check below turns links away.
    if (::lstat(file.c_str(), &st) != 0) {
        result = systemError("cannot be examined");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        result = "it is not a regular file";
        return false;
    }
    fs::path target = withSuffix(file, ".damaged");
    // Tries ".damaged", then ".damaged.1" up to ".damaged.9999". A free name is needed because
    // rename would silently replace an earlier damaged copy.
    for (int n = 1; pathExists(target); ++n) {
        if (n > 9999) {
            result = "no free .damaged name";
            return false;
        }
        target = withSuffix(file, cat(".damaged.", n));
    }
    if (::rename(file.c_str(), target.c_str()) != 0) {
        result = systemError("rename failed");
        return false;
    }
    result = target.string();
    return true;
}

// Tries the main file, then the ".prev" one, and otherwise leaves the store empty. A sound main
// file or a first start returns without a log entry; the other fallback paths collect their story
// in `report`, logged once at the end.
void PreferenceStore::load() {
    const fs::path previous = withSuffix(file_, ".prev");
    std::string text;
    std::string fault;
    std::string report;
    bool failed = false;
    if (pathExists(file_)) {
        if (readRegularFile(file_, text, fault) != FileRead::Ok) {
            // Not damage: a folder, a FIFO or a file without read permission is the
            // user's to mend. It stays as it is, and nothing is saved over it.
            unreadable_ = fault;
            log_.error(cat("Preference file ", file_.string(), " ", fault,
                           "; it is left as it is, the store starts empty and does not save"));
            return;
        }
        if (readGeneration(text, values_, fault))
            return;
        std::string aside;
        // If the move fails, the flag makes save try again before it writes anything.
        damagedInPlace_ = !keepAside(file_, aside);
        report = cat("Preference file ", file_.string(), " is damaged: ", fault, "; ",
                     damagedInPlace_ ? cat("it could not be kept aside (", aside, ")")
                                     : cat("kept as ", aside));
        failed = true;
    } else if (pathExists(previous)) {
        // This happens, for instance, when an earlier run moved a damaged main file aside and
        // ended without saving. With a sound previous generation it is worth only a warning.
        report = cat("Preference file ", file_.string(), " is missing");
    } else {
        return; // a store that was never saved
    }

    if (!pathExists(previous)) {
        report += "; there is no previous generation, the store starts empty";
    } else if (readRegularFile(previous, text, fault) != FileRead::Ok) {
        report += cat("; the previous generation ", previous.string(), " ", fault,
                      " and is left as it is; the store starts empty");
        failed = true;
    } else if (readGeneration(text, values_, fault)) {
        report += cat("; using the previous generation ", previous.string(), " (", values_.size(),
                      " values)");
        dirty_ = true; // the next save writes the main file again
    } else {
        // The result is only reported. Unlike the main file, a damaged previous generation left in
        // place does not hold up a later save.
        std::string aside;
        bool keptAside = keepAside(previous, aside);
        report += cat("; the previous generation ", previous.string(), " is damaged too: ", fault,
                      "; ", keptAside ? cat("kept as ", aside) : cat("left in place (", aside, ")"),
                      "; the store starts empty");
        failed = true;
    }
    if (failed)
        log_.error(report);
    else
        log_.warning(report);
}

bool PreferenceStore::save() {
    if (!unreadable_.empty()) {
        log_.error(cat("Preferences not saved to ", file_.string(), ": it ", unreadable_,
                       " and is left as it is"));
        return false;
    }
    if (damagedInPlace_) {
        std::string aside;
        if (!keepAside(file_, aside)) {
            log_.error(cat("Preferences not saved: the damaged file ", file_.string(),
                           " could not be kept aside (", aside, ")"));
            return false;
        }
        log_.warning(cat("Damaged preference file kept as ", aside));
        damagedInPlace_ = false;
    }
    if (!dirty_)
        return true;

    std::string error;
    const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        log_.error(cat("Preferences not saved to ", file_.string(), ": creating folder ",
                       folder.string(), ": ", ec.message()));
        return false;
    }
    SaveLock lock;
    if (!lock.take(withSuffix(file_, ".lock"), error)) {
        log_.error(cat("Preferences not saved to ", file_.string(), ": ", error));
        return false;
    }
    AtomicFileWrite::removeAbandoned(file_); // of saves that were killed
    // Another process may have saved since this one loaded: its values are the base, and
    // this one's changes go over them, so that neither loses what it saved.
    Values merged = values_;
    std::string text, ignored;
    Values onDisk;
    if (readRegularFile(file_, text, ignored) == FileRead::Ok &&
        readGeneration(text, onDisk, ignored)) {
        merged = cleared_ ? Values{} : std::move(onDisk);
        for (auto& [key, value] : changes_) {
            if (value)
                merged.insert_or_assign(key, *value);
            else
                merged.erase(key);
        }
    }
    AtomicFileWrite out;
    bool ok = out.open(file_, error, 0600);
    if (ok) {
        std::string content = encode(merged);
        out.write(content.data(), content.size());
        ok = out.flush(error);
    }
    if (ok && pathExists(file_))
        ok = keepPreviousGeneration(file_, withSuffix(file_, ".prev"), error);
    if (ok)
        ok = out.commit(error);
    if (!ok) {
        log_.error(cat("Preferences not saved to ", file_.string(), ": ", error));
        return false;
    }
    if (!out.warning().empty())
        log_.warning(cat("Preferences saved to ", file_.string(), " but ", out.warning()));
    values_ = std::move(merged);
    changes_.clear();
    cleared_ = false;
    dirty_ = false;
    return true;
}

} // namespace engine
