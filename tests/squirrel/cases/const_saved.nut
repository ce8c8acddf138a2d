// Constants and enum members are fixed when a function is compiled: a function written to a file and
// loaded again keeps them, whatever the constant table holds by then, and loading it changes nothing there.
const K = 10;
const F = 2.5;
const S = "text";
const B = true;
enum E { A = 1, B = 2, C = "c" }
function f() { return K + " " + F + " " + S + " " + B + " " + E.B + " " + E.C; }
function g() { const K = 7; return K + E.A; }
writeclosuretofile("tmp_f.cnut", f);
writeclosuretofile("tmp_g.cnut", g);
local ct = getconsttable();
ct.K <- 100; ct.F <- 0.5; ct.S <- "changed"; ct.B <- false;
ct.E <- { A = 5, B = 50, C = "cc" };
print(loadfile("tmp_f.cnut")() + "\n");
print(loadfile("tmp_g.cnut")() + "\n");
print(f() + " | " + g() + "\n");
print(ct.K + " " + ct.E.B + "\n");
print(compilestring("return K + E.B;")() + "\n");
// enum names stand only before a member; unknown members are refused when compiling
foreach (src in ["return E;", "local m = E;", "return E[\"A\"];", "return typeof E;", "return E.X;",
                 "return E.A.B;", "return E\n.A;", "return ::E;", "function h(E) { return E; } return h(3);"]) {
    try { print(compilestring(src)() + "\n"); } catch (e) print("caught " + e + "\n");
}
local t = getconsttable().E;
t.A = 9;
print(compilestring("return E.A;")() + " " + loadfile("tmp_f.cnut")() + "\n");
setconsttable({});
print(loadfile("tmp_g.cnut")() + "\n");
foreach (name in ["tmp_f.cnut", "tmp_g.cnut"]) file(name, "w");
