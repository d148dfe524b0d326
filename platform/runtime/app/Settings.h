#pragma once
// The player's settings: music, sounds, the frame rate and the 3D view's resolution. They are the
// player's choices about the device, not game state: they live in a small file of their own beside
// the saved game (or wherever a platform keeps such things), never among the game's stored keys,
// and no game rule reads them.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace spinville::runtime {

struct Settings {
    bool music = true;
    bool sounds = true;
    int frameRate = 60;  // the highest frame rate: 30 or 60
    // The 3D view always at the screen's full resolution (the default: where the GPU is the
    // CPU, as with a browser's software WebGL, a smaller picture stretched over the screen costs
    // what it saves); otherwise ("Auto") drawn with fewer pixels while frames run over their
    // time (a busy phone).
    bool fullResolution = true;

    bool operator==(const Settings&) const = default;
};

inline constexpr int kFrameRateChoices[] = {30, 60};

// The settings as a small JSON object, and back. Reading never fails: a value that is missing,
// of the wrong type or out of range keeps its default, and `problem` (when given) says what
// was wrong with the text.
std::string settingsToJson(const Settings& settings);
Settings settingsFromJson(const std::string& text, std::string* problem = nullptr);

// Where the settings' text is kept.
class SettingsStorage {
  public:
    virtual ~SettingsStorage() = default;
    // The text last written; nullopt when there is none yet (or it cannot be read, with
    // `error` set).
    virtual std::optional<std::string> read(std::string& error) = 0;
    // Replaces the text as a whole; false with `error` set when it could not be kept.
    virtual bool write(const std::string& text, std::string& error) = 0;
    // Where the text is, for messages.
    virtual std::string name() const { return "the settings"; }
};

// Keeps the settings in memory only (the benchmark, a store that cannot be used).
class MemorySettingsStorage final : public SettingsStorage {
  public:
    std::optional<std::string> read(std::string&) override { return text_; }
    bool write(const std::string& text, std::string&) override {
        text_ = text;
        return true;
    }

  private:
    std::optional<std::string> text_;
};

// Keeps the settings in a file. A write goes to a temporary file in the same folder, is forced
// to the disk and then renamed over the file, so the file always holds one whole version.
class FileSettingsStorage final : public SettingsStorage {
  public:
    explicit FileSettingsStorage(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> read(std::string& error) override;
    bool write(const std::string& text, std::string& error) override;
    std::string name() const override { return path_; }

  private:
    // The text of the open `fd` when it is a regular file of a settings file's size.
    std::optional<std::string> readRegular(int fd, std::string& error) const;

    std::string path_;
};

// The settings file in a store folder.
std::string settingsPathIn(const std::string& storeDirectory);

// The settings as the game uses them: read once from their storage, written back whole on
// every change.
class SettingsModel {
  public:
    // `warning` receives one line when the stored settings cannot be read or kept.
    using Warning = std::function<void(const std::string&)>;
    explicit SettingsModel(std::unique_ptr<SettingsStorage> storage, Warning warning = {});

    const Settings& get() const { return settings_; }
    // Takes the new settings and keeps them; false when the storage refused them (the game
    // still uses them until it ends).
    bool set(const Settings& settings);

  private:
    std::unique_ptr<SettingsStorage> storage_;
    Warning warning_;
    Settings settings_;
};

}  // namespace spinville::runtime
