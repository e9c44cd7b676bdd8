// The game's page in headless Chromium (Debian's chromium, driven by playwright-core), played
// as a player would, with real pointer events:
//   - the page opens, its loading bar goes, the menu comes, and its first settled frame matches
//     the native runner's shot of the same moment (within a tolerance: the two builds may round
//     a few pixels differently); on a screen of two device pixels a CSS pixel it draws at
//     density 2 (a 1920 x 1280 frame, from the 2x pack alone) and matches the runner's
//     density-2 shot, and a tap lands where it did; a window grown past it keeps density 2
//     until a reload and says that 3 would suit; "?density=1" forces density 1, a density that
//     is none is refused with a line and the screen's is taken;
//   - the canvas, given only what each frame changed, equals the whole frame at every point of
//     the play below (read back and compared pixel for pixel), and less than whole frames went
//     to it;
//   - the first touch starts the sound; play shows the selection board; the locked sixth board
//     plays the rewarded video (the back key does nothing before its cross shows), whose unlock
//     is in the browser's storage within a second;
//   - the page hidden is the background (no frame drawn, the sound held), shown the foreground;
//   - the cleaning activity's first task: the nine dirty items dragged into the bin one by one,
//     each gone as it goes in, then the bin leaves and the cutter comes;
//   - more games waits behind the grown-up gate: a wrong digit, the back key and a tap beside
//     the keys close it, the words' digits show the link, which is never opened; each time it
//     asks a new question;
//   - the dress-up photo taken and saved is offered as a download of a PNG;
//   - on a phone with no advert for the strip (no scene squeezed under it), the canvas still
//     equals the whole frame at every moment around the photo, whose capture hid the buttons
//     in frames the canvas never got; and after the browser's graphics process crashed (the
//     DevTools protocol's own crash) and gave the canvas back blank;
//   - after a reload and again in a new tab, the unlock is kept: the sixth board opens at once;
//   - a browser that keeps nothing leaves the game playing (tapped on a touch screen), with one
//     line saying so;
//   - no request leaves the page's own address, and the game finds every asset it asks for.
// Usage: node page_test.js --page DIR --runner NATIVE-RUNNER --assets DIR --work DIR
"use strict";
const assert = require("assert");
const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const { chromium } = require("playwright-core");
const { chromiumPath, BROWSER_ARGS, serve } = require("../../tools/web/browser.js");

const DESIGN = { w: 960, h: 640 };
const STEP_TIMEOUT = 30000; // ms for any one thing the page must do
const WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"];

function options() {
    const out = {};
    const args = process.argv.slice(2);
    for (let i = 0; i + 1 < args.length; i += 2) out[args[i].replace(/^--/, "")] = args[i + 1];
    for (const need of ["page", "runner", "assets", "work"])
        if (!out[need]) throw new Error(`page_test: --${need} is missing`);
    return out;
}

// The native runner's shot of the menu's first settled frame at a density (menu-Kx.png), with
// the page's Java side's answer to the start-up's banner request (the scene makes room for the
// strip) 0.3 s in: 50 design points of the frame's height, in its pixels.
function nativeMenuShot(opt, dir, density) {
    const script = path.join(dir, `menu-${density}x.run`);
    const banner = { calling_method_name: "returnFromBanner",
                     calling_method_params: { bundleid: String(50 * density) } };
    fs.writeFileSync(script, `wait 0.3\njava ${JSON.stringify(banner)}\nuntil scene MainMenu\nshot menu-${density}x.png\n`);
    childProcess.execFileSync(opt.runner, ["--assets", opt.assets, "--shots", dir, "--frame",
                                           `${DESIGN.w * density}x${DESIGN.h * density}`,
                                           "--density", String(density), script],
                              { stdio: ["ignore", "ignore", "inherit"], timeout: 60000 });
}

async function settledIn(page, scene) {
    await page.waitForFunction((s) => lagovine.scene === s && lagovine.settled, scene,
                               { timeout: STEP_TIMEOUT });
}

