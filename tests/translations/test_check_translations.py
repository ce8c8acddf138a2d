#!/usr/bin/env python3
"""Runs check_translations.py over a small made-up project and compares its
report with the problems planted there."""

import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest

import check_translations as checker

LUPDATE = os.environ.get("LUPDATE") or shutil.which("lupdate") or "lupdate"

SOURCES = {
    "engine/job.cpp": r'''
#include <QCoreApplication>
namespace app {
namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("Worker", text);
}
QString shell_text(const char* text)
{
    return QCoreApplication::translate("Shell", text);
}
void labelled(QStringList& lines, const char* label, int value)
{
    lines << tr(label) + QString::number(value);
}
constexpr const char* kMarked = QT_TRANSLATE_NOOP("Worker", "Marked.");
}
class Run {
public:
    void go(QStringList& lines)
    {
        lines << tr("Translated.");
        lines << tr("Only in Japanese.");
        lines << tr("Lost %1 of %2.").arg(1).arg(2);
        lines << tr("Half done.");
        lines << shell_text("Shell line.");
        labelled(lines, "Size: ", 4);
        lines << tr(kMarked);
        lines << tr(which_);
        lines << shell_text(QT_TRANSLATE_NOOP("Worker", "Wrong box."));
        lines << tr("\r\nHeading");
        lines << shell_text("");
        lines << tr("Two\nlines");
    }

private:
    const char* which_ = nullptr;
};
}
''',
    "cli/options.h": r'''
#include <QCoreApplication>
class CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};
''',
    "cli/options.cpp": r'''
#include "cli/options.h"
QString help()
{
    return CommandLine::tr("Show this help.");
}
QString plain()
{
    return tr("No wrapper here.");
}
''',
}

CATALOGUES = {
    "area_jpn.ts": [
        ("Worker", "Translated.", "訳済み。", None),
        ("Worker", "Only in Japanese.", "日本語のみ。", None),
        ("Worker", "Lost %1 of %2.", "%1 を失いました。", None),
        ("Worker", "Half done.", "途中", "unfinished"),
        ("Worker", "Marked.", "印付き。", None),
        ("Worker", "Wrong box.", "違う箱。", None),
        ("Worker", "&#xd;\nHeading", "&#xd;\n見出し", None),
        ("Worker", "Two\nlines", "二\n行", None),
        ("CommandLine", "Show this help.", "ヘルプ。", None),
    ],
    "area_chs.ts": [
        ("Worker", "Translated.", "已翻译。", None),
        ("Worker", "Lost %1 of %2.", "丢失 %2 中的 %1。", None),
        ("Worker", "Half done.", "", None),
        ("Worker", "Marked.", "已标记。", None),
        ("Worker", "Wrong box.", "错误。", None),
        ("Worker", "&#xd;\nHeading", "&#xd;\n标题", None),
        ("Worker", "Two\nlines", "两行", None),
        ("CommandLine", "Show this help.", "帮助。", None),
    ],
    "other_jpn.ts": [
        ("Worker", "Translated.", "翻訳済み。", None),
    ],
}


def write_catalogue(path, entries):
    contexts = {}
    for context, source, translation, kind in entries:
        contexts.setdefault(context, []).append((source, translation, kind))
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1">\n')
        for context, messages in contexts.items():
            f.write(f"<context>\n    <name>{context}</name>\n")
            for source, translation, kind in messages:
                type_attribute = f' type="{kind}"' if kind else ""
                f.write(f"    <message>\n        <source>{source}</source>\n"
                        f"        <translation{type_attribute}>{translation}</translation>\n    </message>\n")
            f.write("</context>\n")
        f.write("</TS>\n")


# (file, a snippet of the line, finding) for every planted problem.
EXPECTED = [
    ("engine/job.cpp", '"Only in Japanese."', "chs: missing"),
    ("engine/job.cpp", '"Lost %1 of %2."', "jpn: placeholders"),
    ("engine/job.cpp", '"Half done."', "jpn: unfinished"),
    ("engine/job.cpp", '"Half done."', "chs: unfinished"),
    ("engine/job.cpp", '"Shell line."', "jpn: missing"),
    ("engine/job.cpp", '"Shell line."', "chs: missing"),
    ("engine/job.cpp", '"Size: "', "jpn: missing"),
    ("engine/job.cpp", '"Size: "', "chs: missing"),
    ("engine/job.cpp", "tr(which_)", "dynamic"),
    ("engine/job.cpp", '"Wrong box."', "context"),
    ("engine/job.cpp", '"Two\\nlines"', "chs: line breaks"),
    ("cli/options.cpp", '"No wrapper here."', "lupdate"),
    ("engine/job.cpp", "", "stale allowance"),
    ("translations/other_jpn.ts", "", "duplicate"),
]


def line_of(path, snippet):
    if path not in SOURCES or not snippet:
        return 0
    lines = SOURCES[path].split("\n")
    return next(n for n, line in enumerate(lines, start=1) if snippet in line)


