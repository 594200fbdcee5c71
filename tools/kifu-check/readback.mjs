// Reads one KIF file with tsshogi and prints what it found, one fact a line:
//   start <sfen of the initial position>
//   move <usi> <the move as tsshogi writes it in KIF>
//   end <special move type> <side to move: black|white>
// or "error <message>" when tsshogi cannot read the file. Exit code 0 either way; 2 when
// the file cannot be opened.
import { readFileSync } from "node:fs";
import { importKIF, formatKIFMove } from "tsshogi";

let text;
try {
    text = readFileSync(process.argv[2], "utf8");
} catch (e) {
    console.log(`error cannot read ${process.argv[2]}: ${e.message}`);
    process.exit(2);
}
const record = importKIF(text);
if (record instanceof Error) {
    console.log(`error ${record.message}`);
    process.exit(0);
}
console.log(`start ${record.initialPosition.sfen}`);
let prev;
for (const node of record.moves) {
    const move = node.move;
    if ("type" in move) {
        if (move.type !== "start") {
            console.log(`end ${move.type} ${node.nextColor}`);
        }
        continue;
    }
    console.log(`move ${move.usi} ${formatKIFMove(move, { prev })}`);
    prev = move;
}
