// A function has 256 stack slots for this, its parameters, its locals and the temporaries its
// expressions need; compiling one that needs more is refused (parameters alone never are). For each
// body: the most parameters a function can have and still compile it, and the message past that.
function compiles(nparams, body) {
    local src = "function f(";
    for (local i = 0; i < nparams; i++)
        src += (i ? ", p" : "p") + i;
    try { compilestring(src + ") { " + body + " }"); } catch (e) return e;
    return null;
}
foreach (body in ["p0;", "return p0;", "x;", "local x = 1;", "local x;", "local x = p0, y = p1;",
                  "return p0 + p1;", "return 1 + 2 + 3;", "return 1 + (2 + (3 + 4));", "return -p0;",
                  "return p0 ? 1 : 2;", "return p0 ? p1 : 2;", "return p0 && p1 && p2;", "return p0 == 1 || p1 == 2;",
                  "gf();", "gf(1);", "gf(p0, p1);", "gf(gf(1));", "gf(1)(2);", "p0();", "p0.m();", "p0.m(1);",
                  "g.m();", "p0.a;", "g.a;", "p0.a.b;", "p0[\"a\"];", "p0[p1];", "p0.a = 5;", "g.a = 1;", "p0[p1] = 1;",
                  "p0 = 5;", "p0 = p1;", "p0 += 1;", "p0++;", "p0.a++;", "g = 1;", "p0.a <- 1;", "delete p0.a;",
                  "return ::g;", "return [1, 2];", "return [p0, p1];", "return {a = 1};", "return {a = p0, [p1] = 2};",
                  "return { function m() {}, b = 1 };", "return function() {};", "return @(x) x;", "return typeof p0;",
                  "return p0 instanceof g;", "return \"a\" in p0;", "return this;", "return base;",
                  "for (local i = 0; i < 2; i++) p0 = i;", "foreach (k, v in p0) p1 = k;",
                  "do { p0--; } while (p0 > 0);", "class C { a = 1; }", "class C extends g { a = 1; }",
                  "class p0.C { a = 1; }", "return class { a = 1; function m() {} };", "function h() {}",
                  "function p0::h() {}", "local function h() {}"]) {
    local n = 256;
    local e;
    while (n > 240 && (e = compiles(n, body)) != null)
        n--;
    print(body + " " + n + " | " + compiles(n + 1, body) + "\n");
}
