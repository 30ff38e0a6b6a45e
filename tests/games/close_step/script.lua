-- The player closes the window with Alt+F4 while a timer runs: OnDestroy
-- runs once, at once.
local record = io.open("record.txt", "w")
local ticks = 0
function OnTimer() ticks = ticks + 1 end
function OnDestroy()
  record:write("OnDestroy after ", ticks, " ticks\n")
  record:flush()
end
p("<p>Press Alt+F4</p>")
timer.create(500, 1)
