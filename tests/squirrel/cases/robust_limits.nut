// Runaway recursion, impossible sizes and undefined arithmetic end in script errors, never in a crash.
function attempt(label, f) {
  try { f(); print(label + ": no error\n"); } catch (e) { print(label + ": " + e + "\n"); }
}
function down(n) { return down(n + 1) + 1; }
attempt("runaway recursion", @() down(0));
function through_native(n) { return [n].map(@(x) through_native(x + 1)); }
attempt("recursion through natives", @() through_native(0));
function gen_down() { yield down(0); }
attempt("recursion inside a generator", @() resume gen_down());
attempt("array(-1)", @() array(-1));
attempt("resize(-1)", @() [1, 2].resize(-1));
attempt("array(1 << 30)", @() array(1 << 30));
attempt("array(3e9)", @() array(3e9));
attempt("array(-1.5)", @() array(-1.5));
attempt("resize(1e20)", @() [].resize(1e20));
local hoard = [];
attempt("growing an array forever", function() { while (true) hoard.push(hoard.len()); });
hoard = null;
local wide = {};
attempt("growing a table forever", function() { for (local i = 0; ; i++) wide[i] <- i; });
wide = null;
local nest = [];
attempt("small arrays forever", function() { while (true) nest.push([1, 2, 3, 4]); });
nest = null;
attempt("memory is usable again", @() array(1000).len());
attempt("min / -1", @() -2147483648 / -1);
attempt("min % -1", @() -2147483648 % -1);
attempt("1 % 0", @() 1 % 0);
attempt("1.5 % 0", @() 1.5 % 0);
attempt("table % 1", @() {} % 1);
attempt("null % null", @() null % null);
attempt("suspend at top level", @() suspend(1));
attempt("newthread(print)", @() newthread(print));
local s = "0123456789abcdef";
attempt("doubling a string", function() { for (local i = 0; i < 40; i++) s += s; });
print("string stayed below the limit: " + (s.len() <= (1 << 26)) + "\n");
print("still running\n");
