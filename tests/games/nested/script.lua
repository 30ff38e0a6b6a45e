-- A Lua error raised in OnTimer while the script waits in file.open under its
-- own pcall: the error reaches that pcall through the dialog's message loop,
-- and the game goes on with working dialogs and timers.
local record = io.open("record.txt", "w")
local function rec(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
  record:write(table.concat(parts, " "), "\n")
  record:flush()
end

function OnTimer(id)
  timer.kill(id)
  error("tick " .. id .. " failed")
end
timer.create(100, 1)
local ok, err = pcall(file.open, "Waiting", "")
rec("pcall gives", ok, err)

function OnTimer(id)
  timer.kill(id)
  rec("tick", id)
end
timer.create(50, 2)
local name = file.open("Again", "")
rec("the next dialog gives", name:match("[^/]*$"))