async function where(page, node) {
    const at = await page.evaluate((n) => lagovine.where(n), node);
    assert.ok(at, `no node ${node} in the running scene`);
    return at;
}

async function tap(page, node) {
    const at = await where(page, node);
    await page.mouse.click(at.x, at.y);
}

// A press, a move in steps and a release, as a finger drags.
async function drag(page, from, to) {
    const a = await where(page, from), b = await where(page, to);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await page.waitForTimeout(70); // a frame or two for the press to land
    await page.mouse.move(b.x, b.y, { steps: 12 });
    await page.waitForTimeout(70);
    await page.mouse.up();
}

// The kept frame against the native shot: the largest channel difference of each pixel.
async function compareWithShot(page, url) {
    return page.evaluate(async (shot) => {
        const frame = lagovine.keptFrame;
        const bitmap = await createImageBitmap(await (await fetch(shot)).blob(),
                                               { colorSpaceConversion: "none", premultiplyAlpha: "none" });
        if (bitmap.width !== frame.width || bitmap.height !== frame.height)
            return { error: `sizes differ: ${frame.width}x${frame.height} against ${bitmap.width}x${bitmap.height}` };
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = canvas.getContext("2d");
        g.drawImage(bitmap, 0, 0);
        const a = g.getImageData(0, 0, bitmap.width, bitmap.height).data, b = frame.data;
        let sum = 0, far = 0;
        for (let i = 0; i < a.length; i += 4) {
            const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]),
                               Math.abs(a[i + 2] - b[i + 2]));
            sum += d;
            if (d > 48) ++far;
        }
        const pixels = a.length / 4;
        return { mean: sum / pixels, far: far / pixels };
    }, url);
}

// The canvas read back against the frame last drawn, converted whole: the pixels that differ.
async function canvasAgainstWholeFrame(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById("game");
        const shown = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        const whole = lagovine.wholeFrame();
        if (whole.width !== canvas.width || whole.height !== canvas.height)
            return { error: `the frame is ${whole.width}x${whole.height}, the canvas ${canvas.width}x${canvas.height}` };
        let differ = 0, first = null;
        for (let i = 0; i < shown.length; i += 4) {
            if (shown[i] === whole.data[i] && shown[i + 1] === whole.data[i + 1] && shown[i + 2] === whole.data[i + 2])
                continue;
            if (!differ++) first = { x: (i / 4) % canvas.width, y: Math.floor(i / 4 / canvas.width) };
        }
        return { differ, first };
    });
}

// Checks the canvas against the whole frame at each point of play named.
function wholeFrameChecker(page) {
    let points = 0;
    const check = async (where) => {
        const r = await canvasAgainstWholeFrame(page);
        assert.ok(!r.error, r.error);
        assert.strictEqual(r.differ, 0, `the canvas differs from the whole frame ${where}: ` +
                           `${r.differ} pixels, the first at (${r.first && r.first.x}, ${r.first && r.first.y})`);
        ++points;
    };
    check.points = () => points;
    return check;
}

// Every asset the game could not find or read, on any page: none is allowed.
const assetProblems = [];

async function openGame(context, url) {
    const page = await context.newPage();
    page.on("console", (m) => {
        if (process.env.LAGOVINE_PAGE_LOG) console.log("page:", m.text());
        if (m.text().startsWith("asset: ")) assetProblems.push(m.text());
    });
    page.on("pageerror", (e) => console.log("page error:", e.message));
    await page.goto(url);
    await settledIn(page, "MainMenu");
    assert.ok(await page.locator("#loading").isHidden(), "the loading bar stays after the menu came");
    return page;
}

async function unlockedSixthBoard(page) {
    await tap(page, "playBtn");
    await settledIn(page, "GamePlaySceneSelection");
    assert.strictEqual((await where(page, "lock")).visible, false, "the padlock is back");
    await tap(page, "board6");
    await settledIn(page, "GamePlaySceneSunBathing");
}

