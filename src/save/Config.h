#pragma once

namespace Platform {
class KeyValueStore;
}

// The player's sound switches, the kana switch and a game count, kept in the key-value store
// under "bgm", "se", "hiragana" and "game_count"; "init" records that they have been saved once.
class Config {
public:
    // The process-wide settings on the process-wide store.
    static Config* getInstance();

    // Settings on a given store (tests). The store must outlive this object.
    explicit Config(Platform::KeyValueStore* store);
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // Called once after construction; there is nothing to prepare.
    void init() {}
    // Reads the switches and the count; missing entries give music and effects on, count 3.
    void load();
    // Writes the switches, the count and "init", then flushes.
    void save();
    // The settings have been saved at least once.
    bool isConfigFileExist();

    int gameCount = 3;
    bool bgm = true;
    bool se = true;
    // Every text of the game in kana ("hiragana", default off); load() hands it to Words.
    bool kana = false;

private:
    // Owned elsewhere (the test, or null for the process-wide store that lives to the end).
    Platform::KeyValueStore* m_store;
};
