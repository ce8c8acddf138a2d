// A thread runs a native function as well as a script one; a native's arity error goes to the caller
// alone, reported once.
local t = newthread(print);
t.call("printed ");
print(t.getstatus() + "\n");
print((newthread(getroottable).call() == getroottable()) + " " + newthread(type).call(1.5) + "\n");
foreach (start in [@() newthread(print).call(), @() newthread(array).call(1, 2, 3, 4)]) {
    try { start(); } catch (e) print("caught " + e + "\n");
}
try { newthread(1); } catch (e) print("caught " + e + "\n");
newthread(print).call();