// The menu's kept frame against the native shot of that density, told and judged.
async function menuMatchesShot(page, origin, density) {
    await page.waitForFunction(() => lagovine.keptFrame, null, { timeout: STEP_TIMEOUT });
    const diff = await compareWithShot(page, `${origin}/native/menu-${density}x.png`);
    assert.ok(!diff.error, diff.error);
    console.log(`page: the menu at density ${density} against the native shot: mean difference ` +
                `${diff.mean.toFixed(2)} of 255, ${(100 * diff.far).toFixed(2)} % of pixels off by more than 48`);
    assert.ok(diff.mean < 2 && diff.far < 0.005, `the menu at density ${density} differs from the native runner's shot`);
}

async function toDressUp(page) {
    await tap(page, "playBtn");
    await settledIn(page, "GamePlaySceneSelection");
    await page.waitForTimeout(1000);
    await tap(page, "board4");
    await settledIn(page, "GamePlaySceneDressUp");
    await page.waitForTimeout(1700);
}

// The camera tapped. The capture composes frames of its own (the buttons hidden), which the
// canvas never gets: at every moment around it the canvas must still be the whole frame.
async function photoTaken(page, how) {
    await tap(page, "camera");
    const aroundPhoto = wholeFrameChecker(page);
    for (const shot = Date.now(); Date.now() - shot < 3800; await page.waitForTimeout(50))
        await aroundPhoto(`while the photo was taken ${how}`);
    assert.strictEqual((await where(page, "camera")).visible, false, "the buttons came back while the photo was shown");
    console.log(`page: the canvas equalled the whole frame at ${aroundPhoto.points()} moments around the photo ${how}`);
}

// A phone with no advert for the strip: the Java side never answers the banner's request, so
// no scene is squeezed under a banner. With one, the scene is drawn unsqueezed for the photo
// and squeezed again after it, a whole frame anyway; without one, the capture's frame differs
// from the canvas only where the buttons were, which the frames after it leave alone.
// Here too the browser's graphics process crashes (the DevTools protocol's own crash, as a
// phone's graphics driver may fail): the canvas is given back blank, and what the page puts
// on it next must be the whole frame.
async function withoutBanner(browser, origin) {
    const context = await browser.newContext({ viewport: { width: DESIGN.w, height: DESIGN.h } });
    await context.addInitScript(() => { window.addEventListener("DOMContentLoaded", () => {
        const java = Module.page.java, receive = java.receive;
        window.bannerRequests = 0;
        java.receive = (json) => {
            if (json.includes('"loadAdMobBanner"')) ++window.bannerRequests;
            else receive(json);
        };
    }); });
    const page = await openGame(context, origin + "/");
    await toDressUp(page);
    assert.ok(await page.evaluate(() => window.bannerRequests) > 0, "the game never asked for the banner");

    // Told of the canvas coming back before the page is (the page's listener went first, the
    // present comes at a later animation frame): what the browser gave back, blank or not.
    await page.evaluate(() => {
        const canvas = document.getElementById("game");
        canvas.addEventListener("contextrestored", () => {
            const shown = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
            window.restoredBlank = shown.every((v, i) => i % 4 === 3 || v === 0);
        }, { once: true });
    });
    const cdp = await browser.newBrowserCDPSession();
    await cdp.send("Browser.crashGpuProcess");
    const back = await page.waitForFunction(() => lagovine.events.includes("canvas restored"), null,
                                            { timeout: STEP_TIMEOUT }).then(() => true, () => false);
    const told = await page.evaluate(() => lagovine.events.filter((e) => e.startsWith("canvas ")));
    assert.ok(back, `the canvas was not given back after the graphics process crashed: ${JSON.stringify(told)}`);
    assert.deepStrictEqual(told, ["canvas lost", "canvas restored"], "what the page said of its canvas");
    assert.ok(await page.evaluate(() => window.restoredBlank), "the browser gave the canvas back with its pixels: " +
              "this no longer shows that the page puts the whole frame after a lost canvas");
    await page.evaluate(() => lagovine.timings()); // a frame presented since the canvas came back:
    await page.waitForFunction(() => lagovine.timings().frames > 0, null, { timeout: STEP_TIMEOUT });
    await wholeFrameChecker(page)("after the canvas was lost and given back");
    console.log("page: the canvas lost with the graphics process came back blank and the next frame filled it");

    await photoTaken(page, "with no banner");
    await context.close();
}

