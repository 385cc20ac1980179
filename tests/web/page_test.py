#!/usr/bin/python3
"""scripts/web-page.py's content step: what the page leaves out, the font cut down to the content's
characters, and the check that fails on a character the cut-down font lacks.
    /usr/bin/python3 tests/web/page_test.py     (Debian's python, which has fonttools)"""
import importlib.util
import json
import os
import shutil
import tempfile
import unittest

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
spec = importlib.util.spec_from_file_location("web_page", os.path.join(ROOT, "scripts", "web-page.py"))
page = importlib.util.module_from_spec(spec)
spec.loader.exec_module(page)


def write(root, rel, value):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(value if isinstance(value, str) else json.dumps(value))


class PageContent(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def test_the_shipped_content_leaves_out_replays_tool_recordings_and_test_scenes(self):
        files, build, left_out = page.plan_content(os.path.join(ROOT, "content"))
        self.assertEqual(build["scenes"][0], "Scenes/Loading")
        self.assertEqual(sorted(build["scenes"][1:]), [f"Scenes/Scenario_1{c}" for c in "ABCDEFG"])
        for rel in files:
            self.assertFalse(rel.startswith("Replays") or rel.endswith(".input"), rel)
        for scene in ("Demo", "Showcase", "GestureTest", "DialogueTest"):
            self.assertIn(f"Scenes/{scene}.scene.json", left_out)
        self.assertIn("Dialogue/DialogueTest.json", left_out)  # named by a test scene only
        for kept in ("Dialogue/Level1.json", "LevelData/LevelData_1.json", "Rendering/PipelineData.json",
                     "GestureSet/Scenario_1A.json", "Prefabs/DrawPanel.prefab.json"):
            self.assertIn(kept, files)

    def make(self, dialogue_text):
        src = os.path.join(self.tmp, "content")
        write(src, "build.json", {"scenes": ["Scenes/Loading", "Scenes/Scenario_1A", "Scenes/Demo"]})
        write(src, "LevelData/LevelData_1.json", {"levelScenarios": [{"sceneName": "Scenario_1A"}]})
        write(src, "Scenes/Loading.scene.json", {"objects": []})
        write(src, "Scenes/Scenario_1A.scene.json", {"objects": [{"name": "Bubble", "dialogue": "Dialogue/Level1"}]})
        write(src, "Scenes/Demo.scene.json", {"objects": [{"text": "only in a test: \u00fcber", "d": "Dialogue/Demo"}]})
        write(src, "Dialogue/Level1.json", {"dialogues": [{"lines": [{"text": dialogue_text}]}]})
        write(src, "Dialogue/Demo.json", {"dialogues": []})
        write(src, "Replays/level1.txt", "f1 press 1 1\n")
        out = os.path.join(self.tmp, "out")

        class Args:
            pass
        a = Args()
        a.src, a.font, a.out = src, FONT, out
        return a, out

    def test_the_font_keeps_the_characters_the_page_uses_and_little_else(self):
        a, out = self.make("Caf\u00e9 \u2026 \u201cyes\u201d")
        page.make_content(a)
        chars = page.font_characters(os.path.join(out, "font.ttf"))
        for ch in "Caf\u00e9\u2026\u201c\u201d" + page.ALWAYS:
            self.assertIn(ch, chars)
        self.assertNotIn("\u00e8", chars)  # in DejaVu Sans, in no text of the page
        self.assertNotIn("\u00fc", chars)  # only in a scene the page leaves out
        self.assertLess(os.path.getsize(os.path.join(out, "font.ttf")), os.path.getsize(FONT) // 20)
        self.assertEqual(sorted(os.listdir(os.path.join(out, "content"))), ["Dialogue", "LevelData", "Scenes", "build.json"])
        self.assertFalse(os.path.exists(os.path.join(out, "content", "Dialogue", "Demo.json")))
        with open(os.path.join(out, "content", "build.json")) as f:
            self.assertEqual(json.load(f)["scenes"], ["Scenes/Loading", "Scenes/Scenario_1A"])

    def test_a_character_the_font_lacks_fails_the_build_naming_the_file_and_entry(self):
        # DejaVu Sans has no CJK: the cut-down font cannot have it either.
        a, out = self.make("Mom: \u65e5")
        with self.assertRaises(page.PageError) as e:
            page.make_content(a)
        message = str(e.exception)
        self.assertIn(os.path.join(out, "content", "Dialogue", "Level1.json"), message)
        self.assertIn("dialogues[0].lines[0].text", message)
        self.assertIn("U+65E5", message)

    def test_the_check_reads_a_font_it_is_given(self):
        a, out = self.make("plain")
        page.make_content(a)
        content = os.path.join(out, "content")
        page.check_glyphs(content, page.resource_files(content), os.path.join(out, "font.ttf"))
        write(content, "Dialogue/Level1.json", {"dialogues": [{"lines": [{"text": "na\u00efve"}]}]})
        with self.assertRaises(page.PageError) as e:
            page.check_glyphs(content, page.resource_files(content), os.path.join(out, "font.ttf"))
        self.assertIn("U+00EF", str(e.exception))
        write(self.tmp, "broken.ttf", "not a font")
        with self.assertRaises(page.PageError) as e:
            page.check_glyphs(content, page.resource_files(content), os.path.join(self.tmp, "broken.ttf"))
        self.assertIn("broken.ttf", str(e.exception))


if __name__ == "__main__":
    unittest.main(verbosity=2)
