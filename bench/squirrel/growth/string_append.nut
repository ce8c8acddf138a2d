// Growth: one-character appends to a string, then reading it back by index, find and as table keys.
local n = 8000 * SCALE
local s = ""
for (local i = 0; i < n; i++)
  s += "x"
local sum = 0
for (local i = 0; i < n; i += 7)
  sum += s[i]
local found = 0
for (local i = 0; i < 64; i++)
  found += s.find("y", i) == null ? 1 : 0
local t = {}
for (local i = 0; i < 64; i++)
  t[s.slice(0, n - i)] <- i
print("string growth " + s.len() + " " + sum + " " + found + " " + t.len() + "\n")
