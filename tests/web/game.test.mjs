// The web game in Debian's chromium, headless, with touch: at each page size the title, the
// mode selection, a 5x5 game against the CPU with a move and the CPU's reply, a reload, the
// title's continue and the resumed game in the same position; a screenshot of each step and
// no error in the console.
//
//   node --test tests/web/game.test.mjs      (SHOGI_WEB_SITE: the built page, default
//                                            build-web/site; SHOGI_WEB_SHOTS: where the
//                                            screenshots go, default build-web/shots)
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.SHOGI_WEB_SITE || path.join(root, "build-web/site");
const shots = process.env.SHOGI_WEB_SHOTS || path.join(root, "build-web/shots");
const port = 18080 + (process.pid % 1000);
const url = `http://127.0.0.1:${port}/`;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function startServer() {
    const server = spawn("python3", [path.join(root, "scripts/web-serve"), site, String(port)], {
        stdio: ["ignore", "pipe", "inherit"],
    });
    for (let i = 0; i < 100; ++i) {
        try {
            const answer = await fetch(url);
            assert.equal(answer.headers.get("cross-origin-opener-policy"), "same-origin");
            assert.equal(answer.headers.get("cross-origin-embedder-policy"), "require-corp");
            return server;
        } catch (error) {
            if (error instanceof assert.AssertionError) throw error;
            await sleep(100);
        }
    }
    server.kill();
    throw new Error("the page server did not start");
}

// What the game shows, one line a node: "sprite NAME X Y", "button NAME X Y", "label X Y TEXT".
async function dump(page) {
    return page.evaluate(() => {
        if (window.shogiStartedMs === undefined) return ""; // still loading
        const text = Module._shogi_debug_dump();
        const lines = Module.UTF8ToString(text);
        Module._free(text);
        return lines;
    });
}

// Waits until a shown line matches `pattern`; answers the first match.
async function waitFor(page, pattern, what, timeoutMs = 30000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
        const found = (await dump(page)).split("\n").find((line) => pattern.test(line));
        if (found) return found;
        if (Date.now() > until) throw new Error(`${what} did not appear:\n${await dump(page)}`);
        await sleep(100);
    }
}

// Touches a point given in design units (640 x 960, y up).
async function touch(page, x, y) {
    const at = await page.evaluate(
        (x, y) => [Module._shogi_debug_design_to_page(x, y, 0), Module._shogi_debug_design_to_page(x, y, 1)],
        x,
        y,
    );
    await page.touchscreen.tap(at[0], at[1]);
    await sleep(250);
}

// Touches a button until `next` is shown: touches are off while a scene fades in.
async function touchButton(page, name, what, next) {
    for (let attempt = 0; attempt < 20; ++attempt) {
        const line = await waitFor(page, new RegExp(`^button ${name} [-0-9.]+ [-0-9.]+$`), what);
        const [, , x, y] = line.split(" ");
        await touch(page, Number(x), Number(y));
        const until = Date.now() + 1500;
        while (Date.now() < until) {
            if ((await dump(page)).split("\n").some((l) => next.test(l))) return;
            await sleep(100);
        }
    }
    throw new Error(`touching ${what} did not lead on:\n${await dump(page)}`);
}

// Touches the right arrow of the selector row that shows `row` until `next` is shown.
async function touchRightArrow(page, row, next) {
    const [, , , y] = (await waitFor(page, row, String(row))).split(" ");
    const arrow = `images/menu/button/right_button\\.png [-0-9.]+ ${y.replace(".", "\\.")}`;
    const line = await waitFor(page, new RegExp(`^button ${arrow}$`), "the right arrow");
    const [, , x] = line.split(" ");
    for (let attempt = 0; attempt < 10; ++attempt) {
        await touch(page, Number(x), Number(y));
        const until = Date.now() + 1000;
        while (Date.now() < until) {
            if ((await dump(page)).split("\n").some((l) => next.test(l))) return;
            await sleep(100);
        }
    }
    throw new Error(`the arrow did not lead to ${next}:\n${await dump(page)}`);
}

// The pieces on the board and in the hands: "sprite sgl.. X Y [upside-down]", sorted.
async function pieces(page) {
    return (await dump(page))
        .split("\n")
        .filter((line) => /^sprite sgl/.test(line))
        .sort()
        .join("\n");
}

const upsideDown = (board) => board.split("\n").filter((line) => line.endsWith("upside-down"));

