// The debug hook sees the return of every script function that returns while it is set, also of those
// already running when it was set; a compiled buffer is called at its first token's line and returns
// at its last line, the script itself included (its return comes after the report of an escaping error).
function show(t, src, line, name) { print(t.tochar() + line + ":" + name + " "); }
function setsHook() {
    setdebughook(show);
    return 1;
}
function clearsHook() { setdebughook(null); return 2; }
setsHook(); print("\n");
clearsHook(); print("\n");
setdebughook(show);
foreach (src in ["", "\n\n", "\n\n  // comment\n", "  \n\n  local x = 1; // c\n\n", "return 1;\n\nlocal y;"])
    compilestring(src, "buf")();
print("\n");
local t = newthread(function() { setdebughook(function(t, s, l, n) { print("T" + t.tochar() + l + " "); }); suspend(); return 1; });
t.call(); print("|"); t.wakeup(); print("\n");
function thrower() { throw "up"; }
function catcher() { try { thrower(); } catch (e) print("caught " + e + " "); }
catcher(); print("\n");
throw "escapes";
