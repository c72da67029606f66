/*
 * Keeps a table of typed values in memory and carries it to and from one Base64 file. The ordered
 * entries and the index over them live in a single Store that the static methods share. The first
 * use runs EnsureStarted, which sets the paths and calls Load; Load decodes the bytes, splits the
 * text into records and fills the table, with the backup's help when the file is damaged. Setters
 * change memory only, and Save writes the whole table again, so a change with no Save after it is
 * gone at the next start.
 */
#include "data/VorPlayerPrefs.h"

#include "data/StoreFormat.h"
#include "platform/prefs/AtomicFile.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <unordered_set>

namespace Vor {
namespace {

// is_transparent, together with std::equal_to<> in the index, lets a string_view be looked up
// without building a std::string first.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// entries and index must change together: the index holds, for each key, its position in entries.
// Positions stay right when the vector grows and moves its elements; pointers would not.
struct Store {
    bool started = false;
    std::string dataPath;
    std::string path;
    std::string backupPath;
    std::vector<PlayerPrefs::Entry> entries;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index;
    // Working text of BuildSaveContents, kept between calls so that its memory can be used again.
    std::string builder;
    // Restart leaves this count as it is, so it runs on over a simulated restart.
    int writes = 0;
    bool writeFailureReported = false;
};

// Built at the first call, so it is ready whichever code reaches it first, static initialisers
// included.
Store& store() {
    static Store s;
    return s;
}

constexpr std::string_view MARK = "{QPP.";

// Works in one pass from left to right and does not search inserted text again, which the escaping
// relies on. from must not be empty: find would then hit at pos every time and the loop would not
// end.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    while (true) {
        auto hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(text, pos);
    return out;
}

// The key "{QPP.Section}" is written as "{QPP.Escape}Section}" and holds no marker any more. A
// text that already contains "{QPP.Escape}" becomes "{QPP.Escape}Escape}", so unescape gives back
// exactly what went in.
void appendEscaped(std::string& out, std::string_view text) {
    if (text.find(MARK) == std::string_view::npos) {
        out += text;
        return;
    }
    out += replaceAll(text, MARK, PlayerPrefs::ESCAPE);
}

// Must run after the text has been split. Unescaping first would bring markers back inside keys
// and values and tear their records apart.
std::string unescape(std::string_view text) {
    if (text.find(PlayerPrefs::ESCAPE) == std::string_view::npos) return std::string(text);
    return replaceAll(text, PlayerPrefs::ESCAPE, MARK);
}

// The parts are views into text, which must outlive them. N hits give N + 1 parts, so the result
// is never empty, and a text that ends with the marker has an empty last part; parseRecords tells
// a complete file by that.
std::vector<std::string_view> split(std::string_view text, std::string_view at) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (true) {
        auto hit = text.find(at, pos);
        if (hit == std::string_view::npos) break;
        parts.push_back(text.substr(pos, hit - pos));
        pos = hit + at.size();
    }
    parts.push_back(text.substr(pos));
    return parts;
}