for (const [width, height] of [
    [640, 960],
    [480, 800],
]) {
    test(`the web game at ${width}x${height} with touch`, { timeout: 240000 }, async () => {
        mkdirSync(shots, { recursive: true });
        const server = await startServer();
        const browser = await puppeteer.launch({
            executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
            headless: true,
            args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
        });
        const shot = (page, name) =>
            page.screenshot({ path: path.join(shots, `${width}x${height}-${name}.png`) });
        const errors = [];
        try {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            // The frame measures in the order they are asked for.
            const phases = ["up to the player's move", "while the CPU thinks (level 5)"];
            page.on("console", (message) => {
                if (message.type() === "error") errors.push(message.text());
                if (/frames \d+, longest frame/.test(message.text()))
                    console.log(`${width}x${height} ${phases.shift()}: ${message.text()}`);
            });
            page.on("pageerror", (error) => errors.push(String(error)));
            await page.setViewport({ width, height, hasTouch: true, isMobile: true });

            // The title, and how long it took from the request.
            const loadStart = Date.now();
            await page.goto(url);
            await waitFor(page, /^button images\/title\/button\/start1\.png/, "the title", 60000);
            console.log(`${width}x${height}: load to title ${Date.now() - loadStart} ms`);
            assert.equal(await page.title(), "こまぽこ しょうぎ");
            assert.ok(await page.$('link[rel="icon"]'), "the page has an icon");
            assert.ok(await page.$('meta[name="theme-color"]'), "the page has a theme colour");
            const canvas = await page.$eval("#canvas", (c) => [c.clientWidth, c.clientHeight]);
            assert.deepEqual(canvas, [width, height], "the canvas fills the page");
            await shot(page, "1-title");

            // The mode selection: one player, 5x5, level 5.
            await touchButton(page, "images/title/button/start1\\.png", "the start button", /hitori1/);
            await touchButton(page, "images/menu/button/hitori1\\.png", "the one-player button", /setting_ban_4/);
            await touchRightArrow(page, /^sprite setting_ban_4\.png/, /^sprite setting_ban_5\.png/);
            for (let level = 1; level < 5; ++level)
                await touchRightArrow(page, new RegExp(`^sprite tuyosa_level${level}\\.png`), new RegExp(`^sprite tuyosa_level${level + 1}\\.png`));
            await shot(page, "2-mode-selection");
            await touchButton(page, "images/menu/button/OK1\\.png", "the OK button", /^sprite 5_5\.png/);

            // The game: the player's pawn one square forward, then the CPU's reply.
            await waitFor(page, /^sprite 5_5\.png/, "the 5x5 board");
            await waitFor(page, /^button images\/game\/button\/menu1\.png [-0-9.]+ [-0-9.]+$/, "the game's menu", 30000);
            const start = await pieces(page);
            await shot(page, "3-game");
            const pawn = (await dump(page)).split("\n").find((l) => /^sprite sgl08\.png [-0-9.]+ [-0-9.]+$/.test(l));
            assert.ok(pawn, `the player's pawn is on the board:\n${start}`);
            const [, , px, py] = pawn.split(" ");
            await touch(page, Number(px), Number(py));
            await touch(page, Number(px), Number(py) + 115.5);
            await page.evaluate(() => Module._shogi_debug_log_frames());
            // The CPU's pieces change once it has moved.
            const until = Date.now() + 60000;
            while (upsideDown(await pieces(page)).join() === upsideDown(start).join()) {
                assert.ok(Date.now() < until, "the CPU did not reply");
                await sleep(100);
            }
            await page.evaluate(() => Module._shogi_debug_log_frames());
            await waitFor(page, /^button images\/game\/button\/menu1\.png [-0-9.]+ [-0-9.]+$/, "the player's turn again");
            await sleep(1000); // the store's copy into the browser's storage
            const before = await pieces(page);
            assert.notEqual(before, start, "the position changed");
            await shot(page, "4-cpu-reply");

            // Reload: the title offers the stored game, which comes back as it was.
            await page.reload();
            await waitFor(page, /^button images\/title\/button\/continue1\.png/, "the continue button", 60000);
            await shot(page, "5-reload-title");
            await touchButton(page, "images/title/button/continue1\\.png", "the continue button", /^sprite 5_5\.png/);
            await waitFor(page, /^sprite 5_5\.png/, "the resumed board");
            await sleep(1500);
            assert.equal(await pieces(page), before, "the resumed game has the same position");
            await shot(page, "6-resumed");
            assert.deepEqual(errors, [], "no error in the console");
        } finally {
            await browser.close();
            server.kill();
        }
    });
}

// The HTTP client over fetch keeps the desktop's rules: a 2xx answer whole, a 404 as a
// failure with its status and its error page, a body over the 4 MiB limit as a failure with nothing kept, and
// no request at all for an address that is not http or https.
test("the web game's HTTP client", { timeout: 120000 }, async () => {
    const server = await startServer();
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
    });
    try {
        const page = await browser.newPage();
        const lines = [];
        page.on("console", (message) => lines.push(message.text()));
        await page.setViewport({ width: 480, height: 800, hasTouch: true, isMobile: true });
        await page.goto(url);
        await waitFor(page, /^button images\/title\/button\/start1\.png/, "the title", 60000);
        const { readdirSync, statSync, writeFileSync } = await import("node:fs");
        const wasm = readdirSync(site).find((name) => /^index\.[0-9a-f]+\.wasm$/.test(name));
        const wasmBytes = statSync(path.join(site, wasm)).size;
        writeFileSync(path.join(site, "large-answer.bin"), Buffer.alloc(5 * 1024 * 1024));
        const cases = [
            [`${url}${wasm}`, `succeeded 1 status 200 bytes ${wasmBytes} error ''`],
            [`${url}missing.txt`, /succeeded 0 status 404 bytes [1-9]\d* error 'HTTP status 404'/],
            [`${url}large-answer.bin`, "succeeded 0 status 200 bytes 0 error 'the answer is larger than the limit of 4194304 bytes'"],
            ["ftp://127.0.0.1/x", "succeeded 0 status 0 bytes 0 error 'the request could not be started (http and https only)'"],
        ];
        for (const [address] of cases)
            await page.evaluate((a) => {
                const bytes = new TextEncoder().encode(a + "\0");
                const at = Module._malloc(bytes.length);
                Module.HEAPU8.set(bytes, at);
                Module._shogi_debug_http_get(at);
                Module._free(at);
            }, address);
        for (const [address, outcome] of cases) {
            const until = Date.now() + 30000;
            const prefix = `[Web] GET ${address}: `;
            const matches = (l) =>
                l.startsWith(prefix) &&
                (typeof outcome === "string" ? l === prefix + outcome : outcome.test(l));
            while (!lines.some(matches)) {
                assert.ok(Date.now() < until, `no line "${prefix}${outcome}" in:\n${lines.join("\n")}`);
                await sleep(100);
            }
        }
    } finally {
        await browser.close();
        server.kill();
    }
});
