// ++ and -- on something that is not a variable or slot.
local texts = ["local a = (--5);", "local a = --5   ;", "local a = --foo();", "local a = (5)++ ;",
               "local a = 5++;", "local x = 1;\nlocal a = (--5);", "local x = 1;\n    (5)++ ;", "local a = --5"];
foreach (s in texts) {
  try { compilestring(s, "incdec"); print("compiled\n"); } catch (e) print(e + "\n");
}
