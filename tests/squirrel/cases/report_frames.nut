// What the runtime-error report shows: call() frames, caught errors, threads and tail calls.
function inner(x) { local f = 0.1; throw "inner failed " + x; }
// call() reports even though the caller catches the error
try { inner.call(this, 1); } catch (e) { print("caught after call(): " + e + "\n"); }
// pcall() does not report
try { inner.pcall(this, 2); } catch (e) { print("caught after pcall(): " + e + "\n"); }
// plain calls inside try do not report
try { inner(3); } catch (e) { print("caught plain: " + e + "\n"); }
// a thread reports only its own frames
local t = newthread(function(a) { local in_thread = a; return inner(a); });
try { t.call(4); } catch (e) { print("caught from thread: " + e + "\n"); }
