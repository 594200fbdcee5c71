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
import { mkdirSync, rmSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.SHOGI_WEB_SITE || path.join(root, "build-web/site");
const shots = process.env.SHOGI_WEB_SHOTS || path.join(root, "build-web/shots");
const port = 18080 + (process.pid % 1000);
const url = `http://127.0.0.1:${port}/`;

// Chromium's sandbox cannot run as root (CI's user); anyone else keeps it.
const chromiumArgs = [
    ...(process.getuid() === 0 ? ["--no-sandbox"] : []),
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
];
const launch = () =>
    puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args: chromiumArgs });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page server: scripts/web-serve (with the isolation headers; `log` counts the bytes it
// sends into server.sent), or with `plain` Python's own static server, which sends none.
async function startServer({ log = false, plain = false } = {}) {
    const command = plain
        ? ["-m", "http.server", "--bind", "127.0.0.1", "--directory", site, String(port)]
        : [path.join(root, "scripts/web-serve"), ...(log ? ["--log"] : []), site, String(port)];
    const server = spawn("python3", command, { stdio: ["ignore", "pipe", "ignore"] });
    server.sent = 0;
    server.stdout.on("data", (data) => {
        for (const line of String(data).split("\n")) {
            const sent = /^sent \S+ (\d+) /.exec(line);
            if (sent) server.sent += Number(sent[1]);
        }
    });
    for (let i = 0; i < 100; ++i) {
        try {
            const answer = await fetch(url);
            if (!plain) {
                assert.equal(answer.headers.get("cross-origin-opener-policy"), "same-origin");
                assert.equal(answer.headers.get("cross-origin-embedder-policy"), "require-corp");
            }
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
    // A page that reloads itself (for its service worker) answers nothing meanwhile.
    return page.evaluate(() => {
        if (window.shogiStartedMs === undefined) return ""; // still loading
        const text = Module._shogi_debug_dump();
        const lines = Module.UTF8ToString(text);
        Module._free(text);
        return lines;
    }).catch(() => "");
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
        const browser = await launch();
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
    const browser = await launch();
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
        rmSync(path.join(site, "large-answer.bin"), { force: true });
        await browser.close();
        server.kill();
    }
});

// The title's start button, the sign that the game runs.
const titleButton = /^button images\/title\/button\/start1\.png/;

// One player against the CPU on the 5x5 board at level 5, and the player's first move: a
// pawn one square forward; `beforeMove` is awaited just before it.
async function playAMove(page, beforeMove = async () => {}) {
    await touchButton(page, "images/title/button/start1\\.png", "the start button", /hitori1/);
    await touchButton(page, "images/menu/button/hitori1\\.png", "the one-player button", /setting_ban_4/);
    await touchRightArrow(page, /^sprite setting_ban_4\.png/, /^sprite setting_ban_5\.png/);
    for (let level = 1; level < 5; ++level)
        await touchRightArrow(page, new RegExp(`^sprite tuyosa_level${level}\\.png`), new RegExp(`^sprite tuyosa_level${level + 1}\\.png`));
    await touchButton(page, "images/menu/button/OK1\\.png", "the OK button", /^sprite 5_5\.png/);
    await waitFor(page, /^button images\/game\/button\/menu1\.png [-0-9.]+ [-0-9.]+$/, "the game's menu", 30000);
    const start = await pieces(page);
    const pawn = (await dump(page)).split("\n").find((l) => /^sprite sgl08\.png [-0-9.]+ [-0-9.]+$/.test(l));
    assert.ok(pawn, `the player's pawn is on the board:\n${start}`);
    const [, , px, py] = pawn.split(" ");
    await beforeMove();
    await touch(page, Number(px), Number(py));
    await touch(page, Number(px), Number(py) + 115.5);
    return start;
}

// Makes the page hidden or shown as a phone does when another app comes to the front.
async function setHidden(page, hidden) {
    await page.evaluate((hidden) => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
        document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
}

// The mid phone: 390 x 844 at 3 device pixels, the CPU 4 times slower, 1.6 Mbit/s with
// 150 ms latency. The loading screen comes from the first paint with its byte progress, the
// title follows with at most 4 MB over the wire; with the server gone a second start comes
// from the service worker's cache. The goal times are written in the output.
test("the web game on a mid phone: loading screen, download, offline start", { timeout: 300000 }, async () => {
    mkdirSync(shots, { recursive: true });
    const server = await startServer({ log: true });
    const browser = await launch();
    let serverUp = true;
    try {
        const page = await browser.newPage();
        const errors = [];
        page.on("pageerror", (error) => errors.push(String(error)));
        await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
        const cdp = await page.createCDPSession();
        await cdp.send("Network.enable");
        await cdp.send("Network.emulateNetworkConditions", {
            offline: false,
            latency: 150,
            downloadThroughput: (1.6 * 1000 * 1000) / 8,
            uploadThroughput: (0.75 * 1000 * 1000) / 8,
        });
        await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });

        const loadStart = Date.now();
        await page.goto(url, { waitUntil: "domcontentloaded" });
        await page.waitForFunction(() => performance.getEntriesByName("first-contentful-paint").length > 0);
        const loadingMs = await page.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0].startTime);
        const cover = await page.$eval("#loading", (e) => [getComputedStyle(e).display, e.textContent]);
        assert.equal(cover[0], "flex", "the loading screen is shown");
        assert.match(cover[1], /こまぽこ しょうぎ/);
        // The progress counts the bytes as they come.
        await page.waitForFunction(() => /よみこみちゅう… (0\.[1-9]|[1-9])[0-9.]* \/ [0-9.]+ MB/.test(document.getElementById("progress-text").textContent), { timeout: 60000 });
        await page.screenshot({ path: path.join(shots, "mid-phone-1-loading.png") });
        await waitFor(page, titleButton, "the title", 120000);
        const titleMs = Date.now() - loadStart;
        assert.equal(await page.$eval("#loading", (e) => getComputedStyle(e).display), "none", "the title replaced the loading screen");
        await page.screenshot({ path: path.join(shots, "mid-phone-2-title.png") });
        const firstBytes = server.sent;

        // The second start, with no server at all.
        await sleep(3000); // the files go into the cache
        server.kill();
        serverUp = false;
        const offlineStart = Date.now();
        await page.reload({ waitUntil: "domcontentloaded" });
        await waitFor(page, titleButton, "the title of the offline start", 60000);
        const offlineMs = Date.now() - offlineStart;
        console.log(`mid phone (CPU 4x, 1.6 Mbit/s, 150 ms): loading screen ${Math.round(loadingMs)} ms, title ${titleMs} ms, ` +
            `${(firstBytes / 1e6).toFixed(2)} MB over the wire, offline second start to the title ${offlineMs} ms`);
        assert.ok(firstBytes <= 4e6, `the first load sent ${firstBytes} bytes`);
        assert.deepEqual(errors, [], "no error on the page");
    } finally {
        await browser.close();
        if (serverUp) server.kill();
    }
});

