"use strict";
// The page around the game (lagovine.js): the density chosen from the screen and that
// density's pack loaded, a loading bar while it arrives, the game's frames on a canvas filling
// the page, pointer events as the one finger, Escape and Backspace as the back key, the page
// hidden and shown as background and foreground, and Web Audio started on the first touch.
// window.lagovine tells a tester what the page is doing.

const DESIGN = { w: 960, h: 640 };
const MAX_DENSITY = 3;

// Frame pixels per design point, as the game chooses them elsewhere (engine/render/Density.h):
// the smallest k of 1, 2, 3 whose k*960 x k*640 frame covers the screen's pixels both ways,
// else 3. The screen here is the canvas's size in device pixels.
function densityFor(width, height) {
    for (let k = 1; k < MAX_DENSITY; ++k)
        if (k * DESIGN.w >= width && k * DESIGN.h >= height) return k;
    return MAX_DENSITY;
}
function screenDensity() {
    const ratio = window.devicePixelRatio || 1;
    return densityFor(Math.round(canvas.clientWidth * ratio), Math.round(canvas.clientHeight * ratio));
}
// "?density=2" forces one, as --density does on the desktop.
function forcedDensity() {
    const asked = new URLSearchParams(location.search).get("density");
    if (asked === null) return 0;
    if (/^[1-3]$/.test(asked)) return Number(asked);
    console.log(`page: density "${asked}" is not 1, 2 or 3 (pixels per design point); chosen from the screen`);
    return 0;
}

const lagovine = {
    scene: "", settled: false, firstFrameMs: 0, ended: null, events: [], density: 0,
    get sound() { return audio.state; }, // "none" before the first touch, then the context's
    // Median draw and canvas-copy times (ms) since the last call, with the frames they cover.
    // The centre of a node of the running scene in page pixels and whether it is shown
    // ("DirtyitemBg/item0": each name a descendant of the one before), or null.
    where(path) {
        if (!handle) return null;
        Module.ccall("page_find_node", null, ["number", "string"], [handle, path]);
        const at = Module.page.node;
        if (!at) return null;
        const box = canvas.getBoundingClientRect();
        return { x: box.left + at.x * box.width / canvas.width,
                 y: box.top + at.y * box.height / canvas.height, visible: at.visible };
    },
    timings() {
        if (!handle) return null;
        Module._page_timings(handle);
        return Module.page.timings;
    },
    // The frame last drawn, converted whole afresh (ImageData), to set beside the canvas.
    wholeFrame() {
        if (!handle) return null;
        Module._page_whole_frame(handle);
        return Module.page.wholeFrame;
    },
    // Every frame put on the canvas whole (true) or only what it changed (false, the page's way).
    presentWhole(on) {
        if (handle) Module._page_present_whole(handle, on ? 1 : 0);
    },
};
window.lagovine = lagovine;

let handle = 0; // the game's, given at its start
const canvas = document.getElementById("game");
const context = canvas.getContext("2d", { alpha: false });
const loadingFill = document.querySelector("#loading .fill");

function event(line) {
    lagovine.events.push(line);
}

function readFile(path) {
    try {
        return Module.FS.readFile(path);
    } catch (e) {
        return null;
    }
}

