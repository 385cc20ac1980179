#!/usr/bin/python3
"""Makes the web page's files (run by the web build; Debian's python3 with fonttools and PIL).

  web-page.py content --src content --font TTF --out DIR
      The content the page packages, in DIR/content, and the font cut down to the glyphs it uses, in
      DIR/font.ttf. Left out: the replays, the gesture tool's recordings, the scenes no level reaches and the
      files only those scenes name. Fails, naming the file and entry, when the content uses a character the
      cut-down font lacks.
  web-page.py assemble --raw DIR --icon PNG --out DIR
      The page as served: the script, WebAssembly and data named by their content's hash (cached for a year),
      index.html (which revalidates) naming them, the web app manifest and its icons, the service worker with
      the list of files to keep offline, and each file beside its gzip and brotli forms.
  web-page.py check-glyphs --content DIR --font TTF
      Only the glyph check, for a content folder and a font.
"""
import argparse
import gzip
import hashlib
import io
import json
import os
import re
import shutil
import subprocess
import sys

# What every build of the page needs beyond what the content names: the text the game writes itself
# (numbers, "?" for a missing glyph) is ASCII.
ALWAYS = "".join(chr(c) for c in range(0x20, 0x7F))
THEME = "#1f294d"  # the game's loading view, so the page's first colour is the game's
BACKGROUND = "#1f294d"


class PageError(Exception):
    pass


# [SECTION] content

def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise PageError(f"{path}: {e}")


def strings(value, where=""):
    """Every string in a JSON value with the path of its entry, keys included."""
    if isinstance(value, str):
        yield where, value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield f"{where}.{k}" if where else k, k
            yield from strings(v, f"{where}.{k}" if where else k)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from strings(v, f"{where}[{i}]")


def level_scenes(src):
    """The launch scene and every scene a level names: what a player can reach."""
    scenes = {"Loading"}
    folder = os.path.join(src, "LevelData")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith(".json"):
            for entry in read_json(os.path.join(folder, name)).get("levelScenarios", []):
                scenes.add(entry.get("sceneName", ""))
    return scenes


def resource_files(src):
    files = []
    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        for name in sorted(filenames):
            files.append(os.path.relpath(os.path.join(dirpath, name), src))
    return files


def resource_path(rel):
    """content/Prefabs/DrawPanel.prefab.json -> Prefabs/DrawPanel: how content names a file."""
    base = rel.replace(os.sep, "/")
    for ext in (".scene.json", ".prefab.json", ".controller.json", ".json", ".png", ".xml", ".frag", ".vert"):
        if base.endswith(ext):
            return base[: -len(ext)]
    return base


def plan_content(src):
    """(files kept, build.json for the page, files left out)."""
    build = read_json(os.path.join(src, "build.json"))
    reached = level_scenes(src)
    kept_scenes = [s for s in build.get("scenes", []) if s.split("/")[-1] in reached]
    dropped_scenes = {s for s in build.get("scenes", []) if s not in kept_scenes}
    files = resource_files(src)
    left_out = set()
    for rel in files:
        top = rel.split(os.sep)[0]
        if top == "Replays" or rel.endswith(".input"):
            left_out.add(rel)
        elif resource_path(rel) in dropped_scenes:
            left_out.add(rel)
    # Files that only the left-out scenes name go with them.
    named_by_kept, named_by_dropped = set(), set()
    for rel in files:
        if not rel.endswith(".json") or rel in left_out and resource_path(rel) not in dropped_scenes:
            continue
        names = {v for _, v in strings(read_json(os.path.join(src, rel)))}
        (named_by_dropped if rel in left_out else named_by_kept).update(names)
    for rel in files:
        rp = resource_path(rel)
        if rel not in left_out and rp in named_by_dropped and rp not in named_by_kept and rel != "build.json":
            left_out.add(rel)
    page_build = dict(build)
    page_build["scenes"] = kept_scenes
    return [f for f in files if f not in left_out], page_build, sorted(left_out)


def content_characters(root, files):
    """{character: (file, entry)} for every character of every string the content's JSON holds."""
    seen = {}
    for rel in files:
        if not rel.endswith(".json"):
            continue
        path = os.path.join(root, rel)
        for where, text in strings(read_json(path)):
            for ch in text:
                if ch not in seen and ch >= " ":
                    seen[ch] = (path, where)
    return seen


def font_characters(font_path):
    from fontTools.ttLib import TTFont

    try:
        font = TTFont(font_path)
    except Exception as e:  # fontTools raises many kinds for a damaged file
        raise PageError(f"{font_path}: not a font fontTools can read ({e})")
    cmap = font.getBestCmap() or {}
    return {chr(c) for c in cmap}


