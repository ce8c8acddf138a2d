// Argument counts: classes without a constructor ignore arguments, call/pcall need a `this`.
class P { x = 0 }
local p = P(1, 2)
print(p.x + " " + P().x + "\n")
class Q extends P {}
print(Q("a").x + "\n")
class R { x = 0; constructor(a) { x = a } }
try { R() } catch (e) print("R(): " + e + "\n")
try { R(1, 2) } catch (e) print("R(1, 2): " + e + "\n")
function f() { return "f" }
foreach (name, g in { call = @() f.call(), pcall = @() f.pcall(), ncall = @() print.call(), npcall = @() print.pcall(),
                      call1 = @() f.call(this), pcall1 = @() f.pcall(this) }) {
  try { print(name + ": " + g() + "\n") } catch (e) print(name + ": " + e + "\n")
}
local t = {}
try { t.rawset(null, 1) } catch (e) print("rawset: " + e + "\n")
t[null] = 1
print(t.len() + "\n")
// rawcall is an ordinary name
local rawcall = 5
print(rawcall + "\n")
function rawcall2(rawcall) { return rawcall * 2 }
print(rawcall2(4) + "\n")
local o = { rawcall = 7 }
print(o.rawcall + "\n")
