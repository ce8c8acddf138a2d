// Metamethods are kept apart from a class's members: not visible as slots, not visited by foreach,
// yet inherited and callable; the hidden foreach iterator shows where the next step resumes.
class C {
  a = 1; b = 2;
  function _tostring() { return "C!"; }
  function _nexti(i) { return i == null ? "a" : i == "a" ? "b" : null; }
  function f() {}
}
local s = "";
foreach (k, v in C) s += k + " ";
print("members: " + s + "\n");
print("rawin: " + C.rawin("_tostring") + ", in: " + ("_tostring" in C) + ", as text: " + C() + "\n");
try { print(C._tostring); } catch (e) print("C._tostring: " + e + "\n");
C._add <- function(o) { return "added " + o; };
print((C() + 1) + "\n");
class D extends C {}
print(D() + " " + (D() + 2) + "\n");
s = "";
foreach (k, v in C()) s += k + "=" + v + " ";
print("instance via _nexti: " + s + "\n");
function stop(container) {
  local n = 0;
  foreach (k, v in container) { n++; if (n == 2) throw "stop"; }
}
foreach (c in [[5, 6, 7], {a = 1, b = 2, c = 3}, "xyz", C()]) {
  try { stop.call(this, c); } catch (e) {}
}