def check_glyphs(root, files, font_path):
    have = font_characters(font_path)
    missing = [(ch, where) for ch, where in content_characters(root, files).items() if ch not in have]
    if missing:
        lines = [f"{path}: {entry}: U+{ord(ch):04X} '{ch}' is not in the page's font {font_path}"
                 for ch, (path, entry) in sorted(missing, key=lambda m: m[1])]
        raise PageError("\n".join(lines))


def subset_font(font_path, characters, out_path):
    from fontTools import subset

    options = subset.Options()
    options.hinting = False  # the atlas is baked once at fixed sizes; hints are never run
    options.layout_features = []  # no kerning or shaping: the game lays text out itself
    options.name_IDs = [1, 2]
    options.notdef_outline = True
    options.glyph_names = False
    options.drop_tables += ["FFTM", "GDEF", "GPOS", "GSUB", "kern", "MATH"]
    font = subset.load_font(font_path, options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted({ord(c) for c in characters}))
    sub.subset(font)
    subset.save_font(font, out_path, options)


def make_content(a):
    files, page_build, left_out = plan_content(a.src)
    out = os.path.join(a.out, "content")
    if os.path.isdir(out):
        shutil.rmtree(out)
    for rel in files:
        os.makedirs(os.path.dirname(os.path.join(out, rel)), exist_ok=True)
        if rel == "build.json":
            with open(os.path.join(out, rel), "w", encoding="utf-8") as f:
                json.dump(page_build, f, indent=2)
        else:
            shutil.copyfile(os.path.join(a.src, rel), os.path.join(out, rel))
    chars = set(ALWAYS) | set(content_characters(a.src, files))
    font_out = os.path.join(a.out, "font.ttf")
    subset_font(a.font, chars, font_out)
    check_glyphs(out, files, font_out)
    report = {"font": {"before": os.path.getsize(a.font), "after": os.path.getsize(font_out),
                       "characters": len(chars)},
              "leftOut": left_out}
    with open(os.path.join(a.out, "content-report.json"), "w") as f:
        json.dump(report, f, indent=2)
    print(f"web page: font {report['font']['before'] // 1024} KiB -> {report['font']['after'] // 1024} KiB "
          f"({len(chars)} characters); left out {len(left_out)} test and tool files")


# [SECTION] assemble

def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def compress(path):
    """path.gz and path.br beside path, each only when smaller."""
    data = open(path, "rb").read()
    with open(path + ".gz", "wb") as f:
        with gzip.GzipFile(fileobj=f, mode="wb", compresslevel=9, mtime=0, filename="") as g:
            g.write(data)
    subprocess.run(["brotli", "-q", "11", "-f", "-o", path + ".br", path], check=True)
    for ext in (".gz", ".br"):
        if os.path.getsize(path + ext) >= len(data):
            os.remove(path + ext)


