// The records screen in the web game: a record put in the page's data folder is listed,
// opened, and downloaded as a .kifu file, which tsshogi (tools/kifu-check) reads back with
// the same moves.
//
//   node --test tests/web/records.test.mjs   (SHOGI_WEB_SITE: the built page, default
//                                            build-web/site)
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.SHOGI_WEB_SITE || path.join(root, "build-web/site");
const port = 18700 + (process.pid % 100);
const url = `http://127.0.0.1:${port}/`;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const record = [
    "# ---- ぴろたん将棋の棋譜 ----",
    "開始日時：2027/01/04 20:00:00",
    "手合割：平手",
    "先手：あなた",
    "後手：コンピュータ（レベル2）",
    "手数----指手---------消費時間--",
    "   1 ７六歩(77)",
    "   2 ３四歩(33)",
    "   3 ２二角成(88)",
    "   4 同　銀(31)",
    "   5 投了",
    "まで4手で後手の勝ち",
    "",
].join("\n");
const fileName = "20270104-200000.kifu";

// What the game shows, one line a node ("button NAME X Y", "label X Y TEXT"); "" while loading
// (or while the page reloads itself for its service worker).
const shown = (page) =>
    page
        .evaluate(() => {
            if (window.shogiStartedMs === undefined) return "";
            const text = Module._shogi_debug_dump();
            const lines = Module.UTF8ToString(text);
            Module._free(text);
            return lines;
        })
        .catch(() => "");

// Touches the first shown line matching `pattern` (its last two numbers are the design point)
// until `next` is shown.
async function touchUntil(page, pattern, next, what, timeoutMs = 60000) {
    const until = Date.now() + timeoutMs;
    while (Date.now() < until) {
        const lines = (await shown(page)).split("\n");
        if (lines.some((line) => next.test(line))) return;
        const line = lines.find((l) => pattern.test(l));
        if (line) {
            const [x, y] = line.match(/(-?[0-9.]+) (-?[0-9.]+)/g)[0].split(" ").map(Number);
            const at = await page.evaluate(
                (x, y) => [
                    Module._shogi_debug_design_to_page(x, y, 0),
                    Module._shogi_debug_design_to_page(x, y, 1),
                ],
                line.startsWith("label") ? 320 : x,
                y,
            );
            await page.touchscreen.tap(at[0], at[1]);
        }
        await sleep(500);
    }
    throw new Error(`${what} did not lead on:\n${await shown(page)}`);
}

test("a record is downloaded from the records screen and reads back", { timeout: 180000 }, async () => {
    const server = spawn("python3", [path.join(root, "scripts/web-serve"), site, String(port)], {
        stdio: ["ignore", "ignore", "inherit"],
    });
    const downloads = mkdtempSync(path.join(os.tmpdir(), "shogi-downloads-"));
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
    });
    try {
        const page = await browser.newPage();
        await page.setViewport({ width: 480, height: 800, hasTouch: true, isMobile: true });
        const cdp = await browser.target().createCDPSession();
        await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
        for (let i = 0; ; ++i) {
            try {
                await page.goto(url);
                break;
            } catch (error) {
                if (i > 50) throw error;
                await sleep(100);
            }
        }
        // The record goes into the page's data folder at the title; a page that reloads itself
        // meanwhile (for its service worker) gets it again.
        const title = /^button images\/title\/button\/kiroku1\.png/;
        const row = /^label .*2027\/1\/4 20:00/;
        for (let attempt = 1; ; ++attempt) {
            const showsTitle = async () => (await shown(page)).split("\n").some((l) => title.test(l));
            for (const until = Date.now() + 60000; !(await showsTitle()); await sleep(200)) {
                if (Date.now() > until) throw new Error("no title");
            }
            const written = await page
                .evaluate(
                    (name, text) => {
                        Module.FS.mkdirTree("/data/kifu");
                        Module.FS.writeFile(`/data/kifu/${name}`, text);
                        return true;
                    },
                    fileName,
                    record,
                )
                .catch(() => false);
            try {
                if (written) {
                    await touchUntil(page, title, row, "the records button", 20000);
                    break;
                }
            } catch (error) {
                if (attempt >= 3) throw error;
            }
        }
        await touchUntil(page, /^label .*2027\/1\/4 20:00/, /^button images\/records\/download1\.png/, "the row");
        const downloaded = path.join(downloads, fileName);
        await touchUntil(page, /^button images\/records\/download1\.png/, /ダウンロードしたよ/, "download");
        for (const until = Date.now() + 10000; !existsSync(downloaded); await sleep(100)) {
            if (Date.now() > until) throw new Error(`no ${downloaded}`);
        }
        assert.equal(readFileSync(downloaded, "utf8"), record);
        const read = execFileSync("node", [path.join(root, "tools/kifu-check/readback.mjs"), downloaded], {
            encoding: "utf8",
        });
        const moves = read
            .split("\n")
            .filter((line) => line.startsWith("move "))
            .map((line) => line.split(" ")[1]);
        assert.deepEqual(moves, ["7g7f", "3c3d", "8h2b+", "3a2b"]);
        assert.match(read, /^end resign black$/m);
    } finally {
        await browser.close();
        server.kill();
        rmSync(downloads, { recursive: true, force: true });
    }
});
