-- Run by the program's own start-up with the GTK binding: the platform layer is in
-- place before the text's first statement. real_host.py checks the file it writes.
local f = assert(io.open("made\\by text.txt", "w"))
assert(f:write("a\nb\n"))
assert(f:close())
local names = {}
for name in lfs.dir("made\\") do names[#names + 1] = name end
assert(#names == 3, "the folder lists dots and the new file")
assert(lfs.attributes("made\\by text.txt", "mode") == "file")
assert(not pcall(function() for _ in lfs.dir(string.rep("x", 259)) do end end), "over-long listing refused")
