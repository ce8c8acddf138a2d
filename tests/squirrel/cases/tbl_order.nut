// Tables and classes are visited in the order of their slots, which follows the keys' hashes.
function show(label, t) { local s = label + ":"; foreach (k, v in t) s += " " + k; print(s + "\n"); }
show("literal", {alpha = 1, beta = 2, gamma = 3, delta = 4, epsilon = 5, zeta = 6, eta = 7, theta = 8, iota = 9});
local grown = {};
foreach (k in ["q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "a", "s", "d", "f"]) grown[k] <- 1;
show("grown", grown);
show("clone", clone grown);
local ints = {};
foreach (k in [5, 3, 9, 1, 7, 0, 2, 17, -1, -2, 100, 33]) ints[k] <- 1;
show("integers", ints);
show("mixed", {[1.5] = 1, [2.5] = 2, [0.5] = 3, [true] = 4, [false] = 5, ["1"] = 6, [-2.5] = 7});
class Base { x = 1; y = 2; function f() {} function g() {} static s = 3; zz = 4; }
class Derived extends Base { w = 5; function h() {} }
show("class", Base);
show("derived", Derived);
local shrinking = clone grown;
foreach (k in ["q", "w", "e", "r", "t", "y", "u", "i", "o", "p"]) delete shrinking[k];
show("after deleting most", shrinking);
shrinking.z <- 1; shrinking.x <- 2;
show("refilled", shrinking);
local seen = "";
foreach (k, v in grown) { if (k == "e" || k == "y") delete grown[k]; seen += k; }
print("deleting while visiting: " + seen + "\n");
show("afterwards", grown);
local chain = {};
foreach (k in [1, 5, 9]) chain[k] <- 1;
delete chain[1]; chain[2] <- 1; chain[6] <- 1;
show("chained", chain);
