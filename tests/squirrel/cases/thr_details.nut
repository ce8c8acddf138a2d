// Threads: suspend without a value hands over suspend's `this`, wakeupthrow with rethrow off keeps the
// error in the thread, a thread calling itself fails with null, a suspended thread's stack can be read,
// and a tail call to a native keeps the caller's frame in the report.
function worker(a) {
  local x = suspend();
  print("got " + x + "\n");
  local y = suspend(a * 2);
  print("got " + y + "\n");
  return "done";
}
local t = newthread(worker);
print((t.call(5) == getroottable()) + " " + t.getstatus() + "\n");
print(t.wakeup("w1") + "\n");
print(t.wakeup() + " " + t.getstatus() + "\n");
local t2 = newthread(function() { suspend(1); throw "inner"; });
t2.call();
try { print("returned " + t2.wakeupthrow("thrown", false) + "\n"); } catch (e) print("caught " + e + "\n");
print(t2.getstatus() + "\n");
local t3 = newthread(function() { try { suspend(1); } catch (e) { print("in thread: " + e + "\n"); return 7; } });
t3.call();
print(t3.wakeupthrow("x2") + "\n");
local t4;
t4 = newthread(function() { return t4.call(); });
try { t4.call(); } catch (e) print("self: " + e + "\n");
local t5 = newthread(function(p) { local q = p + 1; suspend(q); });
t5.call(10);
local si = t5.getstackinfos(0);
print(si.func + " " + si.line + " q=" + si.locals.q + " p=" + si.locals.p + "\n");
print(t5.getstackinfos(1) + "\n");
print(null); print("\n");
