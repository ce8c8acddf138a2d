// Sorting follows the reference's heap sort: the comparator calls it makes, where equal keys end up,
// float results counted by their integer part, and comparators that put an element before itself.
function trace(label, arr, f) {
  local log = "";
  try {
    arr.sort(function(a, b) { log += a + "" + b + " "; return f(a, b); });
    print(label + ": " + log + "=> " + arr.reduce(@(p, c) p + "" + c) + "\n");
  } catch (e) {
    print(label + ": " + log + "=> " + e + "\n");
  }
}
local asc = @(a, b) a <=> b;
trace("three", [3, 1, 2], asc);
trace("sorted", [1, 2, 3, 4], asc);
trace("reversed", [4, 3, 2, 1], asc);
trace("five", [5, 1, 4, 2, 3], asc);
trace("always 1", [3, 1, 2], @(a, b) 1);
trace("always -1", [3, 1, 2], @(a, b) -1);
trace("half", [3, 1, 2], @(a, b) 0.5);
trace("text", [3, 1], @(a, b) "x");
local pairs = [[1, "a"], [0, "b"], [1, "c"], [0, "d"], [1, "e"], [0, "f"], [2, "g"], [0, "h"]];
pairs.sort(@(x, y) x[0] <=> y[0]);
print("equal keys: " + pairs.map(@(p) p[1]).reduce(@(a, b) a + b) + "\n");
local words = ["pear", "fig", "apple", "kiwi", "date", "plum", "lime"];
words.sort();
print(words.reduce(@(a, b) a + " " + b) + "\n");
words.sort(@(a, b) a.len() <=> b.len());
print(words.reduce(@(a, b) a + " " + b) + "\n");
try { [1, "a", 2].sort(); } catch (e) print(e + "\n");
try { [2, 1].sort(function(a, b) { throw [1]; }); } catch (e) print(e + "\n");
class W { v = 0; constructor(x) { v = x; } function _cmp(o) { return v - o.v; } }
local ws = [W(3), W(1), W(2), W(1)];
ws.sort();
print(ws.map(@(w) w.v).reduce(@(a, b) a + "" + b) + " " + (W(2) < W(3)) + " " + (W(2) <= W(1)) + "\n");
class F { v = 0; constructor(x) { v = x; } function _cmp(o) { return (v - o.v) * 0.75; } }
try { print(F(1) < F(2)); } catch (e) print(e + "\n");
try { [F(2), F(1)].sort(); } catch (e) print(e + "\n");
