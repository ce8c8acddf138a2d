// Objects of one kind without _cmp compare by identity instead of raising; mixed kinds still raise.
class A {}
local a = A(), b = A();
foreach (pair in [[a, b], [{}, {}], [[], []], [A, A], [print, print], [@() 1, @() 2]]) {
  local x = pair[0], y = pair[1];
  print(typeof (x < y) + " " + ((x <=> y) == -(y <=> x)) + " " + (x <=> x) + "\n");
}
foreach (f in [@() 1 < "a", @() {} < 1, @() a < {}]) {
  try { f(); } catch (e) print(e + "\n");
}
