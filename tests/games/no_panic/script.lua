-- A runtime error with no panicmessage.
local t = nil
t.field = 1
