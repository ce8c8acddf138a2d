// How values appear inside error messages: floats with more digits, long strings cut, null in text.
local t = {};
foreach (k in [3e9, 0.1, 1.5, 1e-5, 123456789.0, 1.0 / 3, 1e20, "short",
               "a very long key that goes on and on and on and on and on and on and on"]) {
  try { t[k]; } catch (e) print(e + "\n");
  try { k < [] } catch (e) print(e + "\n");
}
print("x" + null + " " + (null + "y") + "\n");
print("".find("") + " " + "abc".find("") + " " + "abc".find("", 3) + " " + "abc".find("c", 2) + "\n");