// Python's static server sends no isolation headers: the service worker adds them (the page
// reloads once under it), and the game plays. A hidden page stops the CPU's search and
// stores the game; turning the phone fits the frame into the new page.
test("the web game on a plain static host, hidden and turned", { timeout: 240000 }, async () => {
    mkdirSync(shots, { recursive: true });
    const server = await startServer({ plain: true });
    const browser = await launch();
    try {
        const page = await browser.newPage();
        const lines = [];
        page.on("console", (message) => lines.push(message.text()));
        await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
        await page.goto(url);
        await waitFor(page, titleButton, "the title", 90000);
        assert.equal(await page.evaluate(() => window.crossOriginIsolated), true, "the page is isolated");

        // A move, and the page hidden in the CPU's turn (its move waits three seconds at
        // least): the search stops, no reply comes while the page is hidden, and one comes
        // once it is shown again.
        const start = await playAMove(page);
        const landed = Date.now() + 5000;
        while ((await pieces(page)) === start) {
            assert.ok(Date.now() < landed, "the player's move did not land");
            await sleep(20);
        }
        await sleep(500);
        await setHidden(page, true);
        const stopped = Date.now() + 10000;
        while (!lines.some((l) => l.includes("the CPU's search is stopped"))) {
            assert.ok(Date.now() < stopped, `the hidden page did not stop the search:\n${lines.slice(-10).join("\n")}`);
            await sleep(100);
        }
        await sleep(2000);
        const hidden = await pieces(page);
        assert.notEqual(hidden, start, "the player's move is on the board");
        assert.deepEqual(upsideDown(hidden), upsideDown(start), "the CPU did not move while hidden");
        await setHidden(page, false);
        const until = Date.now() + 60000;
        while (upsideDown(await pieces(page)).join() === upsideDown(start).join()) {
            assert.ok(Date.now() < until, "the CPU did not reply once the page was shown");
            await sleep(100);
        }

        // The stored game comes back at the next start. (A start, not the protocol's reload,
        // which passes by the service worker, and so by the headers it adds.)
        await sleep(1000);
        await page.goto(url);
        await waitFor(page, /^button images\/title\/button\/continue1\.png/, "the continue button", 60000);

        // Turned: the canvas takes the new page at its device pixels, the frame is fitted in
        // whole (in the middle, as tall as the page), a touch still finds its button, and the
        // hint says to turn the phone upright.
        const centreY = () => page.evaluate(() => Module._shogi_debug_design_to_page(320, 480, 1) / Module.canvas.clientHeight);
        const upright = await centreY();
        await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
        await sleep(1000);
        const turned = await page.evaluate(() => ({
            canvas: [Module.canvas.width, Module.canvas.height],
            centre: [Module._shogi_debug_design_to_page(320, 480, 0), Module._shogi_debug_design_to_page(320, 480, 1)],
            hint: getComputedStyle(document.getElementById("turn")).display,
        }));
        assert.deepEqual(turned.canvas, [844 * 3, 390 * 3], "the canvas fits the turned page");
        assert.ok(Math.abs(turned.centre[0] - 422) < 2, `the frame is in the middle: ${turned.centre}`);
        assert.ok(Math.abs((await centreY()) - upright) < 0.01, "the frame spans the page's height");
        assert.equal(turned.hint, "block", "the landscape page asks to turn the phone");
        await page.screenshot({ path: path.join(shots, "844x390-turned.png") });
        await touchButton(page, "images/title/button/continue1\\.png", "the continue button", /^sprite 5_5\.png/);
    } finally {
        await browser.close();
        server.kill();
    }
});