// The packs the page fetched, by name.
function packsFetched(urls) {
    return urls.map((u) => new URL(u).pathname.slice(1)).filter((p) => p.endsWith(".data")).sort();
}

// A screen of two device pixels a CSS pixel: the frame is drawn at density 2 from its own pack.
async function atDensityTwo(browser, origin) {
    const context = await browser.newContext({ viewport: { width: DESIGN.w, height: DESIGN.h },
                                               deviceScaleFactor: 2 });
    const fetched = [];
    context.on("request", (r) => fetched.push(r.url()));
    await context.addInitScript(() => { window.addEventListener("DOMContentLoaded", () => {
        window.lagovine.keepFrameOf = "MainMenu"; }); });
    const page = await openGame(context, origin + "/");
    const shown = await page.evaluate(() => {
        const c = document.getElementById("game");
        return { density: lagovine.density, width: c.width, height: c.height, first: lagovine.firstFrameMs };
    });
    assert.deepStrictEqual([shown.density, shown.width, shown.height], [2, 2 * DESIGN.w, 2 * DESIGN.h],
                           "the frame on a screen of two pixels a point");
    console.log(`page: density 2, a ${shown.width} x ${shown.height} frame, first frame after ` +
                `${Math.round(shown.first)} ms`);
    await menuMatchesShot(page, origin, 2);
    assert.deepStrictEqual(packsFetched(fetched), ["lagovine-pack-2x.data"], "the packs fetched at density 2");
    // Touches still land on design points.
    await tap(page, "playBtn");
    await settledIn(page, "GamePlaySceneSelection");
    await wholeFrameChecker(page)("on the board at density 2");
    assert.deepStrictEqual(assetProblems, [], "assets missing from the 2x pack");
    // A window grown past what density 2 covers keeps it (the browser scales the canvas)
    // and says that 3 would suit.
    await page.setViewportSize({ width: 2 * DESIGN.w, height: 2 * DESIGN.h });
    await page.waitForFunction(() => lagovine.events.includes(
        "density 3 would suit the screen now; 2 is kept until a reload"), null, { timeout: 5000 });
    assert.deepStrictEqual(await page.evaluate(() => [lagovine.density, document.getElementById("game").width]),
                           [2, 2 * DESIGN.w], "the density after the window grew");
    await wholeFrameChecker(page)("on the board after the window grew");
    // "?density=1" forces one, as --density does; a density that is none is refused and
    // the screen chooses.
    for (const [asked, density, said] of [["1", 1, false], ["7", 2, true]]) {
        const lines = [], before = fetched.length;
        const forced = await context.newPage();
        forced.on("console", (m) => lines.push(m.text()));
        await forced.goto(`${origin}/?density=${asked}`);
        await forced.waitForFunction(() => lagovine.firstFrameMs > 0, null, { timeout: STEP_TIMEOUT });
        assert.deepStrictEqual(await forced.evaluate(() => [lagovine.density, document.getElementById("game").width]),
                               [density, density * DESIGN.w], `the density asked as ${asked}`);
        assert.deepStrictEqual(packsFetched(fetched.slice(before)), [`lagovine-pack-${density}x.data`],
                               `the packs fetched with density ${asked} asked`);
        assert.strictEqual(lines.some((l) => l.startsWith(`page: density "${asked}" is not 1, 2 or 3`)), said,
                           `what the page said of density ${asked}: ${lines.filter((l) => l.startsWith("page:"))}`);
        await forced.close();
    }
    await context.close();
}

