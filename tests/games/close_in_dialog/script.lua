-- The main window is destroyed while the script waits in a file dialog: the
-- process still ends.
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
local name = file.open("Waiting", "")
record:write("file.open gives [", name, "]\n")
record:flush()
