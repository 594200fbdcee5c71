/*
 * Gives words and picture names in kanji or kana by one process-wide flag, read at the time of the
 * call. Strings already handed out do not change, so a caller asks again after SetKana. Text and
 * PieceName also have overloads that take the script as an argument and ignore the flag.
 */
#include "core/Words.h"

#include <atomic>
#include <iterator>

namespace PirotanShogi::Words {

namespace {

// Atomic, so one thread may set the script while others read it.
std::atomic<bool> g_kana{false};

struct Pair {
    const char* kanji;
    const char* kana;
};

// By Id.
const Pair kTexts[] = {
    {"おうて！", "おうて！"}, // a child reads it in either script
    {"タップしてね", "タップしてね"},
};

// The pictures whose words have a kana twin: the same name with "_kana" before the extension.
const char* const kTwinned[] = {
    "start.png",          "taikyokusaikai.png", "taikyokusyuryo.png", "sentewin.png",
    "gotewin.png",        "sente.png",          "gote.png",           "win1p.png",
    "lose1p.png",         "narimasuka.png",     "kakunin_touryo.png", "kakunin_tyudan_.png",
    "kakunin_matta_.png", "button/tyudan1.png", "button/tyudan2.png", "button/touryo1.png",
    "button/touryo2.png", "button/matta1.png",  "button/matta2.png",
};

} // namespace

void SetKana(bool kana) {
    g_kana = kana;
}

bool IsKana() {
    return g_kana;
}

std::string Text(Id id) {
    return Text(id, IsKana());
}

std::string Text(Id id, bool kana) {
    // The bound follows the table's size; the entries must stay in the order of Id, which indexes
    // them directly.
    if (id < 0 || id >= static_cast<int>(sizeof kTexts / sizeof kTexts[0])) {
        return "";
    }
    return kana ? kTexts[id].kana : kTexts[id].kanji;
}

std::string PieceName(KomaType kind, bool topKing) {
    return PieceName(kind, topKing, IsKana());
}

std::string PieceName(KomaType kind, bool topKing, bool kana) {
    switch (kind) {
    case Fu:
        return kana ? "ふ" : "歩";
    case Kyo:
        return kana ? "きょう" : "香";
    case Kei:
        return kana ? "けい" : "桂";
    case Gin:
        return kana ? "ぎん" : "銀";
    case Kin:
        return kana ? "きん" : "金";
    case Kaku:
        return kana ? "かく" : "角";
    case Hisya:
        return kana ? "ひしゃ" : "飛";
    case Ou:
        // The only kind for which `topKing` matters.
        return topKing ? (kana ? "おう" : "王") : (kana ? "ぎょく" : "玉");
    case To:
        return "と";
    case NariKyo:
        return kana ? "なりきょう" : "成香";
    case NariKei:
        return kana ? "なりけい" : "成桂";
    case NariGin:
        return kana ? "なりぎん" : "成銀";
    case Uma:
        return kana ? "うま" : "馬";
    case Ryu:
        return kana ? "りゅう" : "竜";
    default:
        return "";
    }
}

std::string SquareName(int file, int rank) {
    static const char* const kRanks[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    if (file < 1 || file > 9 || rank < 1 || rank > 9) {
        return "";
    }
    const std::string f = std::to_string(file);
    // File 7, rank 6 gives "7の6" in kana and "7六" in kanji, from kRanks[5].
    return IsKana() ? f + "の" + std::to_string(rank) : f + kRanks[rank - 1];
}

std::string MoveNumber(int n) {
    return IsKana() ? std::to_string(n) + " てめ" : std::to_string(n) + "手目";
}

std::vector<std::string> PicturesWithTwins() {
    return std::vector<std::string>(std::begin(kTwinned), std::end(kTwinned));
}

// Matches the whole name, folder included: "matta1.png" without "button/" comes back unchanged.
std::string Picture(const std::string& name) {
    if (!IsKana()) {
        return name;
    }
    for (const char* twinned : kTwinned) {
        if (name == twinned) {
            // A name in kTwinned needs an extension, since substr throws when no dot is found.
            // "button/matta1.png" has its dot at 13 and becomes "button/matta1_kana.png".
            const size_t dot = name.rfind('.');
            return name.substr(0, dot) + "_kana" + name.substr(dot);
        }
    }
    return name;
}

} // namespace PirotanShogi::Words