async function main() {
    const opt = options();
    fs.mkdirSync(opt.work, { recursive: true });
    const shots = fs.mkdtempSync(path.join(opt.work, "native-"));
    nativeMenuShot(opt, shots, 1);
    nativeMenuShot(opt, shots, 2);
    const server = await serve([["/native/", shots], ["/", opt.page]]);
    const origin = `http://127.0.0.1:${server.address().port}`;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lagovine-chromium-"));
    const crashes = fs.mkdtempSync(path.join(os.tmpdir(), "lagovine-crashes-"));
    const outside = [], fetched = [];
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: chromiumPath(),
        headless: true,
        viewport: { width: DESIGN.w, height: DESIGN.h },
        hasTouch: true, // a touch screen as well as the mouse
        args: BROWSER_ARGS,
    });
    context.on("request", (r) => {
        const u = r.url();
        fetched.push(u);
        if (!u.startsWith(origin + "/") && !u.startsWith("blob:") && !u.startsWith("data:")) outside.push(u);
    });
    try {
        // Each in a context of its own, which keeps nothing between them. The graphics
        // process's crash is written down by Chromium's crash reporter: here, not in the
        // user's own folder of crash reports.
        const fresh = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: BROWSER_ARGS,
                                              env: { ...process.env, BREAKPAD_DUMP_LOCATION: crashes } });
        try {
            await atDensityTwo(fresh, origin);
            await withoutBanner(fresh, origin);
        } finally {
            await fresh.close();
        }
        await context.addInitScript(() => { window.addEventListener("DOMContentLoaded", () => {
            window.lagovine.keepFrameOf = "MainMenu"; }); });
        let page = await openGame(context, origin + "/");
        console.log("page: the menu, first frame after " +
                    Math.round(await page.evaluate(() => lagovine.firstFrameMs)) + " ms");
        assert.strictEqual(await page.evaluate(() => lagovine.density), 1, "the density of a 960 x 640 screen");
        await menuMatchesShot(page, origin, 1);
        assert.deepStrictEqual(packsFetched(fetched), ["lagovine-pack-1x.data"], "the packs fetched at density 1");
        const wholeFrame = wholeFrameChecker(page);
        await page.evaluate(() => lagovine.timings()); // the count of presented pixels afresh

        // The board, and the rewarded video of the locked sixth board. Sound starts with the
        // first touch.
        assert.strictEqual(await page.evaluate(() => lagovine.sound), "none", "sound before a touch");
        await tap(page, "playBtn");
        await page.waitForFunction(() => lagovine.sound === "running", null, { timeout: 5000 });
        await settledIn(page, "GamePlaySceneSelection");
        await wholeFrame("on the board");
        assert.strictEqual((await where(page, "lock")).visible, true, "the sixth board starts unlocked");
        await tap(page, "board6");
        await page.waitForSelector("#advert", { state: "visible", timeout: STEP_TIMEOUT });
        // Before its cross shows, the back key is the advert's and does nothing.
        await page.keyboard.press("Escape");
        await page.waitForTimeout(300);
        assert.ok(await page.locator("#advert").isVisible(), "the back key closed the video before its cross");
        assert.ok(await page.locator("#close").isHidden(), "the cross shows before 5 s");
        assert.strictEqual(await page.evaluate(() => lagovine.scene), "GamePlaySceneSelection");
        await page.locator("#close").waitFor({ state: "visible", timeout: 6000 });
        // Watched to its end (8 s), the reward is given and stored; the video waits for its cross.
        await page.waitForFunction(() => lagovine.events.some((e) => e.startsWith("advert: video watched")),
                                   null, { timeout: 6000 });
        await page.waitForFunction(() => localStorage.getItem("lagovine.video10Viewed") === "true",
                                   null, { timeout: 1000 });
        assert.ok(await page.locator("#advert").isVisible(), "the video closed itself");
        await page.locator("#close").click();
        await page.waitForSelector("#advert", { state: "hidden", timeout: 2000 });
        await page.waitForFunction(() => !lagovine.where("lock").visible, null, { timeout: 2000 });
        await wholeFrame("after the padlock went");
        console.log("page: the rewarded video unlocked the sixth board and it is stored");

        // The page hidden is the background: no frame, the sound held; shown, the game goes on.
        const setHidden = (hidden) => page.evaluate((h) => {
            Object.defineProperty(document, "hidden", { value: h, configurable: true });
            document.dispatchEvent(new Event("visibilitychange"));
        }, hidden);
        await setHidden(true);
        await page.evaluate(() => lagovine.timings()); // starts the count afresh
        await page.waitForTimeout(600);
        const hiddenFrames = await page.evaluate(() => lagovine.timings().frames);
        assert.strictEqual(hiddenFrames, 0, "frames were drawn in the background");
        assert.strictEqual(await page.evaluate(() => lagovine.sound), "suspended", "sound in the background");
        await setHidden(false);
        await page.waitForTimeout(600);
        assert.ok((await page.evaluate(() => lagovine.timings().frames)) > 5, "no frames after the foreground");
        assert.strictEqual(await page.evaluate(() => lagovine.sound), "running", "no sound after the foreground");
        console.log("page: hidden, no frame was drawn and the sound held; shown, both went on");

        // The cleaning activity's first task.
        await tap(page, "board1");
        await settledIn(page, "GamePlaySceneCleaning");
        await page.waitForTimeout(3200); // the items drop in
        for (let i = 0; i < 9; ++i) {
            const item = `DirtyitemBg/item${i}`;
            await page.waitForFunction((n) => lagovine.where(n).visible, item, { timeout: STEP_TIMEOUT });
            await drag(page, item, "DirtyitemBg/DustBin");
            await page.waitForFunction((n) => !lagovine.where(n).visible, item, { timeout: 2000 })
                .catch(() => assert.fail(`${item} dragged onto the bin is still shown`));
            await wholeFrame(`after ${item} went into the bin`);
            await page.waitForTimeout(1600);
        }
        await page.waitForFunction(() => { const c = lagovine.where("cutter"); return c && c.visible; },
                                   null, { timeout: 10000 });
        await wholeFrame("with the cutter in");
        console.log("page: the cleaning activity's first task played; the cutter is in");
        const presented = await page.evaluate(() => lagovine.timings());
        console.log(`page: presented ${(100 * presented.presentedPixels / presented.wholePixels).toFixed(1)} % ` +
                    `of whole frames' pixels; the canvas equalled the whole frame at ${wholeFrame.points()} points`);
        assert.ok(presented.presentedPixels < 0.5 * presented.wholePixels,
                  "the frames went to the canvas (nearly) whole: damage is not what is presented");

        // More games, behind the grown-up gate, in a new tab.
        await page.close();
        page = await openGame(context, origin + "/");
        const gate = page.locator("#gate");
        await tap(page, "moreFun");
        await gate.waitFor({ state: "visible", timeout: STEP_TIMEOUT });
        const asked = () => gate.locator("img.word").evaluateAll((els) => els.map((e) => e.alt).join(", "));
        const words = await asked();
        const digits = words.split(", ").map((w) => WORDS.indexOf(w));
        assert.ok(digits.length === 3 && digits.every((d) => d >= 1), `the gate asks "${words}"`);
        await gate.locator(`button[data-digit="${(digits[0] % 9) + 1}"]`).click();
        await gate.waitFor({ state: "hidden", timeout: 2000 });
        assert.ok(await page.locator("#link").isHidden(), "a wrong digit showed the link");
        await tap(page, "moreFun");
        await gate.waitFor({ state: "visible", timeout: STEP_TIMEOUT });
        const second = await asked();
        await page.keyboard.press("Backspace"); // the back key leaves it, nothing opened
        await gate.waitFor({ state: "hidden", timeout: 2000 });
        assert.ok(await page.locator("#link").isHidden(), "the back key showed the link");
        await tap(page, "moreFun");
        await gate.waitFor({ state: "visible", timeout: STEP_TIMEOUT });
        const third = await asked();
        await gate.locator("img.face").click({ position: { x: 20, y: 20 } }); // beside the keys
        await gate.waitFor({ state: "hidden", timeout: 2000 });
        assert.ok(await page.locator("#link").isHidden(), "a tap beside the keys showed the link");
        await tap(page, "moreFun");
        await gate.waitFor({ state: "visible", timeout: STEP_TIMEOUT });
        const again = await asked();
        // A new question each time, never the one just asked.
        assert.ok(words !== second && second !== third && third !== again,
                  `the gate asked "${words}", "${second}", "${third}", "${again}"`);
        for (const w of again.split(", "))
            await gate.locator(`button[data-digit="${WORDS.indexOf(w)}"]`).click();
        await page.locator("#link").waitFor({ state: "visible", timeout: 2000 });
        console.log("page: the gate: a wrong digit closed it; \"" + again + "\" showed " +
                    await page.locator("#link .address").textContent());
        await page.keyboard.press("Escape");
        await page.locator("#link").waitFor({ state: "hidden", timeout: 2000 });

        // The dress-up photo, offered as a download.
        await toDressUp(page);
        await photoTaken(page, "under the banner");
        await tap(page, "save");
        await page.locator("#photo").waitFor({ state: "visible", timeout: STEP_TIMEOUT });
        const [download] = await Promise.all([page.waitForEvent("download", { timeout: STEP_TIMEOUT }),
                                              page.locator("#photo .save").click()]);
        const saved = path.join(opt.work, "photo.png");
        await download.saveAs(saved);
        const photo = fs.readFileSync(saved);
        assert.ok(/^lagovine-\d{8}-\d{6}\.png$/.test(download.suggestedFilename()),
                  `the photo is offered as ${download.suggestedFilename()}`);
        assert.ok(photo.length > 1000 && photo.subarray(1, 4).toString() === "PNG", "the photo is no PNG");
        console.log(`page: the dress-up photo offered as ${download.suggestedFilename()} (${photo.length} bytes)`);

        // Kept through a reload, and in a new tab after this one is closed.
        await page.reload();
        await settledIn(page, "MainMenu");
        await unlockedSixthBoard(page);
        await page.close();
        page = await openGame(context, origin + "/");
        await unlockedSixthBoard(page);
        console.log("page: the unlock is kept through a reload and a closed tab");
        await page.close();

        // A browser that keeps nothing (storage full or switched off): the game plays on and
        // says so once.
        const refusing = await context.newPage();
        const lines = [];
        refusing.on("console", (m) => lines.push(m.text()));
        await refusing.addInitScript(() => {
            Storage.prototype.setItem = () => { throw new DOMException("the quota is full", "QuotaExceededError"); };
        });
        await refusing.goto(origin + "/");
        await settledIn(refusing, "MainMenu");
        const play = await where(refusing, "playBtn"); // a finger on a touch screen this time
        await refusing.touchscreen.tap(play.x, play.y);
        await settledIn(refusing, "GamePlaySceneSelection");
        const refused = lines.filter((l) => l.startsWith("store: the browser did not keep"));
        assert.strictEqual(refused.length, 1, "the refused settings are told once: " + JSON.stringify(refused));
        assert.ok(/quota is full/.test(refused[0]), "the browser's reason is told: " + refused[0]);
        console.log("page: storage refused: " + refused[0]);
        assert.deepStrictEqual(outside, [], "requests left the page's address");
        assert.deepStrictEqual(assetProblems, [], "assets the page could not find or read");
    } finally {
        await context.close();
        server.close();
        fs.rmSync(profile, { recursive: true, force: true });
        fs.rmSync(crashes, { recursive: true, force: true });
        fs.rmSync(shots, { recursive: true, force: true });
    }
}

main().then(() => console.log("page_test: passed"), (e) => {
    console.error("page_test: " + (e && e.stack || e));
    process.exit(1);
});
