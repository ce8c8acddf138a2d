// Conversions between strings, floats and integers, including values outside the integer range.
local texts = ["1e2", "2.5e1", "3.5", "-3.5", "12abc", "12.5abc", " 12", "0x1f", "3e9", "99999999999",
               "-99999999999", "-0", "-0.0", "abc", "", "1e", "e5", ".5", "5.", "1E2", "+7", "0.1e", "-"];
foreach (s in texts) {
  local a, b;
  try { a = s.tointeger(); } catch (e) a = "error: " + e;
  try { b = s.tofloat(); } catch (e) b = "error: " + e;
  print("[" + s + "] " + a + " | " + b + " " + typeof b + "\n");
}
foreach (s in ["ff", "1e2", "777", "z"]) {
  try { print(s + " base 16: " + s.tointeger(16) + "\n"); } catch (e) print(s + " base 16: " + e + "\n");
}
local nan = (1e30 * 1e30) - (1e30 * 1e30);
foreach (f in [3e9, -3e9, 1e30, -1e30, 2147483647.0, -2147483648.0, 2.5e9, 1.99, -1.99, nan])
  print(f.tointeger() + " ");
print("\n");
