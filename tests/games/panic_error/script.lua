-- panicmessage itself fails: it is called once, and the process ends.
local record = io.open("record.txt", "w")
function panicmessage(text)
  record:write("panicmessage ", tostring(text), "\n")
  record:flush()
  error("panicmessage failed too")
end
error("first error")
