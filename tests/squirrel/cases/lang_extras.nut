// Literals, deletion of globals, late methods, closure roots and long tail-call chains.
print(08 + " " + 010 + " " + 0x10 + " " + 'A' + "\n");
try { compilestring("local n = 019;"); } catch (e) { print("019: " + e + "\n"); }
// delete of a plain name removes the slot from this
::scratch <- 1;
print(("scratch" in getroottable()) + " ");
delete scratch;
print(("scratch" in getroottable()) + "\n");
// methods and statics may still be added after the first instance, fields may not
class Late { field = 1; }
local inst = Late();
Late.later <- function() { return "added later"; };
print(inst.later() + "\n");
try { Late.other <- 5; } catch (e) { print("field after instance: " + e + "\n"); }
Late.newmember("counter", 0, null, true);
print("static after instance: " + Late.counter + "\n");
try { Late.counter = 1; } catch (e) { print("statics are read-only: " + e + "\n"); }
// a closure keeps the root table it was made with; setroot replaces it
local sandbox = { value = "sandbox value" };
::value <- "root value";
function read_value() { return ::value; }
print(read_value() + " | " + (read_value.getroot() == getroottable()) + "\n");
read_value.setroot(sandbox);
print(read_value() + " | " + (read_value.getroot() == sandbox) + "\n");
// a long chain of tail calls needs no stack
function countdown(n) { if (n == 0) return "done"; return countdown(n - 1); }
print(countdown(300000) + "\n");
