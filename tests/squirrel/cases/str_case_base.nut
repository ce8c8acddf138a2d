// String to integer with a base (0 detects it; an 'e' that is not a digit of the base marks a float), and
// tolower/toupper over a range.
foreach (s in ["0x1F", "1e5", "1E5", "12", "017", "-0x10", "1.5", ".5", "-1.5e1", "abc", "  12", "0b11", "1e5x",
               "e5", "99999999999", "1f"]) {
  local line = s + ":"
  foreach (b in [null, 0, 1, 2, 8, 10, 14, 15, 16, 36, 37, -1]) {
    try { line += " " + (b == null ? s.tointeger() : s.tointeger(b)) } catch (e) line += " !" + e
  }
  print(line + "\n")
}
foreach (args in [[], [1, 3], [2], [-2], [0, 0], [3, 1], [0, 10], [-10], [1, null], [2, -1], [6], [7], [1.5], ["a"]]) {
  local a = ["ABCDEF"]
  a.extend(args)
  local line = ""
  try { line += "ABCDEF".tolower.acall(a) } catch (e) line += "! " + e
  a[0] = "abcdef"
  try { line += " " + "abcdef".toupper.acall(a) } catch (e) line += " ! " + e
  print(line + "\n")
}
