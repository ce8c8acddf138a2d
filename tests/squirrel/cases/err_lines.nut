// Runtime errors report the line where the statement began; a for step reports the last statement of
// the loop body, a do-while condition too, and a lambda the line where it ends.
local steps = [
  function() {
    local x = 1;
    local r = x +
      null;
  },
  function() {
    for (local i = 0; i < 3;
         i += null) {
      print("");
    }
  },
  function() {
    local i = 0;
    do {
      i++;
      print("");
    } while (i + null);
  },
  function() {
    local t = {
      x = 1,
      y = null + 1
    };
  },
  function() {
    local q = [1,
      2][
      5];
  },
  function() {
    local f = @(x)
       x +
       null;
    f(1);
  },
  function() {
    local x = 2;
    switch (x) {
      case 1:
        print("");
      case 2 +
         null:
         break;
    }
  },
];
// call() prints the whole report even though the error is caught here
foreach (f in steps) try { f.call(this); } catch (e) {}