// ---- Base64 ----------------------------------------------------------------------------------------

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::string encodeBase64(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock adds. For 4 bytes this is 4 * (6 / 3) + 1 = 9, and the resize keeps the 8
    // characters counted in n.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Decodes complete groups of four characters (the last one may carry "=" padding).
std::optional<std::string> decodeGroups(std::string_view chars) {
    if (chars.empty()) return std::string();
    std::string out(chars.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(chars.data()), static_cast<int>(chars.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are taken off here: "QQ=="
    // gives n = 3 and pad = 2, which leaves the single byte "A".
    std::size_t pad = 0;
    if (chars.back() == '=') ++pad;
    if (chars.size() >= 2 && chars[chars.size() - 2] == '=') ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

struct Decoded {
    enum class Kind {
        Whole,     // Base64 from end to end
        CutShort,  // Base64 that stops early, inside a group or without its padding
        Foreign,   // holds bytes that are no Base64 at all
    };
    Kind kind = Kind::Foreign;
    std::string text;  // the text, or the text of its longest readable start when not whole
};

Decoded decodeFile(std::string_view bytes) {
    // A UTF-8 byte order mark, as some editors add, is dropped; its bytes are not Base64 and would
    // make the file Foreign.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string chars;
    chars.reserve(bytes.size());
    bool valid = true;
    for (char c : bytes) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;  // line breaks are tolerated
        // The stray character still goes into chars, so the scan for the good start stops at it.
        // Leaving it out would join the characters on both sides into groups that were never
        // written.
        if (!isBase64Char(c) && c != '=') valid = false;
        chars += c;
    }
    const auto firstPad = chars.find('=');
    const bool padAtEnd = firstPad == std::string::npos || chars.find_first_not_of('=', firstPad) == std::string::npos;
    // At most two "=" may close the last group: "A===" fails because firstPad 1 is less than 4 -
    // 2. An empty file passes, as firstPad is npos, and is Whole with an empty text; a backup
    // emptied by DeleteAll reads this way.
    if (valid && chars.size() % 4 == 0 && padAtEnd && (firstPad == std::string::npos || firstPad >= chars.size() - 2)) {
        if (auto text = decodeGroups(chars)) return {Decoded::Kind::Whole, std::move(*text)};
    }
    // Not Base64 to the end: the longest start made of whole groups still holds readable records.
    std::size_t good = 0;
    while (good < chars.size() && isBase64Char(chars[good])) ++good;
    // Only whole groups can be decoded: "QUJDRA" has 6 good characters, 4 are used, and the result
    // is "ABC" with the kind CutShort.
    good -= good % 4;
    Decoded d;
    // A stray character, or "=" with more data after it, cannot come from a file that merely stops
    // early, so either one makes it Foreign.
    d.kind = valid && padAtEnd ? Decoded::Kind::CutShort : Decoded::Kind::Foreign;
    if (auto text = decodeGroups(std::string_view(chars).substr(0, good))) d.text = std::move(*text);
    return d;
}

// ---- records ---------------------------------------------------------------------------------------

struct ParsedRecords {
    std::vector<PlayerPrefs::Entry> entries;
    bool terminated = true;  // the text ends with a complete record (or is empty)
    // The key of a last record cut short, when the cut left the whole key.
    std::optional<std::string> cutKey;
    int skipped = 0;
    std::string firstProblem;
};

// record counts from 0 and the message from 1. The first call sets the message; later ones only
// raise the count.
void noteProblem(ParsedRecords& r, std::size_t record, const std::string& what) {
    if (r.skipped++ == 0) r.firstProblem = "record " + std::to_string(record + 1) + ": " + what;
}

// Gives nullopt both for an unknown tag and for a value that its parser rejects. parseRecords
// tests the tag beforehand, so that the log can tell the two apart.
std::optional<PlayerPrefs::Value> convert(std::string_view tag, std::string value) {
    if (tag == "s") return PlayerPrefs::Value(std::move(value));
    if (tag == "i") {
        if (auto v = StoreFormat::ParseInt32(value)) return PlayerPrefs::Value(*v);
    } else if (tag == "I") {
        if (auto v = StoreFormat::ParseInt64(value)) return PlayerPrefs::Value(*v);
    } else if (tag == "b") {
        if (auto v = StoreFormat::ParseBool(value)) return PlayerPrefs::Value(*v);
    } else if (tag == "f") {
        if (auto v = StoreFormat::ParseFloat(value)) return PlayerPrefs::Value(*v);
    }
    return std::nullopt;
}

// Does not fail as a whole: a bad record is noted and passed over. The entries own their strings,
// so text is needed only during the call.
ParsedRecords parseRecords(std::string_view text) {
    ParsedRecords r;
    auto pieces = split(text, PlayerPrefs::SECTION);
    // The piece after the last section marker is empty in a complete file; anything there is a record
    // cut short, which is not read.
    if (!pieces.back().empty()) {
        r.terminated = false;
        noteProblem(r, pieces.size() - 1, "cut short");
        auto parts = split(pieces.back(), PlayerPrefs::SEPARATOR);
        if (parts.size() >= 3) r.cutKey = unescape(parts[1]);
    }
    pieces.pop_back();

    std::unordered_map<std::string_view, std::size_t> seen;
    seen.reserve(pieces.size());
    // The keys of seen are views of the strings inside entries. Room for every piece is reserved
    // so that push_back does not reallocate, which would move short keys and leave those views
    // dangling.
    r.entries.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Two section markers in a row leave an empty piece, which is passed over without counting
        // as damage.
        if (pieces[i].empty()) continue;
        auto parts = split(pieces[i], PlayerPrefs::SEPARATOR);
        if (parts.size() < 3) {
            noteProblem(r, i, "not a record");
            continue;
        }
        std::string key = unescape(parts[1]);
        // A text written unescaped by an older build may hold the separator itself: keep all of it.
        std::string valueText(parts[2]);
        for (std::size_t p = 3; p < parts.size(); ++p) {
            valueText += PlayerPrefs::SEPARATOR;
            valueText += parts[p];
        }
        auto tag = parts[0];
        if (tag != "s" && tag != "i" && tag != "I" && tag != "b" && tag != "f") {
            noteProblem(r, i, "unknown type \"" + std::string(tag) + "\"");
            continue;
        }
        auto value = convert(tag, unescape(valueText));
        // With the tag "i", 3000000000 fails as 32 bits but reads as 64, so 2147483647 is taken;
        // -3000000000 gives -2147483648. A value that is no number at all stays empty and is
        // skipped below.
        if (!value && tag == "i") {
            // A hand-edited whole number past 32 bits keeps the nearest one it can hold.
            if (auto wide = StoreFormat::ParseInt64(valueText)) {
                const std::int32_t nearest = *wide < 0 ? std::numeric_limits<std::int32_t>::min()
                                                       : std::numeric_limits<std::int32_t>::max();
                engine::Debug::LogWarning("[PlayerPrefs] \"" + key + "\" holds " + std::string(valueText) +
                                          ", past 32 bits; " + std::to_string(nearest) + " is read");
                value = PlayerPrefs::Value(nearest);
            }
        }
        if (!value) {
            noteProblem(r, i, "unreadable value for \"" + key + "\"");
            continue;
        }
        // Tested only once the value has been read, so an unreadable record does not claim its
        // key: a later good record with the same key is still taken.
        if (seen.contains(key)) {
            noteProblem(r, i, "repeated key \"" + key + "\"");
            continue;
        }
        r.entries.push_back({std::move(key), std::move(*value)});
        // The view must be of the key stored in entries, because the local key has been moved
        // from.
        seen.emplace(r.entries.back().key, r.entries.size() - 1);
    }
    return r;
}

// Replaces the whole table; the first entry of a repeated key wins. The index copies the key
// before the entry is moved, since the other order would index a moved-from string.
void applyEntries(std::vector<PlayerPrefs::Entry> entries) {
    auto& s = store();
    s.entries.clear();
    s.index.clear();
    s.entries.reserve(entries.size());
    s.index.reserve(entries.size());
    for (auto& e : entries) {
        if (s.index.contains(e.key)) continue;
        s.index.emplace(e.key, s.entries.size());
        s.entries.push_back(std::move(e));
    }
}

void reportSkipped(const ParsedRecords& r, std::string_view from) {
    if (r.skipped == 0) return;
    engine::Debug::LogWarning("[PlayerPrefs] skipped " + std::to_string(r.skipped) + " damaged record(s) of " +
                              std::string(from) + " (first at " + r.firstProblem + "); the other " +
                              std::to_string(r.entries.size()) + " were read");
}

// bool is tested before the last branch, which both integer widths share; without that test it
// would be formatted as a number.
void appendValueText(std::string& out, const PlayerPrefs::Value& v) {
    std::visit(
        [&out](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>) appendEscaped(out, x);
            else if constexpr (std::is_same_v<T, bool>) out += StoreFormat::FormatBool(x);
            else if constexpr (std::is_same_v<T, float>) out += StoreFormat::FormatFloat(x);
            else out += StoreFormat::FormatInt(x);
        },
        v);
}

// The tags stand in the order of the types in Value, because v.index() picks them. A type added or
// moved there needs the same change here, and its tag in convert and parseRecords.
const char* tagOf(const PlayerPrefs::Value& v) {
    static constexpr const char* tags[] = {"s", "i", "I", "b", "f"};
    return tags[v.index()];
}

// Null means either a missing key or a value of another type. Nothing is converted: GetFloat on a
// key that holds an int returns the default.
template <class T>
const T* findAs(std::string_view key) {
    auto* v = PlayerPrefs::Find(key);
    return v ? std::get_if<T>(v) : nullptr;
}

}  // namespace

