// Growth: threads created, called and resumed to the end.
local n = 800 * SCALE
function body(x) {
  local y = suspend(x + 1)
  return x + y
}
local sum = 0
for (local i = 0; i < n; i++) {
  local th = newthread(body)
  sum += th.call(i)
  sum += th.wakeup(2)
}
print("thread growth " + n + " " + sum + "\n")