// Music and effects. Browsers let a page start sound only from a touch, so the audio context
// is made at the first one: until then effects are skipped and the music last asked for
// starts from that touch. Each file is decoded once.
const audio = (() => {
    let ctx = null, musicGain = null, music = null, musicAsked = 0, paused = false;
    let waitingMusic = null; // asked for before the first touch
    const decoded = new Map();
    const effects = new Map();
    let effectsGeneration = 0;

    function decode(path) {
        if (!decoded.has(path)) {
            const bytes = readFile(path);
            const done = bytes
                ? ctx.decodeAudioData(bytes.slice().buffer)
                : Promise.reject(new Error("not in the pack"));
            decoded.set(path, done.catch((e) => {
                console.log(`audio: ${path} cannot be played (${e.message || e})`);
                return null;
            }));
        }
        return decoded.get(path);
    }
    const player = {
        get state() { return ctx ? ctx.state : "none"; },
        firstTouch() {
            if (ctx) return;
            ctx = new AudioContext();
            musicGain = ctx.createGain();
            musicGain.connect(ctx.destination);
            if (paused) ctx.suspend();
            if (waitingMusic) player.music(...waitingMusic);
            waitingMusic = null;
        },
        music(path, loop, volume) {
            if (!ctx) {
                waitingMusic = [path, loop, volume];
                return;
            }
            const asked = ++musicAsked;
            if (music) music.stop();
            music = null;
            musicGain.gain.value = volume;
            decode(path).then((buffer) => {
                if (!buffer || asked !== musicAsked) return;
                const source = ctx.createBufferSource();
                source.buffer = buffer;
                source.loop = loop;
                source.connect(musicGain);
                source.start();
                music = source;
            });
        },
        musicVolume(volume) {
            if (musicGain) musicGain.gain.value = volume;
            if (waitingMusic) waitingMusic[2] = volume;
        },
        effect(id, path, loop, pitch, pan, gain) {
            if (!ctx) return;
            const generation = effectsGeneration;
            decode(path).then((buffer) => {
                if (!buffer || generation !== effectsGeneration) return;
                const source = ctx.createBufferSource();
                source.buffer = buffer;
                source.loop = loop;
                source.playbackRate.value = pitch > 0 ? pitch : 1;
                const level = ctx.createGain();
                level.gain.value = gain;
                const panner = ctx.createStereoPanner();
                panner.pan.value = Math.max(-1, Math.min(1, pan));
                source.connect(level).connect(panner).connect(ctx.destination);
                source.onended = () => effects.delete(id);
                effects.set(id, source);
                source.start();
            });
        },
        stopEffects() {
            ++effectsGeneration;
            for (const source of effects.values()) source.stop();
            effects.clear();
        },
        pause(on) {
            paused = on;
            if (!ctx) return;
            if (on) ctx.suspend();
            else ctx.resume();
        },
    };
    return player;
})();

// The gate's question and answers are the game module's (the desktop's gate).
const ANSWERS = ["right", "passed", "wrong"];
const java = makeJavaSide({
    gate: {
        ask: () => Module._page_gate_ask(handle),
        tap: (digit) => ANSWERS[Module._page_gate_tap(handle, digit)],
    },
    call(json) {
        if (handle) Module.ccall("page_native_call", null, ["number", "string"], [handle, json]);
    },
    frameHeight: () => canvas.height,
    picture: (name) => lagovine.density > 1 ? name.replace(/\.png$/, `@${lagovine.density}x.png`) : name,
    photoPath: () => lagovine.photoPath,
    readFile,
    event,
});