// ---- start and paths -------------------------------------------------------------------------------

void PlayerPrefs::EnsureStarted() {
    auto& s = store();
    if (s.started) return;
    // Set before the work below, so that a call arriving here during the start returns at once and
    // does not start again.
    s.started = true;
    s.dataPath = engine::Application::persistentDataPath();
    engine::Debug::Log("[PlayerPrefs] persistentDataPath: " + s.dataPath);
    s.path = s.dataPath + "/" + std::string(FILE_NAME);
    s.backupPath = s.path + ".bak";
    // Load leaves the table alone when there is no store file, so it must be emptied first.
    // Without this, Restart would carry unsaved values over.
    s.entries.clear();
    s.index.clear();
    Load();
}

void PlayerPrefs::Restart() {
    auto& s = store();
    s.started = false;
    s.writeFailureReported = false;
    EnsureStarted();
}

const std::string& PlayerPrefs::PERSISTENT_DATA_PATH() {
    EnsureStarted();
    return store().dataPath;
}
const std::string& PlayerPrefs::PATH() {
    EnsureStarted();
    return store().path;
}
const std::string& PlayerPrefs::BACKUP_PATH() {
    EnsureStarted();
    return store().backupPath;
}

int PlayerPrefs::fileWriteCount() { return store().writes; }

