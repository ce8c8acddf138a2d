// collectgarbage() frees cycles that reference counting alone cannot.
function make_cycles(n) {
  for (local i = 0; i < n; i++) {
    local a = {}, b = [a];
    a.other <- b;
    a.self <- a;
  }
}
make_cycles(10);
print("freed at least 20: " + (collectgarbage() >= 20) + "\n");
print("nothing left: " + collectgarbage() + "\n");
// a weak reference to a member of a cycle dies with the cycle
local w;
function cycle_with_weak() {
  local c = { name = "cyclic" };
  c.me <- c;
  w = c.weakref();
}
cycle_with_weak();
print("before collection: " + (w.ref() == null ? "dead" : w.ref().name) + "\n");
collectgarbage();
print("after collection: " + (w.ref() == null ? "dead" : w.ref().name) + "\n");
// reachable structures survive
local keep = { list = [] };
keep.list.append(keep);
collectgarbage();
print("kept: " + (keep.list[0] == keep) + "\n");
// closures that capture themselves
local function counter() {
  local count = 0;
  local f;
  f = function() { count++; return f; };
  return f;
}
counter()()();
print("closure cycle freed: " + (collectgarbage() > 0) + "\n");
