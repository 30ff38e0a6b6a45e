-- An error raised in a handler the host called is unprotected as well.
local record = io.open("record.txt", "w")
function panicmessage(text)
  record:write("panicmessage ", tostring(text), "\n")
  record:flush()
end
function OnTimer(id)
  record:write("tick ", id, "\n")
  error("tick " .. id .. " failed")
end
timer.create(100, 3)
