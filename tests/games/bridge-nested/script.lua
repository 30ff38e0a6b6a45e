-- While a popup is open, timers go on ticking and the main window's events
-- reach the game; a tick opens a second popup inside the first, and the
-- most recent showmsg returns first.
local record = io.open("record.txt", "w")
local function log(line)
  record:write(line, "\n")
  record:flush()
end

local ticks = 0
local popup_open = false
function OnBehaviorEvent(code, el)
  if code == 152 and popup_open and el.id == "replaced" then
    log("main window's page loaded while the popup is open")
  end
end
function GetTimerDelay(id) return 100 end
function OnTimer(id)
  if id == 2 then
    ticks = ticks + 1
    if ticks == 1 then p('<html id="replaced"><body><p>Main page</p></body></html>') end
  elseif id == 1 then
    timer.kill(1)
    log("first popup open, ticks so far " .. tostring(ticks > 0))
    window.msg_def_text("inner")
    log("second popup: [" .. showmsg("<html><body><p>Second</p></body></html>", "B", 200, 100, false) .. "]")
  end
end

p("<html><body><p>Main page</p></body></html>")
timer.create(100, 2)
timer.create(350, 1)
window.msg_def_text("outer")
popup_open = true
log("first popup: [" .. showmsg("<html><body><p>First</p></body></html>", "A", 300, 200, false) .. "]")
timer.kill(2)
log("ticks while open " .. tostring(ticks >= 3))
