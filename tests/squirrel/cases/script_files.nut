// Script files in UTF-16 with a byte-order mark, and compiled files from elsewhere.
local NAME = "tmp_script_files.nut";
function write_bytes(bytes) {
  local f = file(NAME, "wb");
  foreach (b in bytes) f.writen(b, 'b');
  f.close();
}
function utf16(text, little) {
  local out = little ? [0xFF, 0xFE] : [0xFE, 0xFF];
  foreach (c in text) {
    if (little) { out.append(c & 0xFF); out.append(0); } else { out.append(0); out.append(c & 0xFF); }
  }
  return out;
}
write_bytes(utf16("return \"utf-16 le\";", true));
print(dofile(NAME) + "\n");
write_bytes(utf16("return \"utf-16 be\";", false));
print(dofile(NAME) + "\n");
// a character beyond ASCII in UTF-16 becomes its UTF-8 bytes
local text = utf16("return \"?\".len();", true);
text[18] = 0xE9;
write_bytes(text);
print("bytes of e-acute read from UTF-16: " + dofile(NAME) + "\n");
// a compiled file that another implementation wrote is refused, not misread
write_bytes([0xFA, 0xFA, 'R', 'I', 'Q', 'S', 1, 0, 0, 0, 8, 0, 0, 0]);
try { loadfile(NAME); } catch (e) { print("foreign compiled file refused\n"); }
// a damaged file of our own format is refused as well
write_bytes([0xFA, 0xFA, 'Z', 'R', 'S', 'Q', 1, 0, 0, 0, 0, 0]);
try { loadfile(NAME); } catch (e) { print("damaged compiled file refused\n"); }
// round trip of a nested function
function outer() { return function(a) { return a * 3; }; }
writeclosuretofile(NAME, outer());
print(loadfile(NAME)(14) + "\n");
file(NAME, "wb").close();
