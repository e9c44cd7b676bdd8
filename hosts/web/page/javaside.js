"use strict";
// The page's stand-in for the Android application's Java side, as the desktop's: a banner
// strip after "loadAdMobBanner", a pretend interstitial (its 64-point cross after 5 s), a
// rewarded video (8 s; closed early it unlocks nothing), and the dress-up photo offered as a
// download. Every link out of the game waits behind the grown-up gate, the desktop's
// (hosts/common/GrownUpGate, asked through env.gate): three numbers written as words, tapped in
// that order on a keypad of the digits 1 to 9; a wrong key, a tap beside the keys or the back
// key closes it with nothing opened. It is drawn from the same pictures of the pack.
// It answers the game later, never inside the game's call, as the phone's own thread would.
// Its clock runs only while the page is shown (tick), as no time passes in the background.

function makeJavaSide(env) {
    const CLOSE_AFTER = 5.0;
    const VIDEO_LENGTH = 8.0;
    const BANNER_HEIGHT = 50; // design points of the 640-high design
    const DESIGN = { w: 960, h: 640 };
    const CROSS = 64;
    const $ = (id) => document.getElementById(id);
    const shade = $("shade"), advert = $("advert"), gate = $("gate"), link = $("link");
    const photo = $("photo"), close = $("close"), banner = $("banner");
    // Design-point boxes of the panels (x, y, w, h), as on the desktop.
    const boxes = {
        interstitial: [180, 120, 600, 400], rewarded: [180, 120, 600, 400],
        gate: [160, 150, 640, 340], link: [180, 200, 600, 240], photo: [180, 217.6, 600, 204.8],
    };

    let overlay = null; // "interstitial", "rewarded", "gate", "link", "photo" or null
    let shownFor = 0, closable = false, interstitialLoaded = false, rewarded = false;
    let pendingUrl = "", photoUrl = null;
    let question = [], words = "";

    const say = (line) => { console.log(line); env.event(line); };
    function envelope(name, bundleid) {
        return JSON.stringify({ calling_method_name: name, calling_method_params: { bundleid } });
    }
    const answerGame = (name, value) => setTimeout(() => env.call(envelope(name, value)), 0);

    function pictureUrl(name) {
        const bytes = env.readFile("/assets/desktop/" + env.picture(name)); // at the pack's density
        return bytes ? URL.createObjectURL(new Blob([bytes], { type: "image/png" })) : "";
    }
    const pictures = {};
    function picture(name) {
        if (!(name in pictures)) pictures[name] = pictureUrl(name);
        return pictures[name];
    }

    function place(el, [x, y, w, h]) {
        el.style.left = (100 * x / DESIGN.w) + "%";
        el.style.top = (100 * y / DESIGN.h) + "%";
        el.style.width = (100 * w / DESIGN.w) + "%";
        el.style.height = (100 * h / DESIGN.h) + "%";
    }

    function show(kind) {
        overlay = kind;
        shownFor = 0;
        rewarded = false;
        closable = kind === "link" || kind === "photo";
        render();
    }

    function hide() {
        overlay = null;
        closable = false;
        pendingUrl = "";
        render();
    }

    function render() {
        shade.hidden = overlay === null;
        advert.hidden = overlay !== "interstitial" && overlay !== "rewarded";
        gate.hidden = overlay !== "gate";
        link.hidden = overlay !== "link";
        photo.hidden = overlay !== "photo";
        if (!advert.hidden) {
            advert.querySelector("img").src = picture(overlay + ".png");
            advert.querySelector(".progress").hidden = overlay !== "rewarded";
            place(advert, boxes[overlay]);
        }
        for (const [el, kind] of [[link, "link"], [photo, "photo"]])
            if (overlay === kind) place(el, boxes[kind]);
        close.hidden = !(overlay && closable);
        if (!close.hidden) {
            const [x, y, w] = boxes[overlay];
            close.src = picture("close.png");
            place(close, [x + w - CROSS * 3 / 4, y - CROSS / 4, CROSS, CROSS]);
        }
    }

    function handle(name) {
        if (name === "loadAdMobBanner") {
            setTimeout(() => {
                const height = Math.round(BANNER_HEIGHT * env.frameHeight() / DESIGN.h);
                env.call(envelope("returnFromBanner", String(height)));
            }, 300);
        } else if (name === "showAd" || name === "hideAd") {
            banner.hidden = name === "hideAd";
            if (!banner.hidden) banner.src = picture("banner.png");
        } else if (name === "loadAdMobInterstitial") {
            interstitialLoaded = true;
        } else if (name === "requestAdMobInterstitial") {
            if (interstitialLoaded && overlay === null) {
                interstitialLoaded = false;
                show("interstitial");
                say("advert: interstitial shown");
            }
        } else if (name === "callUnityAd10") {
            answerGame("returnFromUnity", "0");
            show("rewarded");
            say("advert: rewarded video shown");
        } else if (name === "savePhoto") {
            savePhoto();
        }
    }

    // The photo the game wrote, offered as a download named by the time it was taken.
    function savePhoto() {
        const bytes = env.readFile(env.photoPath());
        if (!bytes) {
            say("gallery: the photo could not be saved (no photo file)");
            return;
        }
        if (photoUrl) URL.revokeObjectURL(photoUrl);
        photoUrl = URL.createObjectURL(new Blob([bytes], { type: "image/png" }));
        const t = new Date(), two = (n) => String(n).padStart(2, "0");
        const name = `lagovine-${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
            `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}.png`;
        const save = photo.querySelector(".save");
        save.href = photoUrl;
        save.download = name;
        if (overlay === null) show("photo");
        say("gallery: photo offered as " + name);
    }

    // The gate's pictures in the places the gate gives, in design points.
    const gateFace = gate.querySelector(".face");
    const gateWords = [], gateTicks = [];
    function gateLayout(layout) {
        place(gateFace, layout.panel);
        gateFace.src = picture("gate.png");
        layout.words.forEach((box, i) => {
            const word = document.createElement("img");
            word.className = "word";
            const tick = document.createElement("img");
            place(word, box);
            place(tick, [box[0] + box[2] - box[3], box[1], box[3], box[3]]);
            tick.alt = "answered";
            gate.append(word, tick);
            gateWords[i] = word;
            gateTicks[i] = tick;
        });
        layout.keys.forEach((box, i) => {
            const d = i + 1;
            const key = document.createElement("button");
            key.type = "button";
            key.dataset.digit = String(d);
            const face = document.createElement("img");
            face.alt = String(d);
            face.src = picture(`key${d}.png`);
            key.appendChild(face);
            place(key, box);
            gate.appendChild(key);
        });
    }

    function gateAsked(text, digits) {
        words = text;
        question = digits;
        const names = text.split(", ");
        gateWords.forEach((word, i) => {
            word.src = picture(`word${digits[i]}.png`);
            word.alt = names[i];
        });
        gateTicks.forEach((tick) => { tick.hidden = true; tick.src = picture("tick.png"); });
    }

    // A tap on the gate: a key's digit, or 0 beside the keys.
    function tapGate(digit) {
        if (overlay !== "gate") return;
        const answer = env.gate.tap(digit);
        if (answer === "right") {
            gateTicks[question.indexOf(digit)].hidden = false;
            say(`grown-up gate: ${digit} is right`);
        } else if (answer === "passed") {
            const url = pendingUrl;
            show("link");
            link.querySelector(".address").textContent = url;
            say("grown-up gate passed; store link (not opened): " + url);
        } else {
            hide();
            say(digit ? `grown-up gate: ${digit} is wrong, nothing opened`
                      : "grown-up gate: a tap beside the keys, nothing opened");
        }
    }
    gate.addEventListener("click", (e) => {
        const key = e.target.closest("button[data-digit]");
        tapGate(key ? Number(key.dataset.digit) : 0);
    });

    close.addEventListener("click", () => {
        if (!overlay || !closable) return;
        hide(); // a video closed early unlocks nothing
    });
    // A press on the shade belongs to the overlay, never to the game beneath.
    shade.addEventListener("pointerdown", (e) => e.preventDefault());

    return {
        receive(json) {
            let name = "";
            try {
                name = String(JSON.parse(json).calling_method_name || "");
            } catch (e) {
                console.log("java side: a message that is no JSON (" + e + "): " + json);
            }
            if (name) setTimeout(() => handle(name), 0);
        },
        // The game asked to open a URL: the gate comes first, the address once it is passed.
        openLink(url) {
            if (overlay !== null) return; // never over an advert or another link
            pendingUrl = url;
            env.gate.ask();
            show("gate");
            say("grown-up gate: tap the numbers " + words + " to see a link out of the game");
        },
        // The back key, taken by the overlay on top as a phone's dialog or advert takes it.
        // Its key down: keys held down (repeats) are not a new press.
        back() {
            if (overlay === null) return false;
            if (overlay === "gate") say("grown-up gate: left with the back key, nothing opened");
            else if (!closable) say("advert: the back key before its cross, the advert stays");
            if (overlay === "gate" || closable) hide();
            return true;
        },
        tick(dt) {
            if (overlay === null) return;
            shownFor += dt;
            if (overlay === "interstitial" || overlay === "rewarded") {
                const wasClosable = closable;
                closable = shownFor >= CLOSE_AFTER - 1e-6;
                if (closable !== wasClosable) render();
            }
            if (overlay === "rewarded") {
                advert.querySelector(".progress div").style.width =
                    Math.min(100, 100 * shownFor / VIDEO_LENGTH) + "%";
                // Watched to its end: the reward, then it waits for its cross, as on the desktop.
                if (shownFor >= VIDEO_LENGTH && !rewarded) {
                    rewarded = true;
                    answerGame("returnFromUnity", "10");
                    say("advert: video watched to its end, the reward given; it waits for its cross");
                }
            }
        },
        gateLayout,
        gateAsked,
        get overlay() { return overlay; },
    };
}
