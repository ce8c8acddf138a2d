// Calling a thread that is not idle fails with a null error, and the thread stays as it was. An arity
// error when a thread starts is reported on the thread's empty stack, then raised to the caller.
function g(a) { local w = suspend(a); return w * 2; }
local t = newthread(g);
print(t.call(3) + " " + t.getstatus() + "\n");
try { t.call(4); } catch (e) print("call while suspended: " + e + "\n");
print(t.getstatus() + " " + t.wakeup(5) + " " + t.getstatus() + "\n");
local self;
self = newthread(function() { return self.call(); });
try { self.call(); } catch (e) print("call while running: " + e + "\n");
foreach (start in [@(u) u.call(), @(u) u.call(1, 2), @(u) u.call(1, 2, 3)]) {
    local u = newthread(g);
    try { start(u); } catch (e) print("arity: " + e + " " + u.getstatus() + "\n");
}
local v = newthread(function(...) { return vargv.len(); });
print(v.call(1, 2, 3) + "\n");
function main(x) { print("main ran\n"); }
