// Errors inside dofile reach the error handler even under a try; a host main that needs parameters
// fails with a report whose call stack is empty.
writeclosuretofile("tmp_sub.cnut", function() { local z = 3; throw "in dofile"; });
seterrorhandler(function(e) { print("handler: " + e + "\n"); });
try { dofile("tmp_sub.cnut"); } catch (e) print("caught " + e + "\n");
seterrorhandler(function(e) { print("second handler: " + e + "\n"); });
try { dofile("tmp_sub.cnut"); } catch (e) print("caught again " + e + "\n");
local f = file("tmp_sub.cnut", "w");
f.close();
function main(a, b) { return a + b; }
