#!/usr/bin/env python3
"""Checks scripts/question-repeats: its draw follows the game's rules and its figures are
exact where the answer is known."""
import importlib.machinery
import importlib.util
import os
import random
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "question-repeats")
HEADER = "tema\tdificultat\tpregunta\tsolucio\tresposta1\tresposta2\tresposta3\ttematrivial\tmida\n"


def load():
    loader = importlib.machinery.SourceFileLoader("question_repeats", SCRIPT)
    spec = importlib.util.spec_from_loader("question_repeats", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def source(folder, levels):
    path = os.path.join(folder, "xx.tsv")
    with open(path, "w", encoding="utf-8") as out:
        out.write(HEADER)
        for i, level in enumerate(levels):
            out.write(f"Topic\t{level}\tQuestion {i}?\tA\tB\tC\tD\t1\t1\n")
    return path


class QuestionRepeatsTest(unittest.TestCase):
    def setUp(self):
        self.module = load()
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def run_script(self, *arguments):
        return subprocess.run([sys.executable, SCRIPT, *arguments], capture_output=True, text=True)

    def test_bombs_draw_the_difficulties_of_the_game(self):
        self.assertEqual([self.module.max_difficulty(b) for b in range(1, 11)], [1, 2, 2, 2, 3, 3, 3, 3, 3, 3])
        # One question of each difficulty: bomb 1 only ever shows row 0, bombs 2-4 rows 0-1.
        draw = self.module.Draw([1, 2, 3], random.Random(7))
        seen = {bomb: set() for bomb in range(1, 11)}
        for _ in range(300):
            for bomb, question in enumerate(draw.run(10), 1):
                seen[bomb].add(question)
        self.assertEqual(seen[1], {0})
        for bomb in (2, 3, 4):
            self.assertEqual(seen[bomb], {0, 1})
        for bomb in range(5, 11):
            self.assertEqual(seen[bomb], {0, 1, 2})

    def test_without_harder_questions_every_bomb_draws_difficulty_one(self):
        draw = self.module.Draw([1, 1], random.Random(3))
        self.assertEqual({q for _ in range(100) for q in draw.run(10)}, {0, 1})

    def test_a_single_question_repeats_in_every_run(self):
        path = source(self.folder.name, [1])
        result = self.run_script("--runs", "300", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        # 300 runs of 10 bombs: every run repeats; of the 3000 shown in 30-run rows, all but the
        # first of each of the 10 players had been seen.
        self.assertIn("100.0% of 300 runs of 10 bombs show a question twice", result.stdout)
        self.assertIn("after 30 runs 99.7% of the questions shown had been seen before", result.stdout)

    def test_a_large_bank_rarely_repeats(self):
        path = source(self.folder.name, [1] * 5000 + [2] * 5000 + [3] * 5000)
        result = self.run_script("--runs", "2000", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        per_run, after = self.module.simulate([1] * 5000 + [2] * 5000 + [3] * 5000, 2000, 10, 30, 1)
        self.assertLess(per_run, 0.05)
        self.assertLess(after, 0.05)
        self.assertIn("15000 questions (5000/5000/5000 of difficulty 1/2/3)", result.stdout)

    def test_a_source_without_easy_questions_is_refused(self):
        result = self.run_script(source(self.folder.name, [2, 3]))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("no question of difficulty 1", result.stderr)


if __name__ == "__main__":
    unittest.main()
