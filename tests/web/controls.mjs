// The player's controls on the page, in a real browser (Debian's chromium, headless, a phone's 360 x 640
// portrait viewport with touch and its autoplay rule): the sound starts with the first touch; the sound
// switch is stored and still off after a reload, the mix then silent; a hidden page pauses the game (game
// time stands still) and Escape resumes it; the back gesture pauses it and stays on the page, and back
// again from the menu leaves the page.
//   node tests/web/controls.mjs [--page DIR]
import { check, counts, launchChromium, sleep, startServer } from "./harness.mjs";


// Where an element of the 1080 x 1920 reference layout lies on the 360 x 640 viewport (a third of it).
const viewport = { width: 360, height: 640 };
const fromReference = (x, yFromTop) => ({ x: (x * viewport.width) / 1080, y: (yFromTop * viewport.height) / 1920 });
// The sound switch: a 108-unit paper tag whose top right corner is 144 and 12 units in from the screen's.
const soundSwitch = fromReference(1080 - 144 - 54, 12 + 54);
const neutral = { x: 180, y: 600 }; // the start panel's backdrop: no button there

const server = await startServer();
const browser = await launchChromium(["--autoplay-policy=user-gesture-required"]);
try {
  const page = await browser.newPage();
  await page.emulate({ viewport: { ...viewport, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
                       userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36" });
  const logs = [];
  page.on("console", (m) => logs.push(m.text()));
  page.on("pageerror", (e) => logs.push(`pageerror: ${e.message}`));
  const game = (name) => page.evaluate((n) => Module["_" + n](), name);
  const audio = () => page.evaluate(() => Module.quillAudio.state());
  const gameTime = () => page.evaluate(() => Module.quillTime);
  // The start panel up and the loading view gone from over it.
  const startPanelUp = () => page.waitForFunction(() => {
    const alpha = (name) => Module.ccall("quill_panel_alpha", "number", ["string"], [name]);
    return Module.quillFrame > 0 && alpha("StartPanel") === 1 && alpha("LoadingView") === -1;
  }, { timeout: 60000 });

  await page.goto(server.url, { waitUntil: "load" });
  await startPanelUp();
  check((await audio()).state === "none", "no sound before the first touch", JSON.stringify(await audio()));

  // The first touch is the sound switch: the output starts, and the switch turns the sound off.
  await page.touchscreen.tap(soundSwitch.x, soundSwitch.y);
  try {
    await page.waitForFunction(() => Module.quillAudio.state().state === "running", { timeout: 10000 });
  } catch (e) { /* reported below */ }
  check((await audio()).state === "running", "the first touch starts the sound", JSON.stringify(await audio()));
  await sleep(300);
  check(await game("quill_sound_on") === 0, "the sound switch turned the sound off");
  const stored = await page.evaluate(() => localStorage.getItem("quillora.settings"));
  let settings = {};
  try { settings = JSON.parse(stored) || {}; } catch (e) { /* reported below */ }
  check(settings.SoundVolume === 0 && settings.MusicVolume === 0, "both volumes stored at 0 in the page's storage",
        stored);

  // A hidden page pauses the game: game time stands still, and stays so when the page shows again.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  await sleep(300);
  const pausedAt = await gameTime();
  await sleep(700);
  check(await game("quill_paused") === 1 && await gameTime() === pausedAt, "a hidden page pauses the game",
        `paused ${await game("quill_paused")}, game time ${pausedAt} then ${await gameTime()}`);
  await setHidden(false);
  await sleep(300);
  check(await game("quill_paused") === 1, "shown again, the game waits in its menu");
  await page.keyboard.press("Escape");
  await sleep(500);
  check(await game("quill_paused") === 0 && await gameTime() > pausedAt, "Escape resumes it",
        `game time ${await gameTime()}`);

  // The back gesture pauses the game and the page stays; back from the menu leaves the page.
  const url = page.url();
  await page.evaluate(() => history.back());
  await sleep(500);
  check(await game("quill_paused") === 1 && page.url() === url, "the back gesture pauses the game on the page",
        page.url());
  await page.evaluate(() => history.back()).catch(() => {}); // the page may be gone before it answers
  for (let t = 0; t < 50 && page.url() === url; ++t) await sleep(100);
  check(page.url() !== url, "back again from the menu leaves the page", page.url());

  // Coming back: the switch is still off, and after the first touch the mix is silent though the song plays.
  await page.goto(server.url, { waitUntil: "load" });
  await startPanelUp();
  check(await game("quill_sound_on") === 0, "the sound switch is still off after a reload");
  await page.touchscreen.tap(neutral.x, neutral.y);
  try {
    await page.waitForFunction(() => Module.quillAudio.state().played > 48000, { timeout: 10000 });
  } catch (e) { /* reported below */ }
  const s = await audio();
  check(s.state === "running" && s.played > 48000 && s.peak === 0, "with the sound off the mix is silent",
        JSON.stringify(s));
  const errors = logs.filter((l) => /pageerror|error/i.test(l));
  check(errors.length === 0, "no errors on the page", errors.join(" | "));
} finally {
  await browser.close();
  server.proc.kill();
}
process.exit(counts.failed ? 1 : 0);
