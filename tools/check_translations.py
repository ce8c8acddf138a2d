#!/usr/bin/env python3
"""Checks that every message the program translates has a finished Japanese
and Chinese translation in the context the code looks it up in.

lupdate finds the messages, but it files a tr() call by the enclosing class or
namespace. Most files here have no Q_OBJECT class around their tr() calls:
they define a file-local wrapper such as

    QString tr(const char* text) { return QCoreApplication::translate("MainTab", text); }

so lupdate's context ("ziriri", "ziriri::JobRun") is not the one looked up at
run time. This script reads each file's wrappers (also wrappers with other
names, and functions that hand a const char* on to one), files every message
under the context the wrapper uses, and compares with translations/*_<lang>.ts.

It also reports translation calls whose text the checker cannot see (a
variable instead of a literal); those that are sound are listed in ALLOWED
with the reason. A wrapper is known only in the file that defines it, and a
lambda is never taken for one.

The mapper scripts (mapper/*.nut) raise and print their messages through
tr ("text", arguments...), looked up in context MapperScript: every such text
needs its translations too, and a string literal that reaches the user
outside tr() (in a throw, a print or a return) is reported.

    tools/check_translations.py [--list] [--unused]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

LANGUAGES = ("jpn", "chs")

# Folders that hold no translated code, or someone else's.
SKIPPED_FOLDERS = {"tests", "bench", "translations", "tools", "scripts", "packaging", "mapper", "squirrel",
                   "emulator", "build"}
SOURCE_SUFFIXES = (".cpp", ".h")

# Translation calls whose text is not a literal at the call. Key: (file,
# called function, argument as written). Each one must still be in the code:
# an entry that matches nothing is reported, so the list cannot rot.
ALLOWED = {
    ("ui/job_progress.cpp", "tr", "word"):
        "kPhaseLines' phase names, each marked with QT_TRANSLATE_NOOP(\"MainTab\")",
    ("ui/job_progress.cpp", "worker_text", "entry.line"):
        "kPhaseLines' worker lines marked with QT_TRANSLATE_NOOP(\"FamicomThread\")",
    ("ui/job_progress.cpp", "worker_text", "verify"):
        "kVerifyLines, each marked with QT_TRANSLATE_NOOP(\"FamicomThread\")",
    ("ui/job_progress.cpp", "translate", "entry.line"):
        "kPhaseLines' worker lines, each marked with QT_TRANSLATE_NOOP(\"QObject\") as the script sends them",
    ("engine/famicom_thread.cpp", "end_run", "problem"):
        "prepare_buffer() returns kAllocFailed, kLoadFailed or a QT_TRANSLATE_NOOP(\"FamicomThread\") text",
    ("scripting/script_messages.cpp", "script_message", "text"):
        "the mapper scripts' tr() texts, looked up in context MapperScript; the scripts are checked on their own",
    ("cli/list_devices.cpp", "translate", "verdict_text(report.verdict)"):
        "verdict_text() in device/discovery.cpp returns the texts kVerdictTexts marks with "
        "QT_TRANSLATE_NOOP(\"CommandLine\")",
}

CALL_KEYWORDS = {"return", "emit", "else", "case", "throw", "co_return", "co_yield", "not", "and", "or", "new",
                 "delete", "sizeof", "do"}
NOOP_MACROS = {"QT_TRANSLATE_NOOP", "QT_TRANSLATE_NOOP3", "QT_TRANSLATE_NOOP_UTF8", "QT_TR_NOOP",
               "QT_TR_NOOP_UTF8"}

# ---------------------------------------------------------------- tokenizer

_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v", "\\": "\\",
            "'": "'", '"': '"', "?": "?", "0": "\0"}


def _unescape(body):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        nxt = body[i + 1]
        if nxt == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(chr(int(m.group(0), 16)))
            i += 2 + len(m.group(0))
        elif nxt in "uU":
            width = 4 if nxt == "u" else 8
            out.append(chr(int(body[i + 2:i + 2 + width], 16)))
            i += 2 + width
        elif nxt in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(chr(int(m.group(0), 8)))
            i += 1 + len(m.group(0))
        else:
            out.append(_ESCAPES.get(nxt, nxt))
            i += 2
    return "".join(out)


_TOKEN = re.compile(r"""
    (?P<space>[ \t\r\f\v]+)
  | (?P<newline>\n)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\((?P<rawbody>.*?)\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?P<body>(?:[^"\\\n]|\\.)*)")
  | (?P<char>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<punct>::|->|<<|>>|&&|\|\||[-+*/%=!<>&|^~?:;,.(){}\[\]#])
""", re.VERBOSE | re.DOTALL)


class Token:
    __slots__ = ("kind", "value", "line")

    def __init__(self, kind, value, line):
        self.kind = kind
        self.value = value
        self.line = line

    def __repr__(self):
        return f"{self.kind}:{self.value!r}@{self.line}"


def tokenize(text):
    """C++ tokens without comments and preprocessor lines; a string token's
    value is its decoded text."""
    tokens = []
    line = 1
    pos = 0
    line_start = True
    while pos < len(text):
        if line_start and re.match(r"[ \t]*#", text[pos:pos + 200]):
            # A directive runs to the end of the line, continuations included.
            end = pos
            while True:
                end = text.find("\n", end)
                if end < 0:
                    end = len(text)
                    break
                if text[end - 1] != "\\":
                    break
                end += 1
            line += text.count("\n", pos, end)
            pos = end
            continue
        m = _TOKEN.match(text, pos)
        if not m:
            pos += 1
            line_start = False
            continue
        kind = m.lastgroup
        if kind in ("body", "delim", "rawbody"):
            kind = "raw" if m.group("raw") else "string"
        chunk = m.group(0)
        if kind == "newline":
            line_start = True
        elif kind in ("space", "comment"):
            pass
        else:
            line_start = False
            if kind == "string":
                tokens.append(Token("string", _unescape(m.group("body")), line))
            elif kind == "raw":
                tokens.append(Token("string", m.group("rawbody"), line))
            else:
                tokens.append(Token(kind, chunk, line))
        line += chunk.count("\n") if kind != "newline" else 1
        pos = m.end()
    return tokens


def matching(tokens, i):
    """Index of the bracket closing the one at i."""
    pairs = {"(": ")", "{": "}", "[": "]"}
    opening = tokens[i].value
    closing = pairs[opening]
    depth = 0
    for j in range(i, len(tokens)):
        v = tokens[j].value if tokens[j].kind == "punct" else None
        if v == opening:
            depth += 1
        elif v == closing:
            depth -= 1
            if depth == 0:
                return j
    return len(tokens) - 1


def split_arguments(tokens, open_index):
    """The argument token lists of the call whose '(' is at open_index."""
    close = matching(tokens, open_index)
    args = [[]]
    depth = 0
    for t in tokens[open_index + 1:close]:
        if t.kind == "punct" and t.value in "([{":
            depth += 1
        elif t.kind == "punct" and t.value in ")]}":
            depth -= 1
        if depth == 0 and t.kind == "punct" and t.value == ",":
            args.append([])
            continue
        args[-1].append(t)
    return [] if args == [[]] else args


def spelled(tokens):
    out = ""
    for t in tokens:
        piece = '"' + t.value + '"' if t.kind == "string" else t.value
        if out and (out[-1].isalnum() or out[-1] == "_") and (piece[0].isalnum() or piece[0] == "_"):
            out += " "
        out += piece
    return out


def literal_text(arg):
    """The text of an argument made only of adjacent string literals."""
    if arg and all(t.kind == "string" for t in arg):
        return "".join(t.value for t in arg)
    return None


# ------------------------------------------------------------ source model

class Wrapper:
    """A function that translates its argument number `index` in `context`."""

    def __init__(self, name, index, context):
        self.name = name
        self.index = index
        self.context = context


class Function:
    def __init__(self, name, text_params, body_start, body_end):
        self.name = name
        self.text_params = text_params  # parameter name -> index, for const char* parameters
        self.body_start = body_start
        self.body_end = body_end


def find_functions(tokens):
    """Function definitions with their const char* parameters."""
    functions = []
    for i, t in enumerate(tokens):
        if t.kind != "punct" or t.value != "(" or i == 0 or tokens[i - 1].kind != "ident":
            continue
        name = tokens[i - 1].value
        if name in CALL_KEYWORDS or name in ("if", "while", "for", "switch", "catch"):
            continue
        close = matching(tokens, i)
        j = close + 1
        while j < len(tokens) and tokens[j].kind == "ident" and tokens[j].value in (
                "const", "noexcept", "override", "final"):
            j += 1
        if j >= len(tokens) or tokens[j].value != "{" or tokens[j].kind != "punct":
            continue
        params = {}
        for index, arg in enumerate(split_arguments(tokens, i)):
            words = [x.value for x in arg]
            if "=" in words:
                words = words[:words.index("=")]
            if len(words) >= 3 and words[-2] == "*" and "char" in words and "const" in words and \
                    words[-1].isidentifier():
                params[words[-1]] = index
        functions.append(Function(name, params, j, matching(tokens, j)))
    return functions


def is_declaration(tokens, name_index):
    """Whether the name at name_index is declared or defined there, not called."""
    k = name_index - 1
    while k >= 1 and tokens[k].value == "::" and tokens[k - 1].kind == "ident":
        k -= 2
    if k < 0:
        return False
    before = tokens[k]
    if before.kind == "ident":
        return before.value not in CALL_KEYWORDS
    return before.kind == "punct" and before.value in ("*", "&", "&&", ">")


APPLICATION_CLASSES = {"QCoreApplication", "QApplication", "QGuiApplication"}


class Call:
    def __init__(self, callee, scope, args, line, function):
        self.callee = callee
        self.scope = scope  # "Class::" or "object->" written before the name, or ""
        self.args = args
        self.line = line
        self.function = function  # the enclosing Function, or None

    def is_translate(self):
        """QCoreApplication::translate(), not a painter's or a transform's."""
        if self.callee != "translate":
            return False
        return self.scope == "" or self.scope in {c + "::" for c in APPLICATION_CLASSES} or self.scope == "qApp->"


def find_calls(tokens, functions):
    calls = []
    for i, t in enumerate(tokens):
        if t.kind != "ident" or i + 1 >= len(tokens) or tokens[i + 1].value != "(" or \
                tokens[i + 1].kind != "punct":
            continue
        if is_declaration(tokens, i):
            continue
        enclosing = None
        for f in functions:
            if f.body_start < i < f.body_end and (enclosing is None or f.body_start > enclosing.body_start):
                enclosing = f
        scope = ""
        if i >= 2 and tokens[i - 1].value in ("::", "->", ".") and tokens[i - 1].kind == "punct":
            scope = tokens[i - 2].value + tokens[i - 1].value
        calls.append(Call(t.value, scope, split_arguments(tokens, i + 1), t.line, enclosing))
    return calls


def find_wrappers(functions, calls):
    """name -> Wrapper for the file's functions that translate a const char*
    parameter, directly or through another wrapper of the file."""
    wrappers = {}
    changed = True
    while changed:
        changed = False
        for call in calls:
            f = call.function
            if f is None or f.name in wrappers or not f.text_params:
                continue
            context = None
            if call.is_translate() and len(call.args) >= 2 and literal_text(call.args[0]) is not None:
                forwarded = call.args[1]
                context = literal_text(call.args[0])
            elif call.callee in wrappers and not call.scope and len(call.args) > wrappers[call.callee].index:
                forwarded = call.args[wrappers[call.callee].index]
                context = wrappers[call.callee].context
            else:
                continue
            if len(forwarded) == 1 and forwarded[0].value in f.text_params:
                wrappers[f.name] = Wrapper(f.name, f.text_params[forwarded[0].value], context)
                changed = True
    return wrappers


def qobject_classes(text):
    """Names of the classes whose tr() is their own: Q_OBJECT or
    Q_DECLARE_TR_FUNCTIONS."""
    names = set(re.findall(r"Q_DECLARE_TR_FUNCTIONS\(\s*(\w+)\s*\)", text))
    for m in re.finditer(r"\b(?:class|struct)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::[^{;]*)?\{", text):
        body = text[m.end():m.end() + 400]
        if re.match(r"\s*(?:public:|private:|protected:)?\s*Q_(?:OBJECT|GADGET)\b", body):
            names.add(m.group(1))
    return names


class Message:
    def __init__(self, context, source, path, line):
        self.context = context
        self.source = source
        self.path = path
        self.line = line


class Problem:
    def __init__(self, path, line, text):
        self.path = path
        self.line = line
        self.text = text

    def __str__(self):
        return f"{self.path}:{self.line}: {self.text}"


# ----------------------------------------------------------- .ts reading

def ts_text(element):
    """An element's text; lupdate writes control characters as <byte value="xd"/>."""
    if element is None:
        return ""
    out = [element.text or ""]
    for child in element:
        if child.tag == "byte":
            value = child.get("value")
            out.append(chr(int(value[1:], 16) if value.startswith("x") else int(value)))
        out.append(child.tail or "")
    return "".join(out)


def read_ts(path):
    """(context, source, location list, translation element) per message."""
    root = ET.parse(path).getroot()
    for context in root.iter("context"):
        name = ts_text(context.find("name"))
        for message in context.iter("message"):
            locations = [(l.get("filename"), int(l.get("line", "0"))) for l in message.iter("location")]
            yield name, ts_text(message.find("source")), locations, message.find("translation")


def finished(translation):
    if translation is None or translation.get("type") in ("unfinished", "obsolete", "vanished"):
        return False
    forms = translation.findall("numerusform")
    if forms:
        return all(ts_text(f).strip() for f in forms)
    return bool(ts_text(translation).strip())


def load_catalogue(folder, language, problems):
    """(context, source) -> (translation text or None when unfinished, .ts file).
    A message in two of the language's files is a problem: one of the two
    translations silently wins."""
    catalogue = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(f"_{language}.ts"):
            continue
        for context, source, _, translation in read_ts(os.path.join(folder, name)):
            key = (context, source)
            if key in catalogue:
                problems.append(Problem(f"translations/{name}", 0, f"{language}: {source!r} in context {context} "
                                                                   f"is also in {catalogue[key][1]}"))
            text = ts_text(translation) if finished(translation) else None
            if text is not None or key not in catalogue:
                catalogue[key] = (text, name)
    return catalogue


# ---------------------------------------------------------------- lupdate

def run_lupdate(lupdate, root, files, extra):
    with tempfile.TemporaryDirectory() as scratch:
        listing = os.path.join(scratch, "files.lst")
        with open(listing, "w", encoding="utf-8") as f:
            f.write("\n".join(os.path.join(root, p) for p in files) + "\n")
        ts = os.path.join(scratch, "messages.ts")
        result = subprocess.run([lupdate, "-silent", "-locations", "absolute", *extra, "@" + listing, "-ts", ts],
                                capture_output=True, text=True)
        if result.returncode != 0 or not os.path.exists(ts):
            sys.exit(f"check_translations: lupdate failed:\n{result.stderr}")
        messages = []
        for context, source, locations, _ in read_ts(ts):
            for filename, line in locations:
                path = os.path.relpath(os.path.normpath(os.path.join(scratch, filename)), root)
                messages.append((context, source, path, line))
        # A tr() call lupdate can give no context at all it only warns about.
        dropped = [(os.path.relpath(m.group(1), root), int(m.group(2)))
                   for m in re.finditer(r"^(.*):(\d+): tr\(\) cannot be called without context$", result.stderr,
                                        re.MULTILINE)]
        return messages, dropped


def source_files(root, folders):
    files = []
    for folder in folders:
        for directory, subfolders, names in os.walk(os.path.join(root, folder)):
            subfolders[:] = sorted(s for s in subfolders
                                   if not os.path.exists(os.path.join(directory, s, "CMakeCache.txt")))
            files += [os.path.relpath(os.path.join(directory, n), root) for n in sorted(names)
                      if n.endswith(SOURCE_SUFFIXES)]
    return files


def default_folders(root):
    return sorted(name for name in os.listdir(root)
                  if os.path.isdir(os.path.join(root, name)) and not name.startswith(".")
                  and name not in SKIPPED_FOLDERS and not name.startswith("build")
                  and not os.path.exists(os.path.join(root, name, "CMakeCache.txt")))


# ------------------------------------------------------------------ check

def collect(root, files, lupdate):
    """The messages with the context each is looked up in, and the problems
    met on the way."""
    problems = []
    used_allowances = set()
    texts = {}
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            texts[path] = f.read()
    own_tr_classes = set()
    for text in texts.values():
        own_tr_classes |= qobject_classes(text)

    messages = []
    wrappers_of = {}
    for path in files:
        tokens = tokenize(texts[path])
        functions = find_functions(tokens)
        calls = find_calls(tokens, functions)
        wrappers = find_wrappers(functions, calls)
        wrappers_of[path] = wrappers
        for call in calls:
            if call.callee in wrappers and not call.scope:
                index, context = wrappers[call.callee].index, wrappers[call.callee].context
            elif call.is_translate() and call.args:
                index, context = 1, literal_text(call.args[0])
                if context is None:
                    problems.append(Problem(path, call.line, f"translate() looks up a context this check cannot "
                                                             f"see: '{spelled(call.args[0])}'"))
                    continue
            elif call.callee == "tr":
                # A class's own tr(): lupdate knows its context.
                index, context = 0, None
            else:
                continue
            if len(call.args) <= index:
                continue
            arg = call.args[index]
            text = literal_text(arg)
            if text is not None:
                # lupdate sees literal tr() and translate() calls; the other
                # wrappers only this script sees. An empty text, like lupdate
                # does, needs no translation: it translates to itself.
                if call.callee not in ("tr", "translate") and text:
                    messages.append(Message(context, text, path, call.line))
                continue
            if arg and arg[0].kind == "ident" and arg[0].value in NOOP_MACROS and len(arg) > 2:
                marked = split_arguments(arg, 1)
                if arg[0].value.startswith("QT_TR_NOOP"):
                    if call.callee not in ("tr", "translate") or context is not None:
                        messages.append(Message(context, literal_text(marked[0]) or "", path, call.line))
                    continue
                marked_context = literal_text(marked[0]) if marked else None
                if context is not None and marked_context != context:
                    problems.append(Problem(path, call.line,
                                            f"marked for context {marked_context} but looked up in {context} "
                                            f"by {call.callee}()"))
                continue
            f = call.function
            if len(arg) == 1 and f is not None and arg[0].value in f.text_params and f.name in wrappers:
                continue  # forwarded by a wrapper: its callers are checked
            key = (path, call.callee, spelled(arg))
            if key in ALLOWED:
                used_allowances.add(key)
                continue
            problems.append(Problem(path, call.line,
                                    f"{call.callee}() translates '{spelled(arg)}', a text this check cannot see: "
                                    f"pass a literal, mark the literals with QT_TRANSLATE_NOOP and list the call "
                                    f"in ALLOWED with the reason"))
    for key in sorted(set(ALLOWED) - used_allowances):
        problems.append(Problem(key[0], 0, f"ALLOWED entry for {key[1]}({key[2]}) matches no call any more"))

    explicit = set(run_lupdate(lupdate, root, files, ["-tr-function-alias", "tr=zzNoTr,trUtf8=zzNoTrUtf8"])[0])
    found_all, dropped = run_lupdate(lupdate, root, files, [])
    for path, line in dropped:
        if "tr" not in wrappers_of.get(path, {}):
            problems.append(Problem(path, line, "tr() outside a Q_OBJECT class and with no tr() wrapper in the "
                                                "file: lupdate can give it no context"))
    for found in found_all:
        context, source, path, line = found
        if found in explicit or context.split("::")[-1] in own_tr_classes:
            messages.append(Message(context, source, path, line))
            continue
        wrapper = wrappers_of.get(path, {}).get("tr")
        if wrapper is None:
            problems.append(Problem(path, line, f"tr() outside a Q_OBJECT class and with no tr() wrapper in the "
                                                f"file; lupdate files it under {context}: {source!r}"))
            continue
        messages.append(Message(wrapper.context, source, path, line))
    return messages, problems


# ------------------------------------------------------- mapper scripts

SCRIPT_CONTEXT = "MapperScript"
SCRIPT_FOLDER = "mapper"
# Statements whose strings reach the user: an error raised, a log line, a
# helper's message handed to a throw.
SCRIPT_MESSAGE_STATEMENTS = {"throw", "print", "return"}

_SCRIPT_TOKEN = re.compile(r"""
    (?P<space>[ \t\r\f\v]+)
  | (?P<newline>\n)
  | (?P<comment>//[^\n]*|\#[^\n]*|/\*.*?\*/)
  | (?P<verbatim>@"(?P<vbody>(?:[^"]|"")*)")
  | (?P<string>"(?P<body>(?:[^"\\\n]|\\.)*)")
  | (?P<char>'(?:[^'\\\n]|\\.)*')
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<number>\d[\w.]*)
  | (?P<punct><-|::|[-+*/%=!<>&|^~?:;,.(){}\[\]])
""", re.VERBOSE | re.DOTALL)


def tokenize_script(text):
    tokens = []
    line = 1
    pos = 0
    while pos < len(text):
        m = _SCRIPT_TOKEN.match(text, pos)
        if not m:
            pos += 1
            continue
        kind = m.lastgroup
        if kind == "vbody":
            kind = "verbatim"
        elif kind == "body":
            kind = "string"
        if kind == "string":
            tokens.append(Token("string", _unescape(m.group("body")), line))
        elif kind == "verbatim":
            tokens.append(Token("string", m.group("vbody").replace('""', '"'), line))
        elif kind in ("ident", "number", "punct", "char"):
            tokens.append(Token(kind, m.group(0), line))
        line += m.group(0).count("\n")
        pos = m.end()
    return tokens


def statement_end(tokens, start):
    """Index past the statement that starts at start: its ';', or the '}' or
    end that closes the block around it."""
    depth = 0
    for j in range(start, len(tokens)):
        t = tokens[j]
        if t.kind != "punct":
            continue
        if t.value in "([{":
            depth += 1
        elif t.value in ")]}":
            if depth == 0:
                return j
            depth -= 1
        elif t.value == ";" and depth == 0:
            return j
    return len(tokens)


def collect_scripts(root):
    """The tr() texts of the mapper scripts, and the strings shown untranslated."""
    messages = []
    problems = []
    folder = os.path.join(root, SCRIPT_FOLDER)
    if not os.path.isdir(folder):
        return messages, problems
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".nut"):
            continue
        path = f"{SCRIPT_FOLDER}/{name}"
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            tokens = tokenize_script(f.read())
        translated = set()
        for i, t in enumerate(tokens):
            if t.kind != "ident" or t.value != "tr" or i + 1 >= len(tokens) or tokens[i + 1].value != "(":
                continue
            if i > 0 and tokens[i - 1].value in (".", "function"):
                continue
            args = split_arguments(tokens, i + 1)
            # A long text may be split into literals joined by +.
            pieces = [x for x in args[0] if not (x.kind == "punct" and x.value == "+")] if args else []
            text = literal_text(pieces) if pieces and len(pieces) * 2 - 1 == len(args[0]) else None
            if text is None:
                problems.append(Problem(path, t.line, "tr() in a mapper script needs its message as a literal "
                                                      "first argument"))
                continue
            # The arguments are names and numbers (a board, a bus), shown as they are.
            translated.update(id(x) for arg in args for x in arg)
            messages.append(Message(SCRIPT_CONTEXT, text, path, t.line))
        for i, t in enumerate(tokens):
            if t.kind != "ident" or t.value not in SCRIPT_MESSAGE_STATEMENTS:
                continue
            if i > 0 and tokens[i - 1].value in (".", "function"):
                continue
            for x in tokens[i + 1:statement_end(tokens, i + 1)]:
                if x.kind == "string" and id(x) not in translated:
                    shown = x.value if len(x.value) <= 60 else x.value[:57] + "..."
                    problems.append(Problem(path, x.line, f"{t.value} shows {shown!r} untranslated: write "
                                                          f"tr(\"text with %1\", value)"))
                    break
    return messages, problems


PLACEHOLDER = re.compile(r"%(\d+)")


def check_language(messages, catalogue, language):
    problems = []
    by_source = {}
    for (context, source), (text, _) in catalogue.items():
        if text is not None:
            by_source.setdefault(source, []).append(context)
    for m in messages:
        key = (m.context, m.source)
        text = catalogue.get(key, (None, None))[0]
        shown = m.source if len(m.source) <= 70 else m.source[:67] + "..."
        if text is None:
            elsewhere = sorted(set(by_source.get(m.source, [])))
            hint = f" (translated under {', '.join(elsewhere)})" if elsewhere else ""
            state = "unfinished" if key in catalogue else "missing"
            problems.append(Problem(m.path, m.line, f"{language}: {state} translation in context {m.context}: "
                                                    f"{shown!r}{hint}"))
            continue
        if sorted(set(PLACEHOLDER.findall(m.source))) != sorted(set(PLACEHOLDER.findall(text))):
            problems.append(Problem(m.path, m.line, f"{language}: the translation in context {m.context} of "
                                                    f"{shown!r} does not keep the source's %N placeholders"))
        # Help texts are laid out in lines, and code joins lines to them.
        if m.source.count("\n") != text.count("\n"):
            problems.append(Problem(m.path, m.line, f"{language}: the translation in context {m.context} of "
                                                    f"{shown!r} does not keep the source's line breaks"))
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", default=os.path.dirname(here), help="the project's top folder")
    parser.add_argument("--lupdate", default=shutil.which("lupdate") or "lupdate", help="the lupdate to run")
    parser.add_argument("--list", action="store_true", help="print every message with its context")
    parser.add_argument("--unused", action="store_true",
                        help="also print the catalogue entries that no code looks up (not a failure)")
    options = parser.parse_args()

    root = os.path.abspath(options.source_dir)
    files = source_files(root, default_folders(root))
    messages, problems = collect(root, files, options.lupdate)
    script_messages, script_problems = collect_scripts(root)
    messages += script_messages
    problems += script_problems
    if options.list:
        for m in sorted(messages, key=lambda m: (m.path, m.line)):
            print(f"{m.path}:{m.line}: [{m.context}] {m.source!r}")
    # One report per message and place: lupdate and the wrapper scan can
    # both see a message.
    unique = {(m.context, m.source, m.path, m.line): m for m in messages}
    messages = sorted(unique.values(), key=lambda m: (m.path, m.line, m.context, m.source))
    for language in LANGUAGES:
        catalogue = load_catalogue(os.path.join(root, "translations"), language, problems)
        problems += check_language(messages, catalogue, language)

    for p in sorted(problems, key=lambda p: (p.path, p.line, p.text)):
        print(p)
    keys = {(m.context, m.source) for m in messages}
    if options.unused:
        for language in LANGUAGES:
            catalogue = load_catalogue(os.path.join(root, "translations"), language, [])
            for (context, source), (_, name) in sorted(catalogue.items()):
                if (context, source) not in keys:
                    print(f"translations/{name}: unused entry in context {context}: {source!r}")
    print(f"check_translations: {len(keys)} messages in {len(files)} files, "
          f"{len(problems)} problems ({', '.join(LANGUAGES)})")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
