// Growth: an array filled by push and emptied by remove(0).
local n = 8000 * SCALE
local a = []
for (local i = 0; i < n; i++)
  a.push(i)
local sum = 0
while (a.len() > 0)
  sum += a.remove(0)
print("array growth " + n + " " + sum + "\n")
