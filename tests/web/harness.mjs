// What the page's browser tests share: the repository's root, their arguments, checks that count, the page
// server on a free port and a headless chromium that draws WebGL 2 with SwiftShader.
import { spawn } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

// The value after `name` on the command line, or `dflt`.
export const arg = (name, dflt) => {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : dflt;
};

// The page's folder: --page, else the web build's.
export const pageDir = path.resolve(arg("--page", path.join(root, "build/web")));
export const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export const counts = { passed: 0, failed: 0 };
export function check(ok, what, detail = "") {
  if (ok) counts.passed++;
  else counts.failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ` (${detail})` : ""}`);
  return ok;
}

// scripts/web-serve.py on `port` (0: a free one), its requests logged to `log` when given.
export function startServer({ port = 0, log = null } = {}) {
  return new Promise((resolve, reject) => {
    const args = [path.join(root, "scripts/web-serve.py"), "--port", String(port), "--quiet", "--dir", pageDir];
    if (log) args.push("--log", log);
    const p = spawn("python3", args, { stdio: ["ignore", "pipe", "inherit"] });
    p.on("error", reject);
    p.stdout.on("data", (d) => {
      const m = /http:\/\/localhost:(\d+)\//.exec(String(d));
      if (m) resolve({ proc: p, port: Number(m[1]), url: `http://127.0.0.1:${m[1]}/` });
    });
    setTimeout(() => reject(new Error("the page server did not start")), 10000);
  });
}

// Root (a container, CI) needs --no-sandbox; WebGL 2 without a GPU is SwiftShader's.
export function launchChromium(extraArgs = []) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: [...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []), "--use-angle=swiftshader",
           "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--disable-dev-shm-usage", ...extraArgs],
  });
}
