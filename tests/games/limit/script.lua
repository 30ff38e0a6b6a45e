-- A timer that never stops: kestro-run closes the window once the clock
-- would pass --limit-ms.
local record = io.open("record.txt", "w")
local ticks = 0
function OnTimer() ticks = ticks + 1 end
function OnDestroy()
  record:write("OnDestroy after ", ticks, " ticks\n")
  record:flush()
end
timer.create(500, 1)
