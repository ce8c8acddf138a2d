// Which returns are tail calls: a lambda's body is one, a native returned inside foreach keeps the loop
// variables, and the top level of a script or of a dofile'd file keeps its frame.
function who() { return getstackinfos(2).func }
local lam = @(q) who()
function caller() { return lam(1) }
print(caller() + "\n")
function named(q) { return who() }
function caller2() { return named(1) }
print(caller2() + "\n")
local bad = @(q) q.nope
function c2() { local z = 3; return bad(1) }
try { c2.call(this) } catch (e) print(e + "\n")
function loop(arr) {
  local t = {}
  foreach (i, v in arr) {
    if (v == 2) return t.rawget("k")
  }
}
try { loop([1, 2, 3]) } catch (e) print(e + "\n")
try { loop.call(this, [1, 2, 3]) } catch (e) print(e + "\n")
local f = file("tmp_sub.nut", "wb")
foreach (c in "function boom(x) { local y = x; throw \"boom\" }\nlocal w = 5\nreturn boom(w)\n")
  f.writen(c, 'b')
f.close()
try { dofile.call(this, "tmp_sub.nut") } catch (e) print("dofile: " + e + "\n")
file("tmp_sub.nut", "wb").close()
function fails(x) { local inner = x; throw "boom " + x }
local top = 7
return fails(top)