// ---- table -----------------------------------------------------------------------------------------

bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

// The pointer leads into entries: adding or deleting a key or replacing the table can make it
// invalid, so it should not be kept across such calls.
const PlayerPrefs::Value* PlayerPrefs::Find(std::string_view key) {
    EnsureStarted();
    auto& s = store();
    auto it = s.index.find(key);
    return it == s.index.end() ? nullptr : &s.entries[it->second].value;
}

void PlayerPrefs::SetValue(std::string_view key, Value value) {
    EnsureStarted();
    auto& s = store();
    // A known key keeps its position, so changing a value does not reorder the records in the
    // file.
    if (auto it = s.index.find(key); it != s.index.end()) {
        s.entries[it->second].value = std::move(value);
        return;
    }
    s.index.emplace(std::string(key), s.entries.size());
    s.entries.push_back({std::string(key), std::move(value)});
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    EnsureStarted();
    auto& s = store();
    auto it = s.index.find(key);
    if (it == s.index.end()) return;
    // Every later entry moves down by one, so the index is rebuilt: after deleting position 1 of
    // four, the entries at 2 and 3 are found at 1 and 2.
    s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    s.index.clear();
    for (std::size_t i = 0; i < s.entries.size(); ++i) s.index.emplace(s.entries[i].key, i);
}

