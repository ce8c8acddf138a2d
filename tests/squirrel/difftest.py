#!/usr/bin/env python3
"""Differential test: random well-formed scripts run by squirrel-run and by the reference interpreter.

Each generated script mixes expressions, tables, arrays, classes, closures, generators and errors
(caught, and sometimes one escaping to the error report), and prints as it goes. Standard output of
both interpreters must be identical byte for byte. Without the reference the test is skipped.

usage: difftest.py RUNNER [--reference SQREF] [--seed N] [--count N] [--keep DIR] [--all]
  --all   also generate the constructs listed in LATER (known to differ; for long runs)
Exit status: 0 all equal, 1 some differ, 77 skipped (no reference).
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

# Constructs that still differ from the reference are generated only with --all.
LATER = set()
# Further statement kinds: deleting while iterating, weak references, metamethods, class attributes and
# strings with bytes above 0x7F (as keys too), generators suspending the threads that run them, functions
# compiled near the stack-slot limit, constants in saved functions, the debug hook, and collection counts.
EXTRA = ["delete_iter", "weakref", "meta", "attrs", "highstr", "threadgen", "slots", "consts", "hook", "gc"]

INT_OPS = ["+", "-", "*", "&", "|", "^", "<<", ">>", ">>>"]
CMP_OPS = ["<", "<=", ">", ">=", "==", "!="]
FLOAT_LITS = ["0.5", "1.25", "3.0", "-2.75", "100.125", "0.1", "1e3", "2.5e-2"]
WORDS = ["alpha", "Beta", "gamma", "DELTA", "eps", "zeta", "", "a b", "x-y", "MiXeD"]


class Gen:
    def __init__(self, rnd, features):
        self.r = rnd
        self.features = features
        self.lines = []
        self.ind = 0
        self.n = 0
        self.ints = []      # names of locals holding integers in the current scope
        self.strs = []
        self.floats = []
        self.funcs = []     # (name, nparams) of global functions returning integers
        self.classes = []   # names of classes with method get() and field v

    def fresh(self, prefix):
        self.n += 1
        return "%s%d" % (prefix, self.n)

    def emit(self, text):
        self.lines.append("    " * self.ind + text)

    # expressions -------------------------------------------------------------
    def int_atom(self, calls=True):
        r = self.r
        c = r.randrange(8)
        if c < 3 or not (self.ints or (self.funcs and calls)):
            return str(r.choice([0, 1, 2, 3, 7, 10, 255, -1, -5, 1000, 65536, 2147483647, -2147483647]))
        if c < 6 and self.ints:
            return r.choice(self.ints)
        if self.funcs and calls:
            name, n = r.choice(self.funcs)
            return "%s(%s)" % (name, ", ".join(self.int_atom(False) for _ in range(n)))
        return "4"

    def int_expr(self, depth=2):
        r = self.r
        if depth <= 0 or r.random() < 0.3:
            return self.int_atom()
        c = r.randrange(10)
        a, b = self.int_expr(depth - 1), self.int_expr(depth - 1)
        if c < 5:
            op = r.choice(INT_OPS)
            if op in ("<<", ">>", ">>>"):
                b = str(r.randrange(0, 31))
            return "(%s %s %s)" % (a, op, b)
        if c == 5:
            return "(%s / %d)" % (a, r.choice([1, 2, 3, 7, -4]))
        if c == 6:
            return "(%s %% %d)" % (a, r.choice([2, 3, 10, -7]))
        if c == 7:
            return "(%s %s %s ? %s : %s)" % (a, r.choice(CMP_OPS), b, self.int_atom(), self.int_atom())
        if c == 8 and self.strs:
            return "%s.len()" % r.choice(self.strs)
        return "(-(%s))" % a if r.random() < 0.5 else "(~%s)" % a

    def float_expr(self, depth=2):
        r = self.r
        if depth <= 0 or r.random() < 0.3:
            if self.floats and r.random() < 0.5:
                return r.choice(self.floats)
            return r.choice(FLOAT_LITS)
        a, b = self.float_expr(depth - 1), self.float_expr(depth - 1)
        c = r.randrange(5)
        if c == 0:
            return "(%s + %s)" % (a, self.int_expr(1))
        if c == 1:
            return "((%s).tofloat() * %s)" % (self.int_atom(), a)
        return "(%s %s %s)" % (a, r.choice(["+", "-", "*", "/"]), b)

    def str_expr(self, depth=2):
        r = self.r
        if depth <= 0 or r.random() < 0.3:
            if self.strs and r.random() < 0.5:
                return r.choice(self.strs)
            return '"%s"' % r.choice(WORDS)
        c = r.randrange(8)
        s = self.str_expr(depth - 1)
        if c == 0:
            return "(%s + %s)" % (s, self.int_expr(1))
        if c == 1:
            return "(%s + %s)" % (s, self.float_expr(1))
        if c == 2:
            return "%s.toupper()" % s
        if c == 3:
            return "%s.tolower()" % s
        if c == 4:
            return "(%s + %s)" % (s, self.str_expr(depth - 1))
        if c == 5:
            return "(%s).tostring()" % self.int_expr(1)
        if c == 6:
            return "format(\"%%d:%%s\", %s, %s)" % (self.int_expr(1), s)
        return "(%s + \"|\" + %s)" % (s, r.choice(["true", "false", "null"]))

    def any_expr(self):
        c = self.r.randrange(4)
        return [self.int_expr, self.float_expr, self.str_expr, self.bool_expr][c]()

    def bool_expr(self):
        r = self.r
        c = r.randrange(4)
        if c == 0:
            return "(%s %s %s)" % (self.int_expr(1), r.choice(CMP_OPS), self.int_expr(1))
        if c == 1:
            return "(%s %s %s)" % (self.str_expr(1), r.choice(CMP_OPS), self.str_expr(1))
        if c == 2:
            return "(%s && %s)" % (self.bool_expr_simple(), self.bool_expr_simple())
        return "!(%s || %s)" % (self.bool_expr_simple(), self.bool_expr_simple())

    def bool_expr_simple(self):
        return "(%s %s %s)" % (self.int_atom(), self.r.choice(CMP_OPS), self.int_atom())

    def pr(self, expr):
        self.emit('print(%s + "\\n");' % expr)

    # statements --------------------------------------------------------------
    def stmt_locals(self):
        kind = self.r.randrange(3)
        name = self.fresh(["i", "f", "s"][kind])
        expr = [self.int_expr, self.float_expr, self.str_expr][kind]()
        self.emit("local %s = %s;" % (name, expr))
        [self.ints, self.floats, self.strs][kind].append(name)
        self.pr('"%s=" + %s' % (name, name))

    def stmt_compound(self):
        if not self.ints:
            return self.stmt_locals()
        v = self.r.choice(self.ints)
        op = self.r.choice(["+=", "-=", "*=", "|=", "^="])
        self.emit("%s %s %s;" % (v, op, self.int_expr(1)))
        self.emit("%s++; --%s;" % (v, v) if self.r.random() < 0.5 else "%s--;" % v)
        self.pr('"%s:" + %s' % (v, v))

    def stmt_print(self):
        self.pr("(%s).tostring()" % self.any_expr())

    def stmt_array(self):
        r = self.r
        a = self.fresh("arr")
        items = [self.int_expr(1) for _ in range(r.randrange(0, 7))]
        self.emit("local %s = [%s];" % (a, ", ".join(items)))
        ops = [
            "%s.push(%s);" % (a, self.int_expr(1)),
            "%s.sort();" % a,
            "%s.sort(function(x, y) { return y <=> x; });" % a,
            "%s.reverse();" % a,
            "%s.extend([%s, %s]);" % (a, self.int_atom(), self.int_atom()),
            "if (%s.len() > 0) %s.pop();" % (a, a),
            "%s.insert(0, %s);" % (a, self.int_atom()),
            "%s = %s.map(function(x) { return x * %s; });" % (a, a, self.int_atom()),
            "%s = %s.filter(function(i, x) { return x %% 2 == 0; });" % (a, a),
            "%s.resize(%d, %s);" % (a, r.randrange(0, 6), self.int_atom()),
            "%s = %s.slice(%d);" % (a, a, r.randrange(-2, 2)),
        ]
        for _ in range(r.randrange(1, 4)):
            self.emit(r.choice(ops))
        self.emit('foreach (k, x in %s) print(k + ":" + x + " ");' % a)
        self.pr('"len " + %s.len()' % a)
        if r.random() < 0.3:
            self.pr('%s.reduce(function(p, c) { return p + c; })' % a)

    def stmt_table(self):
        r = self.r
        t = self.fresh("t")
        keys = r.sample(["a", "b", "c", "d", "e", "f", "g", "h", "k1", "k2", "xyz"], r.randrange(1, 7))
        self.emit("local %s = { %s };" % (t, ", ".join("%s = %s" % (k, self.int_expr(1)) for k in keys)))
        extra = self.fresh("key")
        self.emit('%s["%s"] <- %s;' % (t, extra, self.int_expr(1)))
        self.emit('%s.%s += %s;' % (t, keys[0], self.int_atom()))
        if r.random() < 0.5:
            self.emit('delete %s.%s;' % (t, r.choice(keys)))
        self.pr('"%s has " + %s.len() + " " + ("%s" in %s) + " " + ("zz" in %s)' % (t, t, keys[-1], t, t))
        if "table_iteration" in self.features:
            self.emit('foreach (k, x in %s) print(k + "=" + x + " ");' % t)
            self.emit('print("\\n");')
        else:
            self.emit('{ local ks = []; foreach (k, x in %s) ks.push(k + "=" + x);' % t)
            self.emit('  ks.sort(); foreach (x in ks) print(x + " "); print("\\n"); }')
        self.emit('try { print(%s.nosuch + "\\n"); } catch (e) { print("caught " + e + "\\n"); }' % t)

    def stmt_function(self):
        r = self.r
        name = self.fresh("fn")
        n = r.randrange(0, 3)
        params = [self.fresh("p") for _ in range(n)]
        saved = self.ints
        self.emit("function %s(%s) {" % (name, ", ".join(params)))
        self.ind += 1
        self.ints = list(params)
        outer = self.funcs
        self.funcs = []
        body = self.int_expr(2)
        if r.random() < 0.3 and params:
            self.emit("if (%s > 100) return %s - 1;" % (params[0], params[0]))
        self.emit("return %s;" % body)
        self.funcs = outer
        self.ind -= 1
        self.emit("}")
        self.ints = saved
        self.funcs.append((name, n))
        self.pr('"%s -> " + %s(%s)' % (name, name, ", ".join(self.int_atom() for _ in range(n))))

    def stmt_closure(self):
        r = self.r
        mk = self.fresh("make")
        c = self.fresh("counter")
        step = self.int_atom()
        self.emit("function %s(start) {" % mk)
        self.emit("    local n = start;")
        self.emit("    return function(d = %s) { n += d; return n; };" % r.choice(["1", "2", "-3"]))
        self.emit("}")
        self.emit("local %s = %s(%s);" % (c, mk, step))
        self.pr('%s() + " " + %s(10) + " " + %s()' % (c, c, c))
        if r.random() < 0.4:
            self.emit("local b%s = (function(x) { return this.offset + x; }).bindenv({ offset = %s });" % (c, self.int_atom()))
            self.pr("b%s(%s)" % (c, self.int_atom()))

    def stmt_class(self):
        r = self.r
        name = self.fresh("C")
        base = r.choice(self.classes) if self.classes and r.random() < 0.5 else None
        self.emit("class %s%s {" % (name, " extends " + base if base else ""))
        self.ind += 1
        self.emit("v = 0;")
        self.emit("static tag = \"%s\";" % name)
        self.emit("constructor(x) { v = x; }")
        self.emit("function get() { return v * %s; }" % r.choice(["1", "2", "3"]))
        if r.random() < 0.5:
            self.emit("function _add(o) { return %s(v + o.v); }" % name)
        if r.random() < 0.5:
            self.emit("function _tostring() { return \"%s(\" + v + \")\"; }" % name)
        has_cmp = r.random() < 0.4
        if has_cmp:
            self.emit("function _cmp(o) { return v <=> o.v; }")
        if base and r.random() < 0.7:
            self.emit("function twice() { return base.get() + get(); }")
        self.ind -= 1
        self.emit("}")
        self.classes.append(name)
        o = self.fresh("obj")
        self.emit("local %s = %s(%s);" % (o, name, self.int_expr(1)))
        self.pr('%s.get() + " " + %s.tag + " " + (%s instanceof %s)' % (o, name, o, name))
        self.emit('try { print((%s + %s(1)).get() + "\\n"); } catch (e) { print("add: " + e + "\\n"); }' % (o, name))
        if has_cmp:  # without _cmp instances order by address
            self.emit('try { print((%s < %s(5)) + "\\n"); } catch (e) { print("cmp: " + e + "\\n"); }' % (o, name))
        self.emit('try { print(%s.twice() + "\\n"); } catch (e) { print("twice: " + e + "\\n"); }' % o)
        self.emit('print(typeof %s + " " + (%s.getclass() == %s) + "\\n");' % (o, o, name))

    def stmt_generator(self):
        r = self.r
        g = self.fresh("gen")
        self.emit("function %s(n) {" % g)
        self.emit("    for (local i = 0; i < n; i += %d) yield i * %s;" % (r.randrange(1, 3), self.int_atom()))
        self.emit("    return %s;" % ("null" if r.random() < 0.5 else "-1"))
        self.emit("}")
        self.emit("foreach (i, x in %s(%d)) print(i + \">\" + x + \" \");" % (g, r.randrange(0, 6)))
        self.emit('print("\\n");')
        h = self.fresh("h")
        self.emit("local %s = %s(3);" % (h, g))
        self.emit("print(resume %s + \" \" + %s.getstatus() + \"\\n\");" % (h, h))

    def stmt_error(self):
        r = self.r
        c = r.randrange(8)
        bad = [
            "null + 1", "{}.x", "[1, 2][5]", '"abc" * 2', "(%s) / 0" % self.int_expr(1),
            "undefined_thing", "throw %s" % self.any_expr(), '[].top()', "1 < \"a\"",
            "({a = 1}).a.b", "(%s).foo()" % self.int_expr(1),
        ]
        e = r.choice(bad)
        if c < 6:
            if e.startswith("throw"):
                self.emit("try { %s; } catch (err) { print(\"caught: \" + err + \"\\n\"); }" % e)
            else:
                self.emit("try { local z = %s; print(z + \"\\n\"); } catch (err) { print(\"caught: \" + err + \"\\n\"); }" % e)
        else:
            fn = self.fresh("thrower")
            self.emit("function %s(depth) {" % fn)
            self.emit("    if (depth > 0) return 1 + %s(depth - 1);" % fn)
            self.emit("    local z = %s;" % e.replace("throw ", "") if not e.startswith("throw") else "    %s;" % e)
            self.emit("    return 0;")
            self.emit("}")
            self.emit("try { %s(%d); } catch (err) { print(\"deep: \" + err + \"\\n\"); }" % (fn, r.randrange(0, 4)))

    def stmt_loop(self):
        r = self.r
        v = self.fresh("acc")
        self.emit("local %s = 0;" % v)
        c = r.randrange(3)
        if c == 0:
            self.emit("for (local j = 0; j < %d; j++) { if (j == %d) continue; %s += j * %s; }"
                      % (r.randrange(0, 8), r.randrange(0, 5), v, self.int_atom()))
        elif c == 1:
            self.emit("local w = %d; while (w > 0) { w--; %s = %s * 3 + w; if (%s > 1000) break; }"
                      % (r.randrange(0, 8), v, v, v))
        else:
            self.emit("local w = 0; do { %s += w; w++; } while (w < %d);" % (v, r.randrange(0, 6)))
        self.pr('"%s " + %s' % (v, v))
        self.emit("switch (%s %% 3) { case 0: print(\"zero\\n\"); break; case 1: print(\"one\\n\"); default: print(\"other\\n\"); }" % v)

    def stmt_string(self):
        r = self.r
        s = self.fresh("s")
        self.emit("local %s = %s;" % (s, self.str_expr()))
        self.strs.append(s)
        ops = [
            '%s.len()' % s,
            '%s.find("%s")' % (s, r.choice(["a", "e", "", "zz", "A"])),
            '%s.slice(0, %s.len() / 2)' % (s, s),
            '(%s.len() > 0 ? %s[0] : -1)' % (s, s),
            '%s.tointeger()' % r.choice(['"12"', '"-7"', '"0x1f"', '"3.5"', '"1e2"']),
            '%s.tofloat()' % r.choice(['"12"', '"-7.5"', '"2.5e1"', '"-0"']),
            'split(%s, "a ")' % s if False else '%s + ""' % s,
        ]
        for _ in range(r.randrange(1, 3)):
            self.pr("(%s).tostring()" % r.choice(ops))
        self.emit('try { print(%s.slice(2, 100) + "\\n"); } catch (e) { print("slice: " + e + "\\n"); }' % s)

    def stmt_sort(self):
        r = self.r
        a = self.fresh("sorted")
        self.emit("local %s = [%s];" % (a, ", ".join(str(r.randrange(-5, 6)) for _ in range(r.randrange(0, 9)))))
        cmp = r.choice(["a <=> b", "b <=> a", "(a % 3) <=> (b % 3)", "a > b ? 1 : a < b ? -1 : 0", "0"])
        self.emit('{ local calls = 0; %s.sort(function(a, b) { calls++; return %s; });' % (a, cmp))
        self.emit('  foreach (x in %s) print(x + " "); print("| " + calls + "\\n"); }' % a)

    def stmt_thread(self):
        r = self.r
        t = self.fresh("thr")
        self.emit("local %s = newthread(function(a) { local b = suspend(a + 1); local c = suspend(b * %s); return c; });" % (t, self.int_atom()))
        self.emit('print(%s.call(%s) + " " + %s.getstatus() + "\\n");' % (t, self.int_atom(), t))
        self.emit('print(%s.wakeup(%s) + " " + %s.wakeup("end") + " " + %s.getstatus() + "\\n");' % (t, self.int_atom(), t, t))

    def stmt_report(self):
        r = self.r
        fn = self.fresh("failing")
        self.emit("function %s(p, q) {" % fn)
        self.emit("    local f = %s, s = %s;" % (self.float_expr(1), self.str_expr(1)))
        self.emit("    return p + q.%s;" % r.choice(["nosuch", "len()", "tofloat()"]))
        self.emit("}")
        self.emit("%s.pcall(this, %s, %s);" % (fn, self.int_atom(), r.choice(["null", "{}", '"txt"', "[1]"])))
        self.emit("try { %s.call(this, %s, {}); } catch (e) print(\"call: \" + e + \"\\n\");" % (fn, self.int_atom()))

    def stmt_delete_iter(self):
        r = self.r
        t = self.fresh("dt")
        keys = r.sample(range(-20, 200), r.randrange(3, 30))
        if r.random() < 0.5:
            self.emit("local %s = {};" % t)
            self.emit("foreach (k in [%s]) %s[k] <- k * 3;" % (", ".join(map(str, keys)), t))
        else:
            self.emit("local %s = {};" % t)
            self.emit('foreach (k in [%s]) %s["s" + k] <- k;' % (", ".join(map(str, keys)), t))
        m = r.choice([2, 3, 5])
        self.emit('foreach (k, v in %s) { print(k + " "); if (v %% %d == 0) delete %s[k]; }' % (t, m, t))
        self.emit('print("| " + %s.len() + "\\n");' % t)
        if r.random() < 0.5:
            self.emit("for (local i = 0; i < %d; i++) %s[i * %d] <- i;" % (r.randrange(1, 40), t, r.choice([1, 7, 16, 33])))
        self.emit('foreach (k, v in %s) print(k + "=" + v + " ");' % t)
        self.emit('print("\\n");')
        if r.random() < 0.5:
            c = self.fresh("copy")
            self.emit('local %s = clone %s; %s.added <- 1; %s[%d] <- 2;' % (c, t, c, c, r.randrange(0, 300)))
            self.emit('foreach (k, v in %s) print(k + " "); print("\\n");' % c)
        if r.random() < 0.3:
            self.emit('%s.clear(); %s.x <- 1; %s[%d] <- 2; foreach (k, v in %s) print(k + " "); print("\\n");'
                      % (t, t, t, r.randrange(0, 50), t))

    def stmt_weakref(self):
        r = self.r
        w = self.fresh("w")
        kind = r.choice(["{ x = 1 }", "[1, 2]", "function() { return 1; }", "10", "\"str\"", "1.5", "null"])
        self.emit("local %s_obj = %s;" % (w, kind))
        self.emit("local %s = %s_obj.weakref();" % (w, w) if kind != "null" else "local %s = null;" % w)
        self.emit('print(typeof %s + " " + (typeof %s == "weakref" ? typeof %s.ref() : "-") + "\\n");' % (w, w, w))
        self.emit("local %s_t = { held = %s };" % (w, w))
        self.emit('print(typeof %s_t.held + " " + typeof %s_t.rawget("held") + "\\n");' % (w, w))
        self.emit("%s_obj = null;" % w)
        self.emit('print(typeof %s + " " + (typeof %s == "weakref" ? (%s.ref() == null) : "-") + "\\n");' % (w, w, w))

    def stmt_meta(self):
        r = self.r
        name = self.fresh("Meta")
        self.emit("class %s {" % name)
        self.ind += 1
        self.emit("v = 0; store = null;")
        self.emit("constructor(x) { v = x; store = {}; }")
        self.emit('function _get(k) { if (k == "boom") throw "no " + k; if (typeof k == "integer") return k * 10;'
                  ' if (k in store) return store[k]; throw null; }')
        self.emit("function _set(k, x) { store[k] <- x * 2; }")
        self.emit("function _call(self, a) { return v + a; }")
        self.emit("function _unm() { return %s(-v); }" % name)
        self.emit('function _typeof() { return "%s"; }' % name.lower())
        self.emit('function _tostring() { return "<" + v + ">"; }')
        self.emit("function _nexti(k) { if (k == null) return 0; return k < %d ? k + 1 : null; }" % r.randrange(0, 4))
        self.ind -= 1
        self.emit("}")
        o = self.fresh("m")
        self.emit("local %s = %s(%s);" % (o, name, self.int_atom()))
        self.emit("%s.extra = %s;" % (o, self.int_atom()))
        self.pr('%s.extra + " " + %s(%s) + " " + (-%s) + " " + typeof %s' % (o, o, self.int_atom(), o, o))
        self.emit('try { print(%s.missing + "\\n"); } catch (e) { print("caught " + e + "\\n"); }' % o)
        self.emit('try { print(%s.boom + "\\n"); } catch (e) { print("caught " + e + "\\n"); }' % o)
        self.emit('foreach (k, x in %s) print(k + ":" + x + " ");' % o)
        self.emit('print("\\n");')
        d = self.fresh("deleg")
        self.emit('local %s = {}.setdelegate({ _get = function(k) { return k + "!"; }, '
                  '_newslot = function(k, x) { rawset(k, x + 1); } });' % d)
        self.emit('%s.q <- %s; print(%s.q + " " + %s.zz + " " + %s.len() + "\\n");' % (d, self.int_atom(), d, d, d))

    def stmt_attrs(self):
        r = self.r
        name = self.fresh("Attr")
        self.emit("class %s </ tag = \"%s\", n = %d /> {" % (name, name, r.randrange(0, 9)))
        self.ind += 1
        self.emit("</ kind = \"field\" /> f = %s;" % self.int_atom())
        self.emit("</ kind = \"method\", w = %d /> function m() { return f; }" % r.randrange(0, 9))
        self.emit("g = null;")
        self.ind -= 1
        self.emit("}")
        self.emit('{ local a = %s.getattributes(null); foreach (k, x in a) print(k + "=" + x + " "); print("\\n"); }' % name)
        self.emit('{ local a = %s.getattributes("m"); foreach (k, x in a) print(k + "=" + x + " "); print("\\n"); }' % name)
        self.emit('print((%s.getattributes("g") == null) + "\\n");' % name)
        self.emit('%s.setattributes("f", { changed = true }); print(%s.getattributes("f").changed + "\\n");' % (name, name))
        self.emit('try { %s.getattributes("nosuch"); } catch (e) print("attr: " + e + "\\n");' % name)

    def stmt_highstr(self):
        r = self.r
        s = self.fresh("hs")
        parts = [r.choice(["a", "Z", "\\x80", "\\xff", "\\xe9", "\\xc3\\xa9", "\\x7f", "\\t", "q"])
                 for _ in range(r.randrange(1, 8))]
        if r.random() < 0.3:
            parts = parts * r.randrange(5, 12)
        self.emit('local %s = "%s";' % (s, "".join(parts)))
        self.pr('%s.len() + " " + %s[0] + " " + %s.toupper().len() + " " + (%s < "m")' % (s, s, s, s))
        self.emit('{ local t = {}; for (local i = 0; i < %d; i++) t[%s + i] <- i; t[%s] <- -1;' % (r.randrange(1, 12), s, s))
        self.emit('  foreach (k, x in t) print(x + " "); print("\\n"); }')

    def stmt_threadgen(self):
        r = self.r
        g = self.fresh("tg")
        n = r.randrange(0, 4)
        self.emit("function %s(n) { for (local i = 0; i < n; i++) { local w = suspend(i * %s); yield w; } return -1; }"
                  % (g, self.int_atom()))
        t = self.fresh("th")
        self.emit("local %s = newthread(function(n) { local s = 0; foreach (x in %s(n)) s += x; return s; });" % (t, g))
        self.emit("{ local r = %s.call(%d);" % (t, n))
        self.emit('  while (%s.getstatus() == "suspended") {' % t)
        self.emit('    local si = %s.getstackinfos(0); print(r + " " + si.func + " " + si.line + " | ");' % t)
        self.emit("    r = %s.wakeup(r + %s); }" % (t, self.int_atom()))
        self.emit('  print(r + "\\n"); }')
        if r.random() < 0.5:
            t2 = self.fresh("th")
            self.emit("local %s = newthread(function() { try { return suspend(1); } catch (e) return \"in: \" + e; });" % t2)
            self.emit('%s.call(); print(%s.wakeupthrow(%s) + " " + %s.getstatus() + "\\n");'
                      % (t2, t2, self.str_expr(1), t2))

    def slot_expr(self, depth=2):
        r = self.r
        leaves = ["p0", "p1", "1", '"s"', "g", "p0.a", "g.a", "p0[p1]", "::g", "this", "null", "2.5"]
        if depth == 0 or r.random() < 0.3:
            return r.choice(leaves)
        a, b = self.slot_expr(depth - 1), self.slot_expr(depth - 1)
        return r.choice(["%s + %s" % (a, b), "(%s) * (%s)" % (a, b), "%s && %s" % (a, b), "%s || %s" % (a, b),
                         "%s ? %s : %s" % (a, b, self.slot_expr(depth - 1)), "gf(%s, %s)" % (a, b),
                         "p0.m(%s)" % a, "[%s, %s]" % (a, b), "{a = %s, [%s] = 1}" % (a, b), "-(%s)" % a,
                         "typeof %s" % a, "%s == %s" % (a, b), "%s in %s" % (a, b), "g.f(%s)" % a,
                         "function() { return %s; }" % a, "%s(%s)" % (a, b), "%s.x" % a])

    def stmt_slots(self):
        # the most parameters a function can have and still compile the body: the reference's limit
        r = self.r
        body = r.choice(["local y = %s;", "p0 = %s;", "p0.a <- %s;", "return %s;", "g.a = %s;", "gf(%s);",
                         "if (%s) p1 = 2;", "for (local i = 0; i < 1; i++) p0 = %s;", "local y, z = %s;"])
        body = body % self.slot_expr(r.randrange(1, 4))
        self.emit('{ local n = 257, src = "", e = null; do { n--; src = "function f(";')
        self.emit('    for (local i = 0; i < n; i++) src += (i ? ", p" : "p") + i;')
        self.emit('    try { compilestring(src + ") { %s }"); e = null; } catch (x) e = x; } while (e && n > 230);'
                  % body.replace("\\", "\\\\").replace('"', '\\"'))
        self.emit('  print(n + " " + e + "\\n"); }')

    def stmt_consts(self):
        r = self.r
        c, e = self.fresh("C"), self.fresh("En")
        self.emit('const %s = %s;' % (c, r.choice(["3", "-7", "2.5", '"str"', "true"])))
        self.emit('enum %s { A, B = %d, C = "c" }' % (e, r.randrange(-5, 50)))
        f = self.fresh("saved")
        self.emit('function %s() { return %s + " " + %s.%s; }' % (f, c, e, r.choice(["A", "B", "C"])))
        self.emit('writeclosuretofile("tmp_%s.cnut", %s);' % (f, f))
        self.emit('getconsttable().%s <- %s; getconsttable().%s <- { A = 9, B = 9, C = 9 };'
                  % (c, r.choice(["100", '"x"']), e))
        self.emit('print(loadfile("tmp_%s.cnut")() + " | " + %s() + " | " + compilestring("return %s;")() + "\\n");'
                  % (f, f, c))
        self.emit('file("tmp_%s.cnut", "w");' % f)

    def stmt_hook(self):
        r = self.r
        fn = self.fresh("hooked")
        self.emit('function %s(n) { local s = 0; for (local i = 0; i < n; i++) s += i; %s }'
                  % (fn, r.choice(["return s;", "", "if (n > 1) return s; throw \"small\";"])))
        self.emit('setdebughook(function(t, src, line, name) { print(t.tochar() + line + name + " "); });')
        self.emit('try { %s(%d); } catch (e) print("caught " + e);' % (fn, r.randrange(0, 4)))
        self.emit('compilestring("%s")();' % r.choice(["", "\\n\\nlocal z = 1;", "return 2;\\n"]))
        self.emit('setdebughook(null); print("\\n");')

    def stmt_gc(self):
        r = self.r
        body = r.choice([
            "local a = {}; a.me <- a;",
            "local a = {}, b = []; a.b <- b; b.push(a);",
            "local a = {}; a.w <- a.weakref(); a.me <- a;",
            "local t = {}; local g = (function(x) { yield x; })(t); t.g <- g;",
            "local t = {}; local th = newthread(function(a) { suspend(a); }); th.call(t); t.th <- th;",
            "local a = {}; a.f <- function() { return a; };",
            "local c = class { me = null; }; local i = c(); i.me = i;",
            "local a = []; for (local i = 0; i < %d; i++) a.push([a]);" % r.randrange(1, 6),
        ])
        f = self.fresh("cycle")
        self.emit("function %s() { %s }" % (f, body))
        self.emit('{ collectgarbage(); %s(); %s(); local x = 1, y = 2, z = 3, w = 4; print("gc " + collectgarbage() + "\\n"); }'
                  % (f, f))

    def program(self):
        r = self.r
        kinds = [self.stmt_locals, self.stmt_locals, self.stmt_compound, self.stmt_print, self.stmt_array,
                 self.stmt_table, self.stmt_function, self.stmt_closure, self.stmt_class,
                 self.stmt_generator, self.stmt_error, self.stmt_loop, self.stmt_string, self.stmt_sort,
                 self.stmt_thread, self.stmt_report]
        kinds += [getattr(self, "stmt_" + k) for k in EXTRA if k in self.features]
        for _ in range(r.randrange(4, 14)):
            r.choice(kinds)()
        if r.random() < 0.2:
            self.emit("local last = %s;" % self.int_expr())
            self.emit("throw \"end \" + last;")
        return "\n".join(self.lines) + "\n"


def run(exe, workdir, name):
    try:
        p = subprocess.run([exe, name], cwd=workdir, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
        return p.stdout + (b"" if p.returncode == 0 else b"<exit %d>" % p.returncode)
    except subprocess.TimeoutExpired:
        return b"<timeout>"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("runner")
    ap.add_argument("--reference", default=os.environ.get("SQREF", ""))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=200)
    ap.add_argument("--keep", default="")
    ap.add_argument("--all", action="store_true")
    a = ap.parse_args()
    if not a.reference or not os.access(a.reference, os.X_OK):
        print("difftest: reference interpreter not found (set SQREF or --reference); skipped")
        return 77
    features = {"table_iteration"} | set(EXTRA)
    if a.all:
        features |= LATER
    work = tempfile.mkdtemp(prefix="sqdiff")
    if a.keep:
        os.makedirs(a.keep, exist_ok=True)
    differ = 0
    try:
        for i in range(a.count):
            seed = a.seed * 1000003 + i
            text = Gen(random.Random(seed), features).program()
            name = "gen%d.nut" % seed
            with open(os.path.join(work, name), "w") as f:
                f.write(text)
            ours = run(os.path.abspath(a.runner), work, name)
            ref = run(os.path.abspath(a.reference), work, name)
            if ours != ref:
                differ += 1
                if a.keep:
                    shutil.copy(os.path.join(work, name), a.keep)
                    with open(os.path.join(a.keep, name[:-4] + ".out"), "wb") as f:
                        f.write(ref)
                    with open(os.path.join(a.keep, name[:-4] + ".actual"), "wb") as f:
                        f.write(ours)
                if differ <= 3:
                    print("differs: seed %d" % seed)
                    ol, rl = ours.splitlines(), ref.splitlines()
                    for j in range(max(len(ol), len(rl))):
                        o = ol[j] if j < len(ol) else b"<none>"
                        x = rl[j] if j < len(rl) else b"<none>"
                        if o != x:
                            print("  line %d\n  reference: %r\n  ours:      %r" % (j + 1, x, o))
                            break
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("difftest: %d scripts compared, %d differ" % (a.count, differ))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