// The loading screen, the title and a game at the phone and tablet sizes, for looking at.
test("the web game's screens at phone and tablet sizes", { timeout: 300000 }, async () => {
    mkdirSync(shots, { recursive: true });
    const server = await startServer();
    const browser = await launch();
    try {
        for (const [width, height, ratio] of [
            [360, 740, 3],
            [390, 844, 3],
            [768, 1024, 2],
            [844, 390, 3],
        ]) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
            const cdp = await page.createCDPSession();
            await cdp.send("Network.enable");
            await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 150, downloadThroughput: 2e6, uploadThroughput: 1e6 });
            await page.goto(url, { waitUntil: "domcontentloaded" });
            await sleep(1200);
            const name = (step) => path.join(shots, `${width}x${height}-${step}.png`);
            await page.screenshot({ path: name("0-loading") });
            await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
            await waitFor(page, titleButton, "the title", 90000);
            await sleep(800);
            await page.screenshot({ path: name("1-title") });
            await playAMove(page);
            await sleep(500);
            await page.screenshot({ path: name("3-game") });
            await context.close();
        }
    } finally {
        await browser.close();
        server.kill();
    }
});

// A download that fails, and a page without threads, show a message in kana and in plain
// words, never a black page.
test("the web game's failure messages", { timeout: 120000 }, async () => {
    const server = await startServer();
    const browser = await launch();
    try {
        for (const [what, prepare, kana] of [
            ["a failed download", (page) => page.setRequestInterception(true).then(() =>
                page.on("request", (r) => (/\.wasm$/.test(r.url()) ? r.abort() : r.continue()))), "よみこみに しっぱいしたよ"],
            ["no threads", (page) => page.evaluateOnNewDocument(() => {
                delete window.SharedArrayBuffer;
                navigator.serviceWorker.register = () => Promise.reject(new Error("none"));
            }), "この ページでは あそべないよ"],
        ]) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await prepare(page);
            await page.goto(url);
            await page.waitForFunction(() => getComputedStyle(document.getElementById("failure")).display === "flex", { timeout: 60000 });
            const shown = await page.evaluate(() => [
                document.getElementById("failure-kana").textContent,
                document.getElementById("failure-words").textContent,
                getComputedStyle(document.getElementById("loading")).display,
            ]);
            assert.equal(shown[0], kana, what);
            assert.match(shown[1], /^[A-Z][^.]+\./, `${what}: plain words`);
            assert.equal(shown[2], "none", `${what}: the loading screen gave way`);
            await context.close();
        }
    } finally {
        await browser.close();
        server.kill();
    }
});