// The Java side's clock: animation frames, which browsers hold while the page is hidden.
(() => {
    let last = 0;
    function tick(now) {
        if (last) java.tick(Math.min(0.25, (now - last) / 1000));
        last = now;
        requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
    document.addEventListener("visibilitychange", () => (last = 0));
})();

// The one finger: the first pointer down, until it is let go; others are ignored meanwhile.
function installInput() {
    let finger = null;
    function send(phase, e) {
        const box = canvas.getBoundingClientRect();
        const x = (e.clientX - box.left) * canvas.width / box.width;
        const y = (e.clientY - box.top) * canvas.height / box.height;
        Module._page_touch(handle, phase, x, y);
    }
    canvas.addEventListener("pointerdown", (e) => {
        audio.firstTouch();
        if (finger !== null) return;
        finger = e.pointerId;
        canvas.setPointerCapture(e.pointerId);
        send(0, e);
        e.preventDefault();
    });
    canvas.addEventListener("pointermove", (e) => {
        if (e.pointerId === finger) send(1, e);
    });
    canvas.addEventListener("pointerup", (e) => {
        if (e.pointerId !== finger) return;
        send(2, e);
        finger = null;
    });
    canvas.addEventListener("pointercancel", (e) => {
        if (e.pointerId !== finger) return;
        send(3, e);
        finger = null;
    });
    // Any first touch on the page (an advert, the gate) may start the sound.
    document.addEventListener("pointerdown", () => audio.firstTouch(), { capture: true });
    window.addEventListener("keydown", (e) => {
        if (e.key !== "Escape" && e.key !== "Backspace") return;
        e.preventDefault(); // Backspace must not leave the page
        if (e.repeat) return;
        // Under an advert or the gate the key is theirs, never the hidden game's.
        if (!java.back()) Module._page_back(handle);
    });
    document.addEventListener("visibilitychange", () => {
        Module._page_shown(handle, document.hidden ? 0 : 1);
        event(document.hidden ? "background" : "foreground");
    });
    // A canvas the browser dropped (its graphics process lost) comes back blank: the next
    // present puts the whole frame.
    canvas.addEventListener("contextlost", () => event("canvas lost"));
    canvas.addEventListener("contextrestored", () => {
        Module._page_repaint(handle);
        event("canvas restored");
    });
    // The density stays what it was at the start: the browser scales the canvas to the new size.
    let toldDensity = lagovine.density;
    window.addEventListener("resize", () => {
        const suits = screenDensity();
        if (suits === toldDensity || forcedDensity()) return;
        toldDensity = suits;
        event(`density ${suits} would suit the screen now; ${lagovine.density} is kept until a reload`);
    });
}

var Module = {
    page: {
        audio,
        java,
        density: 1, // chosen below, before the pack is loaded
        start(gameHandle, width, height, photoPath) {
            handle = gameHandle;
            canvas.width = width;
            canvas.height = height;
            lagovine.photoPath = photoPath;
            installInput();
            if (document.hidden) Module._page_shown(handle, 0);
        },
        // The frame's bytes, of which only the rectangles (x, y, w, h each) are new.
        present(rgba, width, height, rects) {
            if (rects.length) {
                const frame = new ImageData(rgba, width, height);
                for (let i = 0; i < rects.length; i += 4)
                    context.putImageData(frame, 0, 0, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
            }
            // A tester may ask for the first frame of a scene once it has settled, to compare it
            // with the native runner's shot of the same moment.
            if (lagovine.keepFrameOf === lagovine.scene && lagovine.settled && !lagovine.keptFrame)
                lagovine.keptFrame = new ImageData(new Uint8ClampedArray(rgba), width, height);
            if (!lagovine.firstFrameMs) {
                lagovine.firstFrameMs = performance.now();
                document.getElementById("loading").hidden = true;
                event(`first frame shown after ${Math.round(lagovine.firstFrameMs)} ms`);
            }
        },
        scene(name, settled) {
            lagovine.scene = name;
            lagovine.settled = settled;
            event((settled ? "settled " : "scene ") + name);
        },
        ended(status) {
            if (lagovine.ended !== null) return;
            lagovine.ended = status;
            document.getElementById("ended").hidden = false;
            event("process ends with status " + status);
        },
    },
    // The pack's loader and the runtime report how far the download is.
    setStatus(text) {
        const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
        if (m) loadingFill.style.width = (100 * Number(m[1]) / Number(m[2])) + "%";
    },
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
};

// The pack holds the pictures of one density only: the chosen one's is loaded, then the game.
(() => {
    const density = forcedDensity() || screenDensity();
    lagovine.density = Module.page.density = density;
    event(`density ${density}`);
    for (const src of [`lagovine-pack-${density}x.js`, "lagovine.js"]) {
        const script = document.createElement("script");
        script.src = src;
        script.async = false; // in this order: the pack's loader before the game starts
        document.body.appendChild(script);
    }
})();
