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
-- The page holds an image, so the process ends with a document and its
-- image still in use.
p('<img src="dot.png">')
timer.create(100, 3)