// The page server sends a file's precompressed copy with its encoding to a browser that
// takes it, and lets only the names with a hash be kept long.
test("the page server's encodings and cache lifetimes", { timeout: 60000 }, async () => {
    const { readdirSync } = await import("node:fs");
    const server = await startServer();
    try {
        const wasm = readdirSync(site).find((name) => /^index\.[0-9a-f]+\.wasm$/.test(name));
        for (const [file, accept, encoding, cache] of [
            [wasm, "gzip, deflate, br", "br", /max-age=31536000, immutable/],
            [wasm, "gzip", "gzip", /max-age=31536000, immutable/],
            [wasm, "identity", null, /max-age=31536000, immutable/],
            ["", "br", "br", /^no-cache$/],
            ["sw.js", "br", "br", /^no-cache$/],
        ]) {
            const answer = await fetch(url + file, { headers: { "Accept-Encoding": accept } });
            assert.equal(answer.status, 200, file);
            assert.equal(answer.headers.get("content-encoding"), encoding, `${file} for ${accept}`);
            assert.match(answer.headers.get("cache-control"), cache, file);
            assert.equal(answer.headers.get("vary"), "Accept-Encoding");
            const body = Buffer.from(await answer.arrayBuffer());
            if (file === wasm) assert.equal(body.subarray(0, 4).toString("latin1"), "\0asm", `${file} for ${accept} decodes`);
        }
    } finally {
        server.kill();
    }
});

// Once a finished game's record is in the store's folder, the page asks the browser once,
// and never again at a later start, to keep its storage.
test("the web game asks for persistent storage once, after the first finished game", { timeout: 120000 }, async () => {
    const server = await startServer();
    const browser = await launch();
    try {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => {
            window.shogiPersistAsked = 0;
            navigator.storage.persist = () => {
                window.shogiPersistAsked += 1;
                return Promise.resolve(true);
            };
        });
        await page.goto(url);
        await waitFor(page, titleButton, "the title", 60000);
        await sleep(2500);
        assert.equal(await page.evaluate(() => window.shogiPersistAsked), 0, "not before a finished game");
        // The record a finished game leaves (the game writes it into this folder).
        await page.evaluate(() => {
            if (!FS.analyzePath("/data/kifu").exists) FS.mkdir("/data/kifu");
            FS.writeFile("/data/kifu/20270101-120000.kifu", "# KIF\n");
        });
        await page.waitForFunction(() => window.shogiPersistAsked === 1, { timeout: 10000 });
        await page.goto(url);
        await waitFor(page, titleButton, "the title again", 60000);
        await sleep(3000);
        assert.equal(await page.evaluate(() => window.shogiPersistAsked), 0, "asked once only");
    } finally {
        await browser.close();
        server.kill();
    }
});
