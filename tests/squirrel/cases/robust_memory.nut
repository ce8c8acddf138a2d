// A large but reasonable array fits under the default memory limit.
local a = array(8388608, 0)
a[8388607] = 7
print(a.len() + " " + a[8388607] + "\n")
a = null
local s = "x"
for (local i = 0; i < 24; i++) s += s
print(s.len() + "\n")
