// Floats compare bit for bit among themselves (0.0 and -0.0 differ, NaN equals NaN) and by value with integers.
local z = 0.0, nz = -0.0, nan = (1e30 * 1e30) * 0.0, inf = 1e30 * 1e30
local vals = [z, nz, nan, inf, 0, 1, 1.0]
foreach (a in vals) {
  local line = ""
  foreach (b in vals)
    line += (a == b ? "T" : "F") + (a != b ? "T" : "F") + (a <=> b) + (a < b ? "<" : "") + (a <= b ? "l" : "") +
            (a > b ? ">" : "") + (a >= b ? "g" : "") + " "
  print(line + "\n")
}
local t = {}
t[z] <- "z"; t[nz] <- "nz"; t[nan] <- "nan"
print(t.len() + " " + t[0.0] + " " + t[-0.0] + " " + t[nan] + " " + (nz in t) + " " + t.rawin(nan) + "\n")
try { print(t[0] + "\n") } catch (e) print(e + "\n")
delete t[nz]
print(t.len() + " " + ("" + t.rawget(z)) + "\n")
print([z, nz, nan].find(nan) + " " + [z, nz, nan].find(nz) + " " + [z, nz].find(0) + " " + [nz, z].find(0.0) + "\n")
foreach (v in [z, nz, nan, 0]) {
  switch (v) {
    case 0.0: print("case 0.0\n"); break
    case -0.0: print("case -0.0\n"); break
    case nan: print("case nan\n"); break
    default: print("default\n")
  }
}
print((nz == 0) + " " + (0 == nz) + " " + (z == 0) + " " + (nan == 0) + "\n")
