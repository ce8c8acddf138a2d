// Growth: recursion whose depth grows with the size.
local depth = 100 * SCALE
function down(k) { return k == 0 ? 0 : 1 + down(k - 1) }
local sum = 0
for (local i = 0; i < 2000; i++)
  sum += down(depth)
print("recursion growth " + depth + " " + sum + "\n")