def make_icons(icon_png, out):
    from PIL import Image, ImageDraw, ImageFilter

    art = Image.open(icon_png).convert("RGB")
    # The chalkboard heart, cut from the chalkboard picture onto a square of its board, the sum written
    # beside it wiped off. The chalk's grain is softened and the colours kept few: the same picture at a
    # tenth of the bytes, which a phone fetches on the first visit.
    w, h = art.size
    heart = (w * 31 // 128, h * 9 // 64, w * 97 // 128, h * 29 // 32)
    board = art.getpixel((w * 3 // 4, h * 7 // 8))
    tight = art.crop(heart)
    ImageDraw.Draw(tight).rectangle((0, 0, tight.width * 3 // 20, tight.height * 2 // 21), fill=board)
    side = max(tight.size) * 9 // 8
    square = Image.new("RGB", (side, side), board)
    square.paste(tight, ((side - tight.width) // 2, (side - tight.height) // 2))
    square = square.filter(ImageFilter.GaussianBlur(side / 300))
    icons = []
    for size, purpose in ((192, "any"), (512, "any"), (512, "maskable"), (180, "apple")):
        if purpose == "maskable":
            # Launchers cut a maskable icon to a circle of 80 %: the heart sits well inside it.
            img = Image.new("RGB", (size, size), board)
            inner = int(size * 0.72)
            img.paste(square.resize((inner, inner), Image.LANCZOS), ((size - inner) // 2, (size - inner) // 2))
        else:
            img = square.resize((size, size), Image.LANCZOS)
        img = img.quantize(32, method=Image.Quantize.MEDIANCUT)
        buf = io.BytesIO()
        img.save(buf, "PNG", optimize=True)
        data = buf.getvalue()
        name = f"icon-{size}{'-maskable' if purpose == 'maskable' else ''}.{digest(data)}.png"
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": purpose})
    return icons


def fill(text, placeholder, value, where):
    """The placeholder (with the stand-in value that keeps the source runnable) replaced by the value."""
    if placeholder not in text:
        raise PageError(f"{where}: no {placeholder} for the build to fill in")
    return text.replace(placeholder, value)


def assemble(a):
    raw, out = a.raw, a.out
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    hashed = {}
    for name in ("index.js", "index.wasm", "index.data"):
        data = open(os.path.join(raw, name), "rb").read()
        stem, ext = os.path.splitext(name)
        hashed[name] = f"{stem}.{digest(data)}{ext}"
        with open(os.path.join(out, hashed[name]), "wb") as f:
            f.write(data)
    icons = make_icons(a.icon, out)
    manifest = {
        "name": "Quillora", "short_name": "Quillora",
        "description": "Seven small moments, drawn with a finger.",
        "start_url": "./", "scope": "./", "display": "fullscreen", "orientation": "portrait",
        "theme_color": THEME, "background_color": BACKGROUND,
        "icons": [dict(i, purpose="maskable" if i["purpose"] == "maskable" else "any")
                  for i in icons if i["purpose"] != "apple"],
    }
    manifest_data = json.dumps(manifest, indent=1).encode()
    manifest_name = f"manifest.{digest(manifest_data)}.webmanifest"
    with open(os.path.join(out, manifest_name), "wb") as f:
        f.write(manifest_data)
    apple = next(i["src"] for i in icons if i["purpose"] == "apple")
    small = next(i["src"] for i in icons if i["sizes"] == "192x192")

    html = open(os.path.join(raw, "index.html"), encoding="utf-8").read()
    # The shell loads the script itself once it knows the browser can run the game.
    script = re.compile(r'<script[^>]*\bsrc="index\.js"[^>]*>\s*</script>')
    if not script.search(html):
        raise PageError(f"{raw}/index.html: no <script src=\"index.js\"> where the shell ends")
    html = script.sub("", html)
    links = (f'<link rel="manifest" href="{manifest_name}">\n'
             f'<link rel="icon" type="image/png" sizes="192x192" href="{small}">\n'
             f'<link rel="apple-touch-icon" href="{apple}">')
    if '<link rel="icon" href="data:,">' not in html:
        raise PageError(f"{raw}/index.html: no placeholder icon link to replace")
    html = html.replace('<link rel="icon" href="data:,">', links)
    html = fill(html, "/*{{{ FILES }}}*/{}", json.dumps(hashed), f"{raw}/index.html")
    html = html.replace('content="#000000"', f'content="{THEME}"')
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(html)

    # What the page needs to start offline; the larger icons are fetched only by an install.
    files = sorted(list(hashed.values()) + [small, manifest_name])
    version = digest(("\n".join(files) + html).encode())
    worker = open(a.worker, encoding="utf-8").read()
    worker = fill(worker, '/*{{{ VERSION }}}*/ "dev"', json.dumps(version), a.worker)
    worker = fill(worker, "/*{{{ FILES }}}*/ []", json.dumps(files), a.worker)
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    for name in os.listdir(out):
        if not name.endswith(".png"):  # PNG is compressed already
            compress(os.path.join(out, name))
    total = {"raw": 0, "wire": 0}
    for name in files + ["index.html", "sw.js"] + [i["src"] for i in icons if i["src"] != small]:
        p = os.path.join(out, name)
        total["raw"] += os.path.getsize(p)
        total["wire"] += min(os.path.getsize(q) for q in (p, p + ".br") if os.path.exists(q))
    print(f"web page: {len(os.listdir(out))} files, {total['raw'] // 1024} KiB, {total['wire'] // 1024} KiB with brotli "
          f"-> {out}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="command", required=True)
    c = sub.add_parser("content")
    c.add_argument("--src", required=True)
    c.add_argument("--font", required=True)
    c.add_argument("--out", required=True)
    s = sub.add_parser("assemble")
    s.add_argument("--raw", required=True)
    s.add_argument("--icon", required=True)
    s.add_argument("--worker", required=True)
    s.add_argument("--out", required=True)
    g = sub.add_parser("check-glyphs")
    g.add_argument("--content", required=True)
    g.add_argument("--font", required=True)
    a = ap.parse_args()
    try:
        if a.command == "content":
            make_content(a)
        elif a.command == "assemble":
            assemble(a)
        else:
            check_glyphs(a.content, resource_files(a.content), a.font)
            print(f"web page: every character of {a.content} is in {a.font}")
    except PageError as e:
        print(f"web page: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
