-- A runtime error in the top-level chunk, with panicmessage defined first.
local record = io.open("record.txt", "w")
function panicmessage(text)
  record:write("panicmessage ", tostring(text), "\n")
  record:flush()
end
record:write("before\n")
record:flush()
error("the chunk failed")
record:write("after\n")
