#include "engine/BenchPositions.h"

#include <sstream>
#include <string>

#include "engine/CShogiEngine.h"

namespace ShogiEngine {

const std::vector<BenchPosition>& BenchPositions() {
    static const std::vector<BenchPosition> kPositions = {
        {BOARD_9, 0, 0,
          "",
         "the 9x9 start: every piece at home, no captures yet"},
        {BOARD_9, 5, 0,
          "",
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
        {BOARD_4, 0, 0,
          "",
         "the 4x4 start"},
        {BOARD_4, 0, 1,
          "4a3b 2d2a 3a2a 3d3c R*2d G*3d 3b3c 4d3c 2d1d S*4b",
         "4x4 with pieces in hand: drops fill a tiny board"},
        {BOARD_5, 0, 0,
          "",
         "the 5x5 start"},
        {BOARD_5, 0, 1,
          "4a5b 4e3d 2a2b 1e1c 3a3b 1c3c 3b3c 3d4c 5a4a 5d5c+ 5b4c 2e4c+ 4a4c 5c4c R*5a "
          "B*5c G*4b 4c4b",
         "5x5 middlegame with a bishop, rook and gold in hand"},
        {BOARD_56, 0, 0,
          "",
         "the 5x6 start: three pawns face three pawns"},
        {BOARD_56, 0, 1,
          "5a4b 2d2c+ 4a3b 2f2e 4b5a 4d4c 3b2c P*2d 2c3d P*3b 2a3b 4c4b+ 5a4b 2e3d 3c3d "
          "3f2e G*3c 5f5e P*5b 5e5d 3c4d 5d4e 4d3e 4f3e 3d3e 4e5f P*2c 2d2c+ 3b2c 2e3e",
         "5x6 middlegame, eight pieces in hand"},
    };
    return kPositions;
}

bool SetUpBenchPosition(const BenchPosition& position, int level) {
    using PirotanShogi::GameSettings;
    GameSettings::GetInstance().level = level;
    EngineGame game;
    game.boardType = position.boardType;
    game.handicap = position.handicap;
    game.firstSide = position.firstSide;
    std::istringstream in(position.moves);
    for (std::string m; in >> m;) {
        game.moves.push_back(m);
    }
    return CShogiEngine::GetInstance().SetUp(game);
}

} // namespace ShogiEngine
