-- Two timers without GetTimerDelay: timer 7 first ticks after its own delay
-- and then every 500 ms; timer 0 (created with no id) likewise, and is killed
-- inside its third OnTimer. The walkthrough pins the tick times.
local record = io.open("record.txt", "w")
local function rec(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
  record:write(table.concat(parts, " "), "\n")
  record:flush()
end

local count = {[0] = 0, [7] = 0}
local function show() p("<p>t7=" .. count[7] .. " t0=" .. count[0] .. "</p>") end

function OnTimer(id)
  count[id] = count[id] + 1
  rec("tick", id, count[id])
  if id == 0 and count[0] == 3 then timer.kill(0) end
  if id == 7 and count[7] == 3 then timer.kill(7) end
  show()
end

rec("create gives", timer.create(1000, 7))
rec("create without an id gives", timer.create(300))
show()
