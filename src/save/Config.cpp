/*
 * Copies the settings between the members and separate entries of the key-value store.
 * Construction reads nothing, so the members keep their defaults until load() runs, and a save()
 * before that replaces the stored choices with those defaults.
 */
#include "save/Config.h"

#include "core/Words.h"
#include "save/StoreAccess.h"

using PirotanShogi::StoreOf;

Config* Config::getInstance() {
    static Config instance(nullptr);
    return &instance;
}

Config::Config(Platform::KeyValueStore* store) : m_store(store) {
    init();
}

void Config::load() {
    Platform::KeyValueStore& store = StoreOf(m_store);
    bgm = store.getBoolForKey("bgm", true);
    se = store.getBoolForKey("se", true);
    kana = store.getBoolForKey("hiragana", false);
    // Only load() passes the switch on; save() stores kana without telling Words.
    PirotanShogi::Words::SetKana(kana);
    gameCount = store.getIntegerForKey("game_count", 3);
}

void Config::save() {
    Platform::KeyValueStore& store = StoreOf(m_store);
    store.setBoolForKey("bgm", bgm);
    store.setBoolForKey("se", se);
    store.setBoolForKey("hiragana", kana);
    store.setIntegerForKey("game_count", gameCount);
    store.setBoolForKey("init", true);
    store.flush();
}

bool Config::isConfigFileExist() {
    return StoreOf(m_store).getBoolForKey("init", false);
}
