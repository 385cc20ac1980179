// The web page in a real browser, as a player on a phone would meet it: Debian's chromium, headless, a
// 360 x 640 portrait viewport at pixel ratio 3 with touch. Loads the page, plays level 1 by sending the
// replay's touches as touch events (the level plays undrawn, each screenshot draws its frame), screenshots
// each scene, checks the end panel, reloads and checks the stored level, then damages the stored data and
// checks the defaults and the one log line.
// Prints the page's download size, the time to the first frame and the frame times.
//   node tests/web/play.mjs [--out DIR] [--replay FILE] [--page DIR]
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const arg = (name, dflt) => {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : dflt;
};
const outDir = path.resolve(arg("--out", path.join(root, "out/web")));
const replayFile = path.resolve(arg("--replay", path.join(root, "content/Replays/level1-first.txt")));
const pageDir = path.resolve(arg("--page", path.join(root, "build/web")));
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const viewport = { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const reference = { width: 1080, height: 1920 }; // the replays' coordinates

let passed = 0, failed = 0;
function check(ok, what, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ` (${detail})` : ""}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => {
  if (!xs.length) return NaN;
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Replay script: "mode touch|mouse", "T press X Y", "T move X Y", "T release"; T in seconds or "fN" frames.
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
    if (!["press", "move", "release"].includes(kind)) throw new Error(`${replayFile}:${n + 1}: unknown event '${kind}'`);
    events.push({ ...at, kind, touch, x: Number(w[2]), y: Number(w[3]) });
  });
  return events;
}

function startServer() {
  return new Promise((resolve, reject) => {
    const p = spawn("python3", [path.join(root, "scripts/web-serve.py"), "--port", "0", "--quiet", "--dir", pageDir],
                    { stdio: ["ignore", "pipe", "inherit"] });
    p.on("error", reject);
    p.stdout.on("data", (d) => {
      const m = /http:\/\/localhost:(\d+)\//.exec(String(d));
      if (m) resolve({ proc: p, url: `http://127.0.0.1:${m[1]}/` });
    });
    setTimeout(() => reject(new Error("the page server did not start")), 10000);
  });
}

function sizes() {
  const rows = {};
  for (const f of ["index.html", "index.js", "index.wasm", "index.data"]) {
    const data = fs.readFileSync(path.join(pageDir, f));
    rows[f] = { raw: data.length, gzip: zlib.gzipSync(data, { level: 9 }).length };
  }
  return rows;
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const events = parseReplay(fs.readFileSync(replayFile, "utf8"));
  const server = await startServer();
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // Root in a container needs --no-sandbox; WebGL 2 without a GPU is SwiftShader's.
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--disable-dev-shm-usage"],
  });
  const numbers = { sizes: sizes() };
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36" });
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
    const redraw = () => page.evaluate(() => Module.ccall("quill_redraw", null, [], []));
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
    const pageUrl = `${server.url}?dt=${1 / 60}`;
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
               loading: !!document.getElementById("loading"), loadingShown: window.__loadingShown === true,
               longPress: (() => {
                 const e = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
                 c.dispatchEvent(e);
                 return e.defaultPrevented;
               })(),
               viewportMeta: document.querySelector("meta[name=viewport]").content };
    });
    check(page1.canvas[0] === 1080 && page1.canvas[1] === 1920, "the canvas is the viewport at the pixel ratio", page1.canvas.join("x"));
    check(page1.css[0] === 360 && page1.css[1] === 640, "the canvas fills the viewport", page1.css.join("x"));
    check(page1.scroll[0] <= page1.inner[0] && page1.scroll[1] <= page1.inner[1], "nothing to scroll", page1.scroll.join("x"));
    check(page1.touchAction === "none" && page1.userSelect === "none" && /user-scalable=no/.test(page1.viewportMeta),
          "no zoom, panning or text selection", `${page1.touchAction}, ${page1.userSelect}`);
    check(page1.loadingShown, "a loading indicator shows while the page fetches");
    check(!page1.loading, "the loading indicator is gone once the game draws");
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
  } finally {
    await browser.close();
    server.proc.kill();
  }
  fs.writeFileSync(path.join(outDir, "numbers.json"), JSON.stringify(numbers, null, 2) + "\n");
  const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
  console.log("web: download size (raw / gzip):");
  let raw = 0, gz = 0;
  for (const [f, s] of Object.entries(numbers.sizes)) {
    console.log(`  ${f.padEnd(11)} ${kb(s.raw).padStart(9)} / ${kb(s.gzip).padStart(9)}`);
    raw += s.raw; gz += s.gzip;
  }
  console.log(`  ${"total".padEnd(11)} ${kb(raw).padStart(9)} / ${kb(gz).padStart(9)}`);
  console.log(`web: navigation to first frame ${numbers.firstFrameMs?.toFixed(0)} ms (reload ${numbers.reloadFirstFrameMs?.toFixed(0)} ms)`);
  if (numbers.frame)
    console.log(`web: ${numbers.frame.scene}: median frame ${numbers.frame.medianIntervalMs.toFixed(1)} ms, game work ${numbers.frame.medianWorkMs.toFixed(1)} ms; ` +
                `while playing the scenarios undrawn ${numbers.frame.playedMedianIntervalMs.toFixed(1)} ms, work ${numbers.frame.playedMedianWorkMs.toFixed(1)} ms`);
  console.log(`web: screenshots in ${path.relative(root, outDir)}/`);
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.error(`web test: ${e.stack || e}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
