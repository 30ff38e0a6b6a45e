-- Does not load: the chunk never runs.
local record = io.open("record.txt", "w")
record:write("ran\n")
this is not Lua
