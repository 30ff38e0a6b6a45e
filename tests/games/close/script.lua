-- window.close returns after OnDestroy has run; the window is then gone.
local record = io.open("record.txt", "w")
local function rec(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
  record:write(table.concat(parts, " "), "\n")
  record:flush()
end

local destroyed = 0
function OnDestroy()
  destroyed = destroyed + 1
  rec("OnDestroy", destroyed)
end

function OnTimer(id)
  timer.kill(id)
  rec("before close")
  rec("close gives", select("#", window.close()))
  rec("after close, window.get gives", window.get())
  -- Nothing acts on a window that is gone.
  window.set(5, 5)
  window.close()
  rec("done")
end

timer.create(100, 1)
