#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ViviruZI::inline Core {

/// Small settings that survive a restart: each key holds an integer, a float or a text. Main thread only.
///
/// The newest store alive is the current one; without any, the values live in memory. Writes reach the disk on `Flush`,
/// which the application calls on pause, and when the store ends.
class Preferences {
public:
    /// A store in memory only.
    Preferences();
    /// A file that cannot be read or understood is set aside, and the store starts empty.
    explicit Preferences(std::filesystem::path file);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    ~Preferences();

    static Preferences& Current();

    bool HasKey(std::string_view key) const { return _values.contains(key); }

    // A value of another kind reads as the fallback.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
    void DeleteKey(std::string_view key);

    /// False, with an error in the log, when the changes could not be saved; the next flush tries again.
    bool Flush();

private:
    using Value = std::variant<int, float, std::string>;

    template <typename T>
    std::optional<T> Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void Load();

    std::filesystem::path _file;
    std::map<std::string, Value, std::less<>> _values;
    bool _hasChanges = false;
    Preferences* _previous;
};

} // namespace ViviruZI::inline Core
