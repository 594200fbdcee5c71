/*
 * Holds a fixed table of shogi games and turns one of them into the engine's current position. An
 * entry stores no board diagram: it names a board, a handicap, the side that opens and the moves
 * played, so its position exists once the facade has replayed those moves. SetUpBenchPosition
 * splits the move text of one entry and passes the game to CShogiEngine. That engine is a single
 * shared instance, so setting up a position replaces whatever game it held, and the search itself
 * is a separate call.
 */
#include "engine/BenchPositions.h"

#include <sstream>
#include <string>

#include "engine/CShogiEngine.h"

namespace ShogiEngine {

// Entries are known by index, and 12..17 are the slow set, so inserting or removing an entry
// before them shifts what those indices pick. Indices 0..5 are 9x9, 6 and 7 are 4x4, 8 and 9 are
// 5x5, 10 and 11 are 5x6, and the rest are 9x9 again. The game at index 4 opens with the whole
// move list of index 2 and plays on from there, so a change to the shared moves has to be made in
// both.
const std::vector<BenchPosition>& BenchPositions() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. In the moves, 7g7f goes from 7g to 7f, a closing + promotes, and P*6c drops a
    // pawn on 6c. Neighbouring string literals join with nothing between them, so each piece but
    // the last must end in a space: without it, 2b4d and 7e7d at a line break would be read as the
    // single text 2b4d7e7d.
    static const std::vector<BenchPosition> kPositions = {
        {BOARD_9, 0, 0, "", "the 9x9 start: every piece at home, no captures yet"},
        {BOARD_9, 5, 0, "",
         "9x9 two-piece handicap: the first mover plays without rook and bishop"},
        {BOARD_9, 0, 0,
         "2h4h 1a1b 6i7h 8b4b 1g1f 4b8b 7g7f 9c9d 8h5e 8c8d 7f7e 5c5d 5e4f 3c3d 8i7g 2b4d "
         "7e7d 6c6d 4f6d 8b6b 6d7e 7c7d 7e8d 8a7c 8d7c+ P*6c 6g6f 4d6f P*6e 6f5g+ P*5b "
         "6a5b 4h3h 5g4g 3h2h P*8f 8g8f P*8b 2i1g 7d7e P*5h 4c4d 8f8e 2c2d 8e8d 1c1d 9g9f "
         "4d4e 2g2f 3d3e 9i9h 7e7f 7g8e 4g6e 8d8c+ 6e8c N*4c 5b4c 7c8c 8b8c",
         "9x9 middlegame, seven pieces in hand: captures and drops mixed"},
        {BOARD_9, 0, 1,
         "9a9b 2h4h 8c8d 4h7h 5a5b 3i2h 3c3d 9g9f 2b4d 8h9g 9c9d 9f9e 9d9e 6g6f 4d6f 5g5f "
         "9e9f 9g8f 8d8e 7h6h 6f5g+ 6i5h 5g6h 7i6h 8e8f B*9a 8f8g+ 9i9f 9b9f P*8h 8b9b "
         "9a7c 8a7c P*6b B*9d 6b6a+ 5b6a 8h8g 9f9g+ 8i9g",
         "9x9 middlegame after the CPU moved first, ten pieces in hand"},
        {BOARD_9, 0, 0,
         "2h4h 1a1b 6i7h 8b4b 1g1f 4b8b 7g7f 9c9d 8h5e 8c8d 7f7e 5c5d 5e4f 3c3d 8i7g 2b4d "
         "7e7d 6c6d 4f6d 8b6b 6d7e 7c7d 7e8d 8a7c 8d7c+ P*6c 6g6f 4d6f P*6e 6f5g+ P*5b "
         "6a5b 4h3h 5g4g 3h2h P*8f 8g8f P*8b 2i1g 7d7e P*5h 4c4d 8f8e 2c2d 8e8d 1c1d 9g9f "
         "4d4e 2g2f 3d3e 9i9h 7e7f 7g8e 4g6e 8d8c+ 6e8c N*4c 5b4c 7c8c 8b8c 8e7c+ N*4g "
         "5i4h B*9c 4h4g 4e4f 4g4f P*4e 4f4e P*4d 4e3e P*3d 3e2d 4c3c 2d2e P*2d 2e3f 3d3e "
         "3f3e 6b3b 7c8c 3c3d 3e3f 3d2e 3f2g 2e1f 2g1f 1d1e 1f2g 7f7g+ N*4c 5a5b 4c3a+ "
         "4a3a 8c9c 7g7h P*7b N*3e 2g1h G*2g 2h2g 3e2g+ 1h2g R*2i 2g1h 9a9c 1h2i 7h7i "
         "7b7a+ 3b3g+",
         "9x9 endgame, seventeen pieces in hand: hundreds of drops per node"},
        {BOARD_9, 0, 0,
         "6i5h 5a4b 1i1h 1a1b 7g7f 4b3b 8h6f 9c9d 6f5e 8c8d 7f7e 5c5d 5e4f 3c3d 6g6f 2b6f "
         "9i9h 6f9i+ 7e7d 9i8i 7d7c+ 8a7c 4f7c+ 8i7i N*4d 4c4d P*6b 6a6b 7c4f N*5e 9g9f "
         "S*4e 4f4e 4d4e S*6f B*8e 9f9e 9d9e 8g8f 5e4g 5h4g 8e6g+ N*7d N*3f 3g3f 6g6f "
         "N*4d 6f4d 7d8b+ 7a8b R*8g N*7e 8g9g S*1i 2h5h N*6f 5h4h P*7f 5g5f 6c6d 1g1f "
         "2c2d 1f1e 1c1d 1e1d 9e9f 9g5g 9f9g+ 9h9g 9a9g+ 1d1c+ 1b1c 1h1c+ 2a1c L*3c 3b3c "
         "P*9c L*5h 4i5h 7f7g+ 5g7g 6f5h+ 5i5h G*6h 5h4i 4d7g 9c9b+ R*5i 4i3h L*3g 2i3g "
         "L*4b 9b8b 7e6g+ 3g4e 4b4e P*4f 5i6i+ 3h2i 6g5h 4h1h P*1b 1h1i 7g8f 4f4e P*4c "
         "P*9h 9g9h P*9i 9h9i 4e4d 4c4d 2g2f N*2g N*4e 4d4e S*4b 3a4b S*2b 3c2b L*2c 2b2c "
         "1i1c 1b1c N*1e 2c1d L*5i 6i5i L*4i 5i4i 1e2c+ 2g3i+ 2i2h 4i4g 2c2d 1d2d 2f2e "
         "2d2e P*2f 2e2f",
         "9x9 late endgame, nineteen pieces in hand: kings in the open, checks everywhere"},
        {BOARD_4, 0, 0, "", "the 4x4 start"},
        {BOARD_4, 0, 1, "4a3b 2d2a 3a2a 3d3c R*2d G*3d 3b3c 4d3c 2d1d S*4b",
         "4x4 with pieces in hand: drops fill a tiny board"},
        {BOARD_5, 0, 0, "", "the 5x5 start"},
        {BOARD_5, 0, 1,
         "4a5b 4e3d 2a2b 1e1c 3a3b 1c3c 3b3c 3d4c 5a4a 5d5c+ 5b4c 2e4c+ 4a4c 5c4c R*5a "
         "B*5c G*4b 4c4b",
         "5x5 middlegame with a bishop, rook and gold in hand"},
        {BOARD_56, 0, 0, "", "the 5x6 start: three pawns face three pawns"},
        {BOARD_56, 0, 1,
         "5a4b 2d2c+ 4a3b 2f2e 4b5a 4d4c 3b2c P*2d 2c3d P*3b 2a3b 4c4b+ 5a4b 2e3d 3c3d "
         "3f2e G*3c 5f5e P*5b 5e5d 3c4d 5d4e 4d3e 4f3e 3d3e 4e5f P*2c 2d2c+ 3b2c 2e3e",
         "5x6 middlegame, eight pieces in hand"},
        // Slow moves at level 5 of 9x9 games, the first side moving first: the engine tests
        // compare them with the plain search and the benchmark times them (indices 12..17).
        {BOARD_9, 0, 0,
         "5i4h 5a5b 9g9f 3c3d 9f9e 5c5d 8h9g 9c9d 9e9d 9a9d 9g3a 2b3a 9i9d B*8e L*9e P*9c "
         "9d9c+ 8a9c 9e9c+ 8e6g+ 9c8b 7a8b R*8a 6a7a S*6a 5b6a N*5c 3a5c P*6b 6a6b 8a7a 6b7a "
         "7i7h R*8h G*7i N*3f 3g3f S*5f 7i8h 6g5g 4h5i L*6d 6i5h 5g7i R*2b 2a3c N*9d 8b9a "
         "2b2a+ 4a3a 2a1a 7i8h L*7e 8h7h 7e7c P*7b 7c7b 7a7b P*6e 6d6e P*6f G*2a 1a1c L*1a "
         "1c2c 6e6f 2c3c 2a3b 3c3d 5f4g 9d8b+ 9a8b P*6g 6f6g 5h6g L*5f P*5h 7h6g L*7f P*7e "
         "7f7e 5c7e",
         "9x9 game, 82 moves: both kings under attack; nearly every reply one ply above the "
         "leaves is a capture that cuts off"},
        {BOARD_9, 0, 0,
         "5i4h 5a5b 7g7f 1c1d 6g6f 9c9d 3i3h 8c8d 5g5f 7c7d 4g4f 6c6d 4f4e 2b1c 4i5h 5c5d 9g9f "
         "3c3d 6f6e 4c4d 8h4d 6d6e 4d1a+ 3a3b 1a4d 3b3c 4d5d 3c4b 4h3i P*5g 5h4g 5g5h+ 6i7h "
         "5h5g L*5i 5g4g 3h4g G*5g 5i5g 1c5g+ G*4h 5g6f 5d2a 4a3a 2a5d 4b5c P*6g 6f4h 2h4h "
         "5c5d B*6d B*5g 6d3a+ 5g4h 3i4h",
         "9x9 game, 55 moves: a horse among the defenders; nodes two plies above the leaves "
         "cut off after a few of their many moves"},
        {BOARD_9, 0, 0,
         "5i4h 5a5b 9g9f 5b5a 8h9g 8b5b 9f9e 3c3d 5g5f 9c9d 9e9d 9a9d 9g8h P*9h P*9g 9h9i+ "
         "8h9i L*9h 9i8h 2a3c 9g9f 3c4e 9f9e 9d9e P*9b 9h9i+ 9b9a+ 9i8i 9a8a 8i8h 7i8h 9e9h+ "
         "8a7a 6a7a 6i7h 9h8h 7h8h B*7i N*5e 7i8h+ 5e6c 5a4b 6c7a+ 2b7g+ L*4f 7g6g 4f4e 6g5f "
         "N*5g 5b6b L*6e P*6d G*6a 6b9b 6e6d 8h5e 6d6c+ 5e5d S*6e 5f6e 5g6e 5d6c P*9c 9b9c "
         "P*9d 9c9d 4e4c 4b4c",
         "9x9 game, 68 moves: a dragon and a horse in the first player's camp, twelve pieces "
         "in hand for the second"},
        {BOARD_9, 0, 0,
         "2h4h 7c7d 1g1f 8a7c 9g9f 7c6e 7i6h 3c3d 8h9g 7a6b 9f9e 9c9d 9e9d 9a9d P*9e 9d9e 9g8h "
         "P*9h 8i9g 9h9i+ 9g8e 9i8i 8e9c+ 8b7b 9c8c 7b7a 8c8b 8i8h 8b7a 6a7a 6g6f 2b6f R*6g "
         "6f8d 6g6e L*6d 6e8e 6d6h+ 6i6h P*8c N*5e S*4b P*9c B*9d 8e6e N*7c 5e6c 5a5b 6e2e "
         "6b6c P*6d 6c6d 2e2c+ P*6g 6h6i 8d5g+ 2c2a 9e9g+ 9c9b+ N*5f 4h8h 9g8h N*4d 4c4d 4i5h "
         "5g3i",
         "9x9 self-play, its game's slowest move: a dragon and a horse deep in the camps, a "
         "rook in hand for the second player"},
        {BOARD_9, 0, 0,
         "2h3h 5a4b 3h2h 1c1d 9g9f 2b1c 7i6h 1d1e 7g7f 9c9d 1g1f 1e1f 1i1f 1c2b P*1b P*1c "
         "1b1a+ 2b1a 2h1h 8c8d 1f1c 2a1c 1h1c+ 3a2b 1c1b P*1c N*2e L*4d L*4e 4d4e 2e3c+ 4b5a "
         "3c2b 1a2b 8h2b",
         "9x9 self-play, its game's slowest move: the first player's dragon and bishop in "
         "the second player's camp after 35 moves"},
        {BOARD_9, 0, 0,
         "2h4h 7a7b 9g9f 9c9d 8h9g 3a4b 8g8f 3c3d 8f8e 9d9e 9f9e 9a9e 9g8h P*9h P*9g 9h9i+ "
         "8h9i L*8f 7i8h 8f8h 9i8h S*9h 7g7f 2b8h 4h8h 9h9i 8h9h B*8f 5i5h 9e9g 8i9g P*9f 9h9i "
         "9f9g+ B*5e N*8g 9i8i 2a3c P*9h 5c5d 5e6f 8f5c 9h9g 5c9g+ L*5f P*9h 5f5d 5a6b S*9c "
         "8a9c 6f9c+ 6a7a 9c8b 7a8b 5d5b+ 6b5b R*9a L*8h L*5e S*5c 5e5c 4b5c S*8f 9g8f 8i8h "
         "S*9g N*7h 8f7g 9a9g 7g8h 9g9a 9h9i+ L*5f L*5d 5f5d 5c5d L*5f L*5e 5f5e 5d5e L*5d "
         "5b4b P*9c 8b8a S*5c 4b3b 9a8a 7b8a 5c5b 4a4b 5b5a 4b4a G*5b 4a5a 5b5a 8g7i+ 6i7i "
         "8h7i G*6i 7i6i 5h6i R*7a",
         "9x9 self-play, its game's slowest move: rook, bishop, two golds, silver and lance "
         "in hand for the second player"},
    };
    return kPositions;
}

// `position.moves` must not be null, since the string stream is built from it. `level` becomes the
// facade's maxDepth and starts nothing by itself; a later CommandGo() reads it, and 6..8 choose
// the strong search there.
bool SetUpBenchPosition(const BenchPosition& position, int level) {
    // `start` stays unset, so the game begins from the board type's own layout and the handicap
    // and first side count; with a start set, both would be ignored.
    EngineGame game;
    game.boardType = position.boardType;
    game.handicap = position.handicap;
    game.firstSide = position.firstSide;
    std::istringstream in(position.moves);
    // Reading with >> splits at any run of white space, so trailing or double spaces add no empty
    // move and a blank text gives an empty list. The notation is not checked here; a bad move
    // shows up in the replay.
    for (std::string m; in >> m;) {
        game.moves.push_back(m);
    }
    // On false the facade may stand part way through the game, with the moves before the bad one
    // applied, so a caller must not search or time that position as if it were the entry's.
    return CShogiEngine::GetInstance().SetUp(game, level);
}

} // namespace ShogiEngine
