// Base library details: strings compared and searched as C strings, weak references to weak
// references, class slots after the first instance, _newmember and `<-`, _nexti results.
function show(label, f) {
  try { local r = f(); print(label + ": " + typeof r + " " + r + "\n"); } catch (e) print(label + ": error " + e + "\n");
}
show("find past a zero byte", @() ("x\x00y").find("y"));
show("compare past a zero byte", @() "a\x00b" < "a\x00c");
show("length with a zero byte", @() "a\x00b".len());
show("weakref of a weakref", function() { local t = {}; local w = t.weakref(); return typeof w.weakref().ref(); });
show("rawset on an instantiated class", function() { class C { a = 1; } local i = C(); C.rawset("b", 2); return "b" in C; });
show("method after instantiation", function() { class C { a = 1; } local i = C(); C.rawset("m", @() 7); return i.m(); });
show("_newmember and <-", function() { class C { function _newmember(k, v, a, s) { ::seen <- k; } } C.x <- 5; return ("seen" in getroottable()) + " " + C.x; });
show("_newmember in a body", function() { class B { function _newmember(k, v, a, s) { ::seen2 <- k; } } class D extends B { y = 1; } return ::seen2; });
show("_nexti to a missing slot", function() { class C { function _nexti(i) { return 5; } } foreach (k in C()) return k; });
show("_nexti throwing", function() { class C { function _nexti(i) { throw "nx"; } } foreach (k in C()) {} });
show("_get throwing a value", function() { class C { function _get(k) { throw 42; } } return C().zz; });
show("_get throwing null", function() { class C { function _get(k) { throw null; } } return C().zz; });
