// Behaviours of the reference that surprise: delegation, metamethods, constants and classes.
local proto = { inherited = 1 };
local obj = { own = 2 }.setdelegate(proto);
print(("inherited" in obj) + " " + ("own" in obj) + " " + obj.inherited + "\n");
obj.inherited = 5;
print(proto.inherited + " " + obj.rawin("inherited") + "\n");
// _cmp only for the same type, == never uses it
class C { v = 0; constructor(x) { v = x; } function _cmp(o) { return v <=> o.v; } }
print((C(1) < C(2)) + " " + (C(1) == C(1)) + "\n");
try { print(C(1) < 1); } catch (e) { print("mixed: " + e + "\n"); }
// enum values count from zero regardless of explicit ones
enum Mixed { A = 10, B, C = "c", D }
print(Mixed.A + " " + Mixed.B + " " + Mixed.C + " " + Mixed.D + "\n");
// a const inside a function is global
function declare() { const INSIDE = 7; return INSIDE; }
print(declare() + " " + INSIDE + "\n");
// mutators return null
local arr = [3, 1, 2];
print((arr.append(4) == null) + " " + (arr.sort() == null) + " " + (arr.reverse() == null) + " " +
      ({}.rawset("k", 1) == null) + "\n");
// container defaults are shared by instances
class Bag { items = []; }
local b1 = Bag(), b2 = Bag();
b1.items.append("x");
print(b2.items.len() + "\n");
// _call gets the caller's this first
local callable = { _call = function(self, a) { return typeof self + " " + a; } };
local c = {}.setdelegate(callable);
print(c(5) + "\n");
// _get of a class sees global names used in its methods
class Dyn {
  function _get(k) { if (k == "virtual_global") return "from _get"; throw null; }
  function probe() { return virtual_global; }
  function uses_print() { return typeof print; }
}
print(Dyn().probe() + " " + Dyn().uses_print() + "\n");
// a local function cannot see its own name
local function self_ref() { return typeof self_ref; }
try { self_ref(); } catch (e) { print("local function: " + e + "\n"); }
// tail calls replace the caller's frame
function tail(n) { if (n == 0) return getstackinfos(2).func; return tail(n - 1); }
function starter() { return tail(3); }
print("caller seen from the tail call: " + starter() + "\n");
