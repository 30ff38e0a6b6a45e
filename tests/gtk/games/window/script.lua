-- Played in a real window by tests/gtk/play_window_game.sh, which drives
-- it with xdotool: a link click, an answer typed into a popup, a file
-- picked in the Open dialog while a timer ticks, then Alt+F4. Each step is
-- written to record.txt for the driver to wait on.
local record = io.open("record.txt", "w")
local function log(line)
  record:write(line, "\n")
  record:flush()
end

game_dir = file.get_dir()

local ask = '<html><body style="margin:0">' ..
            '<input NAME="INPUT" type="text" style="display:block;margin:20px;width:300px;height:40px">' ..
            '</body></html>'

local dialog_open = false
local ticks_in_dialog = 0
function OnTimer()
  if dialog_open then ticks_in_dialog = ticks_in_dialog + 1 end
end
function GetTimerDelay() return 50 end

function OnDestroy()
  log("destroyed")
end

local went = false
function OnBehaviorEvent(code, el)
  if code ~= 128 or el.id ~= "go" or went then return end
  went = true
  log("clicked go")
  p('<html><body style="margin:0;background:#fff">' ..
    '<div style="width:600px;height:400px;background:#c00"></div>' ..
    '<p>You went on</p></body></html>')
  log("answer [" .. showmsg(ask, "Question", 400, 200, false) .. "]")

  timer.create(50, 1)
  dialog_open = true
  local chosen = file.open("Pick a save", "Saves|*.sav|All files|*.*")
  dialog_open = false
  timer.kill(1)
  log("open [" .. chosen .. "]")
  log("timer ticked in dialog " .. tostring(ticks_in_dialog > 0))
  p('<html><body><p>Press Alt+F4</p></body></html>')
  log("ready to close")
end

p('<html><body style="margin:0">' ..
  '<a id="go" href="#" style="display:block;width:400px;height:200px;background:#36c;color:#fff">Go on</a>' ..
  '</body></html>')
local left, top, right, bottom, zoomed = window.get()
local width, height = window.get_screen_dms()
log("window " .. left .. " " .. top .. " " .. right .. " " .. bottom .. " " .. tostring(zoomed))
log("screen " .. width .. " " .. height)