def classify(line):
    """(file, line, finding) of one report line of the checker."""
    location, text = line.split(": ", 1)
    path, number = location.rsplit(":", 1)
    if " is also in " in text:
        return path, int(number), "duplicate"
    if text.startswith(("jpn: ", "chs: ")):
        language = text[:3]
        if "does not keep the source's %N" in text:
            return path, int(number), f"{language}: placeholders"
        if "does not keep the source's line breaks" in text:
            return path, int(number), f"{language}: line breaks"
        return path, int(number), f"{language}: {text.split()[1]}"
    if "a text this check cannot see" in text:
        return path, int(number), "dynamic"
    if text.startswith("marked for context"):
        return path, int(number), "context"
    if text.startswith("tr() outside a Q_OBJECT class"):
        return path, int(number), "lupdate"
    if "matches no call any more" in text:
        return path, int(number), "stale allowance"
    return path, int(number), text


class CheckTranslationsTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="check_translations_")
        for path, text in SOURCES.items():
            os.makedirs(os.path.join(self.root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(self.root, path), "w", encoding="utf-8") as f:
                f.write(text)
        os.makedirs(os.path.join(self.root, "translations"))
        for name, entries in CATALOGUES.items():
            write_catalogue(os.path.join(self.root, "translations", name), entries)

    def tearDown(self):
        shutil.rmtree(self.root)

    def run_checker(self, allowed):
        checker.ALLOWED = allowed
        sys.argv = ["check_translations.py", "--source-dir", self.root, "--lupdate", LUPDATE]
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = checker.main()
        return status, out.getvalue().splitlines()

    def test_reports_exactly_the_planted_problems(self):
        allowed = {
            ("engine/job.cpp", "tr", "kMarked"): "a marked constant",
            ("engine/job.cpp", "tr", "kGone"): "a call that is no longer there",
        }
        status, lines = self.run_checker(allowed)
        self.assertEqual(status, 1, lines)
        reported = sorted(classify(l) for l in lines[:-1])
        expected = sorted((path, line_of(path, snippet), finding) for path, snippet, finding in EXPECTED)
        self.assertEqual(reported, expected, "\n".join(lines))
        self.assertEqual(lines[-1], f"check_translations: 11 messages in 3 files, {len(expected)} problems (jpn, chs)")

    def test_clean_project_passes(self):
        os.remove(os.path.join(self.root, "engine", "job.cpp"))
        os.remove(os.path.join(self.root, "translations", "other_jpn.ts"))
        with open(os.path.join(self.root, "cli", "options.cpp"), "w", encoding="utf-8") as f:
            f.write('#include "cli/options.h"\nQString help() { return CommandLine::tr("Show this help."); }\n')
        status, lines = self.run_checker({})
        self.assertEqual((status, lines), (0, ["check_translations: 1 messages in 2 files, 0 problems (jpn, chs)"]))


SCRIPT = r'''
// "quoted in a comment" is no message
function cpu_dump(d, size, crc)
{
    if (size > board.prg_max)
        throw tr("%1 boards hold at most %2 KiB", board.name, board.prg_max / 1024);
    throw "a bare message";
}
function no_answer()
{
    return "the chip " + NAME + " is silent";
}
function ram_dump(d, size, unused)
{
    print(tr("Half" + " translated"));
    print(tr(which));
    identify(d, "PRG");
}
'''


class ScriptMessagesTest(unittest.TestCase):
    def test_untranslated_script_messages_are_reported(self):
        root = tempfile.mkdtemp(prefix="check_translations_")
        self.addCleanup(shutil.rmtree, root)
        os.makedirs(os.path.join(root, "mapper"))
        with open(os.path.join(root, "mapper", "9.nut"), "w", encoding="utf-8") as f:
            f.write(SCRIPT)
        messages, problems = checker.collect_scripts(root)
        lines = SCRIPT.split("\n")
        at = lambda snippet: next(n for n, line in enumerate(lines, start=1) if snippet in line)
        self.assertEqual(sorted((m.context, m.source, m.line) for m in messages),
                         [("MapperScript", "%1 boards hold at most %2 KiB", at("boards hold")),
                          ("MapperScript", "Half translated", at("Half"))])
        self.assertEqual(sorted((p.path, p.line) for p in problems),
                         [("mapper/9.nut", at("a bare message")), ("mapper/9.nut", at("is silent")),
                          ("mapper/9.nut", at("tr(which)"))])
        catalogue = {("MapperScript", "%1 boards hold at most %2 KiB"): ("%1 板最多 %2 KiB", "x_chs.ts")}
        missing = checker.check_language(messages, catalogue, "chs")
        self.assertEqual([(p.line, "missing" in p.text) for p in missing], [(at("Half"), True)])


if __name__ == "__main__":
    unittest.main()
