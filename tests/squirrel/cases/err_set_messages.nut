// Assignments that find no slot: a _set throwing null, names set with a scalar, array or class as `this`,
// arrays indexed with non-integers.
class C { function _set(k, v) { throw null } function _get(k) { throw null } }
local c = C()
try { c.x = 1 } catch (e) print("set: " + e + "\n")
try { print(c.y) } catch (e) print("get: " + e + "\n")
local d = {}.setdelegate({ _set = function(k, v) { throw null } })
try { d.x = 1 } catch (e) print("table set: " + e + "\n")
class E { function _set(k, v) { throw "no " + k } }
try { E().q = 1 } catch (e) print("throwing set: " + e + "\n")
zz <- 0
function g() { zz = 1; return zz }
function h() { yy = 1 }
class K {}
foreach (self in [[1], 5, "s", null, 1.5, true, K, g, K(), {}]) {
  try { print(typeof self + ": " + g.call(self) + "\n") } catch (e) print(typeof self + ": " + e + "\n")
  try { h.call(self) } catch (e) print(typeof self + ": " + e + "\n")
}
local a = [1, 2]
foreach (k in ["x", 1.5, null, true, 5, -1]) {
  try { a[k] = 3; print("ok " + a[1] + "\n") } catch (e) print("array [" + k + "]: " + e + "\n")
}
function last() { local q = [0]; q["k"] = 1 }
last()
