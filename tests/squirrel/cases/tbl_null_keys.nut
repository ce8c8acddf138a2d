// Null as a key: each table operation has its own outcome.
local t = {};
local ops = [
  ["t[null] <- 1", @() t[null] <- 1], ["t[null] = 1", @() t[null] = 1], ["rawset", @() t.rawset(null, 1)],
  ["t[null]", @() t[null]], ["rawget", @() t.rawget(null)], ["delete", @() delete t[null]],
  ["rawdelete", @() t.rawdelete(null)],
];
foreach (op in ops) {
  try { op[1](); print(op[0] + ": ok\n"); } catch (e) print(op[0] + ": " + e + "\n");
}
print("len " + t.len() + "\n");
foreach (f in [print, [].push, "".slice, array]) {
  local i = f.getinfos();
  print(i.name + " " + i.paramscheck + " " + (i.typecheck == null ? "no types" : i.typecheck.len() + " types") + "\n");
}
