// Drawing on the web page by touch, as on a phone: in scene 1A's drawing phase (reached by playing the
// replay up to its first drawing), a finger that comes down outside the draw area and moves in begins a
// stroke of its own where it enters - as the first stroke and as the second - and never joins an earlier
// one. Then the screen turns: a phone held sideways waits behind the page's turn-your-phone view and is
// turned back, a tablet is turned to landscape (where the game plays on) and back to the phone: each time
// the area that takes ink is the one shown, the strokes already drawn are inside it (moved with the panel),
// and a stroke at the new area's right edge draws. Last, a circle drawn and Done plays the tape's ending.
//   node tests/web/drawing.mjs [--page DIR] [--replay FILE]
import fs from "node:fs";
import path from "node:path";

import { arg, check, counts, launchChromium, pageDir, root, startServer } from "./harness.mjs";

const replayFile = path.resolve(arg("--replay", path.join(root, "content/Replays/level1-first.txt")));
const portrait = { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const sideways = { ...portrait, width: 640, height: 360, isLandscape: true };
const tablet = { width: 960, height: 600, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
let ratio = portrait.deviceScaleFactor; // device pixels per CSS pixel of the viewport in use


// The replay's touches up to its first drawing (the line after "# Scenario_1A: Tape ..."): Start and the
// dialogue taps, by frame.
function replayPrefix(text) {
  const events = [];
  for (const raw of text.split("\n")) {
    if (/^# Scenario_1A: \w+, choice/.test(raw)) break;
    const w = raw.replace(/#.*/, "").trim().split(/\s+/);
    if (w.length < 2 || !w[0].startsWith("f")) continue;
    events.push({ frame: Number(w[0].slice(1)), kind: w[1], x: Number(w[2]), y: Number(w[3]) });
  }
  return events;
}


const inside = (r, p, margin = 0.5) =>
  p[0] >= r[0] - margin && p[0] < r[0] + r[2] + margin && p[1] >= r[1] - margin && p[1] < r[1] + r[3] + margin;
const sameRect = (a, b) => a && b && a.every((v, i) => Math.abs(v - b[i]) <= 1.0);

async function main() {
  const prefix = replayPrefix(fs.readFileSync(replayFile, "utf8"));
  const server = await startServer();
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: portrait, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36" });
    const logs = [];
    page.on("console", (m) => logs.push(m.text()));
    page.on("pageerror", (e) => logs.push(`pageerror: ${e.message}`));
    const cdp = await page.createCDPSession();
    const frame = () => page.evaluate(() => Module.quillFrame || 0);
    const screen = () => page.evaluate(() => Module.quillScreen);
    const drawing = async () => JSON.parse(await page.evaluate(() => Module.ccall("quill_drawing_state", "string", [], [])));
    const holdAfter = (f) => page.evaluate((v) => Module.ccall("quill_hold_after", null, ["number"], [v]), f);
    // A few frames pass, so the game has seen the last touch event.
    const settle = async (frames = 2) => {
      const start = await frame();
      await page.waitForFunction((f) => Module.quillFrame >= f, { timeout: 30000, polling: "raf" }, start + frames);
    };
    // Screen pixels (origin bottom left) to the page's CSS pixels.
    const css = async (p) => {
      const s = await screen();
      return { x: p[0] / ratio, y: (s[1] - p[1]) / ratio };
    };
    const touch = async (type, p) => {
      if (type === "touchEnd") await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: [] });
      else await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: [{ ...(await css(p)), id: 1 }] });
      await settle();
    };
    const stroke = async (points) => {
      await touch("touchStart", points[0]);
      for (const p of points.slice(1)) await touch("touchMove", p);
      await touch("touchEnd");
    };
    const tapOn = async (name) => {
      const r = JSON.parse(await page.evaluate((n) => Module.ccall("quill_screen_rect", "string", ["string"], [n]), name));
      await stroke([[r[0] + r[2] / 2, r[1] + r[3] / 2]]);
    };

    // ?verbose: the ending drawn is a debug line.
    await page.goto(`${server.url}?dt=${1 / 60}&verbose`);
    await page.waitForFunction(() => window.Module && Module.quillFrame >= 1, { timeout: 60000 });
    // Start and the dialogue, each touch at its frame, as the replay plays them.
    for (const ev of prefix) {
      await holdAfter(ev.frame - 1);
      await page.waitForFunction((f) => Module.quillFrame >= f - 1, { timeout: 120000, polling: "raf" }, ev.frame);
      const s = await screen();
      const p = { x: (ev.x * s[0]) / 1080 / ratio, y: (s[1] - (ev.y * s[1]) / 1920) / ratio };
      if (ev.kind === "release") await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      else await cdp.send("Input.dispatchTouchEvent", { type: ev.kind === "press" ? "touchStart" : "touchMove", touchPoints: [{ ...p, id: 1 }] });
    }
    await holdAfter(-1);
    await page.waitForFunction(() => JSON.parse(Module.ccall("quill_drawing_state", "string", [], [])).canInput === true,
                               { timeout: 60000, polling: 100 });
    let d = await drawing();
    check(sameRect(d.area, d.shown), "the area that takes ink is the one shown", `${d.area} / ${d.shown}`);
    let [ax, ay, aw, ah] = d.area;

    // The first stroke: the finger comes down on the instruction strip, above the area, and moves in.
    const mid = ax + aw / 2;
    const enter1 = [mid, ay + ah - 6];
    await stroke([[mid, ay + ah + 30], [mid, ay + ah + 10], enter1, [mid, ay + ah - 60], [mid - 40, ay + ah - 120]]);
    d = await drawing();
    check(d.strokes.length === 1 && d.lines === 1, "a press from outside that moves in draws its own first stroke", JSON.stringify(d.strokes));
    check(d.strokes.length >= 1 && Math.abs(d.strokes[0][0] - enter1[0]) <= 2 && Math.abs(d.strokes[0][1] - enter1[1]) <= 2,
          "it begins where the finger came in", JSON.stringify(d.strokes[0]));
    const firstCount = d.strokes[0]?.[2];

    // The second: from the left of the area, in. A stroke of its own; the first is as it was.
    const enter2 = [ax + 8, ay + ah / 2];
    await stroke([[ax - 12, ay + ah / 2], enter2, [ax + 80, ay + ah / 2], [ax + 140, ay + ah / 2 + 30]]);
    d = await drawing();
    check(d.strokes.length === 2 && d.lines === 2, "a second press from outside begins a second stroke", JSON.stringify(d.strokes));
    check(d.strokes[0]?.[2] === firstCount, "nothing was joined to the first stroke", `${d.strokes[0]?.[2]} / ${firstCount}`);
    check(d.strokes.length === 2 && Math.abs(d.strokes[1][0] - enter2[0]) <= 2 && Math.abs(d.strokes[1][1] - enter2[1]) <= 2,
          "the second begins where the finger came in", JSON.stringify(d.strokes[1]));

    // The screen turns. A phone held sideways shows the turn-your-phone view (the game waits behind it);
    // then upright again, a tablet in landscape, and the phone. Each time the area is the one shown, the
    // strokes drawn so far are inside it, and a stroke near its right edge draws.
    const turnShown = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
    await page.setViewport(sideways);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("turn")).display !== "none",
                               { timeout: 10000 }).catch(() => {});
    check(await turnShown(), "a phone held sideways asks to be turned upright");
    for (const [name, viewport] of [["upright again", portrait], ["a tablet in landscape", tablet], ["the phone", portrait]]) {
      await page.setViewport(viewport);
      ratio = viewport.deviceScaleFactor;
      const want = [viewport.width * ratio, viewport.height * ratio];
      await page.waitForFunction((w, h) => Module.quillScreen[0] === w && Module.quillScreen[1] === h,
                                 { timeout: 30000, polling: "raf" }, want[0], want[1]);
      await settle();
      check(!(await turnShown()), `${name}: the game is in view`);
      d = await drawing();
      check(sameRect(d.area, d.shown), `${name}: the area that takes ink is the one shown`, `${d.area} / ${d.shown}`);
      check(d.strokes.length > 0 && d.strokes.every((s) => inside(d.area, [s[0], s[1]])),
            `${name}: the strokes drawn so far are on the panel`, JSON.stringify(d.strokes));
      [ax, ay, aw, ah] = d.area;
      const before = d.strokes.length;
      const right = [ax + aw - 10, ay + ah / 2];
      await stroke([right, [right[0] - 50, right[1] - 10], [right[0] - 90, right[1] - 20]]);
      d = await drawing();
      check(d.strokes.length === before + 1 && Math.abs(d.strokes[before][0] - right[0]) <= 2 &&
            Math.abs(d.strokes[before][1] - right[1]) <= 2, `${name}: a stroke at the area's right edge draws`,
            JSON.stringify(d.strokes[before]));
    }

    // Clear, then the tape: a circle in the middle of the area and Done.
    await tapOn("ClearButton");
    d = await drawing();
    check(d.strokes.length === 0, "Clear erased the drawing");
    [ax, ay, aw, ah] = d.area;
    const c = [ax + aw / 2, ay + ah / 2], r = Math.min(aw, ah) * 0.25;
    const circle = [];
    for (let i = 0; i <= 36; i++) circle.push([c[0] + r * Math.sin((2 * Math.PI * i) / 36), c[1] + r * Math.cos((2 * Math.PI * i) / 36)]);
    await stroke(circle);
    await tapOn("SubmitButton");
    let ended = false;
    for (let i = 0; i < 100 && !ended; i++) {
      ended = logs.some((l) => /^ScenarioSequence_1A on '[^']*': "Tape" drawn, playing the ending of choice one$/.test(l));
      if (!ended) await settle(5);
    }
    check(ended, "the circle plays the ending of the tape");
    check(!logs.some((l) => /^(pageerror|game: (content )?error)/.test(l)), "the page ran without errors",
          logs.filter((l) => /^(pageerror|game: (content )?error)/.test(l)).join(" | "));
  } finally {
    await browser.close();
    server.proc.kill();
  }
  console.log(`${counts.passed} passed, ${counts.failed} failed`);
  return counts.failed === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.error(`web drawing test: ${e.stack || e}`);
  console.log(`${counts.passed} passed, ${counts.failed + 1} failed`);
  process.exit(1);
});
