// The page's sound in a real browser (Debian's chromium, headless, with a phone's autoplay rule: no sound
// before the player's first touch). Before any touch the page makes no audio output at all; after one
// the output runs and takes the game's mix; a sound the game plays reaches the browser's audio thread.
//   node tests/web/audio.mjs [--page DIR]
import { check, counts, launchChromium, sleep, startServer } from "./harness.mjs";


const server = await startServer();
const browser = await launchChromium(["--autoplay-policy=user-gesture-required"]);
try {
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
                       userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36" });
  const logs = [];
  page.on("console", (m) => logs.push(m.text()));
  page.on("pageerror", (e) => logs.push(`pageerror: ${e.message}`));
  // The scenes' songs play from the start; with the music stored off, whatever is heard was asked for here.
  await page.evaluateOnNewDocument(() => localStorage.setItem("quillora.settings", '{"MusicVolume": 0}'));
  await page.goto(server.url, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.quillFrame >= 30, { timeout: 60000 });
  const audio = () => page.evaluate(() => Module.quillAudio.state());
  check((await audio()).state === "none", "no audio output before the first touch", JSON.stringify(await audio()));

  await page.touchscreen.tap(180, 600);
  let s = null;
  try {
    await page.waitForFunction(() => { const a = Module.quillAudio.state(); return a.state === "running" && a.played > 4800; },
                               { timeout: 10000 });
  } catch (e) { /* reported below */ }
  s = await audio();
  check(s.state === "running" && s.played > 4800, "the first touch starts the output and it takes the mix", JSON.stringify(s));
  check(s.peak === 0, "with the music off, nothing plays that the game did not ask for", `peak ${s.peak}`);

  const played = await page.evaluate(() => Module.ccall("quill_play_sound", "number", ["string"], ["Accepted"]));
  try {
    await page.waitForFunction(() => Module.quillAudio.state().peak > 0.05, { timeout: 5000 });
  } catch (e) { /* reported below */ }
  s = await audio();
  check(played === 1 && s.peak > 0.05 && s.peak < 1, "a sound the game plays reaches the browser's audio thread",
        `peak ${s.peak.toFixed(3)}, at ${s.rate} Hz`);
  // What making a sound the first time costs on the page (the dearest of them: 24 voices of a crowd).
  const makeMs = await page.evaluate(() => {
    const t = performance.now();
    Module.ccall("quill_play_sound", "number", ["string"], ["Cheers"]);
    return performance.now() - t;
  });
  console.log(`     the crowd's cheer made and played in ${makeMs.toFixed(1)} ms on the page`);
  const errors = logs.filter((l) => /pageerror|audio:/.test(l));
  check(errors.length === 0, "no audio errors on the page", errors.join(" | "));
} finally {
  await browser.close();
  server.proc.kill();
}
process.exit(counts.failed ? 1 : 0);