// The store file is not touched here; its old records stay on disk until the next Save, while the
// backup is emptied at once.
void PlayerPrefs::DeleteAll() {
    EnsureStarted();
    auto& s = store();
    s.entries.clear();
    s.index.clear();
    // An emptied store has nothing to fall back on: the old backup must never bring its keys back,
    // also when a later file is cut short and merged with it.
    std::string error;
    if (!platform::AtomicFile::Write(s.backupPath, std::string(), &error)) {
        engine::Debug::LogWarning("[PlayerPrefs] could not empty the backup " + s.backupPath + ": " + error +
                                  "; it is removed");
        // A removed backup has no keys to give back either. The overload with error_code reports a
        // failure through ec and does not throw for it.
        std::error_code ec;
        std::filesystem::remove(s.backupPath, ec);
    }
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    auto* v = findAs<std::int32_t>(key);
    return v ? *v : defaultValue;
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto* v = findAs<float>(key);
    return v ? *v : defaultValue;
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto* v = findAs<std::string>(key);
    return v ? *v : std::string(defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { SetValue(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { SetValue(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { SetValue(key, std::string(value)); }

// Returns a copy, so the caller can change the list freely and hand it to ReplaceEntries.
std::vector<PlayerPrefs::Entry> PlayerPrefs::Entries() {
    EnsureStarted();
    return store().entries;
}

void PlayerPrefs::ReplaceEntries(const std::vector<Entry>& entries) {
    EnsureStarted();
    applyEntries(entries);
}

// ---- file ------------------------------------------------------------------------------------------

std::string PlayerPrefs::BuildSaveContents() {
    EnsureStarted();
    auto& s = store();
    auto& b = s.builder;
    b.clear();
    for (auto& e : s.entries) {
        b += tagOf(e.value);
        b += SEPARATOR;
        appendEscaped(b, e.key);
        b += SEPARATOR;
        appendValueText(b, e.value);
        // The last record gets the marker as well: parseRecords takes anything after the final
        // marker for a record cut short.
        b += SECTION;
    }
    return encodeBase64(b);
}

bool PlayerPrefs::Save() {
    EnsureStarted();
    auto& s = store();
    std::error_code ec;
    // ec is not read, because a folder that already exists is no error and the result of the write
    // below decides whether the save worked.
    std::filesystem::create_directories(s.dataPath, ec);
    std::string error;
    if (!platform::AtomicFile::Write(s.path, BuildSaveContents(), &error)) {
        // Reported once until a save succeeds again; the table keeps the values for the next save.
        if (!s.writeFailureReported)
            engine::Debug::LogWarning("[PlayerPrefs] could not write " + s.path + ": " + error);
        s.writeFailureReported = true;
        return false;
    }
    s.writeFailureReported = false;
    ++s.writes;
    return true;
}

namespace {

// The records of store file bytes that read whole, or none.
std::optional<ParsedRecords> readSound(std::string_view bytes) {
    auto decoded = decodeFile(bytes);
    auto records = parseRecords(decoded.text);
    // Records skipped inside the text do not count against it; what matters is that the Base64 is
    // whole and the last record ends with its marker.
    if (decoded.kind != Decoded::Kind::Whole || !records.terminated) return std::nullopt;
    return records;
}

// A file that cannot be read and one that is not sound give the same empty result.
std::optional<ParsedRecords> readSoundFile(const std::string& path) {
    auto bytes = platform::AtomicFile::Read(path);
    return bytes ? readSound(*bytes) : std::nullopt;
}

}  // namespace

// Unlike Load, this writes no files and does not turn to the backup. Whole Base64 whose last
// record is cut is still accepted, without that record.
bool PlayerPrefs::Parse(std::string_view fileText) {
    EnsureStarted();
    auto decoded = decodeFile(fileText);
    if (decoded.kind != Decoded::Kind::Whole) return false;
    auto records = parseRecords(decoded.text);
    reportSkipped(records, "the store text");
    applyEntries(std::move(records.entries));
    return true;
}

// Copies the bytes on disk, not the table, so changes made since the last Save are not in the
// backup.
bool PlayerPrefs::Backup() {
    EnsureStarted();
    auto& s = store();
    auto bytes = platform::AtomicFile::Read(s.path);
    if (!bytes || !readSound(*bytes)) return false;
    std::string error;
    if (platform::AtomicFile::Write(s.backupPath, *bytes, &error)) return true;
    engine::Debug::LogWarning("[PlayerPrefs] could not write the backup " + s.backupPath + ": " + error);
    return false;
}

// Uses the paths set by EnsureStarted, which must have run before.
void PlayerPrefs::Load() {
    auto& s = store();
    const std::string name(FILE_NAME);

    // No store file is a fresh start: saves replace the file whole, so a crash never removes it.
    auto bytes = platform::AtomicFile::Read(s.path);
    if (!bytes) return;

    auto decoded = decodeFile(*bytes);
    auto records = parseRecords(decoded.text);
    if (decoded.kind == Decoded::Kind::Whole && records.terminated) {
        reportSkipped(records, name);
        applyEntries(std::move(records.entries));
        // Only a file that read is worth keeping as the backup.
        std::string error;
        if (!platform::AtomicFile::Write(s.backupPath, *bytes, &error))
            engine::Debug::LogWarning("[PlayerPrefs] could not refresh the backup " + s.backupPath + ": " + error);
        return;
    }

    const std::string damaged = s.path + ".damaged";
    // The bytes are set aside now because the next Save replaces the store file. If this write
    // fails, loading goes on and the log just leaves the path out.
    const bool kept = platform::AtomicFile::Write(damaged, *bytes, nullptr);
    const std::string keptText = kept ? "; it is kept as " + damaged : std::string();

    // Whole Base64 can land here too: a cut after a multiple of four characters still decodes, and
    // then only the missing last section marker shows it.
    if (decoded.kind != Decoded::Kind::Foreign) {
        // Cut short: every complete record is newer than the backup and is kept. The record that was
        // cut is never read as a shorter value; it and every key after the cut are taken from the
        // backup. Keys removed on purpose cannot come back this way: emptying the store empties the
        // backup too.
        engine::Debug::LogError("[PlayerPrefs] " + name + " is cut short" + keptText + "; its " +
                                std::to_string(records.entries.size()) + " complete record(s) are read");
        reportSkipped(records, name);
        if (const auto backup = readSoundFile(s.backupPath)) {
            std::unordered_set<std::string_view> held;
            held.reserve(records.entries.size());
            for (const Entry& e : records.entries) held.insert(e.key);
            // Collected apart and appended after the search, because held has views of the keys in
            // records.entries, and growing that vector could move them. With a and b in the file
            // and a, b and c in the backup, only c is taken.
            std::vector<Entry> taken;
            for (const Entry& older : backup->entries)
                if (!held.contains(older.key)) taken.push_back(older);
            engine::Debug::LogWarning("[PlayerPrefs] " + std::to_string(taken.size()) +
                                      " key(s) missing after the cut are read from the backup " + s.backupPath);
            for (Entry& e : taken) records.entries.push_back(std::move(e));
        } else {
            engine::Debug::LogWarning("[PlayerPrefs] there is no readable backup; the keys after the cut start from "
                                      "their defaults");
        }
        applyEntries(std::move(records.entries));
        return;
    }

    engine::Debug::LogError("[PlayerPrefs] " + name + " is damaged (not Base64)" + keptText);
    // The backup comes before the readable start of the damaged file, which is used only when no
    // sound backup exists.
    if (auto backup = readSoundFile(s.backupPath)) {
        engine::Debug::LogWarning("[PlayerPrefs] read the saved state from the backup " + s.backupPath);
        reportSkipped(*backup, name + ".bak");
        applyEntries(std::move(backup->entries));
        return;
    }
    // Read again only to tell a backup that is there but not sound from one that cannot be read,
    // which is not logged here.
    if (platform::AtomicFile::Read(s.backupPath))
        engine::Debug::LogError("[PlayerPrefs] the backup " + s.backupPath + " is damaged too");
    // Last resort: the records from the groups before the first foreign character. If there are
    // none, the table stays as it was, which is empty during a start.
    if (!records.entries.empty()) {
        engine::Debug::LogWarning("[PlayerPrefs] kept the " + std::to_string(records.entries.size()) +
                                  " record(s) of the damaged " + name + " that could still be read");
        applyEntries(std::move(records.entries));
    }
}

}  // namespace Vor
