// collectgarbage counts cycles through generators, threads, closures, classes and weak references as
// the reference does: a weak reference is no collectable of its own, and a generator freed on the way
// leaves its function to be counted.
function gf(x, y) { yield x; }
local makers = [
    ["class", function() { local c = class { me = null; }; c.x <- c; }],
    ["instance of a cycle class", function() { local c = class { me = null; }; local i = c(); i.me = i; }],
    ["generator of a global function", function() { local t = {}, u = {}; local g = gf(t, u); u.g <- g; t.g <- g; }],
    ["generator of a literal", function() { local t = {}; local g = (function(x) { yield x; })(t); t.g <- g; }],
    ["generator holding an outer", function() { local t = {}; local g = (function() { yield t; })(); t.g <- g; }],
    ["generator of two", function() { local t = {}, u = []; local g = (function(x, y) { yield x; })(t, u); t.g <- g; u.push(t); }],
    ["finished generator", function() { local t = {}; local g = (function(x) { yield x; })(t); t.g <- g; resume g; resume g; }],
    ["thread", function() { local t = {}; local th = newthread(function() { return 1; }); t.th <- th; t.me <- t; }],
    ["suspended thread", function() { local t = {}; local th = newthread(function(a) { suspend(a); }); th.call(t); t.th <- th; }],
    ["outer", function() { local a = {}; a.f <- function() { return a; }; }],
    ["weak reference to itself", function() { local a = {}; a.w <- a.weakref(); a.me <- a; }],
    ["weak references across", function() { local a = {}, b = {}; a.w <- b.weakref(); b.w <- a.weakref(); a.b <- b; b.a <- a; }],
    ["delegate", function() { local a = {}; local b = {}; a.setdelegate(b); b.a <- a; }],
    ["bound environment", function() { local a = {}; a.f <- (function() { return this; }).bindenv(a); }],
    ["arrays", function() { local a = []; for (local i = 0; i < 5; i++) a.push([a]); }],
];
collectgarbage();
foreach (m in makers) {
    m[1]();
    local x = 1, y = 2, z = 3, w = 4;
    print(m[0] + ": " + collectgarbage() + "\n");
}
