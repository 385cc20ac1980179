// The web page in a real browser, as a player on a phone would meet it: Debian's chromium, headless, a
// 360 x 640 portrait viewport at pixel ratio 3 with touch. Loads the page, plays level 1 by sending the
// replay's touches as touch events (the level plays undrawn, each screenshot draws its frame), screenshots
// each scene, checks the end panel, reloads and checks the stored level, then damages the stored data and
// checks the defaults and the one log line.
// Then the page as an app: what the server sends (compressed forms, types, cache headers) and how much goes
// over the wire on a first and a second visit, the manifest and its icons, a reload with the network gone,
// the drawing screen at pixel ratio 1, 2 and 3 (frame rate reported, the console silent while a player taps
// and draws, the accepted drawing and the spoken dialogue line handed to the page), a phone turned sideways,
// a notch, and the message a browser without WebGL 2 or WebAssembly SIMD shows.
// Prints the page's download sizes, the time to the first frame (also on a throttled slow link) and the
// frame rates.
//   node tests/web/play.mjs [--out DIR] [--replay FILE] [--page DIR] [--viewport WxH]
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { PredefinedNetworkConditions } from "puppeteer-core";

import { arg, check, counts, launchChromium, pageDir, root, sleep, startServer } from "./harness.mjs";

const outDir = path.resolve(arg("--out", path.join(root, "out/web")));
const replayFile = path.resolve(arg("--replay", path.join(root, "content/Replays/level1-first.txt")));
const [vw, vh] = arg("--viewport", "360x640").split("x").map(Number);
const viewport = { width: vw, height: vh, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const phoneAgent = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36";
const serverLog = path.join(outDir, "server-log.jsonl");
const reference = { width: 1080, height: 1920 }; // the replays' coordinates

const median = (xs) => {
  if (!xs.length) return NaN;
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Replay script: "mode touch|mouse", "T press X Y", "T move X Y", "T release", "T end"; T in seconds or "fN"
// frames.
function parseReplay(text) {
  const events = [];
  let touch = false;
  text.split("\n").forEach((raw, n) => {
    const line = raw.replace(/#.*/, "").trim();
    if (!line) return;
    const w = line.split(/\s+/);
    if (w[0] === "mode") { touch = w[1] === "touch"; return; }
    const at = w[0].startsWith("f") ? { frame: Number(w[0].slice(1)) } : { time: Number(w[0]) };
    const kind = w[1];
    if (kind === "end") return; // where the desktop game stops; the page plays on to its own checks
    if (!["press", "move", "release"].includes(kind)) throw new Error(`${replayFile}:${n + 1}: unknown event '${kind}'`);
    events.push({ ...at, kind, touch, x: Number(w[2]), y: Number(w[3]) });
  });
  return events;
}


// The page's files as the build made them: raw, gzip and brotli sizes.
function sizes() {
  const rows = {};
  for (const f of fs.readdirSync(pageDir).sort()) {
    if (/\.(gz|br)$/.test(f)) continue;
    const size = (name) => (fs.existsSync(path.join(pageDir, name)) ? fs.statSync(path.join(pageDir, name)).size : null);
    rows[f] = { raw: size(f), gzip: size(`${f}.gz`), brotli: size(`${f}.br`) };
  }
  return rows;
}
const hashedName = (stem, ext) => fs.readdirSync(pageDir).find((f) => new RegExp(`^${stem}\\.[0-9a-f]{12}\\.${ext}$`).test(f));
const readLog = () => (fs.existsSync(serverLog) ? fs.readFileSync(serverLog, "utf8").trim().split("\n").filter(Boolean).map((l) => JSON.parse(l)) : []);
const wireBytes = (entries) => entries.reduce((n, e) => n + e.bytes, 0);

// A plain HTTP request to the page's server (no browser): status, headers and body length.
function request(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      let n = 0;
      res.on("data", (d) => { n += d.length; });
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, length: n }));
    }).on("error", reject);
  });
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  fs.rmSync(serverLog, { force: true });
  const events = parseReplay(fs.readFileSync(replayFile, "utf8"));
  let server = await startServer({ log: serverLog });
  const browser = await launchChromium();
  const numbers = { sizes: sizes() };
  const contentReport = JSON.parse(fs.readFileSync(path.join(pageDir, "..", "web-obj", "page-content", "content-report.json"), "utf8"));
  numbers.font = contentReport.font;
  try {
    // --- What the server sends: the smallest form the browser takes, the right type, the right caching.
    const served = [["index.html", "text/html", "no-cache"], ["sw.js", "text/javascript", "no-cache"],
                    [hashedName("index", "js"), "text/javascript", "max-age=31536000"],
                    [hashedName("index", "wasm"), "application/wasm", "max-age=31536000"],
                    [hashedName("index", "data"), "application/octet-stream", "max-age=31536000"],
                    [hashedName("manifest", "webmanifest"), "application/manifest+json", "max-age=31536000"]];
    for (const [name, type, cache] of served) {
      if (!check(!!name, "the build made each of the page's files", String(name))) continue;
      const br = await request(server.url + name, { "Accept-Encoding": "gzip, deflate, br" });
      const gz = await request(server.url + name, { "Accept-Encoding": "gzip" });
      const plain = await request(server.url + name);
      check(br.headers["content-encoding"] === "br" && br.length === fs.statSync(path.join(pageDir, `${name}.br`)).size &&
            gz.headers["content-encoding"] === "gzip" && !plain.headers["content-encoding"] &&
            plain.length === fs.statSync(path.join(pageDir, name)).size && br.length < gz.length && gz.length < plain.length,
            `${name} goes out brotli or gzip as the browser asks, and plain to one that asks for neither`,
            `${br.length} / ${gz.length} / ${plain.length} bytes`);
      check(br.headers["content-type"].startsWith(type) && (br.headers["cache-control"] || "").includes(cache) &&
            /Accept-Encoding/i.test(br.headers.vary || ""), `${name} is ${type}, cached "${cache}"`,
            `${br.headers["content-type"]}; ${br.headers["cache-control"]}`);
      const again = await request(server.url + name, { "Accept-Encoding": "br", "If-None-Match": br.headers.etag });
      check(again.status === 304 && again.length === 0, `${name} unchanged is answered 304`, String(again.status));
    }
    check((await request(server.url + "../../etc/passwd")).status === 404 && (await request(server.url + "index.html.br")).status === 404,
          "nothing outside the page and no compressed copy by its own name is served");

    const page = await browser.newPage();
    await page.emulate({ viewport, userAgent: phoneAgent });
    const logs = [];
    page.on("console", (m) => logs.push(m.text()));
    page.on("pageerror", (e) => logs.push(`pageerror: ${e.message}`));
    const cdp = await page.createCDPSession();
    const state = () => page.evaluate(() => ({
      time: Module.quillTime || 0, frame: Module.quillFrame || 0, screen: Module.quillScreen,
      firstFrameMs: Module.firstFrameMs }));
    const firstFrame = async (what) => {
      await page.waitForFunction(() => window.Module && Module.quillFrame >= 1, { timeout: 60000 });
      return (await state()).firstFrameMs;
    };
    const sceneNow = () => {
      for (let i = logs.length - 1; i >= 0; i--) {
        const m = /^game: scene '([^']+)' loaded/.exec(logs[i]);
        if (m) return m[1];
      }
      return "?";
    };
    // A touch given by frame is sent while the game holds at the frame before it, so it meets its frame
    // exactly, as the desktop game's own replay does, however long the page takes to answer.
    const waitGame = async (ev) => {
      if (ev.frame !== undefined) await page.evaluate((f) => Module.ccall("quill_hold_after", null, ["number"], [f]), ev.frame - 1);
      await page.waitForFunction(
        (t, f) => (t !== undefined ? Module.quillTime >= t : Module.quillFrame >= f - 1),
        { timeout: 120000, polling: "raf" }, ev.time, ev.frame);
      if (ev.frame !== undefined) {
        const at = await page.evaluate(() => Module.quillFrame);
        if (at !== ev.frame - 1) throw new Error(`a touch for frame ${ev.frame} found the game in frame ${at}`);
      }
    };
    const runFree = () => page.evaluate(() => Module.ccall("quill_hold_after", null, ["number"], [-1]));
    // Software GL draws a phone's screen slowly: the level plays undrawn and each screenshot draws its frame.
    const setDrawing = (on) => page.evaluate((v) => Module.ccall("quill_set_drawing", null, ["number"], [v]), on ? 1 : 0);
    // At the screen's full pixels: the page picks its scale from frames it draws, and these are not.
    const redraw = () => page.evaluate(() => { Module.ccall("quill_set_render_scale", null, ["number"], [1]);
                                               Module.ccall("quill_redraw", null, [], []); });
    const panelAlpha = (name) => page.evaluate((n) => Module.ccall("quill_panel_alpha", "number", ["string"], [n]), name);
    const storedLevel = () => page.evaluate(() => {
      try { return JSON.parse(localStorage.getItem("quillora.settings") || "{}").CurrentLevelDataIndex; } catch (e) { return "damaged"; }
    });

    // --- First visit: load, the phone page. The loading indicator is there before the game can draw.
    await page.evaluateOnNewDocument(() => {
      document.addEventListener("DOMContentLoaded", () => {
        const l = document.getElementById("loading");
        window.__loadingShown = !!l && getComputedStyle(l).display !== "none" && !(window.Module && Module.quillFrame);
      });
    });
    // The replay's times are the game's; a fixed step keeps them so on a machine that draws slowly.
    // ?verbose: the checks below read the debug lines (the endings drawn, the faces done).
    const pageUrl = `${server.url}?dt=${1 / 60}&verbose`;
    await page.goto(pageUrl);
    numbers.firstFrameMs = await firstFrame();
    // Held at once before the replay's first touch, so the checks below cannot let the game run past it.
    if (events.length && events[0].frame !== undefined)
      await page.evaluate((f) => Module.ccall("quill_hold_after", null, ["number"], [f]), events[0].frame - 1);
    const page1 = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const body = getComputedStyle(document.body);
      return { canvas: [c.width, c.height], css: [c.clientWidth, c.clientHeight], inner: [innerWidth, innerHeight],
               scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
               touchAction: getComputedStyle(c).touchAction, userSelect: body.userSelect || body.webkitUserSelect,
               loadingShown: window.__loadingShown === true,
               longPress: (() => {
                 const e = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
                 c.dispatchEvent(e);
                 return e.defaultPrevented;
               })(),
               viewportMeta: document.querySelector("meta[name=viewport]").content };
    });
    check(page1.canvas[0] === vw * 3 && page1.canvas[1] === vh * 3, "the canvas is the viewport at the pixel ratio", page1.canvas.join("x"));
    check(page1.css[0] === vw && page1.css[1] === vh, "the canvas fills the viewport", page1.css.join("x"));
    check(page1.scroll[0] <= page1.inner[0] && page1.scroll[1] <= page1.inner[1], "nothing to scroll", page1.scroll.join("x"));
    check(page1.touchAction === "none" && page1.userSelect === "none" && /user-scalable=no/.test(page1.viewportMeta),
          "no zoom, panning or text selection", `${page1.touchAction}, ${page1.userSelect}`);
    check(page1.loadingShown, "a loading indicator shows while the page fetches");
    // One loading screen: the page's view goes only once the game's own loading view covers the screen.
    await page.waitForFunction(() => !document.getElementById("loading"), { timeout: 60000 }).catch(() => {});
    const handOver = await page.evaluate(() => Module.handOver || null);
    check(!!handOver && handOver.alpha >= 0.999, "the page's loading view hands over to the game's without a gap",
          JSON.stringify(handOver));
    check(page1.longPress, "a long press opens no menu");

    // --- Play the level by touch, a screenshot of each scene as it waits for the player.
    const frameTimes = []; // [scene, rAF interval ms, game work ms]
    await page.evaluate(() => {
      window.__frames = [];
      let last = performance.now();
      const tick = (t) => { window.__frames.push([t - last, Module.quillWorkMs || 0]); last = t; requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    await setDrawing(false);
    const shots = [];
    let down = false, lastShotScene = "";
    for (const ev of events) {
      await waitGame(ev);
      const st = await state();
      const scene = sceneNow();
      const sx = st.screen[0] / reference.width, sy = st.screen[1] / reference.height;
      const css = { x: (ev.x * sx) / viewport.deviceScaleFactor, y: (st.screen[1] - ev.y * sy) / viewport.deviceScaleFactor };
      if (ev.kind === "press" && scene !== lastShotScene) {
        await redraw();
        const file = path.join(outDir, `${String(shots.length + 1).padStart(2, "0")}-${scene}.png`);
        await page.screenshot({ path: file });
        shots.push(file);
        lastShotScene = scene;
      }
      const batch = await page.evaluate(() => window.__frames.splice(0));
      for (const [dt, work] of batch) frameTimes.push([scene, dt, work]);
      if (ev.touch) {
        const type = ev.kind === "press" ? "touchStart" : ev.kind === "move" ? "touchMove" : "touchEnd";
        if (type === "touchEnd") await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: [] });
        else await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: [{ x: css.x, y: css.y, id: 1 }] });
        if (ev.kind === "press") ev.last = css;
      } else {
        const type = ev.kind === "press" ? "mousePressed" : ev.kind === "move" ? "mouseMoved" : "mouseReleased";
        await cdp.send("Input.dispatchMouseEvent", { type, x: css.x, y: css.y, button: "left", clickCount: 1 });
      }
      down = ev.kind !== "release";
    }
    await setDrawing(true);
    await runFree();
    check(!down, "the replay ends with the finger up");
    // The level's end: the stored level moves on and the end panel fades in.
    try {
      await page.waitForFunction(() => {
        try { return JSON.parse(localStorage.getItem("quillora.settings")).CurrentLevelDataIndex === 2; } catch (e) { return false; }
      }, { timeout: 60000, polling: 200 });
    } catch (e) { /* reported below */ }
    check((await storedLevel()) === 2, "finishing level 1 stores level 2 in the browser", String(await storedLevel()));
    let endAlpha = -1;
    for (let i = 0; i < 100 && endAlpha < 0.999; i++) { await sleep(100); endAlpha = await panelAlpha("EndPanel"); }
    check(endAlpha >= 0.999, "the end panel is shown", `alpha ${endAlpha}`);
    const endShot = path.join(outDir, `${String(shots.length + 1).padStart(2, "0")}-end-panel.png`);
    await page.screenshot({ path: endShot });
    shots.push(endShot);
    const scrolled = await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
    check(scrolled[0] === 0 && scrolled[1] === 0 && scrolled[2] === 1, "touches neither scrolled nor zoomed the page", scrolled.join(","));
    const scenes = new Set(logs.map((l) => /^game: scene '(Scenario_[^']+)' loaded/.exec(l)?.[1]).filter(Boolean));
    check(scenes.size === 7, "every scenario of the level was played", [...scenes].join(" "));
    // The endings the replay drew (its header names them, one digit per two-choice scene) and both faces.
    const named = (/--choices (first|second|[12]+)/.exec(fs.readFileSync(replayFile, "utf8")) || [])[1] || "";
    const digits = named === "first" ? "11111" : named === "second" ? "22222" : named;
    const drawnEndings = logs.map((l) => /^ScenarioSequence_(1[A-E]) on '[^']*': "[^"]+" drawn, playing the ending of choice (one|two)$/.exec(l))
      .filter(Boolean).map((m) => `${m[1]} ${m[2]}`).join(", ");
    const wanted = [...digits].map((d, k) => `1${"ABCDE"[k]} ${d === "1" ? "one" : "two"}`).join(", ");
    check(digits.length === 5 && drawnEndings === wanted, "each two-choice scene played the ending the replay drew", drawnEndings);
    check(logs.filter((l) => l === "Done!").length === 2, "both faceless scenes got their whole face");

    // --- Reload: the stored level survives (there is no level 2 yet, so the game says so and plays level 1).
    logs.length = 0;
    await page.reload();
    numbers.reloadFirstFrameMs = await firstFrame();
    check((await storedLevel()) === 2, "the stored level survives the reload", String(await storedLevel()));
    await sleep(500);
    check(logs.some((l) => l.includes("no level asset 'LevelData/LevelData_2'")), "after the reload the game reads level 2");
    // Frame times on a scenario scene with nothing touched: the start panel over scene 1A.
    await page.waitForFunction(() => Module.quillTime >= 2.5, { timeout: 60000 });
    await page.evaluate(() => window.__frames ? window.__frames.splice(0) : 0);
    await page.evaluate(() => {
      window.__idle = [];
      let last = performance.now();
      const tick = (t) => { window.__idle.push([t - last, Module.quillWorkMs || 0]); last = t; if (window.__idle.length < 241) requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    await page.waitForFunction(() => window.__idle.length >= 241, { timeout: 120000 });
    const idle = (await page.evaluate(() => window.__idle)).slice(1);
    numbers.frame = {
      scene: "Scenario_1A (start panel)",
      medianIntervalMs: median(idle.map((f) => f[0])), medianWorkMs: median(idle.map((f) => f[1])),
      playedMedianIntervalMs: median(frameTimes.filter((f) => f[0].startsWith("Scenario_")).map((f) => f[1])),
      playedMedianWorkMs: median(frameTimes.filter((f) => f[0].startsWith("Scenario_")).map((f) => f[2])),
    };

    // --- Damaged storage: defaults and one log line, and the game still starts.
    await page.evaluate(() => localStorage.setItem("quillora.settings", "{\"CurrentLevelDataIndex\": tw"));
    logs.length = 0;
    await page.reload();
    await firstFrame();
    await sleep(500);
    const settingsLines = logs.filter((l) => l.startsWith("Settings: "));
    check(settingsLines.length === 1, "damaged stored data gives one log line", settingsLines.join(" | "));
    check(!logs.some((l) => l.includes("no level asset")), "damaged stored data gives the default level");
    check(!logs.some((l) => /^(pageerror|game: (content )?error)/.test(l)), "the page ran without errors",
          logs.filter((l) => /^(pageerror|game: (content )?error)/.test(l)).join(" | "));
    numbers.screenshots = shots.map((s) => path.relative(root, s));
    await page.close();

    // --- First and second visit as a new player makes them: what crosses the wire, counted by the server.
    {
      const ctx = await browser.createBrowserContext();
      const p = await ctx.newPage();
      await p.emulate({ viewport: { ...viewport, width: 390, height: 844 }, userAgent: phoneAgent });
      const before = readLog().length;
      await p.goto(server.url);
      await p.waitForFunction(() => window.Module && Module.quillFrame >= 1, { timeout: 60000 });
      // Start shown: the start panel fully in view, the game's loading view gone (reported).
      await p.waitForFunction(() => Module.ccall("quill_panel_alpha", "number", ["string"], ["StartPanel"]) >= 0.999 &&
                                    Module.ccall("quill_panel_alpha", "number", ["string"], ["LoadingView"]) < 0,
                              { timeout: 60000, polling: "raf" }).catch(() => {});
      numbers.startShownMs = await p.evaluate(() => Math.round(performance.now()));
      // The worker keeps the page for offline play once it controls the page.
      await p.waitForFunction(async () => (await navigator.serviceWorker.ready) && !!navigator.serviceWorker.controller,
                              { timeout: 60000 }).catch(() => {});
      await sleep(1000);
      const first = readLog().slice(before);
      numbers.firstVisitBytes = wireBytes(first);
      const unpacked = (e) => !(e.status === 304 || (e.status === 200 && (e.path.endsWith(".png") || e.encoding === "br")));
      check(numbers.firstVisitBytes <= 700 * 1024 && !first.some(unpacked),
            "a first visit downloads at most 700 KB, all of it brotli", `${numbers.firstVisitBytes} bytes in ${first.length} responses` +
            first.filter(unpacked).map((e) => `; ${e.path} ${e.status} ${e.encoding}`).join(""));
      check(await p.evaluate(() => !!navigator.serviceWorker.controller), "the service worker controls the page after the first visit");

      const mid = readLog().length;
      await p.reload();
      await p.waitForFunction(() => window.Module && Module.quillFrame >= 1, { timeout: 60000 });
      await sleep(1000);
      const second = readLog().slice(mid);
      numbers.secondVisitBytes = wireBytes(second);
      check(second.every((e) => e.path === "/" || e.path === "/index.html" || e.path === "/sw.js"),
            "a second visit asks the network for the page (and its worker) only", second.map((e) => `${e.path} ${e.status}`).join(", "));

      // The manifest the page names: an installable app with icons that are there, at their sizes.
      const manifestHref = await p.evaluate(() => document.querySelector("link[rel=manifest]")?.getAttribute("href"));
      let manifest = {};
      try { manifest = JSON.parse(fs.readFileSync(path.join(pageDir, manifestHref || "-"), "utf8")); } catch (e) { /* checked below */ }
      check(manifest.name === "Quillora" && manifest.orientation === "portrait" && /^#[0-9a-f]{6}$/.test(manifest.theme_color || "") &&
            ["standalone", "fullscreen"].includes(manifest.display) && manifest.start_url, "the page names a manifest that parses",
            `${manifestHref}: ${manifest.name}, ${manifest.orientation}, ${manifest.theme_color}`);
      const icons = (manifest.icons || []).map((icon) => {
        const file = path.join(pageDir, icon.src);
        if (!fs.existsSync(file)) return `${icon.src} missing`;
        const png = fs.readFileSync(file);
        const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
        return `${w}x${h}` === icon.sizes && icon.type === "image/png" ? "" : `${icon.src} is ${w}x${h}, not ${icon.sizes}`;
      });
      check(icons.length >= 2 && icons.every((e) => !e) && ["192x192", "512x512"].every((z) => manifest.icons.some((i) => i.sizes === z)) &&
            manifest.icons.some((i) => i.purpose === "maskable"), "its icons exist at 192 and 512 pixels, one maskable", icons.filter(Boolean).join("; "));

      // Offline: the server gone and the browser offline, a reload still starts the game.
      server.proc.kill();
      await new Promise((r) => server.proc.once("exit", r));
      await p.setOfflineMode(true);
      await p.reload();
      const offline = await p.waitForFunction(() => window.Module && Module.quillFrame >= 30, { timeout: 60000 }).then(() => true, () => false);
      check(offline, "with no network a reload still starts the game");
      await p.screenshot({ path: path.join(outDir, "offline.png") });
      await p.setOfflineMode(false);
      await ctx.close();
      server = await startServer({ port: server.port, log: serverLog });
    }

    // --- The drawing screen at the phone's own pixels: ratio 1, 2 and 3, each on a fresh page without
    // ?verbose. The replay's Start, dialogue tap, Tape stroke (drawn over three seconds) and Submit; the
    // frame rate while the finger moves, and not one console line from the dialogue tap on.
    const stroke = events.filter((e) => e.frame >= 568 && e.frame <= 626);
    const submit = events.filter((e) => e.frame >= 638 && e.frame <= 644);
    numbers.drawing = {};
    for (const ratio of [1, 2, 3]) {
      const ctx = await browser.createBrowserContext();
      const p = await ctx.newPage();
      const phone = { width: 390, height: 844, deviceScaleFactor: ratio, isMobile: true, hasTouch: true };
      await p.emulate({ viewport: phone, userAgent: phoneAgent });
      const said = [];
      p.on("console", (m) => said.push(m.text()));
      p.on("pageerror", (e) => said.push(`pageerror: ${e.message}`));
      const touch = await p.createCDPSession();
      await p.goto(`${server.url}?dt=${1 / 60}`);
      await p.waitForFunction(() => window.Module && Module.quillFrame >= 1, { timeout: 60000 });
      const hold = (f) => p.evaluate((v) => Module.ccall("quill_hold_after", null, ["number"], [v]), f);
      const drawn = (on) => p.evaluate((v) => Module.ccall("quill_set_drawing", null, ["number"], [v]), on ? 1 : 0);
      const at = (e) => ({ x: (e.x / reference.width) * phone.width, y: ((reference.height - e.y) / reference.height) * phone.height });
      const send = (e) => (e.kind === "release" ? touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] })
        : touch.send("Input.dispatchTouchEvent", { type: e.kind === "press" ? "touchStart" : "touchMove", touchPoints: [{ ...at(e), id: 1 }] }));
      await hold(175);
      await drawn(false);
      let spanStart = 0;
      for (const e of events.filter((x) => x.frame < 568)) {
        await hold(e.frame - 1);
        await p.waitForFunction((f) => Module.quillFrame >= f - 1, { timeout: 120000, polling: "raf" }, e.frame);
        if (e.frame === 508) spanStart = said.length; // the dialogue tap: silence from here on
        if (e.frame >= 500 && e.kind === "press") await drawn(true); // the scale settles on the last frames
        await send(e);
      }
      await hold(567);
      await p.waitForFunction(() => Module.quillFrame >= 567, { timeout: 120000, polling: "raf" });
      await drawn(true);
      await hold(-1);
      const t0 = await p.evaluate(() => [Module.quillFrame, performance.now()]);
      for (const e of stroke) {
        await send(e);
        await sleep(3000 / stroke.length);
      }
      const t1 = await p.evaluate(() => [Module.quillFrame, performance.now(), Module.ccall("quill_render_scale", "number", [], [])]);
      await sleep(300);
      for (const e of submit) { await send(e); await sleep(120); }
      const accepted = await p.waitForFunction(() => Module.drawingsAccepted >= 1, { timeout: 20000 }).then(() => true, () => false);
      const fps = (t1[0] - t0[0]) / ((t1[1] - t0[1]) / 1000);
      numbers.drawing[ratio] = { fps: Number(fps.toFixed(1)), renderScale: Number(t1[2].toFixed(2)),
                                 screen: await p.evaluate(() => Module.quillScreen) };
      await p.screenshot({ path: path.join(outDir, `drawing-ratio${ratio}.png`) });
      const spoken = await p.evaluate(() => document.getElementById("spoken").textContent);
      await sleep(500);
      const noise = said.slice(spanStart);
      check(noise.length === 0, `ratio ${ratio}: nothing on the console while the player taps, draws and submits`, noise.slice(0, 5).join(" | "));
      check(accepted, `ratio ${ratio}: the accepted drawing reaches the page (a short vibration)`);
      check(spoken.length > 3, `ratio ${ratio}: the dialogue line is in the page's spoken region`, spoken);
      await ctx.close();
    }
    numbers.drawing.ratio3OfRatio1 = Number((numbers.drawing[3].fps / numbers.drawing[1].fps).toFixed(2));

    // --- Sideways, and a notch: the phone turned over pauses the game behind a "turn your phone" view,
    // turned back it goes on; notch and home-bar insets keep the canvas (every control on it) clear of them.
    {
      const ctx = await browser.createBrowserContext();
      const p = await ctx.newPage();
      const upright = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
      await p.emulate({ viewport: upright, userAgent: phoneAgent });
      await p.goto(server.url);
      await p.waitForFunction(() => window.Module && Module.quillFrame >= 1 && !document.getElementById("loading"), { timeout: 60000 });
      await p.setViewport({ ...upright, width: 844, height: 390, isLandscape: true });
      await sleep(400);
      const f0 = await p.evaluate(() => Module.quillFrame);
      await sleep(800);
      const side = await p.evaluate(() => ({ overlay: getComputedStyle(document.getElementById("turn")).display,
                                              text: document.getElementById("turn").textContent.trim(), frame: Module.quillFrame }));
      await p.screenshot({ path: path.join(outDir, "landscape-844x390.png") });
      check(side.overlay === "flex" && /turn your phone/i.test(side.text) && side.frame - f0 <= 1,
            "a phone turned sideways sees \"turn your phone\" and the game waits", `${side.overlay}, frames ${f0} -> ${side.frame}`);
      await p.setViewport(upright);
      await sleep(800);
      const back = await p.evaluate(() => ({ overlay: getComputedStyle(document.getElementById("turn")).display, frame: Module.quillFrame }));
      check(back.overlay === "none" && back.frame > side.frame + 5, "turned upright again the game goes on", `${back.overlay}, frame ${back.frame}`);
      await p.addStyleTag({ content: ":root { --inset-top: 47px; --inset-bottom: 34px; }" });
      await sleep(800);
      const inset = await p.evaluate(() => { const r = document.getElementById("canvas").getBoundingClientRect();
                                             return { top: r.top, bottom: innerHeight - r.bottom, screen: Module.quillScreen }; });
      await p.screenshot({ path: path.join(outDir, "insets-390x844.png") });
      check(inset.top === 47 && inset.bottom === 34 && inset.screen[1] === (844 - 47 - 34) * 3,
            "a notch and a home bar: the game's screen is the part between them", JSON.stringify(inset));
      await ctx.close();
    }

    // --- A browser that cannot run the game: what is missing in plain words, what to try, and the game's
    // script is never fetched.
    for (const [what, disable, want] of [
      ["no WebGL 2", () => { const get = HTMLCanvasElement.prototype.getContext;
                             HTMLCanvasElement.prototype.getContext = function (k, ...a) { return k === "webgl2" ? null : get.call(this, k, ...a); }; },
       /WebGL 2/],
      ["no WebAssembly SIMD", () => { WebAssembly.validate = () => false; }, /SIMD/]]) {
      const ctx = await browser.createBrowserContext();
      const p = await ctx.newPage();
      await p.emulate({ viewport: { ...viewport, width: 390, height: 844 }, userAgent: phoneAgent });
      await p.evaluateOnNewDocument(disable);
      const before = readLog().length;
      await p.goto(server.url);
      await sleep(1000);
      const shown = await p.evaluate(() => document.getElementById("status")?.innerText || "");
      const fetchedGame = readLog().slice(before).some((e) => /index\.[0-9a-f]{12}\.(js|wasm)$/.test(e.path) && e.bytes > 0);
      await p.screenshot({ path: path.join(outDir, `cannot-run-${what.replace(/\W+/g, "-")}.png`) });
      check(want.test(shown) && /\bTry\b|\bUpdate\b|Turn on/i.test(shown) && !/error/i.test(shown) && !fetchedGame,
            `${what}: the page says what is missing and what to try, and fetches no game`, shown.replace(/\s+/g, " "));
      await ctx.close();
    }

    // --- The first frame on a slow 4G link, for a new player (reported).
    {
      const ctx = await browser.createBrowserContext();
      const p = await ctx.newPage();
      await p.emulate({ viewport: { ...viewport, width: 390, height: 844 }, userAgent: phoneAgent });
      await p.emulateNetworkConditions(PredefinedNetworkConditions["Slow 4G"]);
      await p.goto(server.url, { timeout: 120000 });
      await p.waitForFunction(() => window.Module && Module.quillFrame >= 1, { timeout: 120000 });
      numbers.slow4gFirstFrameMs = await p.evaluate(() => Math.round(Module.firstFrameMs));
      await ctx.close();
    }
  } finally {
    await browser.close();
    server.proc.kill();
  }
  fs.writeFileSync(path.join(outDir, "numbers.json"), JSON.stringify(numbers, null, 2) + "\n");
  const kb = (n) => (n === null || n === undefined ? "-" : `${(n / 1024).toFixed(0)} KiB`);
  console.log("web: the page's files (raw / gzip / brotli):");
  for (const [f, z] of Object.entries(numbers.sizes))
    console.log(`  ${f.padEnd(34)} ${kb(z.raw).padStart(9)} / ${kb(z.gzip).padStart(9)} / ${kb(z.brotli).padStart(9)}`);
  if (numbers.font) console.log(`web: font ${kb(numbers.font.before)} -> ${kb(numbers.font.after)} (${numbers.font.characters} characters)`);
  console.log(`web: over the wire: first visit ${kb(numbers.firstVisitBytes)}, second visit ${numbers.secondVisitBytes} bytes`);
  console.log(`web: navigation to first frame ${numbers.firstFrameMs?.toFixed(0)} ms (reload ${numbers.reloadFirstFrameMs?.toFixed(0)} ms, ` +
              `slow 4G ${numbers.slow4gFirstFrameMs} ms); Start shown ${numbers.startShownMs} ms after navigation`);
  if (numbers.frame)
    console.log(`web: ${numbers.frame.scene}: median frame ${numbers.frame.medianIntervalMs.toFixed(1)} ms, game work ${numbers.frame.medianWorkMs.toFixed(1)} ms; ` +
                `while playing the scenarios undrawn ${numbers.frame.playedMedianIntervalMs.toFixed(1)} ms, work ${numbers.frame.playedMedianWorkMs.toFixed(1)} ms`);
  if (numbers.drawing)
    console.log(`web: drawing at 390 x 844: ${[1, 2, 3].map((r) => `ratio ${r} ${numbers.drawing[r]?.fps} fps (scene at ${numbers.drawing[r]?.renderScale})`).join(", ")}; ` +
                `ratio 3 has ${Math.round(100 * numbers.drawing.ratio3OfRatio1)} % of ratio 1's frame rate`);
  console.log(`web: screenshots in ${path.relative(root, outDir)}/`);
  console.log(`${counts.passed} passed, ${counts.failed} failed`);
  return counts.failed === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.error(`web test: ${e.stack || e}`);
  console.log(`${counts.passed} passed, ${counts.failed + 1} failed`);
  process.exit(1);
});
