// Forms the reference accepts and refuses, and the order in which compound assignments read their target.
function attempt(text) {
  try { compilestring(text, "form")(); } catch (e) print("  " + e + "\n");
}
foreach (text in [
  "::x <- 1; delete ::x; print(\"deleted: \" + !(\"x\" in getroottable()) + \"\\n\");",
  "class ::Name { a = 1; } print(\"root class: \" + Name().a + \"\\n\");",
  "print(\"dots: \" + 1.2.3 + \" \" + 1.5e3.4 + \"\\n\");",
  "local i = 0; do i++; while (i < 3);",
  "local i = 0; do i++ while (i < 3); print(\"do without semicolon: \" + i + \"\\n\");",
  "class C { a = 1, b = 2 }",
  "local a = 1\n[1, 2].len();",
  "function f(a = 1, ...) { return a; }",
  "local K = 1; class K {}",
  "enum E { A, B } print(E.C);",
  "enum E2 { A = 1, B } print(\"enum: \" + E2.B + \"\\n\");",
  "class B { function f() { return ::g(); } } function g() { return this == getroottable(); } print(\"::g this: \" + B().f() + \"\\n\");",
]) attempt(text);
local x = 1; x += x++;
local t = {a = 1}; t.a += t.a++;
local arr = [1]; arr[0] += arr[0]++;
local t2 = {a = 1}; t2.a *= (t2.a = 5);
print("compound: " + x + " " + t.a + " " + arr[0] + " " + t2.a + "\n");
