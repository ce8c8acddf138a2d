// foreach over a plain local reads the local again at every step; any other container is read once.
local a = [1, 2, 3]
foreach (v in a) {
  print(v + "\n")
  if (v == 1) a = [10, 20, 30, 40]
}
local t = [1, 2]
foreach (i, v in t) { print(i + ":" + v + "\n"); if (i == 0) t = "xyz" }
g <- [1, 2, 3]
foreach (v in g) { print(v + "\n"); g = [7, 8, 9, 10] }
local h = { a = 1 }
foreach (k, v in h) { print(k + "=" + v + "\n"); h = [5, 6, 7] }
local o = { x = [1, 2] }
foreach (v in o.x) { print(v + "\n"); o.x = [3, 4, 5] }
local shrink = [1, 2, 3, 4]
foreach (v in shrink) { print(v + "\n"); shrink = [9] }
local n = [1, 2]
foreach (v in n) { print(v + "\n"); n = null }
