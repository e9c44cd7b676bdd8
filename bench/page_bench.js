// The page in headless Chromium at densities 1, 2 and 3 (a 960 x 640 window at 1, 2 and 3
// device pixels a CSS pixel): what it downloads before its first frame, when that frame shows,
// and what putting a frame on the canvas costs when only what changed goes (the page's way)
// against the whole frame, on the main menu, the selection board and the cleaning activity
// at rest, the two ways interleaved.
// Usage: node page_bench.js --page DIR [--loads N] [--seconds S]
"use strict";
const path = require("path");
const zlib = require("zlib");
const fs = require("fs");

const { chromium } = require("playwright-core");
const { chromiumPath, BROWSER_ARGS, serve } = require("../tools/web/browser.js");

function options() {
    const out = { loads: "3", seconds: "2" };
    const args = process.argv.slice(2);
    for (let i = 0; i + 1 < args.length; i += 2) out[args[i].replace(/^--/, "")] = args[i + 1];
    if (!out.page) throw new Error("page_bench: --page is missing");
    return out;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";

async function settledIn(page, scene) {
    await page.waitForFunction((s) => lagovine.scene === s && lagovine.settled, scene, { timeout: 60000 });
}

// Mean present and draw times over stretches of play, each way in turn; medians of the rounds.
async function presentCosts(page, seconds, rounds = 3) {
    const costs = { damage: [], whole: [], drawn: [], share: [], rects: [] };
    for (let r = 0; r < rounds; ++r) {
        for (const whole of [false, true]) {
            await page.evaluate((w) => { lagovine.presentWhole(w); lagovine.timings(); }, whole);
            await page.waitForTimeout(seconds * 1000);
            const t = await page.evaluate(() => lagovine.timings());
            (whole ? costs.whole : costs.damage).push(t.presentMeanMs);
            costs.drawn.push(t.drawMeanMs);
            if (!whole) {
                costs.share.push(t.presentedPixels / t.wholePixels);
                costs.rects.push(t.rects / t.frames);
            }
        }
    }
    await page.evaluate(() => lagovine.presentWhole(false));
    return { damage: median(costs.damage), whole: median(costs.whole), drawn: median(costs.drawn),
             share: median(costs.share), rects: median(costs.rects) };
}

async function main() {
    const opt = options();
    let served = new Map();
    const server = await serve([["/", opt.page]], (file, bytes) => served.set(file, bytes));
    const origin = `http://127.0.0.1:${server.address().port}`;
    const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: BROWSER_ARGS });
    const rows = [];
    try {
        for (const density of [1, 2, 3]) {
            const first = [];
            let download = 0, gzipped = 0, page = null, context = null;
            for (let load = 0; load < Number(opt.loads); ++load) {
                if (context) await context.close();
                context = await browser.newContext({ viewport: { width: 960, height: 640 },
                                                     deviceScaleFactor: density });
                page = await context.newPage();
                served = new Map();
                await page.goto(origin + "/");
                await page.waitForFunction(() => lagovine.firstFrameMs > 0, null, { timeout: 60000 });
                first.push(await page.evaluate(() => lagovine.firstFrameMs));
                const got = await page.evaluate(() => lagovine.density);
                if (got !== density) throw new Error(`page_bench: density ${got} at a pixel ratio of ${density}`);
            }
            // What came before the first frame: every file the page asked for by then.
            download = [...served.values()].reduce((a, b) => a + b, 0);
            for (const file of served.keys())
                gzipped += zlib.gzipSync(fs.readFileSync(path.join(opt.page, file === "/" ? "index.html" : file)),
                                         { level: 9 }).length;
            await settledIn(page, "MainMenu");
            const menu = await presentCosts(page, Number(opt.seconds));
            const play = await page.evaluate(() => lagovine.where("playBtn"));
            await page.mouse.click(play.x, play.y);
            await settledIn(page, "GamePlaySceneSelection");
            const board = await presentCosts(page, Number(opt.seconds));
            const cleaning = await page.evaluate(() => lagovine.where("board1"));
            await page.mouse.click(cleaning.x, cleaning.y);
            await settledIn(page, "GamePlaySceneCleaning");
            await page.waitForTimeout(3200); // the items drop in
            const items = await presentCosts(page, Number(opt.seconds));
            await context.close();
            rows.push({ density, download, gzipped, files: [...served.keys()].join(" "), first: median(first),
                        firstAll: first, menu, board, items });
        }
    } finally {
        await browser.close();
        server.close();
    }
    for (const r of rows) {
        console.log(`density ${r.density}: first download ${mb(r.download)} (${mb(r.gzipped)} gzipped): ${r.files}`);
        console.log(`  first frame after ${Math.round(r.first)} ms (median of ${r.firstAll.map(Math.round).join(", ")})`);
        for (const [name, c] of [["main menu", r.menu], ["selection board", r.board],
                                 ["cleaning, its items in", r.items]])
            console.log(`  ${name}: drawn ${c.drawn.toFixed(2)} ms; presented: damage ${c.damage.toFixed(3)} ms ` +
                        `(${(100 * c.share).toFixed(1)} % of the pixels in ${c.rects.toFixed(1)} rectangles), whole ${c.whole.toFixed(3)} ms, ` +
                        `damage / whole ${(c.damage / c.whole).toFixed(2)}`);
    }
}

main().catch((e) => {
    console.error("page_bench: " + (e && e.stack || e));
    process.exit(1);
});
