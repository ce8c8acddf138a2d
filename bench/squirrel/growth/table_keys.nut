// Growth: a table filled with integer and string keys, read back and emptied.
local n = 8000 * SCALE
local t = {}
for (local i = 0; i < n; i++) {
  t[i] <- i
  t["k" + i] <- i
}
local sum = 0
for (local i = 0; i < n; i++)
  sum += t[i] + t["k" + i]
foreach (k, v in t)
  sum += v
for (local i = 0; i < n; i++)
  delete t[i]
print("table growth " + t.len() + " " + sum + "\n")
