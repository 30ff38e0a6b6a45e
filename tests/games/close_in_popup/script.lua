-- The main window is destroyed while a message popup's loop runs: showmsg
-- returns, and the process still ends.
local record = io.open("record.txt", "w")
function OnDestroy()
  record:write("OnDestroy\n")
  record:flush()
end
function OnTimer(id)
  timer.kill(id)
  window.close()
end
timer.create(100, 1)
showmsg("<p>Waiting</p>", "Popup", 300, 200)
record:write("showmsg returned\n")
record:flush()
