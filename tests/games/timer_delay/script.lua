-- GetTimerDelay sets the wait until the very next tick, and is asked before
-- OnTimer runs. A timer.create inside OnTimer overrides the delay just set.
local record = io.open("record.txt", "w")
local function rec(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
  record:write(table.concat(parts, " "), "\n")
  record:flush()
end

local delays = {2000, 300, 700, 5000}
local asked, ticks = 0, 0

function GetTimerDelay(id)
  asked = asked + 1
  rec("GetTimerDelay", id, asked)
  -- Only the first result is used.
  return delays[asked], "ignored"
end

function OnTimer(id)
  ticks = ticks + 1
  rec("OnTimer", id, ticks)
  p("<p>n=" .. ticks .. "</p>")
  if ticks == 4 then timer.create(50, id) end
  if ticks == 5 then timer.kill(id) end
end

timer.create(100, 9)
p("<p>n=0</p>")
