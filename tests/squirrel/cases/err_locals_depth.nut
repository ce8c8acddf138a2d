// Only the nine innermost frames list their locals in an error report.
function f(n) { local x = n * 2; if (n == 0) throw "bottom"; return 1 + f(n - 1); }
f(14);
